// Program-wide state: each variable once for the whole run.
#include "common/Programmzustand.h"
#include "common/OfficeApp.h"
#include "toolkit/Dialogs.h"
#include <QCoreApplication>

QString gSprache;
QString gTitelZusatz;
QString gDbPfad;
bool gGestartet = false;
QString gVorauswahlKtName;
QString gVorauswahlGewNrVELMAR;
QString gVorauswahlGewNrKt;
QString gVorauswahlUsNr;
QString gVorauswahlDatum;
bool gAuswahlAktiv = false;
qint32 gGewNrListIndex = 0;
bool gKlickAktiv = false;
bool gProtokollblattOffen = false;
bool gPruefungAussetzen = false;
qint32 gRueckGewID = 0;
QString gRueckUsNr;
QString gRueckDatum;
bool gEditModus = false;
QString gEditGewName;
QVariant gEditGewNrKt;
QString gEditUsNr;
QString gEditDatum;
QString gEditBearbeiterVorname;
QString gEditBearbeiterName;
QString gUsTitelZusatz;
qint16 gFreigabeWahl = 0;
qint32 gFreigabeGewID = 0;
qint32 gNeueErhebungID = 0;
quint8 gAusgabeZiel = 0;
QString gAusgabeSprache;
std::shared_ptr<OfficeApp> gWordApp;
std::shared_ptr<OfficeApp> gExcelApp;

namespace {

// A local static is built on the first call, so the folder can be used whatever the order in which
// the files' globals are initialised. Empty means that none was set.
QString& programmOrdnerGesetzt()
{
    static QString ordner;
    return ordner;
}

// The toolkit's error messages speak the running language.
const bool s_spracheBekannt = (setGermanQuery(&IstDeutsch), true);

} // namespace

// A variable added above needs its line here too, or its value leaks from one test case into the
// next. The folder given to SetProgrammOrdner is not touched.
void ResetProgramState()
{
    gSprache.clear();
    gTitelZusatz.clear();
    gDbPfad.clear();
    gGestartet = false;
    gVorauswahlKtName.clear();
    gVorauswahlGewNrVELMAR.clear();
    gVorauswahlGewNrKt.clear();
    gVorauswahlUsNr.clear();
    gVorauswahlDatum.clear();
    gAuswahlAktiv = false;
    gGewNrListIndex = 0;
    gKlickAktiv = false;
    gProtokollblattOffen = false;
    gPruefungAussetzen = false;
    gRueckGewID = 0;
    gRueckUsNr.clear();
    gRueckDatum.clear();
    gEditModus = false;
    gEditGewName.clear();
    // An invalid QVariant, as at the start, not one holding an empty text.
    gEditGewNrKt = QVariant();
    gEditUsNr.clear();
    gEditDatum.clear();
    gEditBearbeiterVorname.clear();
    gEditBearbeiterName.clear();
    gUsTitelZusatz.clear();
    gFreigabeWahl = 0;
    gFreigabeGewID = 0;
    gNeueErhebungID = 0;
    gAusgabeZiel = 0;
    gAusgabeSprache.clear();
    // Drops the list of paths only; the documents written stay on disk.
    gWordApp.reset();
    gExcelApp.reset();
    Q_UNUSED(s_spracheBekannt);
    // The initialiser above runs once per process; this puts IstDeutsch back if another query was
    // set since.
    setGermanQuery(&IstDeutsch);
}

// ---- program folder ---------------------------------------------------------------------------

QString ProgrammOrdner()
{
    const QString& gesetzt = programmOrdnerGesetzt();
    // Without a set folder a QCoreApplication must already exist, as applicationDirPath() depends
    // on it.
    return gesetzt.isEmpty() ? QCoreApplication::applicationDirPath() : gesetzt;
}

// An empty text leads back to the folder of the executable.
void SetProgrammOrdner(const QString& folder) { programmOrdnerGesetzt() = folder; }

// Built anew on each call, so it follows SetProgrammOrdner at once, whereas gDbPfad keeps what was
// last assigned to it.
QString DatenbankPfad() { return ProgrammOrdner() + "/" + DatenbankDatei; }

// The comparison is exact: "DE" or a still empty gSprache gives false, and DeFr then picks the
// French text.
bool IstDeutsch() { return gSprache == QLatin1String("de"); }
