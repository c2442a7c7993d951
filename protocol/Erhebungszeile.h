#pragma once
// The columns of the survey row (tblErhebung) that the protocol sheet reads
// and writes itself, by position (the parameter rows' coded columns stand in
// their table, Parameterzeilen.h), and the write of one save.
#include "protocol/ParameterMatrix.h"
#include <QList>
#include <QString>

class DataSource;
class BindableControl;

namespace ErhebungSpalte {
inline constexpr int ErhebungID = 0;
inline constexpr int Bem = 4;
inline constexpr int WitterungID = 5;
inline constexpr int PbBem = 10;
inline constexpr int VerfaerbungFarbe = 60;
inline constexpr int ErhebungStatus = 86;
}

// A coded column and the matrix cell that carries it while the sheet is open.
struct CodeSpalte {
    int spalte;
    int zeile;
    int zelle;
};
// The 24 coded columns in column order.
const QList<CodeSpalte>& CodeSpalten();

// Texts the save writes besides the matrix; an empty text is stored as Null,
// as the bound text boxes store theirs.
struct ErhebungTexte {
    QString bem;
    QString pbBem;
    QString vfFarbe;
};

// One save of the current record of `ds`: every coded cell that holds a number,
// the three texts, the status, and the edits of the remark controls not written
// yet, in one update. A failure (DbError) leaves the stored row as it was, the
// data source on the same record and the remark controls' edits pending.
void ErhebungZeileSchreiben(DataSource& ds, const ParameterMatrix& m, const ErhebungTexte& texte, qint16 status,
                            const QList<BindableControl*>& bemerkungen = {});
// The status alone (lock and unlock), with the same failure guarantee.
void ErhebungStatusSchreiben(DataSource& ds, qint16 status);
