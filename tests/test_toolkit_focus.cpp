// Focus handlers: a box's lost focus before a button's click, also when it shows
// a message; a drop-down's own list is no focus move; a press handler before the
// focus it causes; the first focus of a newly shown window.
#include "tests/test_toolkit_helpers.h"
#include "toolkit/MultiLineTextBox.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

class TestToolkitFocus : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { toolkitTestStart(); }
    void cleanup() { unloadEveryWindow(); }
    void lostFocusBeforeClick();
    void lostFocusBoxKeepsTheClick();
    void openingItsListIsNoFocusMove_data();
    void openingItsListIsNoFocusMove();
    void pressHandlerBeforeTheFocusItCauses();
    void firstFocusOfShownWindow();
};

void TestToolkitFocus::lostFocusBeforeClick()
{
    Probe& p = probe();
    p.Show();
    p.txt->SetFocus();
    QVERIFY(p.txt->hasFocus());
    p.log.clear();
    p.cmd->PerformClick();
    QCOMPARE(p.log, (QStringList{"txt:lost", "cmd"}));
    QVERIFY(p.cmd->hasFocus());

    // A disabled button neither takes the focus nor clicks.
    p.txt->SetFocus();
    p.log.clear();
    p.cmd->SetEnabled(false);
    p.cmd->PerformClick();
    QCOMPARE(p.log, QStringList{});
    QVERIFY(p.txt->hasFocus());
    // A control that cannot take the focus says so.
    p.txt2->SetVisible(false);
    bool thrown = false;
    try {
        p.txt2->SetFocus();
    } catch (const ToolkitError& e) {
        thrown = e.number() == 5;
    }
    QVERIFY(thrown);

    // A control destroyed while it has the focus runs no handler of its own any more.
    p.txt2->SetVisible(true);
    p.txt2->SetFocus();
    QVERIFY(p.txt2->hasFocus());
    int lost = 0;
    p.txt2->LostFocus = [&lost] { ++lost; };
    delete p.txt2;
    p.txt2 = nullptr;
    QCOMPARE(lost, 0);
}

void TestToolkitFocus::lostFocusBoxKeepsTheClick()
{
    // The box's lost focus shows a message (on the screen, not answered by a
    // responder) when the user presses the mouse on a button: the message
    // comes, and the button's click still follows once it is answered.
    Probe& p = probe();
    QVERIFY(activeWithFocus(p, *p.txt));
    p.txt->LostFocus = [&p] {
        p.log << "txt:lost";
        MsgBox(QString::fromUtf8("Bitte gültiges Datum eingeben"), vbCritical, "Eingabefehler");
    };
    bool released = false;
    int boxes = 0;
    QTimer user;
    user.setInterval(5);
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        ++boxes;
        if (!released) {  // the mouse let go while the box shows
            released = true;
            QTest::mouseRelease(p.cmd, Qt::LeftButton);
        }
        box->button(QMessageBox::Ok)->click();
    });
    user.start();
    QTest::mousePress(p.cmd, Qt::LeftButton);
    if (!released) {
        released = true;
        QTest::mouseRelease(p.cmd, Qt::LeftButton);
    }
    QTRY_COMPARE(p.log, (QStringList{"txt:lost", "cmd"}));
    QCOMPARE(boxes, 1);
    QVERIFY(!p.cmd->isDown());
    p.txt->LostFocus = [&p] { p.log << "txt:lost"; };
}

void TestToolkitFocus::openingItsListIsNoFocusMove_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("maus");
    QTest::newRow("drop-down list, arrow clicked") << false << true;
    QTest::newRow("drop-down list, Alt+Down") << false << false;
    QTest::newRow("editable, arrow clicked") << true << true;
    QTest::newRow("editable, Alt+Down") << true << false;
}

// A combo's own list, opened for the first time and closed again, leaves the
// focus handlers alone; leaving the combo afterwards runs its lost focus.
void TestToolkitFocus::openingItsListIsNoFocusMove()
{
    QFETCH(bool, editable);
    QFETCH(bool, maus);
    Probe& p = probe();
    auto* cbo = new ComboBox(&p, &p, "cboNeu");
    cbo->Move(4000, 3600, 1500, 300);
    cbo->SetEditable(editable);
    cbo->AddItems({"Thur", "Sitter"});
    cbo->GotFocus = [&p] { p.log << "cbo:got"; };
    cbo->LostFocus = [&p] { p.log << "cbo:lost"; };
    QVERIFY(activeWithFocus(p, *cbo));

    QAbstractItemView* liste = cbo->view();
    if (maus)
        QTest::mouseClick(cbo, Qt::LeftButton, {}, listenPfeil(*cbo));
    else
        QTest::keyClick(cbo, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(liste->isVisible());
    processEvents();
    QTest::keyClick(liste, Qt::Key_Escape);
    QTRY_VERIFY(!liste->isVisible());
    processEvents();
    QCOMPARE(p.log, QStringList{});
    QVERIFY(cbo->hasFocus());

    p.txt->SetFocus();
    QCOMPARE(p.log, (QStringList{"cbo:lost", "txt:got"}));
    delete cbo;
}

void TestToolkitFocus::pressHandlerBeforeTheFocusItCauses()
{
    // A mouse press on a box that has no focus: the press's own handler runs
    // first, the focus handlers after it (a right-click may so decide how the
    // focus that follows is taken).
    Probe& p = probe();
    auto* mehr = new MultiLineTextBox(&p, &p, "txtMehr");
    mehr->Move(4000, 2000, 1500, 900);
    mehr->GotFocus = [&p] { p.log << "mehr:got"; };
    mehr->MouseDown = [&p](int button, int, int, int) { p.log << "mehr:down" + QString::number(button); };
    QVERIFY(activeWithFocus(p, *p.txt));
    QTest::mousePress(mehr->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(mehr->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    processEvents();
    QCOMPARE(p.log, (QStringList{"mehr:down2", "txt:lost", "mehr:got"}));
    // Focus moved by the Tab key: its handlers run once the key is handled.
    p.log.clear();
    p.txt->SetFocus();
    p.log.clear();
    QTest::keyClick(p.txt, Qt::Key_Tab);
    QTRY_COMPARE(p.log, (QStringList{"txt:lost"}));
}

void TestToolkitFocus::firstFocusOfShownWindow()
{
    // The control a newly shown window focuses gets its got-focus handler (a
    // box that selects its text on focus shows it selected); the window's
    // focus coming back from another window is no new focus.
    FocusForm& f = FocusForm::instance();
    f.Show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QTRY_COMPARE(f.got, 1);
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QTest::qWait(20);
    QCOMPARE(f.got, 1);
    QCOMPARE(f.lost, 0);
    f.Unload();
}

QTEST_MAIN(TestToolkitFocus)
#include "test_toolkit_focus.moc"
