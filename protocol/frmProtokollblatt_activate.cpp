// The activation brings the sheet into the state of the selected survey: it
// sets the controls from the stored row so that their own handlers fill the
// parameter matrix by the same rules as the user's input, locks a locked
// survey and runs the check in its activation form.
#include "protocol/Erhebungszeile.h"
#include "protocol/Parameterzeilen.h"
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
    for (const Parameterzeile& p : Parameterzeilen())
        if (p.keineAngaben)
            (this->*p.keineAngaben)->SetValue(0);

    // 3. No option chosen (clearing runs no handler); origins and kinds disabled.
    for (const Parameterzeile& p : Parameterzeilen()) {
        for (const Parameterzeile::Optionen& s : p.Stufen())
            OptionenLeeren(this->*s.optionen);
        HerkunftLeeren(p);
        if (p.art)
            OptionenLeeren(this->*p.art.optionen, true);
    }

    // 4. General remark.
    txtBem->SetText(Text(spalte(ErhebungSpalte::Bem)));

    // 5. Weather: the list shows the stored key's text, whose handler stores the
    // key again; a key no offered row carries shows none and stays in the cell.
    mParameter(0, 1) = Zellwert(spalte(ErhebungSpalte::WitterungID));
    WitterungZeigen(mParameter(0, 1));

    // 6. to 9. The parameter rows. Each row's level cells first (plant growth
    // has three), then its options; a first level at 99 marks the parameter
    // before its other groups are looked at.
    for (const Parameterzeile& p : Parameterzeilen()) {
        const auto stufen = p.Stufen();
        for (std::size_t s = 0; s < stufen.size(); ++s)
            mParameter(p.zeile, int(s) + 1) = Zellwert(spalte(stufen[s].spalte));
        for (std::size_t s = 0; s < stufen.size(); ++s) {
            if (const int i = Auswahl(mParameter(p.zeile, int(s) + 1)))
                (this->*stufen[s].optionen)(i).SetValue(true);
            else if (s == 0 && p.keineAngaben && mParameter.Haelt(p.zeile, 1, ParameterMatrix::KeineAngaben))
                (this->*p.keineAngaben)->SetValue(1);
        }

        // The origin cell results from the handlers, never from the column.
        if (p.herkunft.optionen) {
            if (const int i = Auswahl(spalte(p.herkunft.spalte)))
                (this->*p.herkunft.optionen)(i).SetValue(true);
        } else if (p.herkunft.boxen) {
            // 1 or 2 ticks that box, 3 both.
            ControlArray<CheckBox>& boxen = this->*p.herkunft.boxen;
            const int o = Auswahl(spalte(p.herkunft.spalte));
            if (o & 1)
                boxen(1).SetValue(1);
            if (o & 2)
                boxen(2).SetValue(1);
        }
        if (p.farbe)
            (this->*p.farbe.text)->SetText(Text(spalte(p.farbe.spalte)));
        if (p.art) {
            ControlArray<OptionButton>& arten = this->*p.art.optionen;
            if (const int i = Auswahl(spalte(p.art.spalte), arten.UBound()))
                arten(i).SetValue(true);
        }
    }

    // The plant-growth remark after its row, whose mark empties it.
    txtPbBem->SetText(Text(spalte(ErhebungSpalte::PbBem)));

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
