#include "protocol/Erhebungszeile.h"
#include "protocol/Parameterzeilen.h"
#include "data/DataSource.h"
#include "toolkit/Controls.h"
#include "toolkit/EditGuard.h"
#include <algorithm>

const QList<CodeSpalte>& CodeSpalten()
{
    // The weather's and those of the sheet's parameter rows.
    static const QList<CodeSpalte> spalten = [] {
        QList<CodeSpalte> s{{ErhebungSpalte::WitterungID, 0, 1}};
        for (const Parameterzeile& p : Parameterzeilen()) {
            int zelle = 1;
            for (const Parameterzeile::Optionen& stufe : p.Stufen())
                s.append({stufe.spalte, p.zeile, zelle++});
            if (p.herkunft)
                s.append({p.herkunft.spalte, p.zeile, 2});
            if (p.art)
                s.append({p.art.spalte, p.zeile, 3});
        }
        std::sort(s.begin(), s.end(), [](const CodeSpalte& a, const CodeSpalte& b) { return a.spalte < b.spalte; });
        return s;
    }();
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
