// The window-and-control layer: the click cascade of each control kind,
// windows (load, show, modal show, unload, activation, resize), message
// boxes and the handler edge, focus order and bound controls.
#include "tests/fixtures/TestFixture.h"
#include "data/DataSource.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Form.h"
#include "toolkit/MultiLineTextBox.h"
#include "toolkit/Twips.h"
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QTimer>
#include <QPointer>
#include <QScreen>
#include <QtTest>

namespace {

// A small window with one control of each kind and a log of every handler run.
class Probe : public SingleForm<Probe> {
public:
    Probe() : SingleForm<Probe>("frmProbe")
    {
        fra = new Frame(this, this, "fraProbe");
        fra->Move(0, 2000, 3000, 1500);
        cbo = new ComboBox(this, this, "cboProbe");
        cbo->Move(0, 0, 2000, 300);
        for (const char* s : {"Thur", "Sitter", "Bach"})
            cbo->AddItem(s);
        lst = new ListBox(this, this, "lstProbe");
        lst->Move(0, 400, 2000, 900);
        for (const char* s : {"a", "b", "c"})
            lst->AddItem(s);
        txt = new TextBox(this, this, "txtProbe");
        txt->Move(2200, 0, 1500, 300);
        txt2 = new TextBox(this, this, "txtZwei");
        txt2->Move(2200, 400, 1500, 300);
        chk = new CheckBox(this, this, "chkProbe");
        chk->SetCaption("Probe");
        chk->Move(2200, 800, 1500, 300);
        cmd = new CommandButton(this, this, "cmdProbe");
        cmd->Move(2200, 1200, 1200, 400);
        for (int i = 0; i < 3; ++i) {
            opt.add(i, new OptionButton(this, this, "optTrRange", i));
            opt(i).SetCaption("Stufe " + QString::number(i));
            opt(i).Move(4000, 300 * i, 1200, 300);
        }
        // Same array name in another container: a group of its own.
        optIn = new OptionButton(this, fra, "optTrRange", 3);
        optIn->Move(100, 300, 1200, 300);
        chkIn = new CheckBox(this, fra, "chkImRahmen");
        chkIn->Move(100, 700, 1200, 300);

        cbo->Click = [this] { log << "cbo:" + cbo->Text(); };
        lst->Click = [this] { log << "lst:" + QString::number(lst->ListIndex()); };
        txt->Change = [this] { log << "txt:" + txt->Text(); };
        txt->LostFocus = [this] { log << "txt:lost"; };
        txt->GotFocus = [this] { log << "txt:got"; };
        chk->ClickSingle = [this] { log << "chk:" + QString::number(chk->Value()); };
        cmd->Click = [this] {
            log << "cmd";
            if (onCmd)
                onCmd();
        };
        opt.SetClick([this](int i) { log << "opt:" + QString::number(i); });
        optIn->Click = [this](int i) { log << "opt:" + QString::number(i); };
    }
    void Form_Load() override
    {
        SetWidth(6000);  // a size change made by the load
        SetHeight(4000);
        log << "load";
    }
    void Form_Activate() override { log << "activate"; }
    void Form_Resize() override { log << "resize"; }
    void Form_Unload() override
    {
        log << "unload";
        if (onUnload)
            onUnload();
    }

    Frame* fra;
    ComboBox* cbo;
    ListBox* lst;
    TextBox* txt;
    TextBox* txt2;
    CheckBox* chk;
    CommandButton* cmd;
    ControlArray<OptionButton> opt;
    OptionButton* optIn;
    CheckBox* chkIn;
    QStringList log;
    std::function<void()> onCmd;
    std::function<void()> onUnload;
};

// A dialog the probe opens modal.
class Dialog : public SingleForm<Dialog> {
public:
    Dialog() : SingleForm<Dialog>("frmDialog")
    {
        cmdOk = new CommandButton(this, this, "cmdOk");
        cmdOk->Click = [this] {
            activations.append(activeForm() ? activeForm()->objectName() : QString());
            Unload();
        };
    }
    void Form_Activate() override { ++activated; }
    CommandButton* cmdOk;
    int activated = 0;
    QStringList activations;
};

// A window whose first control counts its focus handlers.
class FocusForm : public SingleForm<FocusForm> {
public:
    FocusForm() : SingleForm<FocusForm>("frmFocus")
    {
        txt = new TextBox(this, this, "txtErstes");
        txt->Move(100, 100, 1500, 300);
        txt->GotFocus = [this] { ++got; };
        txt->LostFocus = [this] { ++lost; };
    }
    TextBox* txt;
    int got = 0;
    int lost = 0;
};

// A window whose load fails while `fail` is set.
class FailingLoad : public SingleForm<FailingLoad> {
public:
    FailingLoad() : SingleForm<FailingLoad>("frmFailingLoad") {}
    void Form_Load() override
    {
        if (fail)
            throw DbError(3024, "no database");
        loaded = true;
    }
    static inline bool fail = false;
    bool loaded = false;
};

// The probe, loaded, with its load's log entries gone.
Probe& probe()
{
    Probe& p = Probe::instance();
    p.log.clear();
    return p;
}

// The probe shown as the active window, the focus in `c`, its log empty.
bool activeWithFocus(Probe& p, Control& c)
{
    p.Show();
    p.activateWindow();
    if (!QTest::qWaitForWindowActive(&p))
        return false;
    c.SetFocus();
    processEvents();
    p.log.clear();
    return true;
}

QStringList take(QStringList& log)
{
    QStringList l = log;
    log.clear();
    return l;
}

} // namespace

class TestToolkit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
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
    void loadShowAndResize();
    void modalShowReturnsAndOpenerActivates();
    void modalOnceThenModeless();
    void hiddenActiveHandsOver();
    void messageBoxResponder();
    void messageBoxOnScreen();
    void unloadInsideOwnHandler();
    void lastUnloadCallsHook();
    void lostFocusBeforeClick();
    void lostFocusBoxKeepsTheClick();
    void openingItsListIsNoFocusMove_data();
    void openingItsListIsNoFocusMove();
    void pressHandlerBeforeTheFocusItCauses();
    void firstFocusOfShownWindow();
    void handlerEdge();
    void noCloseBox();
    void defaultAndCancelButtons();
    void toolbarAndScrollBar();
    void twips();
    void boundControlsWriteBack();
    void boundComboShowsOnce();
    void failingUnloadStillUnloads();
    void failingLoadLeavesNoWindow();
    void hourglass();
    void shellWithoutRecorder();
    void firstShownIsSaidWhenAsked();
};

void TestToolkit::initTestCase()
{
    setGermanQuery(nullptr);  // German unless the program says otherwise
}

void TestToolkit::cleanup()
{
    Form::setOnLastUnloaded(nullptr);
    for (Form* f : Form::loadedForms())
        f->Unload();
    processEvents();
    setMsgBoxResponder(nullptr);
    setModalHook(nullptr);
}

void TestToolkit::comboCascade_data()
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

void TestToolkit::comboCascade()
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

void TestToolkit::comboUserChoiceRunsClick()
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

void TestToolkit::listCascade()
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

void TestToolkit::optionCascade()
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

void TestToolkit::checkCascade_data()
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

void TestToolkit::checkCascade()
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

void TestToolkit::textBoxChange()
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
void TestToolkit::textBoxLimitsOnlyWhatIsTyped()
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

void TestToolkit::frameDisablesInside()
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

void TestToolkit::namesAndFinder()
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

void TestToolkit::loadShowAndResize()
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

void TestToolkit::modalShowReturnsAndOpenerActivates()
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

void TestToolkit::modalOnceThenModeless()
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

void TestToolkit::hiddenActiveHandsOver()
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

void TestToolkit::messageBoxResponder()
{
    QList<MsgBoxCall> calls;
    QList<int> answers{vbNo, vbYes};
    setMsgBoxResponder([&](const MsgBoxCall& c) {
        calls.append(c);
        return answers.isEmpty() ? int(vbOK) : answers.takeFirst();
    });
    QCOMPARE(MsgBox("Weiter?", vbYesNo, "Warnung"), int(vbNo));
    QCOMPARE(MsgBox("Weiter?", vbYesNo + vbCritical), int(vbYes));
    QCOMPARE(MsgBox("Fertig", vbInformation), int(vbOK));
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls[0].title, QString("Warnung"));
    QVERIFY(calls[0].yesNo() && !calls[0].critical() && !calls[0].information());
    QCOMPARE(calls[1].title, QString("KadriOrvela"));  // no title: the program's
    QVERIFY(calls[1].yesNo() && calls[1].critical());
    QVERIFY(!calls[2].yesNo() && calls[2].information());
    QCOMPARE(calls[2].text, QString("Fertig"));
}

void TestToolkit::messageBoxOnScreen()
{
    // Without a responder the box is a real modal box; answer it as a user would.
    setMsgBoxResponder(nullptr);
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == "&Nein")
                b->click();
    });
    QCOMPARE(MsgBox("Datensatz löschen?", vbYesNo + vbCritical), int(vbNo));
    QCOMPARE(title, QString("KadriOrvela"));
    QCOMPARE(text, QString("Datensatz löschen?"));
    QCOMPARE(icon, QMessageBox::Critical);
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"&Ja", "&Nein"}));

    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Ok)->click();
    });
    QCOMPARE(MsgBox("Gespeichert", vbInformation, "Info"), int(vbOK));
}

void TestToolkit::unloadInsideOwnHandler()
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

void TestToolkit::lastUnloadCallsHook()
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

void TestToolkit::lostFocusBeforeClick()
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

void TestToolkit::lostFocusBoxKeepsTheClick()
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

void TestToolkit::openingItsListIsNoFocusMove_data()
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
void TestToolkit::openingItsListIsNoFocusMove()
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

void TestToolkit::pressHandlerBeforeTheFocusItCauses()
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

void TestToolkit::firstFocusOfShownWindow()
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

void TestToolkit::handlerEdge()
{
    QList<MsgBoxCall> calls;
    setMsgBoxResponder([&](const MsgBoxCall& c) {
        calls.append(c);
        return int(vbOK);
    });
    // Outermost: shown, the program goes on.
    bool after = false;
    runHandler([] { throw DbError(19, "constraint failed"); });
    after = true;
    QVERIFY(after);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].text, QString("Fehler 19: constraint failed"));
    QCOMPARE(calls[0].title, QString("KadriOrvela"));
    QVERIFY(calls[0].critical());
    QCOMPARE(handlerDepth(), 0);

    // Nested: the inner failure ends the outer handler as a failing statement
    // would, and is shown once, at the edge.
    calls.clear();
    bool innerCaught = false, outerGoesOn = false;
    runHandler([&] {
        try {
            runHandler([] { throw ToolkitError(383, "'Text' property is read-only"); });
        } catch (const ToolkitError&) {
            innerCaught = true;
        }
        runHandler([] { throw DbError(1, "no such table: tblX"); });
        outerGoesOn = true;
    });
    QVERIFY(innerCaught);
    QVERIFY(!outerGoesOn);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].text, QString("Fehler 1: no such table: tblX"));

    // A combo's click cascade inside a handler: the failing click reaches the caller.
    calls.clear();
    Probe& p = probe();
    p.cbo->Click = [] { throw DbError(3021, "No current record"); };
    QStringList seen;
    p.onCmd = [&] {
        p.cbo->SetText("Thur");
        seen << "not reached";
    };
    p.Show();
    p.cmd->PerformClick();
    QVERIFY(seen.isEmpty());
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].text, QString("Fehler 3021: No current record"));

    // In French when the program says so.
    calls.clear();
    setGermanQuery([] { return false; });
    runHandler([] { throw std::runtime_error("kaputt"); });
    setGermanQuery(nullptr);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].text, QString("Erreur 0: kaputt"));
}

void TestToolkit::noCloseBox()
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

void TestToolkit::defaultAndCancelButtons()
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

void TestToolkit::toolbarAndScrollBar()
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

void TestToolkit::twips()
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

void TestToolkit::boundControlsWriteBack()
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

void TestToolkit::boundComboShowsOnce()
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

// A failure while a window unloads (its own handler, or a bound edit the
// database refuses) is shown, and the window is unloaded all the same: a
// window left half unloaded could neither be shown again nor closed.
void TestToolkit::failingUnloadStillUnloads()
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
void TestToolkit::failingLoadLeavesNoWindow()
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

void TestToolkit::hourglass()
{
    QVERIFY(!QApplication::overrideCursor());
    {
        HourglassScope outer;
        {
            HourglassScope inner;
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QVERIFY(QApplication::overrideCursor());  // the outer operation still runs
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QVERIFY(!QApplication::overrideCursor());
    setHourglass(false);  // one too many changes nothing
    QVERIFY(!QApplication::overrideCursor());
}

void TestToolkit::shellWithoutRecorder()
{
    setShellRecorder(nullptr);
    QCOMPARE(ShellOpen("/nonexistent/folder/Protokoll.pdf"), 2);
    QCOMPARE(ShellOpen("Protokoll.pdf", QString(), "/nonexistent/folder"), 2);
    ShellCall seen;
    setShellRecorder([&](const ShellCall& c) {
        seen = c;
        return 42;
    });
    QCOMPARE(ShellOpen("https://example.ch", "", "/tmp"), 42);
    QCOMPARE(seen.target, QString("https://example.ch"));
    QCOMPARE(seen.directory, QString("/tmp"));
    setShellRecorder(nullptr);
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
void TestToolkit::firstShownIsSaidWhenAsked()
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

QTEST_MAIN(TestToolkit)
#include "test_toolkit.moc"
