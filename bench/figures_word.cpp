// The Word export: 250 and 1,000 joined survey rows, already read, written as
// protocol sheets into one document file (templates read, sheets filled and
// gathered, each with its own header, the file written).
#include "bench/Bench.h"
#include "bench/Fortschritt.h"
#include "common/OfficeApp.h"
#include "common/modCommon.h"
#include "data/DataSource.h"
#include "reports/ErhebungJoin.h"
#include "reports/ExportWord.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <memory>

namespace bench {
namespace {

// The joined rows of each figure, read once: the figures time the export, not the query.
std::map<int, std::unique_ptr<DataSource>>& quellen()
{
    static std::map<int, std::unique_ptr<DataSource>> q;
    return q;
}

DataSource& quelle(int zeilen) { return *quellen().at(zeilen); }

void vorbereiten(Context& ctx, int zeilen)
{
    auto& q = quellen()[zeilen];
    if (!q || q->DatabaseName() != ctx.dbPath) {
        q = std::make_unique<DataSource>("datAbfrage");
        q->SetDatabaseName(ctx.dbPath);
        q->SetRecordSource(QStringLiteral("SELECT * FROM ") + QLatin1String(ErhebungJoin::FromKlausel) +
                           QStringLiteral(" ORDER BY tblGewaesser.GewName, tblUntersuchungsstelle.UsNr,"
                                          " tblErhebung.Datum LIMIT %1")
                               .arg(zeilen));
        q->Refresh();
    }
    expect(q->RecordCount() > 0, "the database holds no joined survey");
    // The templates the build put beside the program.
    for (const char* k : {"d", "f"}) {
        const QString name = QStringLiteral("/Protokollblatt_def_%1.dotx").arg(k);
        if (!QFileInfo::exists(ctx.folder + name))
            expect(QFile::copy(QStringLiteral(ORVELA_VORLAGEN) + name, ctx.folder + name), "no template " + name);
    }
    gWordApp.reset();
    fortschrittStand().clear();
}

void pruefen(int zeilen)
{
    expect(gWordApp && gWordApp->Documents().size() == 1, "no document was written");
    const QFileInfo datei(gWordApp->Documents().first());
    const int n = quelle(zeilen).RecordCount();
    expect(datei.size() > n * 2000, "the document is too small for its sheets");
    expect(fortschrittStand() == QString::number(n) + QStringLiteral(" / ") + QString::number(n),
           "the progress did not reach the last sheet");
    QDir(datei.path()).removeRecursively();
    gWordApp.reset();
}

Figure figur(const char* name, int zeilen)
{
    return {name, [zeilen](Context& ctx) { vorbereiten(ctx, zeilen); },
            [zeilen](Context&) { ExportWord(quelle(zeilen), QStringLiteral("de"), fortschrittMelden); },
            [zeilen](Context&) { pruefen(zeilen); }};
}

const Registrar figures(310, {figur("word-250", 250), figur("word-1000", 1000)});

} // namespace
} // namespace bench
