#include "data/DbCause.h"
#include "data/Database.h"
#include <sqlite3.h>

// By the whole code: the layer's own numbers share their low byte with
// SQLite's primary codes (3077 ends in 5, SQLITE_BUSY), so a mask would
// mistake a bad criteria text for a lock.
DbCause causeOf(const DbError& e)
{
    switch (e.number()) {
    case SQLITE_BUSY:
    case SQLITE_BUSY_RECOVERY:
    case SQLITE_BUSY_SNAPSHOT:
    case SQLITE_BUSY_TIMEOUT:
    case SQLITE_LOCKED:
    case SQLITE_LOCKED_SHAREDCACHE:
    case SQLITE_LOCKED_VTAB:
    case DbError::FileLocked:
        return DbCause::Locked;
    case SQLITE_FULL:
        return DbCause::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_READONLY_RECOVERY:
    case SQLITE_READONLY_CANTLOCK:
    case SQLITE_READONLY_ROLLBACK:
    case SQLITE_READONLY_DBMOVED:
    case SQLITE_READONLY_CANTINIT:
    case SQLITE_READONLY_DIRECTORY:
    case SQLITE_PERM:
    case DbError::FileReadOnly:
        return DbCause::ReadOnly;
    case DbError::FileNotChecked:
        return DbCause::NotChecked;
    default:
        return DbCause::Other;
    }
}
