#include "protocol/Erhebungszeile.h"
#include "data/DataSource.h"
#include "toolkit/Controls.h"
#include "toolkit/EditGuard.h"

const QList<CodeSpalte>& CodeSpalten()
{
    static const QList<CodeSpalte> spalten{
        {5, 0, 1},   {6, 11, 1},  {7, 1, 1},   {8, 1, 2},   {9, 1, 3},   {11, 2, 1},  {12, 2, 2},  {19, 3, 1},
        {20, 3, 2},  {27, 4, 1},  {28, 4, 2},  {35, 5, 1},  {36, 5, 2},  {46, 6, 1},  {47, 6, 2},  {58, 7, 1},
        {59, 7, 2},  {61, 7, 3},  {68, 8, 1},  {69, 8, 2},  {76, 9, 1},  {77, 9, 2},  {78, 10, 1}, {79, 10, 2},
    };
    return spalten;
}

namespace {

QVariant textWert(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

// Edit, the fields `setzen` gives, Update; an edit that fails is cancelled so
// the data source stays on its stored record.
template <class F>
void bearbeiten(DataSource& ds, F setzen)
{
    EditGuard guard{&ds};
    ds.Edit();
    setzen();
    ds.Update();
}

} // namespace

void ErhebungZeileSchreiben(DataSource& ds, const ParameterMatrix& m, const ErhebungTexte& texte, qint16 status,
                            const QList<BindableControl*>& bemerkungen)
{
    QList<BindableControl*> geschrieben;
    bearbeiten(ds, [&] {
        // By column number, as the row lays them out.
        auto code = CodeSpalten().cbegin();
        for (int spalte = ErhebungSpalte::Bem; spalte < ErhebungSpalte::ErhebungStatus; ++spalte) {
            if (spalte == ErhebungSpalte::Bem)
                ds.Fields(spalte).SetValue(textWert(texte.bem));
            else if (spalte == ErhebungSpalte::PbBem)
                ds.Fields(spalte).SetValue(textWert(texte.pbBem));
            else if (spalte == ErhebungSpalte::VerfaerbungFarbe)
                ds.Fields(spalte).SetValue(textWert(texte.vfFarbe));
            else if (code != CodeSpalten().cend() && code->spalte == spalte) {
                // A cell that took an empty stored value leaves its column as it is.
                const QVariant& v = m(code->zeile, code->zelle);
                if (ParameterMatrix::IstZahl(v))
                    ds.Fields(spalte).SetValue(qint16(v.toInt()));
                ++code;
            }
        }
        // The remark controls' edits go with the same update, so that one save
        // stores everything the user entered, or nothing.
        for (BindableControl* b : bemerkungen) {
            if (b && b->boundDirty() && !b->DataField().isEmpty()) {
                ds.Fields(b->DataField()).SetValue(b->boundValue());
                geschrieben.append(b);
            }
        }
        ds.Fields(ErhebungSpalte::ErhebungStatus).SetValue(status);
    });
    for (BindableControl* b : geschrieben)
        b->clearBoundDirty();
}

void ErhebungStatusSchreiben(DataSource& ds, qint16 status)
{
    bearbeiten(ds, [&] { ds.Fields(ErhebungSpalte::ErhebungStatus).SetValue(status); });
}
