#include "data/Database.h"
#include "data/Statement.h"
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <memory>

DbError::DbError(int number, const QString& message) : NumberedError(number, message) {}

void throwSqlite(sqlite3* db, const QString& context)
{
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_ERROR;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no database");
    throw DbError(code, context.isEmpty() ? msg : context + ": " + msg);
}

// ---- Statement ---------------------------------------------------------------

Statement::Statement(sqlite3* db, const QString& sql) : m_db(db)
{
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, &tail) != SQLITE_OK) {
        m_stmt = nullptr;
        throwSqlite(db, QString());
    }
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
    throwSqlite(m_db, QString());
}

int Statement::columnCount() const { return m_stmt ? sqlite3_column_count(m_stmt) : 0; }

QVariant Statement::column(int i) const
{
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

// ---- connection --------------------------------------------------------------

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

QHash<QString, Database*>& registry()
{
    static QHash<QString, Database*> r;
    return r;
}

QString canonical(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

int collateDe(void*, int n1, const void* s1, int n2, const void* s2)
{
    const QString a = QString::fromUtf8(static_cast<const char*>(s1), n1);
    const QString b = QString::fromUtf8(static_cast<const char*>(s2), n2);
    return TextCompare::compare(a, b);
}

// Sets up what every connection needs: the collation and enforced relationships.
void prepareConnection(sqlite3* db)
{
    if (sqlite3_create_collation(db, "DE", SQLITE_UTF8, nullptr, collateDe) != SQLITE_OK)
        throwSqlite(db, QStringLiteral("collation"));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);
    char* err = nullptr;
    if (sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "");
        sqlite3_free(err);
        throw DbError(sqlite3_extended_errcode(db), msg);
    }
}

void execScript(sqlite3* db, const QString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    char* err = nullptr;
    if (sqlite3_exec(db, utf8.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "");
        sqlite3_free(err);
        throw DbError(sqlite3_extended_errcode(db), msg);
    }
}

QString resourceText(const QString& name)
{
    initSchemaResource();
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(SQLITE_ERROR, QStringLiteral("missing resource %1").arg(name));
    return QString::fromUtf8(f.readAll());
}

}  // namespace

Database::Database(const QString& path) : m_path(path)
{
    // Never create the file here: a missing database is an error, not a new one.
    if (!QFileInfo(path).isFile())
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("Database file not found: %1").arg(QDir::toNativeSeparators(path)));
    const QByteArray p = QFile::encodeName(path);
    const int rc = sqlite3_open_v2(p.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DbError(rc, QStringLiteral("Cannot open %1: %2").arg(QDir::toNativeSeparators(path), msg));
    }
    try {
        prepareConnection(m_db);
        // A file that is no database, or one without our tables, fails here.
        Statement st(m_db, QStringLiteral("SELECT count(*) FROM tblKanton"));
        st.step();
        Statement st2(m_db, QStringLiteral("SELECT ErhebungStatus FROM tblErhebung LIMIT 0"));
        st2.step();
    } catch (const DbError& e) {
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DbError(e.number(), QStringLiteral("Not a usable database: %1 (%2)").arg(QDir::toNativeSeparators(path), e.text()));
    }
}

Database::~Database()
{
    sqlite3_finalize(m_stampQuery);
    if (m_db)
        sqlite3_close_v2(m_db);
}

Database& Database::open(const QString& path)
{
    if (path.isEmpty())
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("No database file given"));
    const QString key = canonical(path);
    auto& reg = registry();
    auto it = reg.find(key);
    if (it != reg.end())
        return **it;
    auto* db = new Database(key);
    reg.insert(key, db);
    return *db;
}

void Database::closeAll()
{
    auto& reg = registry();
    const auto all = reg.values();
    reg.clear();
    for (Database* db : all)
        delete db;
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
        execScript(db, QStringLiteral("BEGIN"));
        execScript(db, resourceText(QStringLiteral(":/orvela/schema.sql")));
        execScript(db, resourceText(QStringLiteral(":/orvela/seed.sql")));
        execScript(db, QStringLiteral("COMMIT"));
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

void Database::exec(const QString& sql, const QVariantList& params)
{
    QString rest = translateSql(sql);
    while (!rest.trimmed().isEmpty()) {
        Statement st(m_db, rest);
        if (st.empty())
            break;
        st.bindAll(params);
        while (st.step()) {
        }
        rest = st.tail();
    }
}

QVariant Database::scalar(const QString& sql, const QVariantList& params)
{
    Statement st(m_db, translateSql(sql));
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
    if (sqlite3_step(m_stampQuery) == SQLITE_ROW)
        stamp = ContentStamp{sqlite3_column_int64(m_stampQuery, 0), sqlite3_column_int64(m_stampQuery, 1),
                             sqlite3_total_changes64(m_db)};
    sqlite3_reset(m_stampQuery);
    return stamp;
}

// ---- Transaction ---------------------------------------------------------------

Transaction::Transaction(const QString& dbPath) : m_db(Database::open(dbPath))
{
    static int counter = 0;
    m_name = QStringLiteral("orvela_tx%1").arg(++counter);
    m_db.exec(QStringLiteral("SAVEPOINT ") + m_name);
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    // Never throws: the destructor may run while an error unwinds.
    const QByteArray rb = ("ROLLBACK TO " + m_name + "; RELEASE " + m_name).toUtf8();
    sqlite3_exec(m_db.handle(), rb.constData(), nullptr, nullptr, nullptr);
}

void Transaction::Commit()
{
    if (m_done)
        return;
    m_db.exec(QStringLiteral("RELEASE ") + m_name);
    m_done = true;
}
