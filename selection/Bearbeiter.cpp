// Field workers: the name list of the survey and site dialogs, the hidden number
// list of the selection window kept parallel to it, and add, edit and delete.
#include "selection/Bearbeiter.h"
#include "common/Datenbankfehler.h"
#include "common/Listen.h"
#include "common/Programmzustand.h"
#include "selection/frmAuswahl.h"
#include "selection/frmEditBearbeiter.h"
#include "toolkit/Builder.h"
#include "toolkit/Dialogs.h"

namespace {

// Both lists are filled with this one query, so names and numbers come in the same order. Columns
// are read by position (0 the number, 2 the surname, 3 the first name), so a change to the table's
// column order would break the callers.
const char* const BearbeiterAbfrage = "SELECT * FROM tblBearbeiter ORDER BY BearbeiterVorname";

// The worker current in the selection window becomes the one to edit or to preselect.
void AktuellerBearbeiterMerken()
{
    DataSource& ds = frmAuswahl::instance().datBearbeiter;
    gEditBearbeiterVorname = ds.Value(3).toString();
    gEditBearbeiterName = ds.Value(2).toString();
}

// The calling dialog keeps its own add or edit mode across the worker dialog.
struct EditModusWiederherstellen {
    bool alt = gEditModus;
    ~EditModusWiederherstellen() { gEditModus = alt; }
};

// Every deletion attempt ends without a worker to preselect.
struct VorauswahlLeeren {
    // Runs on each way out of BearbeiterLoeschen, the refusal and the "No" included, so that a
    // following BearbeiterVorwaehlen returns at once.
    ~VorauswahlLeeren()
    {
        gEditBearbeiterVorname.clear();
        gEditBearbeiterName.clear();
    }
};

// The guard query, the question and the delete; false when the worker stays
// (named by surveys, or No).
bool BearbeiterNachFrageLoeschen(int nr, const QString& anzeige)
{
    frmAuswahl& auswahl = frmAuswahl::instance();
    auswahl.datBearbErh.SetRecordSource("SELECT * FROM tblErhebung WHERE BearbeiterNr = " + QString::number(nr));
    auswahl.datBearbErh.Refresh();
    if (!auswahl.datBearbErh.Eof()) {
        if (gSprache == "de")
            MsgBox("Bearbeiter/in " + anzeige + " kann nicht aus der Datenbank\n"
                       + QString::fromUtf8("entfernt werden, da verknüpfte Datensätze bestehen."),
                   vbCritical, "Vorgang abgebrochen");
        else
            MsgBox(QString::fromUtf8("L'opérateur/trice ") + anzeige + " ne peut pas\n"
                       + QString::fromUtf8("être effacé/-e de la base de données, car des données lui sont liées."),
                   vbCritical, QString::fromUtf8("Procédure interrompue"));
        return false;
    }

    const QString frage = gSprache == "de" ? "Bearbeiter " + anzeige + "\naus Datenbank entfernen?"
                                           : QString::fromUtf8("Annuller opérateur/trice ") + anzeige + " ?";
    if (MsgBox(frage, vbYesNo, DeFr(QString::fromUtf8("Löschen bestätigen"), "Effacer ?")) != vbYes)
        return false;

    DataSource& ds = auswahl.datBearbeiter;
    ds.Refresh();
    ds.FindFirst(Criteria{{"BearbeiterNr", nr}});
    if (ds.NoMatch())
        return false;  // gone meanwhile: nothing else may be deleted in its place
    ds.Delete();
    return true;
}

void BearbeiterLoeschen(ComboBox* namen)
{
    frmAuswahl& auswahl = frmAuswahl::instance();
    const int nr = auswahl.cboBearbeiterNr->Text().toInt();
    const QString anzeige = namen ? namen->Text() : QString();
    VorauswahlLeeren leeren;
    if (LoeschenVersuchen([&] { return BearbeiterNachFrageLoeschen(nr, anzeige); }) && namen)
        BearbeiterListeFuellen(*namen, *auswahl.cboBearbeiterNr, auswahl.datBearbeiter);
}

} // namespace

// Each filler leaves ds past its last row, so the rows are read again and FindFirst puts ds on the
// worker with the first number, to go with the first name selected. "(leer)" is no number and
// skips the search.
void BearbeiterListeFuellen(ComboBox& namen, ComboBox& nummern, DataSource& ds)
{
    ComboFuellenZweiFelder(namen, ds, 3, 2, BearbeiterAbfrage);
    ComboFuellen(nummern, ds, 0, BearbeiterAbfrage);
    namen.SetListIndex(0);
    ds.Refresh();
    if (nummern.Text() != "(leer)" && nummern.ListCount() > 0)
        ds.FindFirst(Criteria{{"BearbeiterNr", nummern.List(0).toInt()}});
}

void BearbeiterVorwaehlen(ComboBox& namen)
{
    if (gEditBearbeiterVorname.isEmpty())
        return;
    // Must be put together just as ComboFuellenZweiFelder does it, or FindEntry finds nothing:
    // "Eva" and "Frei" give "Eva Frei". A worker not in the list leaves the selection as it was.
    const QString eintrag = gEditBearbeiterVorname + " " + gEditBearbeiterName;
    if (namen.FindEntry(eintrag) >= 0)
        namen.SetText(eintrag);
}

void BearbeiterVerwalten(quint8 modus, ComboBox* namen)
{
    frmAuswahl& auswahl = frmAuswahl::instance();
    const bool keiner = auswahl.cboBearbeiterNr->Text() == "(leer)";
    switch (modus) {
    case 0:
        if (namen && namen->Text() != "(leer)")
            AktuellerBearbeiterMerken();
        break;
    case 1:
        if (keiner)
            return;
        AktuellerBearbeiterMerken();
        break;
    case 2:
        if (!keiner)
            BearbeiterLoeschen(namen);
        return;
    default:
        return;
    }

    // Made before gEditModus changes, because it keeps the value found at that moment; its
    // destructor puts that value back once Show has returned.
    EditModusWiederherstellen wiederherstellen;
    gEditModus = modus == 1;
    frmEditBearbeiter::instance().Show(true);
}

// Only the frame uses container, top and height; the other controls lie inside it and are placed
// from its corner. The buttons span 120 to 1455, 1620 to 2955 and 3120 to 4455, so the last one
// ends level with the name list (120 + 4335 = 4455).
void BearbeiterBlockBauen(Form& form, const QString& container, int top, int height, int buttonTop,
                          Frame*& fraBearbeiter, ComboBox*& cboBearbeiter, CommandButton*& cmdBearbeiterAdd,
                          CommandButton*& cmdBearbeiterEdit, CommandButton*& cmdBearbeiterDelete)
{
    const QString fra = "fraBearbeiter";
    BuildControls(form, {
        // control             container  index caption                          left  top        width height
        {CTL(fraBearbeiter),       container, -1, "Bearbeiter/-in",               120, top,       4575, height},
        {CTL(cboBearbeiter),       fra,       -1, "",                             120, 300,       4335,  315},
        {CTL(cmdBearbeiterAdd),    fra,       -1, QString::fromUtf8("&Hinzufügen"), 120, buttonTop, 1335, 375},
        {CTL(cmdBearbeiterEdit),   fra,       -1, "&Bearbeiten",                 1620, buttonTop, 1335,  375},
        {CTL(cmdBearbeiterDelete), fra,       -1, QString::fromUtf8("&Löschen"), 3120, buttonTop, 1335,  375},
    });
}
