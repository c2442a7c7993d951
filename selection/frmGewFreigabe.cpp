// Take-over chooser of the water-body dialog.
#include "selection/frmGewFreigabe.h"
#include "common/Programmzustand.h"
#include "common/Shell.h"
#include "selection/frmAuswahl.h"
#include "selection/frmEditGewaesser.h"
#include "toolkit/Builder.h"

// A double click on a row does the same as the take-over button, so both go through the index
// check in cmdOk_Click.
frmGewFreigabe::frmGewFreigabe() : SingleForm<frmGewFreigabe>("frmGewFreigabe")
{
    SetFixedBorder();
    setFont(SchriftOderErsatz("MS Sans Serif", 8.25));

    BuildControls(*this, {
        // control        container index caption                        left  top   width height
        {CTL(lblTitle),   "", -1, "",                                     120,  120, 5655, 1695,
         {.alignment = Qt::AlignLeft | Qt::AlignTop, .style = Style::WordWrap}},
        {CTL(lstGew),     "", -1, "",                                     120, 1935, 5655, 1230},
        {CTL(cmdOk),      "", -1, QString::fromUtf8("&Übernehmen"),       120, 3300, 1815,  375},
        {CTL(cmdNeu),     "", -1, "&Neuer Eintrag",                      2040, 3300, 1815,  375},
        {CTL(cmdCancel),  "", -1, "&Abbrechen",                          3960, 3300, 1815,  375},
    });
    SetDefaultButton(cmdOk);
    SetCancelButton(cmdCancel);

    SetWidth(6015);
    SetHeight(4275);
    CenterOnScreen();

    cmdOk->Click = [this] { cmdOk_Click(); };
    lstGew->DblClick = [this] { cmdOk_Click(); };
    cmdNeu->Click = [this] { cmdNeu_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
}

// Needs the water-body dialog to have its name typed and its matches in datGewName, since title
// and list are built from them.
void frmGewFreigabe::Form_Load()
{
    SchliessenEntfernen(*this);
    frmEditGewaesser& dialog = frmEditGewaesser::instance();
    const QString name = dialog.txtGewName->Text();

    if (gSprache == "de") {
        SetCaption(QString::fromUtf8("Gewässername vorhanden") + gTitelZusatz);
        lblTitle->SetCaption("Dem Namen '" + name + "' ist bereits " + "eine VELMAR-Nr. zugeordnet.\n\n"
                             + QString::fromUtf8("Wählen Sie einen Listeneintrag und klicken Sie 'Übernehmen', ")
                             + QString::fromUtf8("um den Gewässereintrag inkl. VELMAR-Nr. für Ihren Kanton freizugeben.")
                             + "\n\n"
                             + "Klicken Sie auf 'Neuer Eintrag', um einen neuen Eintrag ohne VELMAR-Nr. zu erstellen.");
    } else {
        SetCaption("Cours d'eau existant" + gTitelZusatz);
        lblTitle->SetCaption(QString::fromUtf8("Le nom '") + name + QString::fromUtf8("' existe déjà ")
                             + "dans un ou plusieurs autres cantons.\n\n"
                             + QString::fromUtf8("Sélectionnez svp une des entrées de la liste, ")
                             + "pour utiliser le même cours d'eau dans votre canton.");
        cmdOk->SetCaption("A&ccepter");
        cmdNeu->SetCaption(QString::fromUtf8("&Nouvelle entrée"));
        cmdCancel->SetCaption("&Annuler");
    }

    // 0 means cancelled. It is set before any button can be used, so cmdCancel_Click only has to
    // close the window.
    gFreigabeWahl = 0;

    DataSource& treffer = dialog.datGewName;
    mFreigabeListe.clear();
    lstGew->Clear();
    const QString nrText = DeFr("VELMAR-Nr. = ", "No VELMAR = ");
    // Each match adds one entry to mFreigabeListe and one row to lstGew, so that a row's index
    // finds its candidate; sorting or filtering only one of them would take over the wrong water
    // body. The loop leaves the dialog's record set at its end.
    for (treffer.MoveFirst(); !treffer.Eof(); treffer.MoveNext()) {
        mFreigabeListe.append({qint16(treffer.Value(5).toInt()), qint32(treffer.Value(0).toInt())});
        lstGew->AddItem(treffer.Value(6).toString() + ":\t" + nrText + treffer.Value(1).toString());
    }
    // Preselects the first row, so the default button works at once; an empty list has no row to
    // select.
    if (lstGew->ListCount() > 0)
        lstGew->SetListIndex(0);
}

void frmGewFreigabe::cmdOk_Click()
{
    const int i = lstGew->ListIndex();
    // Without a valid row the window stays open and the globals keep their values.
    if (i < 0 || i >= mFreigabeListe.size())
        return;
    // The answer is the candidate's canton together with its water body ID; both are copied before
    // the window closes.
    gFreigabeWahl = mFreigabeListe[i].KtNr;
    gFreigabeGewID = mFreigabeListe[i].GewID;
    Unload();
}

void frmGewFreigabe::cmdNeu_Click()
{
    // The user's own canton number asks for a new entry. gFreigabeGewID is not set on this path,
    // so it has no meaning for this answer.
    gFreigabeWahl = qint16(frmAuswahl::instance().datKanton.Value(0).toInt());
    Unload();
}

// Leaves gFreigabeWahl at the 0 from Form_Load, which tells a cancel from the other two answers.
void frmGewFreigabe::cmdCancel_Click() { Unload(); }
