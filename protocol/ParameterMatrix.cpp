/*
 * Gives checked access to the survey's cells and answers questions about their codes. Both access
 * operators go through pruefeIndex, and the tests build on each other: UnvollstaendigeZeilen and
 * Edited ask Haelt, which relies on IstZahl.
 */
#include "protocol/ParameterMatrix.h"
#include "toolkit/Controls.h"

namespace {
void pruefeIndex(int zeile, int spalte)
{
    if (zeile < 0 || zeile >= ParameterMatrix::Zeilen || spalte < 0 || spalte >= ParameterMatrix::Spalten)
        throw ToolkitError(9, QStringLiteral("Subscript out of range (mParameter(%1, %2))").arg(zeile).arg(spalte));
}
}

QVariant& ParameterMatrix::operator()(int zeile, int spalte)
{
    pruefeIndex(zeile, spalte);
    return m_zellen[zeile][spalte];
}

const QVariant& ParameterMatrix::operator()(int zeile, int spalte) const
{
    pruefeIndex(zeile, spalte);
    return m_zellen[zeile][spalte];
}

bool ParameterMatrix::IstZahl(const QVariant& v)
{
    // An empty variant would convert to 0, so without this test Haelt would take a cell without a
    // value for code 0.
    if (!v.isValid() || v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool ParameterMatrix::Haelt(int zeile, int spalte, int wert) const
{
    const QVariant& v = (*this)(zeile, spalte);
    // Compared as double, so 1.5 does not pass for 1; text such as "1" fails IstZahl.
    return IstZahl(v) && v.toDouble() == wert;
}

bool ParameterMatrix::Edited(int zeile, int spalte) const
{
    return !Haelt(zeile, spalte, Fehlend) && !Haelt(zeile, spalte, KeineAngaben);
}

void ParameterMatrix::WerteLeeren()
{
    for (int z = 0; z < Zeilen; ++z)
        for (int s = 1; s < Spalten; ++s)
            m_zellen[z][s] = 0;
}

QList<int> ParameterMatrix::UnvollstaendigeZeilen() const
{
    QList<int> zeilen;
    for (int z = 0; z < Zeilen; ++z) {
        for (int s = 1; s < Spalten; ++s) {
            if (Haelt(z, s, Fehlend)) {
                zeilen.append(z);
                // Leaves only the inner loop: cells -1, -1, 0 in row 2 add 2 once, then row 3
                // follows.
                break;  // a row is named once
            }
        }
    }
    return zeilen;
}
