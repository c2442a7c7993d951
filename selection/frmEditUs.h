#pragma once
// Adds a sampling site (optionally with its first survey) or edits the current site.
#include "data/DataSource.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"

class frmEditUs : public SingleForm<frmEditUs> {
    Q_OBJECT
public:
    frmEditUs();

    Label* lblUntersuchungsstelleNr;
    TextBox* txtUsNr;
    Label* lblUntersuchungsstelleName;
    TextBox* txtUsName;
    Label* lblXKoordAdd;
    TextBox* txtXKoordAdd;
    Label* lblYKoordAdd;
    TextBox* txtYKoordAdd;
    CheckBox* chkErhebung1;
    Frame* fraErhebung1;
    Label* lblDatumAdd;
    TextBox* txtDatumAdd;
    CommandButton* cmdHeute;
    Frame* fraBearbeiter;
    ComboBox* cboBearbeiter;
    CommandButton* cmdBearbeiterAdd;
    CommandButton* cmdBearbeiterEdit;
    CommandButton* cmdBearbeiterDelete;
    CommandButton* cmdChangeUsOk;
    CommandButton* cmdChangeUsCancel;

    DataSource datEditUs{"datEditUs"};

    void Form_Load() override;
    void Form_Activate() override;

    void UsEingabePruefen();
    void chkErhebung1_Click();
    void cboBearbeiter_Click();
    void cmdHeute_Click();
    void cmdBearbeiterAdd_Click();
    void cmdBearbeiterEdit_Click();
    void cmdBearbeiterDelete_Click();
    void cmdChangeUsOk_Click();
    void cmdChangeUsCancel_Click();

private:
    bool UsSpeichern(const QString& nr, bool ersteErhebung, QDate& datum);
    bool NummerVergeben(const QString& nr);
    bool KoordinatePruefen(TextBox& box, double min, double max, const QString& achse);
};

// A coordinate text is numeric when the whole text reads as a number in the
// C locale or in the user's (de_CH) locale; the value goes to *wert.
bool KoordinateLesen(const QString& text, double* wert);
