// Start-up dialog: fixes canton and language of the run, restores the last
// selection from the hand-off file and, when that works, confirms itself.
#include "selection/frmSprachwahl.h"
#include "OrvelaConfig.h"
#include "common/Listen.h"
#include "common/Programmzustand.h"
#include "common/Shell.h"
#include "selection/Auswahl.h"
#include "selection/frmAuswahl.h"
#include "toolkit/Builder.h"
#include "toolkit/Dialogs.h"
#include <exception>
#include <stdexcept>

namespace {

// A remembered national number as the restore reads it: a whole number or a failure.
int GanzeZahl(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error("not a whole number: " + text.toStdString());
    return n;
}

// The selection window's captions in the language of the run.
void AuswahlBeschriften(frmAuswahl& a)
{
    const bool de = gSprache == "de";
    auto t = [de](const char* d, const char* f) { return QString::fromUtf8(de ? d : f); };
    a.SetCaption(t("Stammdaten", "Données générales") + gTitelZusatz);
    a.cmdKantonSprache->SetCaption(t("Kanton / Sprache wechseln", "Changer canton / langue"));
    a.fraSelectGew->SetCaption(t("Gewässer wählen", "Choisir un cours d'eau"));
    a.lblGewNrVELMAR->SetCaption(t("VELMAR-Nr.:", "No VELMAR:"));
    a.lblGewNrKt->SetCaption(t("kant. Nr.:", "No cantonal:"));
    a.lblGewName->SetCaption(t("Name:", "Nom:"));
    for (CommandButton* b : {a.cmdGewaesserAdd, a.cmdUsAdd, a.cmdErhebungAdd})
        b->SetCaption(t("&Hinzufügen", "A&jouter"));
    for (CommandButton* b : {a.cmdGewaesserEdit, a.cmdUsEdit, a.cmdErhebungEdit})
        b->SetCaption(t("&Bearbeiten", "&Editer"));
    for (CommandButton* b : {a.cmdGewaesserDelete, a.cmdUsDelete, a.cmdErhebungDelete})
        b->SetCaption(t("&Löschen", "E&ffacer"));
    a.fraSelectUntersuchungsstelle->SetCaption(t("Untersuchungsstelle wählen", "Choisir une station"));
    a.lblXKoordTitle->SetCaption(t("X-Koordinate:", "Coordonnée X:"));
    a.lblYKoordTitle->SetCaption(t("Y-Koordinate:", "Coordonnée Y:"));
    a.fraErhebung->SetCaption(t("Erhebung wählen", "Choisir un relevé"));
    a.lblBearbeiterTitle->SetCaption(t("Bearbeiter/-in:", "Opérateur/trice:"));
    a.lblDatumTitle->SetCaption(t("Datum:", "Date:"));
    a.cmdAbbrechen->SetCaption(t("&Abbrechen", "&Annuler"));
}

} // namespace

frmSprachwahl::frmSprachwahl() : SingleForm<frmSprachwahl>("frmSprachwahl")
{
    SetCaption(QString::fromUtf8("Choisir svp / Bitte wählen"));
    SetFixedBorder();
    setFont(SchriftOderErsatz("MS Sans Serif", 8.25));

    BuildControls(*this, {
        // control           container index caption                      left  top   width height
        {CTL(lblKanton),     "", -1, "Kanton/Canton:",                     120,  225, 1215,  240},
        {CTL(cboKtName),     "", -1, "",                                   120,  540, 2535,  315},
        {CTL(lblSprache),    "", -1, "Sprache/Langue:",                    120, 1215, 1455,  240},
        {CTL(optSprache),    "",  1, "Deutsch",                            120, 1530, 1215,  195},
        {CTL(optSprache),    "",  2, QString::fromUtf8("Français"),       1680, 1530,  975,  195},
        {CTL(cmdSpracheOk),  "", -1, "&Ok",                                960, 1890, 1095,  420},
    });
    SetDefaultButton(cmdSpracheOk);  // Enter confirms

    SetWidth(2955);
    SetHeight(2595);
    CenterOnScreen();

    cboKtName->Click = [this] { cboKtName_Click(); };
    optSprache.SetClick([this](int i) { optSprache_Click(i); });
    cmdSpracheOk->Click = [this] { cmdSpracheOk_Click(); };
}

void frmSprachwahl::Form_Load()
{
    SchliessenEntfernen(*this);

    // Touching the selection window's data source loads that window (hidden) first,
    // which points its data sources at the database.
    frmAuswahl& auswahl = frmAuswahl::instance();
    ComboFuellen(*cboKtName, auswahl.datKanton, 1, "SELECT * FROM tblKanton ORDER BY KtName");
    auswahl.datKanton.Refresh();

    bool zeigen = true;
    try {
        zeigen = AuswahlWiederherstellen();
    } catch (const std::exception&) {
        // The remembered selection cannot be restored: start from the first canton.
        cboKtName->SetListIndex(0);
    }
    if (!zeigen || IsUnloading())
        return;  // confirmed itself and is gone
    Show();
    OkFokus();
}

// Steps of the load that may fail; false when the dialog confirmed itself.
bool frmSprachwahl::AuswahlWiederherstellen()
{
    frmAuswahl& auswahl = frmAuswahl::instance();
    if (!gGestartet)
        AuswahlLaden();

    if (gVorauswahlKtName.isEmpty()) {
        cboKtName->SetListIndex(0);
        if (gSprache == "de")
            optSprache(1).SetValue(true);
        else if (gSprache == "fr")
            optSprache(2).SetValue(true);
        return true;
    }

    cboKtName->SetText(gVorauswahlKtName);
    if (GanzeZahl(gVorauswahlGewNrVELMAR) <= 0)
        auswahl.cboGewNrKt->SetText(gVorauswahlGewNrKt);
    else
        auswahl.cboGewNrVELMAR->SetText(gVorauswahlGewNrVELMAR);
    auswahl.cboUsNr->SetText(gVorauswahlUsNr);
    if (!gVorauswahlDatum.isEmpty())
        auswahl.cboUsDatum->SetText(gVorauswahlDatum);

    if (gSprache == "fr")
        optSprache(2).SetValue(true);
    else
        optSprache(1).SetValue(true);
    gVorauswahlKtName.clear();

    if (!auswahl.cboGewName->Text().isEmpty() && !gGestartet) {
        cmdSpracheOk_Click();
        return false;
    }
    if (cboKtName->Text().isEmpty())
        cboKtName->SetListIndex(0);
    return true;
}

void frmSprachwahl::OkFokus()
{
    try {
        cmdSpracheOk->SetFocus();
    } catch (const ToolkitError&) {
        // not focusable yet (window not on screen): nothing to do
    }
}

void frmSprachwahl::cboKtName_Click()
{
    HourglassScope sanduhr;
    frmAuswahl& auswahl = frmAuswahl::instance();
    DatensatzSuchenText(auswahl.datKanton, "KtName", cboKtName->Text());
    const qint16 ktNr = qint16(auswahl.datKanton.Value(0).toInt());
    auswahl.GewAktualisieren(auswahl.cboGewName->List(0), ktNr);
}

void frmSprachwahl::optSprache_Click(int)
{
    if (Visible())
        OkFokus();
}

void TitelZusatzSetzen()
{
    gTitelZusatz = (gSprache == "de" ? QString(" - Kadri Orvela v") : QString(" - Kadru Orvele v"))
                   + QString("%1.%2.%3").arg(OrvelaConfig::Major).arg(OrvelaConfig::Minor).arg(OrvelaConfig::Revision);
}

void frmSprachwahl::cmdSpracheOk_Click()
{
    gSprache = optSprache(1).Value() ? "de" : "fr";
    TitelZusatzSetzen();

    frmAuswahl& auswahl = frmAuswahl::instance();
    AuswahlBeschriften(auswahl);

    if (!gVorauswahlGewNrVELMAR.isEmpty()) {
        // Seek the remembered numbers once more (also in another canton the user
        // may have chosen); whatever cannot be selected is skipped.
        try {
            bool zahl = false;
            const int velmar = gVorauswahlGewNrVELMAR.trimmed().toInt(&zahl);
            if (zahl && velmar < 1)
                auswahl.cboGewNrKt->SetText(gVorauswahlGewNrKt);
            else
                auswahl.cboGewNrVELMAR->SetText(gVorauswahlGewNrVELMAR);
        } catch (const std::exception&) {
        }
        if (!gVorauswahlUsNr.isEmpty()) {
            try {
                auswahl.cboUsNr->SetText(gVorauswahlUsNr);
            } catch (const std::exception&) {
            }
        }
        if (!gVorauswahlDatum.isEmpty()) {
            try {
                auswahl.cboUsDatum->SetText(gVorauswahlDatum);
            } catch (const std::exception&) {
            }
        }
    }

    auswahl.KantonAnzeigen(cboKtName->Text());
    gGestartet = true;

    Unload();
    auswahl.Show();
    gAuswahlAktiv = true;
}
