// Level, origin and kind options: their handlers keep the parameter matrix in
// step with the choice and switch the dependent controls on and off. The same
// handlers run when the activation sets the options in code, so a loaded
// survey ends in the same state as one entered by hand.
#include "protocol/frmProtokollblatt.h"
#include "protocol/Parameterzeilen.h"

namespace {
constexpr int Fehlend = ParameterMatrix::Fehlend;
}

// Any level opens the parameter's remarks: the remark frame and its check
// boxes (the "Andere" text box only shows with its box).
void frmProtokollblatt::BemerkungenFreigeben(Frame& bemRahmen)
{
    bemRahmen.SetEnabled(true);
    for (Control* c : Controls())
        if (c->Container() == &bemRahmen && dynamic_cast<CheckBox*>(c))
            c->SetEnabled(true);
}

void frmProtokollblatt::StufeGewaehlt(int zeile, int Index)
{
    const Parameterzeile& p = ParameterVon(zeile);
    if (p.bemerkungen.rahmen)
        BemerkungenFreigeben(*(this->*p.bemerkungen.rahmen));
    if (p.art)
        (this->*p.art.rahmen)->SetEnabled(true);
    mParameter(zeile, 1) = Index;

    if (Index == 1) {
        // Level 1: origin (and kind) not applicable; the 0 comes after the
        // solid-waste boxes' own handlers.
        HerkunftLeeren(p);
        mParameter(zeile, 2) = 0;
        if (p.art) {
            OptionenLeeren(this->*p.art.optionen, true);
            mParameter(zeile, 3) = 0;
        }
        return;
    }

    // Level 2 or 3: origin (and kind) required until chosen; a choice made stays.
    HerkunftFreigeben(p);
    if (p.farbe) {
        (this->*p.farbe.text)->SetEnabled(true);
        (this->*p.farbe.label)->SetEnabled(true);
    }
    if (mParameter.Haelt(zeile, 2, 0))
        mParameter(zeile, 2) = Fehlend;
    if (p.art) {
        OptionenFreigeben(this->*p.art.optionen);
        if (mParameter.Haelt(zeile, 3, 0))
            mParameter(zeile, 3) = Fehlend;
    }
}

void frmProtokollblatt::optHetBewRange_Click(int Index) { StufeGewaehlt(2, Index); }
void frmProtokollblatt::optEsRange_Click(int Index) { StufeGewaehlt(3, Index); }
void frmProtokollblatt::optSchlammRange_Click(int Index) { StufeGewaehlt(4, Index); }
void frmProtokollblatt::optSchaumRange_Click(int Index) { StufeGewaehlt(5, Index); }
void frmProtokollblatt::optTrRange_Click(int Index) { StufeGewaehlt(6, Index); }
void frmProtokollblatt::optVfRange_Click(int Index) { StufeGewaehlt(7, Index); }
void frmProtokollblatt::optGeruchRange_Click(int Index) { StufeGewaehlt(8, Index); }
void frmProtokollblatt::optKolmRange_Click(int Index) { StufeGewaehlt(9, Index); }
void frmProtokollblatt::optFsRange_Click(int Index) { StufeGewaehlt(10, Index); }

void frmProtokollblatt::optHetBewOrigin_Click(int Index) { ParameterSetzen(2, 2, Index); }
void frmProtokollblatt::optEsOrigin_Click(int Index) { ParameterSetzen(3, 2, Index); }
void frmProtokollblatt::optSchlammOrigin_Click(int Index) { ParameterSetzen(4, 2, Index); }
void frmProtokollblatt::optSchaumOrigin_Click(int Index) { ParameterSetzen(5, 2, Index); }
void frmProtokollblatt::optTrOrigin_Click(int Index) { ParameterSetzen(6, 2, Index); }
void frmProtokollblatt::optVfOrigin_Click(int Index) { ParameterSetzen(7, 2, Index); }
void frmProtokollblatt::optGeruchOrigin_Click(int Index) { ParameterSetzen(8, 2, Index); }
void frmProtokollblatt::optKolmOrigin_Click(int Index) { ParameterSetzen(9, 2, Index); }
void frmProtokollblatt::optVfArt_Click(int Index) { ParameterSetzen(7, 3, Index); }
void frmProtokollblatt::optStroemungRange_Click(int Index) { ParameterSetzen(11, 1, Index); }

// Box 1 is origin 1, box 2 origin 2, both 3; none ticked is missing.
void frmProtokollblatt::chkFsOrigin_Click(int)
{
    int wert = 0;
    if (chkFsOrigin(1).Value() == 1)
        wert = 1;
    if (chkFsOrigin(2).Value() == 1)
        wert += 2;
    if (wert == 0)
        wert = Fehlend;
    ParameterSetzen(10, 2, wert);
}

// The three plant groups are independent levels without origin.
void frmProtokollblatt::PflanzenStufe(int spalte, int Index)
{
    fraPbBem->SetEnabled(true);
    txtPbBem->SetEnabled(true);
    cboPbBem->SetEnabled(true);
    mParameter(1, spalte) = Index;
}

void frmProtokollblatt::optPbAlgen_Click(int Index) { PflanzenStufe(1, Index); }
void frmProtokollblatt::optPbMoose_Click(int Index) { PflanzenStufe(2, Index); }
void frmProtokollblatt::optPbMakroph_Click(int Index) { PflanzenStufe(3, Index); }

void frmProtokollblatt::ParameterSetzen(int zeile, int spalte, const QVariant& wert) { mParameter.Setzen(zeile, spalte, wert); }

bool frmProtokollblatt::ParameterEdited(const int& Array1, const int& Array2) const
{
    return mParameter.Edited(Array1, Array2);
}

void frmProtokollblatt::OptionenLeeren(ControlArray<OptionButton>& optionen, bool sperren)
{
    for (int i : optionen.indexes()) {
        optionen(i).SetValue(false);  // clearing runs no handler
        if (sperren)
            optionen(i).SetEnabled(false);
    }
}

// The row's origin cleared and disabled: its options, or the solid-waste
// boxes, each of which writes the origin cell through its handler as it is unticked.
void frmProtokollblatt::HerkunftLeeren(const Parameterzeile& p)
{
    if (!p.herkunft)
        return;
    if (p.herkunft.optionen) {
        OptionenLeeren(this->*p.herkunft.optionen, true);
        return;
    }
    ControlArray<CheckBox>& boxen = this->*p.herkunft.boxen;
    for (int i : boxen.indexes()) {
        boxen(i).SetValue(0);
        boxen(i).SetEnabled(false);
    }
}

void frmProtokollblatt::HerkunftFreigeben(const Parameterzeile& p)
{
    if (!p.herkunft)
        return;
    if (p.herkunft.optionen) {
        OptionenFreigeben(this->*p.herkunft.optionen);
        return;
    }
    ControlArray<CheckBox>& boxen = this->*p.herkunft.boxen;
    for (int i : boxen.indexes())
        boxen(i).SetEnabled(true);
}

void frmProtokollblatt::OptionenFreigeben(ControlArray<OptionButton>& optionen)
{
    for (int i : optionen.indexes())
        optionen(i).SetEnabled(true);
}
