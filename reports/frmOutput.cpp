// The query window: its controls, load and modes, the grid and its choice of
// columns, the site list, and its two buttons (hand-back or export, cancel).
// The filters and their SQL are in frmOutput_filter.cpp.
#include "reports/frmOutput.h"
#include "common/Fenster.h"
#include "common/OfficeApp.h"
#include "common/modCommon.h"
#include "reports/ExportExcel.h"
#include "reports/ExportWord.h"
#include "toolkit/Builder.h"
#include "toolkit/Dialogs.h"

namespace {

constexpr int Breite = 7200;
constexpr int Hoehe = 9210;
constexpr unsigned Blau = 0xFF0000;   // &H00BBGGRR
constexpr unsigned Weiss = 0xFFFFFF;

// The eleven columns of the survey list; the grid shows the first ten.
const char* const ElfFelder =
    "tblGewaesser.GewNrVELMAR, tblGewKt.GewNrKt, tblGewaesser.GewName, tblUntersuchungsstelle.UsNr, "
    "tblUntersuchungsstelle.UsName, tblUntersuchungsstelle.UsXKoord, tblUntersuchungsstelle.UsYKoord, "
    "tblErhebung.Datum, tblBearbeiter.BearbeiterVorname, tblBearbeiter.BearbeiterName, tblKanton.KtKurz";

// The grid's columns: the field each is bound to in both lists (the site list
// has the first seven), its captions, and the field box that shows it.
struct Spalte {
    const char* feld;
    const char* de;
    const char* fr;
};
// The position in this table is the grid column's index and also the index of its chkFeld box.
// Boxes 6 and 9 do not exist: box 5 stands for both coordinates and box 8 for first name and
// surname. Reordering the rows therefore also affects chkFeld_Click, chkUs_Click and Zurueckgeben,
// which use fixed indexes.
const Spalte Spalten[] = {
    {"GewNrVELMAR", "VELMAR-Nr.", "No VELMAR"},
    {"GewNrKt", "kant. Nr.", "No cant."},
    {"GewName", "Gew.-Name", "Nom cours d'eau"},
    {"UsNr", "Us-Nr.", "No station"},
    {"UsName", "Us-Name", "Nom station"},
    {"UsXKoord", "X-Koord", "Coord. X"},
    {"UsYKoord", "Y-Koord", "Coord. Y"},
    {"Datum", "Datum", "Date"},
    {"BearbeiterVorname", "Vorname", "Prénom"},
    {"BearbeiterName", "Nachname", "Nom"},
};
constexpr int SpaltenZahl = int(std::size(Spalten));
// Columns 0 to 6 are filled in both lists; 7 to 9 belong to surveys and are hidden while sites are
// listed.
constexpr int UsSpalten = 7;

// French captions, put over the designed German ones when the language is not German.
struct Text {
    const char* name;
    int index;
    const char* fr;
};
// An index of -1 marks a single control, other values the member of a control array. Names must
// match those given in SteuerelementeAnlegen, otherwise the German caption stays.
const Text Franzoesisch[] = {
    {"fraGewaesser", -1, "Cours d'eau / Stations"},
    {"optGewaesser", 0, "sélectionner"},
    {"optGewaesser", 1, "tous"},
    {"fraGewNr", -1, "No VELMAR / cant. de la sélection"},
    {"chkUs", -1, "Liste des stations"},
    {"fraErhebungen", -1, "Relevés"},
    {"optErhebungen", 0, "tous"},
    {"optErhebungen", 1, "uniquement incomplets"},
    {"optErhebungen", 2, "uniquement complets"},
    {"lblDatumTitle", -1, "Date :"},
    {"lblDatumVon", -1, "du"},
    {"lblDatumBis", -1, "au"},
    {"cmdMinMaxDate", -1, "Période de mesure maximale"},
    {"fraFeldwahl", -1, "Colonnes"},
    {"lblGewaesser", -1, "Cours d'eau"},
    {"lblUs", -1, "Station"},
    {"lblErhebung", -1, "Relevé"},
    {"chkFeld", 0, "No VELMAR"},
    {"chkFeld", 1, "No cant."},
    {"chkFeld", 2, "Nom"},
    {"chkFeld", 3, "No"},
    {"chkFeld", 4, "Nom"},
    {"chkFeld", 5, "Coordonnées"},
    {"chkFeld", 7, "Date"},
    {"chkFeld", 8, "Opérateur/trice"},
    {"cmdEdit", -1, "Éditer le relevé choisi"},
    {"cmdCancel", -1, "&Annuler"},
};

const ControlOptions Kursiv{.font = {.italic = true}};
const ControlOptions Fett{.font = {.bold = true}};

} // namespace

// Any value of gAusgabeZiel other than 2 or 3 counts as the query mode 1, so callers have just
// three cases to handle.
int AbfrageModus() { return gAusgabeZiel == 2 || gAusgabeZiel == 3 ? gAusgabeZiel : 1; }

void AbfrageZeigen() { frmOutput::instance().Show(); }

frmOutput::frmOutput() : SingleForm<frmOutput>("frmOutput")
{
    SetFixedBorder();
    setFont(Form::fontOrFallback("MS Sans Serif", 8.25));
    // The controls must be made before the handlers below are attached, because those lines
    // already reach through the control pointers.
    SteuerelementeAnlegen();
    SetWidth(Breite);
    SetHeight(Hoehe);

    optGewaesser.SetClick([this](int i) { optGewaesser_Click(i); });
    optErhebungen.SetClick([this](int i) { optErhebungen_Click(i); });
    chkFeld.SetClick([this](int i) { chkFeld_Click(i); });
    lstGewName->Click = [this] { lstGewName_Click(); };
    chkUs->ClickSingle = [this] { chkUs_Click(); };
    txtDatumVon->GotFocus = [this] { txtDatumVon_GotFocus(); };
    txtDatumBis->GotFocus = [this] { txtDatumBis_GotFocus(); };
    txtDatumVon->LostFocus = [this] { txtDatumVon_LostFocus(); };
    txtDatumBis->LostFocus = [this] { txtDatumBis_LostFocus(); };
    cmdMinMaxDate->Click = [this] { cmdMinMaxDate_Click(); };
    cmdEdit->Click = [this] { cmdEdit_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
}

void frmOutput::SteuerelementeAnlegen()
{
    const FontSpec trebuchet{"Trebuchet MS", 8.25, true};
    BuildControls(*this, {
        // control               container        index caption                              left   top width height options
        {CTL(fraGewaesser),      "",               -1, "Gewässer / Untersuchungsstellen",   240,  240, 3375, 2760},
        {CTL(optGewaesser),      "fraGewaesser",    0, "auswählen",                         240,  360, 1215,  255},
        {CTL(optGewaesser),      "fraGewaesser",    1, "alle",                             2400,  360,  735,  255},
        {CTL(lstGewName),        "fraGewaesser",   -1, "",                                  240,  720, 2895,  960, {.style = Style::CheckBoxes}},
        {CTL(fraGewNr),          "fraGewaesser",   -1, "VELMAR- / Kt.-Nr. der Markierung",  240, 1710, 2895,  555, {.font = trebuchet}},
        {CTL(lblGewNr),          "fraGewNr",       -1, "",                                  120,  225, 2655,  195, {.font = trebuchet, .alignment = Qt::AlignCenter}},
        {CTL(chkUs),             "fraGewaesser",   -1, "Untersuchungsstellen auflisten",    240, 2385, 2895,  255},
        {CTL(fraErhebungen),     "",               -1, "Erhebungen",                       3840,  240, 3135, 2775},
        {CTL(optErhebungen),     "fraErhebungen",   0, "alle",                              120,  315, 1695,  255},
        {CTL(optErhebungen),     "fraErhebungen",   1, "unvollständige",                    120,  630, 2655,  255},
        {CTL(optErhebungen),     "fraErhebungen",   2, "vollständige",                      120,  945, 2775,  255},
        {CTL(lblDatumTitle),     "fraErhebungen",  -1, "Datum",                             120, 1350,  975,  240},
        {CTL(lblDatumVon),       "fraErhebungen",  -1, "von:",                              120, 1575, 1215,  195},
        {CTL(lblDatumBis),       "fraErhebungen",  -1, "bis:",                             1680, 1575, 1215,  225},
        {CTL(txtDatumVon),       "fraErhebungen",  -1, "",                                  120, 1800, 1335,  330, {.backColor = Weiss}},
        {CTL(txtDatumBis),       "fraErhebungen",  -1, "",                                 1680, 1800, 1335,  330},
        {CTL(cmdMinMaxDate),     "fraErhebungen",  -1, "Maximale Zeitspanne",               120, 2250, 2895,  345},
        {CTL(fraFeldwahl),       "",               -1, "Felder anzeigen",                   240, 3150, 6735, 1695},
        {CTL(lblGewaesser),      "fraFeldwahl",    -1, "Gewässer",                          240,  240, 2175,  255, Kursiv},
        {CTL(lblUs),             "fraFeldwahl",    -1, "Untersuchungsstelle",              2400,  240, 1935,  255, Kursiv},
        {CTL(lblErhebung),       "fraFeldwahl",    -1, "Erhebung",                         4560,  240, 1575,  255, Kursiv},
        {CTL(chkFeld),           "fraFeldwahl",     0, "VELMAR-Nr.",                        240,  480, 1575,  375},
        {CTL(chkFeld),           "fraFeldwahl",     1, "kant. Gewässernummer",              240,  840, 2175,  375},
        {CTL(chkFeld),           "fraFeldwahl",     2, "Gewässername",                      240, 1200, 1575,  375},
        {CTL(chkFeld),           "fraFeldwahl",     3, "Nr.",                              2400,  480,  735,  375},
        {CTL(chkFeld),           "fraFeldwahl",     4, "Name",                             3360,  480,  975,  375},
        {CTL(chkFeld),           "fraFeldwahl",     5, "Koordinaten",                      2400,  840, 1695,  375},
        {CTL(chkFeld),           "fraFeldwahl",     7, "Datum",                            4560,  480, 1575,  375},
        {CTL(chkFeld),           "fraFeldwahl",     8, "Bearbeiter/-in",                   4560,  840, 1575,  375},
        {CTL(lblAnzahlRecords),  "",               -1, "",                                  240, 4905, 2895,  255, Fett},
        {CTL(dgrMissingValues),  "",               -1, "",                                  240, 5265, 6735, 2940},
        {CTL(cmdEdit),           "",               -1, "ausgewählte Erhebung bearbeiten",   240, 8370, 2535,  690},
        {CTL(lblExportProgress), "",               -1, "",                                 2880, 8370, 2775,  240, {.font = {.bold = true}, .foreColor = Blau, .alignment = Qt::AlignCenter}},
        {CTL(cmdCancel),         "",               -1, "&Abbrechen",                       5760, 8640, 1215,  420},
    });
    // The columns must exist before SpaltenBinden and the click handlers address them by index.
    dgrMissingValues->SetColumnCount(SpaltenZahl);
    dgrMissingValues->SetDataSource(&datAbfrage);
}

void frmOutput::FranzoesischeTexte()
{
    for (const Text& t : Franzoesisch)
        if (Control* c = FindControl(QString::fromLatin1(t.name), t.index))
            SetCaptionOf(*c, QString::fromUtf8(t.fr));
}

// Captions and bound fields of the first `anzahl` grid columns, then the grid
// shows the result anew.
void frmOutput::SpaltenBinden(int anzahl)
{
    // Called with 7 for the site list, this leaves columns 7 to 9 bound as they were; chkUs_Click
    // hides them itself.
    for (int i = 0; i < anzahl; ++i) {
        DataGrid::Column& c = dgrMissingValues->Columns(i);
        c.SetCaption(QString::fromUtf8(IstDeutsch() ? Spalten[i].de : Spalten[i].fr));
        c.SetDataField(QString::fromLatin1(Spalten[i].feld));
    }
    dgrMissingValues->ReBind();
}

// The order matters: the database paths come before the water-body list is filled, the list before
// its entries are tested and ticked, and the mode last, since the export modes replace the field
// list and the layout set up earlier. The final lines then place controls by sizes that
// ExportLayout may have changed.
void frmOutput::Form_Load()
{
    // Filter state is cleared at each load, so nothing carries over from an earlier use of the
    // window.
    mDatumVonGesetzt = false;
    mDatumBisGesetzt = false;
    mFilterStatus.clear();
    mFilterDatum.clear();

    SchliessenEntfernen(*this);
    CenterOnScreen();
    mSqlFelder = QString::fromLatin1(ElfFelder);

    if (IstDeutsch()) {
        SetCaption("Stammdatenabfrage" + gTitelZusatz);
    } else {
        FranzoesischeTexte();
        SetCaption(QString::fromUtf8("Requête sur les données générales") + gTitelZusatz);
    }

    // The selection window names the database; loaded before that window, this
    // one finds the file in the program folder all the same.
    const QString pfad = gDbPfad.isEmpty() ? DatenbankPfad() : gDbPfad;
    datAbfrage.SetDatabaseName(pfad);
    datGewaesserName.SetDatabaseName(pfad);

    GewListeFuellen();
    // The count is tested first so that entry 0 is not read from an empty list. A first entry
    // "(leer)" also counts as having no water bodies; both filter frames are then disabled and no
    // preselection is tried.
    const bool gewaesser = lstGewName->ListCount() > 0 && lstGewName->List(0) != QLatin1String("(leer)");
    fraGewaesser->SetEnabled(gewaesser);
    fraErhebungen->SetEnabled(gewaesser);

    optGewaesser(0).SetValue(true);

    // The selection window's water body, ticked and marked.
    if (const auto listen = Fenster::Auswahl().Listen(); listen && gewaesser) {
        const QString name = listen->gewName;
        // The search stops at the first entry with exactly this name, so of several with the same
        // name only the first is ticked. Without a match nothing is ticked.
        for (int i = 0; i < lstGewName->ListCount(); ++i) {
            if (lstGewName->List(i) == name) {
                lstGewName->SetSelected(i, true);
                break;
            }
        }
    }

    SpaltenBinden(SpaltenZahl);
    // All columns start hidden; showing one is the work of chkFeld_Click. The boxes ticked next
    // are water-body name, site name and date.
    for (int i = 0; i < SpaltenZahl; ++i)
        dgrMissingValues->Columns(i).SetVisible(false);
    for (int i : {2, 4, 7})
        chkFeld(i).SetValue(1);

    const int modus = AbfrageModus();
    if (modus == 1) {
        optErhebungen(0).SetValue(true);
    } else {
        // The parameter source is handed only to ExportExcel, so the other modes need no database
        // for it.
        if (modus == 3)
            datParameters.SetDatabaseName(pfad);
        // The exports read the joined row by position, far beyond the eleven fields of the query
        // list: the sheet's flags alone reach position 106. They therefore need every column.
        mSqlFelder = QStringLiteral("*");
        if (modus == 2)
            SetCaption(DeFr("Ausgabe nach MS-Word", "Exporter vers MS-Word") + gTitelZusatz);
        else
            SetCaption(DeFr("Ausgabe nach MS-Excel", "Exporter vers MS-Excel") + gTitelZusatz);
        ExportLayout();
        optErhebungen(2).SetValue(true);
    }

    // Runs after ExportLayout because the list's height differs between the modes. With the
    // designed sizes of the query mode the frame goes to 720 + 960 + 130 = 1810.
    fraGewNr->SetTop(lstGewName->Top() + lstGewName->Height() + 130);
    lblExportProgress->SetCaption(QString());
    lblExportProgress->SetTop(cmdEdit->Top());
    const int rechts = cmdEdit->Left() + cmdEdit->Width();
    // Centres the label between the two buttons, using the widths after any ExportLayout. In the
    // query mode the left button ends at 240 + 2535 = 2775, so the label goes to 2775 + (5760 -
    // 2775 - 2775) / 2 = 2880. In the export modes the button ends at 1455 and the label goes to
    // 2220.
    lblExportProgress->SetLeft(rechts + (cmdCancel->Left() - rechts - lblExportProgress->Width()) / 2);
}

// Modes 2 and 3: the window shortened to its filters and an Ok button.
void frmOutput::ExportLayout()
{
    fraFeldwahl->SetVisible(false);
    dgrMissingValues->SetVisible(false);
    // Each position builds on the one before, so the order must stay. With the designed sizes the
    // count label goes to 240 + 2760 + 100 = 3100, the buttons to 3100 + 255 + 100 = 3455, and the
    // window becomes 3455 + 420 + 500 = 4375 high.
    lblAnzahlRecords->SetTop(fraGewaesser->Top() + fraGewaesser->Height() + 100);
    cmdEdit->SetTop(lblAnzahlRecords->Top() + lblAnzahlRecords->Height() + 100);
    cmdEdit->SetHeight(cmdCancel->Height());
    cmdEdit->SetWidth(cmdCancel->Width());
    cmdEdit->SetCaption("Ok");
    cmdCancel->SetTop(cmdEdit->Top());
    SetHeight(cmdEdit->Top() + cmdEdit->Height() + 500);
    chkUs->SetVisible(false);
    // With the site check box hidden, the list can grow into its room, less the number frame and a
    // margin: 2760 - (555 + 720 + 100) = 1385.
    lstGewName->SetHeight(fraGewaesser->Height() - (fraGewNr->Height() + lstGewName->Top() + 100));
}

void frmOutput::ExportProgress(const qint32& exportiert, const qint32& von)
{
    // The third of twelve records reads "3 / 12". The signal passes the same two numbers on to
    // listeners outside this window.
    lblExportProgress->SetCaption(QString::number(exportiert) + QStringLiteral(" / ") + QString::number(von));
    emit Fortschritt(exportiert, von);
}

// ---- grid columns and the site list ------------------------------------------------------------

void frmOutput::chkFeld_Click(int index)
{
    const bool zeigen = chkFeld(index).Value() != 0;
    dgrMissingValues->Columns(index).SetVisible(zeigen);
    // The coordinates share one box, so column 6 follows column 5; below, column 9 follows column
    // 8 in the same way.
    if (index == 5)
        dgrMissingValues->Columns(6).SetVisible(zeigen);
    if (index == 8)
        dgrMissingValues->Columns(9).SetVisible(zeigen);
    // Scrolls back to the first column, since the set of visible columns has just changed.
    dgrMissingValues->SetLeftCol(0);
}

void frmOutput::chkUs_Click()
{
    const bool stellen = chkUs->Value() != 0;
    // State and date filters apply to surveys, which the site list does not show, so they are
    // locked while it is on and released afterwards.
    for (int i : {0, 1, 2})
        optErhebungen(i).SetEnabled(!stellen);
    for (Control* c : std::initializer_list<Control*>{txtDatumVon, txtDatumBis, lblDatumVon, lblDatumBis,
                                                      cmdMinMaxDate, fraErhebungen, lblErhebung, &chkFeld(7),
                                                      &chkFeld(8)})
        c->SetEnabled(!stellen);
    // The query is renewed before the columns are bound, so that SpaltenBinden rebinds the grid to
    // the new result and its fields.
    AbfrageAktualisieren();
    if (stellen) {
        SpaltenBinden(UsSpalten);
        for (int i = UsSpalten; i < SpaltenZahl; ++i)
            dgrMissingValues->Columns(i).SetVisible(false);
    } else {
        SpaltenBinden(SpaltenZahl);
        // Hiding these columns for the site list did not touch their boxes, so the user's earlier
        // choice is read back from them. Box 8 decides for both 8 and 9.
        dgrMissingValues->Columns(7).SetVisible(chkFeld(7).Value() != 0);
        dgrMissingValues->Columns(8).SetVisible(chkFeld(8).Value() != 0);
        dgrMissingValues->Columns(9).SetVisible(chkFeld(8).Value() != 0);
    }
}

// ---- the buttons ------------------------------------------------------------------------------

void frmOutput::cmdEdit_Click()
{
    // The hourglass lasts until this object goes out of scope, on whichever path the method ends.
    HourglassScope sanduhr;
    Fenster::AuswahlFenster& auswahl = Fenster::Auswahl();
    // Captures this window, so it is meant for use during the export call, before Unload.
    const auto fortschritt = [this](qint32 exportiert, qint32 von) { ExportProgress(exportiert, von); };
    switch (AbfrageModus()) {
    case 1:
        Zurueckgeben();
        break;
    case 2:
        // The export must come before Unload, as it reads this window's data source and reports to
        // its label. The application is shown last, after the selection window has taken over
        // again.
        ExportWord(datAbfrage, gAusgabeSprache, fortschritt);
        Unload();
        auswahl.cmdOk_Click();
        // Without any record ExportWord returns before it creates the application object, so there
        // may be nothing to show.
        if (gWordApp) {
            gWordApp->SetVisible(true);
            gWordApp->Activate();
            // Drops this reference to the application, so the next ExportWord finds gWordApp empty
            // and makes a new object. The spreadsheet branch below keeps its own.
            gWordApp.reset();
        }
        break;
    // Only mode 3 arrives here, because AbfrageModus returns nothing but 1, 2 or 3.
    default:
        ExportExcel(datAbfrage, datParameters, gAusgabeSprache, fortschritt);
        Unload();
        auswahl.cmdOk_Click();
        // May be empty when no record was exported and no spreadsheet application was held before.
        if (gExcelApp)
            gExcelApp->SetVisible(true);
        break;
    }
}

// The grid's current survey goes back to the protocol sheet through the
// selection window's lists. One they cannot select (a water body with neither
// number whose name several share, for instance) is refused with a message and
// the selection window stays on the survey that was open before.
void frmOutput::Zurueckgeben()
{
    Fenster::AuswahlFenster& auswahl = Fenster::Auswahl();
    // Filled by position, so the five texts must follow the member order of Listenwahl. The column
    // indexes are those of Spalten: both numbers, water-body name, site number and date.
    const Fenster::Listenwahl ziel{dgrMissingValues->Columns(0).Text(), dgrMissingValues->Columns(1).Text(),
                                   dgrMissingValues->Columns(2).Text(), dgrMissingValues->Columns(3).Text(),
                                   dgrMissingValues->Columns(7).Text()};
    // Taken before the attempt, because it is needed to put the lists back if Waehlen fails. It is
    // empty when the selection window had no choice to report, and then nothing is restored.
    const std::optional<Fenster::Listenwahl> vorher = auswahl.Listen();
    if (!auswahl.Waehlen(ziel)) {
        if (vorher)
            auswahl.Waehlen(*vorher);
        MsgBox(DeFr(QStringLiteral("Diese Erhebung kann in der Auswahl nicht gewählt werden."),
                    QStringLiteral("Ce relevé ne peut pas être choisi dans la sélection.")),
               vbCritical, DeFr(QStringLiteral("Eingabefehler"), QStringLiteral("Erreur d'entrée")));
        // Leaves the window open, so the user can pick another survey or cancel.
        return;
    }
    Unload();
    auswahl.cmdOk_Click();
}

void frmOutput::cmdCancel_Click()
{
    // Takes the same way back as a finished export: the window closes and the selection window
    // confirms the choice it already holds, since no survey is handed over here.
    Unload();
    Fenster::Auswahl().cmdOk_Click();
}
