// The database file from the program's schema and seed: tables and columns in
// order, defaults, seed rows, cascades, files that cannot be opened, and the
// build's database tool.
#include "tests/test_data_helpers.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

// Builds databases for each test and checks them through the program's data layer: DataSource for
// tables and statements, Database for opening and creating files. Tests that need water bodies,
// sites and surveys call sample() first, and the keys it leaves (wil, anna, e1) select the rows
// for the queries that follow. Column positions matter as much as names, because several tests
// read values by index. Tests that inspect a file from outside first call Database::closeAll(), so
// that no connection of this process still holds it. The last two tests run the database tool as a
// separate process and judge it by exit code and by the file it leaves.
class TestDataSchema : public QObject {
    Q_OBJECT
private slots:
    void surveyColumnsInOrder();
    void masterTablesInOrder();
    void newSurveyHoldsDefaults();
    void seedHasCantonsAndLookups();
    void deletesCascade_data();
    void deletesCascade();
    void workerWithSurveysCannotBeDeleted();
    void openMissingFileFails();
    void openDamagedFileFails();
    void createFileRefusesExisting();
    void noDatabaseNameFails();
    void mkdbKeepsExistingDatabase();
    void mkdbCreatesMissingDatabase();
};

void TestDataSchema::surveyColumnsInOrder()
{
    Db d;
    // The position in this list is the field index used elsewhere: ErhebungID is 0, Bem is 4,
    // HetBewRange is 11 and ErhebungStatus is 86. Inserting a column in the middle shifts each
    // later index, and newSurveyHoldsDefaults() addresses its columns by these numbers.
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
    // Checks the list itself first, so that a dropped or doubled entry here is not mistaken for a
    // fault in the schema, and so that expected[i] stays in range below.
    QCOMPARE(expected.size(), 87);
    DataSource ds;
    openSource(ds, d.path, "tblErhebung");
    // The loop compares 87 names and would not notice an extra column at the end; the count does.
    QCOMPARE(ds.FieldCount(), 87);
    for (int i = 0; i < 87; ++i)
        QCOMPARE(ds.FieldName(i), expected[i]);
}

void TestDataSchema::masterTablesInOrder()
{
    Db d;
    const QList<std::pair<QString, QStringList>> tables = {
        {"tblKanton", {"KtNr", "KtName", "KtKurz"}},
        {"tblGewaesser", {"GewID", "GewNrVELMAR", "GewName", "ErfassungKtNr"}},
        {"tblGewKt", {"GewKtID", "GewID", "GewNrKt", "KtNr", "GewKtStatus"}},
        {"tblUntersuchungsstelle", {"UsID", "UsNr", "UsGewKtID", "UsName", "UsXKoord", "UsYKoord"}},
        {"tblBearbeiter", {"BearbeiterNr", "FirmaID", "BearbeiterName", "BearbeiterVorname"}},
    };
    // Each table gets a fresh DataSource, so no fields or position carry over from the table
    // before.
    for (const auto& [table, cols] : tables) {
        DataSource ds;
        openSource(ds, d.path, table);
        QStringList names;
        for (int i = 0; i < ds.FieldCount(); ++i)
            names << ds.FieldName(i);
        // Comparing the whole lists catches a missing, an added and a moved column alike.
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
    // The second member is a field position, not a key. For the weather row, position 0 gives the
    // number as text "2" and position 1 gives "Regen"; for parameters the caption stands at
    // position 2.
    for (const auto& [sql, pos, text] : lookups) {
        DataSource ds;
        openSource(ds, d.path, sql);
        // An empty result is reported with its statement before a value is read from a row that is
        // not there.
        QVERIFY2(!ds.Eof(), qPrintable(sql));
        QCOMPARE(ds.Value(pos).toString(), text);
    }
}

void TestDataSchema::newSurveyHoldsDefaults()
{
    Db d;
    // Must come before the query is built, since d.e1 is put into its text.
    d.sample();
    DataSource ds;
    openSource(ds, d.path, QString("SELECT * FROM tblErhebung WHERE ErhebungID = %1").arg(d.e1));
    QCOMPARE(ds.RecordCount(), 1);
    QCOMPARE(ds.Value(1).toInt(), d.wil);
    QCOMPARE(ds.Value(2), QVariant(QDate(2004, 3, 15)));
    QCOMPARE(ds.Value(3).toInt(), d.anna);
    // Indexes of the columns that start at -1. In 5 to 9 these are WitterungID, Stroemung and the
    // three plant columns; 11 and 12 are the first level and origin pair, and 61 is
    // VerfaerbungArt.
    const QList<int> minusOne = {5, 6, 7, 8, 9, 11, 19, 27, 35, 46, 58, 68, 76, 78,       // weather, current, plants, levels
                                 12, 20, 28, 36, 47, 59, 61, 69, 77, 79};                 // origins and kind
    for (int c : minusOne)
        QVERIFY2(ds.Value(c) == QVariant(qint64(-1)), qPrintable(ds.FieldName(c)));
    // The status is the one number that does not start at -1: a new survey has status 1.
    QCOMPARE(ds.Value(86), QVariant(qint64(1)));
    // The text columns: the remarks, and VerfaerbungFarbe at 60. They start as null, not as empty
    // text.
    const QList<int> texts = {4, 10, 18, 26, 34, 45, 57, 60, 67, 75, 85};
    // Sorts the columns from 4 to 85 into three groups: -1, null text, and for the remainder a
    // false flag. Column 13 (HetBewsL), for example, is in neither list and so has to be a bool. A
    // new column that falls into the wrong group fails here by name.
    for (int i = 4; i < 86; ++i) {
        if (minusOne.contains(i))
            continue;
        if (texts.contains(i)) {
            QVERIFY2(ds.Fields(i).IsNull(), qPrintable(ds.FieldName(i)));
        } else {
            // The type is checked as well as the value, because a null or a 0 would also turn into
            // false with toBool().
            QVERIFY2(ds.Value(i).typeId() == QMetaType::Bool, qPrintable(ds.FieldName(i)));
            QVERIFY2(ds.Value(i).toBool() == false, qPrintable(ds.FieldName(i)));
        }
    }
}

void TestDataSchema::seedHasCantonsAndLookups()
{
    Db d;
    QCOMPARE(d.count("tblKanton"), 26);
    QCOMPARE(d.scalar("SELECT KtName || '/' || KtKurz FROM tblKanton WHERE KtNr = 17").toString(), QString("St. Gallen/SG"));
    QCOMPARE(d.scalar("SELECT KtName FROM tblKanton WHERE KtNr = 24").toString(), QString("Neuchâtel"));
    QCOMPARE(d.scalar("SELECT KtKurz FROM tblKanton WHERE KtNr = 26").toString(), QString("JU"));
    // Every number, scale and language that the sheet and the exports ask for.
    for (const char* lang : {"de", "fr"}) {
        // Eight scales with three levels in two languages make 48 lookups. The count has to be
        // exactly 1, so a doubled row fails as a missing one does.
        for (int scale = 1; scale <= 8; ++scale)
            for (int v = 1; v <= 3; ++v)
                QVERIFY2(d.scalar("SELECT count(*) FROM lutRange WHERE RangeIndex = ?1 AND RangeValue = ?2 AND RangeSprache = ?3",
                                  {scale, v, lang}).toInt() == 1,
                         qPrintable(QString("scale %1 level %2 %3").arg(scale).arg(v).arg(lang)));
        for (int p : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 101, 102, 103})
            QCOMPARE(d.scalar("SELECT count(*) FROM lutParameter WHERE ParameterNr = ?1 AND ParameterSprache = ?2", {p, lang}).toInt(), 1);
        // The range limits the count to the numbers asked for; further origins outside 1 to 3
        // would not disturb it.
        QCOMPARE(d.scalar("SELECT count(*) FROM lutOrigin WHERE OriginSprache = ?1 AND OriginID BETWEEN 1 AND 3", {lang}).toInt(), 3);
        QCOMPARE(d.scalar("SELECT count(*) FROM lutOriginFs WHERE OriginFsSprache = ?1 AND OriginFsID BETWEEN 1 AND 2", {lang}).toInt(), 2);
        QCOMPARE(d.scalar("SELECT count(*) FROM lutVerfaerbungArt WHERE VfArtSprache = ?1", {lang}).toInt(), 2);
        QVERIFY(d.scalar("SELECT count(*) FROM lutWitterung WHERE WitterungSprache = ?1 AND WitterungID IN (1, 2)", {lang}).toInt() == 2);
        // Only the presence of remarks is required, not their number.
        QVERIFY(d.scalar("SELECT count(*) FROM lutPbBem WHERE PbBemSprache = ?1", {lang}).toInt() > 0);
    }
    // The inner select puts the levels in order before they are joined, so the text also proves
    // which caption belongs to which level: 1 kein, 2 mittel, 3 viel.
    QCOMPARE(d.scalar("SELECT group_concat(RangeText, '/') FROM (SELECT RangeText FROM lutRange WHERE RangeIndex = 1 "
                      "AND RangeSprache = 'de' ORDER BY RangeValue)").toString(),
             QString("kein/mittel/viel"));
}

void TestDataSchema::deletesCascade_data()
{
    // QFETCH and QTEST look these columns up by name, so a renamed column has to be renamed in the
    // test function as well.
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("gewaesser");
    QTest::addColumn<int>("gewKt");
    QTest::addColumn<int>("sites");
    QTest::addColumn<int>("surveys");
    // Counts left of the Thur's rows (1 water body, 1 entry, 2 sites, 3 surveys) plus the Sitter's (1, 1, 0, 0).
    QTest::newRow("water body") << "tblGewaesser" << 1 << 1 << 0 << 0;
    // The parent stays: both water bodies remain, while the entry takes its two sites and their
    // three surveys with it.
    QTest::newRow("cantonal entry") << "tblGewKt" << 2 << 1 << 0 << 0;
    // Wil has two of the three surveys, so one site and one survey are left.
    QTest::newRow("site") << "tblUntersuchungsstelle" << 2 << 2 << 1 << 1;
    QTest::newRow("survey") << "tblErhebung" << 2 << 2 << 2 << 2;
}

void TestDataSchema::deletesCascade()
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
    // Delete() acts on the current record, so the source has to hold just the intended one. A
    // second row would leave the counts below meaning something else.
    QCOMPARE(ds.RecordCount(), 1);
    ds.Delete();
    // QTEST compares with the named column of the current data row, here the number of water
    // bodies that should be left.
    QTEST(d.count("tblGewaesser"), "gewaesser");
    QTEST(d.count("tblGewKt"), "gewKt");
    QTEST(d.count("tblUntersuchungsstelle"), "sites");
    QTEST(d.count("tblErhebung"), "surveys");
    // Deletes run from parent to child only: the cantons and workers that the removed rows
    // referred to stay.
    QCOMPARE(d.count("tblKanton"), 26);
    QCOMPARE(d.count("tblBearbeiter"), 2);
}

void TestDataSchema::workerWithSurveysCannotBeDeleted()
{
    Db d;
    d.sample();
    DataSource ds;
    openSource(ds, d.path, "SELECT * FROM tblBearbeiter ORDER BY BearbeiterVorname");
    ds.FindFirst(QString("BearbeiterNr = %1").arg(d.anna));
    // Without a match the delete below would not be aimed at Anna, and its refusal would prove
    // nothing.
    QVERIFY(!ds.NoMatch());
    try {
        ds.Delete();
        QFAIL("a worker with surveys was deleted");
    } catch (const DbError& e) {
        // This is the extended result code, which names the foreign key; the plain
        // SQLITE_CONSTRAINT would also cover unique and not-null violations.
        QCOMPARE(e.number(), SQLITE_CONSTRAINT_FOREIGNKEY);
    }
    QCOMPARE(d.count("tblBearbeiter"), 2);
    QCOMPARE(d.count("tblErhebung"), 3);
    // The record is still there and current after the refusal.
    QCOMPARE(ds.Value("BearbeiterVorname").toString(), QString("Anna"));
    // A worker without surveys goes.
    const int carla = d.addWorker("Carla", "Neu");
    // Carla was added outside this data source, so its rows are read again before she is looked
    // for.
    ds.Refresh();
    ds.FindFirst(QString("BearbeiterNr = %1").arg(carla));
    ds.Delete();
    // Two workers, plus Carla, minus Carla.
    QCOMPARE(d.count("tblBearbeiter"), 2);
    // A cantonal entry cannot name a canton that does not exist.
    QVERIFY_THROWS_EXCEPTION(DbError, d.exec("INSERT INTO tblGewKt (GewID, GewNrKt, KtNr, GewKtStatus) VALUES (?1, 'x', 99, 3)", {d.thur}));
}

void TestDataSchema::openMissingFileFails()
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/Orvela.db";
    try {
        Database::open(path);
        QFAIL("opened a missing file");
    } catch (const DbError& e) {
        // The message has to name the file as the user's platform writes paths, hence the native
        // separators.
        QVERIFY(e.text().contains(QDir::toNativeSeparators(path)));
    }
    // SQLite creates a missing file when it is opened with the create flag. The failed open must
    // not leave an empty database behind that a later start would find.
    QVERIFY(!QFileInfo::exists(path));
    DataSource ds;
    ds.SetDatabaseName(path);
    ds.SetRecordSource("tblKanton");
    // The same refusal by way of a data source: name and record source are only set above, and the
    // error is expected at Refresh().
    QVERIFY_THROWS_EXCEPTION(DbError, ds.Refresh());
    QVERIFY(!QFileInfo::exists(path));
}

void TestDataSchema::openDamagedFileFails()
{
    QTemporaryDir dir;
    const QList<std::pair<QString, QByteArray>> files = {
        {"random", [] {
             QByteArray b;
             // A fixed start value gives the same bytes in each run, so a failure can be repeated.
             quint32 x = 12345;
             for (int i = 0; i < 8192; ++i) {
                 // The 32-bit unsigned product wraps by definition. The first step turns 12345
                 // into 3554416254, whose top byte is 211.
                 x = x * 1103515245u + 12345u;
                 // The top byte is taken because the low bits of such a generator repeat after
                 // short cycles.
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
        // Closing flushes the bytes, so Database::open() meets the complete file.
        f.close();
        // The empty file is the subtle case: SQLite takes a file of zero bytes for a valid empty
        // database, so the refusal cannot rest on SQLite's format check alone.
        QVERIFY_THROWS_EXCEPTION(DbError, Database::open(path));
        QFile g(path);
        QVERIFY(g.open(QIODevice::ReadOnly));
        QCOMPARE(g.readAll(), bytes);  // left as it was
    }
    // A valid SQLite file without our tables is refused too.
    const QString other = dir.path() + "/other.db";
    sqlite3* h = nullptr;
    sqlite3_open(other.toUtf8().constData(), &h);
    sqlite3_exec(h, "CREATE TABLE x (a)", nullptr, nullptr, nullptr);
    // Closed before the open under test, so the refusal is due to the content and not to a second
    // connection.
    sqlite3_close(h);
    QVERIFY_THROWS_EXCEPTION(DbError, Database::open(other));
    Database::closeAll();
}

void TestDataSchema::createFileRefusesExisting()
{
    Db d;
    d.sample();
    // Lets go of the file, so that createFile() meets it as a fresh start of the program would.
    Database::closeAll();
    QString err;
    // Failure is told by the return value and the text in err, not by an exception.
    QVERIFY(!Database::createFile(d.path, &err));
    QVERIFY(!err.isEmpty());
    QCOMPARE(d.count("tblErhebung"), 3);
    // Parent folders are not made on the way; a missing one is a failure.
    QVERIFY(!Database::createFile(d.dir.path() + "/no/such/folder/x.db", &err));
}

void TestDataSchema::noDatabaseNameFails()
{
    DataSource ds;
    ds.SetRecordSource("tblKanton");
    QVERIFY_THROWS_EXCEPTION(DbError, ds.Refresh());
    QVERIFY(!ds.IsOpen());
    // With no rows to stand on, a closed source is at both ends at once, so a loop that runs until
    // Eof() ends at once.
    QVERIFY(ds.Bof() && ds.Eof());
}

void TestDataSchema::mkdbKeepsExistingDatabase()
{
    Db d;
    d.sample();
    // A remark that no seed contains, so a database made anew would be recognised.
    d.exec("UPDATE tblErhebung SET Bem = 'Benutzerdaten' WHERE ErhebungID = ?1", {d.e1});
    // Everything is on disk and the file is released before its bytes are taken for comparison.
    Database::closeAll();
    QFile f(d.path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    const QDateTime mtime = QFileInfo(d.path).lastModified();
    QProcess p;
    p.start(MKDB_PATH, {d.path});
    // False after 30 seconds, and also if the tool could not be started.
    QVERIFY(p.waitForFinished(30000));
    // The exit code only has a meaning after a normal exit, so this is asked first.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    // Equal bytes alone would also pass if the tool rewrote the same content; the time of the last
    // change shows that it did not.
    QCOMPARE(QFileInfo(d.path).lastModified(), mtime);
    QCOMPARE(d.scalar("SELECT Bem FROM tblErhebung WHERE ErhebungID = ?1", {d.e1}).toString(), QString("Benutzerdaten"));
}

void TestDataSchema::mkdbCreatesMissingDatabase()
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/Orvela.db";
    QProcess p;
    p.start(MKDB_PATH, {path});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    // Opening through the program's own check shows that the tool's file is accepted, and the 26
    // cantons show that it was seeded.
    QCOMPARE(Database::open(path).scalar("SELECT count(*) FROM tblKanton").toInt(), 26);
    Database::closeAll();
    // A place where no file can be made: failure, reported.
    p.start(MKDB_PATH, {dir.path() + "/missing/folder/Orvela.db"});
    QVERIFY(p.waitForFinished(30000));
    // Only a non-zero code is required; which one is left to the tool.
    QVERIFY(p.exitCode() != 0);
    // Called without a path, the tool has to fail too instead of choosing a place itself.
    p.start(MKDB_PATH, QStringList());
    QVERIFY(p.waitForFinished(30000));
    QVERIFY(p.exitCode() != 0);
}

// Runs with a core application only, so the tests need no display.
QTEST_GUILESS_MAIN(TestDataSchema)
#include "test_data_schema.moc"
