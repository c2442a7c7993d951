#include "toolkit/Dialogs.h"
#include "base/NumberedError.h"
#include "data/Database.h"
#include "data/DbCause.h"
#include "data/FileCheck.h"
#include "data/LockWait.h"
#include "toolkit/Form.h"
#include <QApplication>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QUrl>
#include <exception>
#include <optional>

namespace {

MsgBoxResponder& responder()
{
    static MsgBoxResponder r;
    return r;
}
ModalHook& hook()
{
    static ModalHook h;
    return h;
}
ShellRecorder& recorder()
{
    static ShellRecorder r;
    return r;
}
std::function<bool()>& germanQuery()
{
    static std::function<bool()> q;
    return q;
}
int s_depth = 0;
int s_running = 0;  // handlers running at every level, also those below a local event loop
int s_hourglass = 0;

std::function<void()>& handlerReturned()
{
    static std::function<void()> h;
    return h;
}

bool German() { return !germanQuery() || germanQuery()(); }

struct DeferredHandler {
    QPointer<QObject> owner;
    std::function<void()> handler;
};
QList<DeferredHandler> s_deferred;
bool s_flushing = false;
bool s_flushPosted = false;
bool s_inPress = false;

void postDeferredFlush();

// Sees the end of every mouse press: the focus handlers it caused run once
// the release has reached its control. A button's click runs them itself,
// before its own handler (runHandler); a message box they show then can no
// longer take the click away, as it would while the button is still down.
class PressEnd : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::MouseButtonRelease || s_deferred.isEmpty() || s_inPress || m_delivering)
            return false;
        // The release is delivered from here, so that the handlers can follow it at once.
        m_delivering = true;
        QCoreApplication::sendEvent(watched, e);
        m_delivering = false;
        runDeferredFocusHandlers();
        return true;
    }

private:
    bool m_delivering = false;
};

void postDeferredFlush()
{
    if (s_flushPosted || !qApp)
        return;
    s_flushPosted = true;
    QTimer::singleShot(0, qApp, [] {
        s_flushPosted = false;
        // A mouse button still down: the press is not over yet, its release posts again.
        if (QGuiApplication::mouseButtons() == Qt::NoButton)
            runDeferredFocusHandlers();
    });
}

} // namespace

int MsgBox(const QString& text, int style, const QString& title)
{
    MsgBoxCall call;
    call.text = text;
    call.title = title.isEmpty() ? QString::fromLatin1(ProgramTitle) : title;
    call.style = style;
    // The box is answered, not waited for: the action's hourglass for a lock
    // ends here, and what the box runs has budgets of its own.
    WaitBudgetSetAside apart;
    if (responder())
        return responder()(call);

    QMessageBox box;
    box.setWindowTitle(call.title);
    box.setText(text);
    if (call.critical())
        box.setIcon(QMessageBox::Critical);
    else if (call.information())
        box.setIcon(QMessageBox::Information);
    else
        box.setIcon(QMessageBox::NoIcon);
    box.setWindowModality(Qt::ApplicationModal);
    SayWhenFirstShown(box, QStringLiteral("MsgBox"));
    // The box is answered with the normal pointer even inside a long operation.
    const bool hourglass = s_hourglass > 0;
    if (hourglass)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    int result = vbOK;
    {
        HandlerEdgeScope edge;
        if (call.yesNo()) {
            // The buttons speak the running language, as the system's own boxes would.
            const bool german = German();
            QPushButton* yes = box.addButton(german ? QStringLiteral("&Ja") : QStringLiteral("&Oui"), QMessageBox::YesRole);
            QPushButton* no = box.addButton(german ? QStringLiteral("&Nein") : QStringLiteral("&Non"), QMessageBox::NoRole);
            box.setDefaultButton(yes);
            box.setEscapeButton(no);
            box.exec();
            result = box.clickedButton() == yes ? vbYes : vbNo;
        } else {
            box.setStandardButtons(QMessageBox::Ok);
            box.exec();
            result = vbOK;
        }
    }
    if (hourglass)
        QApplication::restoreOverrideCursor();
    return result;
}

void setMsgBoxResponder(MsgBoxResponder r) { responder() = std::move(r); }

void setModalHook(ModalHook h) { hook() = std::move(h); }
ModalHook modalHook() { return hook(); }

void setHourglass(bool on)
{
    // Only a program with windows has a pointer (tools run the data layer without).
    const bool pointer = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (on) {
        if (s_hourglass++ == 0 && pointer)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (s_hourglass > 0) {
        if (--s_hourglass == 0 && pointer)
            QApplication::restoreOverrideCursor();
    }
}

HourglassScope::HourglassScope() { setHourglass(true); }
HourglassScope::~HourglassScope() { setHourglass(false); }

namespace {
// While an action waits for another program's lock, or a write for the
// verdict of the file's check, the hourglass shows.
const bool s_lockWaitShown = (setLockWaitIndicator([](bool waiting) { setHourglass(waiting); }), true);
const bool s_verdictWaitShown = (setVerdictWaitIndicator([](bool waiting) { setHourglass(waiting); }), true);
} // namespace

QString dbFailureCause(const DbError& e)
{
    const bool german = German();
    switch (causeOf(e)) {
    case DbCause::Locked:
        return german ? QString::fromUtf8("Die Datenbank wird von einem anderen Programm benutzt.")
                      : QString::fromUtf8("La base de données est utilisée par un autre programme.");
    case DbCause::DiskFull:
        return german ? QString::fromUtf8("Der Datenträger ist voll.") : QString::fromUtf8("Le disque est plein.");
    case DbCause::ReadOnly:
        return german ? QString::fromUtf8("Die Datenbank ist schreibgeschützt.")
                      : QString::fromUtf8("La base de données est protégée en écriture.");
    case DbCause::NotChecked:
        return german ? QString::fromUtf8("Die Datenbank konnte nicht auf Schäden geprüft werden.")
                      : QString::fromUtf8("L'intégrité de la base de données n'a pas pu être vérifiée.");
    case DbCause::Other:
        break;
    }
    return QString();
}

namespace {

// Opens through the desktop's launcher and reports what it found: it ends at
// once with a failure when no application takes the file or link (exit 3 or
// 4; 2 for a file that is missing), and a launcher still running after a
// moment has handed it to an application. The launcher is never stopped here,
// so that an application it waits for stays open. -1: no launcher.
int Launch(const QString& target)
{
    auto* launcher = new QProcess;
    launcher->setStandardOutputFile(QProcess::nullDevice());
    launcher->setStandardErrorFile(QProcess::nullDevice());
    launcher->start(QStringLiteral("xdg-open"), {target});
    if (!launcher->waitForStarted(3000)) {
        delete launcher;
        return -1;
    }
    QObject::connect(launcher, &QProcess::finished, launcher, &QObject::deleteLater);
    if (!launcher->waitForFinished(1500))
        return 42;
    if (launcher->exitStatus() != QProcess::NormalExit)
        return 31;
    switch (launcher->exitCode()) {
    case 0:
        return 42;
    case 2:
        return 2;
    default:
        return 31;
    }
}

} // namespace

int ShellOpen(const QString& target, const QString& parameters, const QString& directory)
{
    const ShellCall call{target, parameters, directory};
    if (recorder())
        return recorder()(call);

    QUrl url;
    const QString lower = target.toLower();
    if (lower.startsWith("mailto:") || lower.startsWith("http://") || lower.startsWith("https://")) {
        url = QUrl(target, QUrl::TolerantMode);
    } else {
        QFileInfo fi(target);
        if (fi.isRelative() && !directory.isEmpty())
            fi = QFileInfo(directory + "/" + target);
        if (!fi.exists())
            return 2;
        url = QUrl::fromLocalFile(fi.absoluteFilePath());
    }
    const int launched = Launch(url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded));
    if (launched >= 0)
        return launched;
    return QDesktopServices::openUrl(url) ? 42 : 31;
}

void setShellRecorder(ShellRecorder r) { recorder() = std::move(r); }

void setGermanQuery(std::function<bool()> isGerman) { germanQuery() = std::move(isGerman); }

int handlerDepth() { return s_depth; }
int runningHandlers() { return s_running; }
void setHandlerReturnedHook(std::function<void()> hook) { handlerReturned() = std::move(hook); }

HandlerEdgeScope::HandlerEdgeScope() : m_saved(s_depth) { s_depth = 0; }
HandlerEdgeScope::~HandlerEdgeScope() { s_depth = m_saved; }

namespace {

void showFailure(int number, const QString& text)
{
    const QString word = German() ? QStringLiteral("Fehler") : QStringLiteral("Erreur");
    MsgBox(word + " " + QString::number(number) + ": " + text, vbCritical);
}

// A database failure whose cause the program can name is told in its words,
// never in the database's own text.
void showFailure(const NumberedError& e)
{
    const auto* db = dynamic_cast<const DbError*>(&e);
    const QString cause = db ? dbFailureCause(*db) : QString();
    if (cause.isEmpty()) {
        showFailure(e.number(), e.text());
        return;
    }
    MsgBox(cause + "\r\n\r\n"
               + (German() ? QString::fromUtf8("Der Vorgang konnte nicht ausgeführt werden; bitte nochmals versuchen.")
                           : QString::fromUtf8("L'opération n'a pas pu être effectuée ; veuillez réessayer.")),
           vbCritical);
}

struct DepthGuard {
    DepthGuard() { ++s_depth; }
    ~DepthGuard() { --s_depth; }
};

// Counts the handler while it runs; once it has returned (not while an error
// passes through it), tells the hook.
class Running {
public:
    Running() { ++s_running; }
    ~Running()
    {
        --s_running;
        if (std::uncaught_exceptions() != m_uncaught || !handlerReturned())
            return;
        try {
            handlerReturned()();
        } catch (const std::exception& e) {
            qWarning("after a handler: %s", e.what());
        }
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    int m_uncaught = std::uncaught_exceptions();
};

} // namespace

void deferFocusHandler(QObject* owner, std::function<void()> handler)
{
    static PressEnd* pressEnd = nullptr;
    if (!pressEnd && qApp) {
        pressEnd = new PressEnd;
        pressEnd->setParent(qApp);
        qApp->installEventFilter(pressEnd);
    }
    s_deferred.append({owner, std::move(handler)});
    postDeferredFlush();
}

void runDeferredFocusHandlers()
{
    if (s_flushing)
        return;  // the running flush takes the ones added meanwhile
    s_flushing = true;
    while (!s_deferred.isEmpty()) {
        const DeferredHandler d = s_deferred.takeFirst();
        if (!d.owner)
            continue;
        // Each is an outermost edge: its failure is shown and the next one runs.
        HandlerEdgeScope edge;
        runHandler(d.handler);
    }
    s_flushing = false;
}

void runPressHandler(const std::function<void()>& handler)
{
    const QScopedValueRollback<bool> press(s_inPress, true);
    runHandler(handler);
}

void runHandler(const std::function<void()>& handler)
{
    if (!handler)
        return;
    // The outermost edge begins a user action, unless it runs inside one (an
    // unload's handlers, a focus handler that waited for the click): every
    // wait for another program's lock until it ends draws on one budget.
    std::optional<ActionWaitBudget> budget;
    if (s_depth == 0 && !ActionWaitBudget::isOpen())
        budget.emplace();
    const Running running;
    // Focus handlers still waiting from the event that led here run first.
    if (s_depth == 0 && !s_inPress && !s_deferred.isEmpty())
        runDeferredFocusHandlers();
    if (s_depth > 0) {
        DepthGuard g;
        handler();
        return;
    }
    // The outermost edge: nothing escapes into the event loop.
    try {
        DepthGuard g;
        handler();
    } catch (const DbFileRefused&) {
        // The file failed its check: that has been told, and the program ends.
    } catch (const NumberedError& e) {
        showFailure(e);
    } catch (const std::exception& e) {
        showFailure(0, QString::fromUtf8(e.what()));
    } catch (...) {
        showFailure(0, QStringLiteral("?"));
    }
}
