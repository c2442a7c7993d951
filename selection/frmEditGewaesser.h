/*
 * Declares the dialog in which a water body's cantonal number and name are entered; frmGewFreigabe
 * reaches the typed name and the records in datGewName through instance() while it loads.
 */
#pragma once
// Adds a water body to the current canton or edits the current cantonal entry.
#include "data/DataSource.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"

class frmEditGewaesser : public SingleForm<frmEditGewaesser> {
    Q_OBJECT
public:
    frmEditGewaesser();

    Label* lblGewNrVELMARTitle;
    Label* lblGewNrVELMAR;
    Label* lblGewNrKt;
    TextBox* txtGewNrKt;
    Label* lblGewName;
    TextBox* txtGewName;
    Label* lblNoNameEdit;
    Label* lblKox;
    CommandButton* cmdGewEditOk;
    CommandButton* cmdGewEditCancel;

    // Must hold the matches before frmGewFreigabe loads, which reads columns 0, 1, 5 and 6 of each
    // record for its list.
    DataSource datGewName{"datGewName"};
    DataSource datGewNrKt{"datGewNrKt"};

    void Form_Load() override;

    void txtGewNrKt_Change();
    void txtGewName_Change();
    void txtGewNrKt_GotFocus();
    void txtGewName_GotFocus();
    void lblKox_Click();
    void cmdGewEditOk_Click();
    void cmdGewEditCancel_Click();

private:
    void OkFreigeben();
    bool NummerVergeben(qint16 ktNr, const QString& ktName);
    bool AuswahlNoetig(qint16 ktNr);
    void GewaesserSchreiben(qint16 ktNr);
    void EintragUebernehmen(qint16 ktNr);
    void AuswahlNachfuehren(qint16 ktNr);
};
