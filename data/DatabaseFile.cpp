// The database file itself: created from the program's schema and seed,
// vetted when it is opened (format, header, locks, rights, schema, cantons)
// while its full check runs in a worker thread, whose verdict every write
// waits for, and upgraded in place from an earlier schema.
#include "data/DatabaseFile.h"
#include "data/FileCheck.h"
#include "data/Statement.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

// The schema and seed are compiled into this static library; the resource
// must be registered explicitly or the linker drops it.
static void initSchemaResource()
{
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(schema);
        done = true;
    }
}

namespace {

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

QString resourceText(const QString& name)
{
    initSchemaResource();
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(SQLITE_ERROR, QStringLiteral("missing resource %1").arg(name));
    return QString::fromUtf8(f.readAll());
}

// The schema this program writes, read from its own SQL once per process:
// tables with their columns in order, and the statements that create indexes
// and views.
struct Schema {
    struct Table {
        QString name, sql;
        QStringList columns;
    };
    QList<Table> tables;
    QStringList views;
    QStringList otherSql;  // indexes and views, in order
};

const Schema& schema()
{
    static const Schema s = [] {
        Schema out;
        sqlite3* db = nullptr;
        sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        try {
            prepareConnection(db);
            execRaw(db, resourceText(QStringLiteral(":/orvela/schema.sql")));
            Statement st(db, QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                                            "AND name NOT LIKE 'sqlite_%' ORDER BY rowid"));
            while (st.step()) {
                const QString type = st.column(0).toString(), name = st.column(1).toString(), sql = st.column(2).toString();
                if (type == QLatin1String("table")) {
                    Schema::Table t{name, sql, {}};
                    Statement cols(db, QStringLiteral("SELECT name FROM pragma_table_info(?1) ORDER BY cid"));
                    cols.bind(1, name);
                    while (cols.step())
                        t.columns.append(cols.column(0).toString());
                    out.tables.append(t);
                } else {
                    if (type == QLatin1String("view"))
                        out.views.append(name);
                    out.otherSql.append(sql);
                }
            }
        } catch (const DbError& e) {
            qFatal("the program's own schema does not load: %s", e.what());
        }
        sqlite3_close(db);
        return out;
    }();
    return s;
}

// The header's format versions (bytes 18 and 19: write and read); above 2 a
// newer SQLite wrote the file, which this one reads only, or not at all, and
// would call read-only or damaged. Read through the connection's own file:
// closing another handle on it would drop the locks this process holds there.
int formatVersion(sqlite3* db)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return 0;
    unsigned char head[20] = {};
    if (file->pMethods->xRead(file, head, int(sizeof head), 0) != SQLITE_OK
        || memcmp(head, "SQLite format 3", 16) != 0)
        return 0;  // no SQLite file, or a short one: SQLite's own check names it
    return std::max(head[18], head[19]);
}

}  // namespace

void refuse(int number, const QString& path, const QString& detail, const QString& what)
{
    throw DbOpenError(number, path, detail, QStringLiteral("%1: %2").arg(what, native(path)));
}

void refuseFor(const DbError& e, const QString& path)
{
    const int primary = e.number() & 0xFF;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        refuse(DbError::FileLocked, path, e.text(), QStringLiteral("The database is in use by another program"));
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_CANTOPEN)
        refuse(DbError::FileReadOnly, path, e.text(), QStringLiteral("The database cannot be written"));
    refuse(DbError::FileDamaged, path, e.text(), QStringLiteral("The database is damaged (%1)").arg(e.text()));
}

// In this order, so that a file is never written before it is known to be
// ours and ours alone to write. Each step costs the same at any size of the
// file; the full check, which reads every page, runs meanwhile on a
// connection of its own (startCheck), and an upgrade waits for it.
void Database::checkFile()
{
    if (const int format = formatVersion(m_db); format > 2)
        refuse(DbError::FileFormatTooNew, m_path, QString::number(format),
               QStringLiteral("The database file was written by a newer program (file format %1)").arg(format));
    int version = 0;
    try {
        // One read transaction: SQLite rolls a hot journal back before it
        // reads, and no other program commits while the header is compared
        // with the file.
        execRaw(m_db, QStringLiteral("BEGIN"));
        version = scalar(QStringLiteral("PRAGMA user_version")).toInt();
        checkHeader();
        execRaw(m_db, QStringLiteral("COMMIT"));
    } catch (const DbOpenError&) {
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    } catch (const DbError& e) {
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        refuseFor(e, m_path);
    }
    if (version > SchemaVersion)
        refuse(DbError::FileTooNew, m_path, QString::number(version),
               QStringLiteral("The database was written by a newer program (schema %1, this program knows %2)")
                   .arg(version)
                   .arg(SchemaVersion));
    checkWritable();
    checkSchema();
    checkCantons();
    startCheck();
    if (version > 0 && version < SchemaVersion) {
        // The upgrade rewrites every table: never into a damaged file. Its
        // refusal is the start's own message, not the damaged-file handler's.
        FileVerdict v;
        try {
            v = waitForVerdict();
        } catch (const DbError& e) {
            refuseFor(e, m_path);  // another program's lock kept the check from reading
        }
        if (v.kind == FileVerdict::Damaged)
            refuse(DbError::FileDamaged, m_path, v.problem, QStringLiteral("The database is damaged (%1)").arg(v.problem));
        if (v.kind == FileVerdict::NotRun)
            refuse(DbError::FileNotChecked, m_path, v.problem,
                   QStringLiteral("The database could not be checked for damage (%1)").arg(v.problem));
        m_checkState = CheckState::Sound;
        upgrade(version);
    }
}

namespace {

quint32 bigEndian32(const unsigned char* b) { return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3]; }

} // namespace

// The header and the file's size, read under checkFile's read lock: the magic,
// a page size SQLite writes, and as many pages in the file as the header
// counts. The count is compared where SQLite keeps it: in a rollback-journal
// file (a file in WAL mode keeps pages in its log) whose count is marked
// valid (an SQLite before 3.7.0 left it stale). An empty file is an empty
// database, whose missing tables the schema check names.
void Database::checkHeader()
{
    sqlite3_file* file = nullptr;
    sqlite3_int64 size = 0;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods
        || file->pMethods->xFileSize(file, &size) != SQLITE_OK || size == 0)
        return;
    unsigned char h[100] = {};
    if (size < qint64(sizeof h) || file->pMethods->xRead(file, h, int(sizeof h), 0) != SQLITE_OK
        || memcmp(h, "SQLite format 3", 16) != 0)
        refuse(DbError::FileDamaged, m_path, QStringLiteral("header"), QStringLiteral("The database is damaged (no database header)"));
    const unsigned raw = unsigned(h[16]) << 8 | h[17];
    const qint64 pageSize = raw == 1 ? 65536 : raw;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) {
        const QString what = QStringLiteral("page size %1").arg(pageSize);
        refuse(DbError::FileDamaged, m_path, what, QStringLiteral("The database is damaged (%1)").arg(what));
    }
    const quint32 pages = bigEndian32(h + 28);
    const bool countKept = h[18] == 1 && h[19] == 1 && pages > 0 && bigEndian32(h + 24) == bigEndian32(h + 92);
    if (countKept && qint64(pages) * pageSize != size) {
        const QString what = QStringLiteral("%1 pages of %2 bytes in the header, %3 bytes in the file").arg(pages).arg(pageSize).arg(size);
        refuse(DbError::FileDamaged, m_path, what, QStringLiteral("The database is damaged (%1)").arg(what));
    }
}

// ---- the full check ---------------------------------------------------------------

namespace {

Database::DamagedFileHandler& damagedFileHandler()
{
    static Database::DamagedFileHandler h;
    return h;
}

} // namespace

void Database::setDamagedFileHandler(DamagedFileHandler handler) { damagedFileHandler() = std::move(handler); }

void Database::startCheck()
{
    m_check.reset();
    m_checkState = CheckState::Running;
    m_check = std::make_unique<FileCheck>(m_path, [this] {
        // The verdict's own event; a write that waited for it has taken it already.
        if (m_checkState != CheckState::Running || !m_check)
            return;
        if (const std::optional<FileVerdict> v = m_check->verdict())
            takeVerdict(*v);
    });
}

// Blocks until the verdict is in. While the check waits for another program's
// lock, so does this write: on its own connection, drawing on the action's
// wait (LockWait.h), and failing as any write meeting that lock once it is spent.
FileVerdict Database::waitForVerdict()
{
    if (const std::optional<FileVerdict> v = m_check->verdict())
        return *v;
    struct Shown {
        Shown() { tell(true); }
        ~Shown() { tell(false); }
        static void tell(bool on)
        {
            if (const VerdictWaitIndicator i = verdictWaitIndicator())
                i(on);
        }
    } shown;
    while (!m_check->waitFor(20))
        if (m_check->blockedByLock())
            scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    return *m_check->verdict();
}

void Database::takeVerdict(const FileVerdict& v)
{
    switch (v.kind) {
    case FileVerdict::Sound:
        m_checkState = CheckState::Sound;
        return;
    case FileVerdict::NotRun:
        m_checkState = CheckState::NotRun;
        m_checkProblem = v.problem;
        return;
    case FileVerdict::Damaged:
        m_checkState = CheckState::Damaged;
        m_checkProblem = v.problem;
        break;
    }
    if (m_damageTold || !damagedFileHandler())
        return;
    m_damageTold = true;
    // Also called from the verdict's event, which nothing may leave by an exception.
    try {
        damagedFileHandler()(m_path, m_checkProblem);
    } catch (const std::exception& e) {
        qWarning("the damaged-file handler failed: %s", e.what());
    }
}

void Database::awaitVerdict()
{
    if (m_checkState == CheckState::Sound || !m_check)
        return;  // sound, or the file's own vetting at open, which writes nothing
    if (m_checkState == CheckState::NotRun)
        startCheck();  // once more: what kept it from running may be gone
    if (m_checkState == CheckState::Running)
        takeVerdict(waitForVerdict());
    if (m_checkState == CheckState::Damaged)
        throw DbFileRefused(m_path, m_checkProblem);
    if (m_checkState == CheckState::NotRun)
        throw DbError(DbError::FileNotChecked,
                      QStringLiteral("The database could not be checked for damage (%1); nothing has been written")
                          .arg(m_checkProblem));
}

void Database::checkWritable()
{
    // The rollback journal is created beside the file, so the folder must take it too.
    const QFileInfo folder(QFileInfo(m_path).absolutePath());
    if (sqlite3_db_readonly(m_db, "main") == 1 || !QFileInfo(m_path).isWritable() || !folder.isWritable())
        refuse(DbError::FileReadOnly, m_path, QString(), QStringLiteral("The database cannot be written"));
    // Another program reading or writing holds a lock that an exclusive
    // transaction has to wait for; nothing is written by taking it.
    try {
        execRaw(m_db, QStringLiteral("BEGIN EXCLUSIVE"));
        execRaw(m_db, QStringLiteral("ROLLBACK"));
    } catch (const DbError& e) {
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        refuseFor(e, m_path);
    }
}

// Every table of the schema with its columns in their order (the windows read
// columns by position), and the stored query.
void Database::checkSchema()
{
    QStringList missing;
    try {
        for (const Schema::Table& t : schema().tables) {
            Statement st(m_db, QStringLiteral("SELECT name FROM pragma_table_info(?1) ORDER BY cid"));
            st.bind(1, t.name);
            QStringList have;
            while (st.step())
                have.append(st.column(0).toString());
            if (have.isEmpty()) {
                missing.append(t.name);
                continue;
            }
            const qsizetype before = missing.size();
            for (const QString& c : t.columns)
                if (!have.contains(c))
                    missing.append(t.name + '.' + c);
            // A column out of its place, when none is missing (which would shift the rest).
            for (int i = 0; missing.size() == before && i < t.columns.size(); ++i)
                if (have.indexOf(t.columns[i]) != i)
                    missing.append(QStringLiteral("%1.%2 (%3)").arg(t.name, t.columns[i]).arg(i));
            for (int i = int(t.columns.size()); i < have.size(); ++i)
                if (!t.columns.contains(have[i]))
                    missing.append(QStringLiteral("%1.%2 (+)").arg(t.name, have[i]));
        }
        for (const QString& v : schema().views)
            if (scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'view' AND name = ?1"), {v}).toInt() == 0)
                missing.append(v);
    } catch (const DbError& e) {
        refuseFor(e, m_path);
    }
    if (!missing.isEmpty())
        refuse(DbError::FileSchema, m_path, missing.join(QStringLiteral(", ")),
               QStringLiteral("The database does not hold the tables and columns of this program (%1)")
                   .arg(missing.join(QStringLiteral(", "))));
}

// The start cannot do without cantons, each with a name: the canton list
// shows a canton and the hand-off file remembers it by its name alone.
void Database::checkCantons()
{
    bool any = false;
    QStringList nameless;
    try {
        any = scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM tblKanton)")).toInt() == 1;
        Statement st(m_db, QStringLiteral("SELECT KtNr FROM tblKanton WHERE KtName IS NULL OR trim(KtName) = '' ORDER BY KtNr"));
        while (st.step())
            nameless.append(st.column(0).toString());
    } catch (const DbError& e) {
        refuseFor(e, m_path);
    }
    if (!any)
        refuse(DbError::FileNoCantons, m_path, QString(), QStringLiteral("The database holds no cantons (tblKanton is empty)"));
    if (!nameless.isEmpty())
        refuse(DbError::FileCantonName, m_path, nameless.join(QStringLiteral(", ")),
               QStringLiteral("Cantons without a name in the database (KtNr %1)").arg(nameless.join(QStringLiteral(", "))));
}

// A file of an earlier schema is rebuilt in the current one in a single
// transaction: every row and every key is kept, and so is each table's
// sequence, so no key is ever given twice. Tables, indexes and the stored
// query come from the program's own schema text.
void Database::upgrade(int fromVersion)
{
    // Versions 1 and 2 differ in their collations and indexes only: same tables, columns and order.
    execRaw(m_db, QStringLiteral("PRAGMA foreign_keys = OFF"));
    try {
        execRaw(m_db, QStringLiteral("BEGIN IMMEDIATE"));
        QHash<QString, qint64> sequence;
        if (scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_sequence'")).toInt() > 0) {
            Statement st(m_db, QStringLiteral("SELECT name, seq FROM sqlite_sequence"));
            while (st.step())
                sequence.insert(st.column(0).toString(), st.column(1).toLongLong());
        }
        for (const QString& v : schema().views)
            execRaw(m_db, QStringLiteral("DROP VIEW IF EXISTS \"%1\"").arg(v));
        // The old table steps aside under another name, without the references
        // of the other tables following it (legacy renaming, foreign keys off),
        // and the new one is created from the schema's own text.
        execRaw(m_db, QStringLiteral("PRAGMA legacy_alter_table = ON"));
        for (const Schema::Table& t : schema().tables) {
            const QString old = t.name + QStringLiteral("__v%1").arg(fromVersion);
            const QString cols = '"' + t.columns.join(QStringLiteral("\", \"")) + '"';
            execRaw(m_db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(t.name, old));
            execRaw(m_db, t.sql);
            execRaw(m_db, QStringLiteral("INSERT INTO \"%1\" (%2) SELECT %2 FROM \"%3\"").arg(t.name, cols, old));
            execRaw(m_db, QStringLiteral("DROP TABLE \"%1\"").arg(old));
        }
        execRaw(m_db, QStringLiteral("PRAGMA legacy_alter_table = OFF"));
        for (const QString& sql : schema().otherSql)
            execRaw(m_db, sql);
        for (auto it = sequence.cbegin(); it != sequence.cend(); ++it) {
            Statement up(m_db, QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1"));
            up.bind(1, it.key());
            up.bind(2, it.value());
            up.step();
            if (sqlite3_changes(m_db) == 0) {
                Statement in(m_db, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)"));
                in.bind(1, it.key());
                in.bind(2, it.value());
                in.step();
            }
        }
        execRaw(m_db, QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion));
        execRaw(m_db, QStringLiteral("COMMIT"));
    } catch (const DbError& e) {
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, "PRAGMA legacy_alter_table = OFF; PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
        const int primary = e.number() & 0xFF;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_READONLY)
            refuseFor(e, m_path);
        refuse(DbError::FileUpgrade, m_path, e.text(),
               QStringLiteral("The database could not be upgraded to schema %1 and is left as it was (%2)").arg(SchemaVersion).arg(e.text()));
    }
    execRaw(m_db, QStringLiteral("PRAGMA foreign_keys = ON"));
}

bool Database::createFile(const QString& path, QString* error)
{
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("file exists already: %1").arg(path);
        return false;
    }
    sqlite3* db = nullptr;
    const QByteArray p = QFile::encodeName(path);
    int rc = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("cannot create %1").arg(path);
        sqlite3_close(db);
        return false;
    }
    bool ok = true;
    try {
        prepareConnection(db);
        execRaw(db, QStringLiteral("BEGIN"));
        execRaw(db, resourceText(QStringLiteral(":/orvela/schema.sql")));
        execRaw(db, resourceText(QStringLiteral(":/orvela/seed.sql")));
        execRaw(db, QStringLiteral("COMMIT"));
    } catch (const DbError& e) {
        ok = false;
        if (error)
            *error = e.text();
    }
    sqlite3_close(db);
    if (!ok)
        QFile::remove(path);
    return ok;
}
