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

// Every parameter at level 1, weather and current chosen: nothing is missing
// (the columns of an UPDATE of the survey row).
inline const QString Vollstaendig = "WitterungID = 1, Stroemung = 1, PbAlgen = 1, PbMoose = 1, PbMakrophyten = 1, "
                                    "HetBewRange = 1, EisensulfidRange = 1, SchlammRange = 1, SchaumRange = 1, "
                                    "TruebungRange = 1, VerfaerbungRange = 1, GeruchRange = 1, KolmationRange = 1, "
                                    "FeststoffeRange = 1";

// The survey of a date (ISO) in the sample data.
inline int erhebungId(Fixture& fx, const QString& datum)
{
    return fx.scalar("SELECT ErhebungID FROM tblErhebung WHERE Datum = ?1", {datum}).toInt();
}

// The whole stored row, to see what changed and what did not.
inline QVariantList zeile(Fixture& fx, int id)
{
    DataSource ds("probe");
    ds.SetDatabaseName(fx.dbPath());
    ds.SetRecordSource("SELECT * FROM tblErhebung WHERE ErhebungID = ?1", {id});
    ds.Refresh();
    QVariantList werte;
    for (int i = 0; i < ds.FieldCount(); ++i)
        werte << ds.Value(i);
    return werte;
}

inline QStringList beschriftungen(const ControlArray<OptionButton>& optionen)
{
    QStringList l;
    for (int i : optionen.indexes())
        l << optionen(i).Caption();
    return l;
}
