// The selection window: its controls, load, the cascading lists and the three
// refresh operations other windows call after changing the data.
#include "selection/frmAuswahl.h"
#include "common/Datum.h"
#include "common/Listen.h"
#include "common/Programmzustand.h"
#include "common/Shell.h"
#include "selection/frmGewNrList.h"
#include "toolkit/Builder.h"
#include "toolkit/Dialogs.h"
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

namespace {

// The handlers tell an empty list from a real choice by comparing the shown text with this string,
// so it has to stay equal to the constant of the same name in frmAuswahl_commands.cpp.
const QString Leer = QStringLiteral("(leer)");

// Code that positions the data sources itself switches the list handlers to
// display-only; the guard switches them back even when a step fails.
class KlickSperre {
public:
    // The former value is not saved. Two overlapping guards would therefore switch the handlers on
    // again as soon as the inner one ends, so a caller ends its own lock before calling
    // UsAktualisieren, which sets up another.
    KlickSperre() { gKlickAktiv = false; }
    ~KlickSperre() { gKlickAktiv = true; }
    // Lifts the lock before the scope ends; the destructor then only sets true once more.
    void Ende() { gKlickAktiv = true; }
};

// A field value as the lists and labels show it.
// As the lists show values: coordinates as plain numbers (600000, never "6e+05"),
// dates in the short date format.
QString WertText(const QVariant& v) { return DisplayText(v); }

// Selects the entry equal to a column of the current record, as a bound list
// would; its click handler runs. A value that is no entry changes nothing.
void Zeigen(ComboBox& liste, const QVariant& wert)
{
    const int i = liste.FindEntry(WertText(wert));
    if (i >= 0)
        liste.SetListIndex(i);
}

// The national number of the current water body; Null counts as none (0).
QVariant Velmar(const DataSource& ds)
{
    // Column 1 of SqlGewName. The 0 returned for Null matches the entry "0" that GewAktualisieren
    // appends to the number list, so Zeigen can find it.
    const QVariant v = ds.Value(1);
    return (!v.isValid() || v.isNull()) ? QVariant(0) : v;
}

// Leaves the placeholder as the sole entry but does not select it. Callers follow with
// SetListIndex(0), whose click handler then switches off what depends on the list.
void NurLeer(ComboBox& liste)
{
    liste.Clear();
    liste.AddItem(Leer);
}

// IsOpen is tested first, so a source that has not been opened yet counts as one without rows.
bool HatZeilen(const DataSource& ds) { return ds.IsOpen() && ds.RecordCount() > 0; }

// The condition > 0 leaves out water bodies without a national number; for those GewAktualisieren
// adds the single entry "0". %1 is the canton number, as in the queries below.
const char* const SqlVelmar =
    "SELECT tblGewaesser.GewNrVELMAR FROM tblKanton INNER JOIN (tblGewaesser INNER JOIN tblGewKt ON "
    "tblGewaesser.GewID = tblGewKt.GewID) ON tblKanton.KtNr = tblGewKt.KtNr Where (((tblGewaesser.GewNrVELMAR) > 0) "
    "And ((tblGewKt.KtNr) = %1)) ORDER BY tblGewaesser.GewNrVELMAR";
// The comparison with '' drops empty numbers and also Null, because in SQL a comparison with Null
// is never true.
const char* const SqlGewNrKt =
    "SELECT tblGewKt.GewNrKt FROM tblKanton INNER JOIN tblGewKt ON tblKanton.KtNr = tblGewKt.KtNr Where "
    "(((tblGewKt.GewNrKt) <> '') And ((tblKanton.KtNr) = %1)) ORDER BY tblGewKt.GewNrKt";
// The code reads these columns by position: 0 GewID, 1 GewNrVELMAR, 2 GewName, 3 GewKtID, 4
// GewNrKt, 6 GewKtStatus. Inserting or moving a column breaks each Value(n) on datGewName, also in
// frmAuswahl_commands.cpp.
const char* const SqlGewName =
    "SELECT tblGewaesser.GewID, tblGewaesser.GewNrVELMAR, tblGewaesser.GewName, tblGewKt.GewKtID, tblGewKt.GewNrKt, "
    "tblKanton.KtNr, tblGewKt.GewKtStatus FROM tblKanton INNER JOIN (tblGewaesser INNER JOIN tblGewKt ON "
    "tblGewaesser.GewID = tblGewKt.GewID) ON tblKanton.KtNr = tblGewKt.KtNr Where (((tblKanton.KtNr) = %1)) "
    "ORDER BY tblGewaesser.GewName";
// Read by position as well: 0 UsID, 1 UsNr, 3 UsName, 4 and 5 the coordinates. Canton (%1) and
// water body (%2) together pick the sites of one cantonal entry. The blank at the end is needed
// because UsAktualisieren appends its ORDER BY directly.
const char* const SqlUs =
    "SELECT tblUntersuchungsstelle.UsID, tblUntersuchungsstelle.UsNr, tblUntersuchungsstelle.UsGewKtID, "
    "tblUntersuchungsstelle.UsName, tblUntersuchungsstelle.UsXKoord, tblUntersuchungsstelle.UsYKoord FROM tblKanton "
    "INNER JOIN (tblGewKt INNER JOIN tblUntersuchungsstelle ON tblGewKt.GewKtID = tblUntersuchungsstelle.UsGewKtID) "
    "ON tblKanton.KtNr = tblGewKt.KtNr WHERE (((tblKanton.KtNr)=%1 And tblGewKt.GewID = %2)) ";

} // namespace

frmAuswahl::frmAuswahl() : SingleForm<frmAuswahl>("frmAuswahl")
{
    SetCaption("Stammdaten");
    SetFixedBorder();
    setFont(SchriftOderErsatz("Trebuchet MS", 8.25));

    const QString hinzu = QString::fromUtf8("&Hinzufügen"), bearb = "&Bearbeiten", loesch = QString::fromUtf8("&Löschen");
    const QString gew = "fraSelectGew", us = "fraSelectUntersuchungsstelle", erh = "fraErhebung";
    BuildControls(*this, {
        // control                          container index caption                                 left  top   width height
        {CTL(lblKanton),                    "",   -1, "",                                          240,  225, 1815,  285},
        {CTL(cmdKantonSprache),             "",   -1, "Kanton / Sprache wechseln",                2160,   90, 2175,  510},
        {CTL(fraSelectGew),                 "",   -1, QString::fromUtf8("Gewässer wählen"),        120,  750, 4215, 2295},
        {CTL(lblGewNrVELMAR),               gew,  -1, "VELMAR-Nr.:",                               240,  360, 1695,  255},
        {CTL(cboGewNrVELMAR),               gew,  -1, "",                                          240,  600, 1695,  315},
        {CTL(lblGewNrKt),                   gew,  -1, "kant. Nr.:",                               2040,  360, 1935,  255},
        {CTL(cboGewNrKt),                   gew,  -1, "",                                         2040,  600, 1935,  315},
        {CTL(lblGewName),                   gew,  -1, "Name:",                                     240, 1080, 1935,  255},
        {CTL(cboGewName),                   gew,  -1, "",                                          240, 1320, 3735,  315},
        {CTL(cmdGewaesserAdd),              gew,  -1, hinzu,                                       240, 1800, 1000,  375},
        {CTL(cmdGewaesserEdit),             gew,  -1, bearb,                                      1620, 1800, 1000,  375},
        {CTL(cmdGewaesserDelete),           gew,  -1, loesch,                                     3000, 1800, 1000,  375},
        {CTL(fraSelectUntersuchungsstelle), "",   -1, QString::fromUtf8("Untersuchungsstelle wählen"), 120, 3285, 4215, 2055},
        {CTL(cboUsNr),                      us,   -1, "",                                          240,  360, 1215,  315},
        {CTL(cboUsName),                    us,   -1, "",                                         1560,  360, 2415,  315},
        {CTL(lblXKoordTitle),               us,   -1, "X-Koordinate:",                             240,  840, 1215,  375},
        {CTL(lblXKoord),                    us,   -1, "",                                         1440,  840, 1215,  255},
        {CTL(lblYKoordTitle),               us,   -1, "Y-Koordinate:",                             240, 1200, 1215,  375},
        {CTL(lblYKoord),                    us,   -1, "",                                         1440, 1200, 1215,  240},
        {CTL(cmdUsAdd),                     us,   -1, hinzu,                                       240, 1560, 1000,  375},
        {CTL(cmdUsEdit),                    us,   -1, bearb,                                      1620, 1560, 1000,  375},
        {CTL(cmdUsDelete),                  us,   -1, loesch,                                     3000, 1560, 1000,  375},
        {CTL(fraErhebung),                  "",   -1, QString::fromUtf8("Erhebung wählen"),        120, 5580, 4215, 1695},
        {CTL(lblDatumTitle),                erh,  -1, "Datum:",                                    240,  360,  615,  255},
        {CTL(cboUsDatum),                   erh,  -1, "",                                          240,  600, 1455,  315},
        {CTL(lblBearbeiterTitle),           erh,  -1, "Bearbeiter/-in:",                          1920,  360, 1215,  255},
        {CTL(lblBearbeiter),                erh,  -1, "",                                         1920,  720, 2055,  255},
        {CTL(cmdErhebungAdd),               erh,  -1, hinzu,                                       240, 1200, 1000,  375},
        {CTL(cmdErhebungEdit),              erh,  -1, bearb,                                      1620, 1200, 1000,  375},
        {CTL(cmdErhebungDelete),            erh,  -1, loesch,                                     3000, 1200, 1000,  375},
        {CTL(cmdOk),                        "",   -1, "&Ok",                                       120, 7470, 1215,  375},
        {CTL(cmdAbbrechen),                 "",   -1, "&Abbrechen",                               3120, 7470, 1215,  375},
        {CTL(cboBearbeiterNr),              "",   -1, "",                                            0,    0, 1215,  315, {.visible = false}},
    });
    SetCancelButton(cmdAbbrechen);

    // The window's font is Trebuchet MS, its controls use MS Sans Serif.
    const QFont steuer = SchriftOderErsatz("MS Sans Serif", 8.25);
    for (Control* c : Controls())
        c->widget()->setFont(steuer);
    lblKanton->setFont(SchriftOderErsatz("Trebuchet MS", 9.75, true));

    SetWidth(4440);
    SetHeight(7950);
    CenterOnScreen();

    cboGewName->Click = [this] { Schritt(Ebene::Gewaesser, [this] { cboGewName_Click(); }); };
    cboGewNrVELMAR->Click = [this] { Schritt(Ebene::Gewaesser, [this] { cboGewNrVELMAR_Click(); }); };
    cboGewNrKt->Click = [this] { Schritt(Ebene::Gewaesser, [this] { cboGewNrKt_Click(); }); };
    cboUsNr->Click = [this] { Schritt(Ebene::Stelle, [this] { cboUsNr_Click(); }); };
    cboUsName->Click = [this] { Schritt(Ebene::Stelle, [this] { cboUsName_Click(); }); };
    cboUsDatum->Click = [this] { Schritt(Ebene::Erhebung, [this] { cboUsDatum_Click(); }); };
    cboBearbeiterNr->Click = [this] { cboBearbeiterNr_Click(); };

    cmdKantonSprache->Click = [this] { cmdKantonSprache_Click(); };
    cmdGewaesserAdd->Click = [this] { cmdGewaesserAdd_Click(); };
    cmdGewaesserEdit->Click = [this] { cmdGewaesserEdit_Click(); };
    cmdGewaesserDelete->Click = [this] { cmdGewaesserDelete_Click(); };
    cmdUsAdd->Click = [this] { cmdUsAdd_Click(); };
    cmdUsEdit->Click = [this] { cmdUsEdit_Click(); };
    cmdUsDelete->Click = [this] { cmdUsDelete_Click(); };
    cmdErhebungAdd->Click = [this] { cmdErhebungAdd_Click(); };
    cmdErhebungEdit->Click = [this] { cmdErhebungEdit_Click(); };
    cmdErhebungDelete->Click = [this] { cmdErhebungDelete_Click(); };
    cmdOk->Click = [this] { cmdOk_Click(); };
    cmdAbbrechen->Click = [this] { cmdAbbrechen_Click(); };
}

void frmAuswahl::KantonAnzeigen(const QString& name)
{
    // Starts from the full size on each call, so a short name after a long one is shown large
    // again.
    QFont f = SchriftOderErsatz("Trebuchet MS", 9.75, true);
    // Shrinks in steps of 0.25 from 9.75 down to 6.5 points, at most 13 steps. At 6.5 the loop
    // stops even if the name is still too wide, so it ends for a name of any length.
    while (f.pointSizeF() > 6.5 && QFontMetrics(f).horizontalAdvance(name) > lblKanton->width())
        f.setPointSizeF(f.pointSizeF() - 0.25);
    lblKanton->setFont(f);
    lblKanton->SetCaption(name);
}

// Connects the data sources to the database file but fills no lists; of all the sources only
// datBearbeiter gets its table here. The others receive their queries from the refresh operations
// and the commands.
void frmAuswahl::Form_Load()
{
    gDbPfad = DatenbankPfad();
    // The flag starts as false, and with that value the list handlers would only display and never
    // search for a record.
    gKlickAktiv = true;
    {
        // The inner block limits the lifetime of this object to the loading steps.
        HourglassScope sanduhr;
        lblBearbeiter->SetCaption(QString());
        for (DataSource* ds : {&datErhebung, &datBearbErh, &datBearbeiter})
            ds->SetDatabaseName(gDbPfad);
        datBearbeiter.SetRecordSource("tblBearbeiter");
        datBearbeiter.Refresh();
        for (DataSource* ds : {&datGewName, &datGewNrVELMAR, &datGewNrKt, &datGewDelete, &datKanton,
                               &datUntersuchungsstelle})
            ds->SetDatabaseName(gDbPfad);
        // Without a close box the user leaves through the window's own buttons, so
        // cmdAbbrechen_Click can decide between ending the program and going back to the sheet.
        SchliessenEntfernen(*this);
    }
}

void frmAuswahl::Form_Activate()
{
    // cmdAbbrechen_Click sets this flag on the way back to the sheet, and it stays set after a
    // successful return. It is cleared when this window becomes active again.
    gPruefungAussetzen = false;
}

void frmAuswahl::GewAktualisieren(const QString& AnzeigeWert, qint16 KtNr)
{
    Q_UNUSED(AnzeigeWert);
    const QString kt = QString::number(KtNr);
    Schritt(Ebene::Gewaesserlisten, [&] {
        ComboFuellen(*cboGewNrVELMAR, datGewNrVELMAR, 0, QString::fromLatin1(SqlVelmar).arg(kt));
        ComboFuellen(*cboGewNrKt, datGewNrKt, 0, QString::fromLatin1(SqlGewNrKt).arg(kt));
        ComboFuellen(*cboGewName, datGewName, 2, QString::fromLatin1(SqlGewName).arg(kt));
        datGewName.Refresh();
    });

    if (HatZeilen(datGewName)) {
        if (!HatZeilen(datGewNrVELMAR))
            cboGewNrVELMAR->Clear();
        cboGewNrVELMAR->AddItem("0");
        if (!HatZeilen(datGewNrKt))
            cboGewNrKt->Clear();
        cboGewNrKt->AddItem(QString());
    }
    // The canton's lists are whole again (a refill that failed had switched them off).
    for (Control* c : std::initializer_list<Control*>{cboGewNrVELMAR, cboGewNrKt, cboGewName})
        c->SetEnabled(true);
    cboGewName->SetListIndex(0);
}

// The canton's water bodies in datGewName. A read that another program's lock
// refused has left it closed: it is read again, so that the user's next
// choice works once the lock is gone, rather than showing no water bodies.
bool frmAuswahl::GewaesserGelesen()
{
    if (!datGewName.IsOpen() && !datGewName.RecordSource().isEmpty())
        datGewName.Refresh();
    return HatZeilen(datGewName);
}

void frmAuswahl::cboGewName_Click()
{
    if (!GewaesserGelesen()) {
        // A canton without water bodies: nothing below can be chosen.
        cboGewNrKt->SetListIndex(0);
        cboGewNrVELMAR->SetListIndex(0);
        NurLeer(*cboUsNr);
        NurLeer(*cboUsName);
        cboUsNr->SetListIndex(0);
        cboUsName->SetListIndex(0);
        for (Control* c : std::initializer_list<Control*>{cboUsNr, cboUsName, lblXKoordTitle, lblXKoord,
                                                          lblYKoordTitle, lblYKoord, cmdUsAdd})
            c->SetEnabled(false);
        fraSelectUntersuchungsstelle->SetCaption(DeFr("Untersuchungsstelle auswählen", "Choisir station"));
        fraSelectUntersuchungsstelle->SetEnabled(false);
        cmdGewaesserEdit->SetEnabled(false);
        cmdGewaesserDelete->SetEnabled(false);
        return;
    }

    for (Control* c : std::initializer_list<Control*>{cboUsNr, cboUsName, lblXKoordTitle, lblXKoord, lblYKoordTitle,
                                                      lblYKoord, cmdUsAdd, fraSelectUntersuchungsstelle,
                                                      cmdGewaesserEdit})
        c->SetEnabled(true);
    fraSelectUntersuchungsstelle->SetCaption(
        cboGewName->Text() + DeFr(QString::fromUtf8(": Untersuchungsstelle wählen"), ": Choisir une station"));

    if (!gKlickAktiv) {
        // Code has positioned datGewName before showing the name.
        StatusPruefen();
        return;
    }

    KlickSperre sperre;
    GewFinden(datGewName, "GewName", cboGewName->Text());
    StatusPruefen();
    Zeigen(*cboGewNrVELMAR, Velmar(datGewName));
    const QString gewNrKt = WertText(datGewName.Value(4));
    if (gewNrKt.isEmpty())
        cboGewNrKt->SetListIndex(cboGewNrKt->ListCount() - 1);
    else
        Zeigen(*cboGewNrKt, gewNrKt);
    sperre.Ende();
    UsAktualisieren(cboUsNr->List(0));
}

// Status of the current cantonal entry: 1 and 2 forbid deleting, 3 allows it,
// anything else is reported and repaired to 3.
void frmAuswahl::StatusPruefen()
{
    // Stays false when the status is Null or not a number, so such a value passes both tests below
    // and ends in the repair. The same happens to a number such as 7.
    bool zahl = false;
    const QVariant v = datGewName.Value(6);
    const int status = (v.isValid() && !v.isNull()) ? v.toInt(&zahl) : 0;
    if (zahl && (status == 1 || status == 2)) {
        cmdGewaesserDelete->SetEnabled(false);
        return;
    }
    // Deleting is enabled before the repair because the status is 3 in either case once the method
    // ends.
    cmdGewaesserDelete->SetEnabled(true);
    if (zahl && status == 3)
        return;
    MsgBox(QString::fromUtf8("Ungültiger Wert für Status - wird auf den Default-Wert 3 gesetzt."), vbInformation,
           QString::fromUtf8("Ungültiger Wert"));
    // Writes to the current record, so datGewName must stand on the water body in question when
    // this method is called.
    datGewName.Edit();
    datGewName.Fields(6).SetValue(3);
    datGewName.Update();
}

// Positions the source on the water body with this name. If several share the name and
// gAuswahlAktiv is set, the user picks one by its numbers; otherwise the first match stands.
void frmAuswahl::GewFinden(DataSource& ds, const QString& spalte, const QString& name)
{
    const Criteria kriterium{{spalte, name}};
    ds.Refresh();
    ds.FindFirst(kriterium);
    if (!gAuswahlAktiv)
        return;

    // The values are copied because the search moves on and the source is refreshed before the
    // user's choice is applied.
    struct Treffer {
        QVariant velmar, gewNrKt, gewId;
    };
    QList<Treffer> treffer;
    // Collects every record with this name, in the order of the source. The list window gets its
    // rows in the same order, so a row index there is also an index into treffer.
    while (!ds.NoMatch()) {
        treffer.append({ds.Value(1), ds.Value(4), ds.Value(0)});
        ds.FindNext(kriterium);
    }
    // A unique name leaves nothing to ask.
    if (treffer.size() < 2)
        return;

    frmGewNrList& wahl = frmGewNrList::instance();
    wahl.lstGewNr->Clear();
    for (const Treffer& t : treffer)
        wahl.lstGewNr->AddItem(WertText(t.velmar) + "\t\t" + WertText(t.gewNrKt));
    // The choice is read from gGewNrListIndex right after this call, so it must not return before
    // the user has chosen.
    wahl.Show(true);

    ds.Refresh();
    // An index outside the list falls back to the first match: with two matches, 1 gives the
    // second, while -1 or 2 gives the first.
    const Treffer t = treffer.value(gGewNrListIndex >= 0 && gGewNrListIndex < treffer.size() ? gGewNrListIndex : 0);
    // Searching by name again would stop at the first match, so the chosen row is found by its
    // national number, then its cantonal number, then its GewID.
    if (t.velmar.toLongLong() > 0)
        ds.FindFirst(Criteria{{"GewNrVELMAR", t.velmar}});
    else if (!WertText(t.gewNrKt).isEmpty())
        ds.FindFirst(Criteria{{"GewNrKt", WertText(t.gewNrKt)}});
    else
        ds.FindFirst(Criteria{{"GewID", t.gewId}});  // neither number: the row's own water body
}

void frmAuswahl::cboGewNrVELMAR_Click()
{
    if (cboGewNrVELMAR->Text() == "0") {
        // No national number: the name decides; a water body that has one shows it again.
        cboGewName->SetListIndex(cboGewName->ListIndex());
        return;
    }
    if (gKlickAktiv && GewaesserGelesen()) {
        KlickSperre sperre;
        DatensatzSuchenZahl(datGewName, "GewNrVELMAR", cboGewNrVELMAR->Text().toDouble());
        Zeigen(*cboGewName, datGewName.Value(2));
        const QString gewNrKt = WertText(datGewName.Value(4));
        if (gewNrKt.isEmpty() || gewNrKt == " ")
            cboGewNrKt->SetListIndex(cboGewNrKt->ListCount() - 1);
        else
            Zeigen(*cboGewNrKt, gewNrKt);
        sperre.Ende();
        UsAktualisieren(cboUsNr->List(0));
    }
    cmdUsAdd->SetEnabled(cboGewName->Text() != Leer);
}

void frmAuswahl::cboGewNrKt_Click()
{
    if (cboGewNrKt->Text().isEmpty()) {
        cboGewName->SetListIndex(cboGewName->ListIndex());
        return;
    }
    if (!gKlickAktiv || !GewaesserGelesen())
        return;
    KlickSperre sperre;
    DatensatzSuchenText(datGewName, "GewNrKt", cboGewNrKt->Text());
    Zeigen(*cboGewName, datGewName.Value(2));
    Zeigen(*cboGewNrVELMAR, Velmar(datGewName));
    sperre.Ende();
    UsAktualisieren(cboUsNr->List(0));
}

void frmAuswahl::UsAktualisieren(const QString& AnzeigeWert)
{
    // Lists refilled in part belong to no water body: one must be chosen again.
    Schritt(Ebene::Gewaesser, [&] { StellenFuellen(AnzeigeWert); });
}

void frmAuswahl::StellenFuellen(const QString& AnzeigeWert)
{
    if (cboGewName->Text() == Leer) {
        NurLeer(*cboUsNr);
        NurLeer(*cboUsName);
        cboUsNr->SetListIndex(0);
        cboUsName->SetListIndex(0);
        return;
    }
    const QString sql = QString::fromLatin1(SqlUs)
                            .arg(datKanton.Value(0).toLongLong())
                            .arg(datGewName.Value(0).toLongLong());
    ComboFuellen(*cboUsNr, datUntersuchungsstelle, 1, sql + "ORDER BY tblUntersuchungsstelle.UsNr");
    ComboFuellen(*cboUsName, datUntersuchungsstelle, 3, sql + "ORDER BY tblUntersuchungsstelle.UsName");
    if (!HatZeilen(datUntersuchungsstelle)) {
        cboUsNr->SetListIndex(0);
        cboUsName->SetListIndex(0);
        return;
    }
    KlickSperre sperre;
    DatensatzSuchenText(datUntersuchungsstelle, "UsNr", AnzeigeWert);
    Zeigen(*cboUsNr, datUntersuchungsstelle.Value(1));
    Zeigen(*cboUsName, datUntersuchungsstelle.Value(3));
    lblXKoord->SetCaption(WertText(datUntersuchungsstelle.Value(4)));
    lblYKoord->SetCaption(WertText(datUntersuchungsstelle.Value(5)));
}

void frmAuswahl::cboUsNr_Click()
{
    if (cboUsNr->Text() == Leer || !gKlickAktiv)
        return;
    KlickSperre sperre;
    DatensatzSuchenText(datUntersuchungsstelle, "UsNr", cboUsNr->Text());
    // This also refreshes the surveys, through the handler of cboUsName; the number handler does
    // not do it itself.
    Zeigen(*cboUsName, datUntersuchungsstelle.Value(3));
    lblXKoord->SetCaption(WertText(datUntersuchungsstelle.Value(4)));
    lblYKoord->SetCaption(WertText(datUntersuchungsstelle.Value(5)));
}

void frmAuswahl::cboUsName_Click()
{
    const bool leer = cboUsName->Text() == Leer;
    // Only the search depends on the lock. The part below runs for each selection, so the surveys
    // follow the site no matter which list it was chosen from.
    if (!leer && gKlickAktiv) {
        KlickSperre sperre;
        DatensatzSuchenText(datUntersuchungsstelle, "UsName", cboUsName->Text());
        Zeigen(*cboUsNr, datUntersuchungsstelle.Value(1));
        lblXKoord->SetCaption(WertText(datUntersuchungsstelle.Value(4)));
        lblYKoord->SetCaption(WertText(datUntersuchungsstelle.Value(5)));
    }
    const std::initializer_list<Control*> erhebungsTeil{lblDatumTitle, cboUsDatum, lblBearbeiterTitle, lblBearbeiter,
                                                        cmdErhebungAdd, cmdErhebungEdit, cmdErhebungDelete,
                                                        fraErhebung};
    if (!leer) {
        // Enabling comes before the refresh. For a site without surveys the refresh switches edit,
        // delete and Ok off again, and the reverse order would leave edit and delete enabled.
        for (Control* c : erhebungsTeil)
            c->SetEnabled(true);
        ErhebungenAktualisieren();
        cmdUsEdit->SetEnabled(true);
        cmdUsDelete->SetEnabled(true);
    } else {
        cboUsDatum->Clear();
        lblBearbeiter->SetCaption(QString());
        for (Control* c : erhebungsTeil)
            c->SetEnabled(false);
        cmdUsEdit->SetEnabled(false);
        cmdUsDelete->SetEnabled(false);
        // Takes the branch that clears captions and coordinates only if cboUsNr already shows the
        // placeholder, which the callers see to by setting that list first.
        ErhebungenAktualisieren();
    }
}

void frmAuswahl::ErhebungenAktualisieren()
{
    // A date list refilled in part belongs to no site: one must be chosen again.
    Schritt(Ebene::Stelle, [this] { ErhebungenFuellen(); });
}

void frmAuswahl::ErhebungenFuellen()
{
    if (cboUsNr->Text() != Leer) {
        ComboFuellen(*cboUsDatum, datErhebung, 2,
                     "SELECT * FROM tblErhebung WHERE UsID = " +
                         QString::number(datUntersuchungsstelle.Value(0).toLongLong()) + " ORDER BY Datum DESC");
        cboUsDatum->SetListIndex(0);
        if (cboUsDatum->Text() != Leer)
            BearbeiterZeigen();
        fraErhebung->SetCaption(cboUsName->Text() + DeFr(QString::fromUtf8(": Erhebung wählen"),
                                                         QString::fromUtf8(": Choisir un relevé")));
        cmdErhebungAdd->SetEnabled(true);
    } else {
        lblXKoord->SetCaption(QString());
        lblYKoord->SetCaption(QString());
        lblBearbeiter->SetCaption(QString());
        cmdOk->SetEnabled(false);
        fraErhebung->SetCaption(DeFr(QString::fromUtf8("Erhebung wählen"), QString::fromUtf8("Choisir un relevé")));
        cmdErhebungAdd->SetEnabled(false);
    }
}

void frmAuswahl::cboUsDatum_Click()
{
    if (cboUsDatum->Text() == Leer) {
        cmdErhebungEdit->SetEnabled(false);
        cmdErhebungDelete->SetEnabled(false);
        cmdOk->SetEnabled(false);
        lblBearbeiter->SetCaption(QString());
        return;
    }
    // A read that another program's lock refused (at the sheet's opening) has
    // left the site's surveys closed: they are read again.
    if (!datErhebung.IsOpen())
        datErhebung.Refresh();
    // The date goes into the find as a value: a literal with a two-digit year
    // cannot carry a date that another program stored outside 1930 to 2029.
    const QString text = cboUsDatum->Text();
    const QDate datum = DatumLesen(text);
    datErhebung.FindFirst(Criteria{{"Datum", datum.isValid() ? QVariant(datum) : QVariant(text)}});
    BearbeiterZeigen();
    cmdErhebungEdit->SetEnabled(true);
    cmdErhebungDelete->SetEnabled(true);
    cmdOk->SetEnabled(true);
}

// The field worker of the current survey: first name, a blank, surname.
void frmAuswahl::BearbeiterZeigen()
{
    datBearbeiter.Refresh();
    // A Null worker number becomes 0 here and is searched like any other number.
    datBearbeiter.FindFirst("BearbeiterNr = " + QString::number(datErhebung.Value(3).toLongLong()));
    if (datBearbeiter.NoMatch()) {
        lblBearbeiter->SetCaption(QString());  // no such worker: show none rather than another one
        return;
    }
    lblBearbeiter->SetCaption(WertText(datBearbeiter.Value(3)) + " " + WertText(datBearbeiter.Value(2)));
}

void frmAuswahl::cboBearbeiterNr_Click()
{
    if (cboBearbeiterNr->Text() == Leer)
        return;
    // Moves datBearbeiter to the chosen worker and changes no label.
    datBearbeiter.Refresh();
    datBearbeiter.FindFirst("BearbeiterNr = " + QString::number(cboBearbeiterNr->Text().toInt()));
}

// Nothing below `ab` is offered until a choice at that level succeeds: the
// lists there may show another water body, site or survey than their data
// sources stand on, and the buttons would act on it. Each list's handler
// switches on again what its choice makes sure of.
void frmAuswahl::Unbestimmt(Ebene ab) noexcept
{
    try {
        QList<Control*> aus{cmdOk, cmdErhebungEdit, cmdErhebungDelete};
        lblBearbeiter->SetCaption(QString());
        if (ab <= Ebene::Stelle) {
            aus << cboUsDatum << cmdErhebungAdd << cmdUsEdit << cmdUsDelete;
            lblXKoord->SetCaption(QString());
            lblYKoord->SetCaption(QString());
        }
        if (ab <= Ebene::Gewaesser)
            aus << cboUsNr << cboUsName << cmdUsAdd << cmdGewaesserEdit << cmdGewaesserDelete;
        if (ab <= Ebene::Gewaesserlisten)
            aus << cboGewNrVELMAR << cboGewNrKt << cboGewName;
        for (Control* c : aus)
            c->SetEnabled(false);
    } catch (...) {
        // Switching controls off does not fail; nothing may hide the first failure.
    }
}
