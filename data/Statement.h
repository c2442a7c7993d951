#pragma once
// A prepared statement with values bound by number; used inside the data layer only.
#include "data/Database.h"
#include <sqlite3.h>

class Statement {
public:
    // Prepares the first statement of `sql` (already in SQLite's dialect).
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bindAll(const QVariantList& params);
    void bind(int index, const QVariant& v);  // index from 1
    bool step();  // true while a row is available; throws DbError on failure
    // Back before its first row, holding no lock; the values stay bound.
    void reset();
    // How often SQLite has prepared it anew since (after a change of the schema).
    int reprepareCount() const;
    QVariant column(int i) const;  // raw storage value: qint64, double, QString, QByteArray or Null
    int columnCount() const;
    sqlite3_stmt* handle() const { return m_stmt; }
    // Text after the statement that was prepared (further statements).
    QString tail() const { return m_tail; }
    bool empty() const { return m_stmt == nullptr; }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_tail;
};

// DbError from the connection's last error.
[[noreturn]] void throwSqlite(sqlite3* db, const QString& context);

// An SQL name (table or column) in double quotes, a quote inside it doubled.
QString quoteName(const QString& name);
