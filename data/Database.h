#pragma once
// One SQLite connection per database file, shared by every data source on it,
// so that a transaction covers all writes made through any of them.
#include "base/NumberedError.h"
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

struct sqlite3;

// A failing database operation. `number` is SQLite's (extended) result code,
// or one of the codes below for failures found by this layer itself.
class DbError : public NumberedError {
public:
    DbError(int number, const QString& message);

    enum : int { NoCurrentRecord = 3021, BadCriteria = 3077, NotUpdatable = 3027, NoSuchField = 3265 };
};

class Database {
public:
    // The shared connection for `path`. The file must exist and be a database
    // with our schema; otherwise DbError (the file is never created here).
    // Foreign keys are on and the "DE" collation is registered.
    static Database& open(const QString& path);
    // Close every shared connection (tests, program end).
    static void closeAll();

    // Create a new database file from the schema and seed SQL; refuses (returns
    // false) when `path` exists already. Used by the build and by tests.
    static bool createFile(const QString& path, QString* error = nullptr);

    sqlite3* handle() const { return m_db; }
    QString path() const { return m_path; }

    // Run a statement that returns no rows; values bound to ?1, ?2, ...
    void exec(const QString& sql, const QVariantList& params = {});
    // Convenience for tests and counts: first column of the first row (invalid when none).
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    // The file's content as this connection sees it: two equal stamps mean
    // nothing changed in between (no commit by another connection or program,
    // no row changed by this one, no schema change), so a query gives the same
    // rows. None inside a transaction, whose rollback would bring earlier rows
    // back, or when the file cannot be asked.
    struct ContentStamp {
        qint64 dataVersion = 0, schemaVersion = 0, changes = 0;
        bool operator==(const ContentStamp&) const = default;
    };
    std::optional<ContentStamp> contentStamp();

    ~Database();

private:
    explicit Database(const QString& path);
    sqlite3* m_db = nullptr;
    QString m_path;
    struct sqlite3_stmt* m_stampQuery = nullptr;
};

// Rolls back unless committed. Nests through savepoints.
class Transaction {
public:
    explicit Transaction(const QString& dbPath);
    ~Transaction();
    void Commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& m_db;
    QString m_name;
    bool m_done = false;
};

// Text folding used by the "DE" collation and by finds: case is ignored,
// umlauts included; sorting puts ä with a, ö with o, ü with u, ß as ss.
namespace TextCompare {
int compare(const QString& a, const QString& b);  // <0, 0, >0
bool equal(const QString& a, const QString& b);
}

// Translate the SQL dialect the windows write into SQLite's:
// date literals #m/d/yy# (and #mm/dd/yyyy#) become 'yyyy-mm-dd'.
QString translateSql(const QString& sql);
// Date literal as the windows write it: #m/dd/yy# (month without leading zero).
QString dateLiteral(const QDate& d);
// Two-digit years 30-99 are 1930-1999, 00-29 are 2000-2029.
QDate parseDateLiteral(const QString& literal);  // with or without the # signs
