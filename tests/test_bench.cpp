// orvela-bench: the database it makes (sizes, skew, the program's rules, the
// same file for the same seed) and one timing run on a tiny database. Times
// are never asserted.
#include "data/Database.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs the bench program as a child process and checks what it prints and what it writes. One
// small database, made once in a temporary folder, serves all the tests: some query it with SQL,
// others compare its raw bytes before and after a further run. Since they share that file, a test
// must leave it unchanged, and the later tests mean nothing if making it failed. Each run comes
// back as a Run, whose code stays -1 unless the process ended normally.
struct Run {
    int code = -1;
    QString out, err;
};

Run bench(const QStringList& args, const QString& tmp = QString())
{
    QProcess p;
    if (!tmp.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", tmp);
        // Qt's own folder goes elsewhere, so that the temporary one holds only ours.
        const QString runtime = tmp + "-runtime";
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert("XDG_RUNTIME_DIR", runtime);
        p.setProcessEnvironment(env);
    }
    p.start(BENCH_PATH, args);
    Run r;
    if (!p.waitForFinished(240000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A file that cannot be opened gives an empty array, not an error.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The order matters: sameSeedSameFile replaces the seed by its position, index 3. The survey count
// and the last date come back as expected values in the checks below.
const QStringList Tiny = {"--surveys", "1000", "--seed", "7", "--until", "2024-06-30"};

} // namespace

// Qt Test runs the slots in the order they are declared, initTestCase first and cleanupTestCase
// last. The latter closes the connections while m_dir still exists, because the folder is deleted
// with the object.
class TestBench : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { Database::closeAll(); }
    void sizesAndSkew();
    void rulesThePartsSetAreKept();
    void valuesAreThoseOfSurveys();
    void sameSeedSameFile();
    void refusesAnExistingFile();
    void timesEveryFigureOnACopy();

private:
    // Asks for the database by path on each call, so queries still work after a closeAll().
    QVariant q(const QString& sql, const QVariantList& params = {}) { return Database::open(m_db).scalar(sql, params); }
    QTemporaryDir m_dir;
    QString m_db;
};

void TestBench::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_db = m_dir.filePath("tiny.db");
    // A failure here makes Qt Test skip the other tests; the bench's own error text becomes the
    // message.
    const Run r = bench(QStringList{"--make-db", m_db} + Tiny);
    QVERIFY2(r.code == 0, qPrintable(r.err));
}

void TestBench::sizesAndSkew()
{
    QCOMPARE(q("SELECT count(*) FROM tblKanton").toInt(), 26);
    QCOMPARE(q("SELECT count(*) FROM tblGewaesser").toInt(), 3000);
    const int bern = q("SELECT count(*) FROM tblGewKt WHERE KtNr = 2").toInt();
    // A canton holds a water body at most once, so this band means 25 to about 28 percent of the
    // 3000 water bodies lie in Bern.
    QVERIFY2(bern >= 750 && bern <= 850, qPrintable(QString::number(bern)));
    // Grouping sees only water bodies that have an entry; the next query catches those with none.
    QCOMPARE(q("SELECT count(*) FROM (SELECT GewID FROM tblGewKt GROUP BY GewID HAVING count(*) NOT BETWEEN 1 AND 3)").toInt(), 0);
    QCOMPARE(q("SELECT count(*) FROM tblGewaesser WHERE GewID NOT IN (SELECT GewID FROM tblGewKt)").toInt(), 0);
    QVERIFY(q("SELECT count(*) FROM (SELECT GewID FROM tblGewKt GROUP BY GewID HAVING count(*) = 3)").toInt() > 0);
    QCOMPARE(q("SELECT count(*) FROM tblUntersuchungsstelle").toInt(), 10000);
    QCOMPARE(q("SELECT count(*) FROM tblBearbeiter").toInt(), 300);
    QCOMPARE(q("SELECT count(*) FROM tblErhebung").toInt(), 1000);

    // One water body of Bern has about 300 sites, far more than any other entry.
    const QString most = "SELECT UsGewKtID FROM tblUntersuchungsstelle GROUP BY UsGewKtID ORDER BY count(*) DESC LIMIT 1";
    const int entry = q(most).toInt();
    QCOMPARE(q("SELECT count(*) FROM tblUntersuchungsstelle WHERE UsGewKtID = ?1", {entry}).toInt(), 300);
    QCOMPARE(q("SELECT KtNr FROM tblGewKt WHERE GewKtID = ?1", {entry}).toInt(), 2);
    // OFFSET 1 skips the largest group and reads the runner-up. A second entry with 300 sites
    // would fail here, so this also shows that the entry picked above is the only one of its size.
    QVERIFY(q("SELECT count(*) FROM tblUntersuchungsstelle GROUP BY UsGewKtID ORDER BY count(*) DESC LIMIT 1 OFFSET 1").toInt() < 150);
    // Its name is Bern's only one of that name, so choosing it opens no chooser.
    QCOMPARE(q("SELECT count(*) FROM tblGewKt k JOIN tblGewaesser g ON g.GewID = k.GewID WHERE k.KtNr = 2 AND g.GewName = "
               "(SELECT g2.GewName FROM tblGewKt k2 JOIN tblGewaesser g2 ON g2.GewID = k2.GewID WHERE k2.GewKtID = ?1)",
               {entry}).toInt(), 1);

    // One site on it has 200 surveys; no other site comes near.
    const int site = q("SELECT UsID FROM tblErhebung GROUP BY UsID ORDER BY count(*) DESC LIMIT 1").toInt();
    QCOMPARE(q("SELECT count(*) FROM tblErhebung WHERE UsID = ?1", {site}).toInt(), 200);
    // Ties the two peaks together: the busiest site lies on the entry with the most sites, so one
    // path through the lists meets both.
    QCOMPARE(q("SELECT UsGewKtID FROM tblUntersuchungsstelle WHERE UsID = ?1", {site}).toInt(), entry);
    QVERIFY(q("SELECT count(*) FROM tblErhebung GROUP BY UsID ORDER BY count(*) DESC LIMIT 1 OFFSET 1").toInt() < 150);

    // A share of the names carries umlauts and accents; some hold an apostrophe.
    const int accented = q("SELECT count(*) FROM tblGewaesser WHERE GewName GLOB '*[^ -~]*'").toInt();
    // The GLOB class matches any character outside the printable ASCII range from space to tilde:
    // "Rhône" counts because of its ô, "Aare" does not.
    QVERIFY2(accented > 300 && accented < 2000, qPrintable(QString::number(accented)));
    // The doubled quote is SQL's way of writing one apostrophe inside a literal.
    QVERIFY(q("SELECT count(*) FROM tblGewaesser WHERE GewName LIKE '%''%'").toInt() > 0);
    QVERIFY(q("SELECT count(*) FROM tblBearbeiter WHERE BearbeiterName || BearbeiterVorname GLOB '*[^ -~]*'").toInt() > 0);
}

void TestBench::rulesThePartsSetAreKept()
{
    QCOMPARE(q("PRAGMA integrity_check").toString(), QString("ok"));
    QVERIFY(!q("PRAGMA foreign_key_check").isValid());
    // Unique cantonal numbers per canton, site numbers per entry, dates per site, worker names.
    QCOMPARE(q("SELECT count(*) FROM (SELECT KtNr, upper(GewNrKt) FROM tblGewKt WHERE GewNrKt <> '' GROUP BY 1, 2 HAVING count(*) > 1)").toInt(), 0);
    // GROUP BY 1, 2 refers to the selected columns by position; a group that survives HAVING is a
    // repeated pair.
    QCOMPARE(q("SELECT count(*) FROM (SELECT GewID, KtNr FROM tblGewKt GROUP BY 1, 2 HAVING count(*) > 1)").toInt(), 0);
    QCOMPARE(q("SELECT count(*) FROM (SELECT UsGewKtID, UsNr FROM tblUntersuchungsstelle GROUP BY 1, 2 HAVING count(*) > 1)").toInt(), 0);
    QCOMPARE(q("SELECT count(*) FROM (SELECT UsID, Datum FROM tblErhebung GROUP BY 1, 2 HAVING count(*) > 1)").toInt(), 0);
    QCOMPARE(q("SELECT count(*) FROM (SELECT BearbeiterVorname, BearbeiterName FROM tblBearbeiter GROUP BY 1, 2 HAVING count(*) > 1)").toInt(), 0);
    // Numbers below 1 may repeat: they stand for no VELMAR number, and the start-up dialog then
    // seeks by the cantonal number.
    QCOMPARE(q("SELECT count(*) FROM (SELECT GewNrVELMAR FROM tblGewaesser WHERE GewNrVELMAR > 0 GROUP BY 1 HAVING count(*) > 1)").toInt(), 0);
    QCOMPARE(q("SELECT count(*) FROM tblGewKt WHERE GewKtStatus NOT IN (1, 2, 3)").toInt(), 0);
    QCOMPARE(q("SELECT count(*) FROM tblGewaesser WHERE length(GewName) NOT BETWEEN 1 AND 50").toInt(), 0);
    QCOMPARE(q("SELECT count(*) FROM tblUntersuchungsstelle WHERE length(UsName) NOT BETWEEN 1 AND 50 OR UsNr = ''").toInt(), 0);
    QCOMPARE(q("SELECT count(*) FROM tblUntersuchungsstelle WHERE UsXKoord NOT BETWEEN 480000 AND 850000 "
               "OR UsYKoord NOT BETWEEN 60000 AND 320000").toInt(), 0);
    // ISO dates sort correctly as text, so BETWEEN works on them. IS NOT also counts a row where
    // date() gives NULL for unreadable text; with <> the comparison would be NULL and the row
    // would slip through.
    QCOMPARE(q("SELECT count(*) FROM tblErhebung WHERE Datum NOT BETWEEN '1995-01-01' AND '2024-06-30' "
               "OR date(Datum) IS NOT Datum").toInt(), 0);
    // Compared as text: "2023-01-05" is greater than its own prefix "2023", while "2022-12-31" is
    // smaller. The surveys must therefore reach into 2023 or later.
    QVERIFY(q("SELECT max(Datum) FROM tblErhebung").toString() >= "2023");
}

void TestBench::valuesAreThoseOfSurveys()
{
    QCOMPARE(q("SELECT count(*) FROM tblErhebung WHERE ErhebungStatus NOT IN (1, 2, 3)").toInt(), 0);
    // The check above would also pass if one status never occurred, so each has to be found at
    // least once.
    for (int status : {1, 2, 3})
        QVERIFY(q("SELECT count(*) FROM tblErhebung WHERE ErhebungStatus = ?1", {status}).toInt() > 0);
    // Levels and origins hold only the codes of a survey row; a complete survey has no -1.
    const QString level = " NOT IN (-1, 0, 1, 2, 3, 99)";
    // Each stem names a pair of columns: "Schlamm" gives SchlammRange and SchlammOrigin.
    for (const char* stem : {"HetBew", "Eisensulfid", "Schlamm", "Schaum", "Truebung", "Verfaerbung", "Geruch",
                             "Kolmation", "Feststoffe"}) {
        const QString s = QString::fromLatin1(stem);
        QCOMPARE(q("SELECT count(*) FROM tblErhebung WHERE " + s + "Range" + level + " OR " + s + "Origin" + level).toInt(), 0);
        QCOMPARE(q("SELECT count(*) FROM tblErhebung WHERE ErhebungStatus > 1 AND (" + s + "Range = -1 OR " + s + "Origin = -1)").toInt(), 0);
        // Origin follows the level: not applicable at level 1, given at 2 and 3.
        QCOMPARE(q("SELECT count(*) FROM tblErhebung WHERE ErhebungStatus > 1 AND " + s + "Range = 1 AND " + s + "Origin <> 0").toInt(), 0);
    }
    // Stricter than the lookup test that follows: above status 1 neither -1 nor 99 is accepted as
    // weather, even if the lookup table lists it.
    QCOMPARE(q("SELECT count(*) FROM tblErhebung WHERE ErhebungStatus > 1 AND (WitterungID NOT BETWEEN 1 AND 98 OR Stroemung NOT BETWEEN 1 AND 3)").toInt(), 0);
    QCOMPARE(q("SELECT count(*) FROM tblErhebung WHERE WitterungID NOT IN (SELECT WitterungID FROM lutWitterung) AND WitterungID <> -1").toInt(), 0);
    // Status 1 must really contain gaps; otherwise the checks that higher statuses have no -1
    // would prove little.
    QVERIFY(q("SELECT count(*) FROM tblErhebung WHERE ErhebungStatus = 1 AND (SchlammRange = -1 OR SchlammOrigin = -1 OR WitterungID = -1)").toInt() > 0);
    QVERIFY(q("SELECT count(*) FROM tblErhebung WHERE TruebungRange = 99 AND TruebungOrigin = 99").toInt() > 0);
    QCOMPARE(q("SELECT count(*) FROM tblErhebung WHERE BearbeiterNr NOT IN (SELECT BearbeiterNr FROM tblBearbeiter)").toInt(), 0);
}

void TestBench::sameSeedSameFile()
{
    const QString again = m_dir.filePath("again.db"), other = m_dir.filePath("other.db");
    QCOMPARE(bench(QStringList{"--make-db", again} + Tiny).code, 0);
    QStringList otherSeed = Tiny;
    // Only the seed changes, from 7 to 8, so a difference in the file can come only from it.
    otherSeed[3] = "8";
    QCOMPARE(bench(QStringList{"--make-db", other} + otherSeed).code, 0);
    // Whole files are compared, so a time stamp or an unstable row order anywhere in the database
    // would fail this.
    QVERIFY(contents(again) == contents(m_db));
    QVERIFY(contents(other) != contents(m_db));
}

void TestBench::refusesAnExistingFile()
{
    // The bytes are taken before the attempt, because a refusal must also leave the existing file
    // as it was.
    const QByteArray before = contents(m_db);
    const Run r = bench(QStringList{"--make-db", m_db} + Tiny);
    QVERIFY(r.code != 0);
    QVERIFY(r.err.contains("exists"));
    QVERIFY(contents(m_db) == before);
    QVERIFY(bench({m_dir.filePath("missing.db")}).code != 0);
    QVERIFY(bench({m_db, "--figure", "no-such-figure"}).code != 0);
}

// Each figure runs alone, in a process of its own, and reports its own peak
// memory; the real program's start is among them. All of it on a copy, in a folder
// that is gone afterwards.
void TestBench::timesEveryFigureOnACopy()
{
    Database::closeAll();
    const QByteArray before = contents(m_db);
    const QString tmp = m_dir.filePath("tmp");
    QVERIFY(QDir().mkpath(tmp));
    const Run r = bench({m_db, "--repeat", "2"}, tmp);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    QStringList names, peaks;
    QList<double> peakMb;
    static const QRegularExpression figure("^([a-z0-9-]+) median [0-9.]+ ms min [0-9.]+ ms max [0-9.]+ ms$");
    static const QRegularExpression peak("^([a-z0-9-]+) peak-rss ([0-9.]+) MB$");
    for (const QString& line : lines) {
        if (const auto m = figure.match(line); m.hasMatch())
            names.append(m.captured(1));
        else if (const auto p = peak.match(line); p.hasMatch()) {
            QCOMPARE(p.captured(1), names.value(names.size() - 1));  // right after its time
            peaks.append(p.captured(1));
            peakMb.append(p.captured(2).toDouble());
        } else
            QFAIL(qPrintable("unexpected line: " + line));
    }
    const QStringList all = bench({"--list"}).out.split('\n', Qt::SkipEmptyParts);
    for (const char* n : {"process-start", "start", "canton", "water-body", "site", "surveys", "open", "survey-save",
                          "sheet-open", "export-rows-10000"})
        QVERIFY2(all.contains(n), n);
    QCOMPARE(names, all);  // every figure, in its order, each once
    QCOMPARE(peaks, all);
    QCOMPARE(names.mid(0, 6), (QStringList{"process-start", "start", "canton", "water-body", "site", "surveys"}));
    for (double mb : peakMb)
        QVERIFY(mb > 1);
    // Measured per figure, not the peak so far: some figure needs less than one before it.
    bool lower = false;
    for (int i = 1; i < peakMb.size(); ++i)
        lower = lower || peakMb[i] < *std::max_element(peakMb.begin(), peakMb.begin() + i);
    QVERIFY(lower);
    QVERIFY(contents(m_db) == before);  // the figures work on a copy
    QVERIFY(QDir(tmp).isEmpty());       // and their folders, the program's too, are gone
}

// The guiless main creates only a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestBench)
#include "test_bench.moc"
