#pragma once
// Program-wide state that the windows share, and the small procedures several
// windows call.
#include <QString>
#include <QVariant>
#include <memory>

class ComboBox;
class ListBox;
class TextBox;
class DataSource;
class Form;
class OfficeApp;

// ---- program-wide variables (each starts as "", 0 or false) ----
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

// ---- list fillers and finds ----
// `parameter` are bound to ?1, ?2, ... of the SQL (text values reach it only so).
void ComboFuellen(ComboBox& liste, DataSource& ds, int spalte, const QString& sql, const QVariantList& parameter = {});
void ListeFuellen(ListBox& liste, DataSource& ds, const QString& sql, int spalte);
void ComboFuellenZweiFelder(ComboBox& liste, DataSource& ds, int spalteA, int spalteB, const QString& sql);
void DatensatzSuchenText(DataSource& ds, const QString& spalte, const QString& text);
void DatensatzSuchenZahl(DataSource& ds, const QString& spalte, double zahl);
QString LutTextLesen(DataSource& ds, const QString& tabelle, const QString& schluesselSpalte, quint8 schluessel,
                     const QString& sprachSpalte, const QString& rest);

// ---- dates ----
// A date as the user types it or a list shows it (system short date format and
// the other formats the system reads); invalid QDate when it is none.
QDate DatumLesen(const QString& text);
bool IstDatum(const QString& text);
QString DatumText(const QDate& d);   // system short date format, as the lists show dates
bool DatumPruefen(TextBox& box);

// ---- windows and shell ----
void SchliessenEntfernen(Form& fenster);
void MailSenden(const QString& adresse, const QString& betreff, const QString& text);
void DateiOeffnen(const QString& datei);
qint32 DokumentOeffnen(const QString& datei);

// ---- hand-off file ----
QString AuswahlDatei();              // ProgrammOrdner() + "/orvela.ini"
void AuswahlSpeichern();
void AuswahlLaden();

// ---- field workers ----
void BearbeiterListeFuellen(ComboBox& namen, ComboBox& nummern, DataSource& ds);
// modus 0 add, 1 edit, 2 delete; namen is the calling dialog's name list (may be null for 1).
void BearbeiterVerwalten(quint8 modus, ComboBox* namen);
