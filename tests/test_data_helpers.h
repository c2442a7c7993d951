#pragma once
// Shared by the data layer's tests: a fresh database from the real schema and
// seed, small builders, and a bound control without widgets.
#include "data/DataSource.h"
#include "data/Database.h"
#include "data/FileCheck.h"
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QFile>
#include <QtTest>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// A fresh database from the real schema and seed in a temporary folder, with
// a small set of master data: canton 17 with two water bodies, two sites,
// two workers and three surveys.
class Db {
public:
    Db()
    {
        path = dir.path() + "/Orvela.db";
        QString err;
        if (!Database::createFile(path, &err))
            qFatal("cannot create test database: %s", qPrintable(err));
    }
    ~Db() { Database::closeAll(); }
    Database& db() { return Database::open(path); }
    void exec(const QString& sql, const QVariantList& p = {}) { db().exec(sql, p); }
    QVariant scalar(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p); }
    int count(const QString& table) { return scalar("SELECT count(*) FROM " + table).toInt(); }
    int lastId() { return scalar("SELECT last_insert_rowid()").toInt(); }

    int addGewaesser(const QString& name, int velmar, int kt, const QVariant& nrKt, const QVariant& status = 3)
    {
        exec("INSERT INTO tblGewaesser (GewNrVELMAR, GewName, ErfassungKtNr) VALUES (?1, ?2, ?3)", {velmar, name, kt});
        const int g = lastId();
        exec("INSERT INTO tblGewKt (GewID, GewNrKt, KtNr, GewKtStatus) VALUES (?1, ?2, ?3, ?4)", {g, nrKt, kt, status});
        return g;
    }
    int gewKt(int gewId) { return scalar("SELECT GewKtID FROM tblGewKt WHERE GewID = ?1", {gewId}).toInt(); }
    int addSite(int gewKtId, const QString& nr, const QString& name)
    {
        exec("INSERT INTO tblUntersuchungsstelle (UsNr, UsGewKtID, UsName, UsXKoord, UsYKoord) VALUES (?1, ?2, ?3, 700000, 250000)",
             {nr, gewKtId, name});
        return lastId();
    }
    int addWorker(const QString& vorname, const QString& name)
    {
        exec("INSERT INTO tblBearbeiter (FirmaID, BearbeiterName, BearbeiterVorname) VALUES (1, ?1, ?2)", {name, vorname});
        return lastId();
    }
    int addSurvey(int us, const QDate& d, int worker)
    {
        exec("INSERT INTO tblErhebung (UsID, Datum, BearbeiterNr) VALUES (?1, ?2, ?3)", {us, d, worker});
        return lastId();
    }

    void sample()
    {
        anna = addWorker("Anna", "Muster");
        obrien = addWorker("Seán", "O'Brien");
        thur = addGewaesser("Thur", 1200, 17, "SG-10");
        sitter = addGewaesser("Sitter", 0, 17, "a-12");
        wil = addSite(gewKt(thur), "1", "Wil");
        bischofszell = addSite(gewKt(thur), "2", "Bischofszell");
        e1 = addSurvey(wil, QDate(2004, 3, 15), anna);
        e2 = addSurvey(wil, QDate(2021, 7, 1), obrien);
        e3 = addSurvey(bischofszell, QDate(1930, 1, 1), anna);
    }

    QTemporaryDir dir;
    QString path;
    int anna = 0, obrien = 0, thur = 0, sitter = 0, wil = 0, bischofszell = 0, e1 = 0, e2 = 0, e3 = 0;
};

inline DataSource* openSource(DataSource& ds, const QString& path, const QString& source, const QVariantList& params = {})
{
    ds.SetDatabaseName(path);
    ds.SetRecordSource(source, params);
    ds.Refresh();
    return &ds;
}

// A control bound by column name, as the sheet's remark boxes are.
class TextBinding : public BoundControl {
public:
    explicit TextBinding(QString f) : field(std::move(f)) {}
    QString boundField() const override { return field; }
    void showBoundValue(const QVariant& v) override { shown = v; ++shows; }
    QVariant boundValue() const override { return typed; }
    bool boundDirty() const override { return dirty; }
    void clearBoundDirty() override { dirty = false; }
    void type(const QVariant& v) { typed = v; dirty = true; }
    QString field;
    QVariant shown, typed;
    bool dirty = false;
    int shows = 0;
};


// A plain SQLite connection, as another program opens the file: it registers
// nothing, so NOCASE is SQLite's own.
class Raw {
public:
    explicit Raw(const QString& path, int flags = SQLITE_OPEN_READWRITE)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &h, flags, nullptr) != SQLITE_OK)
            qFatal("raw open failed: %s", sqlite3_errmsg(h));
        sqlite3_busy_timeout(h, 0);
    }
    ~Raw() { sqlite3_close(h); }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;
    // SQLite's result code; the message goes to `error`.
    int exec(const QString& sql, QString* error = nullptr)
    {
        char* err = nullptr;
        const int rc = sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &err);
        if (error)
            *error = QString::fromUtf8(err ? err : "");
        sqlite3_free(err);
        return rc;
    }
    // Every row, columns joined by '|'.
    QStringList rows(const QString& sql)
    {
        QStringList out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            out << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(h));
            return out;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList cols;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                cols << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            out << cols.join('|');
        }
        if (rc != SQLITE_DONE)
            out << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_finalize(st);
        return out;
    }
    QString value(const QString& sql)
    {
        const QStringList r = rows(sql);
        return r.isEmpty() ? QString() : r.first();
    }
    sqlite3* h = nullptr;
};

// The file's bytes, to show that nothing was written.
inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes bytes over one page of the file (pages count from 1), as a failing
// disk or an interrupted copy leaves it.
inline void damagePage(const QString& path, int page)
{
    int size = 0;
    {
        Raw r(path);
        size = r.value("PRAGMA page_size").toInt();
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(qint64(page - 1) * size + 8))
        qFatal("cannot damage %s", qPrintable(path));
    f.write(QByteArray(size - 16, char(0x5A)));
}

// The weather lookup's index without its row 7, as a write cut off between a
// table and its index leaves it: every page is sound and quick_check passes;
// only the full check finds "row 7 missing from index
// sqlite_autoindex_lutWitterung_1". The index's tree is swapped for that of
// one built without the row. (The first schema's collation is known, so that
// a file of it can be damaged too.)
inline void loseIndexRow(const QString& path)
{
    auto run = [&](const char* sql) {
        sqlite3* h = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_create_collation(h, "DE", SQLITE_UTF8, nullptr, [](void*, int n1, const void* s1, int n2, const void* s2) {
            return TextCompare::compareUtf8(static_cast<const char*>(s1), n1, static_cast<const char*>(s2), n2);
        });
        char* err = nullptr;
        if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK)
            qFatal("cannot damage the index of %s: %s", qPrintable(path), err);
        sqlite3_close(h);  // the next step reads the schema anew
    };
    run("CREATE INDEX ohne7 ON lutWitterung (WitterungID, WitterungSprache) WHERE rowid <> 7");
    run("PRAGMA writable_schema = ON; "
        "UPDATE sqlite_master SET rootpage = (SELECT sum(rootpage) FROM sqlite_master "
        "WHERE name IN ('ohne7', 'sqlite_autoindex_lutWitterung_1')) - rootpage "
        "WHERE name IN ('ohne7', 'sqlite_autoindex_lutWitterung_1')");
    run("DROP INDEX ohne7");
}

// The checks of every file opened meanwhile wait until a write waits for
// their verdict (or the test lets them go); `waited` tells whether one did.
// Undone when it goes.
class HeldFileChecks {
public:
    HeldFileChecks() : m_shown(verdictWaitIndicator())
    {
        holdFileChecks(true);
        setVerdictWaitIndicator([this](bool waiting) {
            if (m_shown)
                m_shown(waiting);
            if (waiting) {
                waited = true;
                holdFileChecks(false);
            }
        });
    }
    ~HeldFileChecks()
    {
        holdFileChecks(false);
        setVerdictWaitIndicator(m_shown);
    }
    HeldFileChecks(const HeldFileChecks&) = delete;
    HeldFileChecks& operator=(const HeldFileChecks&) = delete;
    bool waited = false;

private:
    VerdictWaitIndicator m_shown;
};

// Every entry of a folder with its kind, a link's target and a plain file's
// bytes: a refused start leaves it as it was (no journal, no new file, no
// link moved). Never opens anything but plain files.
inline QStringList folderState(const QString& folder)
{
    const auto all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden;
    QStringList out;
    for (const QFileInfo& fi : QDir(folder).entryInfoList(all, QDir::Name)) {
        QString e = fi.fileName();
        if (fi.isSymLink())
            e += " -> " + fi.symLinkTarget();
        else if (fi.isDir())
            e += "/ " + QDir(fi.filePath()).entryList(all, QDir::Name).join(',');
        else if (fi.isFile())
            e += ' ' + QCryptographicHash::hash(fileBytes(fi.filePath()), QCryptographicHash::Sha1).toHex();
        else
            e += " (special)";
        out << e;
    }
    return out;
}

// Something odd under the name of a sound database file, as users and other
// programs leave it: "folder", "pipe", "device" (a link to /dev/null),
// "dangling link", "link" (to the database, moved beside it as Echt.db),
// "write version 3" and "read version 4" (header bytes 18 and 19),
// "no cantons", "nameless cantons" (3 Null, 5 empty, 7 blanks). A pipe is held
// open for writing with bytes waiting in it, so that a reader neither waits
// forever nor goes unseen.
class OddFile {
public:
    static constexpr int PipeBytes = 100;

    OddFile(const QString& path, const QString& kind)
    {
        const QByteArray p = QFile::encodeName(path);
        const bool replaced = kind == "folder" || kind == "pipe" || kind == "device" || kind == "dangling link";
        if (replaced && !QFile::remove(path))
            qFatal("cannot remove %s", p.constData());
        bool made = true;
        if (kind == "folder") {
            made = QDir().mkdir(path);
        } else if (kind == "pipe") {
            made = mkfifo(p.constData(), 0644) == 0 && (m_pipe = ::open(p.constData(), O_RDWR | O_NONBLOCK)) >= 0
                   && ::write(m_pipe, QByteArray("SQLite format 3").leftJustified(PipeBytes, '\0').constData(), PipeBytes)
                          == PipeBytes;
        } else if (kind == "device") {
            made = QFile::link("/dev/null", path);
        } else if (kind == "dangling link") {
            made = QFile::link(QFileInfo(path).dir().filePath("Fehlt.db"), path);
        } else if (kind == "link") {
            const QString echt = QFileInfo(path).dir().filePath("Echt.db");
            made = QFile::rename(path, echt) && QFile::link(echt, path);
        } else if (kind == "write version 3" || kind == "read version 4") {
            QFile f(path);
            made = f.open(QIODevice::ReadWrite) && f.seek(18)
                   && f.write(kind == "write version 3" ? QByteArray("\x03\x01", 2) : QByteArray("\x01\x04", 2)) == 2;
        } else if (kind == "no cantons") {
            made = Raw(path).exec("DELETE FROM tblKanton") == SQLITE_OK;
        } else if (kind == "nameless cantons") {
            made = Raw(path).exec("UPDATE tblKanton SET KtName = NULL WHERE KtNr = 3; UPDATE tblKanton SET KtName = '' "
                                  "WHERE KtNr = 5; UPDATE tblKanton SET KtName = '   ' WHERE KtNr = 7;")
                   == SQLITE_OK;
        } else {
            qFatal("no such odd file: %s", qPrintable(kind));
        }
        if (!made)
            qFatal("cannot make %s at %s", qPrintable(kind), p.constData());
    }
    ~OddFile()
    {
        if (m_pipe >= 0)
            ::close(m_pipe);
    }
    OddFile(const OddFile&) = delete;
    OddFile& operator=(const OddFile&) = delete;

    // The bytes still waiting in the pipe: all of them when nothing read it.
    int waiting() const
    {
        int n = -1;
        return m_pipe >= 0 && ioctl(m_pipe, FIONREAD, &n) == 0 ? n : -1;
    }

private:
    int m_pipe = -1;
};

// The joined survey row as the windows write it.
inline const char* const kJoin =
    "(tblKanton INNER JOIN ((tblGewaesser INNER JOIN tblGewKt ON tblGewaesser.GewID = tblGewKt.GewID) INNER JOIN "
    "tblUntersuchungsstelle ON tblGewKt.GewKtID = tblUntersuchungsstelle.UsGewKtID) ON tblKanton.KtNr = tblGewKt.KtNr) "
    "INNER JOIN (tblBearbeiter INNER JOIN tblErhebung ON tblBearbeiter.BearbeiterNr = tblErhebung.BearbeiterNr) ON "
    "tblUntersuchungsstelle.UsID = tblErhebung.UsID";

// The selection window's water bodies of canton `kt`.
inline QString gewNameSql(int kt)
{
    return QString("SELECT tblGewaesser.GewID, tblGewaesser.GewNrVELMAR, tblGewaesser.GewName, tblGewKt.GewKtID, "
                   "tblGewKt.GewNrKt, tblKanton.KtNr, tblGewKt.GewKtStatus FROM tblKanton INNER JOIN (tblGewaesser "
                   "INNER JOIN tblGewKt ON tblGewaesser.GewID = tblGewKt.GewID) ON tblKanton.KtNr = tblGewKt.KtNr "
                   "Where (((tblKanton.KtNr) = %1)) ORDER BY tblGewaesser.GewName")
        .arg(kt);
}

// One column of every row of `sql`, as texts.
inline QStringList column0(const QString& path, const QString& sql, int col = 0)
{
    DataSource ds;
    openSource(ds, path, sql);
    QStringList out;
    while (!ds.Eof()) {
        out << ds.Value(col).toString();
        ds.MoveNext();
    }
    return out;
}
