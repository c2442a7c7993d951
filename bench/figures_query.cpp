// The query window over the biggest canton's surveys, all its water bodies
// chosen: a refresh after a filter change (the bounds query, then the survey
// list read whole and counted, the grid shown anew), and, in the window's
// spreadsheet-export form, a from-date that lists about 10,000 complete
// surveys (the joined rows the export will write, read whole and counted).
#include "bench/Abfrage.h"
#include "bench/Bench.h"
#include "reports/ErhebungJoin.h"
#include "reports/frmOutput.h"
#include <algorithm>

namespace bench {
namespace {

const Registrar figures(400, {
    {"query-refresh",
     [](Context& ctx) { abfrageOffen(ctx, ziel(ctx).gross, 1).optErhebungen(2).SetValue(true); },
     [](Context&) { frmOutput::instance().optErhebungen(0).SetValue(true); },
     [](Context& ctx) {
         const frmOutput& q = frmOutput::instance();
         const int n = ziel(ctx).erhebungen;
         expect(q.datAbfrage.RecordCount() == n,
                QStringLiteral("%1 surveys listed, not the canton's %2").arg(q.datAbfrage.RecordCount()).arg(n));
         expect(q.lblAnzahlRecords->Caption().startsWith(QString::number(n) + QLatin1Char(' ')), "the count is not shown");
         expect(q.dgrMissingValues->model()->rowCount() == n, "the grid does not show the list");
     }},
    // The export form starts on the complete surveys; the from-date is typed
    // and left. Before each run the box is left on the newest date, so that the
    // step's date is a change.
    {"export-rows-10000",
     [](Context& ctx) {
         const Ab& a = ab(ctx, 10000);
         frmOutput& q = abfrageOffen(ctx, ziel(ctx).klein, 3, a.neuestes);
         q.txtDatumVon->SetText(a.neuestes);
         q.txtDatumVon_LostFocus();
         q.txtDatumVon->SetText(a.von);
     },
     [](Context&) { frmOutput::instance().txtDatumVon_LostFocus(); },
     [](Context& ctx) {
         const frmOutput& q = frmOutput::instance();
         const int n = ab(ctx, 10000).zeilen;
         expect(n >= std::min(10000, ab(ctx, 10000).alle), "the from-date lists fewer than 10,000 surveys");
         expect(q.datAbfrage.RecordCount() == n,
                QStringLiteral("%1 surveys listed, not the %2 since %3").arg(q.datAbfrage.RecordCount()).arg(n).arg(ab(ctx, 10000).von));
         expect(q.datAbfrage.FieldCount() == ErhebungJoin::Spaltenzahl, "the rows are not the joined rows the export writes");
         expect(q.lblAnzahlRecords->Caption().startsWith(QString::number(n) + QLatin1Char(' ')), "the count is not shown");
         expect(q.cmdEdit->Enabled(), "the export cannot be started");
     }},
});

} // namespace
} // namespace bench
