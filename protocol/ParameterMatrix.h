#pragma once
// The coded state of the survey on the protocol sheet: 12 rows (weather, plant
// growth, the nine further parameters, current) by 4 columns of variant cells.
// Column 0 holds the row's caption as the sheet shows it; columns 1 to 3 hold
// value codes: 1 to 3 the chosen entry, -1 missing, 0 not set or not
// applicable, 99 no data. A cell loaded from an empty column holds no value.
// The options only show this state: the check and the save read the matrix.
#include <QList>
#include <QString>
#include <QVariant>

class ParameterMatrix {
public:
    static constexpr int Zeilen = 12;
    static constexpr int Spalten = 4;
    static constexpr int Fehlend = -1;
    static constexpr int KeineAngaben = 99;

    // One cell, as mParameter(2, 1) reads; a row outside 0-11 or a column
    // outside 0-3 is a subscript error (ToolkitError 9).
    QVariant& operator()(int zeile, int spalte);
    const QVariant& operator()(int zeile, int spalte) const;

    // ParameterSetzen: stores a copy of the value.
    void Setzen(int zeile, int spalte, const QVariant& wert) { (*this)(zeile, spalte) = wert; }
    // ParameterEdited: true unless the cell holds -1 or 99 (so also for 0, a
    // chosen entry and a cell without a value).
    bool Edited(int zeile, int spalte) const;
    // The cell holds the number `wert` (a cell without a value holds none).
    bool Haelt(int zeile, int spalte, int wert) const;
    static bool IstZahl(const QVariant& v);

    // Columns 1 to 3 of every row become 0; the captions stay.
    void WerteLeeren();
    QString Beschriftung(int zeile) const { return (*this)(zeile, 0).toString(); }

    // The completeness rule: the rows, in order 0 to 11, of which at least one
    // of the cells 1 to 3 holds -1; each row once.
    QList<int> UnvollstaendigeZeilen() const;

private:
    QVariant m_zellen[Zeilen][Spalten];
};
