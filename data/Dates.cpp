#include "data/Dates.h"
#include "data/Database.h"
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <optional>

namespace Dates {

int fullYear(int twoDigitYear)
{
    return twoDigitYear >= FirstYear % 100 ? 1900 + twoDigitYear : 2000 + twoDigitYear;
}

bool inSurveyYears(const QDate& d) { return d.isValid() && d >= firstDay() && d <= lastDay(); }

namespace {

// The short date format of one locale, and the same taken apart when it
// consists of numeric fields (d, dd, M, MM, yy, yyyy) and separators only.
struct ShortFormat {
    QLocale locale;
    QString format;
    struct Part {
        char field = 0;  // 'd', 'M', 'y', or 0 for the separator text
        int width = 0;
        QString text;
    };
    QList<Part> parts;
    bool numeric = false;
};

ShortFormat makeShortFormat(const QLocale& locale)
{
    ShortFormat f;
    f.locale = locale;
    f.format = locale.dateFormat(QLocale::ShortFormat);
    if (!f.format.contains(QLatin1String("yyyy")))
        f.format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    f.numeric = true;
    const QString& s = f.format;
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        qsizetype j = i;
        while (j < s.size() && s[j] == c)
            ++j;
        const int run = int(j - i);
        ShortFormat::Part p;
        if (c == 'd' || c == 'M') {
            if (run > 2)
                f.numeric = false;  // day and month names
            p.field = char(c.unicode());
            p.width = run;
        } else if (c == 'y') {
            if (run != 2 && run != 4)
                f.numeric = false;
            p.field = 'y';
            p.width = run;
        } else if (c.isLetter() || c == '\'') {
            f.numeric = false;  // other fields, or quoted text
        } else {
            p.text = s.mid(i, run);
        }
        f.parts.append(p);
        i = j;
    }
    return f;
}

const ShortFormat& currentShortFormat()
{
    thread_local std::optional<ShortFormat> f;
    const QLocale now;
    if (!f || !(f->locale == now))
        f = makeShortFormat(now);
    return *f;
}

void appendNumber(QString& out, int value, int width)
{
    char digits[12];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int k = n; k < width; ++k)
        out.append(QLatin1Char('0'));
    while (n > 0)
        out.append(QLatin1Char(digits[--n]));
}

}  // namespace

QString shortDateFormat() { return currentShortFormat().format; }

QString shortDateText(const QDate& d)
{
    const ShortFormat& f = currentShortFormat();
    if (!d.isValid())
        return QString();
    // QDate::toString writes the fields with the C locale's digits.
    if (!f.numeric || d.year() < 1 || d.year() > 9999)
        return d.toString(f.format);
    QString out;
    out.reserve(f.format.size() + 2);
    for (const ShortFormat::Part& p : f.parts) {
        switch (p.field) {
        case 'd':
            appendNumber(out, d.day(), p.width);
            break;
        case 'M':
            appendNumber(out, d.month(), p.width);
            break;
        case 'y':
            appendNumber(out, p.width == 2 ? d.year() % 100 : d.year(), p.width);
            break;
        default:
            out.append(p.text);
        }
    }
    return out;
}

QDate readText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDate();
    // Day, month and year in the order the locale writes them, any separator
    // of . / - ; a two-digit year by the rule above (Qt alone would make it 19xx
    // or year 20 AD).
    static const QRegularExpression parts(QStringLiteral("^(\\d{1,4})[./-](\\d{1,2})[./-](\\d{1,4})$"));
    const auto m = parts.match(t);
    if (!m.hasMatch()) {
        // Another form of the locale (month names, say); never a year of two digits.
        const QDate d = QLocale().toDate(t, shortDateFormat());
        return d.isValid() && d.year() >= 1000 ? d : QDate();
    }
    const QString a = m.captured(1), b = m.captured(2), c = m.captured(3);
    if (a.size() == 4 && c.size() <= 2)  // ISO order: yyyy-mm-dd
        return QDate(a.toInt(), b.toInt(), c.toInt());
    if (a.size() > 2 || (c.size() != 2 && c.size() != 4))
        return QDate();
    const int year = c.size() == 2 ? fullYear(c.toInt()) : c.toInt();
    // Dotted dates put the day first everywhere; otherwise the locale's short
    // format says whether the month or the day comes first.
    const QString f = shortDateFormat();
    const bool dotted = t.contains('.');
    const bool monthFirst = !dotted && f.indexOf('M') >= 0 && f.indexOf('d') >= 0 && f.indexOf('M') < f.indexOf('d');
    return monthFirst ? QDate(year, a.toInt(), b.toInt()) : QDate(year, b.toInt(), a.toInt());
}

}  // namespace Dates

namespace {

bool allDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

}  // namespace

QDate parseDateLiteral(const QString& literal)
{
    QString s = literal.trimmed();
    if (s.startsWith('#') && s.endsWith('#') && s.size() >= 2)
        s = s.mid(1, s.size() - 2).trimmed();
    const QStringList p = s.split('/');
    if (p.size() != 3)
        return QDate();
    for (const QString& x : p)
        if (!allDigits(x))
            return QDate();
    const QString& ys = p[2];
    if (p[0].size() > 2 || p[1].size() > 2 || (ys.size() != 2 && ys.size() != 4))
        return QDate();
    const int y = ys.size() == 2 ? Dates::fullYear(ys.toInt()) : ys.toInt();
    return QDate(y, p[0].toInt(), p[1].toInt());  // invalid when no such day
}

QString dateLiteral(const QDate& d, DateLiteralForm form)
{
    // A two-digit year outside 1930-2029 would be read back as another date.
    if (!Dates::inSurveyYears(d))
        throw DbError(DbError::BadDate, d.isValid()
                                            ? QStringLiteral("The date %1 lies outside %2 to %3").arg(d.toString(Qt::ISODate)).arg(Dates::FirstYear).arg(Dates::LastYear)
                                            : QStringLiteral("Invalid date"));
    return QStringLiteral("#%1/%2/%3#")
        .arg(d.month(), form == DateLiteralForm::TwoDigitMonth ? 2 : 1, 10, QChar('0'))
        .arg(d.day(), 2, 10, QChar('0'))
        .arg(d.year() % 100, 2, 10, QChar('0'));
}
