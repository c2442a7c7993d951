// The SQL dialect of the windows, mapped onto SQLite's, and the text
// comparison that the "DE" collation and the finds share.
#include "data/Database.h"
#include <QDate>
#include <QStringList>

namespace {

// A two-digit year stands for 1930 to 2029.
int fullYear(int y, int digits)
{
    if (digits > 2)
        return y;
    return y >= 30 ? 1900 + y : 2000 + y;
}

bool allDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    return true;
}

// Base letter of one character for sorting: case folded, accents dropped,
// ß spelt ss.
void appendPrimary(QString& out, QChar c)
{
    const ushort u = c.unicode();
    if (u < 128) {
        out.append(c.toLower());
        return;
    }
    if (u == 0x00DF || u == 0x1E9E) {  // ß, ẞ
        out.append(QLatin1String("ss"));
        return;
    }
    const QString d = QString(c).toCaseFolded().normalized(QString::NormalizationForm_D);
    for (QChar x : d)
        if (x.category() != QChar::Mark_NonSpacing)
            out.append(x);
}

QString primaryKey(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        appendPrimary(out, c);
    return out;
}

QString equalityKey(const QString& s)
{
    return s.normalized(QString::NormalizationForm_C).toCaseFolded();
}

bool isAscii(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() >= 128)
            return false;
    return true;
}

}  // namespace

namespace TextCompare {

int compare(const QString& a, const QString& b)
{
    if (isAscii(a) && isAscii(b)) {
        // The same order as below, for the common case, without building keys.
        const qsizetype n = qMin(a.size(), b.size());
        for (qsizetype i = 0; i < n; ++i) {
            const ushort x = a[i].toLower().unicode(), y = b[i].toLower().unicode();
            if (x != y)
                return x < y ? -1 : 1;
        }
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }
    // First as a German reader sorts (ä with a, ß as ss), then, to keep the
    // order total, by the case-folded text itself: 0 only for texts that are equal.
    const int p = primaryKey(a).compare(primaryKey(b));
    if (p != 0)
        return p < 0 ? -1 : 1;
    const int e = equalityKey(a).compare(equalityKey(b));
    return e < 0 ? -1 : (e > 0 ? 1 : 0);
}

bool equal(const QString& a, const QString& b)
{
    if (a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    return equalityKey(a) == equalityKey(b);
}

}  // namespace TextCompare

QDate parseDateLiteral(const QString& literal)
{
    QString s = literal.trimmed();
    if (s.startsWith('#') && s.endsWith('#') && s.size() >= 2)
        s = s.mid(1, s.size() - 2).trimmed();
    const QStringList parts = s.split('/');
    if (parts.size() != 3)
        return QDate();
    for (const QString& p : parts)
        if (!allDigits(p))
            return QDate();
    const QString& ys = parts[2];
    if (parts[0].size() > 2 || parts[1].size() > 2 || (ys.size() != 2 && ys.size() != 4))
        return QDate();
    const int m = parts[0].toInt(), d = parts[1].toInt();
    const int y = fullYear(ys.toInt(), int(ys.size()));
    return QDate(y, m, d);  // invalid when no such day
}

QString dateLiteral(const QDate& d)
{
    return QStringLiteral("#%1/%2/%3#")
        .arg(d.month())
        .arg(d.day(), 2, 10, QChar('0'))
        .arg(d.year() % 100, 2, 10, QChar('0'));
}

QString translateSql(const QString& sql)
{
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
            if (j > i && j - i <= 12) {
                const QDate d = parseDateLiteral(sql.mid(i, j - i + 1));
                if (d.isValid()) {
                    out.append('\'' + d.toString(Qt::ISODate) + '\'');
                    i = j + 1;
                    continue;
                }
            }
        }
        out.append(c);
        ++i;
    }
    return out;
}
