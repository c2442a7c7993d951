#include "data/ResultRows.h"
#include <cstring>

void ResultRows::beginRow()
{
    if (m_columns == 0) {
        ++m_emptyRows;
        return;
    }
    // Grows as a list does, by more than one row at a time; the new cells are Null.
    m_cells.resize(m_cells.size() + m_columns);
    m_row = m_cells.data() + (m_cells.size() - m_columns);
}

void ResultRows::setReal(int column, double v)
{
    qint64 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    m_row[column] = Cell{bits, Cell::Real};
}

// Only the types a cell keeps as such are taken apart; any other value (a
// whole number of another width, a typed Null, bytes) is kept as it came.
void ResultRows::setValue(int column, const QVariant& v)
{
    if (!v.isValid()) {
        m_row[column] = Cell{0, Cell::Null};
        return;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
        setInteger(column, v.toLongLong());
        return;
    case QMetaType::Double:
        setReal(column, v.toDouble());
        return;
    case QMetaType::Bool:
        setBool(column, v.toBool());
        return;
    case QMetaType::QDate:
        if (v.toDate().isValid()) {
            setDate(column, v.toDate());
            return;
        }
        break;
    case QMetaType::QString:
        if (!v.isNull()) {
            setText(column, v.toString());
            return;
        }
        break;
    default:
        break;
    }
    m_row[column] = Cell{qint64(m_others.size()), Cell::Other};
    m_others.append(v);
}

QVariant ResultRows::decode(const Cell& c) const
{
    switch (c.kind) {
    case Cell::Null:
        return QVariant();
    case Cell::Integer:
        return QVariant(c.payload);
    case Cell::Real: {
        double d = 0;
        std::memcpy(&d, &c.payload, sizeof d);
        return QVariant(d);
    }
    case Cell::Bool:
        return QVariant(c.payload != 0);
    case Cell::Date:
        return QVariant(QDate::fromJulianDay(c.payload));
    case Cell::Text:
        return QVariant(m_texts.at(c.payload));
    case Cell::Other:
        break;
    }
    return m_others.at(c.payload);
}

QVariantList ResultRows::row(int r) const
{
    QVariantList out;
    out.reserve(m_columns);
    for (int c = 0; c < m_columns; ++c)
        out.append(at(r, c));
    return out;
}

void ResultRows::append(const QVariantList& values)
{
    beginRow();
    for (int c = 0; c < m_columns; ++c)
        setValue(c, values.value(c));
}

void ResultRows::replace(int r, const QVariantList& values)
{
    if (m_columns == 0)
        return;
    // The new cells are made in a row of their own at the end, then moved into the row's place.
    append(values);
    const qsizetype neu = m_cells.size() - m_columns;
    std::copy(m_cells.cbegin() + neu, m_cells.cend(), m_cells.begin() + qsizetype(r) * m_columns);
    m_cells.resize(neu);
    m_row = nullptr;
}

void ResultRows::removeAt(int r)
{
    if (m_columns == 0) {
        --m_emptyRows;
        return;
    }
    m_cells.remove(qsizetype(r) * m_columns, m_columns);
    m_row = nullptr;
}

void ResultRows::clear()
{
    m_cells.clear();
    m_texts.clear();
    m_others.clear();
    m_emptyRows = 0;
    m_row = nullptr;
}
