/*
 * Runs the registered figures and prints their times and peak memory. runFigures() checks names
 * and file, then starts this same program once per figure; in that child, runFigure() copies the
 * database to a temporary folder, installs the hooks for message boxes, modal windows and shell
 * calls, and repeats setup, step and check. The figures come from a registry that Registrar
 * objects fill at start-up, sorted by rank. Failures travel as exceptions to runFigure(), which
 * prints them and returns an exit code; times are printed only if no run failed.
 */
#include "bench/Bench.h"
#include "common/modCommon.h"
#include "data/Database.h"
#include "toolkit/Form.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {
namespace {

std::multimap<int, Figure>& registry()
{
    // Registrars in other source files may run before this file's own globals are built, so the
    // map is created on first use.
    static std::multimap<int, Figure> r;
    return r;
}

void processPostedEvents()
{
    // Handling one event may post another, hence several rounds. Deferred deletes are sent
    // explicitly because processEvents() outside a running event loop can leave them queued.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    // An even count takes the mean of the middle two: 4, 1, 3, 2 gives 2.5. The list must not be
    // empty.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// This program's own file (argv[0] may be a relative name or a link).
std::string selfPath()
{
    char buf[4096];
    // readlink() writes no terminating zero, so the string is built from the returned length;
    // failure gives an empty path, which runChild() reports.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, std::size_t(n)) : std::string();
}

// Runs this program on one figure and waits for it; its output goes straight
// to ours. Returns its exit code (1 when it did not end by itself).
int runChild(const QString& file, int repeat, const QString& name)
{
    const std::string exe = selfPath();
    // These byte arrays are named variables because argv points into them until the process has
    // been spawned.
    const QByteArray f = QFile::encodeName(file), r = QByteArray::number(repeat), n = name.toLatin1();
    std::vector<char*> argv = {const_cast<char*>(exe.c_str()), const_cast<char*>(f.constData()),
                               const_cast<char*>("--repeat"), const_cast<char*>(r.constData()),
                               const_cast<char*>(RunFigureOption), const_cast<char*>(n.constData()), nullptr};
    // Flushed first so that our buffered lines come out ahead of what the child writes to the same
    // streams.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = -1;
    if (exe.empty() || posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "orvela-bench: %s: cannot run %s\n", qPrintable(name), exe.c_str());
        return 1;
    }
    int status = 0;
    // A signal can interrupt the wait; it is then simply taken up again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    std::fprintf(stderr, "orvela-bench: %s: ended by signal %d\n", qPrintable(name),
                 WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return 1;
}

} // namespace

qint64 peakKb(const QString& pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // "VmHWM:     123456 kB"
    for (QByteArray line = f.readLine(); !line.isEmpty(); line = f.readLine())
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

Database& Context::db() { return Database::open(dbPath); }

Registrar::Registrar(int rank, std::vector<Figure> group)
{
    for (Figure& f : group)
        registry().emplace(rank, std::move(f));  // equal ranks keep their order
}

void fail(const QString& why) { throw Failure(why); }

void expect(bool condition, const QString& what)
{
    if (!condition)
        fail(what);
}

void unloadAll()
{
    for (Form* f : Form::loadedForms())
        f->Unload();
    // The windows are really deleted here, before the connections they may use are closed.
    processPostedEvents();
    Database::closeAll();
}

std::vector<Figure> figures()
{
    std::vector<Figure> out;
    for (const auto& [rank, f] : registry())
        out.push_back(f);
    return out;
}

int runFigures(const QString& file, int repeat, const QStringList& only)
{
    QStringList chosen;
    for (const Figure& f : figures())
        if (only.isEmpty() || only.contains(f.name))
            chosen.append(f.name);
    for (const QString& name : only)
        if (!chosen.contains(name)) {
            // A wrong name ends the whole call with 2 before any figure has run; a missing file or
            // a failed figure gives 1.
            std::fprintf(stderr, "orvela-bench: no figure %s\n", qPrintable(name));
            return 2;
        }
    if (!QFileInfo(file).isFile()) {
        std::fprintf(stderr, "orvela-bench: no file %s\n", qPrintable(file));
        return 1;
    }
    // A figure that fails does not keep the others from being measured.
    int rc = 0;
    for (const QString& name : chosen)
        if (runChild(file, repeat, name) != 0)
            rc = 1;
    return rc;
}

int runFigure(const QString& file, int repeat, const QString& name)
{
    const std::vector<Figure> all = figures();
    const auto found = std::find_if(all.begin(), all.end(), [&](const Figure& f) { return f.name == name; });
    if (found == all.end()) {
        std::fprintf(stderr, "orvela-bench: no figure %s\n", qPrintable(name));
        return 2;
    }
    const Figure& f = *found;

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "orvela-bench: no temporary folder\n");
        return 1;
    }
    Context ctx;
    ctx.folder = dir.path();
    ctx.dbPath = dir.path() + "/" + DatenbankDatei;
    if (!QFileInfo(file).isFile() || !QFile::copy(file, ctx.dbPath)) {
        std::fprintf(stderr, "orvela-bench: cannot copy %s\n", qPrintable(file));
        return 1;
    }
    SetProgrammOrdner(ctx.folder);
    // The windows are all unloaded between runs, which must not trigger any action meant for the
    // program's end.
    Form::setOnLastUnloaded(nullptr);
    setMsgBoxResponder([&ctx](const MsgBoxCall& c) {
        ctx.boxes.append(c);
        if (!ctx.answers.isEmpty())
            return ctx.answers.takeFirst();
        return c.yesNo() ? int(vbYes) : int(vbOK);
    });
    bool unexpectedModal = false;
    QString modalName;
    setModalHook([&](Form& f) {
        if (ctx.modal.isEmpty()) {
            // Only noted here and raised after the check, outside the handler that showed the
            // window.
            unexpectedModal = true;
            modalName = f.objectName();
            f.Unload();
            return;
        }
        ModalHook h = ctx.modal.takeFirst();
        h(f);
    });
    setShellRecorder([&ctx](const ShellCall& c) {
        ctx.shellCalls.append(c);
        return 42;
    });

    int rc = 0;
    std::vector<double> ms;
    try {
        for (int r = 0; r < repeat; ++r) {
            // Only the boxes and the modal flag start afresh; queued answers, queued hooks and
            // recorded shell calls carry over, so a figure has to use up or clear its own.
            ctx.boxes.clear();
            unexpectedModal = false;
            if (f.setup)
                f.setup(ctx);
            // No step includes the wait for the file check's verdict ("check" times the check).
            Database::waitForChecks();
            QElapsedTimer t;
            t.start();
            f.step(ctx);
            // Events the step posted belong to its work, so they are handled before the clock is
            // read.
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
            if (f.check)
                f.check(ctx);
            if (unexpectedModal)
                fail("the window " + modalName + " was shown modal");
            if (!ctx.boxes.isEmpty())
                fail("a message box was shown: " + ctx.boxes.first().text);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvela-bench: %s: %s\n", qPrintable(f.name), e.what());
        rc = 1;
    }
    // Unloading happens while the hooks are still in place, in case a window asks something. They
    // are removed next because they refer to local variables of this function.
    unloadAll();
    setModalHook(nullptr);
    setMsgBoxResponder(nullptr);
    setShellRecorder(nullptr);
    if (rc == 0) {
        const qint64 peak = ctx.peakKb >= 0 ? ctx.peakKb : peakKb();
        std::printf("%s median %.2f ms min %.2f ms max %.2f ms\n", qPrintable(f.name), median(ms),
                    *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()));
        std::printf("%s peak-rss %.1f MB\n", qPrintable(f.name), double(peak) / 1024.0);
        std::fflush(stdout);
    }
    return rc;
}

} // namespace bench
