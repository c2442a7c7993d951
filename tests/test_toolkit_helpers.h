#pragma once
// The windows the toolkit's tests drive: a probe with one control of each kind
// and a log of every handler run, a dialog it opens modal, a window that counts
// its first control's focus handlers, and one whose load fails on demand.
#include "tests/fixtures/TestFixture.h"
#include "data/DataSource.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Form.h"
#include <QStringList>
#include <QtTest>
#include <functional>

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
inline Probe& probe()
{
    Probe& p = Probe::instance();
    p.log.clear();
    return p;
}

// The probe shown as the active window, the focus in `c`, its log empty.
inline bool activeWithFocus(Probe& p, Control& c)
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

inline QStringList take(QStringList& log)
{
    QStringList l = log;
    log.clear();
    return l;
}

// Before the first test: German unless the program says otherwise.
inline void toolkitTestStart() { setGermanQuery(nullptr); }

// After each test: no window loaded, no responder or hook left over.
inline void unloadEveryWindow()
{
    Form::setOnLastUnloaded(nullptr);
    for (Form* f : Form::loadedForms())
        f->Unload();
    processEvents();
    setMsgBoxResponder(nullptr);
    setModalHook(nullptr);
}
