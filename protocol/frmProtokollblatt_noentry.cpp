// "keine Angaben": marking a parameter stores 99 in its row of the matrix,
// clears and disables its entries and remarks; unmarking turns the row into
// missing values and reopens the level choice.
#include "protocol/frmProtokollblatt.h"
#include "base/CrLf.h"
#include "protocol/Parameterzeilen.h"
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
    const Parameterzeile& p = ParameterVon(zeile);
    if (!p.keineAngaben)
        throw ToolkitError(9, QStringLiteral("Subscript out of range (no \"keine Angaben\" in parameter row %1)").arg(zeile));
    return *(this->*p.keineAngaben);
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
    const Parameterzeile& p = ParameterVon(zeile);
    CheckBox& box = KeineAngabenBox(zeile);
    // Entries exist when a level was chosen (plant growth: in any of its groups).
    bool eingaben = false;
    for (std::size_t s = 1; s <= p.Stufen().size(); ++s)
        eingaben = eingaben || ParameterEdited(zeile, int(s));
    if (eingaben && !EingabenLoeschenBestaetigt()) {
        box.SetValue(0);  // runs the unmarking path, which leaves the entries as they are
        return;
    }

    for (const Parameterzeile::Optionen& s : p.Stufen())
        OptionenLeeren(this->*s.optionen, true);
    HerkunftLeeren(p);  // the 99 below comes after the solid-waste boxes' handlers
    if (p.art)
        OptionenLeeren(this->*p.art.optionen, true);
    if (p.bemerkungen.text)
        (this->*p.bemerkungen.text)->SetText(QString());
    if (p.farbe)
        (this->*p.farbe.text)->SetText(QString());
    // Every cell the row's controls write.
    for (std::size_t s = 1; s <= p.Stufen().size(); ++s)
        mParameter(zeile, int(s)) = ParameterMatrix::KeineAngaben;
    if (p.herkunft)
        mParameter(zeile, 2) = ParameterMatrix::KeineAngaben;
    if (p.art)
        mParameter(zeile, 3) = ParameterMatrix::KeineAngaben;

    if (!p.bemerkungen.rahmen) {
        // Without remarks (clogging) only the option frames are disabled.
        for (const Parameterzeile::Optionen& s : p.Stufen())
            (this->*s.rahmen)->SetEnabled(false);
        if (p.herkunft)
            (this->*p.herkunft.rahmen)->SetEnabled(false);
        return;
    }
    KeineAngabenAnwenden(*(this->*p.rahmen), *(this->*p.bemerkungen.rahmen), box);
}

void frmProtokollblatt::KeineAngabenEntfernen(int zeile)
{
    for (int s = 1; s <= 3; ++s)
        if (mParameter.Haelt(zeile, s, ParameterMatrix::KeineAngaben))
            mParameter(zeile, s) = ParameterMatrix::Fehlend;

    // Only the level choice reopens; origins, kinds and remarks follow a level.
    const Parameterzeile& p = ParameterVon(zeile);
    for (const Parameterzeile::Optionen& s : p.Stufen()) {
        (this->*s.rahmen)->SetEnabled(true);
        OptionenFreigeben(this->*s.optionen);
    }
    if (p.herkunft)
        (this->*p.herkunft.rahmen)->SetEnabled(true);
    for (const auto kopf : p.koepfe)
        if (kopf)
            (this->*kopf)->SetEnabled(true);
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
