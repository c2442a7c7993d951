// The whole start as a user waits for it: the real program run from a program
// folder of its own (the executable linked beside a copy of the database and
// the hand-off file a quit on the big site left) until its first window is on
// screen. The program says so on stderr when Qt's logging rules turn on its
// "orvela.window" category; it is killed afterwards. A file without surveys
// (the one the build ships) has no such site: the program starts there as on
// its first day, without a hand-off file, on its start-up dialog.
#include "bench/Auswahl.h"
#include "bench/Bench.h"
#include "common/modCommon.h"
#include "data/Database.h"
#include "selection/Auswahl.h"
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {
namespace {

constexpr int WartenMs = 120000;  // a start that takes longer has hung (a message box, say)
const QByteArray Gezeigt = "first shown: ";

struct Programm {
    pid_t pid = -1;
    int stderrFd = -1;
    QByteArray ausgabe;      // its stderr up to the line
    QString ersterFenster;  // the window the line names
    QString erwartet;       // the window it must name
    std::vector<std::string> umgebung;
};

Programm& programm()
{
    static Programm p;
    return p;
}

// Ends the program (it holds nothing that must be saved: the start writes
// nothing) and waits for it. True when it was still running.
bool beenden(Programm& p)
{
    bool lief = false;
    if (p.pid > 0) {
        kill(p.pid, SIGKILL);
        int status = 0;
        while (waitpid(p.pid, &status, 0) < 0 && errno == EINTR) {
        }
        lief = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        p.pid = -1;
    }
    if (p.stderrFd >= 0) {
        close(p.stderrFd);
        p.stderrFd = -1;
    }
    return lief;
}

// This process's environment with the window category on and its lines on
// stderr as Qt writes them by default.
std::vector<std::string> umgebung()
{
    std::vector<std::string> out;
    QByteArray regeln;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("QT_LOGGING_RULES=", 0) == 0)
            regeln = QByteArray::fromStdString(v.substr(std::strlen("QT_LOGGING_RULES="))) + ';';
        else if (v.rfind("QT_MESSAGE_PATTERN=", 0) != 0 && v.rfind("QT_FORCE_STDERR_LOGGING=", 0) != 0)
            out.push_back(v);
    }
    out.push_back("QT_LOGGING_RULES=" + (regeln + "orvela.window.info=true").toStdString());
    out.push_back("QT_FORCE_STDERR_LOGGING=1");  // not the journal, also without a terminal
    return out;
}

void vorbereiten(Context& ctx)
{
    Programm& p = programm();
    beenden(p);
    const QString exe = ctx.folder + QStringLiteral("/orvela");
    if (!QFileInfo::exists(exe)) {
        // The program finds its database in the folder of its own file: a link
        // will not do, a hard link or a copy will.
        const QByteArray von = QFile::encodeName(QStringLiteral(ORVELA_PROGRAMM)), nach = QFile::encodeName(exe);
        if (link(von.constData(), nach.constData()) != 0)
            expect(QFile::copy(QStringLiteral(ORVELA_PROGRAMM), exe), "cannot put the program into its folder");
    }
    if (p.umgebung.empty())
        p.umgebung = umgebung();
    if (ctx.db().scalar("SELECT EXISTS (SELECT 1 FROM tblErhebung)").toInt() == 1) {
        handOffOnBigSite(ctx, QLocale::system());  // the program reads dates in the machine's locale
        p.erwartet = QStringLiteral("frmAuswahl");
    } else {
        QFile::remove(AuswahlDatei());
        p.erwartet = QStringLiteral("frmSprachwahl");
    }
    unloadAll();  // the program finds the file free, as a user's start does
    p.ausgabe.clear();
    p.ersterFenster.clear();
}

// Runs the program and reads its stderr until its first window is shown.
void starten(Context& ctx)
{
    Programm& p = programm();
    const std::string exe = QFile::encodeName(ctx.folder + QStringLiteral("/orvela")).toStdString();
    std::vector<char*> argv = {const_cast<char*>(exe.c_str()), nullptr};
    std::vector<char*> envp;
    for (std::string& v : p.umgebung)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        fail("no pipe");
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_adddup2(&aktionen, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&aktionen, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawn(&p.pid, exe.c_str(), &aktionen, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&aktionen);
    close(fds[1]);
    p.stderrFd = fds[0];
    if (rc != 0) {
        p.pid = -1;
        beenden(p);
        fail(QStringLiteral("cannot run the program: %1").arg(QString::fromLocal8Bit(std::strerror(rc))));
    }

    QElapsedTimer seit;
    seit.start();
    for (;;) {
        const int zeile = p.ausgabe.indexOf(Gezeigt);
        if (zeile >= 0) {
            const int ende = p.ausgabe.indexOf('\n', zeile);
            if (ende >= 0) {
                const int von = zeile + int(Gezeigt.size());
                p.ersterFenster = QString::fromLatin1(p.ausgabe.mid(von, ende - von)).trimmed();
                return;
            }
        }
        const qint64 rest = WartenMs - seit.elapsed();
        pollfd pf{p.stderrFd, POLLIN, 0};
        const int bereit = rest > 0 ? poll(&pf, 1, int(rest)) : 0;
        if (bereit < 0 && errno == EINTR)
            continue;
        if (bereit > 0) {
            char buf[4096];
            const ssize_t n = read(p.stderrFd, buf, sizeof buf);
            if (n > 0) {
                p.ausgabe.append(buf, int(n));
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
        }
        // the time is up, or the program closed its stderr
        const bool lief = beenden(p);
        fail((lief ? QStringLiteral("no window was shown; the program said: ")
                   : QStringLiteral("the program ended without a window; it said: ")) +
             QString::fromLocal8Bit(p.ausgabe).trimmed());
    }
}

void pruefen(Context& ctx)
{
    Programm& p = programm();
    const qint64 spitze = peakKb(QString::number(p.pid));
    const bool lief = beenden(p);
    expect(lief, "the program ended by itself after its first window");
    expect(spitze > 0, "the program's peak memory cannot be read");
    ctx.peakKb = std::max(ctx.peakKb, spitze);
    // The selection window first: the start restored the hand-off file and
    // confirmed its own dialog (or, without surveys, the dialog itself).
    expect(p.ersterFenster == p.erwartet, "the first window shown is " + p.ersterFenster + ", not " + p.erwartet);
    expect(!QFileInfo::exists(AuswahlDatei()), "the program did not read the hand-off file");
}

const Registrar figures(50, {  // before the selection figures, whose start it includes
    {"process-start", vorbereiten, starten, pruefen},
});

} // namespace
} // namespace bench
