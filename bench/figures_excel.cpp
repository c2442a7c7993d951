// The overview-table export: 10,000 joined survey rows, already read, written
// into a workbook file (rows, headers and their look-ups, widths, borders).
#include "bench/Bench.h"
#include "bench/Fortschritt.h"
#include "common/OfficeApp.h"
#include "common/modCommon.h"
#include "data/DataSource.h"
#include "reports/ErhebungJoin.h"
#include "reports/ExportExcel.h"
#include <QDir>
#include <QFileInfo>
#include <memory>

namespace bench {
namespace {

constexpr int Zeilen = 10000;

// The joined rows, read once: the figure times the export, not the query.
struct Quellen {
    DataSource erhebungen{"datAbfrage"};
    DataSource parameter{"datParameters"};
};
std::unique_ptr<Quellen>& quellen()
{
    static std::unique_ptr<Quellen> q;
    return q;
}

void vorbereiten(Context& ctx)
{
    if (!quellen() || quellen()->erhebungen.DatabaseName() != ctx.dbPath) {
        auto q = std::make_unique<Quellen>();
        q->erhebungen.SetDatabaseName(ctx.dbPath);
        q->erhebungen.SetRecordSource(QStringLiteral("SELECT * FROM ") + QLatin1String(ErhebungJoin::FromKlausel)
                                      + QStringLiteral(" ORDER BY tblGewaesser.GewName, tblUntersuchungsstelle.UsNr,"
                                                       " tblErhebung.Datum LIMIT %1")
                                            .arg(Zeilen));
        q->erhebungen.Refresh();
        q->parameter.SetDatabaseName(ctx.dbPath);
        quellen() = std::move(q);
    }
    // a small database (the test's) gives what it holds
    expect(quellen()->erhebungen.RecordCount() > 0, "the database holds no joined survey");
    gExcelApp.reset();
    fortschrittStand().clear();
}

void pruefen(Context&)
{
    expect(gExcelApp && gExcelApp->Documents().size() == 1, "no workbook was written");
    const QFileInfo datei(gExcelApp->Documents().first());
    const QString n = QString::number(quellen()->erhebungen.RecordCount());
    expect(datei.size() > quellen()->erhebungen.RecordCount() * 10, "the workbook is too small for its rows");
    expect(fortschrittStand() == n + QStringLiteral(" / ") + n, "the progress did not reach the last row");
    QDir(datei.path()).removeRecursively();
    gExcelApp.reset();
}

const Registrar figures(300, {
    {"excel-10000", vorbereiten,
     [](Context&) { ExportExcel(quellen()->erhebungen, quellen()->parameter, QStringLiteral("de"), fortschrittMelden); },
     pruefen},
});

} // namespace
} // namespace bench
