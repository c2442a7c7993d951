// The query window: a refresh after a filter change over the biggest canton's
// surveys, all its water bodies chosen (the bounds query, then the survey
// list read whole and counted, the grid shown anew).
#include "bench/Bench.h"
#include "data/DataSource.h"
#include "reports/frmOutput.h"
#include "selection/frmAuswahl.h"
#include "selection/frmSprachwahl.h"
#include "selection/modCommon.h"
#include <QFile>

namespace bench {
namespace {

// The canton with the most surveys, and a survey of it to start on.
struct Ziel {
    QString kanton, velmar, gewNrKt, usNr, datum;
    int erhebungen = 0;  // the canton's surveys in the joined list
};

const Ziel& ziel(Context& ctx)
{
    static std::optional<Ziel> z;
    static QString fuer;
    if (z && fuer == ctx.dbPath)
        return *z;
    Database& db = ctx.db();
    const QString join = QStringLiteral(
        "FROM tblErhebung e JOIN tblBearbeiter b ON b.BearbeiterNr = e.BearbeiterNr "
        "JOIN tblUntersuchungsstelle u ON u.UsID = e.UsID JOIN tblGewKt k ON k.GewKtID = u.UsGewKtID "
        "JOIN tblGewaesser g ON g.GewID = k.GewID JOIN tblKanton kt ON kt.KtNr = k.KtNr ");
    Ziel t;
    const qint64 kt = db.scalar("SELECT k.KtNr " + join + "GROUP BY k.KtNr ORDER BY count(*) DESC LIMIT 1").toLongLong();
    expect(kt > 0, "the database holds no survey");
    t.kanton = db.scalar("SELECT KtName FROM tblKanton WHERE KtNr = ?1", {kt}).toString();
    t.erhebungen = db.scalar("SELECT count(*) " + join + "WHERE k.KtNr = ?1", {kt}).toInt();
    // A survey whose water body has a number the hand-off file can restore it by.
    DataSource ds("bench");
    ds.SetDatabaseName(ctx.dbPath);
    ds.SetRecordSource("SELECT g.GewNrVELMAR, k.GewNrKt, u.UsNr, max(e.Datum) " + join +
                           "WHERE k.KtNr = ?1 AND (g.GewNrVELMAR > 0 OR k.GewNrKt <> '') "
                           "GROUP BY u.UsID ORDER BY count(*) DESC LIMIT 1",
                       {kt});
    ds.Refresh();
    expect(!ds.Eof(), "no survey of the canton can be restored");
    t.velmar = QString::number(ds.Value(0).toLongLong());
    t.gewNrKt = ds.Value(1).toString();
    t.usNr = ds.Value(2).toString();
    t.datum = DatumText(QDate::fromString(ds.Value(3).toString().left(10), Qt::ISODate));
    z = t;
    fuer = ctx.dbPath;
    return *z;
}

// The program started on that survey (as a quit there left it) and the query
// window open over all the canton's water bodies.
frmOutput& abfrageOffen(Context& ctx)
{
    const Ziel& t = ziel(ctx);
    if (frmOutput::isLoaded() && frmOutput::instance().Visible() && frmOutput::instance().optGewaesser(1).Value())
        return frmOutput::instance();
    unloadAll();
    ResetProgramState();
    QFile f(AuswahlDatei());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail("cannot write the hand-off file " + AuswahlDatei());
    for (const QString& zeile : {QStringLiteral("de"), t.kanton, t.velmar, t.gewNrKt, t.usNr, t.datum})
        f.write(zeile.toLocal8Bit() + "\r\n");
    f.close();
    Database::open(DatenbankPfad());
    runHandler([] { frmSprachwahl::instance(); });
    expect(frmAuswahl::isLoaded() && !frmSprachwahl::isLoaded(), "the start did not restore the survey");
    gAusgabeZiel = 1;
    frmOutput& q = frmOutput::instance();
    q.Show();
    q.optGewaesser(1).SetValue(true);
    return q;
}

const Registrar figures(400, {
    {"query-refresh",
     [](Context& ctx) { abfrageOffen(ctx).optErhebungen(2).SetValue(true); },
     [](Context&) { frmOutput::instance().optErhebungen(0).SetValue(true); },
     [](Context& ctx) {
         const frmOutput& q = frmOutput::instance();
         const int n = ziel(ctx).erhebungen;
         expect(q.datAbfrage.RecordCount() == n,
                QStringLiteral("%1 surveys listed, not the canton's %2").arg(q.datAbfrage.RecordCount()).arg(n));
         expect(q.lblAnzahlRecords->Caption().startsWith(QString::number(n) + QLatin1Char(' ')), "the count is not shown");
         expect(q.dgrMissingValues->model()->rowCount() == n, "the grid does not show the list");
     }},
});

} // namespace
} // namespace bench
