// Controls bound to a data source: what they show, what a user's edit writes
// back when the record is left or the window unloads, and a drop-down list that
// shows a column once.
#include "tests/test_toolkit_helpers.h"

class TestToolkitBound : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { toolkitTestStart(); }
    void cleanup() { unloadEveryWindow(); }
    void boundControlsWriteBack();
    void boundComboShowsOnce();
};

void TestToolkitBound::boundControlsWriteBack()
{
    Fixture fx;
    fx.addSampleData();
    DataSource ds("datErhebung");
    ds.SetDatabaseName(fx.dbPath());
    ds.SetRecordSource("SELECT * FROM tblErhebung ORDER BY ErhebungID");
    ds.Refresh();
    const int first = ds.Value("ErhebungID").toInt();
    fx.exec("UPDATE tblErhebung SET HetBewBem = 'alt', HetBewsL = 0");
    ds.Refresh();

    Probe& p = probe();
    p.Show();
    p.log.clear();
    p.chk->SetValue(1);
    p.log.clear();
    p.txt->SetDataSource(&ds);
    p.txt->SetDataField("HetBewBem");
    p.chk->SetDataSource(&ds);
    p.chk->SetDataField("HetBewsL");
    // Showing: the text box runs Change, the check box its click on a change; nothing is dirty.
    QCOMPARE(p.log, (QStringList{"txt:alt", "chk:0"}));
    QCOMPARE(p.txt->Text(), QString("alt"));
    QVERIFY(!p.txt->boundDirty() && !p.chk->boundDirty());

    // Moving without edits writes nothing.
    ds.MoveNext();
    ds.MovePrevious();
    QCOMPARE(fx.scalar("SELECT HetBewBem FROM tblErhebung WHERE ErhebungID = ?1", {first}).toString(), QString("alt"));

    // A user's edit is written when the record is left.
    p.txt->SetFocus();
    p.txt->selectAll();
    QTest::keyClicks(p.txt, "neu");
    QVERIFY(p.txt->boundDirty());
    QTest::mouseClick(p.chk, Qt::LeftButton, {}, QPoint(6, p.chk->height() / 2));
    ds.MoveNext();
    QCOMPARE(fx.scalar("SELECT HetBewBem FROM tblErhebung WHERE ErhebungID = ?1", {first}).toString(), QString("neu"));
    QCOMPARE(fx.scalar("SELECT HetBewsL FROM tblErhebung WHERE ErhebungID = ?1", {first}).toInt(), 1);
    QCOMPARE(p.txt->Text(), QString("alt"));  // the next record shows

    // And when the window unloads.
    const int second = ds.Value("ErhebungID").toInt();
    p.txt->SetText("beim Entladen");
    p.Unload();
    QCOMPARE(fx.scalar("SELECT HetBewBem FROM tblErhebung WHERE ErhebungID = ?1", {second}).toString(),
             QString("beim Entladen"));
    processEvents();
    ds.MoveFirst();  // no control of the unloaded window is bound any more
    QCOMPARE(ds.Value("HetBewBem").toString(), QString("neu"));
}

void TestToolkitBound::boundComboShowsOnce()
{
    Fixture fx;
    fx.addSampleData();
    DataSource ds("datGewaesser");
    ds.SetDatabaseName(fx.dbPath());
    ds.SetRecordSource("SELECT * FROM tblGewaesser WHERE GewName = 'Sitter'");
    ds.Refresh();

    Probe& p = probe();
    p.cbo->SetText("Thur");
    p.log.clear();
    p.cbo->SetDataSource(&ds);
    p.cbo->SetDataField("GewName");
    p.cbo->SetDataField("");
    // The equal entry is selected, its click runs, and the list is no longer bound.
    QCOMPARE(p.cbo->Text(), QString("Sitter"));
    QCOMPARE(p.log, QStringList{"cbo:Sitter"});
    QVERIFY(p.cbo->DataField().isEmpty());
    p.log.clear();
    ds.SetRecordSource("SELECT * FROM tblGewaesser WHERE GewName = 'Bach'");
    ds.Refresh();
    QCOMPARE(p.cbo->Text(), QString("Sitter"));
    QVERIFY(p.log.isEmpty());
    QVERIFY(!p.cbo->boundDirty());

    // A user's choice not written yet gives way to the current value once more.
    p.cbo->SetDataField("GewName");
    QCOMPARE(p.cbo->Text(), QString("Bach"));
    p.cbo->SetText("Thur");
    p.log.clear();
    p.cbo->SetDataField("");
    QCOMPARE(p.log, QStringList{"cbo:Bach"});
    QCOMPARE(fx.scalar("SELECT count(*) FROM tblGewaesser WHERE GewName = 'Bach'").toInt(), 2);  // nothing written
}

QTEST_MAIN(TestToolkitBound)
#include "test_toolkit_bound.moc"
