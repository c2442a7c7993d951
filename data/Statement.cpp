// Prepared statements over the SQLite C API: values bound by number, rows
// stepped, raw storage values read.
#include "data/Statement.h"

// Wraps one SQLite statement from preparation to finalization. The constructor compiles the SQL,
// bindAll() or bind() fill its parameters, step() moves through the rows, and column() reads the
// current one; reset() must come before new values are bound to a statement that has been stepped.
// SQLite failures in preparing, binding and stepping end in throwSqlite(), which turns the
// connection's last error into a DbError.
void throwSqlite(sqlite3* db, const QString& context)
{
    // Code and message belong to the connection's most recent call, so no other call on it may
    // come between the failure and this point.
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_ERROR;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no database");
    throw DbError(code, context.isEmpty() ? msg : context + ": " + msg);
}

Statement::Statement(sqlite3* db, const QString& sql) : m_db(db)
{
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    // Text holding only blanks or comments prepares successfully but yields a null handle, which
    // is why the other methods test m_stmt.
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, &tail) != SQLITE_OK) {
        m_stmt = nullptr;
        throwSqlite(db, QString());
    }
    // The tail points into utf8, which dies with the constructor, so it is copied. For "SELECT 1;
    // SELECT 2" it starts at byte 9 of 18, leaving the 9 bytes " SELECT 2".
    if (tail)
        m_tail = QString::fromUtf8(tail, int(utf8.constData() + utf8.size() - tail));
}

Statement::~Statement()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

void Statement::bindAll(const QVariantList& params)
{
    if (!m_stmt)
        return;
    const int n = sqlite3_bind_parameter_count(m_stmt);
    // SQLite counts parameters from 1, the list from 0. With three parameters and two values the
    // third is bound as NULL, replacing any value from an earlier run; surplus values are ignored.
    for (int i = 1; i <= n; ++i)
        bind(i, i <= params.size() ? params.at(i - 1) : QVariant());
}

void Statement::bind(int index, const QVariant& v)
{
    int rc = SQLITE_OK;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(m_stmt, index, v.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(m_stmt, index, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, v.toDouble());
            break;
        case QMetaType::QDate: {
            const QByteArray t = v.toDate().toString(Qt::ISODate).toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy, since t is gone before the
            // statement is stepped.
            rc = sqlite3_bind_text(m_stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime: {
            // Dates are stored without time.
            const QByteArray t = v.toDateTime().date().toString(Qt::ISODate).toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob(m_stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        throwSqlite(m_db, QString());
}

bool Statement::step()
{
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Any other result, a busy database included, becomes an exception, so false means only that
    // no row is left or the statement is empty.
    throwSqlite(m_db, QString());
}

void Statement::reset()
{
    if (m_stmt)
        sqlite3_reset(m_stmt);  // its code is the last step's, reported there already
}

int Statement::reprepareCount() const
{
    // The final 0 leaves the counter running, so callers compare totals.
    return m_stmt ? sqlite3_stmt_status(m_stmt, SQLITE_STMTSTATUS_REPREPARE, 0) : 0;
}

int Statement::columnCount() const { return m_stmt ? sqlite3_column_count(m_stmt) : 0; }

QVariant Statement::column(int i) const
{
    // Valid only while step() has just returned true. The type is that of the stored value, not
    // the column's declaration, so a date bound by bind() comes back as text.
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i)),
                                          sqlite3_column_bytes(m_stmt, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, i)),
                                   sqlite3_column_bytes(m_stmt, i)));
    default:
        return QVariant();
    }
}

QString quoteName(const QString& name)
{
    // replace() changes its string in place, hence the copy; a"b becomes "a""b".
    return '"' + QString(name).replace('"', QLatin1String("\"\"")) + '"';
}
