#pragma once
// Message boxes, the hourglass pointer, the desktop shell and modal windows each
// go through one function here, so that tests can answer and record them.
#include <QString>
#include <functional>

class Form;
class QObject;

// Button and icon styles and results, numbered as the windows expect them.
enum MsgStyle : int {
    vbOKOnly = 0,
    vbYesNo = 4,
    vbCritical = 16,
    vbInformation = 64,
};
enum MsgResult : int { vbOK = 1, vbYes = 6, vbNo = 7 };

inline const char* const ProgramTitle = "KadriOrvela";

struct MsgBoxCall {
    QString text;
    QString title;    // as shown (program title when none was given)
    int style = 0;    // buttons + icon
    bool yesNo() const { return (style & 7) == vbYesNo; }
    bool critical() const { return (style & vbCritical) != 0; }
    bool information() const { return (style & vbInformation) != 0; }
};

// Shows a modal box; returns vbOK, vbYes or vbNo.
int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = QString());

// Tests: every box goes to the responder instead of the screen (nullptr restores).
using MsgBoxResponder = std::function<int(const MsgBoxCall&)>;
void setMsgBoxResponder(MsgBoxResponder responder);

// Tests: called with each form shown modal, once it is visible and its local
// event loop runs; it may act on the form and must end by unloading it
// (directly or through its buttons).
using ModalHook = std::function<void(Form&)>;
void setModalHook(ModalHook hook);
ModalHook modalHook();

// The cause of a failed database operation in the program's words and the
// running language (another program's lock, a full disk, a file that cannot
// be written); empty when the program has none for it. Every message about a
// refused save, delete or read words its cause here.
class DbError;
QString dbFailureCause(const DbError& e);

// Hourglass pointer for the whole of a long operation.
class HourglassScope {
public:
    HourglassScope();
    ~HourglassScope();
};
void setHourglass(bool on);

// Desktop shell: open a file, web page or mailto link with the desktop's handler.
// Returns a value above 32 on success, a small error code otherwise
// (2 file not found, 31 no application for it).
struct ShellCall {
    QString target;
    QString parameters;
    QString directory;
};
int ShellOpen(const QString& target, const QString& parameters = QString(), const QString& directory = QString());
using ShellRecorder = std::function<int(const ShellCall&)>;
void setShellRecorder(ShellRecorder recorder);

// Runs an event handler: at the outermost level, an exception is caught and
// shown (number and text; a database failure whose cause the program knows in
// its own words; nothing for a write refused into a damaged file, which has
// been told) and the program goes on; nested handlers let it propagate to
// their caller, as a statement that fails would. The outermost level is one
// user action: all its waits for another program's lock share one budget,
// under the hourglass (data/LockWait.h).
void runHandler(const std::function<void()>& handler);
int handlerDepth();
// Handlers running at every level, also those below a local event loop.
int runningHandlers();
// Called each time a handler that runHandler ran has returned (or its failure
// has been shown): the program's orderly end waits for them (Form::EndInOrder).
void setHandlerReturnedHook(std::function<void()> hook);
// Runs a handler of a mouse press itself (MouseDown): the focus handlers the
// press caused wait until it is done, as the focus follows the press.
void runPressHandler(const std::function<void()>& handler);

// Focus handlers run after Qt's focus change, not inside it, so that a message
// box they show cannot swallow the click that moved the focus. They wait here,
// in order, until the next outermost handler (before the click of the button
// that took the focus), or else until the mouse button that moved the focus is
// let go, or else until the event loop's next turn. `owner` going away drops its
// handler.
void deferFocusHandler(QObject* owner, std::function<void()> handler);
// Runs the waiting focus handlers now (code that moves the focus does).
void runDeferredFocusHandlers();

// A local event loop (modal window, message box) is a new outermost edge: the
// events it dispatches are handled as if nothing ran below them. (The loops
// also set the running action's wait budget aside, WaitBudgetSetAside.)
class HandlerEdgeScope {
public:
    HandlerEdgeScope();
    ~HandlerEdgeScope();
    HandlerEdgeScope(const HandlerEdgeScope&) = delete;
    HandlerEdgeScope& operator=(const HandlerEdgeScope&) = delete;

private:
    int m_saved;
};
// The error message is worded in the running language; the language lives with
// the program state, so the program tells the toolkit how to ask for it
// (true = German). Without it the message is German.
void setGermanQuery(std::function<bool()> isGerman);
