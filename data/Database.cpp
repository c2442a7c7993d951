// The shared connections: one per file, opened and set up, the statements
// run on it, its transactions and savepoints, table information and the keys
// AddNew hands out. The file's own vetting and upgrade are in DatabaseFile.cpp.
#include "data/Database.h"
#include "data/DataSource.h"
#include "data/DatabaseFile.h"
#include "data/FileCheck.h"
#include "data/LockWait.h"
#include "data/Statement.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

DbError::DbError(int number, const QString& message) : NumberedError(number, message) {}

DbFileRefused::DbFileRefused(const QString& path, const QString& problem)
    : NumberedError(DbError::FileDamaged, QStringLiteral("The database is damaged (%1); nothing has been written: %2")
                                              .arg(problem, QDir::toNativeSeparators(path))),
      m_path(path)
{
}

// The order of the tests decides: the exact date and boolean names first, then substrings, with
// INT ahead of the rest. BIGINT gives Integer, VARCHAR(20) Text, DECIMAL(8,2) Real; TIMESTAMP or
// an empty type matches nothing and gives Other.
ColumnKind columnKind(const QString& declType)
{
    const QString t = declType.trimmed().toUpper();
    if (t == QLatin1String("DATE") || t == QLatin1String("DATETIME"))
        return ColumnKind::Date;
    if (t == QLatin1String("BOOLEAN") || t == QLatin1String("BOOL"))
        return ColumnKind::Boolean;
    if (t.contains(QLatin1String("INT")))
        return ColumnKind::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return ColumnKind::Text;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB"))
        || t.contains(QLatin1String("NUMERIC")) || t.contains(QLatin1String("DECIMAL")))
        return ColumnKind::Real;
    return ColumnKind::Other;
}

// Ignores case and returns -1 for an unknown name, so check the result before using it as an index
// unless the name came from this same table.
int TableInfo::columnIndex(const QString& n) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// ---- connection --------------------------------------------------------------

namespace {

// In milliseconds. Connections prepared later start with this value; setBusyTimeout also passes a
// new one to those already open.
int s_busyTimeout = 5000;

// Maps the canonical path to its open database. The pointers are plain ones, so removing an entry
// does not close anything; closeAll deletes the objects.
QHash<QString, Database*>& registry()
{
    static QHash<QString, Database*> r;
    return r;
}

// Makes different spellings of a path one registry key: "../data/a.db" seen from /srv/bin becomes
// "/srv/data/a.db". The work is on the text alone, so the file need not exist and links are not
// followed.
QString canonical(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// SQLite hands over lengths in bytes and text without a terminating zero, so both lengths must be
// passed on.
int collate(void*, int n1, const void* s1, int n2, const void* s2)
{
    return TextCompare::compareUtf8(static_cast<const char*>(s1), n1, static_cast<const char*>(s2), n2);
}

}  // namespace

void execRaw(sqlite3* db, const QString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    char* err = nullptr;
    if (sqlite3_exec(db, utf8.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        // The message is copied before it is freed; sqlite3_exec allocates it and leaves freeing
        // it to the caller.
        const QString msg = QString::fromUtf8(err ? err : "");
        sqlite3_free(err);
        throw DbError(sqlite3_extended_errcode(db), msg);
    }
}

// NOCASE, the collation the schema declares, becomes the program's comparison
// on this connection (the stock tools keep SQLite's own); "DE" is the
// collation of the first schema, needed to read such a file while it is
// upgraded (and to check it before).
bool registerCollations(sqlite3* db)
{
    for (const char* name : {"NOCASE", "DE"})
        if (sqlite3_create_collation(db, name, SQLITE_UTF8, nullptr, collate) != SQLITE_OK)
            return false;
    return true;
}

// Sets up what every connection needs.
void prepareConnection(sqlite3* db)
{
    if (!registerCollations(db))
        throwSqlite(db, QStringLiteral("collation"));
    sqlite3_extended_result_codes(db, 1);
    waitForLocksOn(db);
    execRaw(db, QStringLiteral("PRAGMA foreign_keys = ON"));
}

void Database::setBusyTimeout(int ms)
{
    s_busyTimeout = ms;
    // Also over a wait that SQLite's own timeout was given in place of ours.
    for (Database* db : registry())
        waitForLocksOn(db->m_db);
}

int Database::busyTimeout() { return s_busyTimeout; }

Database::Database(const QString& path) : m_path(path)
{
    // Never create the file here: a missing database is an error, not a new one.
    const QFileInfo fi(path);
    if (!fi.exists())
        refuse(DbError::FileMissing, path, QString(), QStringLiteral("Database file not found"));
    // Found through a link or not, a folder, device or pipe is no database; a
    // pipe is never opened (that would wait for a writer).
    if (!fi.isFile())
        refuse(DbError::FileNotAFile, path, QString(), QStringLiteral("Not a database file"));
    const QByteArray p = QFile::encodeName(path);
    // One thread runs the whole program: the connection needs no lock of its own
    // around every call (each column read would take and release it).
    const int rc = sqlite3_open_v2(p.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
        sqlite3_close(m_db);
        m_db = nullptr;
        refuseFor(DbError(rc, msg), path);
    }
    try {
        prepareConnection(m_db);
        checkFile();
        // Room for the file's pages and for sorting a canton's surveys in
        // memory: with SQLite's default of 2 MB a sort of some ten thousand
        // rows goes to temporary files. Set once the file is known readable.
        execRaw(m_db, QStringLiteral("PRAGMA cache_size = -32768"));
    } catch (...) {
        sqlite3_close(m_db);
        m_db = nullptr;
        throw;
    }
}

Database::~Database()
{
    m_check.reset();  // stops a check still running
    sqlite3_finalize(m_stampQuery);
    if (m_db)
        sqlite3_close_v2(m_db);
}

// Returns the same object for each spelling of a path until closeAll. A database that fails its
// checks throws from the constructor before the insert, so nothing is registered and a later call
// starts afresh.
Database& Database::open(const QString& path)
{
    if (path.isEmpty())
        throw DbOpenError(DbError::FileMissing, path, QString(), QStringLiteral("No database file given"));
    const QString key = canonical(path);
    auto& reg = registry();
    auto it = reg.find(key);
    if (it != reg.end())
        return **it;
    auto* db = new Database(key);
    reg.insert(key, db);
    return *db;
}

// Only looks up and never opens a file; null means the path is empty or not open.
Database* Database::find(const QString& path)
{
    if (path.isEmpty() || registry().isEmpty())
        return nullptr;
    return registry().value(canonical(path), nullptr);
}

void Database::waitForChecks()
{
    for (Database* db : registry())
        while (db->m_check && !db->m_check->waitFor(50)) {
        }
}

// Leaves references from open() and any live Transaction without their database, so those must be
// finished with first.
void Database::closeAll()
{
    auto& reg = registry();
    const auto all = reg.values();
    // Emptied before the deletions, so that find() cannot return a database that is being
    // destroyed.
    reg.clear();
    for (Database* db : all)
        delete db;
}

// ---- statements and transaction state ------------------------------------------

int Database::exec(const QString& sql, const QVariantList& params)
{
    QString rest = translateSql(sql);
    int changes = 0;
    while (!rest.trimmed().isEmpty()) {
        checkTransaction();
        Statement st(m_db, rest);
        if (st.empty())
            break;
        // Inside a transaction its beginning has waited already.
        if (m_levels.isEmpty() && !sqlite3_stmt_readonly(st.handle()))
            awaitVerdict();
        st.bindAll(params);
        try {
            while (st.step()) {
            }
        } catch (const DbError& e) {
            noteFailure(e.number(), e.text());
            throw;
        }
        changes = sqlite3_changes(m_db);
        rest = st.tail();
    }
    // Outside our transactions every statement commits on its own; one that
    // opened a transaction would keep every later write from the file.
    if (m_levels.isEmpty() && !sqlite3_get_autocommit(m_db)) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw DbError(DbError::TransactionState, QStringLiteral("A statement opened a transaction of its own; it has been rolled back"));
    }
    return changes;
}

QVariant Database::scalar(const QString& sql, const QVariantList& params)
{
    Statement st(m_db, translateSql(sql));
    if (m_levels.isEmpty() && !st.empty() && !sqlite3_stmt_readonly(st.handle()))
        awaitVerdict();
    st.bindAll(params);
    if (st.columnCount() > 0 && st.step())
        return st.column(0);
    return QVariant();
}

std::optional<Database::ContentStamp> Database::contentStamp()
{
    if (!m_db || !sqlite3_get_autocommit(m_db))
        return std::nullopt;
    if (!m_stampQuery
        && sqlite3_prepare_v2(m_db, "SELECT data_version, schema_version FROM pragma_data_version, pragma_schema_version",
                              -1, &m_stampQuery, nullptr) != SQLITE_OK) {
        m_stampQuery = nullptr;
        return std::nullopt;
    }
    std::optional<ContentStamp> stamp;
    const int rc = sqlite3_step(m_stampQuery);
    if (rc == SQLITE_ROW)
        stamp = ContentStamp{sqlite3_column_int64(m_stampQuery, 0), sqlite3_column_int64(m_stampQuery, 1),
                             sqlite3_total_changes64(m_db)};
    sqlite3_reset(m_stampQuery);
    // Another program's lock: the read that wants the stamp would only wait
    // for it a second time, so it fails here, after the one wait.
    if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED)
        throwSqlite(m_db, QString());
    return stamp;
}

// After a full disk, an I/O error or a lack of memory SQLite may roll the
// whole transaction back itself: the connection is then outside any
// transaction while our levels are still open.
void Database::noteFailure(int code, const QString& text)
{
    // Autocommit back on while levels are open means SQLite has ended the transaction by itself.
    // Only the first failure is kept, as later ones merely follow from it. An ordinary error such
    // as a violated constraint leaves the transaction open and is not noted.
    if (!m_levels.isEmpty() && !m_aborted && sqlite3_get_autocommit(m_db)) {
        m_aborted = true;
        m_abortCode = code;
        m_abortText = text;
    }
}

void Database::checkTransaction()
{
    // Called before each statement: once SQLite has dropped the transaction, further writes would
    // commit one by one, although the caller believes they can still be undone.
    if (m_levels.isEmpty())
        return;
    noteFailure(SQLITE_ABORT_ROLLBACK, QStringLiteral("the transaction was rolled back"));
    if (m_aborted)
        throw DbError(m_abortCode, QStringLiteral("The database rolled back the whole change after an earlier failure "
                                                  "(%1); nothing of it has been saved")
                                       .arg(m_abortText));
}

int Database::beginLevel()
{
    if (m_levels.isEmpty()) {
        if (!sqlite3_get_autocommit(m_db)) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw DbError(DbError::TransactionState, QStringLiteral("The connection was inside a transaction it had not begun; "
                                                           "that transaction has been rolled back"));
        }
        awaitVerdict();
        m_aborted = false;
        // The write lock is taken at once: a lock held by another program fails
        // here, before anything is written.
        execRaw(m_db, QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        checkTransaction();
        execRaw(m_db, QStringLiteral("SAVEPOINT orvela_%1").arg(m_levels.size() + 1));
    }
    m_levels.append(QList<DataSource*>());
    return int(m_levels.size());
}

void Database::commitLevel(int level)
{
    // Only the innermost level may be committed. With levels 1 and 2 open, committing 1 rolls back
    // both and throws.
    if (level != m_levels.size()) {
        rollbackLevel(level);
        throw DbError(DbError::TransactionState, QStringLiteral("A transaction was committed while an inner one was still open"));
    }
    if (level > 1) {
        try {
            checkTransaction();
            execRaw(m_db, QStringLiteral("RELEASE orvela_%1").arg(level));
        } catch (const DbError&) {
            rollbackLevel(level);
            throw;
        }
        // Releasing a savepoint saves nothing yet, as the outer level can still be undone. Its
        // sources therefore move outwards, each listed once, so that an outer rollback reaches
        // them too.
        const QList<DataSource*> sources = m_levels.takeLast();
        for (DataSource* ds : sources)
            if (!m_levels.last().contains(ds))
                m_levels.last().append(ds);
        return;
    }
    try {
        checkTransaction();
    } catch (const DbError&) {
        rollbackLevel(level);
        throw;
    }
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // A failed COMMIT leaves the transaction open; every later "commit"
        // would only nest in it and be lost at close. End it here.
        const int code = sqlite3_extended_errcode(m_db);
        // Copied before rollbackLevel, whose ROLLBACK would replace the connection's error.
        const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
        rollbackLevel(level);
        throw DbError(code, QStringLiteral("The change could not be saved (%1); nothing of it has been written").arg(msg));
    }
    // The sources are let go without a reload: what they show is now what is saved.
    m_levels.clear();
    if (!sqlite3_get_autocommit(m_db)) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw DbError(DbError::TransactionState, QStringLiteral("The connection stayed inside a transaction after its commit"));
    }
}

// Ends the given level and all levels inside it: with three open, rolling back 2 removes 3 and 2
// and leaves 1. It runs from a destructor, so SQL errors here are ignored.
void Database::rollbackLevel(int level) noexcept
{
    QList<DataSource*> sources;
    while (m_levels.size() >= level && !m_levels.isEmpty())
        sources += m_levels.takeLast();
    if (m_levels.isEmpty()) {
        // SQLite may already have rolled back by itself, in which case there is nothing left to
        // end.
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_aborted = false;
    } else {
        noteFailure(SQLITE_ABORT_ROLLBACK, QStringLiteral("the transaction was rolled back"));
        // After such a rollback by SQLite the savepoints are gone too. m_aborted stays set, so the
        // outer levels cannot commit either; it is cleared when the outermost level ends.
        if (!m_aborted) {
            // ROLLBACK TO undoes the changes but leaves the savepoint itself in place; RELEASE
            // removes it, so that its name can be used again.
            const QByteArray sql = QStringLiteral("ROLLBACK TO orvela_%1; RELEASE orvela_%1").arg(level).toUtf8();
            sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr);
        }
        // They show the state of the transaction still open; its rollback reads them again.
        for (DataSource* ds : sources)
            if (!m_levels.last().contains(ds))
                m_levels.last().append(ds);
    }
    // Comes last, so that the sources read the state after the rollback and find the levels
    // already closed.
    reloadSources(sources);
}

void Database::reloadSources(const QList<DataSource*>& sources) noexcept
{
    QList<DataSource*> done;
    for (DataSource* ds : sources) {
        // A source can be listed at several levels that end together; one reload is enough.
        if (done.contains(ds))
            continue;
        done.append(ds);
        ds->reloadAfterRollback();
    }
}

// Enters the source at the innermost level. Outside a transaction there is nothing to undo, so
// nothing is noted.
void Database::tookPart(DataSource* ds)
{
    if (!m_levels.isEmpty() && !m_levels.last().contains(ds))
        m_levels.last().append(ds);
}

// The levels hold plain pointers, so a source must be taken out before it is destroyed, or a later
// rollback would call into a deleted object.
void Database::forget(DataSource* ds)
{
    for (auto& level : m_levels)
        level.removeAll(ds);
}

// ---- table information and keys ----------------------------------------------------

const TableInfo& Database::table(const QString& name)
{
    // Cached under the lower-case name, so any spelling finds the same entry.
    const QString key = name.toLower();
    auto it = m_tables.constFind(key);
    if (it != m_tables.constEnd())
        return *it;
    TableInfo t;
    {
        Statement st(m_db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?1)"));
        st.bind(1, name);
        if (!st.step())
            throw DbError(DbError::NotUpdatable, QStringLiteral("No table %1").arg(name));
        // The file's own spelling is kept, since reserveKey compares it with sqlite_sequence.name,
        // where case matters.
        t.name = st.column(0).toString();
        t.autoIncrement = st.column(1).toString().contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    }
    Statement st(m_db, QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1) ORDER BY cid"));
    st.bind(1, t.name);
    QList<std::pair<int, QString>> keys;
    while (st.step()) {
        TableInfo::Column c;
        c.name = st.column(0).toString();
        c.type = st.column(1).toString().toUpper();
        c.kind = columnKind(c.type);
        c.notNull = st.column(2).toInt() != 0;
        // SQLite gives the default as SQL text. 5 becomes an integer, 1.5 a double, and 'it''s'
        // the string it's. An expression such as CURRENT_DATE fits none of these and leaves
        // defaultValue unset.
        const QVariant d = st.column(3);
        if (d.isValid() && !d.isNull()) {
            const QString text = d.toString().trimmed();
            bool ok = false;
            QVariant v = text.toLongLong(&ok);
            if (!ok)
                v = text.toDouble(&ok);
            if (!ok && text.size() >= 2 && text.startsWith('\'') && text.endsWith('\''))
                v = text.mid(1, text.size() - 2).replace(QLatin1String("''"), QLatin1String("'")), ok = true;
            if (ok)
                c.defaultValue = v;
        }
        // pk is the column's place within the primary key, counted from 1, and 0 for a column
        // outside it.
        if (const int pk = st.column(4).toInt(); pk > 0)
            keys.append({pk, c.name});
        t.columns.append(c);
    }
    // Puts the key columns in key order, which can differ from column order: columns a, b with
    // PRIMARY KEY (b, a) give the pairs (2, a) and (1, b), sorted to b, a.
    std::sort(keys.begin(), keys.end());
    for (const auto& k : keys)
        t.keys.append(k.second);
    // Only a single key column declared exactly INTEGER is SQLite's row id and gets its numbers
    // from it; INT or BIGINT does not count.
    t.integerKey = t.keys.size() == 1 && t.columns[t.columnIndex(t.keys[0])].type == QLatin1String("INTEGER");
    return *m_tables.insert(key, t);
}

qint64 Database::reserveKey(const QString& tableName)
{
    const TableInfo& t = table(tableName);
    if (!t.integerKey)
        return 0;
    qint64 next = scalar("SELECT max(" + quoteName(t.keys[0]) + ") FROM " + quoteName(t.name)).toLongLong();
    if (t.autoIncrement)  // keys are never given twice: after the highest ever given
        next = qMax(next, scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1"), {t.name}).toLongLong());
    QSet<qint64>& held = m_reserved[t.name.toLower()];
    for (qint64 k : held)
        next = qMax(next, k);
    ++next;
    held.insert(next);
    return next;
}

// Gives up a reservation, so the number can be handed out again if nothing higher is in use. A key
// or table never reserved is ignored.
void Database::releaseKey(const QString& tableName, qint64 key)
{
    auto it = m_reserved.find(tableName.toLower());
    if (it != m_reserved.end())
        it->remove(key);
}

// ---- Transaction ---------------------------------------------------------------

Transaction::Transaction(const QString& dbPath) : m_db(Database::open(dbPath)), m_level(m_db.beginLevel()) {}

// Leaving the scope without Commit undoes the level, so an exception or an early return needs no
// rollback of its own.
Transaction::~Transaction()
{
    // Never throws: the destructor may run while an error unwinds.
    if (!m_done)
        m_db.rollbackLevel(m_level);
}

// A second call does nothing. After an exception from here the change is undone already, so the
// object cannot be used for another attempt.
void Transaction::Commit()
{
    if (m_done)
        return;
    m_done = true;  // a failing commit has ended the level itself
    m_db.commitLevel(m_level);
}
