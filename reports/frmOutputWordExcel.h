#pragma once
// The output dialog between the protocol sheet's Word and Excel buttons and the
// exports: the survey open in the sheet, or a set chosen in the query window,
// in the output language chosen here (the only writer of gAusgabeSprache).
#include "data/DataSource.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"

class frmOutputWordExcel : public SingleForm<frmOutputWordExcel> {
    Q_OBJECT
public:
    frmOutputWordExcel();

    Frame* fraOutputRange;
    ControlArray<OptionButton> optOutputRange;  // 0 "Aktuelle", 1 "Abfrage"
    Frame* fraSpracheWord;
    ControlArray<OptionButton> optSpracheWord;  // 0 "Deutsch", 1 "Français"
    CommandButton* cmdOk;
    CommandButton* cmdCancel;

    DataSource datAktuelleErhebung{"datAktuelleErhebung"};
    DataSource datParameters{"datParameters"};

    void Form_Load() override;
    void optSpracheWord_Click(int index);
    void cmdOk_Click();
    void cmdCancel_Click();
};
