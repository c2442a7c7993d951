#pragma once
// orvela-bench --make-db: a large, realistic database made through the
// program's own schema and seed.
#include <QDate>
#include <QString>
#include <cstdint>

namespace bench {

struct MakeOptions {
    QString path;                        // must not exist yet
    int surveys = 100000;
    std::uint64_t seed = 1;
    QDate until = QDate::currentDate();  // newest possible survey date
};

// What was written, for the summary line.
struct MakeSummary {
    int waterBodies = 0;
    int entries = 0;        // cantonal entries (tblGewKt)
    int bernEntries = 0;
    int sites = 0;
    int mostSitesOnOne = 0; // sites of the biggest cantonal entry (Bern's "Aare")
    int workers = 0;
    int surveys = 0;
    int mostSurveysAtOne = 0;
};

// Creates the file with the program's schema and seed, then fills it in one
// transaction. The same options give the same file. Throws std::runtime_error.
MakeSummary makeDatabase(const MakeOptions& options);

} // namespace bench
