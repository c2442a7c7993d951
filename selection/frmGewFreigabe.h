#pragma once
// Take-over chooser: the typed name belongs to water bodies with a national
// number in other cantons; take one over, make a new one, or cancel.
#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include <QVector>

class frmGewFreigabe : public SingleForm<frmGewFreigabe> {
    Q_OBJECT
public:
    frmGewFreigabe();

    Label* lblTitle;
    ListBox* lstGew;
    CommandButton* cmdOk;
    CommandButton* cmdNeu;
    CommandButton* cmdCancel;

    // Per row of lstGew, at the row's index: the candidate's canton and water body.
    struct Kandidat {
        qint16 KtNr;
        qint32 GewID;
    };
    QVector<Kandidat> mFreigabeListe;

    void Form_Load() override;
    void cmdOk_Click();
    void cmdNeu_Click();
    void cmdCancel_Click();
};
