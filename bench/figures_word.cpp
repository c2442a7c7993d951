// The Word export: 250 and 1,000 joined survey rows, read beforehand as the
// query window in its Word export form reads them, written as protocol sheets
// into one document file (templates read, sheets filled, each with its own
// header, the file written).
#include "bench/Abfrage.h"
#include "bench/Bench.h"
#include "bench/Fortschritt.h"
#include "common/OfficeApp.h"
#include "common/modCommon.h"
#include "reports/ExportWord.h"
#include "reports/frmOutput.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace bench {
namespace {

constexpr int WordModus = 2;

void vorbereiten(Context& ctx, int zeilen)
{
    exportAbfrage(ctx, WordModus, zeilen);
    // The templates the build put beside the program.
    for (const char* k : {"d", "f"}) {
        const QString name = QStringLiteral("/Protokollblatt_def_%1.dotx").arg(k);
        if (!QFileInfo::exists(ctx.folder + name))
            expect(QFile::copy(QStringLiteral(ORVELA_VORLAGEN) + name, ctx.folder + name), "no template " + name);
    }
    gWordApp.reset();
    fortschrittStand().clear();
}

void pruefen()
{
    expect(gWordApp && gWordApp->Documents().size() == 1, "no document was written");
    const QFileInfo datei(gWordApp->Documents().first());
    const int n = frmOutput::instance().datAbfrage.RecordCount();
    expect(datei.size() > n * 2000, "the document is too small for its sheets");
    expect(fortschrittStand() == QString::number(n) + QStringLiteral(" / ") + QString::number(n),
           "the progress did not reach the last sheet");
    QDir(datei.path()).removeRecursively();
    gWordApp.reset();
}

Figure figur(const char* name, int zeilen)
{
    return {name, [zeilen](Context& ctx) { vorbereiten(ctx, zeilen); },
            [](Context&) { ExportWord(frmOutput::instance().datAbfrage, QStringLiteral("de"), fortschrittMelden); },
            [](Context&) { pruefen(); }};
}

const Registrar figures(310, {figur("word-250", 250), figur("word-1000", 1000)});

} // namespace
} // namespace bench
