/*
 * Keeps the sheets of a workbook in memory: values, row and column formats, borders, column widths
 * and the selected range, checked as they are set and held until the workbook is written. Texts
 * such as "B3:D9", "3:7" or "A:C" are parsed into numbers counted from 1, and a setter given
 * something it cannot take returns false. Cells live in vectors that grow on demand, so reading
 * goes through lookups that may find nothing. A sheet can also hold one block of rows supplied by
 * a callback: those rows store no cells, their borders are kept as runs of like rows, and their
 * part of a column fit stays open until they have been measured.
 */
#include "office/Xlsx.h"
#include "office/XlsxIntern.h"

#include "office/XmlText.h"
#include "office/Zip.h"
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>
#include <xlsxwriter.h>

namespace xlsx {

using namespace intern;

namespace detail {
// Indexed by character code minus 0x20. units() reads them up to 0x17F, so each table needs 352
// entries, and an entry of 0 means the character has no width of its own there.
extern const uint16_t kRegularAdvance[];
extern const uint16_t kBoldAdvance[];
}

namespace {

constexpr int kMaxColumns = 16384;
constexpr int kMaxRows = 1048576;
constexpr int kMaxTextLength = 32767;
constexpr double kMaxWidth = 255;
// 11 points at 96 dots an inch, over a 2048-unit em.
constexpr double kPixelsPerUnit = 11.0 * 96.0 / 72.0 / 2048.0;
// The default font's widest digit and the fixed margin of a column, in pixels:
// a column n characters wide is n * 7 + 5 pixels.
constexpr int kDigitPixels = 7;
constexpr int kColumnPadding = 5;
// A fitted column leaves this much room beside its widest text.
constexpr int kFitMargin = 7;

// Bool is not among these kinds: zellwert() handles it in a branch of its own, so a flag stays a
// flag and does not become 1 or 0.
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::UChar:
    case QMetaType::SChar: case QMetaType::Long: case QMetaType::ULong: case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// The text a number shows under the General format: whole numbers in full, others
// with as many significant digits as fit in eleven characters.
QString generalNumber(double v)
{
    // The bound keeps the cast to qint64 in range and limits whole numbers to eleven digits; 1e11
    // itself goes on to the loop below and comes out with an exponent.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e11)
        return QString::number(static_cast<qint64>(v));
    // Digits are dropped until the text fits. One third gives "0.3333333333" at 10 digits, which
    // is 12 characters, then "0.333333333" at 9 digits, which is 11 and is returned.
    for (int digits = 10; digits > 1; --digits) {
        const QString s = QString::number(v, 'G', digits);
        if (s.size() <= 11)
            return s;
    }
    return QString::number(v, 'G', 1);
}

// A date under a number format of day, month and year tokens (d, dd, m, mm, yy,
// yyyy) and literal separators, written digit by digit: a fit measures the
// date of every row.
QString formatDate(const QDate& d, const QString& format)
{
    QString out;
    out.reserve(format.size() + 2);
    // Appends a number with zeros in front up to the wanted number of digits: 5 with two digits
    // gives "05". A longer number is not cut.
    auto zahl = [&out](int wert, int stellen) {
        char ziffern[12];
        const char* ende = std::to_chars(ziffern, ziffern + sizeof ziffern, wert).ptr;
        for (int fehlt = stellen - int(ende - ziffern); fehlt > 0; --fehlt)
            out += QLatin1Char('0');
        out += QLatin1String(ziffern, ende);
    };
    // Takes the format one run of equal letters at a time, regardless of case. For 5 March 2024,
    // "d.mm.yy" gives the runs d, ., mm, ., yy and so "5.03.24".
    for (int i = 0; i < format.size();) {
        const QChar c = format[i].toLower();
        int n = 1;
        while (i + n < format.size() && format[i + n].toLower() == c)
            ++n;
        // Runs longer than the known tokens fall to the nearest one: "mmm" is written as a
        // two-digit month, not as a name, and "yyy" as a four-digit year.
        if (c == 'd')
            zahl(d.day(), n >= 2 ? 2 : 1);
        else if (c == 'm')
            zahl(d.month(), n >= 2 ? 2 : 1);
        else if (c == 'y')
            n >= 3 ? zahl(d.year(), 4) : zahl(d.year() % 100, 2);
        else
            out += QStringView(format).mid(i, n);
        i += n;
    }
    return out;
}

// Needs both ends in ascending order: "3:7" is taken, "7:3" and a lone "3" are refused. The out
// parameters may already have been changed when it returns false.
bool parseRows(const QString& text, int& first, int& last)
{
    const QStringList parts = text.split(':');
    if (parts.size() != 2)
        return false;
    bool ok1 = false, ok2 = false;
    first = parts[0].toInt(&ok1);
    last = parts[1].toInt(&ok2);
    return ok1 && ok2 && first >= 1 && last >= first && last <= kMaxRows;
}

// Like parseRows(), with letters. The upper limit needs no test here because ColumnNumber() gives
// 0 for a column beyond the last, which fails one of the two comparisons.
bool parseColumns(const QString& text, int& first, int& last)
{
    const QStringList parts = text.split(':');
    if (parts.size() != 2)
        return false;
    first = ColumnNumber(parts[0]);
    last = ColumnNumber(parts[1]);
    return first >= 1 && last >= first;
}

} // namespace

// Colour as 0xRRGGBB for an index from 1 to 56, so index 3 is 0xFF0000. Any other index gives -1,
// which the setters here use as their validity test.
int PaletteColor(int colorIndex)
{
    static const int palette[56] = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
        0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
        0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
        0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
        0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
        0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
        0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
    };
    return colorIndex >= 1 && colorIndex <= 56 ? palette[colorIndex - 1] : -1;
}

// There is no digit for zero in column letters, hence the c - 1 in both steps. For 28, 27 % 26 = 1
// gives "B" and 27 / 26 = 1 leaves "A" to be put in front: "AB". Zero or less gives an empty text.
QString ColumnLetters(int column)
{
    QString s;
    for (int c = column; c > 0; c = (c - 1) / 26)
        s.prepend(QChar('A' + (c - 1) % 26));
    return s;
}

// The reverse of ColumnLetters(), with 0 for anything that is not a column. "XFD" is (24 * 26 + 6)
// * 26 + 4 = 16384, the last one; "XFE" gives 0. The limit of three letters also keeps n from
// overflowing.
int ColumnNumber(const QString& letters)
{
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int n = 0;
    for (QChar ch : letters) {
        const QChar c = ch.toUpper();
        if (c < 'A' || c > 'Z')
            return 0;
        n = n * 26 + (c.unicode() - 'A' + 1);
    }
    return n <= kMaxColumns ? n : 0;
}

QString CellAddress(int row, int column) { return ColumnLetters(column) + QString::number(row); }

// Accepts one cell or two opposite corners in any order: "C5:A2" becomes rows 2 to 5 and columns 1
// to 3. A malformed address gives a default CellRange, never a half-filled one, and callers test
// the result with valid().
CellRange ParseRange(const QString& address)
{
    auto parseCell = [](const QString& s, int& row, int& col) {
        int i = 0;
        while (i < s.size() && s[i].isLetter())
            ++i;
        col = ColumnNumber(s.left(i));
        bool ok = false;
        row = s.mid(i).toInt(&ok);
        // toInt() would also take a sign or leading blanks, so the first character after the
        // letters must be a digit. The test comes after ok, which is false for an empty rest, so
        // front() is not called on an empty text.
        return col > 0 && ok && row >= 1 && row <= kMaxRows && s.mid(i).front().isDigit();
    };
    const QStringList parts = address.split(':');
    CellRange r;
    if (parts.size() < 1 || parts.size() > 2 || parts[0].isEmpty() || parts.back().isEmpty())
        return {};
    // For a single cell parts[0] and parts.back() are the same text, so both corners are filled
    // from it.
    if (!parseCell(parts[0], r.firstRow, r.firstColumn) || !parseCell(parts.back(), r.lastRow, r.lastColumn))
        return {};
    if (r.lastRow < r.firstRow)
        std::swap(r.lastRow, r.firstRow);
    if (r.lastColumn < r.firstColumn)
        std::swap(r.lastColumn, r.firstColumn);
    return r;
}

namespace {

// Font units of a text in the default font: control characters count nothing,
// a character the table lacks counts as a digit.
double units(QStringView text, const uint16_t* advance)
{
    const uint16_t fallback = advance['0' - 0x20];
    double u = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A surrogate pair is two QChars but one character. Skipping the second half makes the
        // pair count once, with the width of a digit, since the first half lies beyond the table.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;  // one character beyond the table
        else if (c < 0x20)
            continue;
        const uint16_t a = c <= 0x17F ? advance[c - 0x20] : 0;
        u += a ? a : fallback;
    }
    return u;
}

} // namespace

double TextWidthPixels(const QString& text, bool bold)
{
    return units(text, bold ? detail::kBoldAdvance : detail::kRegularAdvance) * kPixelsPerUnit;
}

// ---- Worksheet ---------------------------------------------------------------------

Worksheet::Worksheet(const QString& name) : m_name(name) {}

namespace {

// Element n (from 1) of a vector that grows to hold it.
template <typename T>
T& grown(std::vector<T>& v, int n)
{
    // n must be at least 1. Growing may move the elements, so a reference obtained earlier from
    // the same vector must not be used after a later call.
    if (static_cast<int>(v.size()) < n)
        v.resize(n);
    return v[n - 1];
}

// Element n (from 1), or nullptr when the vector does not reach it.
template <typename T>
const T* element(const std::vector<T>& v, int n)
{
    return n >= 1 && n <= static_cast<int>(v.size()) ? &v[n - 1] : nullptr;
}

} // namespace

// Creates the cell if need be, along with the rows and columns before it. Code that only reads
// uses findCell(), which leaves the sheet as it is and returns nullptr for a cell not yet reached.
Worksheet::Cell& Worksheet::cell(int row, int column) { return grown(grown(m_rows, row), column); }

const Worksheet::Cell* Worksheet::findCell(int row, int column) const
{
    const auto* r = element(m_rows, row);
    return r ? element(*r, column) : nullptr;
}

Worksheet::RowFormat& Worksheet::rowFormat(int row) { return grown(m_rowFormats, row); }

const Worksheet::RowFormat* Worksheet::findRowFormat(int row) const { return element(m_rowFormats, row); }

Worksheet::ColumnFormat& Worksheet::columnFormat(int column) { return grown(m_columnFormats, column); }

const Worksheet::ColumnFormat* Worksheet::findColumnFormat(int column) const
{
    return element(m_columnFormats, column);
}

bool Worksheet::SetValue(const QString& address, const QVariant& value)
{
    const CellRange r = ParseRange(address);
    // A range is refused, but "B3:B3" passes because both corners are the same cell.
    if (!r.valid() || r.firstRow != r.lastRow || r.firstColumn != r.lastColumn)
        return false;
    return SetValue(r.firstRow, r.firstColumn, value);
}

namespace {

// A value as a cell holds it, in `v` (invalid for an empty cell): a text
// without what XML cannot hold, a number as a double, a date or a flag as it
// is. False when a cell cannot take it.
bool zellwert(const QVariant& value, QVariant& v)
{
    // The kinds of nearly every cell first, without the general conversions.
    switch (value.typeId()) {
    // Integers become doubles here, as in the general branch below, so stored numbers have a
    // single type. Beyond 2^53 not every integer survives this exactly.
    case QMetaType::LongLong:
        v = double(*static_cast<const qlonglong*>(value.constData()));
        return true;
    case QMetaType::Double:
        if (const double d = *static_cast<const double*>(value.constData()); std::isfinite(d)) {
            v = d;
            return true;
        }
        return false;
    default:
        break;
    }
    v = QVariant();
    if (isEmpty(value)) {
        // an empty cell
    } else if (value.typeId() == QMetaType::QString) {
        // Length is measured after cleaning, in UTF-16 units. A text of which nothing remains
        // leaves v invalid and so counts as an empty cell.
        const QString s = XmlTauglich(value.toString());
        if (s.size() > kMaxTextLength)
            return false;
        if (!s.isEmpty())
            v = s;
    } else if (isNumber(value)) {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return false;
        v = d;
    } else if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
        const QDate d = value.typeId() == QMetaType::QDate ? value.toDate() : value.toDateTime().date();
        // the spreadsheet counts days from 1900; it holds no earlier date
        if (!d.isValid() || d.year() < 1900 || d.year() > 9999)
            return false;
        v = value;
    } else if (value.typeId() == QMetaType::Bool) {
        v = value;
    } else {
        return false;
    }
    return true;
}

} // namespace

bool Worksheet::SetValue(int row, int column, const QVariant& value)
{
    // Rows of the block belong to the row source, so they take no values of their own.
    if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns || inBlock(row))
        return false;
    QVariant v;
    if (!zellwert(value, v))
        return false;
    // Emptying a cell that does not exist must not create it. An existing cell is kept and only
    // loses its value, so its borders remain.
    if (!v.isValid() && !findCell(row, column))
        return true;
    cell(row, column).value = v;
    return true;
}

// A sheet takes one source, and only once. The block starts as a single run without borders;
// splitRunAt() divides it later, and together the runs go on covering the block in order, without
// gaps.
bool Worksheet::SetRowSource(int firstRow, int count, RowSource source)
{
    const int lastRow = firstRow + count - 1;
    if (m_block.source || !source || firstRow < 1 || count < 1 || lastRow > kMaxRows)
        return false;
    // The block's rows must not hold cells yet, and a cell made only for a border counts as well.
    // Rows beyond the end of m_rows have none.
    for (int r = firstRow; r <= std::min(lastRow, static_cast<int>(m_rows.size())); ++r)
        if (!m_rows[r - 1].empty())
            return false;
    m_block.first = firstRow;
    m_block.last = lastRow;
    m_block.source = std::move(source);
    m_block.runs = {Run{firstRow, lastRow, {}}};
    return true;
}

void Worksheet::sourceRow(int row, std::vector<QVariant>& cells) const
{
    cells.clear();
    m_block.source(row, cells);
    if (static_cast<int>(cells.size()) > kMaxColumns)
        cells.resize(kMaxColumns);
    // A fresh v for each cell matters: when zellwert() refuses a value it may leave v untouched,
    // and the cell then comes out empty instead of holding its neighbour's value.
    for (QVariant& c : cells) {
        QVariant v;
        zellwert(c, v);
        c = std::move(v);
    }
}

// For a range this is the value of its top left cell. Rows of the block give an invalid QVariant,
// since the source is not asked.
QVariant Worksheet::Value(const QString& address) const
{
    const CellRange r = ParseRange(address);
    const Cell* c = r.valid() ? findCell(r.firstRow, r.firstColumn) : nullptr;
    return c ? c->value : QVariant();
}

namespace {

// Sets one thing of every row a text like "3:7" names; false, and nothing set,
// for a text that names no rows or a value the rows cannot take.
template <class Setzen>
bool setRows(const QString& rows, bool gueltig, Setzen setzen)
{
    int first = 0, last = 0;
    // The caller has already judged the value and passes the verdict in gueltig, so a bad value
    // stops here before the first row is touched.
    if (!parseRows(rows, first, last) || !gueltig)
        return false;
    for (int r = first; r <= last; ++r)
        setzen(r);
    return true;
}

} // namespace

bool Worksheet::SetRowsBold(const QString& rows, bool bold)
{
    return setRows(rows, true, [&](int r) { rowFormat(r).bold = bold; });
}

bool Worksheet::SetRowsInteriorColorIndex(const QString& rows, int colorIndex)
{
    return setRows(rows, PaletteColor(colorIndex) >= 0, [&](int r) { rowFormat(r).colorIndex = colorIndex; });
}

bool Worksheet::SetRowsInteriorPattern(const QString& rows, int pattern)
{
    return setRows(rows, pattern == xlSolid, [&](int r) { rowFormat(r).pattern = pattern; });
}

bool Worksheet::SetColumnsNumberFormat(const QString& columns, const QString& format)
{
    int first = 0, last = 0;
    if (!parseColumns(columns, first, last) || format.isEmpty())
        return false;
    for (int c = first; c <= last; ++c)
        columnFormat(c).numberFormat = format;
    return true;
}

namespace {

// The text a cell's value shows under its column's number format.
QString anzeige(const QVariant& v, const QString& spaltenFormat)
{
    if (isEmpty(v))
        return {};
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        // The column's number format is applied to dates only; numbers go through generalNumber()
        // whatever the format says. The time of a QDateTime is not shown.
        const QString format = !spaltenFormat.isEmpty() ? spaltenFormat : QString::fromLatin1(kDefaultDateFormat);
        return formatDate(v.typeId() == QMetaType::QDate ? v.toDate() : v.toDateTime().date(), format);
    }
    default:
        return generalNumber(v.toDouble());
    }
}

} // namespace

QString Worksheet::DisplayText(int row, int column) const
{
    const Cell* c = findCell(row, column);
    if (!c)
        return {};
    const ColumnFormat* f = findColumnFormat(column);
    return anzeige(c->value, f ? f->numberFormat : QString());
}

namespace intern {

// The pixels a cell's value takes in a fitted column; -1 for an empty cell.
double breite(const QVariant& v, bool bold, const QString& spaltenFormat)
{
    // Must agree with what generalNumber() would show, hence the same bound of 1e11. Only digits
    // and a minus sign can occur, so the table is read directly, without the fallback of units().
    if (v.typeId() == QMetaType::Double && std::fabs(v.toDouble()) < 1e11 && v.toDouble() == std::floor(v.toDouble())) {
        // a whole number, the cells' usual kind, measured without a text made for it
        char ziffern[24];
        const char* ende = std::to_chars(ziffern, ziffern + sizeof ziffern, qint64(v.toDouble())).ptr;
        double px = 0;
        for (const char* z = ziffern; z < ende; ++z)
            px += (bold ? detail::kBoldAdvance : detail::kRegularAdvance)[*z - 0x20];
        return px * kPixelsPerUnit;
    }
    if (v.typeId() == QMetaType::QString) {
        const QString& text = *static_cast<const QString*>(v.constData());
        return text.isEmpty() ? -1 : TextWidthPixels(text, bold);
    }
    if (isEmpty(v))
        return -1;
    const QString text = anzeige(v, spaltenFormat);
    return text.isEmpty() ? -1 : TextWidthPixels(text, bold);
}

} // namespace intern

// Turns pixels into a width in characters, rounded up to 1/256 so that the text still fits. For 50
// pixels, (50 + 7 - 5) / 7 = 7.43 becomes 1902 / 256 = 7.4297. A negative measure means nothing
// was found and stays -1.
double Worksheet::fittedWidth(double pixels)
{
    if (pixels < 0)
        return -1;
    const double chars = std::ceil((std::ceil(pixels) + kFitMargin - kColumnPadding) / kDigitPixels * 256.0) / 256.0;
    return std::clamp(chars, 0.0, kMaxWidth);
}

bool Worksheet::AutoFitColumns(const QString& columns)
{
    int first = 0, last = 0;
    if (!parseColumns(columns, first, last))
        return false;
    // -1 marks a column in which no text has been measured. Such a column keeps the width it had.
    std::vector<double> widest(last - first + 1, -1);
    // Stored cells are measured now, so values or bold set later do not change the result. Bold
    // counts here only when it comes from the row.
    for (int r = 1; r <= static_cast<int>(m_rows.size()); ++r) {
        const RowFormat* rf = findRowFormat(r);
        const bool bold = rf && rf->bold;
        const int end = std::min(last, static_cast<int>(m_rows[r - 1].size()));
        for (int c = first; c <= end; ++c) {
            const ColumnFormat* f = findColumnFormat(c);
            widest[c - first] = std::max(widest[c - first], breite(m_rows[r - 1][c - 1].value, bold, f ? f->numberFormat : QString()));
        }
    }
    if (m_block.source) {
        // The source's rows are measured as they are written, as they stand now.
        Fit fit{first, last, std::move(widest), {}, {}, {}};
        // Number formats and bold are copied into the fit, so that later changes to the sheet do
        // not alter how the source's rows are measured. Rows past the last formatted one get no
        // entry in fit.bold.
        for (int c = first; c <= last; ++c) {
            const ColumnFormat* f = findColumnFormat(c);
            fit.formats.push_back(f ? f->numberFormat : QString());
        }
        for (int r = m_block.first; r <= std::min(m_block.last, static_cast<int>(m_rowFormats.size())); ++r)
            fit.bold.push_back(m_rowFormats[r - 1].bold);
        m_fits.push_back(std::move(fit));
        columnFormat(last);  // the columns are written with the sheet's
        return true;
    }
    for (int c = first; c <= last; ++c)
        if (widest[c - first] >= 0)
            columnFormat(c).width = fittedWidth(widest[c - first]);
    return true;
}

double Worksheet::ColumnWidth(int column) const
{
    const double w = width(column);
    return w >= 0 ? w : LXW_DEF_COL_WIDTH;
}

// Starts from the stored width and lets the fits override it in the order they were made, so the
// last one that measured something wins. With 50 pixels from stored cells and 64 from the source's
// rows, the 64 count. Without any measure or stored width the result is -1.
double Worksheet::width(int column) const
{
    const ColumnFormat* f = findColumnFormat(column);
    double width = f ? f->width : -1;
    for (const Fit& fit : m_fits) {
        if (column < fit.first || column > fit.last)
            continue;
        const size_t i = size_t(column - fit.first);
        const double px = std::max(fit.widest[i], i < fit.rowsWidest.size() ? fit.rowsWidest[i] : -1.0);
        if (px >= 0)
            width = fittedWidth(px);
    }
    return width;
}

// Borders are stored in cells as a small number: 0 for no line, otherwise the position in
// m_borderStyles plus one. Equal styles share a number, and entries are not removed here, so
// numbers already stored in cells stay valid.
uint8_t Worksheet::borderStyle(int lineStyle, int weight, int colorIndex)
{
    if (lineStyle == xlLineStyleNone)
        return 0;
    for (size_t i = 0; i < m_borderStyles.size(); ++i)
        if (m_borderStyles[i].weight == weight && m_borderStyles[i].colorIndex == colorIndex)
            return static_cast<uint8_t>(i + 1);
    m_borderStyles.push_back({weight, colorIndex});
    return static_cast<uint8_t>(m_borderStyles.size());
}

// Makes `row` the first row of a run, so that a border can start there: a run 5 to 20 split at 10
// becomes 5 to 9 and 10 to 20, both with the same columns. Nothing happens if a run already starts
// at that row or none contains it.
void Worksheet::splitRunAt(int row)
{
    for (size_t i = 0; i < m_block.runs.size(); ++i) {
        Run& run = m_block.runs[i];
        if (run.first < row && row <= run.last) {
            Run rest{row, run.last, run.columns};
            run.last = row - 1;
            // The insertion may move the runs and invalidate `run`, so its end is shortened
            // beforehand and the function returns straight afterwards.
            m_block.runs.insert(m_block.runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(rest));
            return;
        }
    }
}

void Worksheet::setSides(int firstRow, int lastRow, int firstColumn, int lastColumn, Side side, uint8_t style)
{
    for (int row = firstRow; row <= lastRow; ++row) {
        if (inBlock(row)) {
            // the block's rows at once, in runs of rows alike
            const int bis = std::min(lastRow, m_block.last);
            // Cutting at both ends first means each run lies wholly inside or wholly outside the
            // rows concerned. With a block of 5 to 20 and a border on 8 to 30, the run 8 to 20
            // gets the side and the loop goes on with ordinary cells from 21.
            splitRunAt(row);
            splitRunAt(bis + 1);
            for (Run& run : m_block.runs)
                if (run.first >= row && run.last <= bis)
                    for (int col = firstColumn; col <= lastColumn; ++col)
                        grown(run.columns, col)[side] = style;
            // The loop's own ++row then steps to the row after the handled part.
            row = bis;
            continue;
        }
        for (int col = firstColumn; col <= lastColumn; ++col)
            cell(row, col).border[side] = style;
    }
}

bool Worksheet::SetBorder(const QString& range, int borderIndex, int lineStyle, int weight, int colorIndex)
{
    const CellRange r = ParseRange(range);
    if (!r.valid() || (lineStyle != xlContinuous && lineStyle != xlLineStyleNone))
        return false;
    if (weight != xlHairline && weight != xlThin && weight != xlMedium && weight != xlThick)
        return false;
    if (colorIndex != xlColorIndexAutomatic && PaletteColor(colorIndex) < 0)
        return false;
    // Style numbers are held in a uint8_t, so their count is limited well below 255.
    if (m_borderStyles.size() >= 250)
        return false;
    const uint8_t style = borderStyle(lineStyle, weight, colorIndex);
    switch (borderIndex) {
    // An edge is set only on the cells inside the range; the cells on the other side of the line
    // are not changed.
    case xlEdgeLeft:
        setSides(r.firstRow, r.lastRow, r.firstColumn, r.firstColumn, Left, style);
        break;
    case xlEdgeRight:
        setSides(r.firstRow, r.lastRow, r.lastColumn, r.lastColumn, Right, style);
        break;
    case xlEdgeTop:
        setSides(r.firstRow, r.firstRow, r.firstColumn, r.lastColumn, Top, style);
        break;
    case xlEdgeBottom:
        setSides(r.lastRow, r.lastRow, r.firstColumn, r.lastColumn, Bottom, style);
        break;
    case xlInsideVertical:
        // each line between two cells belongs to both
        if (r.firstColumn < r.lastColumn) {
            // For columns A to C the right side goes to A and B and the left side to B and C. A
            // range one column wide has no inner line: nothing is set, and the call still
            // succeeds.
            setSides(r.firstRow, r.lastRow, r.firstColumn, r.lastColumn - 1, Right, style);
            setSides(r.firstRow, r.lastRow, r.firstColumn + 1, r.lastColumn, Left, style);
        }
        break;
    case xlInsideHorizontal:
        if (r.firstRow < r.lastRow) {
            setSides(r.firstRow, r.lastRow - 1, r.firstColumn, r.lastColumn, Bottom, style);
            setSides(r.firstRow + 1, r.lastRow, r.firstColumn, r.lastColumn, Top, style);
        }
        break;
    default:
        return false;
    }
    return true;
}

bool Worksheet::Select(const QString& address)
{
    const CellRange r = ParseRange(address);
    if (!r.valid())
        return false;
    // Stored with its corners in order, whatever way round the address named them. A failed call
    // leaves the previous selection.
    m_selection = r;
    return true;
}

// ---- Workbook ----------------------------------------------------------------------

Workbook::Workbook() = default;
Workbook::~Workbook() = default;

Worksheet& Workbook::AddWorksheet(const QString& name)
{
    // Sheets are held by pointer, so the returned reference stays good when more are added. The
    // name is not checked against those already there.
    m_sheets.push_back(std::make_unique<Worksheet>(name));
    return *m_sheets.back();
}

Worksheet* Workbook::Sheet(const QString& name)
{
    // The comparison is case-sensitive, and of several sheets with the same name the one added
    // first is found.
    for (auto& s : m_sheets)
        if (s->Name() == name)
            return s.get();
    return nullptr;
}

} // namespace xlsx
