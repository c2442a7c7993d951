// Writes that meet another program's lock, a full disk, a row that is gone, a
// rollback, and bound controls: nothing is lost or shown that the file does
// not hold. Real SQLite files, a second plain connection as the other program.
#include "tests/test_data_helpers.h"

namespace {

int primary(const DbError& e) { return e.number() & 0xFF; }

QString workerNames(Db& d)
{
    return d.scalar("SELECT group_concat(BearbeiterName, ',') FROM (SELECT BearbeiterName FROM tblBearbeiter ORDER BY BearbeiterNr)")
        .toString();
}

// Adds a worker through a data source, as the dialogs do.
void addThrough(DataSource& ds, const QString& name)
{
    ds.AddNew();
    ds.Fields("BearbeiterName").SetValue(name);
    ds.Fields("BearbeiterVorname").SetValue("V");
    ds.Update();
}

}  // namespace

class TestTransactions : public QObject {
    Q_OBJECT

private slots:
    void init() { Database::setBusyTimeout(100); }
    void cleanup()
    {
        Database::closeAll();
        Database::setBusyTimeout(5000);
    }

    void commitMeetingAReadLockLosesNoLaterWrite();
    void writeLockOfAnotherProgramFailsAtOnce();
    void fullDiskFailsTheWholeWrite();
    void transactionNotOursIsRefused();
    void rollbackShowsWhatTheFileHolds();
    void innerRollbackInsideCommittedOuter();
    void editOrDeleteOfGoneRowFails();
    void addNewWritesNothingBeforeUpdate();
    void boundWriteConvertsToColumnType_data();
    void boundWriteConvertsToColumnType();
    void refusedBoundWriteThenMove();
    void unknownBoundFieldIsAnError();
};

// Another program holds a read transaction while the user saves: the save
// fails and says so, and the connection is outside any transaction again, so
// the next save reaches the file.
void TestTransactions::commitMeetingAReadLockLosesNoLaterWrite()
{
    Db d;
    d.sample();
    DataSource ds;
    openSource(ds, d.path, "tblBearbeiter");
    Raw reader(d.path);
    QCOMPARE(reader.exec("BEGIN"), SQLITE_OK);
    QCOMPARE(reader.value("SELECT count(*) FROM tblBearbeiter"), QString("2"));
    try {
        Transaction tx(d.path);
        addThrough(ds, "Gesperrt");
        tx.Commit();
        QFAIL("the commit should meet the lock");
    } catch (const DbError& e) {
        QCOMPARE(primary(e), SQLITE_BUSY);
    }
    QVERIFY(sqlite3_get_autocommit(d.db().handle()));
    QCOMPARE(ds.RecordCount(), 2);  // the failed write is not shown
    QVERIFY_THROWS_EXCEPTION(DbError, ds.Value(0));
    QCOMPARE(reader.exec("COMMIT"), SQLITE_OK);

    {
        Transaction tx(d.path);
        addThrough(ds, "Danach");
        tx.Commit();
    }
    addThrough(ds, "Ohne");  // a write outside any transaction
    Database::closeAll();
    QCOMPARE(Raw(d.path).value("SELECT group_concat(BearbeiterName) FROM tblBearbeiter"),
             QString("Muster,O'Brien,Danach,Ohne"));
}

void TestTransactions::writeLockOfAnotherProgramFailsAtOnce()
{
    Db d;
    d.sample();
    DataSource ds;
    openSource(ds, d.path, "tblBearbeiter");
    Raw writer(d.path);
    QCOMPARE(writer.exec("BEGIN IMMEDIATE"), SQLITE_OK);
    try {
        Transaction tx(d.path);
        QFAIL("began a transaction beside another program's write lock");
    } catch (const DbError& e) {
        QCOMPARE(primary(e), SQLITE_BUSY);
    }
    QVERIFY_THROWS_EXCEPTION(DbError, addThrough(ds, "Gesperrt"));
    QCOMPARE(ds.GetEditMode(), DataSource::EditMode::AddNew);  // the typed values are kept for a retry
    QCOMPARE(ds.RecordCount(), 2);
    QCOMPARE(writer.exec("ROLLBACK"), SQLITE_OK);
    ds.Update();
    Database::closeAll();
    QCOMPARE(Raw(d.path).value("SELECT count(*) FROM tblBearbeiter WHERE BearbeiterName = 'Gesperrt'"), QString("1"));
}

// A single-row insert has no statement journal, so a full disk makes SQLite
// roll back the whole transaction; the nested levels must not carry on and
// commit the rest on their own.
void TestTransactions::fullDiskFailsTheWholeWrite()
{
    Db d;
    d.sample();
    DataSource workers;
    openSource(workers, d.path, "tblBearbeiter");
    const int pages = d.scalar("PRAGMA page_count").toInt();
    d.exec(QString("PRAGMA max_page_count = %1").arg(pages + 1));
    {
        Transaction outer(d.path);
        addThrough(workers, "Vorher");
        try {
            Transaction inner(d.path);
            d.exec("INSERT INTO lutPbBem (PbBemText, PbBemSprache) VALUES (?1, 'de')", {QString(200000, 'x')});
            inner.Commit();
            QFAIL("the disk should be full");
        } catch (const DbError& e) {
            QCOMPARE(primary(e), SQLITE_FULL);
        }
        QVERIFY(sqlite3_get_autocommit(d.db().handle()));  // SQLite ended the transaction itself
        // A caller that goes on writes nothing more, and its commit fails.
        QVERIFY_THROWS_EXCEPTION(DbError, d.addWorker("Nachher", "Nachher"));
        QVERIFY_THROWS_EXCEPTION(DbError, addThrough(workers, "AuchNachher"));
        workers.CancelUpdate();
        QVERIFY_THROWS_EXCEPTION(DbError, outer.Commit());
    }
    QCOMPARE(workerNames(d), QString("Muster,O'Brien"));
    QCOMPARE(workers.RecordCount(), 2);
    d.exec("PRAGMA max_page_count = 1000000");
    {
        Transaction tx(d.path);
        addThrough(workers, "Platz");
        tx.Commit();
    }
    Database::closeAll();
    QCOMPARE(Raw(d.path).value("SELECT group_concat(BearbeiterName) FROM tblBearbeiter"), QString("Muster,O'Brien,Platz"));
}

void TestTransactions::transactionNotOursIsRefused()
{
    Db d;
    d.sample();
    // A statement that opens a transaction is refused and ended.
    QVERIFY_THROWS_EXCEPTION(DbError, d.exec("BEGIN"));
    QVERIFY(sqlite3_get_autocommit(d.db().handle()));
    // One opened behind the layer's back is found when ours begins.
    QCOMPARE(sqlite3_exec(d.db().handle(), "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    try {
        Transaction tx(d.path);
        QFAIL("began inside a foreign transaction");
    } catch (const DbError& e) {
        QCOMPARE(e.number(), int(DbError::TransactionState));
    }
    QVERIFY(sqlite3_get_autocommit(d.db().handle()));
    d.addWorker("Eva", "Fest");
    Database::closeAll();
    QCOMPARE(Raw(d.path).value("SELECT count(*) FROM tblBearbeiter"), QString("3"));
}

// Every data source that took part in a rolled-back write shows what the file
// holds: no added row, no edited value, no deleted row missing, and no
// phantom current record that a later edit would "save".
void TestTransactions::rollbackShowsWhatTheFileHolds()
{
    Db d;
    d.sample();
    DataSource sites, workers, surveys;
    openSource(sites, d.path, "tblUntersuchungsstelle");
    openSource(workers, d.path, "SELECT * FROM tblBearbeiter ORDER BY BearbeiterNr");
    openSource(surveys, d.path, QString("SELECT * FROM tblErhebung WHERE UsID = %1 ORDER BY Datum").arg(d.wil));
    workers.MoveLast();
    TextBinding shown("BearbeiterName"), typed("BearbeiterVorname");
    workers.Bind(&shown);
    workers.Bind(&typed);
    {
        Transaction tx(d.path);
        sites.AddNew();
        sites.Fields("UsNr").SetValue("9");
        sites.Fields("UsGewKtID").SetValue(d.gewKt(d.thur));
        sites.Fields("UsName").SetValue("Neu");
        sites.Update();
        workers.Edit();
        workers.Fields("BearbeiterName").SetValue("Geändert");
        workers.Update();
        surveys.Delete();
        typed.type("Noch nicht gespeichert");
    }  // not committed
    QCOMPARE(sites.RecordCount(), 2);
    QVERIFY_THROWS_EXCEPTION(DbError, sites.Value(0));
    QVERIFY_THROWS_EXCEPTION(DbError, sites.Edit());
    sites.MoveFirst();
    QCOMPARE(sites.Value("UsName").toString(), QString("Wil"));
    QCOMPARE(workers.Value("BearbeiterName").toString(), QString("O'Brien"));  // same record, the file's value
    QCOMPARE(shown.shown.toString(), QString("O'Brien"));
    QVERIFY(typed.dirty);  // what the user typed and was not saved stays for the next save
    QCOMPARE(surveys.RecordCount(), 2);
    QCOMPARE(d.count("tblUntersuchungsstelle"), 2);
    QCOMPARE(d.count("tblErhebung"), 3);
    workers.UnbindAll();
}

void TestTransactions::innerRollbackInsideCommittedOuter()
{
    Db d;
    d.sample();
    DataSource workers;
    openSource(workers, d.path, "SELECT * FROM tblBearbeiter ORDER BY BearbeiterNr");
    {
        Transaction outer(d.path);
        addThrough(workers, "Aussen");
        {
            Transaction inner(d.path);
            workers.MoveFirst();
            workers.Edit();
            workers.Fields("BearbeiterName").SetValue("Innen");
            workers.Update();
        }
        QCOMPARE(workers.Value("BearbeiterName").toString(), QString("Muster"));
        QCOMPARE(workers.RecordCount(), 3);  // the outer level's row is still there
        outer.Commit();
    }
    QCOMPARE(workerNames(d), QString("Muster,O'Brien,Aussen"));
}

void TestTransactions::editOrDeleteOfGoneRowFails()
{
    Db d;
    d.sample();
    const int gone = d.addWorker("Weg", "Weg");
    DataSource ds;
    openSource(ds, d.path, "SELECT * FROM tblBearbeiter ORDER BY BearbeiterNr");
    ds.MoveLast();
    d.exec("DELETE FROM tblBearbeiter WHERE BearbeiterNr = ?1", {gone});  // by another window or program
    ds.Edit();
    ds.Fields("BearbeiterName").SetValue("Wieder");
    try {
        ds.Update();
        QFAIL("an edit of a deleted row reported success");
    } catch (const DbError& e) {
        QCOMPARE(e.number(), int(DbError::RecordDeleted));
    }
    QCOMPARE(d.count("tblBearbeiter"), 2);
    QCOMPARE(ds.GetEditMode(), DataSource::EditMode::None);
    QCOMPARE(ds.RecordCount(), 2);
    QVERIFY_THROWS_EXCEPTION(DbError, ds.Value(0));

    // The same through a join: the survey row of the current record is gone.
    DataSource join;
    openSource(join, d.path, QString("SELECT tblErhebung.*, tblBearbeiter.BearbeiterName FROM tblErhebung INNER JOIN "
                                     "tblBearbeiter ON tblErhebung.BearbeiterNr = tblBearbeiter.BearbeiterNr WHERE ErhebungID = %1")
                                 .arg(d.e1));
    d.exec("DELETE FROM tblErhebung WHERE ErhebungID = ?1", {d.e1});
    join.Edit();
    join.Fields("Bem").SetValue("x");
    join.Fields("BearbeiterName").SetValue("Teilweise");
    QVERIFY_THROWS_EXCEPTION(DbError, join.Update());
    QCOMPARE(d.scalar("SELECT BearbeiterName FROM tblBearbeiter WHERE BearbeiterNr = ?1", {d.anna}).toString(), QString("Muster"));

    // A delete of a row that is gone says so as well.
    DataSource surveys;
    openSource(surveys, d.path, "tblErhebung");
    d.exec("DELETE FROM tblErhebung");
    try {
        surveys.Delete();
        QFAIL("a delete of a deleted row reported success");
    } catch (const DbError& e) {
        QCOMPARE(e.number(), int(DbError::RecordDeleted));
    }
}

void TestTransactions::addNewWritesNothingBeforeUpdate()
{
    Db d;
    d.sample();
    Database::closeAll();
    const QByteArray before = fileBytes(d.path);
    DataSource ds;
    openSource(ds, d.path, "tblErhebung");
    ds.AddNew();
    const qint64 key = ds.Value("ErhebungID").toLongLong();
    QVERIFY(key > d.e3);
    ds.Fields("UsID").SetValue(d.wil);
    ds.CancelUpdate();
    ds.AddNew();
    QCOMPARE(ds.Value("ErhebungID").toLongLong(), key);  // the cancelled key is free again
    ds.MoveFirst();                                      // leaving the record drops the addition
    QCOMPARE(ds.GetEditMode(), DataSource::EditMode::None);
    Database::closeAll();
    QCOMPARE(fileBytes(d.path), before);

    // Written by Update, under the key shown before it.
    openSource(ds, d.path, "tblErhebung");
    ds.AddNew();
    QCOMPARE(ds.Value("ErhebungID").toLongLong(), key);
    ds.Fields("UsID").SetValue(d.wil);
    ds.Fields("Datum").SetValue(QDate(2022, 2, 2));
    ds.Fields("BearbeiterNr").SetValue(d.anna);
    ds.Update();
    QCOMPARE(d.scalar("SELECT ErhebungID FROM tblErhebung WHERE Datum = '2022-02-02'").toLongLong(), key);
}

void TestTransactions::boundWriteConvertsToColumnType_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");  // typeof|value as the file holds it; empty: refused
    QTest::newRow("date as shown") << "Datum" << "16.06.2020" << "text|2020-06-16";
    QTest::newRow("date, short year") << "Datum" << "1.7.04" << "text|2004-07-01";
    QTest::newRow("date, ISO") << "Datum" << "2020-06-16" << "text|2020-06-16";
    QTest::newRow("no such day") << "Datum" << "31.02.2020" << "";
    QTest::newRow("no date") << "Datum" << "morgen" << "";
    QTest::newRow("empty date") << "Datum" << "" << "null|";
    QTest::newRow("whole number") << "WitterungID" << "3" << "integer|3";
    QTest::newRow("not a number") << "WitterungID" << "drei" << "";
    QTest::newRow("not whole") << "WitterungID" << "2.5" << "";
    QTest::newRow("flag") << "HetBewsL" << "True" << "integer|1";
    QTest::newRow("no flag") << "HetBewsL" << "vielleicht" << "";
    QTest::newRow("text stays text") << "Bem" << "16.06.2020" << "text|16.06.2020";
}

void TestTransactions::boundWriteConvertsToColumnType()
{
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Db d;
    d.sample();
    const QString read = QString("SELECT typeof(%1) || '|' || ifnull(%1, '') FROM tblErhebung WHERE ErhebungID = %2").arg(column).arg(d.e1);
    const QString was = d.scalar(read).toString();
    DataSource ds;
    openSource(ds, d.path, QString("SELECT * FROM tblErhebung WHERE ErhebungID = %1").arg(d.e1));
    TextBinding box(column);
    ds.Bind(&box);
    box.type(typed);
    if (stored.isEmpty()) {
        try {
            ds.SaveBound();
            QFAIL("a value the column cannot take was written");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), int(DbError::ConversionError));
            QVERIFY(e.text().contains(column));
        }
        QCOMPARE(ds.GetEditMode(), DataSource::EditMode::None);
        QVERIFY(box.dirty);
        QCOMPARE(d.scalar(read).toString(), was);
    } else {
        ds.SaveBound();
        QCOMPARE(d.scalar(read).toString(), stored);
        QVERIFY(!box.dirty);
    }
    ds.UnbindAll();
}

// A refused bound write never leaves the data source in edit mode for the
// next move to drop without a word: the move fails and says why, the typed
// text stays, and once it is mended the move saves it.
void TestTransactions::refusedBoundWriteThenMove()
{
    Db d;
    d.sample();
    DataSource ds;
    openSource(ds, d.path, QString("SELECT * FROM tblErhebung WHERE UsID = %1 ORDER BY Datum").arg(d.wil));
    TextBinding box("Datum");
    ds.Bind(&box);
    ds.ShowBound();
    QCOMPARE(box.shown, QVariant(QDate(2004, 3, 15)));
    box.type("15.3.2004x");
    QVERIFY_THROWS_EXCEPTION(DbError, ds.MoveNext());
    QCOMPARE(ds.AbsolutePosition(), 0);
    QCOMPARE(ds.GetEditMode(), DataSource::EditMode::None);
    QVERIFY(box.dirty);
    QCOMPARE(d.scalar("SELECT Datum FROM tblErhebung WHERE ErhebungID = ?1", {d.e1}).toString(), QString("2004-03-15"));
    box.type("16.3.2004");
    ds.MoveNext();
    QCOMPARE(ds.AbsolutePosition(), 1);
    QCOMPARE(d.scalar("SELECT Datum FROM tblErhebung WHERE ErhebungID = ?1", {d.e1}).toString(), QString("2004-03-16"));
    ds.UnbindAll();
}

void TestTransactions::unknownBoundFieldIsAnError()
{
    Db d;
    d.sample();
    DataSource ds;
    openSource(ds, d.path, "tblErhebung");
    TextBinding typo("HetBewBemerkung");
    try {
        ds.Bind(&typo);
        QFAIL("bound to a column that is not there");
    } catch (const DbError& e) {
        QCOMPARE(e.number(), int(DbError::NoSuchField));
        QVERIFY(e.text().contains("HetBewBemerkung"));
    }
    // Bound before the result is open: the refresh finds it.
    DataSource later;
    later.SetDatabaseName(d.path);
    later.SetRecordSource("tblErhebung");
    TextBinding early("Bemerkung");
    later.Bind(&early);
    QVERIFY_THROWS_EXCEPTION(DbError, later.Refresh());
    later.UnbindAll();
    TextBinding right("HetBewBem");
    ds.Bind(&right);  // a column that is there binds
    ds.UnbindAll();
}

QTEST_GUILESS_MAIN(TestTransactions)
#include "test_transactions.moc"
