// The query window over the biggest canton's surveys, all its water bodies
// chosen: a refresh after a filter change (the bounds query, then the survey
// list read whole and counted, the grid shown anew), and, in the window's
// spreadsheet-export form, a from-date that lists about 10,000 complete
// surveys (the joined rows the export will write, read whole and counted).
#include "bench/Bench.h"
#include "common/modCommon.h"
#include "data/DataSource.h"
#include "reports/ErhebungJoin.h"
#include "reports/frmOutput.h"
#include "selection/Auswahl.h"
#include "selection/frmAuswahl.h"
#include "selection/frmSprachwahl.h"
#include <QFile>
#include <algorithm>
#include <optional>

namespace bench {
namespace {

const QString Join = QStringLiteral(
    "FROM tblErhebung e JOIN tblBearbeiter b ON b.BearbeiterNr = e.BearbeiterNr "
    "JOIN tblUntersuchungsstelle u ON u.UsID = e.UsID JOIN tblGewKt k ON k.GewKtID = u.UsGewKtID "
    "JOIN tblGewaesser g ON g.GewID = k.GewID JOIN tblKanton kt ON kt.KtNr = k.KtNr ");

// A site's newest survey, as a hand-off file names it.
struct Stelle {
    QString velmar, gewNrKt, usNr, datum;
};

// The canton with the most surveys, and two surveys of it to start on: at its
// site with the most surveys, and on its water body with the fewest (where the
// export form, which opens on the selection's water body, lists little).
struct Ziel {
    qint64 ktNr = 0;
    QString kanton;
    Stelle gross, klein;
    int erhebungen = 0;  // the canton's surveys in the joined list
};

const Ziel& ziel(Context& ctx)
{
    static std::optional<Ziel> z;
    static QString fuer;
    if (z && fuer == ctx.dbPath)
        return *z;
    Database& db = ctx.db();
    const QString& join = Join;
    Ziel t;
    const qint64 kt = db.scalar("SELECT k.KtNr " + join + "GROUP BY k.KtNr ORDER BY count(*) DESC LIMIT 1").toLongLong();
    expect(kt > 0, "the database holds no survey");
    t.ktNr = kt;
    t.kanton = db.scalar("SELECT KtName FROM tblKanton WHERE KtNr = ?1", {kt}).toString();
    t.erhebungen = db.scalar("SELECT count(*) " + join + "WHERE k.KtNr = ?1", {kt}).toInt();
    // Surveys whose water body has a number the hand-off file can restore it by.
    const auto stelle = [&](const QString& reihenfolge) {
        DataSource ds("bench");
        ds.SetDatabaseName(ctx.dbPath);
        ds.SetRecordSource("SELECT g.GewNrVELMAR, k.GewNrKt, u.UsNr, max(e.Datum) " + join +
                               "WHERE k.KtNr = ?1 AND (g.GewNrVELMAR > 0 OR k.GewNrKt <> '') "
                               "GROUP BY u.UsID ORDER BY " + reihenfolge + " LIMIT 1",
                           {kt});
        ds.Refresh();
        expect(!ds.Eof(), "no survey of the canton can be restored");
        return Stelle{QString::number(ds.Value(0).toLongLong()), ds.Value(1).toString(), ds.Value(2).toString(),
                      DatumText(QDate::fromString(ds.Value(3).toString().left(10), Qt::ISODate))};
    };
    t.gross = stelle(QStringLiteral("count(*) DESC"));
    t.klein = stelle(QStringLiteral("(SELECT count(*) FROM tblErhebung e2 JOIN tblUntersuchungsstelle u2 ON "
                                    "u2.UsID = e2.UsID WHERE u2.UsGewKtID = k.GewKtID), u.UsID"));
    z = t;
    fuer = ctx.dbPath;
    return *z;
}

// The program started on a survey of that canton (as a quit there left it)
// and the query window open over all the canton's water bodies, in the form of
// `ausgabeZiel` (1 browse, 3 spreadsheet export); with `abDatum`, that
// from-date is typed and left first, so that choosing all water bodies lists
// only what follows it.
frmOutput& abfrageOffen(Context& ctx, const Stelle& t, int ausgabeZiel, const QString& abDatum = QString())
{
    const QString kanton = ziel(ctx).kanton;
    if (frmOutput::isLoaded() && frmOutput::instance().Visible() && frmOutput::instance().optGewaesser(1).Value() &&
        AbfrageModus() == ausgabeZiel)
        return frmOutput::instance();
    unloadAll();
    ResetProgramState();
    QFile f(AuswahlDatei());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail("cannot write the hand-off file " + AuswahlDatei());
    for (const QString& zeile : {QStringLiteral("de"), kanton, t.velmar, t.gewNrKt, t.usNr, t.datum})
        f.write(zeile.toLocal8Bit() + "\r\n");
    f.close();
    Database::open(DatenbankPfad());
    runHandler([] { frmSprachwahl::instance(); });
    expect(frmAuswahl::isLoaded() && !frmSprachwahl::isLoaded(), "the start did not restore the survey");
    gAusgabeZiel = quint8(ausgabeZiel);
    frmOutput& q = frmOutput::instance();
    q.Show();
    if (!abDatum.isEmpty()) {
        q.txtDatumVon->SetText(abDatum);
        q.txtDatumVon_LostFocus();
    }
    q.optGewaesser(1).SetValue(true);
    return q;
}

// The from-date of the export: the date of the canton's 10,000th newest
// complete survey (the oldest when it has fewer), and what it lists.
struct Ab {
    QString von, neuestes;  // as the date boxes show them
    int zeilen = 0;
    int alle = 0;  // the canton's complete surveys
};

const Ab& ab(Context& ctx)
{
    static std::optional<Ab> a;
    if (a)
        return *a;
    constexpr int Zeilen = 10000;
    Database& db = ctx.db();
    const qint64 kt = ziel(ctx).ktNr;
    const QString vollstaendig = Join + QStringLiteral("WHERE k.KtNr = ?1 AND e.ErhebungStatus > 1 ");
    QString von = db.scalar("SELECT e.Datum " + vollstaendig + "ORDER BY e.Datum DESC LIMIT 1 OFFSET ?2", {kt, Zeilen - 1})
                      .toString();
    if (von.isEmpty())  // a small database (the test's) gives what it holds
        von = db.scalar("SELECT min(e.Datum) " + vollstaendig, {kt}).toString();
    expect(!von.isEmpty(), "the canton has no complete survey");
    Ab t;
    t.alle = db.scalar("SELECT count(*) " + vollstaendig, {kt}).toInt();
    t.zeilen = db.scalar("SELECT count(*) " + vollstaendig + "AND e.Datum >= ?2", {kt, von.left(10)}).toInt();
    const auto text = [](const QString& iso) { return DatumText(QDate::fromString(iso.left(10), Qt::ISODate)); };
    t.von = text(von);
    t.neuestes = text(db.scalar("SELECT max(e.Datum) " + vollstaendig, {kt}).toString());
    a = t;
    return *a;
}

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
         const Ab& a = ab(ctx);
         frmOutput& q = abfrageOffen(ctx, ziel(ctx).klein, 3, a.neuestes);
         q.txtDatumVon->SetText(a.neuestes);
         q.txtDatumVon_LostFocus();
         q.txtDatumVon->SetText(a.von);
     },
     [](Context&) { frmOutput::instance().txtDatumVon_LostFocus(); },
     [](Context& ctx) {
         const frmOutput& q = frmOutput::instance();
         const int n = ab(ctx).zeilen;
         expect(n >= std::min(10000, ab(ctx).alle), "the from-date lists fewer than 10,000 surveys");
         expect(q.datAbfrage.RecordCount() == n,
                QStringLiteral("%1 surveys listed, not the %2 since %3").arg(q.datAbfrage.RecordCount()).arg(n).arg(ab(ctx).von));
         expect(q.datAbfrage.FieldCount() == ErhebungJoin::Spaltenzahl, "the rows are not the joined rows the export writes");
         expect(q.lblAnzahlRecords->Caption().startsWith(QString::number(n) + QLatin1Char(' ')), "the count is not shown");
         expect(q.cmdEdit->Enabled(), "the export cannot be started");
     }},
});

} // namespace
} // namespace bench
