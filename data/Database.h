#pragma once
// One SQLite connection per database file, shared by every data source on it,
// so that a transaction covers all writes made through any of them. The
// connection keeps the transaction state, the table information it has read
// and the keys handed out by AddNew that are not written yet.
#include "base/NumberedError.h"
#include "data/Dates.h"
#include "data/TextCompare.h"
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

struct sqlite3;
class DataSource;
class FileCheck;
struct FileVerdict;

// A failing database operation. `number` is SQLite's (extended) result code,
// or one of the codes below for failures found by this layer itself.
class DbError : public NumberedError {
public:
    DbError(int number, const QString& message);

    enum : int {
        NoCurrentRecord = 3021,
        BadCriteria = 3077,
        NotUpdatable = 3027,
        NoSuchField = 3265,
        RecordDeleted = 3167,      // the row an edit or delete is for is no longer in the file
        ConversionError = 3421,    // a value that the column's type cannot take
        TransactionState = 3034,   // a transaction that is not ours, or one the database ended itself
        BadDate = 3075,            // a date that no literal of the windows' SQL can carry
        // Why a database file cannot be worked in (raised by Database::open).
        FileMissing = 3024,
        FileNotAFile = 3044,       // a folder, a device or a pipe under the file's name
        FileLocked = 3045,
        FileDamaged = 3049,
        FileSchema = 3078,         // tables or columns missing; DbOpenError::detail names them
        FileReadOnly = 3051,
        FileTooNew = 3343,
        FileFormatTooNew = 3344,   // written by a newer SQLite in a format this one does not write; detail: the version
        FileUpgrade = 3350,        // a file of the earlier schema that could not be upgraded (left as it was)
        FileNoCantons = 3351,      // tblKanton holds no row
        FileCantonName = 3352,     // cantons without a name; detail: their KtNr
        FileNotChecked = 3353,     // the full check could not run (no memory, the file gone); nothing was written
    };
};

// A write refused because the file failed its full check: nothing was
// written, and the file's damaged-file handler has told the user. Not a
// DbError, so that no window takes it for a save to offer again; the edge of
// the user's action lets it pass without a message of its own.
class DbFileRefused : public NumberedError {
public:
    DbFileRefused(const QString& path, const QString& problem);
    QString path() const { return m_path; }

private:
    QString m_path;
};

// A file that cannot be worked in; `detail` names what is missing (tables,
// columns, the numbers of nameless cantons) or the schema or format version of
// a file newer than the program.
class DbOpenError : public DbError {
public:
    DbOpenError(int number, const QString& path, const QString& detail, const QString& message)
        : DbError(number, message), m_path(path), m_detail(detail) {}
    QString path() const { return m_path; }
    QString detail() const { return m_detail; }

private:
    QString m_path, m_detail;
};

// What a column's declared type makes of the values written into it.
enum class ColumnKind { Other, Integer, Real, Text, Date, Boolean };
ColumnKind columnKind(const QString& declType);

struct TableInfo {
    struct Column {
        QString name;
        QString type;        // declared type, upper case
        ColumnKind kind = ColumnKind::Other;
        bool notNull = false;
        QVariant defaultValue;  // invalid when none
    };
    QString name;
    QVector<Column> columns;
    QStringList keys;        // primary key columns in key order
    bool integerKey = false; // one INTEGER PRIMARY KEY: the database assigns it
    bool autoIncrement = false;
    int columnIndex(const QString& name) const;  // -1 when absent
};

class Database {
public:
    // The schema version this program writes (PRAGMA user_version).
    static constexpr int SchemaVersion = 3;

    // The shared connection for `path`. The file must exist, be a plain file
    // in a format this SQLite writes, be undamaged, not be held locked by
    // another program, be writable and hold our schema and named cantons; a
    // file of the earlier schema is upgraded in place. Otherwise DbOpenError
    // (the file is never created here, and a refused file is not written).
    static Database& open(const QString& path);
    // The shared connection when it is open, else nullptr.
    static Database* find(const QString& path);
    // Close every shared connection (tests, program end).
    static void closeAll();
    // How long one user action waits for another program's lock in all before
    // its statement fails; outside any action, how long each statement may
    // wait (LockWait.h).
    static void setBusyTimeout(int ms);
    static int busyTimeout();

    // ---- the full check of the file (FileCheck.h) ----
    // Every write waits here for the verdict of the full check that open
    // started, under the hourglass; it draws on the wait for another
    // program's lock only while the check itself waits for one. A file that
    // failed is refused (DbFileRefused) and never written; a check that could
    // not run refuses the write (DbError FileNotChecked), and the next write
    // checks the file anew. Exec, scalar and transactions call it: a caller
    // only does when it writes through handle().
    void awaitVerdict();
    enum class CheckState { Running, Sound, Damaged, NotRun };
    CheckState checkState() const { return m_checkState; }
    // Told once per file, in the main thread, when it fails the check: by the
    // verdict's own (queued) event, or by the write that waited for it.
    using DamagedFileHandler = std::function<void(const QString& path, const QString& problem)>;
    static void setDamagedFileHandler(DamagedFileHandler handler);
    // Waits for the verdict of every open file, acting on none (the bench, tests).
    static void waitForChecks();

    // Create a new database file from the schema and seed SQL; refuses (returns
    // false) when `path` exists already. Used by the build and by tests.
    static bool createFile(const QString& path, QString* error = nullptr);

    sqlite3* handle() const { return m_db; }
    QString path() const { return m_path; }

    // Run statements that return no rows; values bound to ?1, ?2, ... Returns
    // the rows changed by the last statement.
    int exec(const QString& sql, const QVariantList& params = {});
    // Convenience for tests and counts: first column of the first row (invalid when none).
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    // Table information, read once per connection. DbError when there is no such table.
    const TableInfo& table(const QString& name);

    // A key for a row that AddNew prepares: after every key in the file, in the
    // table's sequence, and every key handed out and not yet written or released.
    qint64 reserveKey(const QString& table);
    void releaseKey(const QString& table, qint64 key);

    // The file's content as this connection sees it: two equal stamps mean
    // nothing changed in between (no commit by another connection or program,
    // no row changed by this one, no schema change), so a query gives the same
    // rows. None inside a transaction, whose rollback would bring earlier rows
    // back, or when the file cannot be asked. DbError when another program's
    // lock keeps it from being asked.
    struct ContentStamp {
        qint64 dataVersion = 0, schemaVersion = 0, changes = 0;
        bool operator==(const ContentStamp&) const = default;
    };
    std::optional<ContentStamp> contentStamp();

    bool inTransaction() const { return !m_levels.isEmpty(); }
    // A data source read or wrote inside the running transaction: a rollback
    // makes it read the file again, so it never shows a write that did not happen.
    void tookPart(DataSource* ds);
    void forget(DataSource* ds);  // a data source that goes away

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

private:
    friend class Transaction;
    explicit Database(const QString& path);
    // The file's vetting at open and its upgrade (DatabaseFile.cpp).
    void checkFile();
    void checkHeader();
    void startCheck();
    FileVerdict waitForVerdict();
    void takeVerdict(const FileVerdict& v);
    void upgrade(int fromVersion);
    void checkSchema();
    void checkCantons();
    void checkWritable();
    void checkTransaction();
    void noteFailure(int code, const QString& text);
    int beginLevel();
    void commitLevel(int level);
    void rollbackLevel(int level) noexcept;
    void reloadSources(const QList<DataSource*>& sources) noexcept;

    sqlite3* m_db = nullptr;
    QString m_path;
    struct sqlite3_stmt* m_stampQuery = nullptr;
    QHash<QString, TableInfo> m_tables;        // by lower-case name
    QHash<QString, QSet<qint64>> m_reserved;   // by lower-case table name
    QVector<QList<DataSource*>> m_levels;      // per open transaction level: the sources that took part
    bool m_aborted = false;                    // SQLite rolled the whole transaction back itself
    int m_abortCode = 0;
    QString m_abortText;
    std::unique_ptr<FileCheck> m_check;
    CheckState m_checkState = CheckState::Running;
    QString m_checkProblem;                    // what the check found, or why it could not run
    bool m_damageTold = false;
};

// Rolls back unless committed. Nests through savepoints. A commit that fails
// ends the transaction (the outermost level rolls back), and so does SQLite's
// own rollback after a full disk or an I/O error: the whole write fails, the
// connection is never left inside a transaction, and the data sources that
// took part show what the file holds.
class Transaction {
public:
    explicit Transaction(const QString& dbPath);
    ~Transaction();
    void Commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& m_db;
    int m_level;
    bool m_done = false;
};

// Translate the SQL dialect the windows write into SQLite's: date literals
// #m/d/yy# (and #mm/dd/yyyy#) become 'yyyy-mm-dd'; a literal that is no date
// (#2/30/04#) is refused with DbError rather than left for a syntax error.
QString translateSql(const QString& sql);
