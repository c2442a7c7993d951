// Entries added as a whole list behave as entries added one by one: in
// order, selecting nothing, running no handler.
#include "tests/fixtures/TestFixture.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include <QtTest>

namespace {

// Fills a combo box, a plain list box and a list box with check boxes through AddItems, then
// checks entries, selection and ticks. The handlers set in the constructor write to one shared
// log, so an empty log at the end of a test shows that none of them ran.
class Listen : public SingleForm<Listen> {
public:
    Listen() : SingleForm<Listen>("frmListen")
    {
        cbo = new ComboBox(this, this, "cboListe");
        lst = new ListBox(this, this, "lstListe");
        chkLst = new ListBox(this, this, "lstHaken");
        chkLst->SetCheckBoxStyle(true);
        cbo->Click = [this] { log << "cbo"; };
        lst->Click = [this] { log << "lst"; };
        chkLst->Click = [this] { log << "chk"; };
        chkLst->ItemCheck = [this](int i) { log << "check" + QString::number(i); };
    }
    ComboBox* cbo;
    ListBox* lst;
    ListBox* chkLst;
    QStringList log;
};

} // namespace

class TestToolkitLists : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { processEvents(); }
    void comboTakesAListInOrderAndSelectsNothing();
    void comboKeepsItsSelectionWhenAListIsAdded();
    void listBoxTakesAListUnticked();
};

void TestToolkitLists::comboTakesAListInOrderAndSelectsNothing()
{
    Fixture f;
    Listen& w = Listen::instance();
    w.cbo->AddItems({"Thur", "Sitter", "Aare"});
    QCOMPARE(w.cbo->ListCount(), 3);
    QCOMPARE(w.cbo->List(0), QString("Thur"));
    QCOMPARE(w.cbo->List(2), QString("Aare"));
    QCOMPARE(w.cbo->ListIndex(), -1);
    QCOMPARE(w.cbo->Text(), QString());
    // An empty list is allowed and leaves the three entries as they are.
    w.cbo->AddItems({});
    QCOMPARE(w.cbo->ListCount(), 3);
    QVERIFY(w.log.isEmpty());
}

void TestToolkitLists::comboKeepsItsSelectionWhenAListIsAdded()
{
    Fixture f;
    Listen& w = Listen::instance();
    w.cbo->AddItems({"1", "2"});
    w.cbo->SetText("2");
    // Drops anything logged while the selection was set up, so the last check covers the second
    // AddItems alone.
    w.log.clear();
    w.cbo->AddItems({"3", "4"});
    QCOMPARE(w.cbo->Text(), QString("2"));
    QCOMPARE(w.cbo->ListIndex(), 1);
    // Positions count from 0 and new entries go to the end: after "1", "2", "3" the entry "4" is
    // at 3.
    QCOMPARE(w.cbo->FindEntry("4"), 3);
    QVERIFY(w.log.isEmpty());
}

void TestToolkitLists::listBoxTakesAListUnticked()
{
    Fixture f;
    Listen& w = Listen::instance();
    w.lst->AddItems({"a", "b"});
    w.chkLst->AddItems({"x", "y", "z"});
    QCOMPARE(w.lst->ListCount(), 2);
    QCOMPARE(w.lst->List(1), QString("b"));
    QCOMPARE(w.lst->ListIndex(), -1);
    QCOMPARE(w.chkLst->ListCount(), 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY(!w.chkLst->Selected(i));
    // Covers ItemCheck too: adding unticked entries must not report a check.
    QVERIFY(w.log.isEmpty());
}

QTEST_MAIN(TestToolkitLists)
#include "test_toolkit_lists.moc"
