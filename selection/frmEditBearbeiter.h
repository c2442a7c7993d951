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
};

// After the worker dialog: select in the calling dialog's name list the worker
// last added, edited or current (gEditBearbeiterVorname/-Name), when it is listed.
void BearbeiterVorwaehlen(ComboBox& namen);

// The field-worker block that the survey and the site dialog both carry: the
// frame with the name list and the three buttons, German captions, at `top`
// in the container named (the window: ""); the buttons stand `buttonTop`
// below the frame's top.
void BearbeiterBlockBauen(Form& form, const QString& container, int top, int height, int buttonTop,
                          Frame*& fraBearbeiter, ComboBox*& cboBearbeiter, CommandButton*& cmdBearbeiterAdd,
                          CommandButton*& cmdBearbeiterEdit, CommandButton*& cmdBearbeiterDelete);
