// The query window's modes and layout, its grid and choice of columns, the
// hand-back of a survey through the selection window's lists, the exports of
// a query result, and the output dialog with its export of the current survey.
#include "reports/frmOutputWordExcel.h"
#include "tests/fixtures/XlsxReader.h"
#include "tests/test_query_helpers.h"
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>

class TestQueryWindow : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { processEvents(); }
    void browseLayout_data();
    void browseLayout();
    void exportLayout_data();
    void exportLayout();
    void gridColumns();
    void gridColumnsFit_data();
    void gridColumnsFit();
    void gridColumnsFollowTheRows();
    void gridFollowsTheRecord();
    void gridShowsTheCurrentRow();
    void handBack_data();
    void handBack();
    void handBackRefused();
    void cancelReturns_data();
    void cancelReturns();
    void exportQuery_data();
    void exportQuery();
    void dialogPresets_data();
    void dialogPresets();
    void currentSurvey_data();
    void currentSurvey();
    void dialogToQueryAndCancel();
    void sheetButtons_data();
    void sheetButtons();
};

namespace {

// The survey the selection window stands on: water body, site number, date.
QString auswahlText()
{
    const frmAuswahl& a = auswahl();
    return a.cboGewName->Text() + " " + a.cboUsNr->Text() + " " + a.cboUsDatum->Text();
}
// The survey open in the sheet when the window was opened (read under the fixture's locale).
QString vorher() { return "Thur 1 " + DatumText(QDate(2021, 7, 1)); }
QString vorherKopf() { return "1200 - SG-10 - Thur | 1 - Wil | " + DatumText(QDate(2021, 7, 1)); }

// Back on the protocol sheet, on the survey that was open before.
void zurueckAufVorher()
{
    QCOMPARE(auswahlText(), vorher());
    QCOMPARE(blattKopf(), vorherKopf());
    QVERIFY(!auswahl().Visible());
}

QStringList sichtbareSpalten(DataGrid& g)
{
    QStringList l;
    for (int i = 0; i < g.ColumnCount(); ++i)
        if (g.Columns(i).Visible())
            l << g.Columns(i).Caption();
    return l;
}

QString zelle(DataGrid& g, int zeile, int spalte) { return g.model()->index(zeile, spalte).data().toString(); }

// The grid row showing a site number and date; -1 when none does.
int zeileVon(DataGrid& g, const QString& usNr, const QDate& datum)
{
    for (int r = 0; r < g.model()->rowCount(); ++r)
        if (zelle(g, r, 3) == usNr && zelle(g, r, 7) == DatumText(datum))
            return r;
    return -1;
}

// A user's click on a row of the grid.
void klicken(DataGrid& g, int zeile)
{
    g.scrollTo(g.model()->index(zeile, 2));
    const QRect r = g.visualRect(g.model()->index(zeile, 2));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, r.center());
}

// A shown column of the grid as the user sees it: its width, and the widths
// its caption and its widest visible cell need to be drawn uncut (the text
// and the margins the style draws it within).
struct Spaltenmass {
    int spalte, breite, titel, zelle;
};

QList<Spaltenmass> masse(DataGrid& g)
{
    processEvents();
    const QStyle* s = g.style();
    const int titelRand = 2 * s->pixelMetric(QStyle::PM_HeaderMargin, nullptr, g.horizontalHeader());
    const int zellRand = 2 * (s->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1);
    QList<Spaltenmass> l;
    for (int c = 0; c < g.ColumnCount(); ++c) {
        if (!g.Columns(c).Visible())
            continue;
        Spaltenmass m{c, g.columnWidth(c),
                      g.horizontalHeader()->fontMetrics().horizontalAdvance(g.Columns(c).Caption()) + titelRand, 0};
        for (int r = 0; r < g.model()->rowCount(); ++r) {
            const int y = g.rowViewportPosition(r);
            if (y + g.rowHeight(r) > 0 && y < g.viewport()->height())
                m.zelle = std::max(m.zelle, g.fontMetrics().horizontalAdvance(zelle(g, r, c)) + zellRand);
        }
        l << m;
    }
    return l;
}

int gesamt(const QList<Spaltenmass>& l)
{
    int summe = 0;
    for (const Spaltenmass& m : l)
        summe += m.breite;
    return summe;
}

QString beschreibung(const QList<Spaltenmass>& l, int raum)
{
    QStringList t;
    for (const Spaltenmass& m : l)
        t << QStringLiteral("%1: %2 (caption %3, cells %4)").arg(m.spalte).arg(m.breite).arg(m.titel).arg(m.zelle);
    return t.join(QStringLiteral("; ")) + QStringLiteral("; room %1").arg(raum);
}

const QString LangerName = QString::fromUtf8("Oberhalb der Einmündung des Dorfbachs bei der alten Mühle");

} // namespace

void TestQueryWindow::browseLayout_data()
{
    QTest::addColumn<bool>("deutsch");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QStringList>("texte");  // fraGewaesser, optGewaesser(0), chkUs, cmdMinMaxDate, chkFeld(8), cmdEdit, cmdCancel
    QTest::newRow("German") << true << "Stammdatenabfrage"
                            << QStringList{"Gewässer / Untersuchungsstellen", "auswählen", "Untersuchungsstellen auflisten",
                                           "Maximale Zeitspanne", "Bearbeiter/-in", "ausgewählte Erhebung bearbeiten",
                                           "&Abbrechen"};
    QTest::newRow("French") << false << "Requête sur les données générales"
                            << QStringList{"Cours d'eau / Stations", "sélectionner", "Liste des stations",
                                           "Période de mesure maximale", "Opérateur/trice", "Éditer le relevé choisi",
                                           "&Annuler"};
}

void TestQueryWindow::browseLayout()
{
    QFETCH(bool, deutsch);
    QFETCH(QString, titel);
    QFETCH(QStringList, texte);
    QueryFixture fx;
    frmOutput& q = fx.abfrage(1, deutsch);
    QCOMPARE(q.Caption(), titel + gTitelZusatz);
    QCOMPARE((QStringList{q.fraGewaesser->Caption(), q.optGewaesser(0).Caption(), q.chkUs->Caption(),
                          q.cmdMinMaxDate->Caption(), q.chkFeld(8).Caption(), q.cmdEdit->Caption(),
                          q.cmdCancel->Caption()}),
             texte);
    QCOMPARE(q.lblAnzahlRecords->Caption(), deutsch ? anzahlText(4) : QString("4 enregistrements sélectionnés"));
    QVERIFY(q.CloseBoxRemoved());
    QCOMPARE(q.Width(), 7200);
    QCOMPARE(q.Height(), 9210);
    QCOMPARE(q.fraGewNr->Top(), 1810);
    QCOMPARE(q.lblExportProgress->Left(), 2880);
    QCOMPARE(q.lblExportProgress->Top(), 8370);
    QCOMPARE(q.lblExportProgress->Caption(), QString());
    QVERIFY(q.dgrMissingValues->isVisible() && q.fraFeldwahl->isVisible() && q.chkUs->isVisible());
    QVERIFY(fx.boxes.isEmpty());
}

void TestQueryWindow::exportLayout_data()
{
    QTest::addColumn<int>("modus");
    QTest::addColumn<bool>("deutsch");
    QTest::addColumn<QString>("titel");
    QTest::newRow("Word") << 2 << true << "Ausgabe nach MS-Word";
    QTest::newRow("Excel") << 3 << true << "Ausgabe nach MS-Excel";
    QTest::newRow("Word, French") << 2 << false << "Exporter vers MS-Word";
    QTest::newRow("Excel, French") << 3 << false << "Exporter vers MS-Excel";
}

void TestQueryWindow::exportLayout()
{
    QFETCH(int, modus);
    QFETCH(bool, deutsch);
    QFETCH(QString, titel);
    QueryFixture fx;
    frmOutput& q = fx.abfrage(modus, deutsch);
    QCOMPARE(q.Caption(), titel + gTitelZusatz);
    QCOMPARE(q.Height(), 4375);
    QVERIFY(!q.dgrMissingValues->isVisible() && !q.fraFeldwahl->isVisible() && !q.chkUs->isVisible());
    QCOMPARE(q.cmdEdit->Caption(), QString("Ok"));
    QCOMPARE((QList<int>{q.cmdEdit->Left(), q.cmdEdit->Top(), q.cmdEdit->Width(), q.cmdEdit->Height()}),
             (QList<int>{240, 3455, 1215, 420}));
    QCOMPARE(q.cmdCancel->Top(), 3455);
    QCOMPARE(q.lblAnzahlRecords->Top(), 3100);
    QCOMPARE(q.lstGewName->Height(), 1385);
    QCOMPARE(q.fraGewNr->Top(), 2235);
    QCOMPARE(q.lblExportProgress->Left(), 2220);
    QCOMPARE(q.lblExportProgress->Top(), 3455);
    // Complete surveys, every column of the joined row.
    QVERIFY(q.optErhebungen(2).Value());
    QVERIFY(q.datAbfrage.RecordSource().startsWith("SELECT * FROM " + QString(ErhebungJoin::FromKlausel)));
    QCOMPARE(q.datAbfrage.FieldCount(), int(ErhebungJoin::Spaltenzahl));
    QCOMPARE(q.datAbfrage.RecordCount(), 3);
    QCOMPARE(q.datParameters.DatabaseName().isEmpty(), modus == 2);
}

void TestQueryWindow::gridColumns()
{
    QueryFixture fx;
    frmOutput& q = fx.abfrage(1);
    DataGrid& g = *q.dgrMissingValues;
    QCOMPARE(g.ColumnCount(), 10);
    QCOMPARE(sichtbareSpalten(g), (QStringList{"Gew.-Name", "Us-Name", "Datum"}));
    // The water body's surveys by site number as text, then date.
    QCOMPARE(g.model()->rowCount(), 4);
    QStringList zeilen;
    for (int r = 0; r < 4; ++r)
        zeilen << zelle(g, r, 3) + " " + zelle(g, r, 4) + " " + zelle(g, r, 7);
    QCOMPARE(zeilen, (QStringList{"1 Wil 15.06.2020", "1 Wil 01.07.2021", "10 Gossau 05.07.2004",
                                  "2 Bischofszell 03.05.2019"}));

    // Coordinates show both columns, the field worker first name and surname.
    q.chkFeld(5).SetValue(1);
    q.chkFeld(8).SetValue(1);
    q.chkFeld(0).SetValue(1);
    QCOMPARE(sichtbareSpalten(g), (QStringList{"VELMAR-Nr.", "Gew.-Name", "Us-Name", "X-Koord", "Y-Koord", "Datum",
                                               "Vorname", "Nachname"}));
    QCOMPARE((QStringList{zelle(g, 0, 0), zelle(g, 0, 5), zelle(g, 0, 6), zelle(g, 0, 8), zelle(g, 0, 9)}),
             (QStringList{"1200", "720000", "255000", "Anna", "Muster"}));
    QCOMPARE(g.LeftCol(), 0);
    q.chkFeld(0).SetValue(0);

    // The site list hides date and worker and their boxes; leaving it shows them as the boxes say.
    q.chkFeld(7).SetValue(0);
    q.chkUs->SetValue(1);
    QCOMPARE(sichtbareSpalten(g), (QStringList{"Gew.-Name", "Us-Name", "X-Koord", "Y-Koord"}));
    QCOMPARE(g.model()->rowCount(), 3);
    QCOMPARE(g.Columns(7).DataField(), QString("Datum"));  // still bound by name; the site list has no date
    QCOMPARE(zelle(g, 0, 7), QString());
    q.chkUs->SetValue(0);
    QCOMPARE(sichtbareSpalten(g), (QStringList{"Gew.-Name", "Us-Name", "X-Koord", "Y-Koord", "Vorname", "Nachname"}));
    QCOMPARE(zelle(g, 0, 8), QString("Anna"));

    // French captions.
    q.Unload();
    processEvents();
    frmOutput& fr = fx.abfrage(1, false);
    fr.chkFeld(5).SetValue(1);
    fr.chkFeld(8).SetValue(1);
    QCOMPARE(sichtbareSpalten(*fr.dgrMissingValues),
             (QStringList{"Nom cours d'eau", "Nom station", "Coord. X", "Coord. Y", "Date", "Prénom", "Nom"}));
}

void TestQueryWindow::gridColumnsFit_data()
{
    QTest::addColumn<bool>("deutsch");
    QTest::addColumn<QString>("usName");     // a further site of Thur with a survey; "" none
    QTest::addColumn<QList<int>>("felder");  // field boxes ticked besides the three of the load
    QTest::addColumn<QList<int>>("gekuerzt"); // columns narrower than their widest cell
    QTest::addColumn<bool>("passt");         // all columns within the grid's width
    QTest::addColumn<int>("davor");          // surveys of a site listed before that one
    QTest::newRow("coordinates") << true << "" << QList<int>{5} << QList<int>{} << true << 0;
    QTest::newRow("coordinates, French") << false << "" << QList<int>{5} << QList<int>{} << true << 0;
    QTest::newRow("coordinates, a long site name: the widest gives way") << true << LangerName << QList<int>{5}
                                                                         << QList<int>{4} << true << 0;
    QTest::newRow("every column: too wide even at their captions, nothing cut, scrolled")
        << true << LangerName << QList<int>{0, 1, 3, 5, 8} << QList<int>{} << false << 30;
    QTest::newRow("a long list opens at its end: the rows there are measured")
        << true << QString::fromUtf8("Wynigen, unterhalb der Brücke") << QList<int>{} << QList<int>{} << true << 30;
}

// Each shown column fits its caption and the cells in view; within the grid's
// width when narrowing the widest toward their captions achieves it.
void TestQueryWindow::gridColumnsFit()
{
    QFETCH(bool, deutsch);
    QFETCH(QString, usName);
    QFETCH(QList<int>, felder);
    QFETCH(QList<int>, gekuerzt);
    QFETCH(bool, passt);
    QFETCH(int, davor);
    QueryFixture fx;
    const int uzwil = fx.addSite(fx.gewKt, "3", "Uzwil", 725000, 256000);
    for (int i = 0; i < davor; ++i)
        fx.addSurvey(uzwil, QDate(2000, 1, 1).addDays(i), fx.anna, 2);
    if (!usName.isEmpty())  // site 9 comes last in the list
        fx.addSurvey(fx.addSite(fx.gewKt, "9", usName, 725000, 256000), QDate(2011, 4, 1), fx.anna, 2);
    frmOutput& q = fx.abfrage(1, deutsch);
    for (int i : felder)
        q.chkFeld(i).SetValue(1);
    DataGrid& g = *q.dgrMissingValues;
    const QList<Spaltenmass> l = masse(g);
    const int raum = g.viewport()->width();
    const QString wie = beschreibung(l, raum);
    QCOMPARE(l.size(), 3 + felder.size() + int(felder.contains(5)) + int(felder.contains(8)));
    for (const Spaltenmass& m : l) {
        QVERIFY2(m.breite >= m.titel, qPrintable(wie));
        QVERIFY2((m.breite < m.zelle) == gekuerzt.contains(m.spalte), qPrintable(wie));
    }
    QVERIFY2((gesamt(l) <= raum) == passt, qPrintable(wie));
    // The current row, the last, stays in view above a scroll bar the widths brought.
    const int oben = g.rowViewportPosition(g.Row());
    QVERIFY2(oben >= 0 && oben + g.rowHeight(g.Row()) <= g.viewport()->height(), qPrintable(wie));
    if (passt) {
        // The date is seen whole without scrolling.
        QCOMPARE(g.horizontalScrollBar()->value(), 0);
        QVERIFY2(g.columnViewportPosition(7) + g.columnWidth(7) <= raum, qPrintable(wie));
    }
}

// After each refresh the columns fit the rows the new result shows.
void TestQueryWindow::gridColumnsFollowTheRows()
{
    QueryFixture fx;
    fx.addSurvey(fx.addSite(fx.gewKt, "3", "Uzwil beim Dorfbach", 725000, 256000), QDate(2011, 4, 1), fx.anna, 1);
    frmOutput& q = fx.abfrage(1);
    DataGrid& g = *q.dgrMissingValues;
    const int raum = g.viewport()->width();
    QList<int> breiten;
    for (int status : {2, 0}) {
        q.optErhebungen(status).SetValue(true);
        const QList<Spaltenmass> l = masse(g);
        for (const Spaltenmass& m : l)
            QVERIFY2(m.breite >= std::max(m.titel, m.zelle) && gesamt(l) <= raum, qPrintable(beschreibung(l, raum)));
        breiten << g.columnWidth(4);
    }
    // The incomplete survey's longer site name came into the list with "alle".
    QVERIFY(breiten[1] > breiten[0]);
    // The site list fits its own rows.
    q.chkFeld(5).SetValue(1);
    q.chkUs->SetValue(1);
    const QList<Spaltenmass> l = masse(g);
    QCOMPARE(l.size(), 4);
    for (const Spaltenmass& m : l)
        QVERIFY2(m.breite >= std::max(m.titel, m.zelle), qPrintable(beschreibung(l, raum)));
}

void TestQueryWindow::gridFollowsTheRecord()
{
    QueryFixture fx;
    frmOutput& q = fx.abfrage(1);
    DataGrid& g = *q.dgrMissingValues;
    // The count moved to the last record; the grid shows it as the current row.
    QCOMPARE(q.datAbfrage.AbsolutePosition(), 3);
    QCOMPARE(g.Row(), 3);
    QCOMPARE(g.currentIndex().row(), 3);
    // A row the user clicks becomes the current record.
    klicken(g, 1);
    QCOMPARE(q.datAbfrage.AbsolutePosition(), 1);
    QCOMPARE(g.Columns(7).Text(), DatumText(QDate(2021, 7, 1)));
    // A new result is shown whole.
    q.optGewaesser(1).SetValue(true);
    QCOMPARE(g.model()->rowCount(), 8);
    QCOMPARE(g.Row(), 7);
}

// A result longer than the grid, listed anew while the window is open: the
// current row, the one the edit button hands back, is in view and marked.
void TestQueryWindow::gridShowsTheCurrentRow()
{
    QueryFixture fx;
    const int stelle = fx.addSite(fx.gewKt, "3", "Uzwil", 725000, 256000);
    for (int i = 0; i < 30; ++i)
        fx.addSurvey(stelle, QDate(2000, 1, 1).addDays(i), fx.anna, 2);
    frmOutput& q = fx.abfrage(1);
    DataGrid& g = *q.dgrMissingValues;
    for (int status : {1, 0}) {
        q.optErhebungen(status).SetValue(true);
        const int letzte = g.model()->rowCount() - 1;
        QCOMPARE(g.Row(), letzte);
        QCOMPARE(g.currentIndex().row(), letzte);
        QVERIFY(g.selectionModel()->isRowSelected(letzte, {}));
        const int oben = g.rowViewportPosition(letzte);
        QVERIFY2(oben >= 0 && oben + g.rowHeight(letzte) <= g.viewport()->height(),
                 qPrintable(QStringLiteral("row %1 at %2, grid %3 high").arg(letzte).arg(oben).arg(g.viewport()->height())));
    }
}

void TestQueryWindow::handBack_data()
{
    QTest::addColumn<QString>("gewName");
    QTest::addColumn<QString>("usNr");
    QTest::addColumn<QDate>("datum");
    QTest::addColumn<QString>("velmar");   // what the selection window's lists show afterwards
    QTest::addColumn<QString>("gewNrKt");
    QTest::addColumn<QString>("usName");
    QTest::newRow("another site, national number") << "Thur" << "2" << QDate(2019, 5, 3) << "1200" << "SG-10" << "Bischofszell";
    QTest::newRow("cantonal number only") << "Sitter" << "A" << QDate(2018, 3, 10) << "0" << "SG-20" << "St. Gallen";
    QTest::newRow("shared name, cantonal number") << "Bach" << "B1" << QDate(2017, 8, 1) << "0" << "SG-30" << "Gams";
    QTest::newRow("shared name, national number") << "Bach" << "B2" << QDate(2016, 9, 9) << "2300" << "" << "Sax";
    QTest::newRow("no number, by its name") << "Necker" << "N1" << QDate(2015, 4, 4) << "0" << "" << "Brunnadern";
}

void TestQueryWindow::handBack()
{
    QFETCH(QString, gewName);
    QFETCH(QString, usNr);
    QFETCH(QDate, datum);
    QFETCH(QString, velmar);
    QFETCH(QString, gewNrKt);
    QFETCH(QString, usName);
    QueryFixture fx;
    frmOutput& q = fx.abfrage(1);
    q.optGewaesser(1).SetValue(true);
    const int zeile = zeileVon(*q.dgrMissingValues, usNr, datum);
    QVERIFY(zeile >= 0);
    klicken(*q.dgrMissingValues, zeile);
    q.cmdEdit->PerformClick();
    processEvents();

    QVERIFY(!frmOutput::isLoaded());
    QCOMPARE(auswahlText(), gewName + " " + usNr + " " + DatumText(datum));
    QCOMPARE(auswahl().cboGewNrVELMAR->Text(), velmar);
    QCOMPARE(auswahl().cboGewNrKt->Text(), gewNrKt);
    // The selection window stands on that survey: the sheet opens on it.
    const int id = fx.scalar("SELECT e.ErhebungID FROM tblErhebung e JOIN tblUntersuchungsstelle u ON u.UsID = e.UsID "
                             "WHERE u.UsNr = ?1 AND e.Datum = ?2",
                             {usNr, datum.toString(Qt::ISODate)}).toInt();
    QCOMPARE(auswahl().datErhebung.Value(0).toInt(), id);
    QCOMPARE(blattKopf(), velmar + " - " + gewNrKt + " - " + gewName + " | " + usNr + " - " + usName + " | " +
                              DatumText(datum));
    QVERIFY(ausserPruefung(fx.boxes).isEmpty());  // the sheet opened on the survey checks it
}

void TestQueryWindow::handBackRefused()
{
    QueryFixture fx;
    // Two water bodies of one name without any number: the lists cannot tell them apart.
    fx.addGewaesser("Weiher", 0, 17, QVariant());
    const int zweiter = fx.addGewaesser("Weiher", 0, 17, QVariant());
    fx.addSurvey(fx.addSite(fx.kt(zweiter), "W2", "Wald"), QDate(2014, 2, 2), fx.anna, 1);
    frmOutput& q = fx.abfrage(1);
    q.optGewaesser(1).SetValue(true);
    klicken(*q.dgrMissingValues, zeileVon(*q.dgrMissingValues, "W2", QDate(2014, 2, 2)));
    q.cmdEdit->PerformClick();  // the number chooser is answered with its first row

    QCOMPARE(fx.boxes.size(), 1);
    QVERIFY(fx.boxes[0].critical());
    QVERIFY(frmOutput::isLoaded() && q.Visible());
    QCOMPARE(auswahlText(), vorher());
}

void TestQueryWindow::cancelReturns_data()
{
    QTest::addColumn<int>("modus");
    QTest::newRow("browse") << 1;
    QTest::newRow("Word") << 2;
    QTest::newRow("Excel") << 3;
}

void TestQueryWindow::cancelReturns()
{
    QFETCH(int, modus);
    QueryFixture fx;
    frmOutput& q = fx.abfrage(modus);
    q.optGewaesser(1).SetValue(true);
    q.cmdCancel->PerformClick();
    processEvents();
    QVERIFY(!frmOutput::isLoaded());
    zurueckAufVorher();
    QVERIFY(!gWordApp && !gExcelApp);
    QVERIFY(fx.ausgaben().isEmpty());
    QVERIFY(fx.shellCalls.isEmpty());
}

void TestQueryWindow::exportQuery_data()
{
    QTest::addColumn<int>("modus");
    QTest::addColumn<QString>("sprache");
    QTest::newRow("Word, German") << 2 << "de";
    QTest::newRow("Word, French") << 2 << "fr";
    QTest::newRow("Excel, German") << 3 << "de";
    QTest::newRow("Excel, French") << 3 << "fr";
}

void TestQueryWindow::exportQuery()
{
    QFETCH(int, modus);
    QFETCH(QString, sprache);
    QueryFixture fx;
    frmOutput& q = fx.abfrage(modus);
    gAusgabeSprache = sprache;
    QSignalSpy berichte(&q, &frmOutput::Fortschritt);
    QStringList gezeigt;  // the progress label at each report
    QObject::connect(&q, &frmOutput::Fortschritt, [&] { gezeigt << q.lblExportProgress->Caption(); });
    q.cmdEdit->PerformClick();
    processEvents();

    // Every listed survey, one report before each; the window gone, the sheet's survey kept.
    QCOMPARE(berichte.size(), 3);
    QCOMPARE(berichte.last(), (QVariantList{3, 3}));
    QCOMPARE(gezeigt, (QStringList{"1 / 3", "2 / 3", "3 / 3"}));
    QVERIFY(!frmOutput::isLoaded());
    zurueckAufVorher();
    QCOMPARE(fx.shellCalls.size(), 1);
    const QString datei = fx.shellCalls[0].target;
    QVERIFY(fx.ausgaben().contains(datei));
    const QStringList stellen{"1", "10", "2"};  // the complete surveys of Thur, by site number as text
    if (modus == 2) {
        QVERIFY(!gWordApp);  // shown, then let go
        QVERIFY(QFileInfo(datei).fileName().startsWith(sprache == "de" ? "Protokollblatt_" : "Formulaire_"));
        const DocxReader doc(datei);
        QVERIFY2(doc.gueltig(), qPrintable(doc.fehler()));
        QStringList gelesen;
        for (const DocxAbschnitt& a : doc.abschnitte())
            gelesen << a.feld("txtUsNr")->text;
        QCOMPARE(gelesen, stellen);
    } else {
        QVERIFY(gExcelApp && gExcelApp->Visible());
        const XlsxReader mappe(datei);
        QVERIFY2(mappe.ok(), qPrintable(mappe.error()));
        QCOMPARE(mappe.value("A1").toString(), QString(sprache == "de" ? "Kanton" : "Canton"));
        QCOMPARE(mappe.lastRow(), 5);
        QCOMPARE((QStringList{mappe.value("F3").toString(), mappe.value("F4").toString(), mappe.value("F5").toString()}),
                 stellen);
    }
    QVERIFY(ausserPruefung(fx.boxes).isEmpty());  // the sheet opened on the survey checks it
}

void TestQueryWindow::dialogPresets_data()
{
    QTest::addColumn<int>("ziel");
    QTest::addColumn<bool>("deutsch");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<int>("bereich");
    QTest::addColumn<QStringList>("texte");  // fraOutputRange, its two options, fraSpracheWord, cmdCancel
    const QStringList de{"Welche Erhebung(en)?", "Aktuelle", "Abfrage", "Sprache", "&Abbrechen"};
    const QStringList fr{"Quel(s) relevé(s)?", "Actuel", "Requête", "Langue", "&Annuler"};
    QTest::newRow("Word") << 2 << true << "Ausgabe nach Word" << 0 << de;
    QTest::newRow("Excel") << 3 << true << "Ausgabe nach Excel" << 1 << de;
    QTest::newRow("Word, French") << 2 << false << "Exporter vers Word" << 0 << fr;
    QTest::newRow("Excel, French") << 3 << false << "Exporter vers Excel" << 1 << fr;
}

void TestQueryWindow::dialogPresets()
{
    QFETCH(int, ziel);
    QFETCH(bool, deutsch);
    QFETCH(QString, titel);
    QFETCH(int, bereich);
    QFETCH(QStringList, texte);
    QueryFixture fx;
    fx.gestartet(deutsch);
    gAusgabeZiel = quint8(ziel);
    gAusgabeSprache.clear();
    frmOutputWordExcel& d = frmOutputWordExcel::instance();
    d.Show();
    QCOMPARE(d.Caption(), titel + gTitelZusatz);
    QVERIFY(d.optOutputRange(bereich).Value() && !d.optOutputRange(1 - bereich).Value());
    // The output language starts as the user interface's.
    QVERIFY(d.optSpracheWord(deutsch ? 0 : 1).Value());
    QCOMPARE(gAusgabeSprache, QString(deutsch ? "de" : "fr"));
    QCOMPARE((QStringList{d.fraOutputRange->Caption(), d.optOutputRange(0).Caption(), d.optOutputRange(1).Caption(),
                          d.fraSpracheWord->Caption(), d.cmdCancel->Caption()}),
             texte);
    QCOMPARE((QStringList{d.optSpracheWord(0).Caption(), d.optSpracheWord(1).Caption(), d.cmdOk->Caption()}),
             (QStringList{"Deutsch", "Français", "&Ok"}));
    QVERIFY(d.CloseBoxRemoved());
    QCOMPARE(d.Width(), 3675);
    QCOMPARE(d.Height(), 1920);
    d.optSpracheWord(1 - (deutsch ? 0 : 1)).SetValue(true);
    QCOMPARE(gAusgabeSprache, QString(deutsch ? "fr" : "de"));
}

void TestQueryWindow::currentSurvey_data()
{
    QTest::addColumn<int>("ziel");
    QTest::newRow("Word") << 2;
    QTest::newRow("Excel") << 3;
}

void TestQueryWindow::currentSurvey()
{
    QFETCH(int, ziel);
    QueryFixture fx;
    fx.gestartet(false);  // the user interface French, the output German
    gAusgabeZiel = quint8(ziel);
    frmOutputWordExcel& d = frmOutputWordExcel::instance();
    d.Show();
    d.optOutputRange(0).SetValue(true);
    d.optSpracheWord(0).SetValue(true);
    // The export of the current survey reports its progress nowhere: no query window loads.
    QVERIFY(!frmOutput::isLoaded());
    d.cmdOk->PerformClick();
    processEvents();

    QVERIFY(!frmOutput::isLoaded());
    QVERIFY(!frmOutputWordExcel::isLoaded());
    zurueckAufVorher();
    QCOMPARE(gSprache, QString("fr"));
    QCOMPARE(fx.shellCalls.size(), 1);
    const QString datei = fx.shellCalls[0].target;
    if (ziel == 2) {
        QVERIFY(gWordApp && gWordApp->Visible());  // kept for the next export of this opening
        QVERIFY(QFileInfo(datei).fileName().startsWith("Protokollblatt_"));
        const DocxReader doc(datei);
        QCOMPARE(doc.abschnitte().size(), 1);
        QCOMPARE(doc.abschnitte()[0].feld("txtDatum")->text, DatumText(QDate(2021, 7, 1)));
    } else {
        QVERIFY(gExcelApp && gExcelApp->Visible());
        const XlsxReader mappe(datei);
        QCOMPARE(mappe.value("A1").toString(), QString("Kanton"));
        QCOMPARE(mappe.lastRow(), 3);
        QCOMPARE(mappe.value("G3").toString(), QString("Wil"));
    }
    QVERIFY(ausserPruefung(fx.boxes).isEmpty());  // the sheet opened on the survey checks it
}

void TestQueryWindow::dialogToQueryAndCancel()
{
    QueryFixture fx;
    fx.gestartet();
    for (int ziel : {2, 3}) {
        gAusgabeZiel = quint8(ziel);
        QVERIFY(!frmOutput::isLoaded());
        frmOutputWordExcel::instance().Show();
        frmOutputWordExcel::instance().optOutputRange(1).SetValue(true);
        frmOutputWordExcel::instance().cmdOk->PerformClick();
        processEvents();
        QVERIFY(!frmOutputWordExcel::isLoaded());
        QVERIFY(frmOutput::isLoaded() && frmOutput::instance().Visible());
        QCOMPARE(frmOutput::instance().Height(), 4375);
        QVERIFY(frmOutput::instance().optGewaesser(0).Value());
        frmOutput::instance().cmdCancel->PerformClick();
        processEvents();
        QVERIFY(!frmOutput::isLoaded());
        zurueckAufVorher();
    }
    // Cancel in the dialog: back to the sheet, nothing written.
    frmOutputWordExcel::instance().Show();
    frmOutputWordExcel::instance().cmdCancel->PerformClick();
    processEvents();
    QVERIFY(!frmOutputWordExcel::isLoaded());
    zurueckAufVorher();
    QVERIFY(fx.ausgaben().isEmpty());
}

void TestQueryWindow::sheetButtons_data()
{
    QTest::addColumn<int>("knopf");
    QTest::addColumn<bool>("weiter");  // the answer to the check's question on the incomplete survey
    for (int k : {3, 4, 5}) {
        QTest::newRow(qPrintable(QString("button %1, Yes").arg(k))) << k << true;
        QTest::newRow(qPrintable(QString("button %1, No").arg(k))) << k << false;
    }
}

// The sheet's query and output buttons: the check first; on Yes the survey is
// saved, the sheet closes and the window opens; the way back ends on the sheet.
void TestQueryWindow::sheetButtons()
{
    QFETCH(int, knopf);
    QFETCH(bool, weiter);
    QueryFixture fx;
    fx.gestartet().cmdOk->PerformClick();
    frmProtokollblatt& b = frmProtokollblatt::instance();
    QVERIFY(b.Visible());
    gWordApp = std::make_shared<OfficeApp>();
    gExcelApp = std::make_shared<OfficeApp>();
    fx.exec("UPDATE tblErhebung SET ErhebungStatus = 0");  // the save writes the status again
    fx.clearBoxes();
    fx.answer(weiter ? vbYes : vbNo);
    b.Toolbar1->ClickButton(knopf);
    processEvents();

    QCOMPARE(fx.boxes.size(), 1);  // the survey is incomplete: the question
    QVERIFY(fx.boxes[0].yesNo() && fx.boxes[0].text.endsWith("Weiterfahren?"));
    const int status = fx.scalar("SELECT ErhebungStatus FROM tblErhebung WHERE Datum = '2021-07-01'").toInt();
    if (!weiter) {
        QVERIFY(frmProtokollblatt::isLoaded() && b.Visible());
        QVERIFY(!frmOutput::isLoaded() && !frmOutputWordExcel::isLoaded());
        QCOMPARE(status, 0);
        QVERIFY(gWordApp && gExcelApp);
        QCOMPARE(int(gAusgabeZiel), knopf == 3 ? 0 : knopf - 2);
        return;
    }
    QCOMPARE(status, 1);
    QVERIFY(!frmProtokollblatt::isLoaded());
    QCOMPARE(int(gAusgabeZiel), knopf - 2);
    fx.clearBoxes();
    if (knopf == 3) {
        QVERIFY(frmOutput::instance().Visible());
        QCOMPARE(frmOutput::instance().Caption(), "Stammdatenabfrage" + gTitelZusatz);
        QVERIFY(gWordApp && gExcelApp);
        QVERIFY(!gPruefungAussetzen);
        frmOutput::instance().cmdCancel->PerformClick();
        processEvents();
        QCOMPARE(ausserPruefung(fx.boxes).size(), 0);
        QCOMPARE(fx.boxes.size(), 1);  // the sheet checks the survey it opens on
    } else {
        frmOutputWordExcel& d = frmOutputWordExcel::instance();
        QVERIFY(d.Visible());
        QCOMPARE(d.Caption(), (knopf == 4 ? "Ausgabe nach Word" : "Ausgabe nach Excel") + gTitelZusatz);
        QVERIFY(d.optOutputRange(knopf == 4 ? 0 : 1).Value());
        QVERIFY(gPruefungAussetzen);
        // The reference of this output is let go, the other kept.
        QCOMPARE(bool(gWordApp), knopf == 5);
        QCOMPARE(bool(gExcelApp), knopf == 4);
        d.cmdCancel->PerformClick();
        processEvents();
        QVERIFY(fx.boxes.isEmpty());  // back without the check
    }
    zurueckAufVorher();
}

QTEST_MAIN(TestQueryWindow)
#include "test_query_window.moc"
