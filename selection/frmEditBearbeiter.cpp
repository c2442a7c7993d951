// The worker dialog: first name and name of a field worker, unique together
// (upper and lower case aside).
#include "selection/frmEditBearbeiter.h"
#include "common/Datenbankfehler.h"
#include "common/Programmzustand.h"
#include "common/Shell.h"
#include "selection/frmAuswahl.h"
#include "selection/frmEditErhebung.h"
#include "toolkit/Builder.h"
#include "toolkit/Dialogs.h"
#include "toolkit/EditGuard.h"

// Builds the layout with German captions and wires the events. Ok starts disabled because both
// boxes start empty; mode and language are applied later in Form_Load, so nothing here reads
// gEditModus or gSprache.
frmEditBearbeiter::frmEditBearbeiter() : SingleForm<frmEditBearbeiter>("frmEditBearbeiter")
{
    SetFixedBorder();
    setFont(SchriftOderErsatz("MS Sans Serif", 8.25));

    BuildControls(*this, {
        // control                      container index caption      left  top   width height
        {CTL(lblBearbeiterVorname),     "", -1, "Vorname:",           240,  300, 1095,  255},
        {CTL(txtVorname),               "", -1, "",                  1440,  240, 2655,  315, {.maxLength = 50}},
        {CTL(lblBearbeiterName),        "", -1, "Name:",              240,  780, 1095,  255},
        {CTL(txtName),                  "", -1, "",                  1440,  720, 2655,  315, {.maxLength = 50}},
        {CTL(cmdBearbeiterEditOk),      "", -1, "&Ok",                240, 1320, 1455,  375, {.enabled = false}},
        {CTL(cmdBearbeiterEditCancel),  "", -1, "&Abbrechen",        2640, 1320, 1455,  375},
    });
    SetDefaultButton(cmdBearbeiterEditOk);
    SetCancelButton(cmdBearbeiterEditCancel);

    SetWidth(4455);
    SetHeight(2355);
    CenterOnScreen();

    txtVorname->Change = [this] { txtVorname_Change(); };
    txtName->Change = [this] { txtName_Change(); };
    txtVorname->GotFocus = [this] { TextMarkieren(*txtVorname); };
    txtName->GotFocus = [this] { TextMarkieren(*txtName); };
    cmdBearbeiterEditOk->Click = [this] { cmdBearbeiterEditOk_Click(); };
    cmdBearbeiterEditCancel->Click = [this] { cmdBearbeiterEditCancel_Click(); };
}

void frmEditBearbeiter::Form_Load()
{
    SetCaption(DeFr(QString::fromUtf8("Bearbeiter/-in hinzufügen"), QString::fromUtf8("Ajouter opérateur/trice"))
               + gTitelZusatz);
    if (gSprache != "de") {
        lblBearbeiterVorname->SetCaption(QString::fromUtf8("Prénom:"));
        lblBearbeiterName->SetCaption("Nom:");
        cmdBearbeiterEditOk->SetCaption("&Ok");
        cmdBearbeiterEditCancel->SetCaption("&Annuler");
    }
    // An edit starts from the names the globals hold. cmdBearbeiterEditOk_Click compares against
    // the same globals to recognise the entry's own name, so they must not change while the dialog
    // is open. When adding, the boxes stay as built.
    if (gEditModus) {
        txtVorname->SetText(gEditBearbeiterVorname);
        txtName->SetText(gEditBearbeiterName);
    }
    SchliessenEntfernen(*this);
}

void frmEditBearbeiter::OkFreigeben()
{
    // Both parts are needed. The test is for length alone, so a single space counts as filled in.
    cmdBearbeiterEditOk->SetEnabled(!txtVorname->Text().isEmpty() && !txtName->Text().isEmpty());
}

void frmEditBearbeiter::txtVorname_Change() { OkFreigeben(); }
void frmEditBearbeiter::txtName_Change() { OkFreigeben(); }

void frmEditBearbeiter::cmdBearbeiterEditOk_Click()
{
    if (!EingabenSpeichern([this] { return BearbeiterSpeichern(); }))
        return;
    gEditBearbeiterVorname = txtVorname->Text();
    gEditBearbeiterName = txtName->Text();
    Unload();
}

// The duplicate check, then the worker. False when the check refused.
bool frmEditBearbeiter::BearbeiterSpeichern()
{
    frmAuswahl& auswahl = frmAuswahl::instance();
    DataSource& ds = auswahl.datBearbeiter;
    const QString vorname = txtVorname->Text();
    const QString name = txtName->Text();

    ds.Refresh();
    ds.FindFirst(Criteria{{"BearbeiterName", name}, {"BearbeiterVorname", vorname}});
    const bool eigenerName = gEditModus
                             && (vorname.toLower() + " " + name.toLower())
                                    == (gEditBearbeiterVorname.toLower() + " " + gEditBearbeiterName.toLower());
    if (!ds.NoMatch() && !eigenerName) {
        if (gSprache == "de")
            MsgBox("Bearbeiter/in " + vorname + " " + name + " ist bereits eingetragen.", vbCritical, "Eingabefehler");
        else
            MsgBox(QString::fromUtf8("Opérateur/trice ") + vorname + " " + name + QString::fromUtf8(" est déjà présent."),
                   vbCritical, QString::fromUtf8("Erreur d'entrée"));
        FokusMitMarkierung(*txtVorname);
        return false;
    }

    ds.Refresh();
    if (gEditModus) {
        const int nr = auswahl.cboBearbeiterNr->Text().toInt();
        ds.FindFirst(Criteria{{"BearbeiterNr", nr}});
        if (ds.NoMatch())
            throw DbError(DbError::NoCurrentRecord, "BearbeiterNr " + QString::number(nr));
        ds.Edit();
    } else {
        ds.AddNew();
    }
    {
        EditGuard guard{&ds};
        ds.Fields("BearbeiterName").SetValue(name);
        ds.Fields("BearbeiterVorname").SetValue(vorname);
        ds.Fields("FirmaID").SetValue(1);
        ds.Update();
    }
    return true;
}

void frmEditBearbeiter::cmdBearbeiterEditCancel_Click() { Unload(); }
