/*
 * Picks from the database copy the canton, sites and from-date that the query and export figures
 * work on, and brings the query window into the state they time. The choices come from short SQL
 * look-ups on a separate connection: ziel() finds the canton and its two start surveys, ab()
 * builds on that canton's number, and abfrageOffen() writes a survey to the hand-off file before
 * it starts the program on it. exportAbfrage() chains all three and compares the window's row
 * count with the one SQL gave. Both look-up results stay in function statics, so they rely on
 * surveys that do not change between runs.
 */
#include "bench/Abfrage.h"
#include "common/modCommon.h"
#include "reports/frmOutput.h"
#include "selection/Auswahl.h"
#include "selection/frmAuswahl.h"
#include "selection/frmSprachwahl.h"
#include <QFile>
#include <map>
#include <optional>
#include <sqlite3.h>

namespace bench {

namespace {

// The bench's own look-ups of what the figures choose, on a read-only
// connection of their own with SQLite's small default cache, closed when they
// are done: the program's connection and its cache then hold only what the
// figure's own work reads, whatever the size of the file.
class Nachschlagen {
public:
    explicit Nachschlagen(const QString& pfad)
    {
        if (sqlite3_open_v2(QFile::encodeName(pfad).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            fail("cannot read " + pfad);
    }
    ~Nachschlagen() { sqlite3_close(m_db); }
    Nachschlagen(const Nachschlagen&) = delete;
    Nachschlagen& operator=(const Nachschlagen&) = delete;

    // The first row of a query with its ?1, ?2 ... bound; empty when it has none.
    QVariantList zeile(const QString& sql, const QVariantList& werte = {})
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            fail(QStringLiteral("look-up refused: %1 (%2)").arg(QString::fromUtf8(sqlite3_errmsg(m_db)), sql));
        for (int i = 0; i < werte.size(); ++i) {
            // SQLite counts parameters from 1, so werte[0] goes to ?1. SQLITE_TRANSIENT makes
            // SQLite copy the text, which it must, because the UTF-8 bytes are a temporary that is
            // gone after this statement.
            if (werte[i].typeId() == QMetaType::QString)
                sqlite3_bind_text(st, i + 1, werte[i].toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_int64(st, i + 1, werte[i].toLongLong());
        }
        QVariantList z;
        if (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER: z << QVariant(qint64(sqlite3_column_int64(st, i))); break;
                case SQLITE_FLOAT: z << QVariant(sqlite3_column_double(st, i)); break;
                case SQLITE_NULL: z << QVariant(); break;
                default: z << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
                }
            }
        sqlite3_finalize(st);
        return z;
    }
    // An empty row gives an invalid QVariant, which reads as 0 or as an empty string; the callers
    // test for those values to notice that nothing was found.
    QVariant wert(const QString& sql, const QVariantList& werte = {}) { return zeile(sql, werte).value(0); }

private:
    sqlite3* m_db = nullptr;
};

} // namespace

const QString Join = QStringLiteral(
    "FROM tblErhebung e JOIN tblBearbeiter b ON b.BearbeiterNr = e.BearbeiterNr "
    "JOIN tblUntersuchungsstelle u ON u.UsID = e.UsID JOIN tblGewKt k ON k.GewKtID = u.UsGewKtID "
    "JOIN tblGewaesser g ON g.GewID = k.GewID JOIN tblKanton kt ON kt.KtNr = k.KtNr ");

const Ziel& ziel(Context& ctx)
{
    static std::optional<Ziel> z;
    static QString fuer;
    // The result is kept per database path; the reference handed out stays good until a call with
    // another path replaces it.
    if (z && fuer == ctx.dbPath)
        return *z;
    Nachschlagen db(ctx.dbPath);
    const QString& join = Join;
    Ziel t;
    const qint64 kt = db.wert("SELECT k.KtNr " + join + "GROUP BY k.KtNr ORDER BY count(*) DESC LIMIT 1").toLongLong();
    expect(kt > 0, "the database holds no survey");
    t.ktNr = kt;
    t.kanton = db.wert("SELECT KtName FROM tblKanton WHERE KtNr = ?1", {kt}).toString();
    t.erhebungen = db.wert("SELECT count(*) " + join + "WHERE k.KtNr = ?1", {kt}).toInt();
    // Surveys whose water body has a number the hand-off file can restore it by.
    const auto stelle = [&](const QString& reihenfolge) {
        // Grouping by site makes max(e.Datum) the date of its newest survey. A Null in GewNrVELMAR
        // passes if GewNrKt has text, and is then written as "0".
        const QVariantList z = db.zeile("SELECT g.GewNrVELMAR, k.GewNrKt, u.UsNr, max(e.Datum) " + join +
                                            "WHERE k.KtNr = ?1 AND (g.GewNrVELMAR > 0 OR k.GewNrKt <> '') "
                                            "GROUP BY u.UsID ORDER BY " + reihenfolge + " LIMIT 1",
                                        {kt});
        expect(!z.isEmpty(), "no survey of the canton can be restored");
        return Stelle{QString::number(z[0].toLongLong()), z[1].toString(), z[2].toString(),
                      DatumText(QDate::fromString(z[3].toString().left(10), Qt::ISODate))};
    };
    t.gross = stelle(QStringLiteral("count(*) DESC"));
    // Orders by the number of surveys on the whole water body entry, so all sites of one entry
    // tie; the site key then settles which comes first.
    t.klein = stelle(QStringLiteral("(SELECT count(*) FROM tblErhebung e2 JOIN tblUntersuchungsstelle u2 ON "
                                    "u2.UsID = e2.UsID WHERE u2.UsGewKtID = k.GewKtID), u.UsID"));
    z = t;
    fuer = ctx.dbPath;
    return *z;
}

frmOutput& abfrageOffen(Context& ctx, const Stelle& t, int ausgabeZiel, const QString& abDatum)
{
    const QString kanton = ziel(ctx).kanton;
    // Neither the survey nor the from-date is compared here, so a kept window may still show an
    // earlier date; exportAbfrage() therefore types its own date afterwards.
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
    // Closing flushes the six lines to disk before the start below reads them.
    f.close();
    Database::open(DatenbankPfad());
    runHandler([] { frmSprachwahl::instance(); });
    // A restored survey leads past the language window straight to the selection window, so this
    // pair of conditions tells a restored start from a plain one.
    expect(frmAuswahl::isLoaded() && !frmSprachwahl::isLoaded(), "the start did not restore the survey");
    gAusgabeZiel = quint8(ausgabeZiel);
    frmOutput& q = frmOutput::instance();
    q.Show();
    if (!abDatum.isEmpty()) {
        // SetText() is followed by a direct call of the LostFocus handler, standing for the user
        // leaving the box.
        q.txtDatumVon->SetText(abDatum);
        q.txtDatumVon_LostFocus();
    }
    q.optGewaesser(1).SetValue(true);
    return q;
}

const Ab& ab(Context& ctx, int zeilen)
{
    static std::map<int, Ab> schon;
    if (const auto it = schon.find(zeilen); it != schon.end())
        return it->second;
    const qint64 kt = ziel(ctx).ktNr;
    Nachschlagen db(ctx.dbPath);
    const QString vollstaendig = Join + QStringLiteral("WHERE k.KtNr = ?1 AND e.ErhebungStatus > 1 ");
    // For zeilen = 10000 the offset is 9999: the 9999 newest surveys are skipped and the next
    // one's date is taken.
    QString von = db.wert("SELECT e.Datum " + vollstaendig + "ORDER BY e.Datum DESC LIMIT 1 OFFSET ?2", {kt, zeilen - 1})
                      .toString();
    if (von.isEmpty())  // a small database (the test's) gives what it holds
        von = db.wert("SELECT min(e.Datum) " + vollstaendig, {kt}).toString();
    expect(!von.isEmpty(), "the canton has no complete survey");
    Ab t;
    t.alle = db.wert("SELECT count(*) " + vollstaendig, {kt}).toInt();
    // Counts by day, not by position: if the 100th newest survey shares its day with two older
    // entries in the sort, 102 rows are expected.
    t.zeilen = db.wert("SELECT count(*) " + vollstaendig + "AND e.Datum >= ?2", {kt, von.left(10)}).toInt();
    const auto text = [](const QString& iso) { return DatumText(QDate::fromString(iso.left(10), Qt::ISODate)); };
    t.von = text(von);
    t.neuestes = text(db.wert("SELECT max(e.Datum) " + vollstaendig, {kt}).toString());
    // References into a std::map survive later insertions, so results for other row counts do not
    // disturb one already handed out.
    return schon.emplace(zeilen, t).first->second;
}

frmOutput& exportAbfrage(Context& ctx, int ausgabeZiel, int zeilen)
{
    // As export-rows-10000 does it: the list opens on the newest day, then the
    // from-date is typed and left.
    const Ab& a = ab(ctx, zeilen);
    frmOutput& q = abfrageOffen(ctx, ziel(ctx).klein, ausgabeZiel, a.neuestes);
    q.txtDatumVon->SetText(a.von);
    q.txtDatumVon_LostFocus();
    expect(q.datAbfrage.RecordCount() == a.zeilen,
           QStringLiteral("%1 surveys listed, not the %2 since %3").arg(q.datAbfrage.RecordCount()).arg(a.zeilen).arg(a.von));
    return q;
}

} // namespace bench
