#pragma once
// The selection window: canton, water body, site and survey cascade. The
// master-data dialogs of this library read and position its current records
// directly; the sheet and the reports reach it through its side of the window
// seam (frmAuswahl_seam.cpp, common/Fenster.h).
#include "data/DataSource.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include <QFont>

class frmAuswahl : public SingleForm<frmAuswahl> {
    Q_OBJECT
public:
    frmAuswahl();

    // controls
    Label* lblKanton;
    CommandButton* cmdKantonSprache;
    Frame* fraSelectGew;
    Label* lblGewNrVELMAR;
    ComboBox* cboGewNrVELMAR;
    Label* lblGewNrKt;
    ComboBox* cboGewNrKt;
    Label* lblGewName;
    ComboBox* cboGewName;
    CommandButton* cmdGewaesserAdd;
    CommandButton* cmdGewaesserEdit;
    CommandButton* cmdGewaesserDelete;
    Frame* fraSelectUntersuchungsstelle;
    ComboBox* cboUsNr;
    ComboBox* cboUsName;
    Label* lblXKoordTitle;
    Label* lblXKoord;
    Label* lblYKoordTitle;
    Label* lblYKoord;
    CommandButton* cmdUsAdd;
    CommandButton* cmdUsEdit;
    CommandButton* cmdUsDelete;
    Frame* fraErhebung;
    Label* lblDatumTitle;
    ComboBox* cboUsDatum;
    Label* lblBearbeiterTitle;
    Label* lblBearbeiter;
    CommandButton* cmdErhebungAdd;
    CommandButton* cmdErhebungEdit;
    CommandButton* cmdErhebungDelete;
    CommandButton* cmdOk;
    CommandButton* cmdAbbrechen;
    ComboBox* cboBearbeiterNr;  // never visible

    // data sources
    DataSource datErhebung{"datErhebung"};
    DataSource datBearbErh{"datBearbErh"};
    DataSource datBearbeiter{"datBearbeiter"};
    // Holds the cantonal entries with their water bodies; its current record decides which sites
    // are listed.
    DataSource datGewName{"datGewName"};
    // This source and the next only fill the number lists; the record itself is always looked up
    // in datGewName.
    DataSource datGewNrVELMAR{"datGewNrVELMAR"};
    DataSource datGewNrKt{"datGewNrKt"};
    // Working source for counting and deleting. Anzahl and GewaesserEintragLoeschen give it a new
    // query or table on each call, so nothing may rely on its position afterwards.
    DataSource datGewDelete{"datGewDelete"};
    // Column 0 is the canton number, column 1 its name.
    DataSource datKanton{"datKanton"};
    DataSource datUntersuchungsstelle{"datUntersuchungsstelle"};

    // public operations
    void GewAktualisieren(const QString& AnzeigeWert, qint16 KtNr);
    void UsAktualisieren(const QString& AnzeigeWert);
    void ErhebungenAktualisieren();
    void cmdOk_Click();
    // lblKanton shows the canton; a long name gets a smaller font rather than being cut.
    void KantonAnzeigen(const QString& name);

    void Form_Load() override;
    void Form_Activate() override;

    // list handlers
    void cboGewName_Click();
    void cboGewNrVELMAR_Click();
    void cboGewNrKt_Click();
    void cboUsNr_Click();
    void cboUsName_Click();
    void cboUsDatum_Click();
    void cboBearbeiterNr_Click();

    // commands
    void cmdKantonSprache_Click();
    void cmdGewaesserDelete_Click();
    void cmdUsDelete_Click();
    void cmdErhebungDelete_Click();
    void cmdAbbrechen_Click();

    // add and edit buttons: they open the master-data dialogs (frmAuswahl_edit.cpp)
    void cmdGewaesserAdd_Click();
    void cmdGewaesserEdit_Click();
    void cmdUsAdd_Click();
    void cmdUsEdit_Click();
    void cmdErhebungAdd_Click();
    void cmdErhebungEdit_Click();

private:
    // How far down the cascade a step that failed leaves the window undecided:
    // the water-body lists themselves, the water body, the site, the survey.
    enum class Ebene { Gewaesserlisten, Gewaesser, Stelle, Erhebung };
    // A step of the cascade; when it fails (another program's lock, say), what
    // hangs below its level is not offered until a choice there succeeds.
    template <class F>
    void Schritt(Ebene ebene, F schritt)
    {
        try {
            schritt();
        } catch (...) {
            Unbestimmt(ebene);
            throw;
        }
    }
    void Unbestimmt(Ebene ab) noexcept;
    void StellenFuellen(const QString& AnzeigeWert);
    void ErhebungenFuellen();
    bool ErhebungFrischGelesen();
    void GewFinden(DataSource& ds, const QString& spalte, const QString& name);
    void StatusPruefen();
    void BearbeiterZeigen();
    bool GewaesserLoeschen();  // false when the user said No
    bool GewaesserGelesen();
    void GewaesserEintragLoeschen(const QString& tabelle, const QString& schluessel, qint32 wert);
    int Anzahl(const QString& sql);
};

// Registers the window's side of the seam (common/Fenster.h); main and the
// tests' start call it before the first window opens.
void AuswahlAnmelden();
