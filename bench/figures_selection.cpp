// Figures of the start and the selection window's cascade: the start from the
// hand-off file, then choosing Bern, its water body with the most sites, that
// water body's site with the most surveys, and that site's survey list.
#include "bench/Auswahl.h"
#include "bench/Bench.h"
#include "common/modCommon.h"
#include "data/DataSource.h"
#include "selection/Auswahl.h"
#include "selection/DatenbankStart.h"
#include "selection/frmAuswahl.h"
#include "selection/frmSprachwahl.h"
#include "toolkit/Dialogs.h"
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace bench {
namespace {

const QString Kanton = QStringLiteral("Bern");

// What the figures choose, found in the database once.
struct Targets {
    qint64 gewId = 0;
    QString gewName, velmar, gewNrKt;
    int sites = 0;          // of Bern's entry of that water body
    qint64 usId = 0;
    QString usNr, datum;    // the site with the most surveys and its newest date as the list shows it
    QDate neuestes;         // that date
    int surveys = 0;
    QString otherGewName;   // another water body of Bern, to come from
    QString otherUsNr;      // another site of the big water body, to come from
};

std::optional<Targets>& cached()
{
    static std::optional<Targets> t;
    return t;
}

// The first row of a query, read through the program's own data source.
QVariantList firstRow(Context& ctx, const QString& sql, const QVariantList& params)
{
    DataSource ds("bench");
    ds.SetDatabaseName(ctx.dbPath);
    ds.SetRecordSource(sql, params);
    ds.Refresh();
    QVariantList out;
    for (int i = 0; i < ds.FieldCount(); ++i)
        out.append(ds.Eof() ? QVariant() : ds.Value(i));
    return out;
}

const Targets& targets(Context& ctx)
{
    if (cached())
        return *cached();
    Database& db = ctx.db();
    Targets t;
    const QVariantList big = firstRow(ctx,
        "SELECT k.GewKtID, g.GewID, g.GewName, g.GewNrVELMAR, k.GewNrKt, count(u.UsID) AS n FROM tblGewKt k JOIN tblGewaesser g ON g.GewID = k.GewID "
        "JOIN tblUntersuchungsstelle u ON u.UsGewKtID = k.GewKtID JOIN tblKanton kt ON kt.KtNr = k.KtNr "
        "WHERE kt.KtName = ?1 GROUP BY k.GewKtID ORDER BY n DESC, k.GewKtID LIMIT 1",
        {Kanton});
    expect(big[0].isValid(), "no water body of Bern has sites");
    const qint64 gewKtId = big[0].toLongLong();
    t.gewId = big[1].toLongLong();
    t.gewName = big[2].toString();
    t.velmar = QString::number(big[3].toLongLong());
    t.gewNrKt = big[4].toString();
    t.sites = big[5].toInt();
    expect(db.scalar("SELECT count(*) FROM tblGewKt k JOIN tblGewaesser g ON g.GewID = k.GewID JOIN tblKanton kt "
                     "ON kt.KtNr = k.KtNr WHERE kt.KtName = ?1 AND g.GewName = ?2",
                     {Kanton, t.gewName}).toInt() == 1,
           "Bern's biggest water body shares its name: the number chooser would open");
    expect(big[3].toLongLong() > 0 || !t.gewNrKt.isEmpty(), "Bern's biggest water body has no number to restore");

    const QVariantList site = firstRow(ctx,
        "SELECT u.UsID, u.UsNr, count(e.ErhebungID) AS n, max(e.Datum) "
        "FROM tblUntersuchungsstelle u JOIN tblErhebung e ON e.UsID = u.UsID WHERE u.UsGewKtID = ?1 "
        "GROUP BY u.UsID ORDER BY n DESC, u.UsID LIMIT 1",
        {gewKtId});
    expect(site[0].isValid(), "Bern's biggest water body has no surveys");
    t.usId = site[0].toLongLong();
    t.usNr = site[1].toString();
    t.surveys = site[2].toInt();
    t.neuestes = QDate::fromString(site[3].toString().left(10), Qt::ISODate);
    t.datum = DatumText(t.neuestes);

    t.otherGewName = db.scalar(
        "SELECT g.GewName FROM tblGewKt k JOIN tblGewaesser g ON g.GewID = k.GewID JOIN tblKanton kt ON kt.KtNr = k.KtNr "
        "WHERE kt.KtName = ?1 AND k.GewKtID <> ?2 AND k.GewKtStatus IN (1, 2, 3) "
        "AND EXISTS (SELECT 1 FROM tblUntersuchungsstelle u WHERE u.UsGewKtID = k.GewKtID) "
        "AND (SELECT count(*) FROM tblGewKt k2 JOIN tblGewaesser g2 ON g2.GewID = k2.GewID "
        "     WHERE k2.KtNr = k.KtNr AND g2.GewName = g.GewName) = 1 "
        "ORDER BY k.GewKtID LIMIT 1",
        {Kanton, gewKtId}).toString();
    expect(!t.otherGewName.isEmpty(), "Bern has no second water body with sites");
    t.otherUsNr = db.scalar("SELECT UsNr FROM tblUntersuchungsstelle WHERE UsGewKtID = ?1 AND UsID <> ?2 "
                            "ORDER BY UsID LIMIT 1",
                            {gewKtId, t.usId}).toString();
    expect(!t.otherUsNr.isEmpty(), "Bern's biggest water body has a single site");
    cached() = t;
    return *cached();
}

// The hand-off file a quit on that survey leaves (all of it plain ASCII but the
// language-independent texts, so the file's code page does not matter).
void writeHandOff(const Targets& t, const QString& datum)
{
    QFile f(AuswahlDatei());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail("cannot write the hand-off file " + AuswahlDatei());
    for (const QString& line : {QStringLiteral("de"), Kanton, t.velmar, t.gewNrKt, t.usNr, datum})
        f.write(line.toLocal8Bit() + "\r\n");
}

// The start as main runs it: the database file checked and opened, then the
// start-up dialog, which restores the hand-off file and confirms itself.
void openDatabase() { expect(DatenbankPruefen(DatenbankPfad()), "the start refused the database"); }
void showStartDialog() { runHandler([] { frmSprachwahl::instance(); }); }
void start()
{
    openDatabase();
    showStartDialog();
}

void freshStart(Context& ctx)
{
    const Targets& t = targets(ctx);
    unloadAll();
    ResetProgramState();
    writeHandOff(t, t.datum);
}

frmAuswahl& started(Context& ctx)
{
    if (!frmAuswahl::isLoaded() || !frmAuswahl::instance().Visible()) {
        freshStart(ctx);
        start();
    }
    expect(frmAuswahl::isLoaded(), "the start did not load the selection window");
    return frmAuswahl::instance();
}

// The selection window on Bern, with the start-up dialog gone.
frmAuswahl& onBern(Context& ctx)
{
    if (frmSprachwahl::isLoaded())
        frmSprachwahl::instance().Unload();
    frmAuswahl& a = started(ctx);
    if (a.datKanton.Value(1).toString() != Kanton) {
        freshStart(ctx);
        start();
    }
    return frmAuswahl::instance();
}

frmAuswahl& onBigWaterBody(Context& ctx)
{
    frmAuswahl& a = onBern(ctx);
    if (a.datGewName.Value(0).toLongLong() != targets(ctx).gewId)
        a.cboGewName->SetText(targets(ctx).gewName);
    return a;
}


void checkSurveys(Context& ctx)
{
    const Targets& t = targets(ctx);
    frmAuswahl& a = frmAuswahl::instance();
    expect(a.datUntersuchungsstelle.Value(0).toLongLong() == t.usId, "the site with the most surveys is not current");
    expect(a.cboUsDatum->ListCount() == t.surveys,
           QStringLiteral("the survey list holds %1 dates, not %2").arg(a.cboUsDatum->ListCount()).arg(t.surveys));
    expect(a.cboUsDatum->Text() == t.datum, "the newest survey is not selected");
    expect(!a.lblBearbeiter->Caption().isEmpty(), "the survey's field worker is not shown");
}

const Registrar figures(100, {
    // The start after the file's checks, which "open" times.
    {"start",
     [](Context& ctx) {
         freshStart(ctx);
         openDatabase();
     },
     [](Context&) { showStartDialog(); },
     [](Context& ctx) {
         expect(frmAuswahl::isLoaded() && frmAuswahl::instance().Visible(), "the selection window is not shown");
         expect(!frmSprachwahl::isLoaded(), "the start-up dialog did not confirm itself");
         expect(!QFileInfo::exists(AuswahlDatei()), "the hand-off file was not deleted");
         checkSurveys(ctx);
     }},
    {"canton",
     [](Context& ctx) {
         started(ctx);
         // The start-up dialog reopened: it shows itself on the first canton.
         frmSprachwahl& d = frmSprachwahl::instance();
         d.cboKtName->SetListIndex(0);
         expect(d.cboKtName->Text() != Kanton, "Bern is the first canton");
     },
     [](Context&) { frmSprachwahl::instance().cboKtName->SetText(Kanton); },
     [](Context& ctx) {
         frmAuswahl& a = frmAuswahl::instance();
         expect(a.datKanton.Value(1).toString() == Kanton, "Bern is not the current canton");
         const int entries = ctx.db().scalar("SELECT count(*) FROM tblGewKt k JOIN tblKanton kt ON kt.KtNr = k.KtNr "
                                             "WHERE kt.KtName = ?1", {Kanton}).toInt();
         expect(a.datGewName.RecordCount() == entries, "the water bodies of Bern are not all read");
         expect(a.cboGewName->ListIndex() == 0, "the first water body is not selected");
     }},
    {"water-body",
     [](Context& ctx) { onBern(ctx).cboGewName->SetText(targets(ctx).otherGewName); },
     [](Context& ctx) { frmAuswahl::instance().cboGewName->SetText(targets(ctx).gewName); },
     [](Context& ctx) {
         frmAuswahl& a = frmAuswahl::instance();
         expect(a.datGewName.Value(0).toLongLong() == targets(ctx).gewId, "the water body is not current");
         expect(a.cboUsNr->ListCount() == targets(ctx).sites, "its sites are not all listed");
         expect(a.cboUsName->Text() != "(leer)" && a.cboUsDatum->Enabled(), "no site is selected");
     }},
    {"site",
     [](Context& ctx) { onBigWaterBody(ctx).cboUsNr->SetText(targets(ctx).otherUsNr); },
     [](Context& ctx) { frmAuswahl::instance().cboUsNr->SetText(targets(ctx).usNr); },
     checkSurveys},
    // The list as the survey dialog's Ok refreshes it: after a write, so that
    // nothing read before may be kept.
    {"surveys",
     [](Context& ctx) {
         onBigSite(ctx);
         ctx.db().exec("UPDATE tblErhebung SET ErhebungStatus = ErhebungStatus WHERE UsID = ?1", {targets(ctx).usId});
     },
     [](Context&) { frmAuswahl::instance().ErhebungenAktualisieren(); },
     checkSurveys},
});

} // namespace

frmAuswahl& onBigSite(Context& ctx)
{
    frmAuswahl& a = onBigWaterBody(ctx);
    if (a.datUntersuchungsstelle.Value(0).toLongLong() != targets(ctx).usId)
        a.cboUsNr->SetText(targets(ctx).usNr);
    return a;
}

qint64 bigSiteId(Context& ctx) { return targets(ctx).usId; }

void handOffOnBigSite(Context& ctx, const QLocale& locale)
{
    const Targets& t = targets(ctx);
    const QLocale before;
    QLocale::setDefault(locale);
    const QString datum = DatumText(t.neuestes);
    QLocale::setDefault(before);
    writeHandOff(t, datum);
}

} // namespace bench
