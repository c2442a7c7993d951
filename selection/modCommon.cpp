// Program-wide state and the small procedures several windows share.
#include "selection/modCommon.h"
#include "selection/OfficeApp.h"
#include "data/DataSource.h"
#include "data/Dates.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Form.h"
#include <QCoreApplication>
#include <QDir>
#include <QUrl>
#include <cmath>
#include <optional>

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

QString& programmOrdnerGesetzt()
{
    static QString ordner;
    return ordner;
}

// The toolkit's error messages speak the running language.
const bool s_spracheBekannt = (setGermanQuery(&IstDeutsch), true);

} // namespace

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
    gWordApp.reset();
    gExcelApp.reset();
    Q_UNUSED(s_spracheBekannt);
    setGermanQuery(&IstDeutsch);
}

// ---- program folder ---------------------------------------------------------------------------

QString ProgrammOrdner()
{
    const QString& gesetzt = programmOrdnerGesetzt();
    return gesetzt.isEmpty() ? QCoreApplication::applicationDirPath() : gesetzt;
}

void SetProgrammOrdner(const QString& folder) { programmOrdnerGesetzt() = folder; }

QString DatenbankPfad() { return ProgrammOrdner() + "/" + DatenbankDatei; }

bool IstDeutsch() { return gSprache == QLatin1String("de"); }

// ---- list fillers and finds -----------------------------------------------------------------

namespace {

// Runs the filler's query; false (with the error number) when it cannot be run.
bool AbfrageOeffnen(DataSource& ds, const QString& sql, const QVariantList& parameter, int* fehler)
{
    ds.SetRecordSource(sql, parameter);
    try {
        ds.Refresh();
        return true;
    } catch (const DbError& e) {
        if (fehler)
            *fehler = e.number();
        return false;
    }
}

bool Leer(DataSource& ds) { return ds.Bof() && ds.Eof(); }

QVariant Wert(DataSource& ds, int spalte) { return ds.Value(spalte); }
bool IstNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

} // namespace

namespace {

// The frame every list filler shares: run the query; when it fails, "Unable to
// read" (after the "Error: " box when asked); no row, "(leer)"; otherwise one
// entry for each row that `eintrag` gives a text for. The data source keeps
// the SQL and stands past its last row.
template <class Liste, class Eintrag>
void ListeAusAbfrage(Liste& liste, DataSource& ds, const QString& sql, const QVariantList& parameter, bool fehlerMelden,
                     Eintrag eintrag)
{
    int fehler = 0;
    const bool offen = AbfrageOeffnen(ds, sql, parameter, &fehler);
    liste.Clear();
    if (!offen) {
        if (fehlerMelden)
            MsgBox("Error: " + QString::number(fehler), vbOKOnly, QString::fromLatin1(ProgramTitle));
        liste.AddItem("Unable to read");
        return;
    }
    if (Leer(ds)) {
        liste.AddItem("(leer)");
        return;
    }
    QStringList eintraege;
    for (ds.MoveFirst(); !ds.Eof(); ds.MoveNext()) {
        std::optional<QString> text = eintrag(ds);
        if (text)
            eintraege.append(std::move(*text));
    }
    liste.AddItems(eintraege);
}

} // namespace

void ComboFuellen(ComboBox& liste, DataSource& ds, int spalte, const QString& sql, const QVariantList& parameter)
{
    // Consecutive repeats are listed once: a sorted column gives each value once.
    // Before the first entry the comparison is with "", so an empty value is not listed first.
    QString zuletzt;
    ListeAusAbfrage(liste, ds, sql, parameter, true, [&](DataSource& d) -> std::optional<QString> {
        const QVariant v = Wert(d, spalte);
        if (IstNull(v))
            return std::nullopt;
        QString text = DisplayText(v);
        if (text == zuletzt)
            return std::nullopt;
        zuletzt = text;
        return text;
    });
}

void ListeFuellen(ListBox& liste, DataSource& ds, const QString& sql, int spalte)
{
    ListeAusAbfrage(liste, ds, sql, {}, true, [&](DataSource& d) -> std::optional<QString> {
        const QVariant v = Wert(d, spalte);
        if (IstNull(v))
            return std::nullopt;
        return DisplayText(v);
    });
}

void ComboFuellenZweiFelder(ComboBox& liste, DataSource& ds, int spalteA, int spalteB, const QString& sql)
{
    ListeAusAbfrage(liste, ds, sql, {}, false, [&](DataSource& d) -> std::optional<QString> {
        return DisplayText(Wert(d, spalteA)) + " " + DisplayText(Wert(d, spalteB));
    });
}

void DatensatzSuchenText(DataSource& ds, const QString& spalte, const QString& text)
{
    ds.Refresh();
    ds.FindFirst(Criteria{{spalte, text}});
}

namespace {
QString Dezimal(double zahl)
{
    if (std::isfinite(zahl) && zahl == std::floor(zahl) && std::fabs(zahl) < 1e15)
        return QString::number(qint64(zahl));
    return QString::number(zahl, 'g', 15);
}
} // namespace

void DatensatzSuchenZahl(DataSource& ds, const QString& spalte, double zahl)
{
    ds.Refresh();
    ds.FindFirst(spalte + " = " + Dezimal(zahl));
}

QString LutTextLesen(DataSource& ds, const QString& tabelle, const QString& schluesselSpalte, quint8 schluessel,
                     const QString& sprachSpalte, const QString& rest)
{
    ds.SetRecordSource(tabelle);
    ds.Refresh();
    ds.FindFirst(schluesselSpalte + " = " + QString::number(schluessel) + " AND " + sprachSpalte + " = " + rest);
    if (ds.NoMatch() || ds.Bof() || ds.Eof())
        return QString();
    return DisplayText(ds.Value(1));
}

// ---- dates ------------------------------------------------------------------------------------

// The two-digit-year rule and the accepted forms are the data layer's, so that
// a date reads the same in a dialog, a bound box and a criterion.
QDate DatumLesen(const QString& text) { return Dates::readText(text); }

bool IstDatum(const QString& text) { return DatumLesen(text).isValid(); }

QString DatumText(const QDate& d) { return d.isValid() ? d.toString(ShortDateFormat()) : QString(); }

bool DatumPruefen(TextBox& box)
{
    if (IstDatum(box.Text()))
        return true;
    try {
        box.SetFocus();
    } catch (const ToolkitError&) {
        // a box that cannot take the focus still gets its selection and the message
    }
    box.SetSelStart(0);
    box.SetSelLength(int(box.Text().size()));
    MsgBox(DeFr(QString::fromUtf8("Bitte gültiges Datum eingeben"), "Entrez une date valide"), vbCritical,
           DeFr("Eingabefehler", QString::fromUtf8("Erreur d'entrée")));
    return false;
}

// ---- windows and shell ----------------------------------------------------------------------

void SchliessenEntfernen(Form& fenster)
{
    if (!fenster.HasSystemMenu())
        return;  // a window without system menu has nothing to remove
    fenster.SetNoCloseBox();
}

void MailSenden(const QString& adresse, const QString& betreff, const QString& text)
{
    // Subject and body are percent-encoded so that "&", "?" or "#" in them cannot break the link.
    const QString link = "mailto:" + adresse + "?subject=" + QString::fromLatin1(QUrl::toPercentEncoding(betreff)) +
                         "&body=" + QString::fromLatin1(QUrl::toPercentEncoding(text));
    ShellOpen(link, QString(), ProgrammOrdner());
}

void DateiOeffnen(const QString& datei) { ShellOpen(datei, QString(), ProgrammOrdner()); }

qint32 DokumentOeffnen(const QString& datei) { return ShellOpen(datei, QString(), QDir::rootPath()); }
