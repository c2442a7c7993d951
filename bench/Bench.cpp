/*
 * Times registered figures on a private copy of a database and prints a line for each. Groups of
 * figures enter a rank-ordered registry through Registrar objects; runFigures picks the wanted
 * ones, copies the database into a temporary folder and installs hooks that answer message boxes,
 * modal windows and shell calls through one Context. Each repeat then runs setup, the timed step
 * and check in that order. The hooks refer to runFigures's own variables, so they are taken out
 * before it returns.
 */
#include "bench/Bench.h"
#include "data/Database.h"
#include "selection/modCommon.h"
#include "toolkit/Form.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <sys/resource.h>

namespace bench {
namespace {

std::multimap<int, Figure>& registry()
{
    // Built on first use, since Registrar objects in other files may run before this file's own
    // globals exist.
    static std::multimap<int, Figure> r;
    return r;
}

void processPostedEvents()
{
    // Deleting a window can post new events or deletions, hence more than one pass.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

double median(std::vector<double> v)
{
    // Sorts its own copy; an even count averages the middle two, so 4, 1, 3, 2 gives 2.5.
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double peakRssMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

} // namespace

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
    // Deferred deletions run first, so that windows are gone before the connections they may use
    // are closed.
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
    std::vector<Figure> chosen;
    for (const Figure& f : figures())
        if (only.isEmpty() || only.contains(f.name))
            chosen.push_back(f);
    // An unknown name stops the run with 2 before anything is copied; the later failures return 1.
    for (const QString& name : only)
        if (std::none_of(chosen.begin(), chosen.end(), [&](const Figure& f) { return f.name == name; })) {
            std::fprintf(stderr, "orvela-bench: no figure %s\n", qPrintable(name));
            return 2;
        }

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
            // Only noted here and raised after the check, so the program's own handler returns
            // normally first.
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
    for (const Figure& f : chosen) {
        std::vector<double> ms;
        try {
            for (int r = 0; r < repeat; ++r) {
                // Cleared before setup, so a box shown during setup counts against the figure too.
                ctx.boxes.clear();
                unexpectedModal = false;
                if (f.setup)
                    f.setup(ctx);
                QElapsedTimer t;
                t.start();
                f.step(ctx);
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
            // The first failure ends the whole run: later figures are not timed and the memory
            // line is left out.
            std::fprintf(stderr, "orvela-bench: %s: %s\n", qPrintable(f.name), e.what());
            rc = 1;
            break;
        }
        std::printf("%s median %.2f ms min %.2f ms max %.2f ms\n", qPrintable(f.name), median(ms),
                    *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()));
        std::fflush(stdout);
    }
    // Unloading can still show boxes or windows, so the hooks stay in place until this is done.
    unloadAll();
    setModalHook(nullptr);
    setMsgBoxResponder(nullptr);
    setShellRecorder(nullptr);
    if (rc == 0)
        std::printf("peak-rss %.1f MB\n", peakRssMb());
    return rc;
}

} // namespace bench
