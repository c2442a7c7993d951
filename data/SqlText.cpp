// The SQL dialect of the windows, mapped onto SQLite's.
#include "data/Database.h"
#include <QRegularExpression>

QString translateSql(const QString& sql)
{
    // Digits and slashes between '#' signs are meant as a date.
    static const QRegularExpression dateLike(QStringLiteral("^#\\s*\\d+/\\d+/\\d+\\s*#$"));
    QString out;
    out.reserve(sql.size() + 16);
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == '\'' || c == '"' || c == '[') {
            // Copy quoted text and bracketed names unchanged; '#' inside stays.
            const QChar close = c == '[' ? QChar(']') : c;
            int j = i + 1;
            while (j < n) {
                if (sql[j] == close) {
                    if (close != ']' && j + 1 < n && sql[j + 1] == close) {
                        j += 2;  // doubled quote inside the text
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const int end = j < n ? j + 1 : n;
            out.append(QStringView(sql).mid(i, end - i));
            i = end;
            continue;
        }
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            const int j = sql.indexOf('\n', i);
            const int end = j < 0 ? n : j;
            out.append(QStringView(sql).mid(i, end - i));
            i = end;
            continue;
        }
        if (c == '#') {
            const int j = sql.indexOf('#', i + 1);
            if (j > i && j - i <= 14) {
                const QString literal = sql.mid(i, j - i + 1);
                const QDate d = parseDateLiteral(literal);
                if (d.isValid()) {
                    out.append('\'' + d.toString(Qt::ISODate) + '\'');
                    i = j + 1;
                    continue;
                }
                // Left as it is, it would be an SQL syntax error or, worse, compare as text.
                if (dateLike.match(literal).hasMatch())
                    throw DbError(DbError::BadDate, QStringLiteral("Invalid date %1").arg(literal));
            }
        }
        out.append(c);
        ++i;
    }
    return out;
}
