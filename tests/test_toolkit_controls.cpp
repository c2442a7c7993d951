// The click cascade of each control kind, set in code and by the user: drop-down
// lists, lists, option groups, check boxes, text boxes and their limits, the
// toolbar and the scroll bar; frames that disable what they hold, names and the
// finder, places in twips.
#include "tests/test_toolkit_helpers.h"
#include "toolkit/Twips.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <cmath>

class TestToolkitControls : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { toolkitTestStart(); }
    void cleanup() { unloadEveryWindow(); }
    void comboCascade_data();
    void comboCascade();
    void comboUserChoiceRunsClick();
    void listCascade();
    void optionCascade();
    void checkCascade_data();
    void checkCascade();
    void textBoxChange();
    void textBoxLimitsOnlyWhatIsTyped();
    void frameDisablesInside();
    void namesAndFinder();
    void toolbarAndScrollBar();
    void twips();
};

void TestToolkitControls::comboCascade_data()
{
    QTest::addColumn<QString>("start");    // entry shown before (empty: none)
    QTest::addColumn<QString>("action");   // "text:X", "index:N", "clear", "add:X", "remove:N"
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("text");     // Text() afterwards
    QTest::addColumn<int>("error");        // ToolkitError number, 0 none

    QTest::newRow("text, entry shown") << "Thur" << "text:Thur" << QStringList{"cbo:Thur"} << "Thur" << 0;
    QTest::newRow("text, other entry") << "Thur" << "text:Bach" << QStringList{"cbo:Bach"} << "Bach" << 0;
    QTest::newRow("text, no entry") << "Thur" << "text:Aare" << QStringList{} << "Thur" << 383;
    QTest::newRow("text, other case is no entry") << "Thur" << "text:bach" << QStringList{} << "Thur" << 383;
    QTest::newRow("text, empty is no entry") << "" << "text:" << QStringList{} << "" << 383;
    QTest::newRow("index, same") << "Sitter" << "index:1" << QStringList{"cbo:Sitter"} << "Sitter" << 0;
    QTest::newRow("index, other") << "" << "index:2" << QStringList{"cbo:Bach"} << "Bach" << 0;
    QTest::newRow("index -1 clears") << "Thur" << "index:-1" << QStringList{"cbo:"} << "" << 0;
    QTest::newRow("index out of range") << "Thur" << "index:3" << QStringList{} << "Thur" << 380;
    QTest::newRow("clear runs nothing") << "Thur" << "clear" << QStringList{} << "" << 0;
    QTest::newRow("add keeps the selection") << "" << "add:Aare" << QStringList{} << "" << 0;
    QTest::newRow("remove the entry shown") << "Sitter" << "remove:1" << QStringList{} << "" << 0;
}

void TestToolkitControls::comboCascade()
{
    QFETCH(QString, start);
    QFETCH(QString, action);
    QFETCH(QStringList, log);
    QFETCH(QString, text);
    QFETCH(int, error);

    Probe& p = probe();
    if (!start.isEmpty())
        p.cbo->SetText(start);
    p.log.clear();
    const QString arg = action.section(':', 1);
    int thrown = 0;
    try {
        if (action.startsWith("text:"))
            p.cbo->SetText(arg);
        else if (action.startsWith("index:"))
            p.cbo->SetListIndex(arg.toInt());
        else if (action == "clear")
            p.cbo->Clear();
        else if (action.startsWith("add:"))
            p.cbo->AddItem(arg);
        else if (action.startsWith("remove:"))
            p.cbo->RemoveItem(arg.toInt());
    } catch (const ToolkitError& e) {
        thrown = e.number();
    }
    QCOMPARE(thrown, error);
    QCOMPARE(p.log, log);
    QCOMPARE(p.cbo->Text(), text);
    QVERIFY(!p.cbo->isEditable());
}

void TestToolkitControls::comboUserChoiceRunsClick()
{
    Probe& p = probe();
    p.cbo->SetText("Bach");
    QVERIFY(activeWithFocus(p, *p.cbo));
    // Keyboard on the closed list: the arrow key chooses the entry above.
    QTest::keyClick(p.cbo, Qt::Key_Up);
    QCOMPARE(p.log, QStringList{"cbo:Sitter"});
    // The list opened with the mouse; the user picks the entry shown again: the click still runs.
    QAbstractItemView* view = p.cbo->view();
    QTest::mouseClick(p.cbo, Qt::LeftButton);
    QTRY_VERIFY(view->isVisible());
    // A release soon after the press that opened the list belongs to that press: the user's next click comes later.
    QTest::qWait(QApplication::doubleClickInterval() + 20);
    const QRect shown = view->visualRect(view->model()->index(1, 0));
    QTest::mouseMove(view->viewport(), shown.center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, shown.center());
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(p.log, (QStringList{"cbo:Sitter", "cbo:Sitter"}));
    // The list opened from the keyboard: down one entry and Enter.
    QTest::keyClick(p.cbo, Qt::Key_F4);
    QTRY_VERIFY(view->isVisible());
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(p.log, (QStringList{"cbo:Sitter", "cbo:Sitter", "cbo:Bach"}));
    QCOMPARE(p.cbo->Text(), QString("Bach"));
}

void TestToolkitControls::listCascade()
{
    Probe& p = probe();
    p.lst->SetListIndex(1);
    p.lst->SetListIndex(1);
    QCOMPARE(take(p.log), (QStringList{"lst:1", "lst:1"}));
    p.lst->SetText("c");
    QCOMPARE(take(p.log), QStringList{"lst:2"});
    p.lst->SetSelected(0, true);
    QCOMPARE(take(p.log), QStringList{"lst:0"});
    QVERIFY(p.lst->Selected(0) && !p.lst->Selected(2));
    QCOMPARE(p.lst->Text(), QString("a"));

    // Check-box style: Selected is the tick, independent of the current row.
    p.lst->SetCheckBoxStyle(true);
    p.lst->SetSelected(2, true);
    p.lst->SetSelected(1, true);
    p.lst->SetSelected(2, false);
    QVERIFY(!p.lst->Selected(0) && p.lst->Selected(1) && !p.lst->Selected(2));
    QCOMPARE(p.lst->item(1)->checkState(), Qt::Checked);
    QCOMPARE(take(p.log).size(), 3);

    // A user's tick makes its entry current before the handlers run, once each.
    p.Show();
    p.lst->SetListIndex(0);
    p.lst->ItemCheck = [&p](int i) { p.log << "check:" + QString::number(i); };
    p.log.clear();
    const QRect zeile = p.lst->visualItemRect(p.lst->item(2));
    QTest::mouseClick(p.lst->viewport(), Qt::LeftButton, {}, QPoint(zeile.left() + 8, zeile.center().y()));
    QCOMPARE(take(p.log), (QStringList{"check:2", "lst:2"}));
    QVERIFY(p.lst->Selected(2) && p.lst->ListIndex() == 2);
    p.lst->ItemCheck = nullptr;

    p.lst->Clear();
    p.lst->AddItem("x");
    QCOMPARE(p.log, QStringList{});
    QCOMPARE(p.lst->ListCount(), 1);
    QVERIFY(p.lst->item(0)->flags() & Qt::ItemIsUserCheckable);
}

void TestToolkitControls::optionCascade()
{
    Probe& p = probe();
    p.opt(1).SetValue(true);
    QCOMPARE(take(p.log), QStringList{"opt:1"});
    p.opt(1).SetValue(true);  // already true: runs again
    QCOMPARE(take(p.log), QStringList{"opt:1"});
    p.optIn->SetValue(true);  // another container: no effect on the array's others
    QCOMPARE(take(p.log), QStringList{"opt:3"});
    QVERIFY(p.opt(1).Value());

    p.opt(2).SetValue(true);  // the one that was true turns false without a click of its own
    QCOMPARE(take(p.log), QStringList{"opt:2"});
    QVERIFY(!p.opt(0).Value() && !p.opt(1).Value() && p.opt(2).Value() && p.optIn->Value());

    p.opt(2).SetValue(false);
    QCOMPARE(take(p.log), QStringList{});
    QVERIFY(!p.opt(2).Value());

    // A user's click on a button already true keeps it true and runs the click.
    p.Show();
    p.opt(0).SetValue(true);
    p.log.clear();
    QTest::mouseClick(&p.opt(0), Qt::LeftButton, {}, QPoint(6, p.opt(0).height() / 2));
    QVERIFY(p.opt(0).Value());
    QCOMPARE(p.log, QStringList{"opt:0"});
    QTest::mouseClick(&p.opt(1), Qt::LeftButton, {}, QPoint(6, p.opt(1).height() / 2));
    QVERIFY(!p.opt(0).Value() && p.opt(1).Value());
    QCOMPARE(p.log, (QStringList{"opt:0", "opt:1"}));
}

void TestToolkitControls::checkCascade_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("state");  // Qt::CheckState afterwards
    QTest::addColumn<int>("error");

    QTest::newRow("0 to 1") << 0 << 1 << QStringList{"chk:1"} << int(Qt::Checked) << 0;
    QTest::newRow("1 to 1") << 1 << 1 << QStringList{} << int(Qt::Checked) << 0;
    QTest::newRow("0 to 0") << 0 << 0 << QStringList{} << int(Qt::Unchecked) << 0;
    QTest::newRow("1 to 0") << 1 << 0 << QStringList{"chk:0"} << int(Qt::Unchecked) << 0;
    QTest::newRow("1 to greyed") << 1 << 2 << QStringList{"chk:2"} << int(Qt::PartiallyChecked) << 0;
    QTest::newRow("greyed to greyed") << 2 << 2 << QStringList{} << int(Qt::PartiallyChecked) << 0;
    QTest::newRow("invalid value") << 1 << 3 << QStringList{} << int(Qt::Checked) << 380;
}

void TestToolkitControls::checkCascade()
{
    QFETCH(int, start);
    QFETCH(int, value);
    QFETCH(QStringList, log);
    QFETCH(int, state);
    QFETCH(int, error);

    Probe& p = probe();
    p.chk->SetValue(start);
    p.log.clear();
    int thrown = 0;
    try {
        p.chk->SetValue(value);
    } catch (const ToolkitError& e) {
        thrown = e.number();
    }
    QCOMPARE(thrown, error);
    QCOMPARE(p.log, log);
    QCOMPARE(int(p.chk->checkState()), state);

    // A user's click toggles between ticked and not ticked, from greyed to ticked.
    p.Show();
    p.log.clear();
    const int before = p.chk->Value();
    QTest::mouseClick(p.chk, Qt::LeftButton, {}, QPoint(6, p.chk->height() / 2));
    const int after = before == 1 ? 0 : 1;
    QCOMPARE(p.chk->Value(), after);
    QCOMPARE(p.log, QStringList{"chk:" + QString::number(after)});
}

void TestToolkitControls::textBoxChange()
{
    Probe& p = probe();
    p.txt->SetText("abc");
    p.txt->SetText("abc");  // equal text: runs again
    QCOMPARE(take(p.log), (QStringList{"txt:abc", "txt:abc"}));

    p.Show();
    p.txt->SetMaxLength(5);
    p.txt->SetFocus();
    p.txt->SetSelStart(3);
    QTest::keyClicks(p.txt, "xyz");
    QCOMPARE(p.txt->Text(), QString("abcxy"));  // the limit stops the typing
    QCOMPARE(p.log.filter("txt:abc"), (QStringList{"txt:abcx", "txt:abcxy"}));
    QCOMPARE(p.txt->MaxLength(), 5);
    p.txt->SetMaxLength(0);
    QCOMPARE(p.txt->MaxLength(), 0);

    p.txt->SetSelStart(1);
    p.txt->SetSelLength(3);
    QCOMPARE(p.txt->SelStart(), 1);
    QCOMPARE(p.txt->SelLength(), 3);
    QCOMPARE(p.txt->SelText(), QString("bcx"));
    p.txt->SetSelLength(99);  // bounded by the text
    QCOMPARE(p.txt->SelLength(), 4);
}

// A text set in code is shown whole, however long; the limit stops only the
// user. A text longer than the limit may be shortened, never lengthened.
void TestToolkitControls::textBoxLimitsOnlyWhatIsTyped()
{
    Probe& p = probe();
    p.Show();
    p.txt->SetMaxLength(5);
    p.txt->SetText("abcdefgh");
    QCOMPARE(p.txt->Text(), QString("abcdefgh"));
    QCOMPARE(p.txt->MaxLength(), 5);
    QVERIFY(activeWithFocus(p, *p.txt));
    p.txt->SetSelStart(8);

    QTest::keyClicks(p.txt, "x");  // above the limit: refused
    QCOMPARE(p.txt->Text(), QString("abcdefgh"));
    QCOMPARE(p.log, QStringList{});
    QTest::keyClick(p.txt, Qt::Key_Backspace);  // deleting works
    QCOMPARE(p.txt->Text(), QString("abcdefg"));
    QCOMPARE(take(p.log), QStringList{"txt:abcdefg"});
    QTest::keyClicks(p.txt, "x");  // and the text does not grow back
    QCOMPARE(p.txt->Text(), QString("abcdefg"));
    p.txt->SetSelStart(0);
    p.txt->SetSelLength(2);
    QTest::keyClicks(p.txt, "XY");  // typed over a selection: the shorter text is taken, then no more
    QCOMPARE(p.txt->Text(), QString("Xcdefg"));
    QTest::keyClick(p.txt, Qt::Key_End);
    QTest::keyClick(p.txt, Qt::Key_Backspace);
    QTest::keyClick(p.txt, Qt::Key_Backspace);
    QTest::keyClicks(p.txt, "zz");  // below the limit: up to it, as for any text
    QCOMPARE(p.txt->Text(), QString("Xcdez"));

    p.txt->SetText("abc");  // a short text again: the limit alone counts
    p.txt->SetSelStart(3);
    QTest::keyClicks(p.txt, "defg");
    QCOMPARE(p.txt->Text(), QString("abcde"));
    // Pasting likewise: up to the limit, nothing into a text above it.
    QGuiApplication::clipboard()->setText("XYZ");
    p.txt->SetText("abc");
    p.txt->SetSelStart(3);
    QTest::keyClick(p.txt, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(p.txt->Text(), QString("abcXY"));
    p.txt->SetText("abcdefgh");
    p.txt->SetSelStart(8);
    QTest::keyClick(p.txt, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(p.txt->Text(), QString("abcdefgh"));

    // Without a limit, even a text longer than a line edit's own default stays whole.
    p.txt->SetMaxLength(0);
    const QString lang(40000, QChar('l'));
    p.txt->SetText(lang);
    QCOMPARE(p.txt->Text(), lang);
    p.txt->SetText(QString());
}

void TestToolkitControls::frameDisablesInside()
{
    Probe& p = probe();
    p.fra->SetEnabled(false);
    QVERIFY(!p.chkIn->isEnabled());  // disabled through its frame
    QVERIFY(p.chkIn->Enabled());     // its own setting is unchanged
    QVERIFY(!p.fra->Enabled());
    QCOMPARE(p.chkIn->Container(), static_cast<QWidget*>(p.fra));
    p.fra->SetEnabled(true);
    QVERIFY(p.chkIn->isEnabled());
    p.chkIn->SetEnabled(false);
    QVERIFY(!p.chkIn->Enabled());
}

void TestToolkitControls::namesAndFinder()
{
    Probe& p = probe();
    QCOMPARE(p.objectName(), QString("frmProbe"));
    QCOMPARE(p.cbo->objectName(), QString("cboProbe"));
    QCOMPARE(p.opt(2).objectName(), QString("optTrRange"));
    QCOMPARE(p.opt(2).property("index").toInt(), 2);
    QVERIFY(!p.cbo->property("index").isValid());
    QCOMPARE(p.FindControl("optTrRange", 2), static_cast<Control*>(&p.opt(2)));
    QCOMPARE(p.FindControl("optTrRange", 3), static_cast<Control*>(p.optIn));
    QCOMPARE(p.FindControl("txtZwei"), static_cast<Control*>(p.txt2));
    QVERIFY(!p.FindControl("optTrRange", 7));
    // An index the array does not hold is an error the handler edge reports.
    int nummer = 0;
    try {
        p.opt(7).SetValue(true);
    } catch (const ToolkitError& e) {
        nummer = e.number();
    }
    QCOMPARE(nummer, 340);
    // Visible is the control's own setting, also in a window not shown yet.
    QVERIFY(!p.Visible() && p.txt->Visible());
    p.txt->SetVisible(false);
    QVERIFY(!p.txt->Visible());
    p.txt->SetVisible(true);
    QCOMPARE(p.Controls().size(), 12);
    QCOMPARE(p.findChild<QComboBox*>("cboProbe"), static_cast<QComboBox*>(p.cbo));
}

void TestToolkitControls::toolbarAndScrollBar()
{
    Probe& p = probe();
    auto* tb = new Toolbar(&p, &p, "tbrProbe");
    QCOMPARE(tb->AddButton(QString(), "Speichern"), 1);
    QCOMPARE(tb->AddSeparator(), 2);
    QCOMPARE(tb->AddButton(QString(), "Drucken"), 3);
    QList<int> clicked;
    tb->ButtonClick = [&](int i) { clicked.append(i); };
    tb->ClickButton(3);
    tb->ClickButton(2);  // a separator does nothing
    tb->SetButtonEnabled(1, false);
    tb->ClickButton(1);
    QCOMPARE(clicked, QList<int>{3});
    QCOMPARE(tb->ButtonToolTip(3), QString("Drucken"));
    tb->SetButtonToolTip(3, "Imprimer");
    QCOMPARE(tb->ButtonToolTip(3), QString("Imprimer"));
    QCOMPARE(tb->ButtonCount(), 3);

    auto* vs = new ScrollBar(&p, &p, Qt::Vertical, "vsbProbe");
    int changes = 0;
    vs->Change = [&] { ++changes; };
    vs->SetRange(0, 100);
    vs->SetValue(40);
    vs->SetValue(40);
    QCOMPARE(changes, 1);
    vs->SetValue(500);  // bounded by its range
    QCOMPARE(vs->Value(), 100);
    QCOMPARE(changes, 2);
}

void TestToolkitControls::twips()
{
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
    QCOMPARE(Twips::toPx(1440), int(std::lround(dpi)));
    QCOMPARE(Twips::fromPx(Twips::toPx(2880)), 2880);
    Probe& p = probe();
    p.txt->Move(1005, 2005, 1500, 285);
    // Read back as set while the pixels match; converted when they changed.
    QCOMPARE(p.txt->Left(), 1005);
    QCOMPARE(p.txt->Top(), 2005);
    QCOMPARE(p.txt->Height(), 285);
    p.txt->move(10, 20);
    QCOMPARE(p.txt->Left(), Twips::fromPx(10));
}

QTEST_MAIN(TestToolkitControls)
#include "test_toolkit_controls.moc"
