// Criteria as the windows write them, and the equality a find tests.
#include "data/Criteria.h"
#include "data/Database.h"

namespace {

bool isNumber(const QVariant& v);
[[noreturn]] void badCriteria(const QString& text, const QString& why);

}  // namespace

// Covers both forms of a missing value: a QVariant without a type and one that has a type but
// holds null.
bool isNullValue(const QVariant& v) { return !v.isValid() || v.isNull(); }

bool isWholeNumberType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

namespace {

// Bool counts as a number here, unlike in isWholeNumberType, so callers that treat flags in their
// own way must test for them first.
bool isNumber(const QVariant& v)
{
    const int t = v.typeId();
    return isWholeNumberType(t) || t == QMetaType::Bool || t == QMetaType::Double || t == QMetaType::Float;
}

}  // namespace

// Only the first ten characters are tried as ISO, so "2004-03-15 00:00:00" gives 15 March 2004. A
// text that fails there goes whole to parseDateLiteral. Numbers and other types give an invalid
// date, which callers must check.
QDate asDate(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        QDate d = QDate::fromString(s.left(10), Qt::ISODate);
        if (!d.isValid())
            d = parseDateLiteral(s);
        return d;
    }
    return QDate();
}

// Equality as a find compares: texts without regard to case, numbers by value,
// dates as dates; Null matches nothing.
bool valuesEqual(const QVariant& cell, const QVariant& want)
{
    if (isNullValue(cell) || isNullValue(want))
        return false;
    const bool cellDate = cell.typeId() == QMetaType::QDate;
    const bool wantDate = want.typeId() == QMetaType::QDate || want.typeId() == QMetaType::QDateTime;
    // One real date on either side is enough to compare as dates, with the time of a QDateTime
    // dropped. If the other side is no readable date, the two are unequal. Two texts that merely
    // look like dates are compared as texts further down.
    if (cellDate || wantDate) {
        const QDate a = asDate(cell), b = asDate(want);
        return a.isValid() && b.isValid() && a == b;
    }
    // Has to stand before the number comparison: there True would become 1.0, and a criterion such
    // as Flag = -1 would miss it.
    if (cell.typeId() == QMetaType::Bool && isNumber(want))
        return cell.toBool() == (want.toDouble() != 0.0);  // True may be written -1
    // One number is enough to compare by value. A text on the other side must then be a number as
    // a whole: "12" equals 12, while "12a" leaves its ok flag false and matches nothing.
    if (isNumber(cell) || isNumber(want)) {
        bool ok1 = false, ok2 = false;
        const double a = cell.typeId() == QMetaType::QString ? cell.toString().trimmed().toDouble(&ok1) : (ok1 = true, cell.toDouble());
        const double b = want.typeId() == QMetaType::QString ? want.toString().trimmed().toDouble(&ok2) : (ok2 = true, want.toDouble());
        if (!ok1 || !ok2)
            return false;
        return a == b;
    }
    return TextCompare::equal(cell.toString(), want.toString());
}

namespace {

[[noreturn]] void badCriteria(const QString& text, const QString& why)
{
    throw DbError(DbError::BadCriteria, QStringLiteral("Invalid criteria \"%1\": %2").arg(text, why));
}

}  // namespace

// Reads the text once from left to right with the cursor i, one field = value part per round. From
// (UsID = 12) AND Ort = 'Val d''Or' it returns UsID with the whole number 12 and Ort with the text
// Val d'Or; the parenthesis raises open to 1 and lowers it again before the AND.
Criteria parseCriteria(const QString& text)
{
    Criteria out;
    const int n = int(text.size());
    int i = 0;
    auto skipBlanks = [&] {
        while (i < n && text[i].isSpace())
            ++i;
    };
    // Parentheses around the whole criteria or around single parts are allowed.
    int open = 0;
    auto skipOpen = [&] {
        skipBlanks();
        while (i < n && text[i] == '(') {
            ++open;
            ++i;
            skipBlanks();
        }
    };
    // Takes a closing parenthesis only while one is open. A surplus one stays in the text and is
    // then refused because AND was expected there.
    auto skipClose = [&] {
        skipBlanks();
        while (i < n && text[i] == ')' && open > 0) {
            --open;
            ++i;
            skipBlanks();
        }
    };
    skipOpen();
    if (i >= n)
        badCriteria(text, QStringLiteral("empty"));
    while (true) {
        skipOpen();
        // Field name: letters, digits, '_', '.', or a bracketed name.
        const int start = i;
        // A blank belongs to the name only inside brackets, that is when the last '[' up to here
        // comes after the last ']'. So [Gew Name] is read whole, while UsID = 1 ends the name at
        // the blank. The brackets stay in the result.
        while (i < n && (text[i].isLetterOrNumber() || text[i] == '_' || text[i] == '.' || text[i] == '[' || text[i] == ']'
                         || (text[i] == ' ' && text.lastIndexOf('[', i) > text.lastIndexOf(']', i))))
            ++i;
        const QString field = text.mid(start, i - start).trimmed();
        if (field.isEmpty())
            badCriteria(text, QStringLiteral("field name expected"));
        skipBlanks();
        if (i >= n || text[i] != '=')
            badCriteria(text, QStringLiteral("'=' expected after %1").arg(field));
        ++i;
        skipBlanks();
        if (i >= n)
            badCriteria(text, QStringLiteral("value expected"));
        QVariant value;
        if (text[i] == '\'' || text[i] == '"') {
            const QChar q = text[i++];
            QString s;
            bool closed = false;
            while (i < n) {
                // A doubled quote character stands for one in the text; a single one ends it. The
                // other kind of quote needs no doubling.
                if (text[i] == q) {
                    if (i + 1 < n && text[i + 1] == q) {
                        s.append(q);
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                s.append(text[i++]);
            }
            if (!closed)
                badCriteria(text, QStringLiteral("unterminated text"));
            value = s;
        } else if (text[i] == '#') {
            const int j = text.indexOf('#', i + 1);
            if (j < 0)
                badCriteria(text, QStringLiteral("unterminated date"));
            const QDate d = parseDateLiteral(text.mid(i, j - i + 1));
            if (!d.isValid())
                badCriteria(text, QStringLiteral("invalid date %1").arg(text.mid(i, j - i + 1)));
            value = d;
            i = j + 1;
        } else {
            // Whole numbers are tried first, so 12 becomes a qint64 and 12.5 a double; only then
            // do True and False count. An empty word, as after a lone comma, ends as an invalid
            // value.
            const int vs = i;
            if (i < n && (text[i] == '-' || text[i] == '+'))
                ++i;
            while (i < n && (text[i].isLetterOrNumber() || text[i] == '.'))
                ++i;
            const QString word = text.mid(vs, i - vs);
            bool ok = false;
            const qint64 whole = word.toLongLong(&ok);
            if (ok) {
                value = whole;
            } else {
                const double d = word.toDouble(&ok);
                if (ok)
                    value = d;
                else if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                    value = true;
                else if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                    value = false;
                else
                    badCriteria(text, QStringLiteral("invalid value %1").arg(word));
            }
        }
        out.append({field, value});
        skipClose();
        if (i >= n)
            break;
        // AND must be followed by a blank, a parenthesis or the end, so ANDx is refused. An AND at
        // the very end passes here and fails in the next round for want of a field name.
        if (text.mid(i, 3).compare(QLatin1String("AND"), Qt::CaseInsensitive) == 0
            && (i + 3 >= n || text[i + 3].isSpace() || text[i + 3] == '(')) {
            i += 3;
            continue;
        }
        badCriteria(text, QStringLiteral("AND expected at %1").arg(i));
    }
    // Only missing closing parentheses can be left over here, since skipClose never lowers open
    // below 0.
    if (open != 0)
        badCriteria(text, QStringLiteral("unbalanced parentheses"));
    return out;
}

