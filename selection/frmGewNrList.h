#pragma once
// Borderless chooser among several water bodies of one name.
#include "toolkit/Controls.h"
#include "toolkit/Form.h"

class frmGewNrList : public SingleForm<frmGewNrList> {
    Q_OBJECT
public:
    frmGewNrList();

    Label* lblTitle;
    Label* lblVelmarNr;
    Label* lblKtNr;
    ListBox* lstGewNr;
    CommandButton* cmdOk;

    void Form_Load() override;
    void Form_Activate() override;
    void cmdOk_Click();
    void lstGewNr_DblClick();
};
