#pragma once
// Adds a survey to the current site (optionally copying an earlier one) or
// changes the date and field worker of the current survey.
#include "data/DataSource.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"

class frmEditErhebung : public SingleForm<frmEditErhebung> {
    Q_OBJECT
public:
    frmEditErhebung();

    Label* lblDateTitle;
    TextBox* txtDatum;
    CommandButton* cmdHeute;
    Frame* fraBearbeiter;
    ComboBox* cboBearbeiter;
    CommandButton* cmdBearbeiterAdd;
    CommandButton* cmdBearbeiterEdit;
    CommandButton* cmdBearbeiterDelete;
    CheckBox* chkCopyEntries;
    ComboBox* cboDate;
    CommandButton* cmdOk;
    CommandButton* cmdCancel;

    DataSource datDateTest{"datDateTest"};
    DataSource datCopy{"datCopy"};

    void Form_Load() override;
    void Form_Activate() override;

    void txtDatum_Change();
    void cmdHeute_Click();
    void chkCopyEntries_Click();
    void cboDate_Click();
    void cboBearbeiter_Click();
    void cmdBearbeiterAdd_Click();
    void cmdBearbeiterEdit_Click();
    void cmdBearbeiterDelete_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

private:
    bool ErhebungSpeichern(const QDate& datum);
    bool DatumVergeben(const QDate& datum, qint32 usId);
};

// The survey-date rules: dates from 1930 to 2029 only, a Yes/No warning for
// dates before 2000 and for future dates. The box's text must already read as
// a date. On refusal or No the box gets today's date and the focus, and the result is false.
bool ErhebungsDatumPruefen(TextBox& box);

// Today's date as the date boxes show it.
QString HeuteText();

// Helpers shared by the master-data dialogs.
class Form;
// Left edge of a dialog of the given width beside the selection window: to its
// right when it fits on the screen, else flush with the screen's right edge.
int LinksNebenAuswahl(int dialogBreite);
// The whole text of the box selected (when it gets the focus).
void TextMarkieren(TextBox& box);
// Focus to the box with its whole text selected (after a refusal).
void FokusMitMarkierung(TextBox& box);
