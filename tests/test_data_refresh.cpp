// A refresh that repeats the last read keeps its rows only while the file is
// provably unchanged; every kind of change in between is seen.
#include "data/DataSource.h"
#include "data/Database.h"
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <sqlite3.h>

namespace {

// Checks that a repeated Refresh shows the file as it is now, whoever changed it. A test reads
// through a DataSource, changes the data and refreshes again. Changes come from the program's own
// connection through Db::exec, from a second DataSource, or from otherConnection(), which opens
// its own SQLite handle. Shown stands in for a bound control and counts how often it is given a
// value. Db's destructor body runs before its members go, so the connections are closed before the
// temporary folder is removed.
struct Db {
    Db()
    {
        path = dir.path() + "/Orvela.db";
        QString err;
        if (!Database::createFile(path, &err))
            qFatal("cannot create test database: %s", qPrintable(err));
        // The three workers get the numbers 1 to 3 in this order. Later tests rely on it, for
        // example by addressing Zürcher as BearbeiterNr 3.
        for (const char* name : {"Muster", "Keller", "Zürcher"})
            exec("INSERT INTO tblBearbeiter (FirmaID, BearbeiterName, BearbeiterVorname) VALUES (1, ?1, 'Anna')", {name});
    }
    ~Db() { Database::closeAll(); }
    void exec(const QString& sql, const QVariantList& p = {}) { Database::open(path).exec(sql, p); }
    QTemporaryDir dir;
    QString path;
};

// Another program writing to the file: a connection of its own.
void otherConnection(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // The result is kept and compared after the close, because a failing QCOMPARE returns at once
    // and would leave the handle open. No busy timeout is set, so a lock held elsewhere fails the
    // statement immediately instead of delaying it.
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QCOMPARE(rc, SQLITE_OK);
}

class Shown : public BoundControl {
public:
    QString field;
    QVariant value;
    int shows = 0;
    QString boundField() const override { return field; }
    // Counts a repeated value too, so a test can tell that the control was shown again even when
    // its text is the same.
    void showBoundValue(const QVariant& v) override { value = v, ++shows; }
    QVariant boundValue() const override { return value; }
    bool boundDirty() const override { return false; }
    void clearBoundDirty() override {}
};

} // namespace

class TestDataRefresh : public QObject {
    Q_OBJECT
private slots:
    void changeIsSeen_data();
    void changeIsSeen();
    void rolledBackRowsAreNotKept();
    void repeatStartsAtTheFirstRecordAgain();
    void otherValuesGiveOtherRows();
    void queriesThatChangeByThemselvesRunAgain();
    void cellsAreReadAsTheirColumnsDeclare_data();
    void cellsAreReadAsTheirColumnsDeclare();
    void readLeavesNoLock();
    void repeatedTextsAndEditsKeepTheirRows();
};

void TestDataRefresh::changeIsSeen_data()
{
    using Change = std::function<void(Db&)>;
    // A row holds the change to make, then the record count and the name in the last record, by
    // rising BearbeiterNr, expected after it.
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("lastName");
    QTest::newRow("insert by this connection") << Change([](Db& d) {
        d.exec("INSERT INTO tblBearbeiter (BearbeiterName, BearbeiterVorname) VALUES ('Neu', 'Anna')");
    }) << 4 << "Neu";
    QTest::newRow("edit through another data source") << Change([](Db& d) {
        DataSource other("other");
        other.SetDatabaseName(d.path);
        // Falling order makes number 3 the current record after Refresh, the same one that is last
        // in the source under test.
        other.SetRecordSource("SELECT * FROM tblBearbeiter ORDER BY BearbeiterNr DESC");
        other.Refresh();
        other.Edit();
        other.Fields("BearbeiterName").SetValue("Geändert");
        other.Update();
    }) << 3 << "Geändert";
    QTest::newRow("delete through another data source") << Change([](Db& d) {
        DataSource other("other");
        other.SetDatabaseName(d.path);
        other.SetRecordSource("SELECT * FROM tblBearbeiter ORDER BY BearbeiterNr DESC");
        other.Refresh();
        other.Delete();
    }) << 2 << "Keller";
    QTest::newRow("commit by another program") << Change([](Db& d) {
        // SQLite's change counters belong to one connection and do not move for this write, so it
        // has to be noticed from the file itself.
        otherConnection(d.path, "UPDATE tblBearbeiter SET BearbeiterName = 'Extern' WHERE BearbeiterNr = 3");
    }) << 3 << "Extern";
    QTest::newRow("column added by this connection") << Change([](Db& d) {
        // Neither the row count nor a name changes here; what gives the change away is the number
        // of columns.
        d.exec("ALTER TABLE tblBearbeiter ADD COLUMN Zusatz TEXT");
    }) << 3 << "Zürcher";
    QTest::newRow("column added by another program") << Change([](Db& d) {
        otherConnection(d.path, "ALTER TABLE tblBearbeiter ADD COLUMN Zusatz TEXT DEFAULT 'z'");
    }) << 3 << "Zürcher";
}

void TestDataRefresh::changeIsSeen()
{
    QFETCH(std::function<void(Db&)>, change);
    QFETCH(int, rows);
    QFETCH(QString, lastName);
    Db d;
    DataSource ds("ds");
    ds.SetDatabaseName(d.path);
    ds.SetRecordSource("SELECT * FROM tblBearbeiter ORDER BY BearbeiterNr");
    ds.Refresh();
    ds.Refresh();  // a repeat on the unchanged file
    // Taken before the change. A column added by ALTER TABLE goes to the end, so the old count is
    // also the new column's position.
    const int columns = ds.FieldCount();
    change(d);
    ds.Refresh();
    QCOMPARE(ds.RecordCount(), rows);
    ds.MoveLast();
    QCOMPARE(ds.Value("BearbeiterName").toString(), lastName);
    // The row names of the data function matter: those that start with "column" are the ones
    // expected to gain a column.
    QCOMPARE(ds.FieldCount() > columns, QString(QTest::currentDataTag()).startsWith("column"));
    if (ds.FieldCount() > columns)
        QCOMPARE(ds.FieldName(columns), QString("Zusatz"));
}

void TestDataRefresh::rolledBackRowsAreNotKept()
{
    Db d;
    DataSource ds("ds");
    ds.SetDatabaseName(d.path);
    ds.SetRecordSource("tblBearbeiter");
    {
        Transaction tx(d.path);
        d.exec("INSERT INTO tblBearbeiter (BearbeiterName, BearbeiterVorname) VALUES ('Weg', 'Anna')");
        ds.Refresh();
        QCOMPARE(ds.RecordCount(), 4);
    }  // rolled back
    // The file is back to what it was before the insert, yet the four rows read inside the
    // transaction must not be taken for its content.
    ds.Refresh();
    QCOMPARE(ds.RecordCount(), 3);

    // Also a result read before the transaction: a row changed and rolled back is shown as stored.
    ds.Refresh();
    {
        Transaction tx(d.path);
        // The row count stays at 3 throughout, so a kept result would show in the names and not in
        // the count.
        d.exec("UPDATE tblBearbeiter SET BearbeiterName = 'Weg'");
        ds.Refresh();
    }
    ds.Refresh();
    ds.MoveLast();
    QCOMPARE(ds.Value("BearbeiterName").toString(), QString::fromUtf8("Zürcher"));
}

void TestDataRefresh::repeatStartsAtTheFirstRecordAgain()
{
    Db d;
    DataSource ds("ds");
    Shown name;
    name.field = "BearbeiterName";
    ds.SetDatabaseName(d.path);
    ds.SetRecordSource("SELECT * FROM tblBearbeiter ORDER BY BearbeiterNr");
    ds.Bind(&name);
    ds.Refresh();
    ds.MoveLast();
    // Leaves two things for the repeat to reset: the position on the last record and NoMatch. The
    // failed search comes before the counter is read, so the count below covers the Refresh alone
    // and must rise by exactly one.
    ds.FindFirst("BearbeiterName = 'Niemand'");
    QVERIFY(ds.NoMatch());
    const int shows = name.shows;
    ds.Refresh();
    QVERIFY(!ds.NoMatch());
    QVERIFY(!ds.Bof() && !ds.Eof());
    QCOMPARE(ds.Value("BearbeiterName").toString(), QString("Muster"));
    QCOMPARE(name.shows, shows + 1);
    QCOMPARE(name.value.toString(), QString("Muster"));
    // After a delete the repeat has a current record again.
    ds.Delete();
    ds.Refresh();
    QCOMPARE(ds.RecordCount(), 2);
    QCOMPARE(ds.Value("BearbeiterName").toString(), QString("Keller"));
    // `name` is declared after `ds` and destroyed first, so it is unbound while both still exist.
    ds.Unbind(&name);
}

void TestDataRefresh::otherValuesGiveOtherRows()
{
    Db d;
    DataSource ds("ds");
    ds.SetDatabaseName(d.path);
    const QString sql = "SELECT * FROM tblBearbeiter WHERE BearbeiterName = ?1";
    ds.SetRecordSource(sql, {"Muster"});
    ds.Refresh();
    QCOMPARE(ds.RecordCount(), 1);
    // The SQL text and the file are the same as before and just the bound value differs, so the
    // values must count as part of what makes a read a repeat.
    ds.SetRecordSource(sql, {"Nobody"});
    ds.Refresh();
    QCOMPARE(ds.RecordCount(), 0);
    ds.SetRecordSource("SELECT * FROM tblBearbeiter WHERE BearbeiterName <> 'Muster'");
    ds.Refresh();
    QCOMPARE(ds.RecordCount(), 2);
}

void TestDataRefresh::queriesThatChangeByThemselvesRunAgain()
{
    Db d;
    DataSource ds("ds");
    ds.SetDatabaseName(d.path);
    // The file does not change between the two reads, so an unchanged file alone is no reason to
    // keep rows. Two equal 64-bit random numbers are possible in principle but very unlikely.
    ds.SetRecordSource("SELECT random() AS r");
    ds.Refresh();
    const qint64 first = ds.Value(0).toLongLong();
    ds.Refresh();
    QVERIFY(ds.Value(0).toLongLong() != first);
}

void TestDataRefresh::cellsAreReadAsTheirColumnsDeclare_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");  // an SQL literal
    QTest::addColumn<QVariant>("read");
    QTest::newRow("date as ISO text") << "d" << "'2020-06-15'" << QVariant(QDate(2020, 6, 15));
    // The time part is dropped, while text that is no date, as in the next row, comes through as
    // text.
    QTest::newRow("date with a time") << "d" << "'2020-06-15 10:30:00'" << QVariant(QDate(2020, 6, 15));
    QTest::newRow("date that is no date") << "d" << "'bald'" << QVariant(QString("bald"));
    QTest::newRow("date Null") << "d" << "NULL" << QVariant();
    QTest::newRow("flag 1") << "f" << "1" << QVariant(true);
    QTest::newRow("flag 0") << "f" << "0" << QVariant(false);
    QTest::newRow("flag -1") << "f" << "-1" << QVariant(true);
    QTest::newRow("flag as text") << "f" << "'false'" << QVariant(false);
    // A number other than 0 is true. Cutting 0.5 down to an integer first would give 0 and so
    // false.
    QTest::newRow("flag as real") << "f" << "0.5" << QVariant(true);
    QTest::newRow("flag Null") << "f" << "NULL" << QVariant();
    QTest::newRow("code") << "n" << "-1" << QVariant(qint64(-1));
    QTest::newRow("coordinate") << "x" << "600000.5" << QVariant(600000.5);
    QTest::newRow("text with umlaut") << "s" << "'Zürich'" << QVariant(QString::fromUtf8("Zürich"));
    QTest::newRow("empty text") << "s" << "''" << QVariant(QString(""));
    // A number in a date column is not interpreted as a date; it stays an integer.
    QTest::newRow("date stored as a number") << "d" << "20200615" << QVariant(qint64(20200615));
    QTest::newRow("code stored as text") << "n" << "'x'" << QVariant(QString("x"));
    // The length is given because the first byte is zero, where a plain C string would end.
    QTest::newRow("bytes") << "s" << "X'00FF'" << QVariant(QByteArray("\x00\xff", 2));
}

void TestDataRefresh::cellsAreReadAsTheirColumnsDeclare()
{
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(QVariant, read);
    Db d;
    d.exec("CREATE TABLE tblWerte (id INTEGER PRIMARY KEY, d DATE, f BOOLEAN, n INTEGER, x REAL, s TEXT)");
    // The literal is put into the statement as it stands, so that SQLite stores it in the
    // literal's own type, subject to the column's affinity.
    d.exec("INSERT INTO tblWerte (" + column + ") VALUES (" + stored + ")");
    DataSource ds("ds");
    ds.SetDatabaseName(d.path);
    ds.SetRecordSource("SELECT " + column + " FROM tblWerte");
    ds.Refresh();
    const QVariant v = ds.Value(0);
    QCOMPARE(v.isValid(), read.isValid());
    if (read.isValid()) {
        // Types are compared first, since QVariant can find numbers of different types equal, such
        // as the integer 1 and 1.0.
        QCOMPARE(v.typeId(), read.typeId());
        QCOMPARE(v, read);
    }
}

// The statement a data source keeps for its next read holds no lock on the file.
void TestDataRefresh::readLeavesNoLock()
{
    Db d;
    DataSource ds("ds");
    ds.SetDatabaseName(d.path);
    ds.SetRecordSource("SELECT * FROM tblBearbeiter ORDER BY BearbeiterNr");
    ds.Refresh();
    ds.MoveNext();
    // In rollback-journal mode BEGIN EXCLUSIVE fails while another connection still holds a read
    // lock, and otherConnection() does not wait. A statement left unfinished in the middle of the
    // rows would therefore fail the test here.
    otherConnection(d.path, "BEGIN EXCLUSIVE; UPDATE tblBearbeiter SET BearbeiterName = 'Extern'; COMMIT;");
    ds.Refresh();
    QCOMPARE(ds.Value("BearbeiterName").toString(), QString("Extern"));
}

// Texts that repeat from row to row, a row edited and one deleted: every row
// keeps its own values.
void TestDataRefresh::repeatedTextsAndEditsKeepTheirRows()
{
    Db d;
    // The first names now read Anna, Null, Anna: a repeated text with a gap between.
    d.exec("UPDATE tblBearbeiter SET BearbeiterVorname = NULL WHERE BearbeiterNr = 2");
    DataSource ds("ds");
    ds.SetDatabaseName(d.path);
    ds.SetRecordSource("SELECT BearbeiterNr, BearbeiterVorname, BearbeiterName FROM tblBearbeiter ORDER BY BearbeiterNr");
    ds.Refresh();
    QCOMPARE(ds.ValueAt(0, 1).toString(), QString("Anna"));
    QVERIFY(ds.ValueAt(1, 1).isNull());
    QCOMPARE(ds.ValueAt(2, 1).toString(), QString("Anna"));
    ds.MoveLast();
    ds.Edit();
    ds.Fields("BearbeiterVorname").SetValue("Beat");
    ds.Update();
    // Rows 0 and 2 held the same text, and the edit of row 2 must not reach row 0.
    QCOMPARE(ds.ValueAt(0, 1).toString(), QString("Anna"));
    QCOMPARE(ds.ValueAt(2, 1).toString(), QString("Beat"));
    QCOMPARE(ds.ValueAt(2, 2).toString(), QString::fromUtf8("Zürcher"));
    ds.MoveFirst();
    ds.Delete();
    // After Delete the next record has to be moved to, here Keller. The rows behind the deleted
    // one move up, so Zürcher is now at position 1.
    ds.MoveNext();
    QCOMPARE(ds.RecordCount(), 2);
    QCOMPARE(ds.Value("BearbeiterName").toString(), QString("Keller"));
    QCOMPARE(ds.ValueAt(1, 1).toString(), QString("Beat"));
    ds.AddNew();
    ds.Fields("BearbeiterName").SetValue("Neu");
    ds.Update();
    QCOMPARE(ds.RecordCount(), 3);
    // The new row is appended behind the existing ones and can be read without a Refresh.
    QCOMPARE(ds.ValueAt(2, 2).toString(), QString("Neu"));
    QCOMPARE(ds.ValueAt(1, 2).toString(), QString::fromUtf8("Zürcher"));
}

QTEST_GUILESS_MAIN(TestDataRefresh)
#include "test_data_refresh.moc"
