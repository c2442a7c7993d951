#pragma once
// What a failed database operation ran into, as far as the user can act on
// it: another program's lock, a full disk, a file that cannot be written, a
// file whose check for damage could not run.
class DbError;

enum class DbCause { Other, Locked, DiskFull, ReadOnly, NotChecked };

// SQLite's codes and the layer's own (a file found locked or read-only when
// it was opened); any other failure is Other.
DbCause causeOf(const DbError& e);

inline bool refusedByLock(const DbError& e) { return causeOf(e) == DbCause::Locked; }
