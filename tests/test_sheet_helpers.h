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

// The boxes shown besides the completeness message that every opening's
// activation shows ("Fehlende(r) Wert(e)", "Achtung" and their French titles).
inline QList<MsgBoxCall> andereMeldungen(const Fixture& fx)
{
    QList<MsgBoxCall> andere;
    for (const MsgBoxCall& b : fx.boxes) {
        const bool pruefung = !b.yesNo() && (b.title == "Fehlende(r) Wert(e)" || b.title == "Valeur(s) manquante(s)" ||
                                             b.title == "Achtung" || b.title == "Attention");
        if (!pruefung)
            andere.append(b);
    }
    return andere;
}

inline QStringList beschriftungen(const ControlArray<OptionButton>& optionen)
{
    QStringList l;
    for (int i : optionen.indexes())
        l << optionen(i).Caption();
    return l;
}
