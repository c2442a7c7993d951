// Windows: load, show, modal show, hide and unload, activation and resize, the
// close box, the default and cancel buttons, a load or unload that fails, and
// the line a window says when it is first on screen.
#include "tests/test_toolkit_helpers.h"
#include "toolkit/Twips.h"
#include <QApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

class TestToolkitWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { toolkitTestStart(); }
    void cleanup() { unloadEveryWindow(); }
    void loadShowAndResize();
    void modalShowReturnsAndOpenerActivates();
    void modalOnceThenModeless();
    void hiddenActiveHandsOver();
    void unloadInsideOwnHandler();
    void lastUnloadCallsHook();
    void noCloseBox();
    void defaultAndCancelButtons();
    void failingUnloadStillUnloads();
    void failingLoadLeavesNoWindow();
    void firstShownIsSaidWhenAsked();
};

void TestToolkitWindows::loadShowAndResize()
{
    QVERIFY(!Probe::isLoaded());
    Probe& p = Probe::instance();  // the load's log is checked here
    // The load ran hidden, with the resizes its own sizes made.
    QVERIFY(!p.Visible());
    QCOMPARE(p.log, (QStringList{"resize", "resize", "load"}));
    QCOMPARE(p.Width(), 6000);
    QCOMPARE(p.Height(), 4000);
    QCOMPARE(p.width(), Twips::toPx(6000));
    p.log.clear();
    QCOMPARE(&Probe::instance(), &p);  // one instance
    QVERIFY(p.log.isEmpty());

    p.Show();
    QCOMPARE(take(p.log), (QStringList{"resize", "activate"}));
    p.Show();  // already active: nothing
    QVERIFY(p.log.isEmpty());
    p.SetWidth(7000);
    QCOMPARE(take(p.log), QStringList{"resize"});
    p.SetWidth(7000);
    QVERIFY(p.log.isEmpty());
    p.resize(p.width() + 10, p.height());  // a size change not made through the setters
    QCOMPARE(take(p.log), QStringList{"resize"});
    p.Hide();
    QVERIFY(!p.Visible() && Probe::isLoaded());
    p.Show();
    QCOMPARE(take(p.log), QStringList{"activate"});
}

void TestToolkitWindows::modalShowReturnsAndOpenerActivates()
{
    Probe& p = probe();
    p.Show();
    p.log.clear();
    int hookCalls = 0;
    bool wasVisible = false, wasModal = false;
    setModalHook([&](Form& f) {
        ++hookCalls;
        wasVisible = f.isVisible();
        wasModal = f.isModal();
        QCOMPARE(f.objectName(), QString("frmDialog"));
        QCOMPARE(Form::activeForm(), &f);
        static_cast<Dialog&>(f).cmdOk->PerformClick();
    });
    QStringList afterShow;
    p.onCmd = [&] {
        Dialog::instance().Show(true);
        afterShow = p.log;  // Show returned, after the dialog unloaded
    };
    p.cmd->PerformClick();
    QCOMPARE(hookCalls, 1);
    QVERIFY(wasVisible && wasModal);
    QVERIFY(!Dialog::isLoaded());
    QCOMPARE(afterShow, (QStringList{"cmd", "activate"}));
    QCOMPARE(Form::activeForm(), static_cast<Form*>(&p));

    // A message box neither deactivates nor reactivates the window: a real box,
    // shown on the screen and closed by its button (the test responder would
    // show nothing, so the window's activation would never be tried).
    p.log.clear();
    setMsgBoxResponder(nullptr);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QCoreApplication::processEvents();  // the box takes the activation from the window
        shown = box && box->isVisible() && QApplication::activeWindow() == box;
        if (box)
            box->button(QMessageBox::Ok)->click();
    });
    MsgBox("Hallo");
    // The window system hands the activation back, as it does once a box closes
    // (the offscreen platform leaves that to the program).
    if (QApplication::activeWindow() != &p)
        QApplication::setActiveWindow(&p);
    processEvents();
    QVERIFY(shown);
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&p));
    QVERIFY(p.log.isEmpty());
}

void TestToolkitWindows::modalOnceThenModeless()
{
    Probe& p = probe();
    p.Show();
    Qt::WindowModality later = Qt::ApplicationModal;
    QWidget* modalWidget = &p;
    setModalHook([&](Form& f) {
        // Hidden while modal, then shown without modality: the probe takes the user's clicks again.
        f.Hide();
        f.Show();
        later = f.windowModality();
        modalWidget = QApplication::activeModalWidget();
        p.log.clear();
        QTest::mouseClick(p.cmd, Qt::LeftButton);
        f.Unload();
    });
    Dialog::instance().Show(true);
    QCOMPARE(later, Qt::NonModal);
    QCOMPARE(modalWidget, static_cast<QWidget*>(nullptr));
    QCOMPARE(p.log.filter("cmd"), QStringList{"cmd"});
}

void TestToolkitWindows::hiddenActiveHandsOver()
{
    Probe& p = probe();
    p.Show();
    Dialog& d = Dialog::instance();
    d.Show();
    QCOMPARE(d.activated, 1);
    p.log.clear();
    d.Hide();  // the window active before it becomes active again
    QCOMPARE(p.log, QStringList{"activate"});
    QCOMPARE(Form::activeForm(), static_cast<Form*>(&p));
    d.Show();
    QCOMPARE(d.activated, 2);
    p.log.clear();
    d.Unload();
    QCOMPARE(p.log, QStringList{"activate"});
}

void TestToolkitWindows::unloadInsideOwnHandler()
{
    Probe& p = probe();
    p.Show();
    QPointer<Probe> guard(&p);
    bool ranToEnd = false;
    p.onCmd = [&] {
        p.Unload();
        QVERIFY(!Probe::isLoaded());  // the slot is free at once
        p.log << "after";             // the object still lives: the handler goes on
        ranToEnd = true;
    };
    p.log.clear();
    p.cmd->PerformClick();
    QVERIFY(ranToEnd);
    QVERIFY(guard);
    QCOMPARE(guard->log, (QStringList{"cmd", "unload", "after"}));
    processEvents();
    QVERIFY(!guard);  // deleted later
    Probe& fresh = Probe::instance();  // loads anew
    QCOMPARE(fresh.log.last(), QString("load"));
}

void TestToolkitWindows::lastUnloadCallsHook()
{
    int calls = 0;
    Form::setOnLastUnloaded([&] { ++calls; });
    Probe::instance().Show();
    Dialog::instance();  // loaded, never shown
    Probe::instance().Unload();
    processEvents();
    QCOMPARE(calls, 0);  // a hidden window still counts
    Dialog::instance().Unload();
    processEvents();
    QCOMPARE(calls, 1);
    QVERIFY(Form::loadedForms().isEmpty());

    // A handler that unloads its window and then shows another keeps the program running.
    Probe& p = probe();
    p.Show();
    p.onCmd = [&p] {
        p.Unload();
        Dialog::instance().Show();
    };
    p.cmd->PerformClick();
    processEvents();
    QCOMPARE(calls, 1);
    QVERIFY(Dialog::isLoaded());
}

void TestToolkitWindows::noCloseBox()
{
    Probe& p = probe();
    p.SetNoCloseBox();
    p.Show();
    QVERIFY(p.CloseBoxRemoved());
    QVERIFY(!(p.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(p.windowFlags() & Qt::WindowTitleHint);
    QVERIFY(!p.close());  // the window manager's close does nothing
    QVERIFY(Probe::isLoaded() && p.Visible());
    QVERIFY(!p.log.contains("unload"));

    // A window that keeps its close box unloads when closed.
    Dialog& d = Dialog::instance();
    d.Show();
    QVERIFY(d.HasSystemMenu());
    d.close();
    QVERIFY(!Dialog::isLoaded());

    // A borderless window has no system menu.
    Dialog& b = Dialog::instance();
    b.SetBorderless();
    QVERIFY(!b.HasSystemMenu());
    QVERIFY(b.windowFlags() & Qt::FramelessWindowHint);
}

void TestToolkitWindows::defaultAndCancelButtons()
{
    Probe& p = probe();
    auto* cancel = new CommandButton(&p, &p, "cmdCancel");
    int cancels = 0;
    cancel->Click = [&] { ++cancels; };
    p.SetDefaultButton(p.cmd);
    p.SetCancelButton(cancel);
    p.Show();
    p.txt->SetFocus();
    p.log.clear();
    QTest::keyClick(p.txt, Qt::Key_Return);
    QCOMPARE(p.log, QStringList{"cmd"});
    QTest::keyClick(p.txt, Qt::Key_Escape);
    QCOMPARE(cancels, 1);
    // Enter on a focused button clicks that one, not the default.
    cancel->SetFocus();
    p.log.clear();
    QTest::keyClick(cancel, Qt::Key_Return);
    QCOMPARE(cancels, 2);
    QVERIFY(p.log.isEmpty());
    p.txt->SetFocus();
    cancel->SetEnabled(false);
    QTest::keyClick(p.txt, Qt::Key_Escape);
    QCOMPARE(cancels, 2);
}

// A failure while a window unloads (its own handler, or a bound edit the
// database refuses) is shown, and the window is unloaded all the same: a
// window left half unloaded could neither be shown again nor closed.
void TestToolkitWindows::failingUnloadStillUnloads()
{
    Fixture fx;
    fx.addSampleData();
    DataSource ds("datErhebung");
    ds.SetDatabaseName(fx.dbPath());
    ds.SetRecordSource("SELECT * FROM tblErhebung ORDER BY ErhebungID");
    ds.Refresh();
    const int first = ds.Value("ErhebungID").toInt();

    for (const bool imHandler : {false, true}) {
        Probe& p = probe();
        p.Show();
        p.txt->SetDataSource(&ds);
        p.txt->SetDataField("WitterungID");
        p.txt->SetText("");  // Null into a column that refuses it
        p.onUnload = [] { throw DbError(3022, "refused"); };
        bool weiter = false;
        p.onCmd = [&] {
            p.Unload();
            weiter = true;  // the clicked handler goes on after the unload
        };
        fx.clearBoxes();
        if (imHandler)
            p.cmd->PerformClick();
        else
            p.Unload();
        QCOMPARE(weiter, imHandler);
        QVERIFY(!Probe::isLoaded());
        QCOMPARE(fx.boxes.size(), 2);  // the handler's failure and the refused write
        QVERIFY(fx.boxes[0].text.contains("refused"));
        QVERIFY(fx.boxes[1].critical());
        processEvents();
        QCOMPARE(fx.scalar("SELECT WitterungID FROM tblErhebung WHERE ErhebungID = ?1", {first}).toInt(), -1);
        ds.MoveNext();  // no control of the unloaded window is bound any more
        ds.MoveFirst();
    }
    Probe& neu = Probe::instance();  // loads anew and shows
    neu.Show();
    QVERIFY(neu.Visible());
}

// A window whose load fails is not left loaded half-way: the failure reaches
// the handler that used the window (or is shown at the outermost edge), and
// the next use loads it anew.
void TestToolkitWindows::failingLoadLeavesNoWindow()
{
    QList<MsgBoxCall> boxes;
    setMsgBoxResponder([&](const MsgBoxCall& c) {
        boxes.append(c);
        return int(vbOK);
    });
    FailingLoad::fail = true;
    Probe& p = probe();
    p.Show();
    bool weiter = false;
    p.onCmd = [&] {
        FailingLoad::instance().Show();
        weiter = true;  // not reached: the failure ends this handler
    };
    p.cmd->PerformClick();
    QVERIFY(!weiter);
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes[0].text.contains("3024"));
    QVERIFY(!FailingLoad::isLoaded());

    FailingLoad::instance();  // outside any handler: shown at the edge
    QCOMPARE(boxes.size(), 2);
    QVERIFY(!FailingLoad::isLoaded());
    processEvents();
    QVERIFY(Form::loadedForms().contains(&p) && Form::loadedForms().size() == 1);

    FailingLoad::fail = false;
    QVERIFY(FailingLoad::instance().loaded);
    QVERIFY(FailingLoad::isLoaded());
}

namespace {
QtMessageHandler s_before = nullptr;
QStringList s_shown;     // the window category's lines
QList<bool> s_mapped;    // whether the probe was mapped at each

void catchShown(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (context.category && QByteArray(context.category) == "orvela.window") {
        s_shown << text;
        s_mapped << (Probe::isLoaded() && Probe::instance().testAttribute(Qt::WA_Mapped));
        return;
    }
    s_before(type, context, text);
}
} // namespace

// Turned on through Qt's logging rules, a window or message box says once,
// after its first exposure has been handled, that it is on screen; off by
// default it says nothing.
void TestToolkitWindows::firstShownIsSaidWhenAsked()
{
    s_shown.clear();
    s_mapped.clear();
    s_before = qInstallMessageHandler(catchShown);
    const auto restore = qScopeGuard([] {
        qInstallMessageHandler(s_before);
        QLoggingCategory::setFilterRules(QString());
    });

    FocusForm& quiet = FocusForm::instance();
    quiet.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&quiet));
    QTest::qWait(50);
    QVERIFY(s_shown.isEmpty());

    QLoggingCategory::setFilterRules(QStringLiteral("orvela.window.info=true"));
    Probe& p = Probe::instance();
    QTest::qWait(50);
    QVERIFY(s_shown.isEmpty());  // loaded, not shown
    p.Show();
    QTRY_COMPARE(s_shown, QStringList{"first shown: frmProbe"});
    QCOMPARE(s_mapped, QList<bool>{true});
    p.Hide();
    p.Show();
    QTest::qWait(50);
    QCOMPARE(s_shown.size(), 1);

    // A message box is a window too: a start that ends in one says so.
    setMsgBoxResponder(nullptr);
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        (void)QTest::qWaitFor([] { return s_shown.size() == 2; }, 5000);  // checked below; the box is answered either way
        if (box)
            box->button(QMessageBox::Ok)->click();
    });
    QCOMPARE(MsgBox("Die Datenbank ist beschädigt", vbCritical), int(vbOK));
    QCOMPARE(s_shown, (QStringList{"first shown: frmProbe", "first shown: MsgBox"}));
}

QTEST_MAIN(TestToolkitWindows)
#include "test_toolkit_windows.moc"
