#pragma once
// The query window over the current canton's surveys or sites: filters by
// water bodies, status and dates, a grid with a choice of columns, and the
// hand-back of a survey to the protocol sheet (mode 1); shortened to its
// filters, it exports the listed surveys to the word processor (mode 2) or the
// spreadsheet (mode 3), showing each export's progress in its label.
#include "data/DataSource.h"
#include "toolkit/Controls.h"
#include "toolkit/DataGrid.h"
#include "toolkit/Form.h"
#include <QDate>
#include <QVector>

class frmOutput : public SingleForm<frmOutput> {
    Q_OBJECT
public:
    frmOutput();

    // controls
    Frame* fraGewaesser;
    ControlArray<OptionButton> optGewaesser;  // 0 "auswählen", 1 "alle"
    ListBox* lstGewName;
    Frame* fraGewNr;
    Label* lblGewNr;
    CheckBox* chkUs;
    Frame* fraErhebungen;
    ControlArray<OptionButton> optErhebungen;  // 0 "alle", 1 "unvollständige", 2 "vollständige"
    Label* lblDatumTitle;
    Label* lblDatumVon;
    Label* lblDatumBis;
    TextBox* txtDatumVon;
    TextBox* txtDatumBis;
    CommandButton* cmdMinMaxDate;
    Frame* fraFeldwahl;
    Label* lblGewaesser;
    Label* lblUs;
    Label* lblErhebung;
    ControlArray<CheckBox> chkFeld;  // 0 to 5, 7 and 8
    Label* lblAnzahlRecords;
    DataGrid* dgrMissingValues;
    CommandButton* cmdEdit;
    Label* lblExportProgress;
    CommandButton* cmdCancel;

    // data sources
    DataSource datAbfrage{"datAbfrage"};
    DataSource datGewaesserName{"datGewaesserName"};
    DataSource datParameters{"datParameters"};

    void Form_Load() override;

    // "3 / 12" before the third of twelve surveys; neither waits nor tests for a cancel.
    void ExportProgress(const qint32& exportiert, const qint32& von);

    // handlers
    void lstGewName_Click();
    void optGewaesser_Click(int index);
    void optErhebungen_Click(int index);
    void txtDatumVon_GotFocus();
    void txtDatumBis_GotFocus();
    void txtDatumVon_LostFocus();
    void txtDatumBis_LostFocus();
    void cmdMinMaxDate_Click();
    void chkFeld_Click(int index);
    void chkUs_Click();
    void cmdEdit_Click();
    void cmdCancel_Click();

    // The window's filter state, as the queries use it.
    QString SqlFelder() const { return mSqlFelder; }
    QString FilterStatus() const { return mFilterStatus; }
    QString FilterGew() const { return mFilterGew; }
    QString FilterDatum() const { return mFilterDatum; }
    QDate DatumMin() const { return mDatumMin; }
    QDate DatumMax() const { return mDatumMax; }

signals:
    // Each progress report as it is shown.
    void Fortschritt(qint32 exportiert, qint32 von);

private:
    // filters and queries (frmOutput_filter.cpp)
    void AbfrageAktualisieren();
    void DatumGrenzenErmitteln();
    void DatumFilterAktualisieren();
    void DatumBereichPruefen(TextBox& box);
    void Aktualisieren();  // bounds (survey list only), then the list
    void GewListeFuellen();
    void DatumVerlassen(TextBox& box, TextBox& andere, bool von);

    // modes and hand-back (frmOutput.cpp)
    void SteuerelementeAnlegen();
    void FranzoesischeTexte();
    void SpaltenBinden(int anzahl);
    void ExportLayout();
    void Zurueckgeben();

    QString mSqlFelder;
    QString mFilterStatus;
    QString mFilterGew;
    QString mFilterDatum;
    bool mDatumVonGesetzt = false;
    bool mDatumBisGesetzt = false;
    QDate mDatumMin;
    QDate mDatumMax;
    QString mDatumVonAlt;
    QString mDatumBisAlt;
    QVector<int> mEintragZeile;  // record of datGewaesserName behind each list entry
};

// The query window's mode: 2 Word export, 3 Excel export, anything else browse (1).
int AbfrageModus();

// Shows the query window in the mode of gAusgabeZiel. Every way out of it
// unloads it, so each showing starts from its load.
void AbfrageZeigen();
