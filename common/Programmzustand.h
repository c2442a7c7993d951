#pragma once
// The program-wide state the windows share: language, titles, the remembered
// and returning selection, add/edit mode and values, output choice, and the
// program folder with the database beside the program.
#include <QString>
#include <QVariant>
#include <memory>

class OfficeApp;

// Each starts as "", 0 or false.
extern QString gSprache;             // "de" or "fr"; anything but "de" means French
extern QString gTitelZusatz;         // " - Kadri Orvela v1.0.0"
extern QString gDbPfad;              // the database file in the program folder
extern bool gGestartet;
extern QString gVorauswahlKtName;
extern QString gVorauswahlGewNrVELMAR;
extern QString gVorauswahlGewNrKt;
extern QString gVorauswahlUsNr;
extern QString gVorauswahlDatum;
extern bool gAuswahlAktiv;
extern qint32 gGewNrListIndex;
extern bool gKlickAktiv;
extern bool gProtokollblattOffen;
extern bool gPruefungAussetzen;
extern qint32 gRueckGewID;
extern QString gRueckUsNr;
extern QString gRueckDatum;
extern bool gEditModus;
extern QString gEditGewName;
extern QVariant gEditGewNrKt;        // a variant holding a text
extern QString gEditUsNr;
extern QString gEditDatum;
extern QString gEditBearbeiterVorname;
extern QString gEditBearbeiterName;
extern QString gUsTitelZusatz;
extern qint16 gFreigabeWahl;
extern qint32 gFreigabeGewID;
extern qint32 gNeueErhebungID;
extern quint8 gAusgabeZiel;          // 1 query window, 2 word processor, 3 spreadsheet
extern QString gAusgabeSprache;
// The office programs the exports left: the documents they wrote (OfficeApp.h).
extern std::shared_ptr<OfficeApp> gWordApp;
extern std::shared_ptr<OfficeApp> gExcelApp;

// Resets every variable to its start value (tests start each case from scratch).
void ResetProgramState();

// ---- program folder ----
// The folder of the executable; tests point it at a temporary folder.
QString ProgrammOrdner();
void SetProgrammOrdner(const QString& folder);
inline constexpr const char* DatenbankDatei = "Orvela.db";
QString DatenbankPfad();             // ProgrammOrdner() + "/Orvela.db"

bool IstDeutsch();                   // gSprache == "de"
// German or French text by gSprache.
inline QString DeFr(const QString& de, const QString& fr) { return IstDeutsch() ? de : fr; }
