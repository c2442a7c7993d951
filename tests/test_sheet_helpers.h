#pragma once
// Opening the protocol sheet as a user does: canton and language in the
// start-up dialog, water body, site and date in the selection window, Ok.
#include "protocol/frmProtokollblatt.h"
#include "tests/test_selection_helpers.h"

// Thur, site 1 "Wil" of the sample data (surveys of 15.06.2020 and 01.07.2021).
inline frmProtokollblatt& blattOeffnen(bool deutsch = true, const QString& datum = "15.06.2020")
{
    frmAuswahl& a = imKanton("St. Gallen", deutsch);
    a.cboGewName->SetText("Thur");
    a.cboUsNr->SetText("1");
    a.cboUsDatum->SetText(datum);
    a.cmdOk->PerformClick();
    return *frmProtokollblatt::loadedInstance();
}

inline QStringList beschriftungen(const ControlArray<OptionButton>& optionen)
{
    QStringList l;
    for (int i : optionen.indexes())
        l << optionen(i).Caption();
    return l;
}
