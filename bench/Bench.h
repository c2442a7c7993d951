#pragma once
// orvela-bench's figures. A figure is a name, an untimed setup, the timed step
// (the program's own handlers, and the events they post) and an untimed check
// that the step did its work. Each group of figures lives in a file of its own
// (figures_<group>.cpp) and registers itself with a Registrar; see README.md.
#include "toolkit/Dialogs.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

class Database;

namespace bench {

// What a figure finds: a program folder of its own holding a copy of the
// database (the file named on the command line is never written); message
// boxes, modal windows and shell calls are answered and recorded here.
struct Context {
    QString folder;  // the program folder (ProgrammOrdner)
    QString dbPath;  // the database copy in it
    Database& db();  // the program's own connection to the copy

    // Boxes shown since the figure's setup began; each is answered from
    // `answers` (OK or Yes when none is queued). A box left in `boxes` after
    // the check fails the figure: a figure that expects one clears it.
    QList<MsgBoxCall> boxes;
    QList<int> answers;
    // A window shown modal goes to the next of these hooks; with none queued it
    // is unloaded and the figure fails.
    QList<ModalHook> modal;
    QList<ShellCall> shellCalls;  // recorded, never carried out

    // A figure that times another process puts that process's peak memory
    // here (kilobytes); otherwise the figure's own process is measured.
    qint64 peakKb = -1;
};

struct Figure {
    QString name;
    std::function<void(Context&)> setup;  // before each run, untimed (may be empty)
    std::function<void(Context&)> step;   // timed
    std::function<void(Context&)> check;  // after each run, untimed (may be empty)
};

// Registers a group of figures at start-up. Groups run by rank (the program's
// process 50, selection 100, protocol sheet 200, reports 300, query window
// 400), figures in the order given.
struct Registrar {
    Registrar(int rank, std::vector<Figure> group);
};

class Failure : public std::runtime_error {
public:
    explicit Failure(const QString& why) : std::runtime_error(why.toStdString()) {}
};
[[noreturn]] void fail(const QString& why);
void expect(bool condition, const QString& what);

// Every window unloaded and deleted, the database connections closed: the
// program as it is before its start.
void unloadAll();

// The registered figures in their order.
std::vector<Figure> figures();

// The peak resident memory of a running process (its VmHWM), in kilobytes;
// -1 when it cannot be read.
qint64 peakKb(const QString& pid = QStringLiteral("self"));

// Times the figures named in `only` (all when empty), each in a process of its
// own (this program run again with runFigure), so that a figure's memory and
// state are its own. Returns the process's exit code.
int runFigures(const QString& file, int repeat, const QStringList& only);

// Times one figure `repeat` times on a copy of `file` in this process, printing
// its time line and its peak memory. Returns the process's exit code.
int runFigure(const QString& file, int repeat, const QString& name);

// The option that makes orvela-bench run one figure in its own process.
inline constexpr const char* RunFigureOption = "--run-figure";

} // namespace bench
