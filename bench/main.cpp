// orvela-bench: makes a large realistic database, or times the program's own
// paths on one. See README.md in this folder.
#include "bench/Bench.h"
#include "bench/Generator.h"
#include "protocol/frmProtokollblatt.h"
#include "selection/frmAuswahl.h"
#include <QApplication>
#include <QLocale>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char* const Usage =
    "usage: orvela-bench --make-db FILE [--surveys N] [--seed S] [--until YYYY-MM-DD]\n"
    "       orvela-bench FILE [--repeat R] [--figure NAME]...\n"
    "       orvela-bench --list\n";

// Returns the exit code as well as printing, so main can end a bad command line with `return
// usage()`; 2 keeps it apart from the 1 of a database that could not be made.
int usage()
{
    std::fputs(Usage, stderr);
    return 2;
}

// Accepts a text only when the whole of it is a decimal number of at least `min`. On failure `out`
// is left untouched, so the default in main survives until a good value replaces it.
bool number(const char* text, long long min, long long& out)
{
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    // `*end` catches trailing characters ("20x" stops at the x); `end == text` catches an empty
    // argument, where nothing was converted and `*end` is already the terminator. With `min` 1,
    // "0" converts but is refused as too small.
    if (!end || *end || end == text || v < min)
        return false;
    out = v;
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QString makeDb, file;
    long long surveys = 100000, seed = 1, repeat = 20;
    QString until;
    QStringList only;
    QString one;  // in a process of its own, run for the parent
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that needs a value but stands last fails its test below; as it begins with
        // "--" it is not taken for the file either, and so ends in usage().
        const bool hasValue = i + 1 < argc;
        if (a == "--make-db" && hasValue)
            makeDb = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--surveys" && hasValue) {
            if (!number(argv[++i], 0, surveys))
                return usage();
        } else if (a == "--seed" && hasValue) {
            if (!number(argv[++i], 0, seed))
                return usage();
        } else if (a == "--until" && hasValue)
            until = QString::fromLatin1(argv[++i]);
        else if (a == "--repeat" && hasValue) {
            if (!number(argv[++i], 1, repeat))
                return usage();
        } else if (a == "--figure" && hasValue)
            only.append(QString::fromLatin1(argv[++i]));
        else if (a == bench::RunFigureOption && hasValue)
            one = QString::fromLatin1(argv[++i]);
        else if (a == "--list")
            list = true;
        else if (a.rfind("--", 0) != 0 && file.isEmpty())
            file = QString::fromLocal8Bit(argv[i]);
        else
            return usage();
    }

    // Answered before a file is asked for and before any application object exists; it also wins
    // over the other options given with it.
    if (list) {
        for (const bench::Figure& f : bench::figures())
            std::printf("%s\n", qPrintable(f.name));
        return 0;
    }

    if (!makeDb.isEmpty()) {
        if (!file.isEmpty())
            return usage();
        // Making a database shows no window, so the core application is enough and no platform
        // plugin is loaded.
        QCoreApplication app(argc, argv);
        bench::MakeOptions o;
        o.path = makeDb;
        // Limited while still a long long, so the narrowing to int cannot overflow: 20000000 asked
        // for becomes 10000000.
        o.surveys = int(std::min<long long>(surveys, 10000000));
        o.seed = std::uint64_t(seed);
        if (!until.isEmpty())
            o.until = QDate::fromString(until, Qt::ISODate);
        try {
            const bench::MakeSummary s = bench::makeDatabase(o);
            std::printf("water bodies %d (cantonal entries %d, in Bern %d); sites %d (%d on one water body); "
                        "field workers %d; surveys %d (%d at one site)\n",
                        s.waterBodies, s.entries, s.bernEntries, s.sites, s.mostSitesOnOne, s.workers, s.surveys,
                        s.mostSurveysAtOne);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "orvela-bench: %s\n", e.what());
            return 1;
        }
        return 0;
    }

    // RunFigureOption names the single figure of a child process, while --figure is the parent's
    // choice of several; the two together are refused.
    if (file.isEmpty() || (!one.isEmpty() && !only.isEmpty()))
        return usage();
    // The program's own windows, without a screen (also in each figure's process).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (one.isEmpty())
        return bench::runFigures(file, int(repeat), only);

    // Must come after QT_QPA_PLATFORM is set, because Qt picks its platform plugin in this
    // constructor.
    QApplication app(argc, argv);
    // Otherwise Qt would ask the application to quit as soon as the last visible window closes,
    // even with repeats still to run.
    app.setQuitOnLastWindowClosed(false);
    // Dates as a Swiss user sees them, whatever the machine's locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland));
    // The windows meet through the seams their libraries register, as in the program.
    AuswahlAnmelden();
    ProtokollblattAnmelden();
    return bench::runFigure(file, int(repeat), one);
}
