// The database file as the office's other tools see it: readable and
// checkable with SQLite's own collations, upgraded in place from the first
// schema, and refused (unwritten) when damaged, locked, foreign, newer or
// read-only; the full check for damage, whose verdict every write waits for.
// Also the comparison and the indexes the fixed queries need.
#include "tests/test_data_helpers.h"
#include "data/DbCause.h"
#include <QRandomGenerator>
#include <QRegularExpression>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Reads a UTF-8 text relative to the fixtures folder that the build passes in as ORVELA_FIXTURES.
// The name may climb out of that folder, as makeVersion1() does to reach the seed.
QString fixtureFile(const QString& name)
{
    QFile f(QStringLiteral(ORVELA_FIXTURES "/") + name);
    // Without its fixture a test has nothing to check, so the whole run is aborted with the name
    // of the file.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return QString::fromUtf8(f.readAll());
}

// The collation callback in the form SQLite wants. The lengths are in bytes and the texts need not
// end in a zero, so both lengths are handed on. The first argument is the user pointer, which is
// registered as null below.
int sqliteCollateDe(void*, int n1, const void* s1, int n2, const void* s2)
{
    return TextCompare::compareUtf8(static_cast<const char*>(s1), n1, static_cast<const char*>(s2), n2);
}

// A file of the first schema, as the program wrote it before: "DE" on every
// text column, user_version 1, with rows and a sequence ahead of the keys.
void makeVersion1(const QString& path)
{
    sqlite3* h = nullptr;
    QCOMPARE(sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    // Has to be registered before the script runs: the old schema names DE, and SQLite refuses to
    // compare or index a column whose collation it does not know.
    sqlite3_create_collation(h, "DE", SQLITE_UTF8, nullptr, sqliteCollateDe);
    // The old schema is filled with today's seed, so its lookup texts and cantons are those of a
    // new file.
    QString seed = fixtureFile("../../data/seed.sql");
    // Runs as one transaction. Survey 3 and worker 2 are inserted and deleted again on purpose:
    // the sequence then stands at 3 for the surveys while the highest key left is 2. Texts such as
    // 'Ägerisee' and 'aach' give the collation something to order.
    const QString sql = "BEGIN;" + fixtureFile("schema_v1.sql") + seed + QString::fromUtf8(R"(
        INSERT INTO tblBearbeiter (FirmaID, BearbeiterName, BearbeiterVorname) VALUES (1, 'Müller', 'Jürg'), (1, 'Weg', 'Weg');
        INSERT INTO tblGewaesser (GewNrVELMAR, GewName, ErfassungKtNr) VALUES (0, 'Ägerisee', 9), (1200, 'Thur', 17), (0, 'aach', 17);
        INSERT INTO tblGewKt (GewID, GewNrKt, KtNr, GewKtStatus) VALUES (1, 'ZG-1', 9, 3), (2, 'SG-10', 17, 1), (3, 'a-1', 17, 3);
        INSERT INTO tblUntersuchungsstelle (UsNr, UsGewKtID, UsName, UsXKoord, UsYKoord) VALUES ('1', 1, 'Unterägeri', 687000, 221000), ('2', 2, 'Wil', 720000, 255000);
        INSERT INTO tblErhebung (UsID, Datum, BearbeiterNr, Bem, ErhebungStatus) VALUES (1, '2004-03-15', 1, 'Schön', 2), (2, '2021-07-01', 1, NULL, 1), (2, '2021-08-01', 1, NULL, 3);
        DELETE FROM tblErhebung WHERE ErhebungID = 3;
        DELETE FROM tblBearbeiter WHERE BearbeiterNr = 2;
        INSERT INTO lutPbBem (PbBemText, PbBemSprache) VALUES ('Fädenalgen', 'de');
        COMMIT;)");
    char* err = nullptr;
    if (sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK)
        qFatal("version 1 file: %s", err);
    sqlite3_close(h);
}

// Every row of every table, as the stock tool prints them, for comparisons.
QStringList everything(Raw& r)
{
    QStringList out;
    // The sequence table is left out here because upgradeKeepsEveryRowAndKey() compares it on its
    // own. Ordering by name and rowid makes two listings comparable line by line.
    for (const QString& t : r.rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY name"))
        for (const QString& row : r.rows("SELECT * FROM \"" + t + "\" ORDER BY rowid"))
            out << t + ": " + row;
    return out;
}

// Tries to open the file and turns the outcome into values: the message with number and detail on
// a refusal, or an empty text with number 0 if it opened. Errors other than DbOpenError pass
// through to the test. After a success the database stays open, so tests that then look at the
// file close it first.
QString refusal(const QString& path, int* number, QString* detail = nullptr)
{
    try {
        Database::open(path);
    } catch (const DbOpenError& e) {
        *number = e.number();
        // Written on a refusal only; after a successful open the caller's text is unchanged.
        if (detail)
            *detail = e.detail();
        return e.text();
    }
    *number = 0;
    return QString();
}

}  // namespace

// Tests the file from two sides: through Database, as the program uses it, and through Raw, a
// separate SQLite connection standing for another program. The tests that must prove nothing was
// written take the bytes before, provoke the refusal, close and compare. The background check can
// be held back with holdFileChecks() and released at a chosen moment, which makes the order of
// check, wait and write repeatable.
class TestDbFile : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row. With 100 ms instead of the 5000 restored below, the
    // tests that meet a lock get their refusal quickly.
    void init() { Database::setBusyTimeout(100); }
    // Runs after each test, also after a failed one, and undoes the process-wide settings a test
    // may have left.
    void cleanup()
    {
        // Released before the databases are closed, so that no check is still held back at that
        // point.
        holdFileChecks(false);
        Database::closeAll();
        Database::setBusyTimeout(5000);
        // The handlers installed by the tests refer to local lists of theirs, so none may stay
        // installed for the next test.
        Database::setDamagedFileHandler(nullptr);
    }

    void schemaDeclaresOnlyBuiltInCollations();
    void stockToolChecksFileAfterUmlautWrites();
    void programOrdersAsGermanReaderExpects();
    void upgradeKeepsEveryRowAndKey();
    void newerFileIsRefused();
    void oddFileIsNamed_data();
    void oddFileIsNamed();
    void damagedFileIsRefusedAndNotWritten_data();
    void damagedFileIsRefusedAndNotWritten();
    void verdictComesAsAnEvent();
    void writeWaitsForTheVerdict();
    void hotJournalIsRolledBackBeforeTheHeaderCheck();
    void upgradeWaitsForTheVerdict_data();
    void upgradeWaitsForTheVerdict();
    void checkThatCannotRunIsNoVerdict_data();
    void checkThatCannotRunIsNoVerdict();
    void lockedFileIsCalledInUse_data();
    void lockedFileIsCalledInUse();
    void foreignFileNamesWhatIsMissing();
    void readOnlyFileIsRefused();
    void fixedQueriesUseIndexes_data();
    void fixedQueriesUseIndexes();
    void comparisonSameOnBytesAndText();
    void dateLiteralsOutsideSurveyYearsRefused();
    void userDatesReadAsTyped_data();
    void userDatesReadAsTyped();
};

void TestDbFile::schemaDeclaresOnlyBuiltInCollations()
{
    Db d;
    Raw r(d.path);
    QCOMPARE(r.value("PRAGMA user_version"), QString::number(Database::SchemaVersion));
    // Indexes that SQLite makes itself for UNIQUE or PRIMARY KEY have no SQL text and are skipped
    // here; the index loop further down covers them.
    for (const QString& sql : r.rows("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL")) {
        const QString upper = sql.toUpper();
        int at = 0;
        while ((at = upper.indexOf("COLLATE", at)) >= 0) {
            // Takes the word after the 7 letters of COLLATE. From "COLLATE NOCASE, x" it cuts "
            // NOCASE, X", trims it and keeps what stands before the first character that is no
            // letter: NOCASE.
            const QString name = upper.mid(at + 7).trimmed().section(QRegularExpression("[^A-Z]"), 0, 0);
            QVERIFY2(name == "NOCASE" || name == "BINARY" || name == "RTRIM", qPrintable(sql));
            // Steps past the match just handled; otherwise indexOf() would find the same place
            // again and the loop would not end.
            at += 7;
        }
    }
    // No index is ordered by NOCASE: the program's own NOCASE differs from SQLite's.
    for (const QString& index : r.rows("SELECT name FROM sqlite_master WHERE type = 'index'"))
        for (const QString& coll : r.rows("SELECT coll FROM pragma_index_xinfo('" + index + "') WHERE key = 1"))
            QVERIFY2(coll == "BINARY", qPrintable(index + ": " + coll));
    // Language codes and remarks carry no collation.
    QCOMPARE(r.value("SELECT count(*) FROM pragma_table_xinfo('lutRange') WHERE name = 'RangeSprache' AND type = 'TEXT'"), QString("1"));
    // Sets the declared text of the column against the collation, which the type query above does
    // not show.
    QVERIFY(!r.value("SELECT sql FROM sqlite_master WHERE name = 'lutRange'").contains("RangeSprache    TEXT NOT NULL COLLATE"));
}

// The program writes texts with umlauts through its own NOCASE; a plain
// connection (SQLite's NOCASE, nothing registered) still reads, queries and
// checks the file.
void TestDbFile::stockToolChecksFileAfterUmlautWrites()
{
    Db d;
    d.sample();
    DataSource gew;
    openSource(gew, d.path, "tblGewaesser");
    // Umlauts, an ß and an accent lie outside ASCII, where SQLite's own NOCASE does not fold case;
    // 'aach' is there for the lookup in capitals below.
    for (const char* name : {"Ägerisee", "Überlinger See", "Öschibach", "Straße", "aach", "Zürichsee", "Genève"}) {
        gew.AddNew();
        gew.Fields("GewName").SetValue(QString::fromUtf8(name));
        gew.Fields("GewNrVELMAR").SetValue(0);
        gew.Update();
    }
    d.addSurvey(d.wil, QDate(2023, 5, 5), d.anna);
    // The plain connection is to see the finished file, with no connection of the program beside
    // it.
    Database::closeAll();

    Raw r(d.path);
    QCOMPARE(r.value("PRAGMA integrity_check"), QString("ok"));
    QCOMPARE(r.value("PRAGMA foreign_key_check"), QString());
    QCOMPARE(r.rows("SELECT GewName, UsNr, Datum FROM qryMissingValues").size(), 4);
    // Raw hands back a failed statement as a text that begins with "error". Only success is asked
    // for, since SQLite's own NOCASE orders umlauts differently from the program.
    QVERIFY(!r.value("SELECT group_concat(GewName) FROM (SELECT GewName FROM tblGewaesser ORDER BY GewName)").startsWith("error"));
    // Works on a plain connection because SQLite's NOCASE folds the letters A to Z.
    QCOMPARE(r.value("SELECT count(*) FROM tblGewaesser WHERE GewName = 'AACH'"), QString("1"));
}

void TestDbFile::programOrdersAsGermanReaderExpects()
{
    Db d;
    // Entered out of order, so the expected list cannot come about by insertion order.
    for (const char* n : {"Zürichsee", "Ägerisee", "aach", "Bach", "Öschibach", "Oberer See", "Überlinger See", "Ufer"})
        d.addGewaesser(QString::fromUtf8(n), 0, 17, QVariant());
    DataSource ds;
    openSource(ds, d.path, "SELECT GewName FROM tblGewaesser ORDER BY GewName");
    QStringList order;
    for (ds.MoveFirst(); !ds.Eof(); ds.MoveNext())
        order << ds.Value(0).toString();
    // An umlaut sorts beside its base letter: Ägerisee falls between aach and Bach, Oberer See
    // comes before Öschibach because b precedes s, and Überlinger See before Ufer because b
    // precedes f. Ordered by bytes, the three umlaut names would stand at the end.
    QCOMPARE(order, QString::fromUtf8("aach,Ägerisee,Bach,Oberer See,Öschibach,Überlinger See,Ufer,Zürichsee").split(','));
    // Case is ignored for umlauts too, which SQLite's own NOCASE would not do.
    QCOMPARE(d.scalar("SELECT count(*) FROM tblGewaesser WHERE GewName = 'ÄGERISEE'").toInt(), 1);
    // Sorting beside A does not make Ä equal to A: a search for the plain letter finds nothing.
    QCOMPARE(d.scalar("SELECT count(*) FROM tblGewaesser WHERE GewName = 'Agerisee'").toInt(), 0);
}

void TestDbFile::upgradeKeepsEveryRowAndKey()
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/Orvela.db";
    makeVersion1(path);
    QStringList before;
    QString sequences;
    {
        Raw r(path);
        // The reading connection needs the collation that the old schema names.
        sqlite3_create_collation(r.h, "DE", SQLITE_UTF8, nullptr, sqliteCollateDe);
        // Taken before the program touches the file; the same listing is made again after the
        // upgrade.
        before = everything(r);
        sequences = r.rows("SELECT name || '=' || seq FROM sqlite_sequence ORDER BY name").join(',');
    }
    {
        // The stock tool cannot even check a file of the first schema.
        Raw plain(path);
        // Checking an index means comparing its entries, which needs the collation that this
        // connection lacks.
        QVERIFY(plain.value("PRAGMA integrity_check").startsWith("error"));
    }

    // Opening is what upgrades; no separate call is made.
    Database& db = Database::open(path);
    QCOMPARE(db.scalar("PRAGMA user_version").toInt(), Database::SchemaVersion);
    // A new survey continues after the highest key ever given, not after the highest left.
    DataSource ds;
    openSource(ds, path, "tblErhebung");
    ds.AddNew();
    // Surveys 1 to 3 were given and 3 was deleted. Counting on from the highest row left would
    // give 3 a second time; the kept sequence gives 4.
    QCOMPARE(ds.Value(0).toInt(), 4);
    // The new record is dropped, so that neither the rows nor the sequences compared below have
    // moved.
    ds.CancelUpdate();
    // The program's comparison over the upgraded texts.
    QCOMPARE(db.scalar("SELECT group_concat(GewName) FROM (SELECT GewName FROM tblGewaesser ORDER BY GewName)").toString(),
             QString::fromUtf8("aach,Ägerisee,Thur"));
    Database::closeAll();

    Raw r(path);
    QCOMPARE(r.value("PRAGMA integrity_check"), QString("ok"));
    QCOMPARE(r.value("PRAGMA foreign_key_check"), QString());
    // Each row of each table as it was, in the order of its key, so a changed key shows up as a
    // changed line.
    QCOMPARE(everything(r), before);
    // Tables rebuilt by copying start their sequences from the copied rows, so the old values have
    // to be carried over explicitly.
    QCOMPARE(r.rows("SELECT name || '=' || seq FROM sqlite_sequence ORDER BY name").join(','), sequences);
    QCOMPARE(r.value("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%COLLATE DE%'"), QString("0"));
    // No table, index or view with the ending __v2 may be left over from the rebuild.
    QCOMPARE(r.value("SELECT count(*) FROM sqlite_master WHERE name LIKE '%__v2'"), QString("0"));
    QCOMPARE(r.rows("SELECT * FROM qryMissingValues").size(), 1);
    // The same schema as a new file has.
    Db fresh;
    Raw f(fresh.path);
    // The full SQL text is compared, not just the names, so an upgraded file and a new one cannot
    // drift apart in types, defaults or indexes.
    QCOMPARE(r.rows("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name"),
             f.rows("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name"));
    // Deletes still cascade through the rebuilt tables.
    Database::open(path).exec("DELETE FROM tblGewaesser WHERE GewID = 2");
    // The water body reaches its survey by way of entry 2 and site 2. Foreign keys of a rebuilt
    // table that pointed to a wrong name would break this chain.
    QCOMPARE(Database::open(path).scalar("SELECT count(*) FROM tblErhebung WHERE UsID = 2").toInt(), 0);
}

void TestDbFile::newerFileIsRefused()
{
    Db d;
    {
        Raw r(d.path);
        // The number only has to lie above Database::SchemaVersion; the file's content is
        // otherwise that of a good one.
        r.exec("PRAGMA user_version = 7");
    }
    const QByteArray before = fileBytes(d.path);
    int number = 0;
    QString detail;
    const QString text = refusal(d.path, &number, &detail);
    QCOMPARE(number, int(DbError::FileTooNew));
    // The detail carries the version found, so the message can name it.
    QCOMPARE(detail, QString("7"));
    QVERIFY(text.contains(QDir::toNativeSeparators(d.path)));
    // A newer file belongs to a newer program, so not a byte may change, not even in the header.
    QCOMPARE(fileBytes(d.path), before);
}

void TestDbFile::oddFileIsNamed_data()
{
    QTest::addColumn<QString>("odd");
    QTest::addColumn<int>("number");  // 0: the file opens
    QTest::addColumn<QString>("detail");
    // A folder, a pipe and a device share one number: something is there, but it is no regular
    // file. A link that leads nowhere counts as missing instead.
    QTest::newRow("folder") << "folder" << int(DbError::FileNotAFile) << "";
    QTest::newRow("pipe") << "pipe" << int(DbError::FileNotAFile) << "";
    QTest::newRow("link to a device") << "device" << int(DbError::FileNotAFile) << "";
    QTest::newRow("link to nothing") << "dangling link" << int(DbError::FileMissing) << "";
    // Links as such are accepted; what they lead to decides.
    QTest::newRow("link to the database") << "link" << 0 << "";
    // SQLite's header holds separate format versions for writing and reading, so each gets a case.
    // The detail names the version found.
    QTest::newRow("newer write version") << "write version 3" << int(DbError::FileFormatTooNew) << "3";
    QTest::newRow("newer read version") << "read version 4" << int(DbError::FileFormatTooNew) << "4";
    QTest::newRow("no cantons") << "no cantons" << int(DbError::FileNoCantons) << "";
    // The detail lists the numbers of the cantons concerned, joined by commas.
    QTest::newRow("nameless cantons") << "nameless cantons" << int(DbError::FileCantonName) << "3, 5, 7";
}

// Each is told apart before anything is written; a pipe is not even read.
void TestDbFile::oddFileIsNamed()
{
    QFETCH(QString, odd);
    QFETCH(int, number);
    QFETCH(QString, detail);
    Db d;
    // Released first, because the object made next changes what lies at this path.
    Database::closeAll();
    // Kept under a name so that it lives to the end of the test: waiting() is asked of it in the
    // last step.
    const OddFile made(d.path, odd);
    // Taken after the odd file is in place. It covers the whole folder, so a journal or any other
    // new file beside the database would show too.
    const QStringList before = folderState(d.dir.path());
    // Not a number that refusal() would leave behind here, so a result that was never set cannot
    // pass for an opened file.
    int got = -1;
    QString gotDetail;
    const QString text = refusal(d.path, &got, &gotDetail);
    QCOMPARE(got, number);
    QCOMPARE(gotDetail, detail);
    if (number != 0)
        QVERIFY2(text.contains(QDir::toNativeSeparators(d.path)), qPrintable(text));
    else
        QCOMPARE(Database::open(d.path).scalar("SELECT count(*) FROM tblKanton").toInt(), 26);
    Database::closeAll();
    QCOMPARE(folderState(d.dir.path()), before);
    if (odd == "pipe")
        QCOMPARE(made.waiting(), OddFile::PipeBytes);
}

void TestDbFile::damagedFileIsRefusedAndNotWritten_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("atOpen");     // the start's own checks see it
    QTest::addColumn<QString>("problem"); // what the refusal names
    // An empty problem matches any text, as contains("") is true; this row only asks for the right
    // number and path.
    QTest::newRow("cut short") << "cut short" << true << "";
    QTest::newRow("longer than its header") << "longer" << true << "pages of 4096 bytes in the header";
    // The start's checks do not read each page, so this damage and the next pass the open and are
    // left to the full check.
    QTest::newRow("page overwritten") << "page" << false << "";
    QTest::newRow("index lacks a row") << "index row" << false
                                       << "row 7 missing from index sqlite_autoindex_lutWitterung_1";
}

// Never written: the start's own checks refuse what they see, the full
// check's verdict the rest at the first write (which waits for it), and every
// later write too; the file is named once.
void TestDbFile::damagedFileIsRefusedAndNotWritten()
{
    QFETCH(QString, damage);
    QFETCH(bool, atOpen);
    QFETCH(QString, problem);
    Db d;
    d.sample();
    if (damage != "longer")
        for (int i = 0; i < 300; ++i)
            d.addSurvey(d.wil, QDate(2000, 1, 1).addDays(i), d.anna);
    Database::closeAll();
    // Page size and count are read once the program has closed the file, so they match what lies
    // on disk.
    const int pageSize = Raw(d.path).value("PRAGMA page_size").toInt();
    const int pages = Raw(d.path).value("PRAGMA page_count").toInt();
    if (damage == "cut short") {
        // Removes the last page while the header still counts it. With 60 pages of 4096 bytes the
        // file shrinks to 241664 bytes against the 245760 its header promises. The product is made
        // in 64 bits.
        QVERIFY(QFile::resize(d.path, qint64(pages - 1) * pageSize));
    } else if (damage == "longer") {
        // Adds one page of zeros that the header does not count.
        QVERIFY(QFile::resize(d.path, qint64(pages + 1) * pageSize));
    } else if (damage == "page") {
        damagePage(d.path, pages - 2);
    } else {
        loseIndexRow(d.path);
        // The quick check does not compare indexes with their tables, so it calls this file good.
        // Only the full check can find the lost row, and this line proves that the case really
        // tests that.
        QCOMPARE(Raw(d.path).value("PRAGMA quick_check"), QString("ok"));
    }
    // Taken after the damage was done: the damaged file is what has to stay unchanged.
    const QByteArray before = fileBytes(d.path);
    QStringList told;
    // Each call adds two entries, path and problem, so a size of 2 below means that the handler
    // was called once.
    Database::setDamagedFileHandler([&](const QString& path, const QString& what) { told << path << what; });

    int number = -1;
    QString detail;
    const QString text = refusal(d.path, &number, &detail);
    if (atOpen) {
        QCOMPARE(number, int(DbError::FileDamaged));
        QVERIFY2(text.contains(QDir::toNativeSeparators(d.path)), qPrintable(text));
        QVERIFY2(detail.contains(problem), qPrintable(detail));
        // The caller of open() already has the message; a call of the handler would tell the user
        // twice.
        QVERIFY(told.isEmpty());  // the start's own message names it
    } else {
        QCOMPARE(number, 0);
        Database& db = Database::open(d.path);
        QCOMPARE(db.scalar("SELECT count(*) FROM tblKanton").toInt(), 26);  // reads go on
        try {
            // This write has to wait for the verdict and is then refused. Without the wait it
            // would reach the file before the damage is known.
            db.exec("UPDATE tblBearbeiter SET BearbeiterName = 'Neu'");
            QFAIL("written into a damaged file");
        } catch (const DbFileRefused& e) {
            QVERIFY2(e.text().contains(QDir::toNativeSeparators(d.path)), qPrintable(e.text()));
        }
        QCOMPARE(told.size(), 2);
        QCOMPARE(told[0], d.path);
        QVERIFY2(!told[1].isEmpty() && told[1].contains(problem), qPrintable(told[1]));
        // The verdict stays with the open database, which is why the later attempts are refused
        // without another check.
        QCOMPARE(db.checkState(), Database::CheckState::Damaged);
        // A transaction and a data source's update are refused as well, without telling again.
        QVERIFY_THROWS_EXCEPTION(DbFileRefused, Transaction{d.path});
        DataSource ds;
        openSource(ds, d.path, "tblBearbeiter");
        // Editing only fills the buffer of the record and is allowed; the refusal comes at
        // Update(), where the file would be written.
        ds.Edit();
        ds.Fields(2).SetValue("Neu");
        QVERIFY_THROWS_EXCEPTION(DbFileRefused, ds.Update());
        QCOMPARE(told.size(), 2);
    }
    Database::closeAll();
    QCOMPARE(fileBytes(d.path), before);
    // A journal left behind would show that a write had at least begun.
    QVERIFY(!QFileInfo::exists(d.path + "-journal"));
}

// Without any write, the verdict reaches the main thread as an event of its own.
void TestDbFile::verdictComesAsAnEvent()
{
    Db d;
    Database::closeAll();
    loseIndexRow(d.path);
    QStringList told;
    Database::setDamagedFileHandler([&](const QString&, const QString& what) { told << what; });
    Database& db = Database::open(d.path);
    // Runs the event loop until the handler was called or the time is up; the verdict from the
    // check is delivered in that loop.
    QTRY_COMPARE(told.size(), 1);
    QVERIFY(told[0].startsWith("row 7 missing from index"));
    QCOMPARE(db.checkState(), Database::CheckState::Damaged);
}

// A write that comes before the verdict waits for it under the indicator and
// then goes on; reads do not wait. The check's connection is closed before
// the write goes on: another program can take the file at that moment.
void TestDbFile::writeWaitsForTheVerdict()
{
    Db d;
    d.sample();
    Database::closeAll();
    // Set before the open, because the check starts with it. Held back, the state is certain to be
    // Running at the next line instead of depending on speed.
    holdFileChecks(true);
    Database& db = Database::open(d.path);
    QCOMPARE(db.checkState(), Database::CheckState::Running);
    QStringList seen;
    const VerdictWaitIndicator shown = verdictWaitIndicator();
    // Puts the old indicator back on each way out, also when a comparison fails and returns early.
    // The one installed below refers to local variables of this test.
    const auto restore = qScopeGuard([&] { setVerdictWaitIndicator(shown); });
    // Called with true when a write begins to wait and with false when the wait is over, before
    // the write itself runs.
    setVerdictWaitIndicator([&](bool waiting) {
        if (shown)
            shown(waiting);
        seen << (waiting ? "waits" : "goes on");
        if (waiting) {
            // The check is let go only once the write is waiting. This proves that the write
            // waited, and without it the wait would have nothing to end it.
            holdFileChecks(false);
            return;
        }
        Raw other(d.path);
        // An exclusive lock is granted only if no other connection holds any lock on the file, so
        // success shows that the check has let go of it.
        seen << (other.exec("BEGIN EXCLUSIVE") == SQLITE_OK ? "file free" : "file locked");
        // Gives the lock back, or the write that is about to go on would meet it.
        other.exec("ROLLBACK");
    });

    QCOMPARE(db.scalar("SELECT count(*) FROM tblErhebung").toInt(), 3);
    DataSource ds;
    openSource(ds, d.path, "tblErhebung");
    // Neither the scalar nor the data source called the indicator, and the state is still Running.
    QVERIFY(seen.isEmpty());
    QCOMPARE(db.checkState(), Database::CheckState::Running);

    db.exec("UPDATE tblErhebung SET Bem = 'gewartet' WHERE ErhebungID = ?1", {d.e1});
    // The order is the point: the wait, its end, and the file free at that moment.
    QCOMPARE(seen, QStringList({"waits", "goes on", "file free"}));
    QCOMPARE(db.checkState(), Database::CheckState::Sound);
    // Read over a second connection, so the change has reached the file and not just the program's
    // own view.
    QCOMPARE(Raw(d.path).value(QString("SELECT Bem FROM tblErhebung WHERE ErhebungID = %1").arg(d.e1)), QString("gewartet"));
    // Once sound, writes no longer wait.
    Transaction tx(d.path);
    db.exec("UPDATE tblErhebung SET Bem = 'gleich' WHERE ErhebungID = ?1", {d.e2});
    tx.Commit();
    // Still the three entries from before: neither beginning the transaction nor the update called
    // the indicator again.
    QCOMPARE(seen.size(), 3);
}

// A writer that died inside its transaction leaves pages in the file that its
// header does not count, and its journal beside it: SQLite rolls the journal
// back before the header is compared with the file, so the file opens as the
// writer found it.
void TestDbFile::hotJournalIsRolledBackBeforeTheHeaderCheck()
{
    Db d;
    d.sample();
    // Also needed for the fork: an SQLite connection must not be carried over into a child
    // process.
    Database::closeAll();
    const QByteArray before = fileBytes(d.path);
    const pid_t child = fork();
    // The child takes the part of the other program and uses its own connection only.
    if (child == 0) {
        sqlite3* h = nullptr;
        sqlite3_open_v2(d.path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        // With a cache of two pages SQLite has to write changed pages to the file before the
        // commit, which leaves a filled journal. The 3000 remarks of 200 characters make about
        // 600000 bytes, far more than two pages hold.
        sqlite3_exec(h, "PRAGMA cache_size = 2; BEGIN; "
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                        "INSERT INTO tblErhebung (UsID, Datum, BearbeiterNr, Bem) "
                        "SELECT 1, date('1990-01-01', '+' || i || ' days'), 1, printf('%.200c', 'x') FROM n",
                     nullptr, nullptr, nullptr);
        // _exit() also skips the destructors and exit handlers that the child inherited from the
        // test, so nothing of the parent's is cleaned up twice.
        _exit(0);  // no commit, no rollback, no close
    }
    int status = -1;
    QCOMPARE(waitpid(child, &status, 0), child);
    // An empty journal would not be rolled back, so this and the next line make sure that the
    // child really left the state under test.
    QVERIFY(QFileInfo(d.path + "-journal").size() > 0);
    QVERIFY(fileBytes(d.path) != before);

    int number = -1;
    refusal(d.path, &number);
    // Had the size been compared with the header first, the surplus pages would have been refused
    // as damage.
    QCOMPARE(number, 0);
    QCOMPARE(Database::open(d.path).scalar("SELECT count(*) FROM tblErhebung").toInt(), 3);
    Database::closeAll();
    QVERIFY(!QFileInfo::exists(d.path + "-journal"));
    // The rollback restores the file to the byte, length included, and the journal is gone.
    QCOMPARE(fileBytes(d.path), before);
}

void TestDbFile::upgradeWaitsForTheVerdict_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("number");     // 0: opened and upgraded
    QTest::addColumn<QString>("detail");
    QTest::newRow("sound") << "sound" << 0 << "";
    // The upgrade would copy the rows into new tables and so hide the damage; the detail has to
    // name it instead.
    QTest::newRow("index lacks a row") << "damaged" << int(DbError::FileDamaged)
                                       << "row 7 missing from index sqlite_autoindex_lutWitterung_1";
    // A check that was kept out is reported as a lock, not as damage.
    QTest::newRow("another program's lock keeps the check out") << "locked" << int(DbError::FileLocked) << "";
}

// The upgrade of a file of the first schema rewrites every table: it waits
// for the verdict, and a file the check finds damaged, or cannot read, is
// refused at open and left as it was.
void TestDbFile::upgradeWaitsForTheVerdict()
{
    QFETCH(QString, file);
    QFETCH(int, number);
    QFETCH(QString, detail);
    QTemporaryDir dir;
    const QString path = dir.path() + "/Orvela.db";
    makeVersion1(path);
    if (file == "damaged")
        loseIndexRow(path);
    // Taken after the damage and before the open, so it is the state that a refusal has to leave.
    const QByteArray before = fileBytes(path);
    // Installs its own wait indicator, which the locked case below wraps, and notes in waited that
    // a wait took place.
    HeldFileChecks checks;
    // Opened now but without a lock, so that the start's own checks still find the file free.
    Raw other(path);
    if (file == "locked") {
        // Taken after the start's own look, before the check reads.
        const VerdictWaitIndicator held = verdictWaitIndicator();
        // The previous indicator is captured by copy, since the setter replaces it, and is called
        // at the end, so the wait goes on as before.
        setVerdictWaitIndicator([&, held](bool waiting) {
            // Takes the lock before handing on to the held indicator, so the check meets it when
            // it comes to read.
            if (waiting)
                QCOMPARE(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
            held(waiting);
        });
    }
    int got = -1;
    QString gotDetail;
    const QString text = refusal(path, &got, &gotDetail);
    // Without a wait the upgrade would have begun on a file that nobody had judged yet, even if
    // the result looked right.
    QVERIFY(checks.waited);
    QCOMPARE(got, number);
    // The rows without a detail leave it open here.
    QVERIFY2(detail.isEmpty() || gotDetail.startsWith(detail), qPrintable(gotDetail));
    // Frees the file in the locked case. In the others no transaction is open, and the result is
    // not looked at.
    other.exec("ROLLBACK");
    if (number != 0) {
        QVERIFY(text.contains(QDir::toNativeSeparators(path)));
        // The file is still one of the first schema, with none of the new tables begun.
        QCOMPARE(fileBytes(path), before);
    } else {
        // Opened a second time only to read the version; a refused file does not come this far.
        QCOMPARE(Database::open(path).scalar("PRAGMA user_version").toInt(), Database::SchemaVersion);
    }
}

void TestDbFile::checkThatCannotRunIsNoVerdict_data()
{
    QTest::addColumn<QString>("hindrance");
    QTest::addColumn<int>("cause");
    QTest::newRow("file moved away") << "moved" << int(DbCause::NotChecked);
    QTest::newRow("another program's exclusive lock") << "locked" << int(DbCause::Locked);
}

// A check that cannot run says nothing of damage: the write that waited for
// it is refused in the program's words (a lock as any lock, drawing on the
// same wait), nothing is written, and once the hindrance is gone the next
// write checks the file and goes on.
void TestDbFile::checkThatCannotRunIsNoVerdict()
{
    QFETCH(QString, hindrance);
    QFETCH(int, cause);
    Db d;
    d.sample();
    Database::closeAll();
    QStringList told;
    // Any entry would mean that a hindrance was reported as damage.
    Database::setDamagedFileHandler([&](const QString& path, const QString&) { told << path; });
    holdFileChecks(true);
    Database& db = Database::open(d.path);
    std::unique_ptr<Raw> other;
    if (hindrance == "moved") {
        // The open connection keeps the renamed file, while nothing is left under the name the
        // check looks for.
        QVERIFY(QFile::rename(d.path, d.path + ".weg"));
    } else {
        other = std::make_unique<Raw>(d.path);
        QCOMPARE(other->exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    }
    // Released only after the hindrance stands, so the check cannot have finished before it.
    holdFileChecks(false);
    int got = -1;
    try {
        // Has no WHERE: if it got through, all three surveys would carry the text and the last
        // comparison would show it.
        db.exec("UPDATE tblErhebung SET Bem = 'ungeprueft'");
    } catch (const DbError& e) {
        // causeOf() sorts the error into the program's own causes, so the test does not depend on
        // a wording. Had nothing been thrown, got would stay at -1.
        got = int(causeOf(e));
    }
    QCOMPARE(got, cause);
    if (hindrance == "moved") {
        // NotRun is neither Sound nor Damaged, which is what lets the next write ask for the check
        // again.
        QCOMPARE(db.checkState(), Database::CheckState::NotRun);
        QVERIFY(QFile::rename(d.path + ".weg", d.path));
    } else {
        other->exec("ROLLBACK");
        other.reset();
    }
    // No new open is needed: the same Database object checks and then writes.
    db.exec("UPDATE tblErhebung SET Bem = 'geprueft' WHERE ErhebungID = ?1", {d.e1});
    QCOMPARE(db.checkState(), Database::CheckState::Sound);
    Raw r(d.path);
    // group_concat() leaves nulls out, so they are turned into dashes to keep one place for each
    // survey. Only the first has a text, and the refused one is nowhere.
    QCOMPARE(r.value("SELECT group_concat(coalesce(Bem, '-')) FROM tblErhebung ORDER BY ErhebungID"), QString("geprueft,-,-"));
    QVERIFY(told.isEmpty());
}

void TestDbFile::lockedFileIsCalledInUse_data()
{
    QTest::addColumn<QString>("lock");
    // After the SELECT the open transaction keeps a shared lock. Even a program that only reads
    // makes the open fail.
    QTest::newRow("reading") << "BEGIN; SELECT count(*) FROM tblKanton;";
    // Takes the right to write at once, though other connections could still read.
    QTest::newRow("writing") << "BEGIN IMMEDIATE;";
    QTest::newRow("exclusive") << "BEGIN EXCLUSIVE;";
}

void TestDbFile::lockedFileIsCalledInUse()
{
    QFETCH(QString, lock);
    Db d;
    Database::closeAll();
    Raw other(d.path);
    // The connection stays open with its transaction, which keeps the lock until the rollback
    // below.
    QCOMPARE(other.exec(lock), SQLITE_OK);
    int number = 0;
    const QString text = refusal(d.path, &number);
    // Has to be told apart from damage, since a locked file needs only patience.
    QCOMPARE(number, int(DbError::FileLocked));
    QVERIFY(text.contains(QDir::toNativeSeparators(d.path)));
    other.exec("ROLLBACK");
    // Throws, and so fails the test, if a lock or a remembered refusal were still in the way.
    Database::open(d.path);  // free again
}

void TestDbFile::foreignFileNamesWhatIsMissing()
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/Orvela.db";
    {
        Db d;
        // Works on a copy at its own path; the original goes away with this block.
        QFile::copy(d.path, path);
    }
    {
        Raw r(path);
        // Takes away one view, one table and one column, one of each kind that the schema check
        // has to notice.
        r.exec("DROP VIEW qryMissingValues; DROP TABLE lutOriginFs; ALTER TABLE tblErhebung DROP COLUMN FeststoffeBem;");
    }
    int number = 0;
    QString detail;
    refusal(path, &number, &detail);
    QCOMPARE(number, int(DbError::FileSchema));
    QVERIFY2(detail.contains("lutOriginFs"), qPrintable(detail));
    // A missing column is named together with its table.
    QVERIFY2(detail.contains("tblErhebung.FeststoffeBem"), qPrintable(detail));
    QVERIFY2(detail.contains("qryMissingValues"), qPrintable(detail));
    // What is there must not be listed, or the message would say nothing about the actual gap.
    QVERIFY2(!detail.contains("tblKanton"), qPrintable(detail));

    // An SQLite file of something else altogether.
    const QString other = dir.path() + "/other.db";
    // The flags let this connection create the file, and the temporary object closes it at the end
    // of the statement.
    Raw(other, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE).exec("CREATE TABLE x (a)");
    refusal(other, &number, &detail);
    QCOMPARE(number, int(DbError::FileSchema));
    // With nothing of the schema present, the list begins with the cantons.
    QVERIFY(detail.startsWith("tblKanton"));
}

// Root may write anywhere, so the check runs in a child without root's rights
// when the tests run as root.
void TestDbFile::readOnlyFileIsRefused()
{
    QTemporaryDir dir;
    // A QTemporaryDir can be entered by its owner only. The child below runs under another user
    // and needs to pass through to reach the file.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                  | QFileDevice::ExeOther));
    const QString folder = dir.path() + "/program";
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + "/Orvela.db";
    QVERIFY(Database::createFile(path));
    const QByteArray before = fileBytes(path);
    // File permissions do not bind root, so a read-only file alone would still open for it.
    const bool root = geteuid() == 0;
    if (!root) {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        int number = 0;
        const QString text = refusal(path, &number);
        QCOMPARE(number, int(DbError::FileReadOnly));
        QVERIFY(text.contains(QDir::toNativeSeparators(path)));
        // A writable file in a folder that takes no journal is no better.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // SQLite puts its rollback journal beside the database, so a folder without write
        // permission prevents safe writing although the file itself may be written.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        refusal(path, &number);
        QCOMPARE(number, int(DbError::FileReadOnly));
        // Given back so that the temporary folder can be removed at the end.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    } else {
        // The folder and file belong to root and are readable by all.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadOther | QFileDevice::ExeOther);
        // Others may read but not write, which is the state the child has to meet.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        const pid_t child = fork();
        if (child == 0) {
            // The exit code carries the outcome to the parent: 0 for the expected refusal, 1 if
            // root's rights could not be given up, 2 if the file was opened, 3 for another error.
            int code = 1;
            // The group goes first: once the user has been changed, the process may no longer
            // change its group.
            if (setgid(65534) == 0 && setuid(65534) == 0) {
                try {
                    Database::open(path);
                    code = 2;
                } catch (const DbError& e) {
                    code = e.number() == DbError::FileReadOnly ? 0 : 3;
                }
            }
            // Ends the child here, so it does not run on through the remaining tests and clean-up
            // of its parent.
            _exit(code);
        }
        int status = -1;
        QCOMPARE(waitpid(child, &status, 0), child);
        // The exit status below is valid only if the child ended by itself and not by a signal.
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }
    QCOMPARE(fileBytes(path), before);
}

void TestDbFile::fixedQueriesUseIndexes_data()
{
    QTest::addColumn<QString>("sql");
    // Matched as a regular expression against the text of the plan.
    QTest::addColumn<QString>("uses");     // in the plan (a pattern)
    QTest::addColumn<QString>("notUses");  // never in the plan
    // The pattern takes the canton and the water body in either order, as both forms of the index
    // serve this query. No table may be scanned.
    QTest::newRow("site list") << "SELECT tblUntersuchungsstelle.UsID, tblUntersuchungsstelle.UsNr, tblUntersuchungsstelle.UsGewKtID, "
                                  "tblUntersuchungsstelle.UsName, tblUntersuchungsstelle.UsXKoord, tblUntersuchungsstelle.UsYKoord FROM "
                                  "tblKanton INNER JOIN (tblGewKt INNER JOIN tblUntersuchungsstelle ON tblGewKt.GewKtID = "
                                  "tblUntersuchungsstelle.UsGewKtID) ON tblKanton.KtNr = tblGewKt.KtNr WHERE (((tblKanton.KtNr)=2 And "
                                  "tblGewKt.GewID = 5)) ORDER BY tblUntersuchungsstelle.UsNr"
                               << "tblGewKt USING COVERING INDEX idxGewKt\\w+ \\((GewID=\\? AND KtNr=\\?|KtNr=\\? AND GewID=\\?)\\)"
                               << "SCAN";
    // A temporary B-tree would mean a sorting step; here the index already yields the dates in
    // order.
    QTest::newRow("surveys of a site") << "SELECT * FROM tblErhebung WHERE UsID = 12 ORDER BY Datum DESC"
                                       << "idxErhebungUsIDDatum \\(UsID=\\?\\)" << "TEMP B-TREE";
    // The table of entries has to be reached by canton. Only its scan is ruled out, and what the
    // plan does with other tables is left open.
    QTest::newRow("water bodies of a canton")
        << "SELECT tblGewaesser.GewID, tblGewaesser.GewNrVELMAR, tblGewaesser.GewName, tblGewKt.GewKtID, tblGewKt.GewNrKt, "
           "tblKanton.KtNr, tblGewKt.GewKtStatus FROM tblKanton INNER JOIN (tblGewaesser INNER JOIN tblGewKt ON tblGewaesser.GewID "
           "= tblGewKt.GewID) ON tblKanton.KtNr = tblGewKt.KtNr Where (((tblKanton.KtNr) = 2)) ORDER BY tblGewaesser.GewName"
        << "idxGewKtKtNr \\(KtNr=\\?\\)" << "SCAN tblGewKt";
    // The query window reads a canton's surveys from the index alone.
    const QString sechs = "(tblKanton INNER JOIN ((tblGewaesser INNER JOIN tblGewKt ON tblGewaesser.GewID = tblGewKt.GewID) "
                          "INNER JOIN tblUntersuchungsstelle ON tblGewKt.GewKtID = tblUntersuchungsstelle.UsGewKtID) ON "
                          "tblKanton.KtNr = tblGewKt.KtNr) INNER JOIN (tblBearbeiter INNER JOIN tblErhebung ON "
                          "tblBearbeiter.BearbeiterNr = tblErhebung.BearbeiterNr) ON tblUntersuchungsstelle.UsID = tblErhebung.UsID";
    QTest::newRow("query window's surveys")
        << "SELECT tblGewaesser.GewNrVELMAR, tblGewKt.GewNrKt, tblGewaesser.GewName, tblUntersuchungsstelle.UsNr, "
           "tblUntersuchungsstelle.UsName, tblErhebung.Datum, tblBearbeiter.BearbeiterName FROM " + sechs +
               " Where (((tblGewKt.KtNr) = 2) And ((tblErhebung.ErhebungStatus)> 1) ) ORDER BY tblGewaesser.GewName, "
               "tblUntersuchungsstelle.UsNr, tblErhebung.Datum"
        << "tblErhebung USING COVERING INDEX idxErhebungUsIDDatum \\(UsID=\\?\\)" << "SCAN";
    // Same tables as the row above, but only the dates are asked for, and surveys of status 1 and
    // below.
    QTest::newRow("query window's date bounds")
        << "SELECT tblErhebung.Datum FROM " + sechs +
               " Where (((tblGewKt.KtNr) = 2) And ((tblErhebung.ErhebungStatus)<= 1) ) ORDER BY tblErhebung.Datum DESC"
        << "tblErhebung USING COVERING INDEX idxErhebungUsIDDatum \\(UsID=\\?\\)" << "SCAN";
}

void TestDbFile::fixedQueriesUseIndexes()
{
    QFETCH(QString, sql);
    QFETCH(QString, uses);
    QFETCH(QString, notUses);
    Db d;
    // EXPLAIN QUERY PLAN only describes the query, so the numbers in the statements need not exist
    // in the file.
    const QString plan = Raw(d.path).rows("EXPLAIN QUERY PLAN " + sql).join('\n');
    QVERIFY2(plan.contains(QRegularExpression(uses)), qPrintable(plan));
    // A plain text search, unlike the pattern above: brackets in notUses would be taken literally.
    QVERIFY2(!plan.contains(notUses), qPrintable(plan));
}

// The collation's walk over bytes and the finds' walk over text agree, also
// for decomposed umlauts and letters beyond the table.
void TestDbFile::comparisonSameOnBytesAndText()
{
    // Among the pieces are an a with a separate combining mark, the ligature ﬁ and 𝔸, which takes
    // two units in UTF-16 and four bytes in UTF-8. The comma is the separator and cannot be a
    // piece itself.
    const QStringList pieces = QString::fromUtf8("a,A,ä,Ä,a\u0308,o,ö,Ö,u,ü,ß,ss,SS,ẞ,e,é,È,æ,ø,ł,ŉ,ω,Ω,ж,-,_, ,1,9,€,ﬁ,𝔸").split(',');
    // The fixed seed gives the same 4000 pairs in each run.
    QRandomGenerator gen(20240501);
    for (int i = 0; i < 4000; ++i) {
        QString a, b;
        // bounded(4) gives 0 to 3 and the loop counts down through 0, so a text has one to four
        // pieces and is never empty.
        for (int k = int(gen.bounded(4)); k >= 0; --k)
            a += pieces[int(gen.bounded(int(pieces.size())))];
        for (int k = int(gen.bounded(4)); k >= 0; --k)
            b += pieces[int(gen.bounded(int(pieces.size())))];
        const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
        const int onText = TextCompare::compare(a, b);
        const int onBytes = TextCompare::compareUtf8(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
        // If the two walks differed, a find and an ORDER BY could disagree about the same two
        // names.
        QVERIFY2(onText == onBytes, qPrintable(a + " / " + b));
        // Swapping the sides has to turn the sign, as SQLite demands of a collation.
        QCOMPARE(TextCompare::compare(b, a), -onText);
        QCOMPARE(TextCompare::equal(a, b), onText == 0);
    }
    // Two different spellings stay different: ß and SS do not count as equal, and the ß comes
    // later.
    QCOMPARE(TextCompare::compare(QString::fromUtf8("Straße"), QString::fromUtf8("STRASSE")), 1);
    // Ä counts as A first, so the third letters decide: e comes before f.
    QVERIFY(TextCompare::compare(QString::fromUtf8("Ägeri"), QString::fromUtf8("Agfa")) < 0);
}

void TestDbFile::dateLiteralsOutsideSurveyYearsRefused()
{
    // Two digits of a year stand for 1930 to 2029. One day before or after that span could not be
    // written without being read back as another year.
    QVERIFY_THROWS_EXCEPTION(DbError, dateLiteral(QDate(1929, 12, 31)));
    QVERIFY_THROWS_EXCEPTION(DbError, dateLiteral(QDate(2030, 1, 1)));
    QVERIFY_THROWS_EXCEPTION(DbError, dateLiteral(QDate()));
    // Month first, without a leading zero, then day and year with two digits.
    QCOMPARE(dateLiteral(QDate(1930, 1, 1)), QString("#1/01/30#"));
    try {
        // Month first, this is 30 February. Passed on as it is, it would be an ordinary text or
        // number to SQLite and the query would quietly find nothing.
        translateSql("SELECT * FROM tblErhebung WHERE Datum = #2/30/04#");
        QFAIL("an invalid date literal went on to SQLite");
    } catch (const DbError& e) {
        QCOMPARE(e.number(), int(DbError::BadDate));
    }
    // The two sides of the turn: 29 belongs to 2029, 30 to 1930.
    QCOMPARE(parseDateLiteral("#7/01/29#"), QDate(2029, 7, 1));
    QCOMPARE(parseDateLiteral("#7/01/30#"), QDate(1930, 7, 1));
}

void TestDbFile::userDatesReadAsTyped_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");  // invalid: no date
    QTest::newRow("Swiss, as shown") << "de_CH" << "16.06.2020" << QDate(2020, 6, 16);
    // Short years typed by the user turn at the same place as those in date literals.
    QTest::newRow("Swiss, short year 29") << "de_CH" << "1.7.29" << QDate(2029, 7, 1);
    QTest::newRow("Swiss, short year 30") << "de_CH" << "1.7.30" << QDate(1930, 7, 1);
    QTest::newRow("ISO") << "de_CH" << "2004-03-15" << QDate(2004, 3, 15);
    QTest::newRow("no such day") << "de_CH" << "30.02.2020" << QDate();
    // Neither two nor four digits, so the text is no date instead of the year 200.
    QTest::newRow("three-digit year") << "de_CH" << "1.7.200" << QDate();
    QTest::newRow("US order") << "en_US" << "7/1/04" << QDate(2004, 7, 1);
    // The dots outweigh the locale: 1.7. is the first of July even where the month is otherwise
    // typed first.
    QTest::newRow("dotted is day first") << "en_US" << "1.7.2004" << QDate(2004, 7, 1);
    QTest::newRow("month name") << "C" << "1 Jul 2004" << QDate(2004, 7, 1);
}

void TestDbFile::userDatesReadAsTyped()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QDate, date);
    // Without arguments this is a copy of the current default locale.
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    const QDate read = Dates::readText(text);
    // Put back before the comparison, because a failing QCOMPARE returns at once and would leave
    // the wrong locale for the tests that follow.
    QLocale::setDefault(before);
    // Two invalid dates are equal, so the rows without a date need no case of their own.
    QCOMPARE(read, date);
}

// This test has its own main function and is therefore a program of its own, separate from the
// schema tests.
QTEST_GUILESS_MAIN(TestDbFile)
#include "test_dbfile.moc"
