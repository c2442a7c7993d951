// The overview-table export: 10,000 joined survey rows, read beforehand as the
// query window in its spreadsheet export form reads them, written into a
// workbook file (rows, headers and their look-ups, widths, borders).
#include "bench/Abfrage.h"
#include "bench/Bench.h"
#include "bench/Fortschritt.h"
#include "common/OfficeApp.h"
#include "common/modCommon.h"
#include "reports/ExportExcel.h"
#include "reports/frmOutput.h"
#include <QDir>
#include <QFileInfo>

namespace bench {
namespace {

constexpr int ExcelModus = 3;
constexpr int Zeilen = 10000;

void vorbereiten(Context& ctx)
{
    exportAbfrage(ctx, ExcelModus, Zeilen);
    gExcelApp.reset();
    fortschrittStand().clear();
}

void pruefen(Context&)
{
    expect(gExcelApp && gExcelApp->Documents().size() == 1, "no workbook was written");
    const QFileInfo datei(gExcelApp->Documents().first());
    const int n = frmOutput::instance().datAbfrage.RecordCount();
    expect(datei.size() > n * 10, "the workbook is too small for its rows");
    expect(fortschrittStand() == QString::number(n) + QStringLiteral(" / ") + QString::number(n),
           "the progress did not reach the last row");
    QDir(datei.path()).removeRecursively();
    gExcelApp.reset();
}

const Registrar figures(300, {
    {"excel-10000", vorbereiten,
     [](Context&) {
         frmOutput& q = frmOutput::instance();
         ExportExcel(q.datAbfrage, q.datParameters, QStringLiteral("de"), fortschrittMelden);
     },
     pruefen},
});

} // namespace
} // namespace bench
