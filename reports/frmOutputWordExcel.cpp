/*
 * Lets the user choose which surveys to export and in which language, then starts the export that
 * gAusgabeZiel names: 2 is Word, any other value Excel. Loading sets the captions and the default
 * choices, a language click stores the choice in gAusgabeSprache, and OK either exports the
 * current survey or opens the query window. Cancel and a finished export both unload the dialog
 * and then run the selection window's OK handler.
 */
#include "reports/frmOutputWordExcel.h"
#include "common/Fenster.h"
#include "common/OfficeApp.h"
#include "common/modCommon.h"
#include "reports/ErhebungJoin.h"
#include "reports/ExportExcel.h"
#include "reports/ExportWord.h"
#include "reports/frmOutput.h"
#include "toolkit/Builder.h"
#include "toolkit/Dialogs.h"

frmOutputWordExcel::frmOutputWordExcel() : SingleForm<frmOutputWordExcel>("frmOutputWordExcel")
{
    SetFixedBorder();
    setFont(Form::fontOrFallback("MS Sans Serif", 8.25));
    // Index -1 marks a single control, 0 and up an element of a control array. Positions count
    // from the container: the second frame ends at 2280 + 1215 = 3495, inside the width of 3675.
    BuildControls(*this, {
        // control             container          index caption                 left   top width height
        {CTL(fraOutputRange),  "",                 -1, "Welche Erhebung(en)?",  120,  135, 1935, 1050},
        {CTL(optOutputRange),  "fraOutputRange",    0, "Aktuelle",              120,  315, 1215,  285},
        {CTL(optOutputRange),  "fraOutputRange",    1, "Abfrage",               120,  630,  975,  285},
        {CTL(fraSpracheWord),  "",                 -1, "Sprache",              2280,  135, 1215, 1050},
        {CTL(optSpracheWord),  "fraSpracheWord",    0, "Deutsch",               120,  270,  975,  330},
        {CTL(optSpracheWord),  "fraSpracheWord",    1, "Français",              120,  630,  975,  330},
        {CTL(cmdOk),           "",                 -1, "&Ok",                   120, 1350, 1215,  465},
        {CTL(cmdCancel),       "",                 -1, "&Abbrechen",           2280, 1350, 1215,  465},
    });
    SetWidth(3675);
    SetHeight(1920);
    optSpracheWord.SetClick([this](int i) { optSpracheWord_Click(i); });
    cmdOk->Click = [this] { cmdOk_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
}

void frmOutputWordExcel::Form_Load()
{
    SchliessenEntfernen(*this);
    CenterOnScreen();
    datParameters.SetDatabaseName(gDbPfad);

    const bool word = gAusgabeZiel == 2;
    // The controls are built with German captions, so German needs only the title set here.
    if (IstDeutsch()) {
        SetCaption((word ? "Ausgabe nach Word" : "Ausgabe nach Excel") + gTitelZusatz);
    } else {
        SetCaption((word ? "Exporter vers Word" : "Exporter vers Excel") + gTitelZusatz);
        fraOutputRange->SetCaption(QString::fromUtf8("Quel(s) relevé(s)?"));
        optOutputRange(0).SetCaption("Actuel");
        optOutputRange(1).SetCaption(QString::fromUtf8("Requête"));
        fraSpracheWord->SetCaption("Langue");
        cmdCancel->SetCaption("&Annuler");
    }

    // The output language starts as the user interface's.
    optSpracheWord(IstDeutsch() ? 0 : 1).SetValue(true);
    // Word starts on the current survey, Excel on the query: with gAusgabeZiel 3, word is false
    // and option 1 is set.
    optOutputRange(word ? 0 : 1).SetValue(true);
}

void frmOutputWordExcel::optSpracheWord_Click(int index)
{
    gAusgabeSprache = index == 0 ? QStringLiteral("de") : QStringLiteral("fr");
}

void frmOutputWordExcel::cmdOk_Click()
{
    if (optOutputRange(1).Value()) {
        Unload();
        AbfrageZeigen();
        return;
    }

    // Declared after the early return, so the hourglass covers the export but not the query
    // window.
    HourglassScope sanduhr;
    ErhebungJoin::Oeffnen(datAktuelleErhebung, gDbPfad, ErhebungJoin::AktuelleErhebung());
    Fenster::AuswahlFenster& auswahl = Fenster::Auswahl();
    if (gAusgabeZiel == 2) {
        ExportWord(datAktuelleErhebung, gAusgabeSprache);
        Unload();
        auswahl.cmdOk_Click();
        // Word is shown last, after the selection window's handler, and only if an instance
        // exists.
        if (gWordApp) {
            gWordApp->SetVisible(true);
            gWordApp->Activate();
        }
    } else {
        ExportExcel(datAktuelleErhebung, datParameters, gAusgabeSprache);
        Unload();
        auswahl.cmdOk_Click();
        if (gExcelApp)
            gExcelApp->SetVisible(true);
    }
}

void frmOutputWordExcel::cmdCancel_Click()
{
    Unload();
    Fenster::Auswahl().cmdOk_Click();
}
