// Data sources writing real SQLite files: new records and their keys, edits
// through joins, deletes, transactions, and bound controls.
#include "tests/test_data_helpers.h"
#include <QDate>
#include <QtTest>

class TestDataEditing : public QObject {
    Q_OBJECT
private slots:
    void addNewKeyIsKnownBeforeUpdate();
    void addNewKeysDoNotCollide();
    void editThroughJoinReachesBaseRow();
    void editMasterRowThroughSurveyJoin();
    void deleteRemovesCurrentRecord();
    void transactionRollsBack();
    void nestedTransactions();
    void boundControlsShowAndSave();
    void boundHandlerChangesSource();
};

void TestDataEditing::addNewKeyIsKnownBeforeUpdate()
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
    QVERIFY(key.toInt() > d.e3);
    ds.Fields("UsID").SetValue(d.wil);
    ds.Fields("Datum").SetValue(QDate(2022, 8, 9));
    ds.Fields("BearbeiterNr").SetValue(d.anna);
    ds.Update();
    QCOMPARE(d.scalar("SELECT ErhebungID FROM tblErhebung WHERE Datum = '2022-08-09'").toInt(), key.toInt());
    // The new record is current and shows the database's defaults.
    QCOMPARE(ds.Value(0), key);
    QCOMPARE(ds.Value("ErhebungStatus").toInt(), 1);
    QCOMPARE(ds.Value("PbAlgen").toInt(), -1);
    QCOMPARE(ds.Value("Datum"), QVariant(QDate(2022, 8, 9)));
    QCOMPARE(ds.RecordCount(), 3);
    // The caller finds it again by its key.
    ds.Refresh();
    ds.FindFirst("ErhebungID = " + key.toString());
    QVERIFY(!ds.NoMatch());
    QCOMPARE(ds.AbsolutePosition(), 0);
}

void TestDataEditing::addNewKeysDoNotCollide()
{
    Db d;
    d.sample();
    DataSource a, b;
    openSource(a, d.path, "tblBearbeiter");
    openSource(b, d.path, "tblBearbeiter");
    a.AddNew();
    b.AddNew();
    const int ka = a.Value(0).toInt(), kb = b.Value(0).toInt();
    QVERIFY(ka != kb);
    QVERIFY(ka > d.obrien && kb > d.obrien);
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
    QCOMPARE(d.count("tblBearbeiter"), 4);
    // Assigning outside AddNew/Edit is an error.
    QVERIFY_THROWS_EXCEPTION(DbError, a.Fields("BearbeiterName").SetValue("D"));
}

void TestDataEditing::editThroughJoinReachesBaseRow()
{
    Db d;
    d.sample();
    d.exec("UPDATE tblGewKt SET GewKtStatus = NULL WHERE GewID = ?1", {d.sitter});
    DataSource ds;
    openSource(ds, d.path, gewNameSql(17));
    ds.FindFirst("GewName = 'Sitter'");
    QVERIFY(!ds.NoMatch());
    QVERIFY(ds.Fields(6).IsNull());
    ds.Edit();
    ds.Fields(6).SetValue(3);
    ds.Update();
    QCOMPARE(d.scalar("SELECT GewKtStatus FROM tblGewKt WHERE GewID = ?1", {d.sitter}).toInt(), 3);
    QCOMPARE(d.scalar("SELECT GewKtStatus FROM tblGewKt WHERE GewID = ?1", {d.thur}).toInt(), 3);
    QCOMPARE(ds.Value(6).toInt(), 3);
    QCOMPARE(ds.Value(2).toString(), QString("Sitter"));
    // A column whose base row's key is not in the result cannot be written.
    DataSource noKey;
    openSource(noKey, d.path, "SELECT tblGewKt.GewNrKt FROM tblGewKt");
    noKey.Edit();
    noKey.Fields(0).SetValue("x");
    try {
        noKey.Update();
        QFAIL("updated without a key");
    } catch (const DbError& e) {
        QCOMPARE(e.number(), int(DbError::NotUpdatable));
    }
    QCOMPARE(d.scalar("SELECT count(*) FROM tblGewKt WHERE GewNrKt = 'x'").toInt(), 0);
}

void TestDataEditing::editMasterRowThroughSurveyJoin()
{
    Db d;
    d.sample();
    DataSource ds;
    openSource(ds, d.path, QString("SELECT * FROM ") + kJoin + " ORDER BY tblErhebung.Datum");
    QCOMPARE(ds.RecordCount(), 3);
    // Rows 0 and 2 hold the surveys of Bischofszell (1930) and Wil (2004): both on the Thur.
    ds.MoveFirst();
    ds.Edit();
    ds.Fields(22 + 86).SetValue(3);  // ErhebungStatus of the survey
    ds.Fields(15).SetValue("Bischofszell Nord");  // UsName of the site
    ds.Update();
    QCOMPARE(d.scalar("SELECT ErhebungStatus FROM tblErhebung WHERE ErhebungID = ?1", {d.e3}).toInt(), 3);
    QCOMPARE(d.scalar("SELECT ErhebungStatus FROM tblErhebung WHERE ErhebungID = ?1", {d.e1}).toInt(), 1);
    QCOMPARE(d.scalar("SELECT UsName FROM tblUntersuchungsstelle WHERE UsID = ?1", {d.bischofszell}).toString(),
             QString("Bischofszell Nord"));
    QCOMPARE(d.scalar("SELECT UsName FROM tblUntersuchungsstelle WHERE UsID = ?1", {d.wil}).toString(), QString("Wil"));
    // A water-body name changed through one row shows in every row of that water body.
    ds.Edit();
    ds.Fields(5).SetValue("Thur (SG)");
    ds.Update();
    ds.MoveLast();
    QCOMPARE(ds.Value(5).toString(), QString("Thur (SG)"));
}

void TestDataEditing::deleteRemovesCurrentRecord()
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
    ds.MoveNext();
    QCOMPARE(ds.Value(0).toInt(), d.e3);
    ds.Delete();
    ds.MoveNext();
    QVERIFY(ds.Eof());
    ds.MoveFirst();
    QCOMPARE(ds.Value(0).toInt(), d.e1);
}

void TestDataEditing::transactionRollsBack()
{
    Db d;
    d.sample();
    try {
        Transaction tx(d.path);
        d.exec("INSERT INTO tblGewaesser (GewNrVELMAR, GewName, ErfassungKtNr) VALUES (0, 'Neu', 17)");
        const int g = d.lastId();
        d.exec("INSERT INTO tblGewKt (GewID, GewNrKt, KtNr, GewKtStatus) VALUES (?1, 'N-1', 999, 3)", {g});  // no such canton
        tx.Commit();
        QFAIL("the second insert should fail");
    } catch (const DbError& e) {
        QCOMPARE(e.number(), SQLITE_CONSTRAINT_FOREIGNKEY);
    }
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
    QCOMPARE(d.count("tblErhebung"), 3);
    {
        Transaction tx(d.path);
        d.addWorker("Eva", "Fest");
        tx.Commit();
    }
    QCOMPARE(d.count("tblBearbeiter"), 3);
}

void TestDataEditing::nestedTransactions()
{
    Db d;
    d.sample();
    {
        Transaction outer(d.path);
        d.addWorker("Aussen", "A");
        {
            Transaction inner(d.path);
            d.addWorker("Innen", "I");
        }  // inner rolled back
        outer.Commit();
    }
    QCOMPARE(d.scalar("SELECT group_concat(BearbeiterVorname) FROM tblBearbeiter WHERE BearbeiterNr > 2").toString(), QString("Aussen"));
    // A data-source update inside a transaction goes with its rollback.
    {
        Transaction tx(d.path);
        DataSource ds;
        openSource(ds, d.path, "tblBearbeiter");
        ds.Edit();
        ds.Fields("BearbeiterName").SetValue("Geändert");
        ds.Update();
    }
    QCOMPARE(d.scalar("SELECT BearbeiterName FROM tblBearbeiter WHERE BearbeiterNr = 1").toString(), QString("Muster"));
}

void TestDataEditing::boundControlsShowAndSave()
{
    Db d;
    d.sample();
    DataSource ds;
    TextBinding bem("Bem"), flag("HetBewAn"), none("");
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
    ds.MoveNext();
    QCOMPARE(d.scalar("SELECT Bem FROM tblErhebung WHERE ErhebungID = ?1", {d.e1}).toString(), QString("Ufer verbaut"));
    QCOMPARE(d.scalar("SELECT HetBewAn FROM tblErhebung WHERE ErhebungID = ?1", {d.e1}).toInt(), 1);
    QVERIFY(!bem.shown.isValid());  // the second survey's remark
    QVERIFY(!bem.dirty);
    ds.MovePrevious();
    QCOMPARE(bem.shown.toString(), QString("Ufer verbaut"));
    QCOMPARE(flag.shown, QVariant(true));
    // ... and when the window unloads (it calls SaveBound).
    bem.type("zweiter Text");
    ds.SaveBound();
    QCOMPARE(d.scalar("SELECT Bem FROM tblErhebung WHERE ErhebungID = ?1", {d.e1}).toString(), QString("zweiter Text"));
    // Unchanged controls write nothing; a find that moves saves first.
    d.exec("UPDATE tblErhebung SET Bem = 'von aussen' WHERE ErhebungID = ?1", {d.e1});
    ds.FindFirst(QString("ErhebungID = %1").arg(d.e2));
    QCOMPARE(d.scalar("SELECT Bem FROM tblErhebung WHERE ErhebungID = ?1", {d.e1}).toString(), QString("von aussen"));
    ds.Unbind(&bem);
    const int shows = bem.shows;
    ds.MoveFirst();
    QCOMPARE(bem.shows, shows);
    ds.UnbindAll();
    // A control destroyed while bound (its window unloaded) leaves the data source.
    {
        TextBinding gone("Bem");
        ds.Bind(&gone);
        ds.MoveNext();
        QCOMPARE(gone.shows, 1);
    }
    ds.MoveFirst();
    ds.SaveBound();
    // A data source destroyed first forgets its controls.
    TextBinding stays("Bem");
    {
        DataSource shortLived;
        shortLived.Bind(&stays);
        openSource(shortLived, d.path, "tblErhebung");
    }
    ds.Bind(&stays);
    ds.MoveLast();
    QVERIFY(stays.shows >= 2);
}

// Showing a value may run a handler that moves or closes the same data source
// (the click cascade of a bound list); the controls after it see the new state.
void TestDataEditing::boundHandlerChangesSource()
{
    Db d;
    d.sample();
    DataSource ds;
    struct Closing : TextBinding {
        DataSource* ds;
        Closing(DataSource* s) : TextBinding("Bem"), ds(s) {}
        void showBoundValue(const QVariant& v) override
        {
            TextBinding::showBoundValue(v);
            if (shows == 2)
                ds->Close();
        }
    } first(&ds);
    TextBinding second("Datum");
    ds.Bind(&first);
    ds.Bind(&second);
    openSource(ds, d.path, "SELECT * FROM tblErhebung ORDER BY Datum");
    QCOMPARE(second.shown, QVariant(QDate(1930, 1, 1)));
    ds.MoveNext();  // the first control closes the source while being shown
    QVERIFY(!ds.IsOpen());
    QVERIFY(!second.shown.isValid());
}

QTEST_GUILESS_MAIN(TestDataEditing)
#include "test_data_editing.moc"
