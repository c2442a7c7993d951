// Figures of the database layer itself: opening the file as the start does
// (the checks that run before the first window), the full check that runs in
// a worker thread meanwhile, and saving one survey row as the sheet does,
// through a data source on the site's surveys.
#include "bench/Auswahl.h"
#include "bench/Bench.h"
#include "data/DataSource.h"
#include "data/FileCheck.h"
#include "selection/DatenbankStart.h"
#include <memory>

namespace bench {
namespace {

struct Save {
    std::unique_ptr<DataSource> ds;
    int flip = 0;
};

Save& save()
{
    static Save s;
    return s;
}

FileVerdict& verdict()
{
    static FileVerdict v;
    return v;
}

const Registrar figures(150, {  // after the selection figures
    {"open",
     [](Context&) { unloadAll(); },
     [](Context& ctx) { expect(DatenbankPruefen(ctx.dbPath), "the start refused the database"); },
     [](Context& ctx) { expect(Database::find(ctx.dbPath) != nullptr, "the connection is not open"); }},
    // What the worker thread runs, here on its own: no connection of the program is open.
    {"check",
     [](Context&) { unloadAll(); },
     [](Context& ctx) { verdict() = checkWholeFile(ctx.dbPath); },
     [](Context&) {
         expect(verdict().kind == FileVerdict::Sound, "the check did not find the file sound: " + verdict().problem);
     }},
    {"survey-save",
     [](Context& ctx) {
         Save& s = save();
         if (!s.ds || !Database::find(ctx.dbPath)) {
             s.ds = std::make_unique<DataSource>("datErhebung");
             s.ds->SetDatabaseName(ctx.dbPath);
             // found among the Aare's sites, not by counting every survey of the file
             const qint64 us = bigSiteId(ctx);
             s.ds->SetRecordSource(QStringLiteral("SELECT * FROM tblErhebung WHERE UsID = %1 ORDER BY Datum DESC").arg(us));
             s.ds->Refresh();
         }
     },
     [](Context&) {
         Save& s = save();
         s.flip = 1 - s.flip;
         s.ds->Edit();
         s.ds->Fields(86).SetValue(1 + s.flip);
         s.ds->Fields(4).SetValue(s.flip ? QStringLiteral("Gespeichert") : QString());
         s.ds->Update();
     },
     [](Context& ctx) {
         Save& s = save();
         const QVariant stored = ctx.db().scalar("SELECT ErhebungStatus FROM tblErhebung WHERE ErhebungID = ?1", {s.ds->Value(0)});
         expect(stored.toInt() == 1 + s.flip, "the survey row was not saved");
     }},
});

} // namespace
} // namespace bench
