// Which handler each event of the entry controls runs.
#include "protocol/frmProtokollblatt.h"

// Ties the sheet's entry controls to the form's member handlers by storing in each event slot a
// lambda that captures this. Option arrays hand on the index of the clicked element, single check
// boxes hand on nothing, and the remark, weather and lock controls are assigned directly. No
// handler runs here; they run when the events fire, so the controls must exist before this call
// and the form must outlive the stored lambdas.
void frmProtokollblatt::EingabenVerbinden()
{
    const auto array = [this](ControlArray<OptionButton>& optionen, void (frmProtokollblatt::*h)(int)) {
        // h is captured by value because the helper has returned long before a click comes; a
        // reference to it would dangle. Index 2 from optTrRange thus ends in optTrRange_Click(2).
        optionen.SetClick([this, h](int Index) { (this->*h)(Index); });
    };
    const auto box = [this](CheckBox* c, void (frmProtokollblatt::*h)()) { c->ClickSingle = [this, h] { (this->*h)(); }; };

    array(optPbAlgen, &frmProtokollblatt::optPbAlgen_Click);
    array(optPbMoose, &frmProtokollblatt::optPbMoose_Click);
    array(optPbMakroph, &frmProtokollblatt::optPbMakroph_Click);
    array(optHetBewRange, &frmProtokollblatt::optHetBewRange_Click);
    array(optEsRange, &frmProtokollblatt::optEsRange_Click);
    array(optSchlammRange, &frmProtokollblatt::optSchlammRange_Click);
    array(optSchaumRange, &frmProtokollblatt::optSchaumRange_Click);
    array(optTrRange, &frmProtokollblatt::optTrRange_Click);
    array(optVfRange, &frmProtokollblatt::optVfRange_Click);
    array(optGeruchRange, &frmProtokollblatt::optGeruchRange_Click);
    array(optKolmRange, &frmProtokollblatt::optKolmRange_Click);
    array(optFsRange, &frmProtokollblatt::optFsRange_Click);
    array(optHetBewOrigin, &frmProtokollblatt::optHetBewOrigin_Click);
    array(optEsOrigin, &frmProtokollblatt::optEsOrigin_Click);
    array(optSchlammOrigin, &frmProtokollblatt::optSchlammOrigin_Click);
    array(optSchaumOrigin, &frmProtokollblatt::optSchaumOrigin_Click);
    array(optTrOrigin, &frmProtokollblatt::optTrOrigin_Click);
    array(optVfOrigin, &frmProtokollblatt::optVfOrigin_Click);
    array(optGeruchOrigin, &frmProtokollblatt::optGeruchOrigin_Click);
    array(optKolmOrigin, &frmProtokollblatt::optKolmOrigin_Click);
    array(optVfArt, &frmProtokollblatt::optVfArt_Click);
    array(optStroemungRange, &frmProtokollblatt::optStroemungRange_Click);
    // Written out because these origin boxes are not an OptionButton array, which is what the
    // helper takes.
    chkFsOrigin.SetClick([this](int Index) { chkFsOrigin_Click(Index); });

    box(chkPbNoEntries, &frmProtokollblatt::chkPbNoEntries_Click);
    box(chkHetBewNoEntries, &frmProtokollblatt::chkHetBewNoEntries_Click);
    box(chkEsNoEntries, &frmProtokollblatt::chkEsNoEntries_Click);
    box(chkSchlammNoEntries, &frmProtokollblatt::chkSchlammNoEntries_Click);
    box(chkSchaumNoEntries, &frmProtokollblatt::chkSchaumNoEntries_Click);
    box(chkTrNoEntries, &frmProtokollblatt::chkTrNoEntries_Click);
    box(chkVfNoEntries, &frmProtokollblatt::chkVfNoEntries_Click);
    box(chkGeruchNoEntries, &frmProtokollblatt::chkGeruchNoEntries_Click);
    box(chkKolmNoEntries, &frmProtokollblatt::chkKolmNoEntries_Click);
    box(chkFsNoEntries, &frmProtokollblatt::chkFsNoEntries_Click);

    // Clogging has no remark frame, hence no entry here. The other remark boxes need no handler in
    // this list: ErhebungBinden binds them to their columns.
    box(chkHetBewBem_An, &frmProtokollblatt::chkHetBewBem_An_Click);
    box(chkEsBem_An, &frmProtokollblatt::chkEsBem_An_Click);
    box(chkSchlammBem_An, &frmProtokollblatt::chkSchlammBem_An_Click);
    box(chkSchaumBem_An, &frmProtokollblatt::chkSchaumBem_An_Click);
    box(chkTrBem_An, &frmProtokollblatt::chkTrBem_An_Click);
    box(chkVfBem_An, &frmProtokollblatt::chkVfBem_An_Click);
    box(chkGeruchBem_An, &frmProtokollblatt::chkGeruchBem_An_Click);
    box(chkFsBem_An, &frmProtokollblatt::chkFsBem_An_Click);

    cboPbBem->Click = [this] { cboPbBem_Click(); };
    // KeyCode stays a reference all the way through, so a change made by the handler reaches the
    // caller; by value it would be lost.
    cboPbBem->KeyDown = [this](int& KeyCode, int Shift) { cboPbBem_KeyDown(KeyCode, Shift); };
    cboPbBem->LostFocus = [this] { cboPbBem_LostFocus(); };
    txtPbBem->GotFocus = [this] { txtPbBem_GotFocus(); };
    // The handler needs Button, since the tooltip promises the list on the left button and text
    // editing on the right.
    txtPbBem->MouseDown = [this](int Button, int Shift, int X, int Y) { txtPbBem_MouseDown(Button, Shift, X, Y); };
    cboWitterung->Click = [this] { cboWitterung_Click(); };
    cmdLock->Click = [this] { cmdLock_Click(); };
}
