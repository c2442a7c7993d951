#pragma once
// A small spreadsheet layer: a workbook whose sheets take cell values, row and
// column formats, borders, fitted column widths and a selection in the way a
// spreadsheet program's object model does (addresses such as "A3", "A1:AF12",
// rows "1:2", columns "J:J"), and that is written as an .xlsx file by
// libxlsxwriter. Every operation acts on the sheet at once, so the order of the
// calls decides the result exactly as it would in the spreadsheet program
// (a width fitted before a cell is filled does not see that cell). A block of
// rows may take its values from a source instead, row by row as the file is
// written, so that a sheet of any length holds one of its rows at a time.
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace xlsx {

// Border positions, line styles, weights and colour indexes, numbered as in the
// spreadsheet program's object model.
enum BorderIndex : int {
    xlEdgeLeft = 7,
    xlEdgeTop = 8,
    xlEdgeBottom = 9,
    xlEdgeRight = 10,
    xlInsideVertical = 11,
    xlInsideHorizontal = 12,
};
inline constexpr int xlContinuous = 1;
inline constexpr int xlLineStyleNone = -4142;
inline constexpr int xlHairline = 1;
inline constexpr int xlThin = 2;
inline constexpr int xlMedium = -4138;
inline constexpr int xlThick = 4;
inline constexpr int xlColorIndexAutomatic = -4105;
inline constexpr int xlSolid = 1;

// The colour of an index of the default 56-colour palette as 0xRRGGBB; -1 when
// the index is none of them.
int PaletteColor(int colorIndex);

// Column letters and numbers (1 = A, 32 = AF).
QString ColumnLetters(int column);
int ColumnNumber(const QString& letters);  // 0 when not letters A..XFD
QString CellAddress(int row, int column);   // (3, 1) -> "A3"

// A rectangle of cells, rows and columns from 1.
struct CellRange {
    int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    bool valid() const { return firstRow > 0 && firstColumn > 0; }
};
// "A1", "A1:AF12"; an invalid range when the text is no address.
CellRange ParseRange(const QString& address);

// Width in pixels of a text in the default font (11-point Calibri, or its bold),
// at 96 dots an inch, as a fitted column measures it.
double TextWidthPixels(const QString& text, bool bold);

class Worksheet {
public:
    explicit Worksheet(const QString& name);
    QString Name() const { return m_name; }

    // A cell's value: an invalid or null QVariant empties the cell; a text stays a
    // text whatever it begins with (never a formula), without the characters XML
    // cannot hold; numbers, dates and flags keep their kind. False when the
    // address or the value cannot be taken.
    bool SetValue(const QString& address, const QVariant& value);
    bool SetValue(int row, int column, const QVariant& value);  // rows and columns from 1
    QVariant Value(const QString& address) const;

    // Rows `firstRow` to `firstRow + count - 1` take their values from
    // `source` as the file is written, row by row in order, so that the sheet
    // holds none of them: `source` fills `cells` with a row's values from
    // column A on, taken as SetValue takes them. Formats, borders and fitted
    // widths treat these rows as any other (a fit over them is finished as
    // they are written). What `source` throws ends the writing, nothing is
    // left, and it comes out as it was thrown. One block a sheet; false when
    // the rows hold cells already or lie beyond the sheet.
    using RowSource = std::function<void(int row, std::vector<QVariant>& cells)>;
    bool SetRowSource(int firstRow, int count, RowSource source);

    // Whole rows ("1:1", "1:2") and columns ("J:J", "A:AF").
    bool SetRowsBold(const QString& rows, bool bold);
    bool SetRowsInteriorColorIndex(const QString& rows, int colorIndex);
    bool SetRowsInteriorPattern(const QString& rows, int pattern);
    bool SetColumnsNumberFormat(const QString& columns, const QString& format);
    // Fits each column to the widest of its filled cells as they stand now;
    // a column without any filled cell keeps its width.
    bool AutoFitColumns(const QString& columns);
    // In characters of the default font. A width fitted over rows from a
    // source is known once the workbook is written; before, it is that of the
    // sheet's own cells.
    double ColumnWidth(int column) const;

    // One border of a range: the outer edges or the lines between its cells.
    bool SetBorder(const QString& range, int borderIndex, int lineStyle, int weight, int colorIndex);

    bool Select(const QString& address);

    // The text a cell shows (used for fitting widths); empty for an empty cell.
    QString DisplayText(int row, int column) const;

private:
    friend class Workbook;
    struct Cell {
        QVariant value;
        uint8_t border[4] = {0, 0, 0, 0};  // left, top, right, bottom: index into m_borderStyles + 1
    };
    struct RowFormat {
        bool bold = false;
        int colorIndex = 0;  // 0 none
        int pattern = 0;
    };
    struct ColumnFormat {
        QString numberFormat;
        double width = -1;  // -1 default
    };
    struct BorderStyle {
        int weight;
        int colorIndex;
    };
    enum Side { Left = 0, Top = 1, Right = 2, Bottom = 3 };
    using Borders = std::array<uint8_t, 4>;  // as Cell::border
    // The rows of the source, in runs of rows whose borders are alike; a run's
    // columns reach as far as a border was set in them, as a row's cells do.
    struct Run {
        int first, last;
        std::vector<Borders> columns;
    };
    struct Block {
        int first = 0, last = -1;
        RowSource source;
        std::vector<Run> runs;  // in order, together from first to last
    };
    // A fit over columns `first` to `last` that the source's rows finish as
    // they are written: what the sheet's own cells gave, and how the rows
    // were to be measured at the time of the fit.
    struct Fit {
        int first, last;
        std::vector<double> widest;      // pixels of the sheet's own cells; -1 none
        std::vector<QString> formats;    // the columns' number formats
        std::vector<char> bold;          // the block's rows from its first on (beyond: not bold)
        mutable std::vector<double> rowsWidest;  // of the source's rows, once written
    };

    bool inBlock(int row) const { return row >= m_block.first && row <= m_block.last; }
    void splitRunAt(int row);  // a run begins at `row`
    // One side of the cells of a rectangle.
    void setSides(int firstRow, int lastRow, int firstColumn, int lastColumn, Side side, uint8_t style);
    // Fills `cells` from the source and converts them as SetValue does;
    // a value it refuses leaves its cell empty.
    void sourceRow(int row, std::vector<QVariant>& cells) const;
    // The width a fit gives a column (in characters), -1 for none.
    static double fittedWidth(double pixels);
    // A column's width as its fits leave it, -1 for none.
    double width(int column) const;

    Cell& cell(int row, int column);
    const Cell* findCell(int row, int column) const;
    RowFormat& rowFormat(int row);
    const RowFormat* findRowFormat(int row) const;
    ColumnFormat& columnFormat(int column);
    const ColumnFormat* findColumnFormat(int column) const;
    uint8_t borderStyle(int lineStyle, int weight, int colorIndex);

    QString m_name;
    std::vector<std::vector<Cell>> m_rows;   // [row - 1][column - 1]
    std::vector<RowFormat> m_rowFormats;     // [row - 1]
    std::vector<ColumnFormat> m_columnFormats;  // [column - 1]
    std::vector<BorderStyle> m_borderStyles;
    Block m_block;
    std::vector<Fit> m_fits;  // in the order they were made
    CellRange m_selection{1, 1, 1, 1};
};

class Workbook {
public:
    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    Worksheet& AddWorksheet(const QString& name);
    Worksheet* Sheet(const QString& name);  // nullptr when none has that name

    // Writes the workbook, whole or not at all; the last sheet added is the
    // active one. Its working files go into the folder of `path`. On failure
    // the file is removed again and `error` gives the cause.
    bool SaveAs(const QString& path, QString* error = nullptr) const;

private:
    std::vector<std::unique_ptr<Worksheet>> m_sheets;
};

} // namespace xlsx
