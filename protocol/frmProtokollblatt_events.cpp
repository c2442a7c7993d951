// Which handler each event of the entry controls runs: the parameter rows'
// arrays and boxes as their table names them, then the remark picklist, the
// weather and the lock button.
#include "protocol/Parameterzeilen.h"
#include "protocol/frmProtokollblatt.h"

// Connects control events to member functions by walking the parameter table, so a row takes part
// only through the member pointers it fills in; the controls outside the table are connected
// singly at the end.
void frmProtokollblatt::EingabenVerbinden()
{
    // The handler pointer is captured by value, so the stored closure does not depend on the
    // loop's row; the clicked element's index is passed on.
    const auto array = [this](auto& elemente, void (frmProtokollblatt::*h)(int)) {
        elemente.SetClick([this, h](int Index) { (this->*h)(Index); });
    };
    const auto box = [this](CheckBox* c, void (frmProtokollblatt::*h)()) { c->ClickSingle = [this, h] { (this->*h)(); }; };

    for (const Parameterzeile& p : Parameterzeilen()) {
        for (const Parameterzeile::Optionen& s : p.Stufen())
            array(this->*s.optionen, s.klick);
        if (p.herkunft.optionen)
            array(this->*p.herkunft.optionen, p.herkunft.klick);
        // Origin boxes share the row's klick handler with the option form, so it receives the box
        // index, 1 or 2.
        if (p.herkunft.boxen)
            array(this->*p.herkunft.boxen, p.herkunft.klick);
        if (p.art)
            array(this->*p.art.optionen, p.art.klick);
        if (p.keineAngaben)
            box(this->*p.keineAngaben, p.keineAngabenKlick);
        // This box is found by its name, built from the row and the code "An", not through a
        // member pointer.
        if (p.bemerkungen.andereKlick)
            box(dynamic_cast<CheckBox*>(FindControl(p.bemerkungen.Box("An"))), p.bemerkungen.andereKlick);
    }

    cboPbBem->Click = [this] { cboPbBem_Click(); };
    cboPbBem->KeyDown = [this](int& KeyCode, int Shift) { cboPbBem_KeyDown(KeyCode, Shift); };
    cboPbBem->LostFocus = [this] { cboPbBem_LostFocus(); };
    txtPbBem->GotFocus = [this] { txtPbBem_GotFocus(); };
    txtPbBem->MouseDown = [this](int Button, int Shift, int X, int Y) { txtPbBem_MouseDown(Button, Shift, X, Y); };
    cboWitterung->Click = [this] { cboWitterung_Click(); };
    cmdLock->Click = [this] { cmdLock_Click(); };
}
