#pragma once
// Start-up dialog: canton and language of the run.
#include "toolkit/Controls.h"
#include "toolkit/Form.h"

class frmSprachwahl : public SingleForm<frmSprachwahl> {
    Q_OBJECT
public:
    frmSprachwahl();

    Label* lblKanton;
    ComboBox* cboKtName;
    Label* lblSprache;
    ControlArray<OptionButton> optSprache;  // 1 Deutsch, 2 Français
    CommandButton* cmdSpracheOk;

    void Form_Load() override;
    void cboKtName_Click();
    void cmdSpracheOk_Click();
    void optSprache_Click(int index);

private:
    bool AuswahlWiederherstellen();
    void OkFokus();
};

// gTitelZusatz from gSprache and the program version.
void TitelZusatzSetzen();
