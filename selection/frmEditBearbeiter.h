#pragma once
// A field worker's first name and name, added or edited.
#include "toolkit/Controls.h"
#include "toolkit/Form.h"

class frmEditBearbeiter : public SingleForm<frmEditBearbeiter> {
    Q_OBJECT
public:
    frmEditBearbeiter();

    Label* lblBearbeiterVorname;
    TextBox* txtVorname;
    Label* lblBearbeiterName;
    TextBox* txtName;
    CommandButton* cmdBearbeiterEditOk;
    CommandButton* cmdBearbeiterEditCancel;

    void Form_Load() override;
    void txtVorname_Change();
    void txtName_Change();
    void cmdBearbeiterEditOk_Click();
    void cmdBearbeiterEditCancel_Click();

private:
    void OkFreigeben();
    bool BearbeiterSpeichern();
};
