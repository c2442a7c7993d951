#pragma once
// Inside the data layer: what a connection and the vetting of its file share.
// Every connection is set up alike; a file that cannot be worked in is refused
// with a DbOpenError that names it and what is wrong with it.
#include "data/Database.h"

struct sqlite3;

// The program's comparison under the names the schemas declare; false when
// SQLite refuses it.
bool registerCollations(sqlite3* db);
// Statements without values, run as they stand; DbError on failure.
void execRaw(sqlite3* db, const QString& sql);
// The program's comparison, extended result codes, the waits for locks and
// foreign keys: what every connection needs before its first statement.
void prepareConnection(sqlite3* db);

// Refuses the file at `path`: DbOpenError with `number`, `detail` and the
// message `what` followed by the path.
[[noreturn]] void refuse(int number, const QString& path, const QString& detail, const QString& what);
// A failure of SQLite's own while the file is opened or checked, named as
// another program's lock, a file that cannot be written, or a damaged file.
[[noreturn]] void refuseFor(const DbError& e, const QString& path);
