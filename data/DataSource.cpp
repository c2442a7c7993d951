#include "data/DataSource.h"
#include "data/Statement.h"
#include <QAnyStringView>
#include <QLocale>
#include <QUtf8StringView>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace {

bool isIdentifier(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

QString quoteName(const QString& n)
{
    return '"' + QString(n).replace('"', QLatin1String("\"\"")) + '"';
}

// A number as the user types it: 600000, 600000.5, or with the locale's decimal sign.
bool readNumber(const QString& text, double* out)
{
    const QString t = text.trimmed();
    bool ok = false;
    double d = QLocale::c().toDouble(t, &ok);
    if (!ok)
        d = QLocale().toDouble(t, &ok);
    if (!ok || !std::isfinite(d))
        return false;
    *out = d;
    return true;
}

// The value a column of this kind holds as the program reads it: dates as
// QDate, flags as bool; everything else as SQLite stores it.
QVariant convertOutKind(ColumnKind kind, const QVariant& raw)
{
    if (isNullValue(raw))
        return QVariant();
    if (kind == ColumnKind::Date) {
        const QDate d = asDate(raw);
        return d.isValid() ? QVariant(d) : raw;
    }
    if (kind == ColumnKind::Boolean) {
        if (raw.typeId() == QMetaType::QString) {
            const QString s = raw.toString().trimmed().toLower();
            return QVariant(!(s.isEmpty() || s == QLatin1String("0") || s == QLatin1String("false")));
        }
        return QVariant(raw.toLongLong() != 0 || raw.toDouble() != 0.0);
    }
    if (isWholeNumberType(raw.typeId()) || raw.typeId() == QMetaType::Bool)
        return QVariant(raw.toLongLong());
    if (raw.typeId() == QMetaType::Float)
        return QVariant(raw.toDouble());
    return raw;
}

// One cell of the current row as the result keeps it. The usual cases (a flag
// stored as 0/1, a date stored as ISO text, any other stored value) are read
// straight from SQLite; the rest goes through the general conversion.
QVariant cell(sqlite3_stmt* h, int i, ColumnKind kind)
{
    const int type = sqlite3_column_type(h, i);
    switch (type) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        if (kind == ColumnKind::Boolean)
            return QVariant(sqlite3_column_int64(h, i) != 0);
        if (kind != ColumnKind::Date)
            return QVariant(qint64(sqlite3_column_int64(h, i)));
        break;
    case SQLITE_FLOAT:
        if (kind != ColumnKind::Date && kind != ColumnKind::Boolean)
            return QVariant(sqlite3_column_double(h, i));
        break;
    case SQLITE_TEXT: {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(h, i));
        const int bytes = sqlite3_column_bytes(h, i);
        if (kind == ColumnKind::Date && bytes == 10 && t[4] == '-' && t[7] == '-') {
            auto digits = [t](int from, int count) {
                int v = 0;
                for (int k = from; k < from + count; ++k) {
                    if (t[k] < '0' || t[k] > '9')
                        return -1;
                    v = v * 10 + (t[k] - '0');
                }
                return v;
            };
            const QDate d(digits(0, 4), digits(5, 2), digits(8, 2));
            if (d.isValid())
                return QVariant(d);
        }
        const QVariant text(QString::fromUtf8(t, bytes));
        return kind == ColumnKind::Date || kind == ColumnKind::Boolean ? convertOutKind(kind, text) : text;
    }
    default:
        break;
    }
    QVariant raw;
    if (type == SQLITE_INTEGER)
        raw = QVariant(qint64(sqlite3_column_int64(h, i)));
    else if (type == SQLITE_FLOAT)
        raw = QVariant(sqlite3_column_double(h, i));
    else
        raw = QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(h, i)), sqlite3_column_bytes(h, i)));
    return convertOutKind(kind, raw);
}

[[noreturn]] void refused(const QVariant& v, const QString& what, const QString& field)
{
    throw DbError(DbError::ConversionError,
                  QStringLiteral("Data type conversion error: \"%1\" is no %2 (field %3); nothing has been saved")
                      .arg(v.toString(), what, field));
}

}  // namespace

// ---- Field ------------------------------------------------------------------------

QString Field::Name() const { return m_ds->FieldName(m_index); }
QVariant Field::Value() const { return m_ds->Value(m_index); }

void Field::SetValue(const QVariant& v)
{
    DataSource& ds = *m_ds;
    if (ds.m_editMode == DataSource::EditMode::None)
        throw DbError(3020, QStringLiteral("Update without AddNew or Edit (field %1)").arg(ds.FieldName(m_index)));
    ds.m_editRow[m_index] = ds.convertIn(m_index, v);
    ds.m_editChanged[m_index] = true;
}

// ---- DataSource ---------------------------------------------------------------------

BoundControl::~BoundControl()
{
    const auto sources = m_boundTo;
    for (DataSource* ds : sources)
        ds->Unbind(this);
}

DataSource::DataSource(const QString& name) : m_name(name) {}

DataSource::~DataSource()
{
    UnbindAll();
    CancelUpdate();
    if (Database* db = Database::find(m_dbPath))
        db->forget(this);
    for (ResultView* v : std::as_const(m_views))
        v->m_viewed = nullptr;
}

ResultView::~ResultView()
{
    if (m_viewed)
        m_viewed->RemoveView(this);
}

void DataSource::SetDatabaseName(const QString& path) { m_dbPath = path; }

void DataSource::SetRecordSource(const QString& source, const QVariantList& params)
{
    m_source = source;
    m_params = params;
}

void DataSource::checkOpen() const
{
    if (!m_open)
        throw DbError(DbError::NoCurrentRecord, QStringLiteral("The data source %1 has no open result").arg(m_name));
}

QString DataSource::querySql() const
{
    const QString src = m_source.trimmed();
    return isIdentifier(src) ? QStringLiteral("SELECT * FROM ") + quoteName(src) : translateSql(src);
}

DataSource::Result DataSource::runQuery(Database& db, const QString& sql) const
{
    Statement st(db.handle(), sql);
    // A record source is one query; anything after it is refused, never run or dropped.
    if (st.empty() || !QString(st.tail()).remove(';').trimmed().isEmpty())
        throw DbError(SQLITE_ERROR, QStringLiteral("The record source of %1 is not one query: %2").arg(m_name, m_source));
    st.bindAll(m_params);
    Result r;
    const int n = st.columnCount();
    r.columns.reserve(n);
    sqlite3_stmt* h = st.handle();
    for (int i = 0; i < n; ++i) {
        Column c;
        c.name = QString::fromUtf8(sqlite3_column_name(h, i));
        if (const char* t = sqlite3_column_table_name(h, i))
            c.table = QString::fromUtf8(t);
        if (const char* o = sqlite3_column_origin_name(h, i))
            c.origin = QString::fromUtf8(o);
        if (const char* d = sqlite3_column_decltype(h, i))
            c.declType = QString::fromUtf8(d).toUpper();
        c.kind = columnKind(c.declType);
        // SQLite tells repeated names of a parenthesised join apart as "GewID:1";
        // the result keeps the column's own name, positions tell them apart.
        const int colon = c.name.lastIndexOf(':');
        if (colon > 0 && c.name.left(colon) == c.origin)
            c.name = c.origin;
        r.columns.append(c);
    }
    // The column kinds are known once; each cell only looks its column's up.
    QVector<ColumnKind> kinds(n);
    for (int i = 0; i < n; ++i)
        kinds[i] = r.columns[i].kind;
    // A sorted list repeats its texts from row to row (the water body, the
    // canton, the site): a text equal to the one above shares that one's string.
    QVector<QVariant> oben(n);
    while (st.step()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) {
            const ColumnKind k = kinds[i];
            if (k == ColumnKind::Date || k == ColumnKind::Boolean || sqlite3_column_type(h, i) != SQLITE_TEXT) {
                row.append(cell(h, i, k));
                continue;
            }
            const QUtf8StringView text(reinterpret_cast<const char*>(sqlite3_column_text(h, i)), sqlite3_column_bytes(h, i));
            QVariant& v = oben[i];
            if (v.typeId() != QMetaType::QString || !QAnyStringView::equal(text, *static_cast<const QString*>(v.constData())))
                v = QVariant(text.toString());
            row.append(v);
        }
        r.rows.append(row);
    }
    return r;
}

void DataSource::Refresh()
{
    if (m_open)
        leaveRecord();
    CancelUpdate();
    if (m_dbPath.isEmpty())
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("The data source %1 has no database").arg(m_name));
    if (m_source.trimmed().isEmpty())
        throw DbError(SQLITE_ERROR, QStringLiteral("The record source of %1 is empty").arg(m_name));
    Database& db = Database::open(m_dbPath);
    const QString sql = querySql();
    // The windows run one query several times per click; when the file has
    // not changed since this result was read, the rows it holds are the answer.
    // A result that cannot be opened leaves the data source closed, not on
    // stale rows; so does a file that cannot even be asked whether it changed.
    const auto closeResult = [this] {
        m_open = false;
        m_rows.clear();
        m_pos = 0;
        m_deleted = false;
    };
    std::optional<Database::ContentStamp> stamp;
    try {
        stamp = db.contentStamp();
    } catch (const DbError&) {
        closeResult();
        throw;
    }
    if (reusableRead(sql, stamp)) {
        showFirstRecord(db);
        return;
    }
    closeResult();
    Result r = runQuery(db, sql);
    m_columns = std::move(r.columns);
    m_rows = std::move(r.rows);
    ++m_serial;
    m_open = true;
    m_readSql = sql;
    m_readParams = m_params;
    m_readAt = stamp;  // taken before the read: a commit during it makes the next stamp differ
    showFirstRecord(db);
}

// The open result as a refresh leaves it: on its first record, nothing edited.
void DataSource::showFirstRecord(Database& db)
{
    m_pos = 0;
    m_deleted = false;
    m_noMatch = false;
    db.tookPart(this);
    checkBoundFields();
    ShowBound();
}

// The open result was read from the same query, with the same values, from
// the file as it still is; and the query gives the same rows for the same file.
bool DataSource::reusableRead(const QString& sql, const std::optional<Database::ContentStamp>& now) const
{
    if (!m_open || !now || now != m_readAt || m_readSql != sql || m_readParams != m_params)
        return false;
    static const QRegularExpression changing(QStringLiteral("random|now|current_|changes\\s*\\(|last_insert_rowid"),
                                             QRegularExpression::CaseInsensitiveOption);
    return !changing.match(sql).hasMatch();
}

void DataSource::Close()
{
    if (m_open)
        leaveRecord();
    m_open = false;
    m_rows.clear();
    m_pos = 0;
    m_deleted = false;
    m_noMatch = false;
    CancelUpdate();
    rowsChanged();
}

QVariant DataSource::convertOut(int col, const QVariant& raw) const { return convertOutKind(m_columns.at(col).kind, raw); }

// The value as the column's type takes it, or refused: a date text becomes a
// date, a number text a number; an empty text in a column that is no text is Null.
QVariant DataSource::convertIn(int col, const QVariant& v) const
{
    const Column& c = m_columns.at(col);
    if (isNullValue(v))
        return QVariant();
    const bool text = v.typeId() == QMetaType::QString;
    if (text && c.kind != ColumnKind::Text && c.kind != ColumnKind::Other && v.toString().trimmed().isEmpty())
        return QVariant();
    switch (c.kind) {
    case ColumnKind::Date: {
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
            const QDate d = asDate(v);
            if (d.isValid())
                return QVariant(d);
        } else if (text) {
            const QString s = v.toString().trimmed();
            QDate d = QDate::fromString(s, Qt::ISODate);
            if (!d.isValid())
                d = Dates::readText(s);
            if (d.isValid())
                return QVariant(d);
        }
        refused(v, QStringLiteral("date"), c.name);
    }
    case ColumnKind::Integer: {
        if (v.typeId() == QMetaType::Bool || isWholeNumberType(v.typeId()))
            return QVariant(v.toLongLong());
        double d = 0;
        const bool number = text ? readNumber(v.toString(), &d) : (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float);
        if (!text)
            d = v.toDouble();
        if (number && std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e15)
            return QVariant(qint64(d));
        refused(v, QStringLiteral("whole number"), c.name);
    }
    case ColumnKind::Real: {
        if (v.typeId() == QMetaType::Bool || isWholeNumberType(v.typeId()))
            return QVariant(v.toDouble());
        double d = 0;
        if (text ? readNumber(v.toString(), &d) : (d = v.toDouble(), (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) && std::isfinite(d)))
            return QVariant(d);
        refused(v, QStringLiteral("number"), c.name);
    }
    case ColumnKind::Boolean: {
        if (v.typeId() == QMetaType::Bool)
            return v;
        if (isWholeNumberType(v.typeId()) || v.typeId() == QMetaType::Double)
            return QVariant(v.toDouble() != 0.0);  // True may be written -1
        if (text) {
            const QString s = v.toString().trimmed().toLower();
            for (const char* yes : {"true", "wahr", "vrai", "1", "-1"})
                if (s == QLatin1String(yes))
                    return QVariant(true);
            for (const char* no : {"false", "falsch", "faux", "0"})
                if (s == QLatin1String(no))
                    return QVariant(false);
        }
        refused(v, QStringLiteral("yes/no value"), c.name);
    }
    case ColumnKind::Text:
        if (v.typeId() == QMetaType::QDate)
            return QVariant(v.toDate().toString(Qt::ISODate));
        return text ? v : QVariant(v.toString());
    case ColumnKind::Other:
        break;
    }
    return v;
}

bool DataSource::Bof() const { return !m_open || m_rows.isEmpty() || m_pos < 0; }
bool DataSource::Eof() const { return !m_open || m_rows.isEmpty() || m_pos >= m_rows.size(); }
int DataSource::RecordCount() const { return m_open ? int(m_rows.size()) : 0; }

void DataSource::requireCurrent() const
{
    checkOpen();
    if (m_deleted)
        throw DbError(DbError::NoCurrentRecord, QStringLiteral("Record is deleted"));
    if (m_pos < 0 || m_pos >= m_rows.size())
        throw DbError(DbError::NoCurrentRecord, QStringLiteral("No current record"));
}

void DataSource::leaveRecord()
{
    if (!m_open)
        return;
    if (m_editMode == EditMode::None)
        SaveBound();
    else
        CancelUpdate();  // leaving a record discards an edit that was not updated
}

void DataSource::showCurrent()
{
    m_deleted = false;
    ShowBound();
}

// Moves on an empty result or past the ends keep the position at BOF/EOF.
void DataSource::MoveFirst()
{
    checkOpen();
    leaveRecord();
    m_pos = m_rows.isEmpty() ? 0 : 0;
    showCurrent();
}

void DataSource::MoveLast()
{
    checkOpen();
    leaveRecord();
    m_pos = m_rows.isEmpty() ? 0 : int(m_rows.size()) - 1;
    showCurrent();
}

void DataSource::MoveNext()
{
    checkOpen();
    leaveRecord();
    // After a delete the following row already sits at the old position.
    const int next = m_deleted ? m_pos : m_pos + 1;
    m_pos = qBound(-1, next, int(m_rows.size()));
    showCurrent();
}

void DataSource::MovePrevious()
{
    checkOpen();
    leaveRecord();
    m_pos = qBound(-1, m_pos - 1, int(m_rows.size()));
    showCurrent();
}

void DataSource::Move(int n)
{
    checkOpen();
    leaveRecord();
    int target = m_pos + n;
    if (m_deleted && n > 0)
        target = m_pos + n - 1;
    m_pos = qBound(-1, target, int(m_rows.size()));
    showCurrent();
}

// ---- fields --------------------------------------------------------------------------

QString DataSource::FieldName(int index) const
{
    if (index < 0 || index >= m_columns.size())
        throw DbError(DbError::NoSuchField, QStringLiteral("Item not found in this collection (field %1)").arg(index));
    return m_columns.at(index).name;
}

int DataSource::FieldIndex(const QString& name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    // A qualified name "table.column" names the column of that base table.
    const int dot = name.lastIndexOf('.');
    if (dot > 0) {
        const QString table = name.left(dot), col = name.mid(dot + 1);
        for (int i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].table.compare(table, Qt::CaseInsensitive) == 0
                && (m_columns[i].origin.compare(col, Qt::CaseInsensitive) == 0
                    || m_columns[i].name.compare(col, Qt::CaseInsensitive) == 0))
                return i;
        for (int i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].name.compare(col, Qt::CaseInsensitive) == 0)
                return i;
    }
    return -1;
}

Field DataSource::Fields(int index)
{
    checkOpen();
    if (index < 0 || index >= m_columns.size())
        throw DbError(DbError::NoSuchField, QStringLiteral("Item not found in this collection (field %1)").arg(index));
    return Field(this, index);
}

Field DataSource::Fields(const QString& name)
{
    checkOpen();
    const int i = FieldIndex(name);
    if (i < 0)
        throw DbError(DbError::NoSuchField, QStringLiteral("Item not found in this collection (field %1)").arg(name));
    return Field(this, i);
}

QVariant DataSource::Value(int index) const
{
    checkOpen();
    if (index < 0 || index >= m_columns.size())
        throw DbError(DbError::NoSuchField, QStringLiteral("Item not found in this collection (field %1)").arg(index));
    if (m_editMode != EditMode::None)
        return m_editRow.at(index);
    requireCurrent();
    return m_rows.at(m_pos).at(index);
}

QVariant DataSource::Value(const QString& name) const
{
    checkOpen();
    const int i = FieldIndex(name);
    if (i < 0)
        throw DbError(DbError::NoSuchField, QStringLiteral("Item not found in this collection (field %1)").arg(name));
    return Value(i);
}

// ---- finds ---------------------------------------------------------------------------

int DataSource::criteriaColumn(const QString& rawName) const
{
    QString name = rawName.trimmed();
    name.remove('[').remove(']');
    const int i = FieldIndex(name);
    if (i < 0)
        throw DbError(DbError::BadCriteria, QStringLiteral("Unknown field in criteria: %1").arg(rawName));
    return i;
}

bool DataSource::matches(int row, const Criteria& c) const
{
    for (const auto& [name, want] : c) {
        const int col = criteriaColumn(name);
        if (!valuesEqual(m_rows.at(row).at(col), want))
            return false;
    }
    return true;
}

void DataSource::find(const Criteria& c, int from)
{
    checkOpen();
    for (const auto& part : c)
        criteriaColumn(part.first);  // unknown fields are an error even without rows
    int found = -1;
    for (int r = qMax(0, from); r < m_rows.size(); ++r) {
        if (matches(r, c)) {
            found = r;
            break;
        }
    }
    m_noMatch = found < 0;
    if (found < 0)
        return;  // the current record stays
    leaveRecord();
    m_pos = found;
    showCurrent();
}

void DataSource::FindFirst(const QString& criteria) { find(parseCriteria(criteria), 0); }
void DataSource::FindFirst(const Criteria& criteria) { find(criteria, 0); }

void DataSource::FindNext(const QString& criteria)
{
    checkOpen();
    find(parseCriteria(criteria), m_deleted ? m_pos : m_pos + 1);
}

void DataSource::FindNext(const Criteria& criteria)
{
    checkOpen();
    find(criteria, m_deleted ? m_pos : m_pos + 1);
}

// ---- edits ---------------------------------------------------------------------------

// ---- edits ---------------------------------------------------------------------------

QStringList DataSource::keyColumnsOf(const QString& table) const
{
    return Database::open(m_dbPath).table(table).keys;
}

int DataSource::resultColumn(const QString& table, const QString& column) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].table.compare(table, Qt::CaseInsensitive) == 0
            && m_columns[i].origin.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString DataSource::baseTable() const
{
    for (const Column& c : m_columns)
        if (!c.table.isEmpty())
            return c.table;
    throw DbError(DbError::NotUpdatable, QStringLiteral("The result of %1 cannot be updated").arg(m_name));
}

QVariantList DataSource::currentKey() const
{
    if (!m_open || m_deleted || m_pos < 0 || m_pos >= m_rows.size() || m_columns.isEmpty() || m_columns.first().table.isEmpty())
        return {};
    QVariantList key;
    for (const QString& k : keyColumnsOf(m_columns.first().table)) {
        const int c = resultColumn(m_columns.first().table, k);
        if (c < 0)
            return {};
        key.append(m_rows.at(m_pos).at(c));
    }
    return key;
}

int DataSource::rowWithKey(const QVariantList& key) const
{
    const QStringList keys = keyColumnsOf(m_columns.first().table);
    QList<int> cols;
    for (const QString& k : keys)
        cols.append(resultColumn(m_columns.first().table, k));
    if (cols.contains(-1) || cols.size() != key.size())
        return -1;
    for (int r = 0; r < m_rows.size(); ++r) {
        bool same = true;
        for (int k = 0; k < cols.size() && same; ++k)
            same = valuesEqual(m_rows[r].at(cols[k]), key[k]);
        if (same)
            return r;
    }
    return -1;
}

// Reads the row of `table` again (by its key in `row`) into every column of
// `row` that comes from that table.
void DataSource::refreshBaseRow(const QString& table, QVariantList& row)
{
    const QStringList keys = keyColumnsOf(table);
    QList<int> keyCols;
    for (const QString& k : keys) {
        const int c = resultColumn(table, k);
        if (c < 0)
            return;
        keyCols.append(c);
    }
    QList<int> cols;
    QStringList names;
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].table.compare(table, Qt::CaseInsensitive) == 0 && !m_columns[i].origin.isEmpty()) {
            cols.append(i);
            names.append(quoteName(m_columns[i].origin));
        }
    if (cols.isEmpty() || keys.isEmpty())
        return;
    QStringList where;
    for (int k = 0; k < keys.size(); ++k)
        where.append(quoteName(keys[k]) + " = ?" + QString::number(k + 1));
    Database& db = Database::open(m_dbPath);
    Statement st(db.handle(), "SELECT " + names.join(", ") + " FROM " + quoteName(table) + " WHERE " + where.join(" AND "));
    for (int k = 0; k < keyCols.size(); ++k)
        st.bind(k + 1, row.at(keyCols[k]));
    if (!st.step())
        return;
    for (int j = 0; j < cols.size(); ++j)
        row[cols[j]] = convertOut(cols[j], st.column(j));
}

void DataSource::AddNew()
{
    checkOpen();
    leaveRecord();
    CancelUpdate();
    const QString table = baseTable();
    Database& db = Database::open(m_dbPath);
    const TableInfo& info = db.table(table);
    m_editRow = QVariantList();
    for (int i = 0; i < m_columns.size(); ++i)
        m_editRow.append(QVariant());
    m_editChanged = QVector<bool>(m_columns.size(), false);

    // The new record shows the table's column defaults until fields are set;
    // the insert leaves unset columns to the database all the same.
    for (const TableInfo::Column& c : info.columns) {
        const int i = resultColumn(table, c.name);
        if (i >= 0 && c.defaultValue.isValid())
            m_editRow[i] = convertOut(i, c.defaultValue);
    }

    // The key the insert will use, readable now; held by the connection so that
    // no other AddNew gets it, and written only by Update.
    if (info.integerKey) {
        m_reservedKey = db.reserveKey(table);
        m_reservedTable = info.name;
        const int kc = resultColumn(table, info.keys[0]);
        if (kc >= 0) {
            m_editRow[kc] = m_reservedKey;
            m_editChanged[kc] = true;
        }
    }
    m_editMode = EditMode::AddNew;
}

void DataSource::Edit()
{
    requireCurrent();
    if (m_editMode != EditMode::None)
        CancelUpdate();
    m_editRow = m_rows.at(m_pos);
    m_editChanged = QVector<bool>(m_columns.size(), false);
    m_editMode = EditMode::Edit;
}

void DataSource::CancelUpdate()
{
    if (m_reservedKey != 0) {
        if (Database* db = Database::find(m_dbPath))
            db->releaseKey(m_reservedTable, m_reservedKey);
    }
    m_editMode = EditMode::None;
    m_editRow.clear();
    m_editChanged.clear();
    m_reservedKey = 0;
    m_reservedTable.clear();
}

void DataSource::Update()
{
    checkOpen();
    if (m_editMode == EditMode::None)
        throw DbError(3020, QStringLiteral("Update without AddNew or Edit"));
    Database& db = Database::open(m_dbPath);

    if (m_editMode == EditMode::AddNew) {
        const QString table = baseTable();
        QStringList names, marks;
        QVariantList values;
        for (int i = 0; i < m_columns.size(); ++i) {
            if (!m_editChanged[i])
                continue;
            if (m_columns[i].table.compare(table, Qt::CaseInsensitive) != 0 || m_columns[i].origin.isEmpty())
                throw DbError(DbError::NotUpdatable, QStringLiteral("Field %1 cannot be updated").arg(m_columns[i].name));
            if (names.contains(quoteName(m_columns[i].origin)))
                continue;
            names.append(quoteName(m_columns[i].origin));
            values.append(m_editRow[i]);
            marks.append("?" + QString::number(values.size()));
        }
        const QStringList keys = keyColumnsOf(table);
        if (m_reservedKey > 0 && keys.size() == 1 && !names.contains(quoteName(keys[0]))) {
            names.append(quoteName(keys[0]));
            values.append(m_reservedKey);
            marks.append("?" + QString::number(values.size()));
        }
        const QString sql = names.isEmpty()
            ? "INSERT INTO " + quoteName(table) + " DEFAULT VALUES"
            : "INSERT INTO " + quoteName(table) + " (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ")";
        db.tookPart(this);
        db.exec(sql, values);
        const qint64 rowid = sqlite3_last_insert_rowid(db.handle());
        QVariantList row = m_editRow;
        if (keys.size() == 1) {
            const int kc = resultColumn(table, keys[0]);
            if (kc >= 0)
                row[kc] = m_reservedKey > 0 ? QVariant(m_reservedKey) : QVariant(rowid);
        }
        refreshBaseRow(table, row);
        CancelUpdate();
        // The new record is appended to the result and becomes current.
        m_rows.append(row);
        ++m_serial;
        m_pos = int(m_rows.size()) - 1;
        showCurrent();
        return;
    }

    // Edit: write each base table's changed columns to its row, found by its key in the result.
    QList<QString> tables;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!m_editChanged[i])
            continue;
        if (m_columns[i].table.isEmpty() || m_columns[i].origin.isEmpty())
            throw DbError(DbError::NotUpdatable, QStringLiteral("Field %1 cannot be updated").arg(m_columns[i].name));
        if (!tables.contains(m_columns[i].table))
            tables.append(m_columns[i].table);
    }
    QVariantList row = m_rows.at(m_pos);
    QList<std::pair<QString, QVariantList>> done;  // table and key values
    {
        Transaction tx(m_dbPath);
        // Should anything fail, the rollback reads this result again.
        db.tookPart(this);
        for (const QString& table : tables) {
            const QStringList keys = keyColumnsOf(table);
            if (keys.isEmpty())
                throw DbError(DbError::NotUpdatable, QStringLiteral("Table %1 has no key").arg(table));
            QVariantList keyValues;
            for (const QString& k : keys) {
                const int kc = resultColumn(table, k);
                if (kc < 0)
                    throw DbError(DbError::NotUpdatable,
                                  QStringLiteral("The key %1.%2 is not in the result; it cannot be updated").arg(table, k));
                keyValues.append(row.at(kc));
            }
            QStringList sets, seen;
            QVariantList values;
            for (int i = 0; i < m_columns.size(); ++i) {
                if (!m_editChanged[i] || m_columns[i].table != table || seen.contains(m_columns[i].origin))
                    continue;
                seen.append(m_columns[i].origin);
                values.append(m_editRow[i]);
                sets.append(quoteName(m_columns[i].origin) + " = ?" + QString::number(values.size()));
            }
            QStringList where;
            for (int k = 0; k < keys.size(); ++k) {
                values.append(keyValues[k]);
                where.append(quoteName(keys[k]) + " = ?" + QString::number(values.size()));
            }
            const int changed = db.exec("UPDATE " + quoteName(table) + " SET " + sets.join(", ") + " WHERE " + where.join(" AND "), values);
            if (changed == 0)
                throw DbError(DbError::RecordDeleted,
                              QStringLiteral("Record is deleted: the row of %1 this edit is for is no longer in the database; "
                                             "nothing has been saved")
                                  .arg(table));
            done.append({table, keyValues});
        }
        tx.Commit();
    }
    CancelUpdate();
    // Show the stored values in every row of the result that holds an updated base row.
    for (const auto& [table, keyValues] : done) {
        const QStringList keys = keyColumnsOf(table);
        QList<int> keyCols;
        for (const QString& k : keys)
            keyCols.append(resultColumn(table, k));
        for (int r = 0; r < m_rows.size(); ++r) {
            bool same = true;
            for (int k = 0; k < keyCols.size() && same; ++k)
                same = valuesEqual(m_rows[r].at(keyCols[k]), keyValues[k]);
            if (same)
                refreshBaseRow(table, m_rows[r]);
        }
    }
    rowsChanged();
}

void DataSource::Delete()
{
    requireCurrent();
    if (m_editMode != EditMode::None)
        CancelUpdate();
    const QString table = m_columns.isEmpty() ? QString() : m_columns.first().table;
    if (table.isEmpty())
        throw DbError(DbError::NotUpdatable, QStringLiteral("The result of %1 cannot be deleted from").arg(m_name));
    const QStringList keys = keyColumnsOf(table);
    if (keys.isEmpty())
        throw DbError(DbError::NotUpdatable, QStringLiteral("Table %1 has no key").arg(table));
    QStringList where;
    QVariantList values;
    for (const QString& k : keys) {
        const int kc = resultColumn(table, k);
        if (kc < 0)
            throw DbError(DbError::NotUpdatable, QStringLiteral("The key %1.%2 is not in the result").arg(table, k));
        values.append(m_rows.at(m_pos).at(kc));
        where.append(quoteName(k) + " = ?" + QString::number(values.size()));
    }
    Database& db = Database::open(m_dbPath);
    db.tookPart(this);
    const int changed = db.exec("DELETE FROM " + quoteName(table) + " WHERE " + where.join(" AND "), values);
    m_rows.removeAt(m_pos);
    m_deleted = true;  // no current record until a move
    rowsChanged();
    if (changed == 0)
        throw DbError(DbError::RecordDeleted,
                      QStringLiteral("Record is deleted: the row of %1 was no longer in the database").arg(table));
}

void DataSource::reloadAfterRollback() noexcept
{
    if (!m_open)
        return;
    try {
        const QVariantList key = currentKey();
        const int oldPos = m_pos;
        Result r = runQuery(Database::open(m_dbPath), querySql());
        m_readAt.reset();
        m_columns = std::move(r.columns);
        m_rows = std::move(r.rows);
        m_noMatch = false;
        const int found = key.isEmpty() ? -1 : rowWithKey(key);
        if (found >= 0) {
            m_pos = found;
            m_deleted = false;
        } else {
            // The record shown before is not in the file (a row added by the
            // rolled-back write): there is no current record until a move.
            m_pos = qBound(0, oldPos, int(m_rows.size()));
            m_deleted = true;
            if (m_editMode == EditMode::Edit)
                CancelUpdate();
        }
        ++m_serial;
    } catch (...) {
        // A result that cannot be read again is closed rather than left on rows the file does not hold.
        m_open = false;
        m_rows.clear();
        m_pos = 0;
        m_deleted = false;
        CancelUpdate();
        ++m_serial;
    }
    try {
        notifyViews();
        showBoundClean();
    } catch (...) {
        // A view or a handler run by showing a value failed; the rows are right all the same.
    }
}

// ---- bound controls ----------------------------------------------------------------------

void DataSource::Bind(BoundControl* c)
{
    if (!c || m_bound.contains(c))
        return;
    // A misspelt column would show an empty control and never save.
    if (m_open && !c->boundField().isEmpty() && FieldIndex(c->boundField()) < 0)
        throw DbError(DbError::NoSuchField, QStringLiteral("Item not found in this collection: the data source %1 has no column %2")
                                                .arg(m_name, c->boundField()));
    m_bound.append(c);
    c->m_boundTo.append(this);
}

void DataSource::checkBoundFields() const
{
    for (BoundControl* c : m_bound)
        if (!c->boundField().isEmpty() && FieldIndex(c->boundField()) < 0)
            throw DbError(DbError::NoSuchField, QStringLiteral("Item not found in this collection: the data source %1 has no column %2")
                                                    .arg(m_name, c->boundField()));
}

void DataSource::Unbind(BoundControl* c)
{
    if (!c)
        return;
    m_bound.removeAll(c);
    c->m_boundTo.removeAll(this);
}

void DataSource::UnbindAll()
{
    const auto controls = m_bound;
    for (BoundControl* c : controls)
        Unbind(c);
}

void DataSource::AddView(ResultView* v)
{
    if (!v || m_views.contains(v))
        return;
    if (v->m_viewed)
        v->m_viewed->RemoveView(v);
    m_views.append(v);
    v->m_viewed = this;
}

void DataSource::RemoveView(ResultView* v)
{
    if (!v)
        return;
    m_views.removeAll(v);
    if (v->m_viewed == this)
        v->m_viewed = nullptr;
}

QVariant DataSource::ValueAt(int row, int column) const
{
    if (!m_open || row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return QVariant();
    return m_rows.at(row).at(column);
}

void DataSource::rowsChanged()
{
    ++m_serial;
    notifyViews();
}

void DataSource::notifyViews()
{
    const auto views = m_views;
    for (ResultView* v : views)
        if (m_views.contains(v))  // a view told earlier may have removed another
            v->resultChanged();
}

void DataSource::ShowBound()
{
    notifyViews();
    const auto controls = m_bound;
    for (BoundControl* c : controls) {
        if (!m_bound.contains(c))
            continue;  // unbound (or destroyed) by a handler of an earlier control
        const QString f = c->boundField();
        if (f.isEmpty())
            continue;
        // Asked anew for each control: a handler run by showing a value may move or refresh.
        const bool current = m_open && !m_deleted && m_pos >= 0 && m_pos < m_rows.size();
        const int i = FieldIndex(f);
        QVariant v;
        if (current && i >= 0)
            v = m_rows.at(m_pos).at(i);
        c->showBoundValue(v);
        c->clearBoundDirty();
    }
}

void DataSource::showBoundClean()
{
    const auto controls = m_bound;
    for (BoundControl* c : controls) {
        if (!m_bound.contains(c) || c->boundDirty() || c->boundField().isEmpty())
            continue;  // an edit not written yet stays for the next save
        const bool current = m_open && !m_deleted && m_pos >= 0 && m_pos < m_rows.size();
        const int i = FieldIndex(c->boundField());
        c->showBoundValue(current && i >= 0 ? m_rows.at(m_pos).at(i) : QVariant());
        c->clearBoundDirty();
    }
}

void DataSource::SaveBound()
{
    if (!m_open || m_deleted || m_pos < 0 || m_pos >= m_rows.size())
        return;
    QList<std::pair<BoundControl*, int>> dirty;
    for (BoundControl* c : m_bound) {
        if (!c->boundDirty() || c->boundField().isEmpty())
            continue;
        const int i = FieldIndex(c->boundField());
        if (i >= 0)
            dirty.append({c, i});
    }
    if (dirty.isEmpty())
        return;
    const bool ownEdit = m_editMode == EditMode::None;
    if (ownEdit)
        Edit();
    try {
        for (const auto& [c, i] : dirty)
            Fields(i).SetValue(c->boundValue());
        if (ownEdit)
            Update();
    } catch (...) {
        // Refused: the record stays as the file holds it, out of edit mode, and
        // the controls keep what the user typed for the next save.
        if (ownEdit && m_editMode != EditMode::None)
            CancelUpdate();
        throw;
    }
    for (const auto& [c, i] : dirty)
        c->clearBoundDirty();
}
