// The joined survey row in both forms, and the progress report of the exports.
#include "data/DataSource.h"
#include "reports/ErhebungJoin.h"
#include "reports/frmOutput.h"
#include "tests/test_selection_helpers.h"
#include <QtTest>

using namespace ErhebungJoin;

// Every case builds its own Fixture, so nothing stored by one reaches the next. The row tests add
// surveys, open a join query on the fixture's database through a DataSource and compare what comes
// back; the progress test uses only the output window.
class TestReportsJoin : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this after each test function and each data row, so events still queued are
    // handled before the next one starts.
    void cleanup() { processEvents(); }
    void positions();
    void oneRowForm_data();
    void oneRowForm();
    void oneRowFormOfTheSelection();
    void queryFormOrderAndMissingPartners();
    void progress();
};

namespace {

// The index in the returned list equals the column position in the result, which lets positions()
// look a name up by enumerator.
QStringList feldNamen(DataSource& ds)
{
    QStringList l;
    for (int i = 0; i < ds.FieldCount(); ++i)
        l << ds.FieldName(i);
    return l;
}

} // namespace

void TestReportsJoin::positions()
{
    Fixture fx;
    const int gew = fx.addGewaesser("Thur", 1200, 17, "SG-10");
    // addGewaesser returns the GewID, but a site hangs on the water's row in tblGewKt, so that
    // row's key has to be fetched first.
    const int kt = fx.scalar("SELECT GewKtID FROM tblGewKt WHERE GewID = ?1", {gew}).toInt();
    const int us = fx.addSite(kt, "1", "Wil", 720000, 255000);
    const int anna = fx.addWorker("Anna", "Muster");
    fx.addSurvey(us, QDate(2004, 7, 5), anna, 2);

    DataSource ds;
    Oeffnen(ds, fx.dbPath(), Einzeilig(17, gew, "1", QDate(2004, 7, 5)));
    QCOMPARE(ds.RecordCount(), 1);
    // The enumerators are plain column positions. A column added to or dropped from one of the
    // joined tables shifts the columns behind it, and this count is the first check to notice.
    QCOMPARE(ds.FieldCount(), int(Spaltenzahl));
    const QStringList namen = feldNamen(ds);
    // Each table's columns in the table order of the clause; survey column k at 22 + k.
    const QList<std::pair<int, QString>> erwartet = {
        {KtNr, "KtNr"},           {KtKurz, "KtKurz"},          {GewID, "GewID"},
        {GewNrVELMAR, "GewNrVELMAR"}, {GewKtID, "GewKtID"},    {GewNrKt, "GewNrKt"},
        {GewKtStatus, "GewKtStatus"}, {UsID, "UsID"},          {UsNr, "UsNr"},
        {UsYKoord, "UsYKoord"},   {BearbeiterNr, "BearbeiterNr"}, {BearbeiterVorname, "BearbeiterVorname"},
        {Erhebung, "ErhebungID"}, {Datum, "Datum"},             {Bem, "Bem"},
        {ErhebungSpalte(6), "Stroemung"}, {TruebungBem, "TruebungBem"}, {VerfaerbungArt, "VerfaerbungArt"},
        {FeststoffeBem, "FeststoffeBem"}, {ErhebungStatus, "ErhebungStatus"}};
    // By the rule above, ErhebungSpalte(6) stands at 22 + 6 = 28 and has to be named Stroemung
    // there.
    for (const auto& [pos, name] : erwartet)
        QCOMPARE(namen.at(pos), name);
    // The pairs the join makes equal.
    for (const auto& [a, b] : {std::pair{GewID, GewKtGewID}, {KtNr, GewKtKtNr}, {UsID, ErhebungUsID},
                               {BearbeiterNr, ErhebungBearbeiterNr}})
        QCOMPARE(ds.Value(a), ds.Value(b));
    QCOMPARE(ds.Value(Datum).toDate(), QDate(2004, 7, 5));
    QCOMPARE(ds.Value(ErhebungStatus).toInt(), 2);
}

// The column literal holds what the SQL text must contain for the date: month without a leading
// zero, then day and year in two digits, so 5 July 2004 gives #7/05/04#. The rows 1930 and 2029
// are the two ends of the range written this way; a day outside it is bound as ?2 instead.
void TestReportsJoin::oneRowForm_data()
{
    QTest::addColumn<QString>("usNr");
    QTest::addColumn<QDate>("datum");
    QTest::addColumn<QString>("literal");
    QTest::newRow("apostrophe in the site number") << "O'Brien-3" << QDate(2004, 7, 5) << "#7/05/04#";
    QTest::newRow("last year") << "Ost-B" << QDate(2029, 12, 31) << "#12/31/29#";
    QTest::newRow("first year") << "West-C" << QDate(1930, 1, 1) << "#1/01/30#";
    // Stored by another program: no literal of two-digit years can carry it.
    QTest::newRow("before the survey years") << "Nord-D" << QDate(1925, 6, 1) << "?2";
    QTest::newRow("after the survey years") << "Nord-E" << QDate(2030, 1, 1) << "?2";
}

void TestReportsJoin::oneRowForm()
{
    QFETCH(QString, usNr);
    QFETCH(QDate, datum);
    QFETCH(QString, literal);
    Fixture fx;
    const int gew = fx.addGewaesser("Thur", 1200, 17, "SG-10");
    const int kt = fx.scalar("SELECT GewKtID FROM tblGewKt WHERE GewID = ?1", {gew}).toInt();
    const int anna = fx.addWorker("Anna", "Muster");
    const int us = fx.addSite(kt, usNr, "Wil");
    const int gesucht = fx.addSurvey(us, datum, anna);
    // Two near misses: the same site one day earlier, and the same day at a site whose number only
    // begins with the wanted one. A single record further down proves that date and full site
    // number both restrict the query.
    fx.addSurvey(us, datum.addDays(-1), anna);
    fx.addSurvey(fx.addSite(kt, usNr + "x", "Wil"), datum, anna);

    const Abfrage a = Einzeilig(17, gew, usNr, datum);
    QVERIFY(a.sql.contains(literal));
    QVERIFY(!a.sql.contains(usNr));  // the site number is a bound value
    DataSource ds;
    Oeffnen(ds, fx.dbPath(), a);
    QCOMPARE(ds.RecordCount(), 1);
    QCOMPARE(ds.Value(Erhebung).toInt(), gesucht);
    QCOMPARE(ds.Value(UsNr).toString(), usNr);

    // Another canton, or no date at all, finds nothing.
    Oeffnen(ds, fx.dbPath(), Einzeilig(1, gew, usNr, datum));
    QCOMPARE(ds.RecordCount(), 0);
    // An invalid QDate must match no row; dropping the date condition instead would return both
    // surveys of the site.
    Oeffnen(ds, fx.dbPath(), Einzeilig(17, gew, usNr, QDate()));
    QCOMPARE(ds.RecordCount(), 0);
}

void TestReportsJoin::oneRowFormOfTheSelection()
{
    Fixture fx;
    fx.addSampleData();
    frmAuswahl& w = imKanton("St. Gallen");
    // AktuelleErhebung takes no arguments, so the three boxes must be filled before it is called.
    // They are set from the water down to the site and its date.
    w.cboGewName->SetText("Thur");
    w.cboUsNr->SetText("1");
    w.cboUsDatum->SetText(DatumText(QDate(2021, 7, 1)));
    DataSource ds;
    Oeffnen(ds, fx.dbPath(), AktuelleErhebung());
    QCOMPARE(ds.RecordCount(), 1);
    QCOMPARE(ds.Value(GewName).toString(), QString("Thur"));
    QCOMPARE(ds.Value(UsName).toString(), QString("Wil"));
    QCOMPARE(ds.Value(Datum).toDate(), QDate(2021, 7, 1));
    QCOMPARE(ds.Value(BearbeiterVorname).toString(), QString("Beat"));
}

void TestReportsJoin::queryFormOrderAndMissingPartners()
{
    Fixture fx;
    const int anna = fx.addWorker("Anna", "Muster");
    const int thur = fx.addGewaesser("Thur", 1200, 17, "SG-10");
    const int thurKt = fx.scalar("SELECT GewKtID FROM tblGewKt WHERE GewID = ?1", {thur}).toInt();
    const int aach = fx.addGewaesser("Aach", 0, 17, "SG-1");
    const int aachKt = fx.scalar("SELECT GewKtID FROM tblGewKt WHERE GewID = ?1", {aach}).toInt();
    // The numbers are added out of order and sort as text: "10" comes before "9", and "9" before
    // "A1". Likewise Thur is added before Aach and 2011 before 2009, so insertion order cannot
    // pass for the wanted order.
    for (const char* nr : {"9", "A1", "10"})
        fx.addSurvey(fx.addSite(thurKt, nr, "Ort"), QDate(2010, 5, 1), anna, 2);
    const int aachUs = fx.addSite(aachKt, "5", "Ort");
    fx.addSurvey(aachUs, QDate(2011, 5, 1), anna, 2);
    fx.addSurvey(aachUs, QDate(2009, 5, 1), anna, 2);
    // A survey without a field worker, and one of another canton, are in no export.
    fx.exec("INSERT INTO tblErhebung (UsID, Datum, BearbeiterNr) VALUES (?1, '2012-01-01', NULL)", {aachUs});
    // This survey has the same worker, status and date as the Thur ones, so only its canton, 1
    // instead of 17, can keep it out.
    const int zh = fx.addGewaesser("Limmat", 0, 1, "ZH-1");
    const int zhKt = fx.scalar("SELECT GewKtID FROM tblGewKt WHERE GewID = ?1", {zh}).toInt();
    fx.addSurvey(fx.addSite(zhKt, "1", "Ort"), QDate(2010, 5, 1), anna, 2);

    // The extra condition is spliced in behind the canton condition, hence its leading AND. The
    // surveys above were stored with status 2 and pass the test for more than 1.
    const QString sql = AbfrageSql("*", 17, "AND ((tblErhebung.ErhebungStatus)>1) ", "", "");
    QVERIFY(sql.startsWith("SELECT * FROM " + QString(FromKlausel) + " Where (((tblGewKt.KtNr) = 17) AND"));
    QVERIFY(sql.endsWith(") ORDER BY tblGewaesser.GewName, tblUntersuchungsstelle.UsNr, tblErhebung.Datum"));
    DataSource ds;
    Oeffnen(ds, fx.dbPath(), {sql, {}});
    QStringList reihe;
    // The rows are collected in the order delivered, since the comparison below checks sorting as
    // well as content.
    for (ds.MoveFirst(); !ds.Eof(); ds.MoveNext())
        reihe << ds.Value(GewName).toString() + " " + ds.Value(UsNr).toString() + " " +
                     ds.Value(Datum).toDate().toString("yyyy");
    QCOMPARE(reihe, QStringList({"Aach 5 2009", "Aach 5 2011", "Thur 10 2010", "Thur 9 2010", "Thur A1 2010"}));
}

void TestReportsJoin::progress()
{
    Fixture fx;
    // This has to come before the first call of instance(), which loads the window.
    QVERIFY(!frmOutput::isLoaded());
    // A report while the window is closed loads it hidden.
    frmOutput::instance().ExportProgress(3, 12);
    QVERIFY(frmOutput::isLoaded());
    frmOutput& w = frmOutput::instance();
    QVERIFY(!w.Visible());
    QCOMPARE(w.lblExportProgress->Caption(), QString("3 / 12"));
    w.ExportProgress(12, 12);
    QCOMPARE(w.lblExportProgress->Caption(), QString("12 / 12"));
    QCOMPARE(w.lblExportProgress->Width(), 2775);
    QCOMPARE(w.lblExportProgress->Height(), 240);
    QVERIFY(w.lblExportProgress->font().bold());
    // alignment() may carry vertical flags too, so the horizontal one is masked out before
    // comparing.
    QCOMPARE(w.lblExportProgress->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    QCOMPARE(w.lblExportProgress->palette().color(QPalette::WindowText), QColor(Qt::blue));
    // Each loading starts empty.
    w.Unload();
    // Whatever the unloading left in the event queue runs here. After that the window is fetched
    // anew through instance(), because w refers to the one that was unloaded.
    processEvents();
    QCOMPARE(frmOutput::instance().lblExportProgress->Caption(), QString());
    QVERIFY(frmOutput::instance().CloseBoxRemoved());
}

QTEST_MAIN(TestReportsJoin)
#include "test_reports_join.moc"
