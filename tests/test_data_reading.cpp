// Data sources reading real SQLite files: moves, counts, empty results, value
// types, and the windows' own queries run as they are written.
#include "tests/test_data_helpers.h"
#include <QDate>
#include <QtTest>

// Runs SQL through DataSource against real SQLite files and compares positions, counts, column
// names and value types with what the seed and the sample rows give. A test builds its own Db,
// most of them fill it with sample(), and one or more data sources then read the file by its path.
// The class holds no state, so the tests can run in any order. Within a test the Db is declared
// before its data sources: locals are destroyed in reverse order, so the sources are gone before
// Db closes the connections.
class TestDataReading : public QObject {
    Q_OBJECT
private slots:
    void movesAndRecordCount();
    void emptyResult();
    void valueTypes();
    void selectionQueriesRunUnchanged();
    void joinedSurveyRowHas109Columns();
    void queryWindowTextsRun();
    void missingValuesView();
};

void TestDataReading::movesAndRecordCount()
{
    Db d;
    d.sample();
    DataSource ds;
    openSource(ds, d.path, "SELECT * FROM tblKanton ORDER BY KtName");
    QVERIFY(!ds.Bof() && !ds.Eof());
    QCOMPARE(ds.Value("KtName").toString(), QString("Aargau"));
    ds.MoveLast();
    QCOMPARE(ds.RecordCount(), 26);
    QCOMPARE(ds.Value("KtName").toString(), QString("Zürich"));
    // One step past the last record is allowed and sets Eof; reading a value there throws instead
    // of returning an empty one.
    ds.MoveNext();
    QVERIFY(ds.Eof());
    QVERIFY_THROWS_EXCEPTION(DbError, ds.Value(0));
    ds.MoveFirst();
    ds.MovePrevious();
    QVERIFY(ds.Bof());
    // Move counts from the current place. Before the first record that place acts as -1, so
    // Move(3) gives -1 + 3 = 2, the third record, as AbsolutePosition counts from 0.
    ds.Move(3);
    QCOMPARE(ds.AbsolutePosition(), 2);
    // Overshooting does not throw: 2 + 100 lies beyond the last position, 25, and ends at Eof.
    ds.Move(100);
    QVERIFY(ds.Eof());
    // Reading the result and stepping over it by names and positions.
    ds.MoveFirst();
    int n = 0;
    while (!ds.Eof()) {
        QCOMPARE(ds.Fields(0).Value(), ds.Fields("KtNr").Value());
        ++n;
        ds.MoveNext();
    }
    QCOMPARE(n, 26);
    // A closed result has no records until it is refreshed again.
    ds.Close();
    // A closed source reports Bof and Eof together, just as an empty result does. MoveFirst tells
    // them apart: it throws here but is allowed in emptyResult().
    QVERIFY(!ds.IsOpen() && ds.Bof() && ds.Eof());
    QVERIFY_THROWS_EXCEPTION(DbError, ds.MoveFirst());
    ds.Refresh();
    QCOMPARE(ds.Value("KtName").toString(), QString("Aargau"));
    QCOMPARE(ds.Fields(1).Name(), QString("KtName"));
    QVERIFY_THROWS_EXCEPTION(DbError, ds.Fields("Nichts"));
    // tblKanton has three columns, at positions 0 to 2, so 3 is the first position out of range.
    QVERIFY_THROWS_EXCEPTION(DbError, ds.Fields(3));
}

void TestDataReading::emptyResult()
{
    Db d;
    DataSource ds;
    openSource(ds, d.path, "SELECT * FROM tblErhebung WHERE UsID = 5 ORDER BY Datum DESC");
    QVERIFY(ds.Bof());
    QVERIFY(ds.Eof());
    QCOMPARE(ds.RecordCount(), 0);
    // The columns are known even without a row. The same 87 close the 109-column join in
    // joinedSurveyRowHas109Columns().
    QCOMPARE(ds.FieldCount(), 87);
    ds.MoveFirst();
    ds.MoveNext();
    QVERIFY(ds.Eof());
    // The literal is month/day/year, here 15 March 2004. A search without rows reports NoMatch and
    // does not throw.
    ds.FindFirst("Datum = #3/15/04#");
    QVERIFY(ds.NoMatch());
    // Position 2 is a real column, so it is the missing record that makes Value throw; Edit and
    // Delete need a current record too.
    QVERIFY_THROWS_EXCEPTION(DbError, ds.Fields(2).Value());
    QVERIFY_THROWS_EXCEPTION(DbError, ds.Edit());
    QVERIFY_THROWS_EXCEPTION(DbError, ds.Delete());
}

void TestDataReading::valueTypes()
{
    Db d;
    d.sample();
    d.exec("UPDATE tblErhebung SET HetBewsL = 1, Bem = 'Ufer gemäht' WHERE ErhebungID = ?1", {d.e1});
    DataSource ds;
    // One row with three kinds of column: those of tblErhebung, which are edited below, one joined
    // in from the site, and a computed one that belongs to no table.
    openSource(ds, d.path, QString("SELECT tblErhebung.*, tblUntersuchungsstelle.UsXKoord, 1 + 1 AS Zwei FROM tblErhebung "
                                   "INNER JOIN tblUntersuchungsstelle ON tblErhebung.UsID = tblUntersuchungsstelle.UsID "
                                   "WHERE ErhebungID = %1").arg(d.e1));
    QCOMPARE(ds.Value("Datum").typeId(), int(QMetaType::QDate));
    QCOMPARE(ds.Value("HetBewsL"), QVariant(true));
    QCOMPARE(ds.Value("HetBewAb"), QVariant(false));
    QCOMPARE(ds.Value("PbAlgen").typeId(), int(QMetaType::LongLong));
    QCOMPARE(ds.Value("UsXKoord"), QVariant(700000.0));  // coordinates are numbers with decimals
    QCOMPARE(ds.Value("Bem").toString(), QString("Ufer gemäht"));
    // A stored Null reads as an invalid QVariant, and writing an invalid one below stores Null.
    QVERIFY(!ds.Value("PbBem").isValid());
    QCOMPARE(ds.Value("Zwei").toInt(), 2);
    // Values written go back in the stored forms: ISO date text, 0/1 flags.
    ds.Edit();
    ds.Fields("Datum").SetValue(QDate(2005, 12, 31));
    ds.Fields("HetBewAb").SetValue(true);
    ds.Fields("Bem").SetValue(QVariant());
    ds.Update();
    QCOMPARE(d.scalar("SELECT Datum FROM tblErhebung WHERE ErhebungID = ?1", {d.e1}).toString(), QString("2005-12-31"));
    QCOMPARE(d.scalar("SELECT HetBewAb FROM tblErhebung WHERE ErhebungID = ?1", {d.e1}).toInt(), 1);
    QVERIFY(!d.scalar("SELECT Bem FROM tblErhebung WHERE ErhebungID = ?1", {d.e1}).isValid());
    // Update also changes the row the source holds: the new date is read here without a Refresh.
    QCOMPARE(ds.Value("Datum"), QVariant(QDate(2005, 12, 31)));
    // Flags match True, -1 (as the old dialect writes it) and 1; No matches 0 and False.
    for (const char* c : {"HetBewAb = True", "HetBewAb = -1", "HetBewAb = 1", "HetBewsL = True AND HetBewGu = 0",
                          "HetBewGu = False"}) {
        // The criteria meet the row as just updated: HetBewsL and HetBewAb are 1, HetBewGu is 0.
        ds.FindFirst(QString::fromUtf8(c));
        QVERIFY2(!ds.NoMatch(), c);
    }
    ds.FindFirst("HetBewGu = True");
    QVERIFY(ds.NoMatch());
    // An expression has no base row to write to.
    ds.Edit();
    // SetValue accepts the value and the refusal comes with Update. CancelUpdate then drops the
    // edit.
    ds.Fields("Zwei").SetValue(3);
    QVERIFY_THROWS_EXCEPTION(DbError, ds.Update());
    ds.CancelUpdate();
}

void TestDataReading::selectionQueriesRunUnchanged()
{
    Db d;
    d.sample();
    d.addGewaesser("Ägeri", 1300, 17, QVariant());
    d.addGewaesser("Reuss", 900, 3, "LU-1");  // another canton
    // Of the four water bodies, Sitter drops out because its number is 0 and Reuss because it lies
    // in canton 3, which leaves 1200 and 1300.
    const QString velmar =
        "SELECT tblGewaesser.GewNrVELMAR FROM tblKanton INNER JOIN (tblGewaesser INNER JOIN tblGewKt ON "
        "tblGewaesser.GewID = tblGewKt.GewID) ON tblKanton.KtNr = tblGewKt.KtNr Where (((tblGewaesser.GewNrVELMAR) > 0) "
        "And ((tblGewKt.KtNr) = 17)) ORDER BY tblGewaesser.GewNrVELMAR";
    const QString nrKt =
        "SELECT tblGewKt.GewNrKt FROM tblKanton INNER JOIN tblGewKt ON tblKanton.KtNr = tblGewKt.KtNr Where "
        "(((tblGewKt.GewNrKt) <> '') And ((tblKanton.KtNr) = 17)) ORDER BY tblGewKt.GewNrKt";
    QCOMPARE(column0(d.path, velmar), QStringList({"1200", "1300"}));
    // Text sorts without regard to case; by plain byte order "SG-10" would come before "a-12".
    // Ägeri is absent because its GewNrKt is Null, and a comparison with Null is not true.
    QCOMPARE(column0(d.path, nrKt), QStringList({"a-12", "SG-10"}));
    // Ä sorts with A. By bytes its UTF-8 form would come after all ASCII letters and put Ägeri
    // last.
    QCOMPARE(column0(d.path, gewNameSql(17), 2), QStringList({"Ägeri", "Sitter", "Thur"}));
    QCOMPARE(column0(d.path, gewNameSql(26), 2), QStringList());

    const QString sites =
        QString("SELECT tblUntersuchungsstelle.UsID, tblUntersuchungsstelle.UsNr, tblUntersuchungsstelle.UsGewKtID, "
                "tblUntersuchungsstelle.UsName, tblUntersuchungsstelle.UsXKoord, tblUntersuchungsstelle.UsYKoord FROM "
                "tblKanton INNER JOIN (tblGewKt INNER JOIN tblUntersuchungsstelle ON tblGewKt.GewKtID = "
                "tblUntersuchungsstelle.UsGewKtID) ON tblKanton.KtNr = tblGewKt.KtNr WHERE (((tblKanton.KtNr)=17 And "
                "tblGewKt.GewID = %1)) ORDER BY ")
            .arg(d.thur);
    // The two sites sort in opposite ways by number and by name, so a sort order that had no
    // effect would fail one of these two checks.
    QCOMPARE(column0(d.path, sites + "tblUntersuchungsstelle.UsNr", 1), QStringList({"1", "2"}));
    QCOMPARE(column0(d.path, sites + "tblUntersuchungsstelle.UsName", 3), QStringList({"Bischofszell", "Wil"}));

    DataSource erh;
    openSource(erh, d.path, QString("SELECT * FROM tblErhebung WHERE UsID = %1 ORDER BY Datum DESC").arg(d.wil));
    QCOMPARE(erh.RecordCount(), 2);
    QCOMPARE(erh.Value(2), QVariant(QDate(2021, 7, 1)));
    erh.FindFirst("Datum = " + dateLiteral(QDate(2004, 3, 15)));
    QCOMPARE(erh.Value(0).toInt(), d.e1);
    QCOMPARE(column0(d.path, "SELECT * FROM tblErhebung WHERE UsID = 5 ORDER BY Datum DESC"), QStringList());
}

void TestDataReading::joinedSurveyRowHas109Columns()
{
    Db d;
    d.sample();
    d.exec("INSERT INTO tblErhebung (UsID, Datum, BearbeiterNr) VALUES (?1, '2010-01-01', NULL)", {d.wil});  // no worker
    DataSource ds;
    openSource(ds, d.path, QString("SELECT * FROM ") + kJoin + QString(" WHERE tblErhebung.ErhebungID = %1").arg(d.e2));
    // The tables follow in the order the join names them: 3 columns of tblKanton, 4 of
    // tblGewaesser, 5 of tblGewKt, 6 of tblUntersuchungsstelle, 4 of tblBearbeiter and 87 of
    // tblErhebung, together 109.
    QCOMPARE(ds.FieldCount(), 109);
    // Names such as KtNr, GewID and UsID occur twice in the row, so columns are checked by
    // position. tblErhebung starts at 22, hence 22 + 11 for its column 11. A column added to one
    // of the joined tables shifts those behind it.
    const QList<std::pair<int, QString>> names = {
        {0, "KtNr"}, {2, "KtKurz"}, {3, "GewID"}, {6, "ErfassungKtNr"}, {7, "GewKtID"}, {8, "GewID"},
        {10, "KtNr"}, {11, "GewKtStatus"}, {12, "UsID"}, {17, "UsYKoord"}, {18, "BearbeiterNr"},
        {21, "BearbeiterVorname"}, {22, "ErhebungID"}, {23, "UsID"}, {24, "Datum"}, {25, "BearbeiterNr"},
        {22 + 11, "HetBewRange"}, {22 + 57, "TruebungBem"}, {22 + 61, "VerfaerbungArt"}, {22 + 85, "FeststoffeBem"},
        {108, "ErhebungStatus"}};
    for (const auto& [pos, name] : names)
        QCOMPARE(ds.FieldName(pos), name);
    QCOMPARE(ds.Value(1).toString(), QString("St. Gallen"));
    QCOMPARE(ds.Value(5).toString(), QString("Thur"));
    QCOMPARE(ds.Value(13).toString(), QString("1"));
    QCOMPARE(ds.Value(20).toString(), QString("O'Brien"));
    QCOMPARE(ds.Value(22).toInt(), d.e2);
    QCOMPARE(ds.Value(24), QVariant(QDate(2021, 7, 1)));
    QCOMPARE(ds.Value(25), ds.Value(18));
    // The query form: only surveys whose five partner rows exist.
    DataSource all;
    openSource(all, d.path, QString("SELECT * FROM ") + kJoin + " Where (((tblGewKt.KtNr) = 17) ) ORDER BY "
                            "tblGewaesser.GewName, tblUntersuchungsstelle.UsNr, tblErhebung.Datum");
    // Canton 17 has four surveys here, but the inner join drops the one without a worker.
    QCOMPARE(all.RecordCount(), 3);
    QCOMPARE(all.FieldCount(), 109);
}

void TestDataReading::queryWindowTextsRun()
{
    Db d;
    d.sample();
    d.exec("UPDATE tblErhebung SET ErhebungStatus = 2 WHERE ErhebungID = ?1", {d.e2});
    const QString fields =
        "tblGewaesser.GewNrVELMAR, tblGewKt.GewNrKt, tblGewaesser.GewName, tblUntersuchungsstelle.UsNr, "
        "tblUntersuchungsstelle.UsName, tblUntersuchungsstelle.UsXKoord, tblUntersuchungsstelle.UsYKoord, "
        "tblErhebung.Datum, tblBearbeiter.BearbeiterVorname, tblBearbeiter.BearbeiterName, tblKanton.KtKurz";
    // The condition is left with one parenthesis open. Further criteria are put in between, and
    // the text in `order` begins by closing it.
    const QString survey = "SELECT " + fields + " FROM " + kJoin + " Where (((tblGewKt.KtNr) = 17) ";
    const QString order = ") ORDER BY tblGewaesser.GewName, tblUntersuchungsstelle.UsNr, tblErhebung.Datum";
    // Two-digit years fall into different centuries: 30 is 1930 and 20 is 2020. Both bounds are
    // inclusive, so the surveys of 1 January 1930 and 2004 are found and the one of 2021 is not.
    const QString dates = " And ((tblErhebung.Datum) >= #01/01/30# AND (tblErhebung.Datum) <= #12/31/20#) ";
    QCOMPARE(column0(d.path, survey + order, 7).size(), 3);
    QCOMPARE(column0(d.path, survey + "And ((tblErhebung.ErhebungStatus)<= 1)" + order, 7).size(), 2);
    QCOMPARE(column0(d.path, survey + "And ((tblErhebung.ErhebungStatus)> 1)" + order, 7).size(), 1);
    QCOMPARE(column0(d.path, survey + dates + order, 7).size(), 2);
    // The parentheses keep the Or from escaping the canton condition. Sitter has no sites, so the
    // three rows come from Thur.
    QCOMPARE(column0(d.path, survey + QString(" And ((tblGewaesser.GewID)=%1 Or (tblGewaesser.GewID)=%2)").arg(d.sitter).arg(d.thur) + order, 10),
             QStringList({"SG", "SG", "SG"}));
    QCOMPARE(column0(d.path, survey + " And (1=0)" + order).size(), 0);
    const QString bounds =
        "SELECT tblErhebung.Datum FROM tblKanton INNER JOIN (tblBearbeiter INNER JOIN (((tblGewaesser INNER JOIN "
        "tblGewKt ON tblGewaesser.GewID = tblGewKt.GewID) INNER JOIN tblUntersuchungsstelle ON tblGewKt.GewKtID = "
        "tblUntersuchungsstelle.UsGewKtID) INNER JOIN tblErhebung ON tblUntersuchungsstelle.UsID = tblErhebung.UsID) "
        "ON tblBearbeiter.BearbeiterNr = tblErhebung.BearbeiterNr) ON tblKanton.KtNr = tblGewKt.KtNr Where "
        "(((tblGewKt.KtNr) = 17) ) ORDER BY tblErhebung.Datum DESC";
    DataSource b;
    openSource(b, d.path, bounds);
    // Sorted by falling date, the first record gives the latest date and the last record the
    // earliest.
    QCOMPARE(b.RecordCount(), 3);
    QCOMPARE(b.Value(0), QVariant(QDate(2021, 7, 1)));
    b.MoveLast();
    QCOMPARE(b.Value(0), QVariant(QDate(1930, 1, 1)));
    const QString sitesSql =
        "SELECT tblGewaesser.GewNrVELMAR, tblGewKt.GewNrKt, tblGewaesser.GewName, tblUntersuchungsstelle.UsNr, "
        "tblUntersuchungsstelle.UsName, tblUntersuchungsstelle.UsXKoord, tblUntersuchungsstelle.UsYKoord FROM tblKanton "
        "INNER JOIN  ((tblGewaesser INNER JOIN tblGewKt ON tblGewaesser.GewID = tblGewKt.GewID) INNER JOIN "
        "tblUntersuchungsstelle ON tblGewKt.GewKtID = tblUntersuchungsstelle.UsGewKtID) ON tblKanton.KtNr = "
        "tblGewKt.KtNr Where (((tblGewKt.KtNr) = 17) ) ORDER BY tblGewaesser.GewName";
    // No survey is joined here, so Wil appears once although it has two surveys.
    QCOMPARE(column0(d.path, sitesSql, 4).size(), 2);
}

void TestDataReading::missingValuesView()
{
    Db d;
    d.sample();
    d.exec("UPDATE tblErhebung SET ErhebungStatus = 3 WHERE ErhebungID = ?1", {d.e3});
    DataSource ds;
    // A record source may be a bare name instead of a SELECT. With status 3 the survey e3 is left
    // out, so two of the three remain and e1 comes first.
    openSource(ds, d.path, "qryMissingValues");
    QStringList names;
    for (int i = 0; i < ds.FieldCount(); ++i)
        names << ds.FieldName(i);
    QCOMPARE(names, QStringList({"GewNrVELMAR", "GewNrKt", "GewName", "UsNr", "UsName", "UsXKoord", "UsYKoord", "Datum",
                                 "BearbeiterVorname", "BearbeiterName"}));
    QCOMPARE(ds.RecordCount(), 2);
    QCOMPARE(ds.Value("Datum"), QVariant(QDate(2004, 3, 15)));
}

// The tests need no window system: this main creates a QCoreApplication. The moc include after it
// is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDataReading)
#include "test_data_reading.moc"
