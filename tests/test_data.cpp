// The database file and the data sources on it, on real SQLite files.
#include "tests/test_data_helpers.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

namespace {

// Exercises the database layer on real SQLite files: schema and seed, data sources, transactions,
// date translation, text comparison and the program that creates the file. A typical test makes a
// Db, fills it with sample(), opens a DataSource on its path and works through that. It then reads
// the stored rows back with d.scalar or d.count, so both the result in memory and the file are
// checked. Helper, data sources and transactions on one path share a connection, so they see each
// other's uncommitted changes. Tests that look at the file from outside call Database::closeAll
// first.
const char* const kJoin =
    "(tblKanton INNER JOIN ((tblGewaesser INNER JOIN tblGewKt ON tblGewaesser.GewID = tblGewKt.GewID) INNER JOIN "
    "tblUntersuchungsstelle ON tblGewKt.GewKtID = tblUntersuchungsstelle.UsGewKtID) ON tblKanton.KtNr = tblGewKt.KtNr) "
    "INNER JOIN (tblBearbeiter INNER JOIN tblErhebung ON tblBearbeiter.BearbeiterNr = tblErhebung.BearbeiterNr) ON "
    "tblUntersuchungsstelle.UsID = tblErhebung.UsID";

// Lists one canton's water bodies by name. The tests read it by position: 2 is GewName, 4 GewNrKt
// and 6 GewKtStatus. GewID and GewKtID are in the result too, and an edit through this join needs
// the key of the row it writes. The text ends in the ORDER BY list, so a caller can append further
// sort columns.
QString gewNameSql(int kt)
{
    return QString("SELECT tblGewaesser.GewID, tblGewaesser.GewNrVELMAR, tblGewaesser.GewName, tblGewKt.GewKtID, "
                   "tblGewKt.GewNrKt, tblKanton.KtNr, tblGewKt.GewKtStatus FROM tblKanton INNER JOIN (tblGewaesser "
                   "INNER JOIN tblGewKt ON tblGewaesser.GewID = tblGewKt.GewID) ON tblKanton.KtNr = tblGewKt.KtNr "
                   "Where (((tblKanton.KtNr) = %1)) ORDER BY tblGewaesser.GewName")
        .arg(kt);
}

// Collects one column of the result as text, from the first row to the end, the first column
// unless col says otherwise. A Null becomes an empty string, and a result without rows gives an
// empty list.
QStringList column0(const QString& path, const QString& sql, int col = 0)
{
    DataSource ds;
    openSource(ds, path, sql);
    QStringList out;
    while (!ds.Eof()) {
        out << ds.Value(col).toString();
        ds.MoveNext();
    }
    return out;
}

}  // namespace

// Qt Test runs the slots in the order declared, but each test makes its own files, so none relies
// on what an earlier one left.
class TestData : public QObject {
    Q_OBJECT
private slots:
    void surveyColumnsInOrder();
    void masterTablesInOrder();
    void newSurveyHoldsDefaults();
    void seedHasCantonsAndLookups();
    void deletesCascade_data();
    void deletesCascade();
    void workerWithSurveysCannotBeDeleted();
    void finds_data();
    void finds();
    void findNoMatchKeepsRecord();
    void findNextWalksMatches();
    void badCriteriaIsAnError();
    void addNewKeyIsKnownBeforeUpdate();
    void addNewKeysDoNotCollide();
    void editThroughJoinReachesBaseRow();
    void editMasterRowThroughSurveyJoin();
    void deleteRemovesCurrentRecord();
    void movesAndRecordCount();
    void emptyResult();
    void valueTypes();
    void selectionQueriesRunUnchanged();
    void joinedSurveyRowHas109Columns();
    void queryWindowTextsRun();
    void missingValuesView();
    void textCompare_data();
    void textCompare();
    void collationInSql();
    void translateSqlDates_data();
    void translateSqlDates();
    void translateSqlLeavesTextAlone();
    void dateLiteralFormat();
    void parametersAreBound();
    void transactionRollsBack();
    void nestedTransactions();
    void openMissingFileFails();
    void openDamagedFileFails();
    void createFileRefusesExisting();
    void noDatabaseNameFails();
    void boundControlsShowAndSave();
    void boundHandlerChangesSource();
    void mkdbKeepsExistingDatabase();
    void mkdbCreatesMissingDatabase();
};

// Pins the position of every survey column, because other tests and the joined row address these
// columns by number, such as 2 for Datum and 86 for ErhebungStatus. A column inserted in the
// middle would shift all that follow.
void TestData::surveyColumnsInOrder()
{
    Db d;
    const QStringList expected = {
        "ErhebungID", "UsID", "Datum", "BearbeiterNr", "Bem", "WitterungID", "Stroemung", "PbAlgen", "PbMoose",
        "PbMakrophyten", "PbBem", "HetBewRange", "HetBewOrigin", "HetBewsL", "HetBewAb", "HetBewGu", "HetBewDr",
        "HetBewAn", "HetBewBem", "EisensulfidRange", "EisensulfidOrigin", "EisensulfidsL", "EisensulfidAb",
        "EisensulfidGu", "EisensulfidDr", "EisensulfidAn", "EisensulfidBem", "SchlammRange", "SchlammOrigin",
        "SchlammsL", "SchlammAb", "SchlammGu", "SchlammDr", "SchlammAn", "SchlammBem", "SchaumRange", "SchaumOrigin",
        "SchaumsL", "SchaumAb", "SchaumGu", "SchaumDr", "SchaumMo", "SchaumSe", "SchaumRa", "SchaumAn", "SchaumBem",
        "TruebungRange", "TruebungOrigin", "TruebungAb", "TruebungBa", "TruebungKw", "TruebungUf", "TruebungMo",
        "TruebungSe", "TruebungGl", "TruebungBb", "TruebungAn", "TruebungBem", "VerfaerbungRange",
        "VerfaerbungOrigin", "VerfaerbungFarbe", "VerfaerbungArt", "VerfaerbungAb", "VerfaerbungBa", "VerfaerbungSe",
        "VerfaerbungMo", "VerfaerbungAn", "VerfaerbungBem", "GeruchRange", "GeruchOrigin", "GeruchAb", "GeruchWm",
        "GeruchGu", "GeruchFa", "GeruchAn", "GeruchBem", "KolmationRange", "KolmationOrigin", "FeststoffeRange",
        "FeststoffeOrigin", "FeststoffeVe", "FeststoffeKe", "FeststoffeHy", "FeststoffeWc", "FeststoffeAn",
        "FeststoffeBem", "ErhebungStatus"};
    // Checks the list itself, so a name lost while editing it is reported here and not as a
    // mismatch further on.
    QCOMPARE(expected.size(), 87);
    DataSource ds;
    // A bare table name serves as a record source, just as a SELECT does.
    openSource(ds, d.path, "tblErhebung");
    QCOMPARE(ds.FieldCount(), 87);
    for (int i = 0; i < 87; ++i)
        QCOMPARE(ds.FieldName(i), expected[i]);
}

void TestData::masterTablesInOrder()
{
    Db d;
    const QList<std::pair<QString, QStringList>> tables = {
        {"tblKanton", {"KtNr", "KtName", "KtKurz"}},
        {"tblGewaesser", {"GewID", "GewNrVELMAR", "GewName", "ErfassungKtNr"}},
        {"tblGewKt", {"GewKtID", "GewID", "GewNrKt", "KtNr", "GewKtStatus"}},
        {"tblUntersuchungsstelle", {"UsID", "UsNr", "UsGewKtID", "UsName", "UsXKoord", "UsYKoord"}},
        {"tblBearbeiter", {"BearbeiterNr", "FirmaID", "BearbeiterName", "BearbeiterVorname"}},
    };
    for (const auto& [table, cols] : tables) {
        DataSource ds;
        openSource(ds, d.path, table);
        QStringList names;
        for (int i = 0; i < ds.FieldCount(); ++i)
            names << ds.FieldName(i);
        // Compares the whole lists, so an additional, missing or moved column fails alike.
        QCOMPARE(names, cols);
    }
    // Lookup tables: the captions the sheet reads by position.
    const QList<std::tuple<QString, int, QString>> lookups = {
        {"SELECT * FROM lutRange WHERE RangeIndex = 1 AND RangeValue = 3 AND RangeSprache = 'de'", 1, "viel"},
        {"SELECT * FROM lutOrigin WHERE OriginID = 2 AND OriginSprache = 'fr'", 1, "anthropique"},
        {"SELECT * FROM lutVerfaerbungArt WHERE VfArtID = 1 AND VfArtSprache = 'de'", 1, "gelöst"},
        {"SELECT * FROM lutVerfaerbungArt WHERE VfArtID = 2 AND VfArtSprache = 'fr'", 1, "particulaire"},
        {"SELECT * FROM lutWitterung WHERE WitterungID = 2 AND WitterungSprache = 'de'", 1, "Regen"},
        {"SELECT * FROM lutWitterung WHERE WitterungID = 2 AND WitterungSprache = 'de'", 0, "2"},
        {"SELECT * FROM lutParameter WHERE ParameterNr = 101 AND ParameterSprache = 'de'", 2, "Algen"},
        // The parameter numbers are the rows of the sheet's matrix: 1 plant growth, 10 solid waste.
        {"SELECT * FROM lutParameter WHERE ParameterNr = 1 AND ParameterSprache = 'de'", 2, "Pflanzenbewuchs"},
        {"SELECT * FROM lutParameter WHERE ParameterNr = 2 AND ParameterSprache = 'fr'", 2, "Organismes hétérotrophes"},
        {"SELECT * FROM lutParameter WHERE ParameterNr = 10 AND ParameterSprache = 'fr'", 2, "Déchets solides"},
        {"SELECT * FROM lutPbBem WHERE PbBemSprache = 'de' ORDER BY PbBemText", 1, "beschattet"},
    };
    for (const auto& [sql, pos, text] : lookups) {
        DataSource ds;
        openSource(ds, d.path, sql);
        // Tested before the value is read, since reading without a current record throws and would
        // not say which query came back empty.
        QVERIFY2(!ds.Eof(), qPrintable(sql));
        QCOMPARE(ds.Value(pos).toString(), text);
    }
}

// Looks at a sample survey in which only site, date and worker were filled in, and expects every
// other column at its default: -1 for choices, Null for texts, false for flags and 1 for the
// status.
void TestData::newSurveyHoldsDefaults()
{
    Db d;
    d.sample();
    DataSource ds;
    openSource(ds, d.path, QString("SELECT * FROM tblErhebung WHERE ErhebungID = %1").arg(d.e1));
    QCOMPARE(ds.RecordCount(), 1);
    QCOMPARE(ds.Value(1).toInt(), d.wil);
    QCOMPARE(ds.Value(2), QVariant(QDate(2004, 3, 15)));
    QCOMPARE(ds.Value(3).toInt(), d.anna);
    // Positions of the 24 columns in which -1 is the default.
    const QList<int> minusOne = {5, 6, 7, 8, 9, 11, 19, 27, 35, 46, 58, 68, 76, 78,       // weather, current, plants, levels
                                 12, 20, 28, 36, 47, 59, 61, 69, 77, 79};                 // origins and kind
    for (int c : minusOne)
        QVERIFY2(ds.Value(c) == QVariant(qint64(-1)), qPrintable(ds.FieldName(c)));
    QCOMPARE(ds.Value(86), QVariant(qint64(1)));
    const QList<int> texts = {4, 10, 18, 26, 34, 45, 57, 60, 67, 75, 85};
    // Columns 4 to 85 are 82 in number. Without the 24 at -1 and the 11 texts, 47 remain, and
    // those have to be flags.
    for (int i = 4; i < 86; ++i) {
        if (minusOne.contains(i))
            continue;
        if (texts.contains(i)) {
            QVERIFY2(ds.Fields(i).IsNull(), qPrintable(ds.FieldName(i)));
        } else {
            // The type is checked apart from the value, because a plain 0 would also convert to
            // false.
            QVERIFY2(ds.Value(i).typeId() == QMetaType::Bool, qPrintable(ds.FieldName(i)));
            QVERIFY2(ds.Value(i).toBool() == false, qPrintable(ds.FieldName(i)));
        }
    }
}

void TestData::seedHasCantonsAndLookups()
{
    Db d;
    QCOMPARE(d.count("tblKanton"), 26);
    QCOMPARE(d.scalar("SELECT KtName || '/' || KtKurz FROM tblKanton WHERE KtNr = 17").toString(), QString("St. Gallen/SG"));
    QCOMPARE(d.scalar("SELECT KtName FROM tblKanton WHERE KtNr = 24").toString(), QString("Neuchâtel"));
    QCOMPARE(d.scalar("SELECT KtKurz FROM tblKanton WHERE KtNr = 26").toString(), QString("JU"));
    // Every number, scale and language that the sheet and the exports ask for.
    for (const char* lang : {"de", "fr"}) {
        // Eight scales with three levels in two languages make 48 captions, each of which must
        // exist exactly once: a missing one leaves a gap, a double one makes the lookup ambiguous.
        for (int scale = 1; scale <= 8; ++scale)
            for (int v = 1; v <= 3; ++v)
                QVERIFY2(d.scalar("SELECT count(*) FROM lutRange WHERE RangeIndex = ?1 AND RangeValue = ?2 AND RangeSprache = ?3",
                                  {scale, v, lang}).toInt() == 1,
                         qPrintable(QString("scale %1 level %2 %3").arg(scale).arg(v).arg(lang)));
        // 1 to 10 are the rows of the sheet's matrix, 101 to 103 the separate captions for plant
        // growth.
        for (int p : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 101, 102, 103})
            QCOMPARE(d.scalar("SELECT count(*) FROM lutParameter WHERE ParameterNr = ?1 AND ParameterSprache = ?2", {p, lang}).toInt(), 1);
        QCOMPARE(d.scalar("SELECT count(*) FROM lutOrigin WHERE OriginSprache = ?1 AND OriginID BETWEEN 1 AND 3", {lang}).toInt(), 3);
        QCOMPARE(d.scalar("SELECT count(*) FROM lutOriginFs WHERE OriginFsSprache = ?1 AND OriginFsID BETWEEN 1 AND 2", {lang}).toInt(), 2);
        QCOMPARE(d.scalar("SELECT count(*) FROM lutVerfaerbungArt WHERE VfArtSprache = ?1", {lang}).toInt(), 2);
        QVERIFY(d.scalar("SELECT count(*) FROM lutWitterung WHERE WitterungSprache = ?1 AND WitterungID IN (1, 2)", {lang}).toInt() == 2);
        QVERIFY(d.scalar("SELECT count(*) FROM lutPbBem WHERE PbBemSprache = ?1", {lang}).toInt() > 0);
    }
    // The inner query sorts by level before the texts are joined, so the result shows that levels
    // 1, 2 and 3 read kein, mittel, viel.
    QCOMPARE(d.scalar("SELECT group_concat(RangeText, '/') FROM (SELECT RangeText FROM lutRange WHERE RangeIndex = 1 "
                      "AND RangeSprache = 'de' ORDER BY RangeValue)").toString(),
             QString("kein/mittel/viel"));
}

// Each row names the table in which one record is deleted and the number of records that must then
// be left in the four dependent tables.
void TestData::deletesCascade_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("gewaesser");
    QTest::addColumn<int>("gewKt");
    QTest::addColumn<int>("sites");
    QTest::addColumn<int>("surveys");
    // Counts left of the Thur's rows (1 water body, 1 entry, 2 sites, 3 surveys) plus the Sitter's (1, 1, 0, 0).
    QTest::newRow("water body") << "tblGewaesser" << 1 << 1 << 0 << 0;
    // The cascade runs downwards only: both water bodies stay, while the entry takes its two sites
    // and their three surveys along.
    QTest::newRow("cantonal entry") << "tblGewKt" << 2 << 1 << 0 << 0;
    // Deleting Wil takes its two surveys with it; Bischofszell and its one survey remain.
    QTest::newRow("site") << "tblUntersuchungsstelle" << 2 << 2 << 1 << 1;
    QTest::newRow("survey") << "tblErhebung" << 2 << 2 << 2 << 2;
}

void TestData::deletesCascade()
{
    QFETCH(QString, table);
    Db d;
    d.sample();
    DataSource ds;
    // Delete through a data source, as the selection window does, the top row only.
    const QHash<QString, QString> sources = {
        {"tblGewaesser", QString("SELECT * FROM tblGewaesser WHERE GewID = %1").arg(d.thur)},
        {"tblGewKt", QString("SELECT * FROM tblGewKt WHERE GewID = %1").arg(d.thur)},
        {"tblUntersuchungsstelle", QString("SELECT * FROM tblUntersuchungsstelle WHERE UsID = %1").arg(d.wil)},
        {"tblErhebung", QString("SELECT * FROM tblErhebung WHERE ErhebungID = %1").arg(d.e3)},
    };
    openSource(ds, d.path, sources[table]);
    // Delete acts on the current record, so exactly one row here means that any further loss comes
    // from the cascade.
    QCOMPARE(ds.RecordCount(), 1);
    ds.Delete();
    // QTEST compares with the column of that name in the current data row.
    QTEST(d.count("tblGewaesser"), "gewaesser");
    QTEST(d.count("tblGewKt"), "gewKt");
    QTEST(d.count("tblUntersuchungsstelle"), "sites");
    QTEST(d.count("tblErhebung"), "surveys");
    // Cantons and workers are referred to by the deleted rows, not owned by them, so their numbers
    // must not change.
    QCOMPARE(d.count("tblKanton"), 26);
    QCOMPARE(d.count("tblBearbeiter"), 2);
}

// Workers are protected where water bodies cascade: the foreign key refuses the deletion as long
// as a survey names the worker, and the error reaches the caller as a DbError.
void TestData::workerWithSurveysCannotBeDeleted()
{
    Db d;
    d.sample();
    DataSource ds;
    openSource(ds, d.path, "SELECT * FROM tblBearbeiter ORDER BY BearbeiterVorname");
    ds.FindFirst(QString("BearbeiterNr = %1").arg(d.anna));
    QVERIFY(!ds.NoMatch());
    try {
        ds.Delete();
        QFAIL("a worker with surveys was deleted");
    } catch (const DbError& e) {
        // The error number is SQLite's extended result code, which tells a foreign key violation
        // from other broken constraints.
        QCOMPARE(e.number(), SQLITE_CONSTRAINT_FOREIGNKEY);
    }
    QCOMPARE(d.count("tblBearbeiter"), 2);
    QCOMPARE(d.count("tblErhebung"), 3);
    // The record is still there and current after the refusal.
    QCOMPARE(ds.Value("BearbeiterVorname").toString(), QString("Anna"));
    // A worker without surveys goes.
    const int carla = d.addWorker("Carla", "Neu");
    // Carla was inserted past the data source, so the result has to be read again before she can
    // be found in it.
    ds.Refresh();
    ds.FindFirst(QString("BearbeiterNr = %1").arg(carla));
    ds.Delete();
    // Three workers less Carla.
    QCOMPARE(d.count("tblBearbeiter"), 2);
    // A cantonal entry cannot name a canton that does not exist.
    QVERIFY_THROWS_EXCEPTION(DbError, d.exec("INSERT INTO tblGewKt (GewID, GewNrKt, KtNr, GewKtStatus) VALUES (?1, 'x', 99, 3)", {d.thur}));
}

// Runs the criteria that FindFirst accepts over several sources. A row with an empty expected
// value must find nothing.
void TestData::finds_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("criteria");
    QTest::addColumn<QString>("expected");  // value of `column` of the found record; empty = no match
    QTest::addColumn<QString>("column");
    const QString workers = "SELECT * FROM tblBearbeiter ORDER BY BearbeiterVorname";
    const QString surveys = "SELECT * FROM tblErhebung ORDER BY Datum DESC";
    const QString sites = "SELECT * FROM tblUntersuchungsstelle ORDER BY UsName";
    const QString gew = gewNameSql(17);
    QTest::newRow("number") << workers << "BearbeiterNr = 2" << "O'Brien" << "BearbeiterName";
    QTest::newRow("number without blanks") << workers << "BearbeiterNr=2" << "O'Brien" << "BearbeiterName";
    QTest::newRow("number, none") << workers << "BearbeiterNr = 77" << "" << "BearbeiterName";
    QTest::newRow("text with apostrophe") << workers << "BearbeiterName = 'O''Brien'" << "Seán" << "BearbeiterVorname";
    // Capital Á and small á count as the same letter, whereas Sean without the accent, in the next
    // row, is a different name.
    QTest::newRow("text ignores case and umlauts") << workers << "BearbeiterVorname = 'SEÁN'" << "O'Brien" << "BearbeiterName";
    QTest::newRow("text is accent-sensitive") << workers << "BearbeiterVorname = 'Sean'" << "" << "BearbeiterName";
    QTest::newRow("text, none") << workers << "BearbeiterName = 'OBrien'" << "" << "BearbeiterName";
    // UsNr is compared as text, so the digits are quoted.
    QTest::newRow("digits as text") << sites << "UsNr = '2'" << "Bischofszell" << "UsName";
    // Dates in criteria are written month first between # signs, with a two- or four-digit year.
    QTest::newRow("date m/dd/yy") << surveys << "Datum = #3/15/04#" << "1" << "ErhebungID";
    QTest::newRow("date mm/dd/yyyy") << surveys << "Datum = #07/01/2021#" << "2" << "ErhebungID";
    // A two-digit year of 30 means 1930, as in the translated SQL.
    QTest::newRow("date 1930") << surveys << "Datum = #1/01/30#" << "3" << "ErhebungID";
    QTest::newRow("date, none") << surveys << "Datum = #3/16/04#" << "" << "ErhebungID";
    QTest::newRow("and") << surveys << "UsID = 1 AND Datum = #7/01/21#" << "2" << "ErhebungID";
    QTest::newRow("and, none") << surveys << "UsID = 2 AND Datum = #7/01/21#" << "" << "ErhebungID";
    // The column may carry its table name, as it does in the SELECT.
    QTest::newRow("qualified name") << gew << "tblGewKt.GewNrKt = 'A-12'" << "Sitter" << "GewName";
    QTest::newRow("cantonal number case") << gew << "GewNrKt = 'sg-10'" << "Thur" << "GewName";
    QTest::newRow("national number") << gew << "GewNrVELMAR = 1200" << "Thur" << "GewName";
    QTest::newRow("parentheses") << gew << "((GewName = 'thur') And (KtNr = 17))" << "Thur" << "GewName";
}

void TestData::finds()
{
    QFETCH(QString, source);
    QFETCH(QString, criteria);
    QFETCH(QString, expected);
    QFETCH(QString, column);
    Db d;
    d.sample();
    DataSource ds;
    openSource(ds, d.path, source);
    // Starting at the end shows that FindFirst searches from the first record and not from the
    // current one.
    ds.MoveLast();
    const QVariant before = ds.Value(0);
    ds.FindFirst(criteria);
    if (expected.isEmpty()) {
        QVERIFY(ds.NoMatch());
        // After a failed find the old record is still current, so a caller has to ask NoMatch
        // before using any values.
        QCOMPARE(ds.Value(0), before);
    } else {
        QVERIFY(!ds.NoMatch());
        QCOMPARE(ds.Value(column).toString(), expected);
    }
}

void TestData::findNoMatchKeepsRecord()
{
    Db d;
    d.sample();
    DataSource ds;
    openSource(ds, d.path, "SELECT * FROM tblErhebung ORDER BY ErhebungID");
    // In the order e1, e2, e3 this is position 1, which a failed find below must not change. At
    // position 0 a reset to the first record would go unnoticed.
    ds.FindFirst(QString("ErhebungID = %1").arg(d.e2));
    QCOMPARE(ds.AbsolutePosition(), 1);
    ds.FindFirst(Criteria{{"Datum", QDate(1999, 1, 1)}});
    QVERIFY(ds.NoMatch());
    QCOMPARE(ds.AbsolutePosition(), 1);
    QCOMPARE(ds.Value(0).toInt(), d.e2);
    // Value criteria for user texts: no quoting needed, nothing reaches SQL.
    DataSource w;
    openSource(w, d.path, "tblBearbeiter");
    // The value is passed as it is, with a single apostrophe, where a criteria text needs it
    // doubled. Case is ignored here too.
    w.FindFirst(Criteria{{"BearbeiterName", "o'brien"}});
    QVERIFY(!w.NoMatch());
    QCOMPARE(w.Value("BearbeiterNr").toInt(), d.obrien);
    // Compared as one whole name, which no worker has, so the search ends without a match and
    // O'Brien stays current.
    w.FindFirst(Criteria{{"BearbeiterName", "x' OR '1'='1"}});
    QVERIFY(w.NoMatch());
    QCOMPARE(w.Value("BearbeiterNr").toInt(), d.obrien);
}

void TestData::findNextWalksMatches()
{
    Db d;
    d.sample();
    d.addGewaesser("Thur", 0, 17, "SG-11");
    d.addGewaesser("THUR", 0, 17, QVariant());
    DataSource ds;
    // Three water bodies compare equal by name, which leaves their order open. The added key
    // settles it in the order they were created.
    openSource(ds, d.path, gewNameSql(17) + ", tblGewKt.GewKtID");
    QStringList found;
    ds.FindFirst("GewName = 'Thur'");
    // FindNext goes on behind the current record, and the loop ends when it reports no further
    // match. Thur and THUR both count as matches.
    while (!ds.NoMatch()) {
        found << ds.Value(4).toString();
        ds.FindNext("GewName = 'Thur'");
    }
    QCOMPARE(found, QStringList({"SG-10", "SG-11", ""}));
    QCOMPARE(ds.Value(4), QVariant());  // the last match stays current
}

void TestData::badCriteriaIsAnError()
{
    Db d;
    d.sample();
    DataSource ds;
    openSource(ds, d.path, "tblBearbeiter");
    // An unknown column, an open quote, a missing operator, an OR, month 13 and an empty text.
    // Each must raise BadCriteria rather than pass for a search without a match.
    for (const char* bad : {"NoSuchColumn = 1", "BearbeiterName = 'open", "BearbeiterName 'x'", "BearbeiterNr = 1 OR 1 = 1",
                            "Datum = #13/45/04#", ""}) {
        try {
            ds.FindFirst(QString::fromUtf8(bad));
            QFAIL(bad);
        } catch (const DbError& e) {
            QCOMPARE(e.number(), int(DbError::BadCriteria));
        }
    }
    // None of the refused searches has moved the record.
    QCOMPARE(ds.AbsolutePosition(), 0);
}

// Follows a new survey from AddNew to Update. Its key can be read straight after AddNew, so a
// caller can note it, save, refresh and go back to the same record.
void TestData::addNewKeyIsKnownBeforeUpdate()
{
    Db d;
    d.sample();
    DataSource ds;
    openSource(ds, d.path, QString("SELECT * FROM tblErhebung WHERE UsID = %1 ORDER BY Datum DESC").arg(d.wil));
    ds.AddNew();
    const QVariant key = ds.Fields("ErhebungID").Value();
    QVERIFY(key.isValid());
    // The new record shows the column defaults before anything is set.
    QCOMPARE(ds.Value("ErhebungStatus"), QVariant(qint64(1)));
    QCOMPARE(ds.Value("KolmationRange"), QVariant(qint64(-1)));
    QCOMPARE(ds.Value("SchaumRa"), QVariant(false));
    QVERIFY(!ds.Value("Datum").isValid());
    // New keys lie above the highest one in the table, which here belongs to e3.
    QVERIFY(key.toInt() > d.e3);
    ds.Fields("UsID").SetValue(d.wil);
    ds.Fields("Datum").SetValue(QDate(2022, 8, 9));
    ds.Fields("BearbeiterNr").SetValue(d.anna);
    ds.Update();
    // The row is stored under the very key announced before the save.
    QCOMPARE(d.scalar("SELECT ErhebungID FROM tblErhebung WHERE Datum = '2022-08-09'").toInt(), key.toInt());
    // The new record is current and shows the database's defaults.
    QCOMPARE(ds.Value(0), key);
    QCOMPARE(ds.Value("ErhebungStatus").toInt(), 1);
    QCOMPARE(ds.Value("PbAlgen").toInt(), -1);
    QCOMPARE(ds.Value("Datum"), QVariant(QDate(2022, 8, 9)));
    // Wil's two surveys and the new one.
    QCOMPARE(ds.RecordCount(), 3);
    // The caller finds it again by its key.
    ds.Refresh();
    ds.FindFirst("ErhebungID = " + key.toString());
    QVERIFY(!ds.NoMatch());
    // The newest date comes first in this descending order, so the record saved for 2022 now
    // stands at position 0.
    QCOMPARE(ds.AbsolutePosition(), 0);
}

void TestData::addNewKeysDoNotCollide()
{
    Db d;
    d.sample();
    DataSource a, b;
    openSource(a, d.path, "tblBearbeiter");
    openSource(b, d.path, "tblBearbeiter");
    // Both additions are open at once and nothing is stored yet, so the second key must take
    // account of the first one, which the table does not know.
    a.AddNew();
    b.AddNew();
    const int ka = a.Value(0).toInt(), kb = b.Value(0).toInt();
    QVERIFY(ka != kb);
    QVERIFY(ka > d.obrien && kb > d.obrien);
    // Saved in the opposite order to AddNew, to show that each row keeps the key it was given.
    b.Fields("BearbeiterName").SetValue("B");
    b.Update();
    a.Fields("BearbeiterName").SetValue("A");
    a.Update();
    QCOMPARE(d.scalar("SELECT BearbeiterName FROM tblBearbeiter WHERE BearbeiterNr = ?1", {ka}).toString(), QString("A"));
    QCOMPARE(d.scalar("SELECT BearbeiterName FROM tblBearbeiter WHERE BearbeiterNr = ?1", {kb}).toString(), QString("B"));
    // A cancelled addition writes nothing.
    a.AddNew();
    a.Fields("BearbeiterName").SetValue("C");
    a.CancelUpdate();
    // The two sample workers with A and B; the cancelled C is not among them.
    QCOMPARE(d.count("tblBearbeiter"), 4);
    // Assigning outside AddNew/Edit is an error.
    QVERIFY_THROWS_EXCEPTION(DbError, a.Fields("BearbeiterName").SetValue("D"));
}

void TestData::editThroughJoinReachesBaseRow()
{
    Db d;
    d.sample();
    // Empties the status of one entry, so the value written below through the join can be seen to
    // arrive.
    d.exec("UPDATE tblGewKt SET GewKtStatus = NULL WHERE GewID = ?1", {d.sitter});
    DataSource ds;
    openSource(ds, d.path, gewNameSql(17));
    ds.FindFirst("GewName = 'Sitter'");
    QVERIFY(!ds.NoMatch());
    QVERIFY(ds.Fields(6).IsNull());
    // Values may be assigned only between Edit and Update, and nothing reaches the table before
    // Update.
    ds.Edit();
    ds.Fields(6).SetValue(3);
    ds.Update();
    QCOMPARE(d.scalar("SELECT GewKtStatus FROM tblGewKt WHERE GewID = ?1", {d.sitter}).toInt(), 3);
    QCOMPARE(d.scalar("SELECT GewKtStatus FROM tblGewKt WHERE GewID = ?1", {d.thur}).toInt(), 3);
    QCOMPARE(ds.Value(6).toInt(), 3);
    // The edited record is still the current one after the save.
    QCOMPARE(ds.Value(2).toString(), QString("Sitter"));
    // A column whose base row's key is not in the result cannot be written.
    DataSource noKey;
    // Only GewNrKt is selected. Without GewKtID there is no telling which row of tblGewKt to
    // change.
    openSource(noKey, d.path, "SELECT tblGewKt.GewNrKt FROM tblGewKt");
    noKey.Edit();
    noKey.Fields(0).SetValue("x");
    try {
        // The assignment itself is accepted; the refusal comes when the row is to be written.
        noKey.Update();
        QFAIL("updated without a key");
    } catch (const DbError& e) {
        QCOMPARE(e.number(), int(DbError::NotUpdatable));
    }
    QCOMPARE(d.scalar("SELECT count(*) FROM tblGewKt WHERE GewNrKt = 'x'").toInt(), 0);
}

void TestData::editMasterRowThroughSurveyJoin()
{
    Db d;
    d.sample();
    DataSource ds;
    // By date the rows are e3 of 1930, e1 of 2004 and e2 of 2021.
    openSource(ds, d.path, QString("SELECT * FROM ") + kJoin + " ORDER BY tblErhebung.Datum");
    QCOMPARE(ds.RecordCount(), 3);
    // Rows 0 and 2 hold the surveys of Bischofszell (1930) and Wil (2004): both on the Thur.
    ds.MoveFirst();
    ds.Edit();
    // The five master tables take up 22 columns (3 + 4 + 5 + 6 + 4), so survey column 86 is column
    // 108 of the join. Column 15 is the fourth of the site table, which begins at 12.
    ds.Fields(22 + 86).SetValue(3);  // ErhebungStatus of the survey
    ds.Fields(15).SetValue("Bischofszell Nord");  // UsName of the site
    // One Update writes to two tables, each through its own key, and the checks below make sure
    // that no other survey or site changed.
    ds.Update();
    QCOMPARE(d.scalar("SELECT ErhebungStatus FROM tblErhebung WHERE ErhebungID = ?1", {d.e3}).toInt(), 3);
    QCOMPARE(d.scalar("SELECT ErhebungStatus FROM tblErhebung WHERE ErhebungID = ?1", {d.e1}).toInt(), 1);
    QCOMPARE(d.scalar("SELECT UsName FROM tblUntersuchungsstelle WHERE UsID = ?1", {d.bischofszell}).toString(),
             QString("Bischofszell Nord"));
    QCOMPARE(d.scalar("SELECT UsName FROM tblUntersuchungsstelle WHERE UsID = ?1", {d.wil}).toString(), QString("Wil"));
    // A water-body name changed through one row shows in every row of that water body.
    ds.Edit();
    // Column 5 is GewName, the third column of the water body table, which begins at 3.
    ds.Fields(5).SetValue("Thur (SG)");
    ds.Update();
    ds.MoveLast();
    // The last row is a different survey at a different site, yet it shows the new name, because
    // both sites lie on the Thur.
    QCOMPARE(ds.Value(5).toString(), QString("Thur (SG)"));
}

void TestData::deleteRemovesCurrentRecord()
{
    Db d;
    d.sample();
    DataSource ds;
    openSource(ds, d.path, "SELECT * FROM tblErhebung ORDER BY ErhebungID");
    ds.FindFirst(QString("ErhebungID = %1").arg(d.e2));
    ds.Delete();
    QCOMPARE(ds.RecordCount(), 2);
    QCOMPARE(d.count("tblErhebung"), 2);
    // No current record until a move; the next move goes to the following row.
    QVERIFY_THROWS_EXCEPTION(DbError, ds.Value(0));
    // The position stays at the gap left by e2, so this move arrives at e3 and does not skip it.
    ds.MoveNext();
    QCOMPARE(ds.Value(0).toInt(), d.e3);
    ds.Delete();
    // With the last row deleted there is nothing behind the gap, and the move ends at Eof.
    ds.MoveNext();
    QVERIFY(ds.Eof());
    ds.MoveFirst();
    QCOMPARE(ds.Value(0).toInt(), d.e1);
}

void TestData::movesAndRecordCount()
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
    ds.MoveNext();
    QVERIFY(ds.Eof());
    QVERIFY_THROWS_EXCEPTION(DbError, ds.Value(0));
    ds.MoveFirst();
    // Stepping back from the first record is allowed and leads to Bof, just as stepping past the
    // last one leads to Eof; only reading a value there throws.
    ds.MovePrevious();
    QVERIFY(ds.Bof());
    // Counts from before the first record: -1 + 3 gives position 2.
    ds.Move(3);
    QCOMPARE(ds.AbsolutePosition(), 2);
    // A move beyond the end stops at Eof and does not throw.
    ds.Move(100);
    QVERIFY(ds.Eof());
    // Reading the result and stepping over it by names and positions.
    ds.MoveFirst();
    int n = 0;
    while (!ds.Eof()) {
        // Reading by position and by name must give the same value on all 26 rows.
        QCOMPARE(ds.Fields(0).Value(), ds.Fields("KtNr").Value());
        ++n;
        ds.MoveNext();
    }
    QCOMPARE(n, 26);
    // A closed result has no records until it is refreshed again.
    ds.Close();
    QVERIFY(!ds.IsOpen() && ds.Bof() && ds.Eof());
    // On a closed source even a move throws, in contrast to an open one without rows.
    QVERIFY_THROWS_EXCEPTION(DbError, ds.MoveFirst());
    ds.Refresh();
    QCOMPARE(ds.Value("KtName").toString(), QString("Aargau"));
    QCOMPARE(ds.Fields(1).Name(), QString("KtName"));
    QVERIFY_THROWS_EXCEPTION(DbError, ds.Fields("Nichts"));
    // The table has columns 0 to 2, so 3 is the first position out of range.
    QVERIFY_THROWS_EXCEPTION(DbError, ds.Fields(3));
}

// An open result without rows is at Bof and Eof together. Moves and finds are allowed on it,
// whereas reading, editing and deleting need a current record and throw.
void TestData::emptyResult()
{
    Db d;
    DataSource ds;
    openSource(ds, d.path, "SELECT * FROM tblErhebung WHERE UsID = 5 ORDER BY Datum DESC");
    QVERIFY(ds.Bof());
    QVERIFY(ds.Eof());
    QCOMPARE(ds.RecordCount(), 0);
    // The columns are known from the query itself, even when it returns no row.
    QCOMPARE(ds.FieldCount(), 87);
    ds.MoveFirst();
    ds.MoveNext();
    QVERIFY(ds.Eof());
    ds.FindFirst("Datum = #3/15/04#");
    QVERIFY(ds.NoMatch());
    QVERIFY_THROWS_EXCEPTION(DbError, ds.Fields(2).Value());
    QVERIFY_THROWS_EXCEPTION(DbError, ds.Edit());
    QVERIFY_THROWS_EXCEPTION(DbError, ds.Delete());
}

// Values come out typed by their column: dates as QDate, flags as bool, whole numbers as 64-bit
// integers and coordinates as decimals. Writing turns them back into the stored forms.
void TestData::valueTypes()
{
    Db d;
    d.sample();
    d.exec("UPDATE tblErhebung SET HetBewsL = 1, Bem = 'Ufer gemäht' WHERE ErhebungID = ?1", {d.e1});
    DataSource ds;
    // Joins a column of another table and a computed one to the survey, so that types and write
    // access are tested for these as well.
    openSource(ds, d.path, QString("SELECT tblErhebung.*, tblUntersuchungsstelle.UsXKoord, 1 + 1 AS Zwei FROM tblErhebung "
                                   "INNER JOIN tblUntersuchungsstelle ON tblErhebung.UsID = tblUntersuchungsstelle.UsID "
                                   "WHERE ErhebungID = %1").arg(d.e1));
    QCOMPARE(ds.Value("Datum").typeId(), int(QMetaType::QDate));
    QCOMPARE(ds.Value("HetBewsL"), QVariant(true));
    QCOMPARE(ds.Value("HetBewAb"), QVariant(false));
    QCOMPARE(ds.Value("PbAlgen").typeId(), int(QMetaType::LongLong));
    QCOMPARE(ds.Value("UsXKoord"), QVariant(700000.0));  // coordinates are numbers with decimals
    QCOMPARE(ds.Value("Bem").toString(), QString("Ufer gemäht"));
    QVERIFY(!ds.Value("PbBem").isValid());
    QCOMPARE(ds.Value("Zwei").toInt(), 2);
    // Values written go back in the stored forms: ISO date text, 0/1 flags.
    ds.Edit();
    ds.Fields("Datum").SetValue(QDate(2005, 12, 31));
    ds.Fields("HetBewAb").SetValue(true);
    ds.Fields("Bem").SetValue(QVariant());
    ds.Update();
    // Reads the column past the data source, which shows the text as it is stored.
    QCOMPARE(d.scalar("SELECT Datum FROM tblErhebung WHERE ErhebungID = ?1", {d.e1}).toString(), QString("2005-12-31"));
    QCOMPARE(d.scalar("SELECT HetBewAb FROM tblErhebung WHERE ErhebungID = ?1", {d.e1}).toInt(), 1);
    // Assigning an empty QVariant stores Null, not an empty text.
    QVERIFY(!d.scalar("SELECT Bem FROM tblErhebung WHERE ErhebungID = ?1", {d.e1}).isValid());
    QCOMPARE(ds.Value("Datum"), QVariant(QDate(2005, 12, 31)));
    // Flags match True, -1 (as the old dialect writes it) and 1; No matches 0 and False.
    for (const char* c : {"HetBewAb = True", "HetBewAb = -1", "HetBewAb = 1", "HetBewsL = True AND HetBewGu = 0",
                          "HetBewGu = False"}) {
        ds.FindFirst(QString::fromUtf8(c));
        QVERIFY2(!ds.NoMatch(), c);
    }
    ds.FindFirst("HetBewGu = True");
    QVERIFY(ds.NoMatch());
    // An expression has no base row to write to.
    ds.Edit();
    ds.Fields("Zwei").SetValue(3);
    // Like a column without its key, an expression is refused only at Update. The edit stays open
    // after that, and CancelUpdate ends it.
    QVERIFY_THROWS_EXCEPTION(DbError, ds.Update());
    ds.CancelUpdate();
}

// Runs the selection window's queries as they are written there, with nested joins and bracketed
// conditions, and checks order and canton filter on the results.
void TestData::selectionQueriesRunUnchanged()
{
    Db d;
    d.sample();
    // This water body has no cantonal number. NULL <> '' is not true, so it is absent from the
    // list of cantonal numbers below but present among the national ones.
    d.addGewaesser("Ägeri", 1300, 17, QVariant());
    d.addGewaesser("Reuss", 900, 3, "LU-1");  // another canton
    const QString velmar =
        "SELECT tblGewaesser.GewNrVELMAR FROM tblKanton INNER JOIN (tblGewaesser INNER JOIN tblGewKt ON "
        "tblGewaesser.GewID = tblGewKt.GewID) ON tblKanton.KtNr = tblGewKt.KtNr Where (((tblGewaesser.GewNrVELMAR) > 0) "
        "And ((tblGewKt.KtNr) = 17)) ORDER BY tblGewaesser.GewNrVELMAR";
    const QString nrKt =
        "SELECT tblGewKt.GewNrKt FROM tblKanton INNER JOIN tblGewKt ON tblKanton.KtNr = tblGewKt.KtNr Where "
        "(((tblGewKt.GewNrKt) <> '') And ((tblKanton.KtNr) = 17)) ORDER BY tblGewKt.GewNrKt";
    // The Sitter is not listed, as its national number does not pass the > 0 condition.
    QCOMPARE(column0(d.path, velmar), QStringList({"1200", "1300"}));
    // Case is ignored when sorting, so a-12 comes before SG-10; by character code the capital S
    // would come first.
    QCOMPARE(column0(d.path, nrKt), QStringList({"a-12", "SG-10"}));
    // Ä sorts with A. By character code Ägeri would stand behind Thur.
    QCOMPARE(column0(d.path, gewNameSql(17), 2), QStringList({"Ägeri", "Sitter", "Thur"}));
    QCOMPARE(column0(d.path, gewNameSql(26), 2), QStringList());

    const QString sites =
        QString("SELECT tblUntersuchungsstelle.UsID, tblUntersuchungsstelle.UsNr, tblUntersuchungsstelle.UsGewKtID, "
                "tblUntersuchungsstelle.UsName, tblUntersuchungsstelle.UsXKoord, tblUntersuchungsstelle.UsYKoord FROM "
                "tblKanton INNER JOIN (tblGewKt INNER JOIN tblUntersuchungsstelle ON tblGewKt.GewKtID = "
                "tblUntersuchungsstelle.UsGewKtID) ON tblKanton.KtNr = tblGewKt.KtNr WHERE (((tblKanton.KtNr)=17 And "
                "tblGewKt.GewID = %1)) ORDER BY ")
            .arg(d.thur);
    QCOMPARE(column0(d.path, sites + "tblUntersuchungsstelle.UsNr", 1), QStringList({"1", "2"}));
    QCOMPARE(column0(d.path, sites + "tblUntersuchungsstelle.UsName", 3), QStringList({"Bischofszell", "Wil"}));

    DataSource erh;
    openSource(erh, d.path, QString("SELECT * FROM tblErhebung WHERE UsID = %1 ORDER BY Datum DESC").arg(d.wil));
    QCOMPARE(erh.RecordCount(), 2);
    QCOMPARE(erh.Value(2), QVariant(QDate(2021, 7, 1)));
    // Writing a date with dateLiteral and reading it in a criterion have to agree, and here they
    // meet.
    erh.FindFirst("Datum = " + dateLiteral(QDate(2004, 3, 15)));
    QCOMPARE(erh.Value(0).toInt(), d.e1);
    QCOMPARE(column0(d.path, "SELECT * FROM tblErhebung WHERE UsID = 5 ORDER BY Datum DESC"), QStringList());
}

void TestData::joinedSurveyRowHas109Columns()
{
    Db d;
    d.sample();
    // The inner join needs a worker, so this survey must be missing from the counts below: three
    // rows, although four surveys are stored.
    d.exec("INSERT INTO tblErhebung (UsID, Datum, BearbeiterNr) VALUES (?1, '2010-01-01', NULL)", {d.wil});  // no worker
    DataSource ds;
    openSource(ds, d.path, QString("SELECT * FROM ") + kJoin + QString(" WHERE tblErhebung.ErhebungID = %1").arg(d.e2));
    // The 22 columns of the five master tables and the 87 of the survey.
    QCOMPARE(ds.FieldCount(), 109);
    // Several names occur twice in the joined row, GewID at 3 and 8, KtNr at 0 and 10, UsID at 12
    // and 23. A name alone is therefore ambiguous, and the row is read by position.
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
    // Both are the worker's number, once from the worker and once from the survey, and the join
    // condition makes them equal.
    QCOMPARE(ds.Value(25), ds.Value(18));
    // The query form: only surveys whose five partner rows exist.
    DataSource all;
    openSource(all, d.path, QString("SELECT * FROM ") + kJoin + " Where (((tblGewKt.KtNr) = 17) ) ORDER BY "
                            "tblGewaesser.GewName, tblUntersuchungsstelle.UsNr, tblErhebung.Datum");
    QCOMPARE(all.RecordCount(), 3);
    QCOMPARE(all.FieldCount(), 109);
}

// Puts together the query window's SQL from a fixed beginning, optional filters and a fixed
// ending, and checks how many rows each combination returns.
void TestData::queryWindowTextsRun()
{
    Db d;
    d.sample();
    // Gives one of the three surveys a higher status, so the two status filters below divide them
    // into 2 and 1.
    d.exec("UPDATE tblErhebung SET ErhebungStatus = 2 WHERE ErhebungID = ?1", {d.e2});
    const QString fields =
        "tblGewaesser.GewNrVELMAR, tblGewKt.GewNrKt, tblGewaesser.GewName, tblUntersuchungsstelle.UsNr, "
        "tblUntersuchungsstelle.UsName, tblUntersuchungsstelle.UsXKoord, tblUntersuchungsstelle.UsYKoord, "
        "tblErhebung.Datum, tblBearbeiter.BearbeiterVorname, tblBearbeiter.BearbeiterName, tblKanton.KtKurz";
    // One bracket stays open at the end. The filters are added inside it, and the ending in order
    // begins with the bracket that closes it.
    const QString survey = "SELECT " + fields + " FROM " + kJoin + " Where (((tblGewKt.KtNr) = 17) ";
    const QString order = ") ORDER BY tblGewaesser.GewName, tblUntersuchungsstelle.UsNr, tblErhebung.Datum";
    // The range runs from 1930 to the end of 2020 and so leaves out only the survey of 2021. Read
    // as 2030, the lower limit would exclude all three.
    const QString dates = " And ((tblErhebung.Datum) >= #01/01/30# AND (tblErhebung.Datum) <= #12/31/20#) ";
    QCOMPARE(column0(d.path, survey + order, 7).size(), 3);
    QCOMPARE(column0(d.path, survey + "And ((tblErhebung.ErhebungStatus)<= 1)" + order, 7).size(), 2);
    QCOMPARE(column0(d.path, survey + "And ((tblErhebung.ErhebungStatus)> 1)" + order, 7).size(), 1);
    QCOMPARE(column0(d.path, survey + dates + order, 7).size(), 2);
    // Column 10 is the canton's short name. All three surveys belong to the Thur and the Sitter
    // has none, so naming both adds no rows.
    QCOMPARE(column0(d.path, survey + QString(" And ((tblGewaesser.GewID)=%1 Or (tblGewaesser.GewID)=%2)").arg(d.sitter).arg(d.thur) + order, 10),
             QStringList({"SG", "SG", "SG"}));
    // A condition that is never true must give an empty result and no error.
    QCOMPARE(column0(d.path, survey + " And (1=0)" + order).size(), 0);
    const QString bounds =
        "SELECT tblErhebung.Datum FROM tblKanton INNER JOIN (tblBearbeiter INNER JOIN (((tblGewaesser INNER JOIN "
        "tblGewKt ON tblGewaesser.GewID = tblGewKt.GewID) INNER JOIN tblUntersuchungsstelle ON tblGewKt.GewKtID = "
        "tblUntersuchungsstelle.UsGewKtID) INNER JOIN tblErhebung ON tblUntersuchungsstelle.UsID = tblErhebung.UsID) "
        "ON tblBearbeiter.BearbeiterNr = tblErhebung.BearbeiterNr) ON tblKanton.KtNr = tblGewKt.KtNr Where "
        "(((tblGewKt.KtNr) = 17) ) ORDER BY tblErhebung.Datum DESC";
    DataSource b;
    openSource(b, d.path, bounds);
    QCOMPARE(b.RecordCount(), 3);
    // Sorted with the latest date first, the first and last rows give the limits of the period.
    QCOMPARE(b.Value(0), QVariant(QDate(2021, 7, 1)));
    b.MoveLast();
    QCOMPARE(b.Value(0), QVariant(QDate(1930, 1, 1)));
    const QString sitesSql =
        "SELECT tblGewaesser.GewNrVELMAR, tblGewKt.GewNrKt, tblGewaesser.GewName, tblUntersuchungsstelle.UsNr, "
        "tblUntersuchungsstelle.UsName, tblUntersuchungsstelle.UsXKoord, tblUntersuchungsstelle.UsYKoord FROM tblKanton "
        "INNER JOIN  ((tblGewaesser INNER JOIN tblGewKt ON tblGewaesser.GewID = tblGewKt.GewID) INNER JOIN "
        "tblUntersuchungsstelle ON tblGewKt.GewKtID = tblUntersuchungsstelle.UsGewKtID) ON tblKanton.KtNr = "
        "tblGewKt.KtNr Where (((tblGewKt.KtNr) = 17) ) ORDER BY tblGewaesser.GewName";
    // Sites are counted here and not surveys, so Wil appears once although it has two surveys.
    QCOMPARE(column0(d.path, sitesSql, 4).size(), 2);
}

void TestData::missingValuesView()
{
    Db d;
    d.sample();
    // A survey with status 3 drops out of the view, which leaves the two that still have status 1.
    d.exec("UPDATE tblErhebung SET ErhebungStatus = 3 WHERE ErhebungID = ?1", {d.e3});
    DataSource ds;
    openSource(ds, d.path, "qryMissingValues");
    QStringList names;
    for (int i = 0; i < ds.FieldCount(); ++i)
        names << ds.FieldName(i);
    QCOMPARE(names, QStringList({"GewNrVELMAR", "GewNrKt", "GewName", "UsNr", "UsName", "UsXKoord", "UsYKoord", "Datum",
                                 "BearbeiterVorname", "BearbeiterName"}));
    QCOMPARE(ds.RecordCount(), 2);
    QCOMPARE(ds.Value("Datum"), QVariant(QDate(2004, 3, 15)));
}

// The sign is that of comparing a with b: -1 when a sorts first, 0 when both count as the same
// text.
void TestData::textCompare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");
    QTest::newRow("umlaut case") << "ÄGERI" << "Ägeri" << 0;
    QTest::newRow("ascii case") << "a-12" << "A-12" << 0;
    // Accents are not ignored altogether: with the letters otherwise equal, the plain one comes
    // first.
    QTest::newRow("accent matters") << "Ageri" << "Ägeri" << -1;
    QTest::newRow("ä sorts with a") << "Ägeri" << "Bach" << -1;
    QTest::newRow("ä after Aach") << "Aach" << "Ägeri" << -1;
    QTest::newRow("ö with o") << "Öhningen" << "Pfäffikon" << -1;
    QTest::newRow("ü with u") << "Überlingen" << "Vals" << -1;
    // Ü is sorted as U, so the second letters decide, and a comes before b. A sort that spells it
    // out as ue would also have to pass the rows above.
    QTest::newRow("ü after ua") << "Uanz" << "Üb" << -1;
    // ß is sorted as ss, yet the two spellings remain different texts, with ss first.
    QTest::newRow("ß as ss") << "Strasse" << "Straße" << -1;
    // With ß read as ss, the fifth letters are s and t, and s comes first.
    QTest::newRow("ß before st") << "Straße" << "Strat" << -1;
    QTest::newRow("lower before next letter") << "zug" << "Zürich" << -1;
    QTest::newRow("case ignored in order") << "bach" << "Aach" << 1;
    QTest::newRow("prefix") << "Thur" << "Thurgau" << -1;
    QTest::newRow("empty") << "" << "a" << -1;
    QTest::newRow("french accents") << "Genève" << "GENÈVE" << 0;
    // The underscore has a higher character code than the bracket. The next row repeats this with
    // an umlaut in front.
    QTest::newRow("punctuation, ascii") << "a_1" << "A[1" << 1;
    QTest::newRow("punctuation, umlaut") << "ä_1" << "A[1" << 1;
    // A letter followed by a combining diaeresis must equal the single character ä, since text can
    // arrive in either form.
    QTest::newRow("decomposed umlaut") << QString::fromUtf8("A\u0308geri") << "ägeri" << 0;
}

void TestData::textCompare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    const int c = TextCompare::compare(a, b);
    // Reduced to -1, 0 or 1, since only the sign of the result counts.
    QCOMPARE(c < 0 ? -1 : (c > 0 ? 1 : 0), sign);
    // Swapping the arguments has to reverse the sign. Sorting relies on this and could otherwise
    // give a different order each time.
    const int r = TextCompare::compare(b, a);
    QCOMPARE(r < 0 ? -1 : (r > 0 ? 1 : 0), -sign);
    // equal must agree with compare, so that a find and a sort never differ on whether two texts
    // are the same.
    QCOMPARE(TextCompare::equal(a, b), sign == 0);
}

// The same rules have to hold inside SQLite, for sorting, for comparing with quoted and bound
// values, and for DISTINCT.
void TestData::collationInSql()
{
    Db d;
    for (const char* n : {"Bach", "Ägeri", "aach", "Zürichsee", "ÖHNINGEN", "Ober", "Aach"})
        d.addGewaesser(QString::fromUtf8(n), 0, 17, QVariant());
    // aach and Aach compare equal and appear here in the order they were added.
    QCOMPARE(column0(d.path, "SELECT GewName FROM tblGewaesser ORDER BY GewName"),
             QStringList({"aach", "Aach", "Ägeri", "Bach", "Ober", "ÖHNINGEN", "Zürichsee"}));
    QCOMPARE(d.scalar("SELECT count(*) FROM tblGewaesser WHERE GewName = 'ägeri'").toInt(), 1);
    // The column's comparison rule applies to a bound value too, so AACH finds both spellings.
    QCOMPARE(d.scalar("SELECT count(*) FROM tblGewaesser WHERE GewName = ?1", {"AACH"}).toInt(), 2);
    QCOMPARE(d.scalar("SELECT count(*) FROM tblGewaesser WHERE GewName = 'Ageri'").toInt(), 0);
    // Seven names were added, and the two spellings of Aach count as one.
    QCOMPARE(d.scalar("SELECT count(DISTINCT GewName) FROM tblGewaesser").toInt(), 6);
    d.exec("UPDATE tblGewKt SET GewNrKt = 'a-12' WHERE GewKtID = 1");
    QCOMPARE(d.scalar("SELECT count(*) FROM tblGewKt WHERE GewNrKt = 'A-12' AND KtNr = 17").toInt(), 1);
}

// Each row pairs a statement with the text that translateSql must return: dates written month
// first between # signs become quoted ISO dates, the form in which the database stores them.
void TestData::translateSqlDates_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::newRow("m/dd/yy") << "Datum = #3/15/04#" << "Datum = '2004-03-15'";
    QTest::newRow("m/d/yy") << "Datum = #3/5/04#" << "Datum = '2004-03-05'";
    QTest::newRow("mm/dd/yy") << "Datum >= #07/05/04#" << "Datum >= '2004-07-05'";
    QTest::newRow("four-digit year") << "Datum = #12/31/1999#" << "Datum = '1999-12-31'";
    // The century changes between 29 and 30: 30 is read as 1930, and 29 in the next row as 2029.
    QTest::newRow("30 is 1930") << "Datum = #1/05/30#" << "Datum = '1930-01-05'";
    QTest::newRow("29 is 2029") << "Datum = #12/31/29#" << "Datum = '2029-12-31'";
    // 2000 was a leap year, so the 29th of February is a valid date.
    QTest::newRow("00 is 2000") << "Datum = #2/29/00#" << "Datum = '2000-02-29'";
    QTest::newRow("99 is 1999") << "Datum = #6/01/99#" << "Datum = '1999-06-01'";
    QTest::newRow("two literals")
        << "(tblErhebung.Datum) >= #07/05/04# AND (tblErhebung.Datum) <= #12/31/20#"
        << "(tblErhebung.Datum) >= '2004-07-05' AND (tblErhebung.Datum) <= '2020-12-31'";
    // What is not a date between the signs is passed on unchanged.
    QTest::newRow("not a date stays") << "x = #abc#" << "x = #abc#";
}

void TestData::translateSqlDates()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(translateSql(sql), expected);
}

// A # counts as a date sign only outside quotes. Inside a quoted text or a quoted name it is
// content, and changing it would alter what the user searches for.
void TestData::translateSqlLeavesTextAlone()
{
    const QStringList unchanged = {
        "SELECT * FROM tblGewaesser WHERE GewName = '#3/15/04#'",
        "SELECT * FROM t WHERE a = 'O''Brien #1/01/04#' AND b = ?1",
        "SELECT \"#1/01/04#\" FROM t",
        "SELECT * FROM t WHERE a = ?1 AND b = ?2",
        QString::fromUtf8(kJoin),
    };
    for (const QString& s : unchanged)
        QCOMPARE(translateSql(s), s);
    // The doubled quote does not end the text, so the # behind it still belongs to the value,
    // while the date after the closing quote is translated.
    QCOMPARE(translateSql("a = 'x''#' AND d = #1/01/04#"), QString("a = 'x''#' AND d = '2004-01-01'"));
    QCOMPARE(parseDateLiteral("#3/15/04#"), QDate(2004, 3, 15));
    // The # signs may be missing.
    QCOMPARE(parseDateLiteral("1/01/30"), QDate(1930, 1, 1));
    // The month comes first, and there is no month 15; day and month are not swapped to make it
    // fit.
    QVERIFY(!parseDateLiteral("#15/3/04#").isValid());
    // A year needs two or four digits.
    QVERIFY(!parseDateLiteral("#3/15/4#").isValid());
    QVERIFY(!parseDateLiteral("3-15-04").isValid());
}

// The month is written without a leading zero, the day and the year with two digits, as in
// #7/05/04#.
void TestData::dateLiteralFormat()
{
    QCOMPARE(dateLiteral(QDate(2004, 3, 15)), QString("#3/15/04#"));
    QCOMPARE(dateLiteral(QDate(2004, 7, 5)), QString("#7/05/04#"));
    QCOMPARE(dateLiteral(QDate(2029, 12, 31)), QString("#12/31/29#"));
    QCOMPARE(dateLiteral(QDate(1930, 1, 1)), QString("#1/01/30#"));
    // Two-digit years can express only 1930 to 2029, so the round trip is tested at both ends of
    // that range and at the turn of the century.
    for (const QDate& dt : {QDate(1930, 1, 1), QDate(1999, 12, 31), QDate(2000, 1, 1), QDate(2029, 12, 31)})
        QCOMPARE(parseDateLiteral(dateLiteral(dt)), dt);
}

// Bound values are compared as data and do not become part of the statement. The same test covers
// what a record source may be: a table name or a single statement.
void TestData::parametersAreBound()
{
    Db d;
    d.sample();
    const QString evil = "x'); DELETE FROM tblBearbeiter; --";
    DataSource ds;
    // Only O'Brien matches. The long text is compared as a name that nobody has, and both workers
    // are still there afterwards.
    openSource(ds, d.path, "SELECT * FROM tblBearbeiter WHERE BearbeiterName = ?1 OR BearbeiterName = ?2", {evil, "O'Brien"});
    QCOMPARE(ds.RecordCount(), 1);
    QCOMPARE(d.count("tblBearbeiter"), 2);
    // A parameter and a date literal work together: the date is translated, ?1 stays as it is.
    openSource(ds, d.path, "SELECT * FROM tblErhebung WHERE UsID = ?1 AND Datum = #3/15/04#", {d.wil});
    QCOMPARE(ds.RecordCount(), 1);
    // A QDate has to be bound in the stored form, otherwise it would equal no row.
    openSource(ds, d.path, "SELECT * FROM tblErhebung WHERE Datum = ?1", {QDate(2021, 7, 1)});
    QCOMPARE(ds.Value(0).toInt(), d.e2);
    // A record source that is neither a table name nor valid SQL fails with a number.
    ds.SetRecordSource("tblGibtEsNicht");
    try {
        ds.Refresh();
        QFAIL("refreshed a missing table");
    } catch (const DbError& e) {
        QCOMPARE(e.number(), SQLITE_ERROR);
    }
    // The source held a row before this Refresh. After the failure it is closed, so a caller
    // cannot go on reading the earlier result.
    QVERIFY(!ds.IsOpen());  // no stale rows of the earlier result
    QVERIFY(ds.Eof());
    QVERIFY_THROWS_EXCEPTION(DbError, ds.Value(0));
    // A second statement is refused behind a table name as well as behind a SELECT. A single
    // semicolon at the end is still accepted, as shown below.
    for (const char* two : {"tblBearbeiter; DROP TABLE tblErhebung", "SELECT * FROM tblBearbeiter; DELETE FROM tblErhebung"}) {
        ds.SetRecordSource(QString::fromUtf8(two));
        QVERIFY_THROWS_EXCEPTION(DbError, ds.Refresh());
    }
    openSource(ds, d.path, "SELECT * FROM tblBearbeiter;");
    QCOMPARE(ds.RecordCount(), 2);
    QCOMPARE(d.count("tblErhebung"), 3);
}

// A Transaction that goes out of scope without Commit undoes its work. The three parts show this
// for an error, for a plain end of scope, and the opposite case with Commit.
void TestData::transactionRollsBack()
{
    Db d;
    d.sample();
    try {
        Transaction tx(d.path);
        d.exec("INSERT INTO tblGewaesser (GewNrVELMAR, GewName, ErfassungKtNr) VALUES (0, 'Neu', 17)");
        const int g = d.lastId();
        // Fails because there is no canton 999. The exception leaves the block before Commit, and
        // the destructor of tx then also removes the water body inserted just before.
        d.exec("INSERT INTO tblGewKt (GewID, GewNrKt, KtNr, GewKtStatus) VALUES (?1, 'N-1', 999, 3)", {g});  // no such canton
        tx.Commit();
        QFAIL("the second insert should fail");
    } catch (const DbError& e) {
        QCOMPARE(e.number(), SQLITE_CONSTRAINT_FOREIGNKEY);
    }
    // The two sample rows alone; the first insert did not survive the failure of the second.
    QCOMPARE(d.count("tblGewaesser"), 2);
    QCOMPARE(d.count("tblGewKt"), 2);
    {
        Transaction tx(d.path);
        d.exec("DELETE FROM tblErhebung");
        // Data sources see the uncommitted state of the shared connection.
        DataSource ds;
        openSource(ds, d.path, "tblErhebung");
        QCOMPARE(ds.RecordCount(), 0);
    }
    // All three surveys are back, since the block ended without Commit.
    QCOMPARE(d.count("tblErhebung"), 3);
    {
        Transaction tx(d.path);
        d.addWorker("Eva", "Fest");
        tx.Commit();
    }
    QCOMPARE(d.count("tblBearbeiter"), 3);
}

void TestData::nestedTransactions()
{
    Db d;
    d.sample();
    {
        Transaction outer(d.path);
        d.addWorker("Aussen", "A");
        {
            // Ends without Commit and undoes only its own worker, while the outer transaction
            // stays open and can still commit.
            Transaction inner(d.path);
            d.addWorker("Innen", "I");
        }  // inner rolled back
        outer.Commit();
    }
    QCOMPARE(d.scalar("SELECT group_concat(BearbeiterVorname) FROM tblBearbeiter WHERE BearbeiterNr > 2").toString(), QString("Aussen"));
    // A data-source update inside a transaction goes with its rollback.
    {
        // Update writes at once, but within the open transaction, so the end of this block takes
        // the change back.
        Transaction tx(d.path);
        DataSource ds;
        openSource(ds, d.path, "tblBearbeiter");
        ds.Edit();
        ds.Fields("BearbeiterName").SetValue("Geändert");
        ds.Update();
    }
    // Worker 1 is the record that the data source had opened on.
    QCOMPARE(d.scalar("SELECT BearbeiterName FROM tblBearbeiter WHERE BearbeiterNr = 1").toString(), QString("Muster"));
}

// SQLite's plain open creates a file that is missing. Here a wrong path must raise an error and
// leave nothing behind, whether opened directly or through a data source.
void TestData::openMissingFileFails()
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/Orvela.db";
    try {
        Database::open(path);
        QFAIL("opened a missing file");
    } catch (const DbError& e) {
        // The message has to name the path, in the form the platform shows it.
        QVERIFY(e.text().contains(QDir::toNativeSeparators(path)));
    }
    QVERIFY(!QFileInfo::exists(path));
    DataSource ds;
    ds.SetDatabaseName(path);
    ds.SetRecordSource("tblKanton");
    QVERIFY_THROWS_EXCEPTION(DbError, ds.Refresh());
    QVERIFY(!QFileInfo::exists(path));
}

// Files that cannot be the program's database must be refused and must keep their bytes, as they
// may be something else of the user's.
void TestData::openDamagedFileFails()
{
    QTemporaryDir dir;
    const QList<std::pair<QString, QByteArray>> files = {
        {"random", [] {
             QByteArray b;
             // A fixed start value and arithmetic that wraps at 32 bits give the same 8192 bytes
             // on every run, so a failure can be repeated.
             quint32 x = 12345;
             for (int i = 0; i < 8192; ++i) {
                 x = x * 1103515245u + 12345u;
                 b.append(char(x >> 24));
             }
             return b;
         }()},
        {"empty", QByteArray()},
        {"text", QByteArray("this is no database\n")},
    };
    for (const auto& [name, bytes] : files) {
        const QString path = dir.path() + "/" + name + ".db";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        QVERIFY_THROWS_EXCEPTION(DbError, Database::open(path));
        QFile g(path);
        QVERIFY(g.open(QIODevice::ReadOnly));
        QCOMPARE(g.readAll(), bytes);  // left as it was
    }
    // A valid SQLite file without our tables is refused too.
    const QString other = dir.path() + "/other.db";
    sqlite3* h = nullptr;
    // Made with SQLite directly, because Database is not meant to produce such a file.
    sqlite3_open(other.toUtf8().constData(), &h);
    sqlite3_exec(h, "CREATE TABLE x (a)", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    QVERIFY_THROWS_EXCEPTION(DbError, Database::open(other));
    Database::closeAll();
}

void TestData::createFileRefusesExisting()
{
    Db d;
    d.sample();
    // Closes the shared connection, so that createFile deals with nothing but a file on disk.
    Database::closeAll();
    QString err;
    QVERIFY(!Database::createFile(d.path, &err));
    QVERIFY(!err.isEmpty());
    // Counting opens the file again and shows that the refused call left its contents alone.
    QCOMPARE(d.count("tblErhebung"), 3);
    QVERIFY(!Database::createFile(d.dir.path() + "/no/such/folder/x.db", &err));
}

void TestData::noDatabaseNameFails()
{
    DataSource ds;
    ds.SetRecordSource("tblKanton");
    QVERIFY_THROWS_EXCEPTION(DbError, ds.Refresh());
    QVERIFY(!ds.IsOpen());
    QVERIFY(ds.Bof() && ds.Eof());
}

// Follows bound controls through their life with a data source: shown on opening and on each move,
// saved when the record is left, and released when either side is destroyed first.
void TestData::boundControlsShowAndSave()
{
    Db d;
    d.sample();
    DataSource ds;
    TextBinding bem("Bem"), flag("HetBewAn"), none("");
    // Bound before the source is opened, so the first Refresh already fills the controls, each
    // exactly once.
    ds.Bind(&bem);
    ds.Bind(&flag);
    ds.Bind(&none);
    openSource(ds, d.path, QString("SELECT * FROM tblErhebung WHERE UsID = %1 ORDER BY Datum").arg(d.wil));
    QCOMPARE(bem.shows, 1);
    QVERIFY(!bem.shown.isValid());
    QCOMPARE(flag.shown, QVariant(false));
    QCOMPARE(none.shows, 0);
    // Edits are written when the record is left.
    bem.type("Ufer verbaut");
    flag.type(true);
    // Leaving the record stores both typed values first and only then shows the next record.
    ds.MoveNext();
    QCOMPARE(d.scalar("SELECT Bem FROM tblErhebung WHERE ErhebungID = ?1", {d.e1}).toString(), QString("Ufer verbaut"));
    QCOMPARE(d.scalar("SELECT HetBewAn FROM tblErhebung WHERE ErhebungID = ?1", {d.e1}).toInt(), 1);
    QVERIFY(!bem.shown.isValid());  // the second survey's remark
    // The new record starts without pending input, otherwise the next move would write the old
    // text into it.
    QVERIFY(!bem.dirty);
    ds.MovePrevious();
    QCOMPARE(bem.shown.toString(), QString("Ufer verbaut"));
    QCOMPARE(flag.shown, QVariant(true));
    // ... and when the window unloads (it calls SaveBound).
    bem.type("zweiter Text");
    // Saves without a move, so the record stays current.
    ds.SaveBound();
    QCOMPARE(d.scalar("SELECT Bem FROM tblErhebung WHERE ErhebungID = ?1", {d.e1}).toString(), QString("zweiter Text"));
    // Unchanged controls write nothing; a find that moves saves first.
    d.exec("UPDATE tblErhebung SET Bem = 'von aussen' WHERE ErhebungID = ?1", {d.e1});
    ds.FindFirst(QString("ErhebungID = %1").arg(d.e2));
    QCOMPARE(d.scalar("SELECT Bem FROM tblErhebung WHERE ErhebungID = ?1", {d.e1}).toString(), QString("von aussen"));
    ds.Unbind(&bem);
    // Noted so that the move below can show that a released control receives no further values.
    const int shows = bem.shows;
    ds.MoveFirst();
    QCOMPARE(bem.shows, shows);
    ds.UnbindAll();
    // A control destroyed while bound (its window unloaded) leaves the data source.
    {
        TextBinding gone("Bem");
        ds.Bind(&gone);
        ds.MoveNext();
        // Binding to an open source shows nothing yet; the one display comes from the move.
        QCOMPARE(gone.shows, 1);
    }
    // The control no longer exists here. A data source that still kept it in its list would reach
    // into a destroyed object in these two calls.
    ds.MoveFirst();
    ds.SaveBound();
    // A data source destroyed first forgets its controls.
    TextBinding stays("Bem");
    {
        DataSource shortLived;
        shortLived.Bind(&stays);
        openSource(shortLived, d.path, "tblErhebung");
    }
    // The control outlived its first data source and can be bound to another one without holding
    // on to the old.
    ds.Bind(&stays);
    ds.MoveLast();
    QVERIFY(stays.shows >= 2);
}

// Showing a value may run a handler that moves or closes the same data source
// (the click cascade of a bound list); the controls after it see the new state.
void TestData::boundHandlerChangesSource()
{
    Db d;
    d.sample();
    DataSource ds;
    // Stands in for a control whose handler closes the data source while a value is being shown.
    struct Closing : TextBinding {
        DataSource* ds;
        Closing(DataSource* s) : TextBinding("Bem"), ds(s) {}
        void showBoundValue(const QVariant& v) override
        {
            TextBinding::showBoundValue(v);
            // The first display comes from opening and must pass quietly; the second is the one
            // caused by MoveNext.
            if (shows == 2)
                ds->Close();
        }
    } first(&ds);
    TextBinding second("Datum");
    // Controls are served in the order they were bound, so second is still waiting when first
    // closes the source.
    ds.Bind(&first);
    ds.Bind(&second);
    openSource(ds, d.path, "SELECT * FROM tblErhebung ORDER BY Datum");
    QCOMPARE(second.shown, QVariant(QDate(1930, 1, 1)));
    ds.MoveNext();  // the first control closes the source while being shown
    QVERIFY(!ds.IsOpen());
    // It gets no value in place of the next date, since the source has no record any more by the
    // time its turn comes.
    QVERIFY(!second.shown.isValid());
}

// Running the creating program on an existing database must count as success and change nothing.
// Bytes, time stamp and a value entered by the user are compared before and after.
void TestData::mkdbKeepsExistingDatabase()
{
    Db d;
    d.sample();
    d.exec("UPDATE tblErhebung SET Bem = 'Benutzerdaten' WHERE ErhebungID = ?1", {d.e1});
    // Closing the connection first makes sure that all changes are in the file before its bytes
    // are read.
    Database::closeAll();
    QFile f(d.path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    const QDateTime mtime = QFileInfo(d.path).lastModified();
    QProcess p;
    p.start(MKDB_PATH, {d.path});
    QVERIFY(p.waitForFinished(30000));
    // Checked before the exit code, which means nothing when a process has crashed.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    QCOMPARE(QFileInfo(d.path).lastModified(), mtime);
    // Comes last, as it opens the database again, and the file should be compared before that.
    QCOMPARE(d.scalar("SELECT Bem FROM tblErhebung WHERE ErhebungID = ?1", {d.e1}).toString(), QString("Benutzerdaten"));
}

// With no file at the path the program has to make a usable one. It must report failure through
// its exit code when the folder is missing or no path is given.
void TestData::mkdbCreatesMissingDatabase()
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/Orvela.db";
    QProcess p;
    p.start(MKDB_PATH, {path});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    // Opening the file proves that the tables are there, and the 26 cantons that the seed was
    // written too.
    QCOMPARE(Database::open(path).scalar("SELECT count(*) FROM tblKanton").toInt(), 26);
    // Released before the temporary folder is removed at the end of the test, as some platforms do
    // not delete open files.
    Database::closeAll();
    // A place where no file can be made: failure, reported.
    p.start(MKDB_PATH, {dir.path() + "/missing/folder/Orvela.db"});
    QVERIFY(p.waitForFinished(30000));
    QVERIFY(p.exitCode() != 0);
    p.start(MKDB_PATH, QStringList());
    QVERIFY(p.waitForFinished(30000));
    QVERIFY(p.exitCode() != 0);
}

// No test here opens a window, so an application object without a GUI is enough and the tests run
// without a display.
QTEST_GUILESS_MAIN(TestData)
#include "test_data.moc"
