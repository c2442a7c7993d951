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
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>
#include <xlsxwriter.h>

// Writing a workbook's model out as a file.

namespace xlsx {

using namespace intern;

namespace {

// libxlsxwriter's border style for a weight of a continuous line.
uint8_t lxwBorder(int weight)
{
    switch (weight) {
    case xlHairline: return LXW_BORDER_HAIR;
    case xlMedium: return LXW_BORDER_MEDIUM;
    case xlThick: return LXW_BORDER_THICK;
    default: return LXW_BORDER_THIN;
    }
}

// The formats of one file: one libxlsxwriter format per distinct combination.
class FormatCache {
public:
    explicit FormatCache(lxw_workbook* wb) : m_wb(wb) {}

    struct Key {
        bool bold = false;
        int fill = -1;  // 0xRRGGBB, -1 none
        int numberFormat = 0;           // 0 General, else NumberFormat()'s number
        int weight[4] = {0, 0, 0, 0};  // 0 no line
        int color[4] = {0, 0, 0, 0};   // 0xRRGGBB, -1 automatic
        bool empty() const
        {
            return !bold && fill < 0 && !numberFormat && !weight[0] && !weight[1] && !weight[2] && !weight[3];
        }
        auto tie() const
        {
            return std::tie(bold, fill, numberFormat, weight[0], weight[1], weight[2], weight[3], color[0], color[1],
                            color[2], color[3]);
        }
        bool operator<(const Key& o) const { return tie() < o.tie(); }
        bool operator==(const Key& o) const { return tie() == o.tie(); }
    };

    // A number for a number format code, the same for the same code; 0 for none.
    int NumberFormat(const QString& code)
    {
        if (code.isEmpty())
            return 0;
        const qsizetype i = m_numberFormats.indexOf(code);
        if (i >= 0)
            return int(i) + 1;
        m_numberFormats.append(code);
        return int(m_numberFormats.size());
    }

    lxw_format* get(const Key& k)
    {
        if (k.empty())
            return nullptr;
        auto it = m_formats.find(k);
        if (it != m_formats.end())
            return it->second;
        lxw_format* f = workbook_add_format(m_wb);
        if (!f)
            return nullptr;
        if (k.bold)
            format_set_bold(f);
        if (k.fill >= 0) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, static_cast<lxw_color_t>(k.fill ? k.fill : LXW_COLOR_BLACK));
        }
        if (k.numberFormat)
            format_set_num_format(f, m_numberFormats[k.numberFormat - 1].toUtf8().constData());
        using Setter = void (*)(lxw_format*, uint8_t);
        using ColorSetter = void (*)(lxw_format*, lxw_color_t);
        const Setter sides[4] = {format_set_left, format_set_top, format_set_right, format_set_bottom};
        const ColorSetter colors[4] = {format_set_left_color, format_set_top_color, format_set_right_color,
                                       format_set_bottom_color};
        for (int s = 0; s < 4; ++s) {
            if (!k.weight[s])
                continue;
            sides[s](f, lxwBorder(k.weight[s]));
            if (k.color[s] >= 0)
                colors[s](f, static_cast<lxw_color_t>(k.color[s] ? k.color[s] : LXW_COLOR_BLACK));
        }
        m_formats.emplace(k, f);
        return f;
    }

private:
    lxw_workbook* m_wb;
    QStringList m_numberFormats;
    std::map<Key, lxw_format*> m_formats;
};

// The cause of a failed write: the system's when it gave one.
QString ursache(int fehlerNummer, lxw_error fehler = LXW_NO_ERROR)
{
    if (fehlerNummer != 0)
        return qt_error_string(fehlerNummer);
    if (fehler == LXW_ERROR_MEMORY_MALLOC_FAILED)
        return QStringLiteral("out of memory");
    return QStringLiteral("not every part of the workbook can be written");
}

// The libxlsxwriter errors that a failing system call lies behind, so that
// errno tells why.
bool dateifehler(lxw_error e)
{
    switch (e) {
    case LXW_ERROR_CREATING_XLSX_FILE: case LXW_ERROR_CREATING_TMPFILE: case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION: case LXW_ERROR_ZIP_FILE_ADD: case LXW_ERROR_ZIP_CLOSE:
        return true;
    default:
        return false;
    }
}

// A cell's text for the file. The spreadsheet reads "_x0041_" as the escape
// of "A": such a sequence in the text itself gets its underscore escaped.
QByteArray zellText(const QString& text)
{
    QByteArray utf8 = text.toUtf8();
    if (!utf8.contains("_x"))
        return utf8;
    auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
    QByteArray out;
    out.reserve(utf8.size() + 12);
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        out.append(utf8[i]);
        if (utf8[i] == '_' && i + 6 < utf8.size() && utf8[i + 1] == 'x' && hex(utf8[i + 2]) && hex(utf8[i + 3]) &&
            hex(utf8[i + 4]) && hex(utf8[i + 5]) && utf8[i + 6] == '_')
            out.append("x005F_");
    }
    return out;
}

// Whether the package at `file` holds every part whole. libxlsxwriter takes
// no notice when a write into its working files fails (a full disk, a limit on
// the size of files): the workbook would be cut short and still said to be
// written. Each XML part must end with the end of its root element.
bool paketGanz(const QString& file)
{
    try {
        const Zip::Leser zip = Zip::Leser::AusDatei(file, Zip::Pruefung::Verzeichnis);
        const int n = zip.Anzahl();
        for (int i = 0; i < n; ++i) {
            std::string anfang, ende;
            zip.Lesen(i, [&](std::string_view stueck) {
                if (anfang.size() < 512)
                    anfang.append(stueck.substr(0, 512));
                ende.append(stueck.substr(stueck.size() - std::min<size_t>(stueck.size(), 64)));
                if (ende.size() > 64)
                    ende.erase(0, ende.size() - 64);
            });
            // the root element's name: the first tag that is no declaration
            size_t p = 0;
            while ((p = anfang.find('<', p)) != std::string::npos && p + 1 < anfang.size() &&
                   (anfang[p + 1] == '?' || anfang[p + 1] == '!'))
                ++p;
            if (p == std::string::npos)
                continue;  // not XML
            const size_t nameEnde = anfang.find_first_of(" \t\r\n/>", p + 1);
            const size_t tagEnde = anfang.find('>', p);
            const bool leer = tagEnde != std::string::npos && anfang[tagEnde - 1] == '/';  // <root .../>
            const std::string schluss = leer ? "/>" : "</" + anfang.substr(p + 1, nameEnde - p - 1) + ">";
            while (!ende.empty() && std::isspace(static_cast<unsigned char>(ende.back())))
                ende.pop_back();
            if (ende.size() < schluss.size() || ende.compare(ende.size() - schluss.size(), schluss.size(), schluss) != 0)
                return false;
        }
        return n > 0;
    } catch (const Zip::Fehler&) {  // not a zip, or an entry unreadable or its checksum wrong
        return false;
    }
}

// Writes a cell's value (an empty one only when it has a format of its own).
template <class Keep>
void zelleSchreiben(lxw_worksheet* ws, int r, int c, const QVariant& v, lxw_format* f, Keep& keep)
{
    const lxw_row_t row = r - 1;
    const lxw_col_t col = c - 1;
    if (isEmpty(v)) {
        if (f)
            keep(worksheet_write_blank(ws, row, col, f));
    } else if (v.typeId() == QMetaType::QString) {
        keep(worksheet_write_string(ws, row, col, zellText(v.toString()).constData(), f));
    } else if (v.typeId() == QMetaType::Bool) {
        keep(worksheet_write_boolean(ws, row, col, v.toBool(), f));
    } else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
        lxw_datetime x{dt.date().year(), dt.date().month(), dt.date().day(),
                       dt.time().hour(), dt.time().minute(), double(dt.time().second())};
        keep(worksheet_write_datetime(ws, row, col, &x, f));
    } else {
        keep(worksheet_write_number(ws, row, col, v.toDouble(), f));
    }
}

} // namespace

bool Workbook::SaveAs(const QString& path, QString* error) const
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        QFile::remove(path);
        return false;
    };
    const QByteArray file = QFile::encodeName(path);
    // The working files go beside the workbook: into the folder the caller
    // chose, on the disk that must hold the workbook too.
    QByteArray arbeitsOrdner = QFile::encodeName(QFileInfo(path).absolutePath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;  // rows are written in order, each once
    options.tmpdir = arbeitsOrdner.data();
    errno = 0;
    lxw_workbook* wb = workbook_new_opt(file.constData(), &options);
    if (!wb)
        return fail(ursache(errno, LXW_ERROR_MEMORY_MALLOC_FAILED));
    FormatCache formats(wb);
    lxw_error err = LXW_NO_ERROR;
    auto keep = [&err](lxw_error e) {
        if (e != LXW_NO_ERROR && err == LXW_NO_ERROR)
            err = e;
    };
    int schreibfehler = 0;  // errno of a failed write into a sheet's working file
    bool abgebrochen = false;

    // What a row source throws ends the writing: no workbook, no working file.
    try {
        for (const auto& sheetPtr : m_sheets) {
            const Worksheet& sheet = *sheetPtr;
            errno = 0;
            lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.m_name.toUtf8().constData());
            if (!ws) {
                const int nummer = errno;
                workbook_close(wb);
                return fail(ursache(nummer));
            }
            auto rowKey = [&](int row) {
                FormatCache::Key k;
                if (const Worksheet::RowFormat* rf = sheet.findRowFormat(row)) {
                    k.bold = rf->bold;
                    if (rf->pattern == xlSolid && rf->colorIndex > 0)
                        k.fill = PaletteColor(rf->colorIndex);
                }
                return k;
            };
            // Whole-column formats; the widths follow the rows, which finish
            // the fits over the rows of a source.
            const int datum = formats.NumberFormat(QString::fromLatin1(kDefaultDateFormat));
            std::vector<int> spaltenFormat(sheet.m_columnFormats.size());
            std::vector<lxw_format*> spaltenLxw(sheet.m_columnFormats.size());
            for (int c = 1; c <= static_cast<int>(sheet.m_columnFormats.size()); ++c) {
                spaltenFormat[c - 1] = formats.NumberFormat(sheet.m_columnFormats[c - 1].numberFormat);
                FormatCache::Key k;
                k.numberFormat = spaltenFormat[c - 1];
                spaltenLxw[c - 1] = formats.get(k);
            }
            for (const Worksheet::Fit& fit : sheet.m_fits)
                fit.rowsWidest.assign(size_t(fit.last - fit.first + 1), -1);
            const int rows = std::max({static_cast<int>(sheet.m_rows.size()), static_cast<int>(sheet.m_rowFormats.size()),
                                       sheet.m_block.last});
            // A cell's format: its row's, its column's number format (for a date
            // in a column without one, the date format), and its borders.
            auto zellFormat = [&](const FormatCache::Key& base, int c, bool date, const Worksheet::Borders& rand) {
                FormatCache::Key k = base;
                if (c <= static_cast<int>(spaltenFormat.size()))
                    k.numberFormat = spaltenFormat[c - 1];
                if (date && !k.numberFormat)
                    k.numberFormat = datum;
                for (int s = 0; s < 4; ++s) {
                    if (!rand[s])
                        continue;
                    const Worksheet::BorderStyle& b = sheet.m_borderStyles[rand[s] - 1];
                    k.weight[s] = b.weight;
                    k.color[s] = b.colorIndex == xlColorIndexAutomatic ? -1 : PaletteColor(b.colorIndex);
                }
                return formats.get(k);
            };
            // The source's rows of one run and row format have the same formats
            // column by column: they are looked up once for all of them.
            struct {
                size_t lauf = SIZE_MAX;
                FormatCache::Key base;
                std::vector<std::array<lxw_format*, 2>> formate;  // [column - 1][date]
                std::vector<std::array<bool, 2>> bekannt;
            } blockFormate;
            const Worksheet::Borders keinRand{0, 0, 0, 0};
            const QVariant leer;
            std::vector<QVariant> zellen;
            size_t lauf = 0;
            for (int r = 1; r <= rows && !abgebrochen; ++r) {
                // Moving to a row writes the one before into the sheet's working file.
                errno = 0;
                const FormatCache::Key base = rowKey(r);
                if (lxw_format* rf = formats.get(base))
                    keep(worksheet_set_row(ws, r - 1, LXW_DEF_ROW_HEIGHT, rf));
                if (sheet.inBlock(r)) {
                    sheet.sourceRow(r, zellen);
                    for (const Worksheet::Fit& fit : sheet.m_fits) {
                        const size_t zeile = size_t(r - sheet.m_block.first);
                        const bool bold = zeile < fit.bold.size() && fit.bold[zeile];
                        const int ende = std::min(fit.last, static_cast<int>(zellen.size()));
                        for (int c = fit.first; c <= ende; ++c) {
                            double& w = fit.rowsWidest[size_t(c - fit.first)];
                            w = std::max(w, breite(zellen[c - 1], bold, fit.formats[size_t(c - fit.first)]));
                        }
                    }
                    while (sheet.m_block.runs[lauf].last < r)
                        ++lauf;
                    const Worksheet::Run& run = sheet.m_block.runs[lauf];
                    if (blockFormate.lauf != lauf || !(blockFormate.base == base)) {
                        blockFormate.lauf = lauf;
                        blockFormate.base = base;
                        blockFormate.bekannt.clear();
                    }
                    const int n = static_cast<int>(std::max(zellen.size(), run.columns.size()));
                    if (static_cast<int>(blockFormate.bekannt.size()) < n) {
                        blockFormate.bekannt.resize(n, {false, false});
                        blockFormate.formate.resize(n, {nullptr, nullptr});
                    }
                    for (int c = 1; c <= n; ++c) {
                        const QVariant& v = c <= static_cast<int>(zellen.size()) ? zellen[c - 1] : leer;
                        const bool umrandet = c <= static_cast<int>(run.columns.size());  // a cell of its own
                        if (isEmpty(v) && !umrandet)
                            continue;
                        const bool date = v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
                        if (!blockFormate.bekannt[c - 1][date]) {
                            blockFormate.formate[c - 1][date] = zellFormat(base, c, date, umrandet ? run.columns[c - 1] : keinRand);
                            blockFormate.bekannt[c - 1][date] = true;
                        }
                        zelleSchreiben(ws, r, c, v, blockFormate.formate[c - 1][date], keep);
                    }
                } else if (r <= static_cast<int>(sheet.m_rows.size())) {
                    const auto& cells = sheet.m_rows[r - 1];
                    for (int c = 1; c <= static_cast<int>(cells.size()); ++c) {
                        const QVariant& v = cells[c - 1].value;
                        const bool date = v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
                        const Worksheet::Borders rand{cells[c - 1].border[0], cells[c - 1].border[1],
                                                      cells[c - 1].border[2], cells[c - 1].border[3]};
                        zelleSchreiben(ws, r, c, v, zellFormat(base, c, date, rand), keep);
                    }
                }
                if (ws->optimize_tmpfile && std::ferror(ws->optimize_tmpfile)) {
                    schreibfehler = errno;
                    abgebrochen = true;
                }
            }
            if (abgebrochen)
                break;
            for (int c = 1; c <= static_cast<int>(sheet.m_columnFormats.size()); ++c) {
                const double w = sheet.width(c);
                if (w >= 0 || !sheet.m_columnFormats[c - 1].numberFormat.isEmpty())
                    keep(worksheet_set_column(ws, c - 1, c - 1, w >= 0 ? w : LXW_DEF_COL_WIDTH, spaltenLxw[c - 1]));
            }
            const CellRange& s = sheet.m_selection;
            worksheet_set_selection(ws, s.firstRow - 1, s.firstColumn - 1, s.lastRow - 1, s.lastColumn - 1);
            if (sheetPtr == m_sheets.back())
                worksheet_activate(ws);
        }
    } catch (...) {
        lxw_workbook_free(wb);
        QFile::remove(path);
        throw;
    }
    errno = 0;
    const lxw_error closed = workbook_close(wb);
    const int schlussfehler = errno;
    if (abgebrochen)
        return fail(ursache(schreibfehler));
    if (closed != LXW_NO_ERROR)
        return fail(ursache(dateifehler(closed) ? schlussfehler : 0, closed));
    if (err != LXW_NO_ERROR)
        return fail(ursache(0, err));
    if (!paketGanz(path)) {
        // The write that failed is long past; a disk without room is the likely cause.
        const QStorageInfo platz(QFileInfo(path).absolutePath());
        return fail(ursache(platz.isValid() && platz.bytesAvailable() == 0 ? ENOSPC : 0));
    }
    return true;
}

} // namespace xlsx
