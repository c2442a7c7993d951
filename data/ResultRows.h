#pragma once
// Inside the data layer: the rows of a data source's result. A list of
// surveys holds some twenty thousand cells, most of them small codes; each is
// kept in sixteen bytes (a number, a flag or a date as such, a text as its
// place in the result's own list of texts) rather than as a value object of
// its own, and becomes a QVariant only when it is read.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class ResultRows {
public:
    explicit ResultRows(int columns = 0) : m_columns(columns) {}

    int columnCount() const { return m_columns; }
    int size() const { return m_columns > 0 ? int(m_cells.size() / m_columns) : m_emptyRows; }
    bool isEmpty() const { return size() == 0; }

    // A cell as the result holds it: the value exactly as it was stored here.
    QVariant at(int row, int column) const { return decode(m_cells.at(qsizetype(row) * m_columns + column)); }
    QVariantList row(int row) const;

    void append(const QVariantList& values);
    void replace(int row, const QVariantList& values);
    void removeAt(int row);
    void clear();

    // Building a result from a statement: a new row of Null cells, then the
    // cells that hold a value, each in its column.
    void beginRow();
    void setInteger(int column, qint64 v) { m_row[column] = Cell{v, Cell::Integer}; }
    void setReal(int column, double v);
    void setBool(int column, bool v) { m_row[column] = Cell{v ? 1 : 0, Cell::Bool}; }
    void setDate(int column, const QDate& d) { m_row[column] = Cell{d.toJulianDay(), Cell::Date}; }
    void setText(int column, QString&& text)
    {
        m_row[column] = Cell{qint64(m_texts.size()), Cell::Text};
        m_texts.append(std::move(text));
    }
    // A text equal to one above it in the same column shares its string.
    void setSameTextAs(int rowAbove, int column) { m_row[column] = m_cells.at(qsizetype(rowAbove) * m_columns + column); }
    void setValue(int column, const QVariant& v);
    // The text of a cell known to hold one.
    const QString& textAt(int row, int column) const
    {
        return m_texts.at(m_cells.at(qsizetype(row) * m_columns + column).payload);
    }

private:
    struct Cell {
        enum Kind : quint8 { Null, Integer, Real, Bool, Date, Text, Other };
        qint64 payload;  // the number, double's bits, 0/1, the Julian day, or an index into m_texts or m_others
        Kind kind;
    };
    Cell* m_row = nullptr;  // the row being built
    QVariant decode(const Cell& c) const;

    int m_columns = 0;
    int m_emptyRows = 0;
    QVector<Cell> m_cells;  // row after row
    QStringList m_texts;
    QVariantList m_others;  // values of any other type, kept as they came
};
