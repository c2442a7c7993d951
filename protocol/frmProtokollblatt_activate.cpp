// The activation brings the sheet into the state of the selected survey: it
// sets the controls from the stored row so that their own handlers fill the
// parameter matrix by the same rules as the user's input, locks a locked
// survey and runs the check in its activation form.
#include "protocol/Erhebungszeile.h"
#include "protocol/frmProtokollblatt.h"
#include <QScopeGuard>
#include "common/Fenster.h"
#include "common/modCommon.h"

namespace {

// A stored code as a cell holds it: a number, or no value for an empty column.
QVariant Zellwert(const QVariant& v)
{
    if (!ParameterMatrix::IstZahl(v))
        return QVariant();
    return int(v.toLongLong());
}

// The option index a stored code selects: 1 to `bis`, else none (0).
int Auswahl(const QVariant& v, int bis = 3)
{
    if (!ParameterMatrix::IstZahl(v))
        return 0;
    const qint64 n = v.toLongLong();
    return n >= 1 && n <= bis ? int(n) : 0;
}

QString Text(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

} // namespace

void frmProtokollblatt::Form_Activate()
{
    // Back from the sheet's own about box: the entries not saved yet stay.
    if (mInfoOffen)
        return;
    ErhebungLaden();
    mAktivierung = true;
    const auto zurueck = qScopeGuard([this] { mAktivierung = false; });
    if (!gPruefungAussetzen)
        ErhebungSpeichern();
}

void frmProtokollblatt::ErhebungLaden()
{
    DataSource& erhebung = Fenster::Auswahl().Erhebung();
    auto spalte = [&](int i) { return erhebung.Value(i); };

    // 1. An empty matrix; the captions stay.
    mParameter.WerteLeeren();

    // 2. No parameter marked; a box that was ticked reopens its level choice.
    for (int z = 1; z <= 10; ++z)
        KeineAngabenBox(z).SetValue(0);

    // 3. No option chosen (clearing runs no handler); origins and kinds disabled.
    OptionenLeeren(optPbAlgen);
    OptionenLeeren(optPbMoose);
    OptionenLeeren(optPbMakroph);
    for (const Parameterzeile& p : Parameterzeilen()) {
        OptionenLeeren(*p.stufen);
        HerkunftLeeren(p);
    }
    OptionenLeeren(optVfArt, true);
    OptionenLeeren(optStroemungRange);

    // 4. General remark.
    txtBem->SetText(Text(spalte(ErhebungSpalte::Bem)));

    // 5. Weather: the list shows the stored key's text, whose handler stores the
    // key again; a key no offered row carries shows none and stays in the cell.
    mParameter(0, 1) = Zellwert(spalte(ErhebungSpalte::WitterungID));
    WitterungZeigen(mParameter(0, 1));

    // 6. Current.
    mParameter(11, 1) = Zellwert(spalte(ErhebungSpalte::Stroemung));
    if (const int i = Auswahl(mParameter(11, 1)))
        optStroemungRange(i).SetValue(true);

    // 7. Plant growth: all three cells first, then the options; algae at 99
    // marks the parameter before mosses and macrophytes are looked at.
    ControlArray<OptionButton>* pflanzen[] = {&optPbAlgen, &optPbMoose, &optPbMakroph};
    for (int s = 1; s <= 3; ++s)
        mParameter(1, s) = Zellwert(spalte(ErhebungSpalte::PbAlgen + s - 1));
    for (int s = 1; s <= 3; ++s) {
        if (const int i = Auswahl(mParameter(1, s)))
            (*pflanzen[s - 1])(i).SetValue(true);
        if (s == 1 && mParameter.Haelt(1, 1, ParameterMatrix::KeineAngaben))
            chkPbNoEntries->SetValue(1);
    }

    // 8. Plant-growth remark.
    txtPbBem->SetText(Text(spalte(ErhebungSpalte::PbBem)));

    // 9. The parameters with level and origin, in table order.
    for (const Parameterzeile& p : Parameterzeilen()) {
        mParameter(p.zeile, 1) = Zellwert(spalte(p.stufeSpalte));
        if (const int i = Auswahl(mParameter(p.zeile, 1)))
            (*p.stufen)(i).SetValue(true);
        else if (mParameter.Haelt(p.zeile, 1, ParameterMatrix::KeineAngaben))
            p.keineAngaben->SetValue(1);

        const QVariant herkunft = spalte(p.herkunftSpalte);
        if (p.herkunft) {
            // The origin cell results from the handlers, never from the column.
            if (const int i = Auswahl(herkunft))
                (*p.herkunft)(i).SetValue(true);
        } else {
            // Solid waste: 1 or 2 ticks that box, 3 both.
            const int o = Auswahl(herkunft);
            if (o & 1)
                chkFsOrigin(1).SetValue(1);
            if (o & 2)
                chkFsOrigin(2).SetValue(1);
        }
        if (p.zeile == 7) {
            txtVfBemFarbe->SetText(Text(spalte(ErhebungSpalte::VerfaerbungFarbe)));
            if (const int i = Auswahl(spalte(ErhebungSpalte::VerfaerbungArt), 2))
                optVfArt(i).SetValue(true);
        }
    }

    // 10. A locked survey opens locked.
    if (spalte(ErhebungSpalte::ErhebungStatus).toInt() == 3 && !mGesperrt)
        cmdLock_Click();
}

void frmProtokollblatt::WitterungZeigen(const QVariant& schluessel)
{
    QString text;
    if (!mParameter.Haelt(0, 1, ParameterMatrix::Fehlend) && ParameterMatrix::IstZahl(schluessel)) {
        datWitterung.Refresh();
        datWitterung.FindFirst(Criteria{{"WitterungID", schluessel}});
        if (!datWitterung.NoMatch())
            text = Text(datWitterung.Value("WitterungText"));
    }
    if (!text.isEmpty() && cboWitterung->FindEntry(text) >= 0) {
        cboWitterung->SetText(text);
        return;
    }
    // No weather, or one the list does not offer: no selection, and the
    // handler must not store anything for the clearing.
    mWitterungStumm = true;
    cboWitterung->SetListIndex(-1);
    mWitterungStumm = false;
}
