// "keine Angaben": marking a parameter stores 99 in its row of the matrix,
// clears and disables its entries and remarks; unmarking turns the row into
// missing values and reopens the level choice.
#include "protocol/frmProtokollblatt.h"
#include "base/CrLf.h"
#include "common/modCommon.h"
#include "toolkit/Dialogs.h"

namespace {

bool EingabenLoeschenBestaetigt()
{
    const QString text = DeFr(QString::fromUtf8("Diese Aktion löscht die vorhandenen Eingaben für diesen Parameter!"),
                              QString::fromUtf8("Cette action efface les entrées existantes pour ce paramètre !")) +
                         CrLf + CrLf + DeFr("Weiterfahren?", "Continuer ?");
    return MsgBox(text, vbYesNo, DeFr("Warnung", "Attention")) == vbYes;
}

} // namespace

CheckBox& frmProtokollblatt::KeineAngabenBox(int zeile)
{
    return zeile == 1 ? *chkPbNoEntries : *ParameterVon(zeile).keineAngaben;
}

void frmProtokollblatt::KeineAngabenKlick(int zeile)
{
    if (KeineAngabenBox(zeile).Value() == 1)
        KeineAngabenMarkieren(zeile);
    else
        KeineAngabenEntfernen(zeile);
}

void frmProtokollblatt::chkPbNoEntries_Click() { KeineAngabenKlick(1); }
void frmProtokollblatt::chkHetBewNoEntries_Click() { KeineAngabenKlick(2); }
void frmProtokollblatt::chkEsNoEntries_Click() { KeineAngabenKlick(3); }
void frmProtokollblatt::chkSchlammNoEntries_Click() { KeineAngabenKlick(4); }
void frmProtokollblatt::chkSchaumNoEntries_Click() { KeineAngabenKlick(5); }
void frmProtokollblatt::chkTrNoEntries_Click() { KeineAngabenKlick(6); }
void frmProtokollblatt::chkVfNoEntries_Click() { KeineAngabenKlick(7); }
void frmProtokollblatt::chkGeruchNoEntries_Click() { KeineAngabenKlick(8); }
void frmProtokollblatt::chkKolmNoEntries_Click() { KeineAngabenKlick(9); }
void frmProtokollblatt::chkFsNoEntries_Click() { KeineAngabenKlick(10); }

void frmProtokollblatt::KeineAngabenMarkieren(int zeile)
{
    CheckBox& box = KeineAngabenBox(zeile);
    // Entries exist when a level was chosen (plant growth: any of the three).
    const bool eingaben = zeile == 1 ? ParameterEdited(1, 1) || ParameterEdited(1, 2) || ParameterEdited(1, 3)
                                     : ParameterEdited(zeile, 1);
    if (eingaben && !EingabenLoeschenBestaetigt()) {
        box.SetValue(0);  // runs the unmarking path, which leaves the entries as they are
        return;
    }

    if (zeile == 1) {
        OptionenLeeren(optPbAlgen, true);
        OptionenLeeren(optPbMoose, true);
        OptionenLeeren(optPbMakroph, true);
        txtPbBem->SetText(QString());
        for (int s = 1; s <= 3; ++s)
            mParameter(1, s) = ParameterMatrix::KeineAngaben;
        KeineAngabenAnwenden(*fraPflBew, *fraPbBem, box);
        return;
    }

    const Parameterzeile p = ParameterVon(zeile);
    OptionenLeeren(*p.stufen, true);
    HerkunftLeeren(p);  // the 99 below comes after the solid-waste boxes' handlers
    if (zeile == 7) {
        OptionenLeeren(optVfArt, true);
        txtVfBemFarbe->SetText(QString());
    }
    mParameter(zeile, 1) = ParameterMatrix::KeineAngaben;
    mParameter(zeile, 2) = ParameterMatrix::KeineAngaben;
    if (zeile == 7)
        mParameter(7, 3) = ParameterMatrix::KeineAngaben;

    if (zeile == 9) {
        // Clogging has no remarks: only its option frames are disabled.
        fraKolRangeOpt->SetEnabled(false);
        fraKolOriginOpt->SetEnabled(false);
        return;
    }
    KeineAngabenAnwenden(*p.rahmen, *p.bemRahmen, box);
}

void frmProtokollblatt::KeineAngabenEntfernen(int zeile)
{
    for (int s = 1; s <= 3; ++s)
        if (mParameter.Haelt(zeile, s, ParameterMatrix::KeineAngaben))
            mParameter(zeile, s) = ParameterMatrix::Fehlend;

    // Only the level choice reopens; origins, kinds and remarks follow a level.
    if (zeile == 1) {
        for (Frame* f : {fraPbAlgen, fraPbMakrophyten, fraPbMoose})
            f->SetEnabled(true);
        OptionenFreigeben(optPbAlgen);
        OptionenFreigeben(optPbMoose);
        OptionenFreigeben(optPbMakroph);
        for (Label* l : {lblPbKein, lblPbMittel, lblPbViel})
            l->SetEnabled(true);
        return;
    }
    const Parameterzeile p = ParameterVon(zeile);
    p.stufenRahmen->SetEnabled(true);
    p.herkunftRahmen->SetEnabled(true);
    OptionenFreigeben(*p.stufen);
}

// Brings the controls directly inside the parameter frame and its remark frame
// into line with the box: ticked, the remark boxes are unticked (their binding
// clears the remark columns) and everything is disabled; unticked, enabled.
void frmProtokollblatt::KeineAngabenAnwenden(Frame& rahmen, Frame& bemRahmen, CheckBox& box)
{
    const bool markiert = box.Value() == 1;
    for (Control* c : Controls()) {
        if (dynamic_cast<Line*>(c))
            continue;  // lines have no enabled state
        if (c->Container() == &bemRahmen) {
            if (markiert) {
                if (auto* k = dynamic_cast<CheckBox*>(c))
                    k->SetValue(0);  // "Andere" may ask before its text goes
                c->SetEnabled(false);
            } else {
                c->SetEnabled(true);
            }
        } else if (c->Container() == &rahmen && c != &box) {
            c->SetEnabled(!markiert);
        }
    }
    bemRahmen.SetEnabled(!markiert);
}
