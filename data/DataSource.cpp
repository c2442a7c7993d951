// A data source reading: the record source run and its result read whole,
// the values converted to the program's types, the current record moved,
// fields read and found. Edits are in DataSourceEdit.cpp, bound controls and
// views in DataSourceBinding.cpp.
#include "data/DataSource.h"
#include "data/Statement.h"
#include <QAnyStringView>
#include <QRegularExpression>
#include <QUtf8StringView>

namespace {

// Decides in querySql whether a record source is a bare table or view name or a statement of its
// own.
bool isIdentifier(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

// The value a column of this kind holds as the program reads it: dates as
// QDate, flags as bool; everything else as SQLite stores it.
QVariant convertOutKind(ColumnKind kind, const QVariant& raw)
{
    if (isNullValue(raw))
        return QVariant();
    if (kind == ColumnKind::Date) {
        // A value that cannot be read as a date is handed on as stored, so the window still shows
        // what the file holds.
        const QDate d = asDate(raw);
        return d.isValid() ? QVariant(d) : raw;
    }
    if (kind == ColumnKind::Boolean) {
        if (raw.typeId() == QMetaType::QString) {
            // For a flag stored as text, only the empty text, "0" and "false" in any case mean no;
            // every other text means yes.
            const QString s = raw.toString().trimmed().toLower();
            return QVariant(!(s.isEmpty() || s == QLatin1String("0") || s == QLatin1String("false")));
        }
        // Both tests are needed: 0.25 is 0 as a whole number, yet true by its double value.
        return QVariant(raw.toLongLong() != 0 || raw.toDouble() != 0.0);
    }
    // Every whole number type leaves as qint64, so a cell's type does not depend on how the value
    // was fetched.
    if (isWholeNumberType(raw.typeId()) || raw.typeId() == QMetaType::Bool)
        return QVariant(raw.toLongLong());
    if (raw.typeId() == QMetaType::Float)
        return QVariant(raw.toDouble());
    return raw;
}

// One cell of the current row as the result keeps it. The usual cases (a flag
// stored as 0/1, a date stored as ISO text, any other stored value) are read
// straight from SQLite; the rest goes through the general conversion. The
// cell is read through its value, which takes no lock per call.
QVariant cell(sqlite3_value* w, ColumnKind kind)
{
    const int type = sqlite3_value_type(w);
    switch (type) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        if (kind == ColumnKind::Boolean)
            return QVariant(sqlite3_value_int64(w) != 0);
        if (kind != ColumnKind::Date)
            return QVariant(qint64(sqlite3_value_int64(w)));
        break;
    case SQLITE_FLOAT:
        if (kind != ColumnKind::Date && kind != ColumnKind::Boolean)
            return QVariant(sqlite3_value_double(w));
        break;
    case SQLITE_TEXT: {
        const char* t = reinterpret_cast<const char*>(sqlite3_value_text(w));
        const int bytes = sqlite3_value_bytes(w);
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
        raw = QVariant(qint64(sqlite3_value_int64(w)));
    else if (type == SQLITE_FLOAT)
        raw = QVariant(sqlite3_value_double(w));
    else
        raw = QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(w)), sqlite3_value_bytes(w)));
    return convertOutKind(kind, raw);
}

}  // namespace

QString Field::Name() const { return m_ds->FieldName(m_index); }
QVariant Field::Value() const { return m_ds->Value(m_index); }

DataSource::DataSource(const QString& name) : m_name(name) {}

DataSource::~DataSource()
{
    // Controls and views hold pointers back to this object, so both links are cut here; otherwise
    // their own destructors would call into a destroyed source. CancelUpdate hands back a key that
    // an unfinished AddNew still holds.
    UnbindAll();
    CancelUpdate();
    // Uses find rather than open, so that destroying a data source does not open a database.
    if (Database* db = Database::find(m_dbPath))
        db->forget(this);
    for (ResultView* v : std::as_const(m_views))
        v->m_viewed = nullptr;
}

void DataSource::SetDatabaseName(const QString& path) { m_dbPath = path; }

// Changes nothing on screen by itself: the rows already read stay until the result is read again.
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

// A bare name such as tblGewKt becomes SELECT * FROM "tblGewKt"; anything else is taken as a
// statement and goes through translateSql.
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
        QVariantList row(n);
        QVariant* zelle = row.data();  // filled in place, not appended one by one
        for (int i = 0; i < n; ++i) {
            sqlite3_value* w = sqlite3_column_value(h, i);
            const ColumnKind k = kinds[i];
            if (k == ColumnKind::Date || k == ColumnKind::Boolean || sqlite3_value_type(w) != SQLITE_TEXT) {
                zelle[i] = cell(w, k);
                continue;
            }
            const QUtf8StringView text(reinterpret_cast<const char*>(sqlite3_value_text(w)), sqlite3_value_bytes(w));
            QVariant& v = oben[i];
            if (v.typeId() != QMetaType::QString || !QAnyStringView::equal(text, *static_cast<const QString*>(v.constData())))
                v = QVariant(text.toString());
            zelle[i] = v;
        }
        r.rows.append(std::move(row));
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
    // On an empty result position 0 equals the row count, so Bof and Eof are both true.
    m_pos = 0;
    m_deleted = false;
    m_noMatch = false;
    // Registers this result with the connection, so that a rollback reads it again.
    db.tookPart(this);
    // Runs before anything is shown, so a control bound to a column the new query lacks raises an
    // error instead of standing empty.
    checkBoundFields();
    ShowBound();
}

// The open result was read from the same query, with the same values, from
// the file as it still is; and the query gives the same rows for the same file.
bool DataSource::reusableRead(const QString& sql, const std::optional<Database::ContentStamp>& now) const
{
    // A missing stamp means the state of the file is unknown and forces a read. The same holds
    // after reloadAfterRollback, which clears m_readAt.
    if (!m_open || !now || now != m_readAt || m_readSql != sql || m_readParams != m_params)
        return false;
    // These words can give new rows from an unchanged file. They are looked for anywhere in the
    // text, so a column name that contains "now" also matches; that merely costs another read.
    static const QRegularExpression changing(QStringLiteral("random|now|current_|changes\\s*\\(|last_insert_rowid"),
                                             QRegularExpression::CaseInsensitiveOption);
    return !changing.match(sql).hasMatch();
}

void DataSource::Close()
{
    // A refused save throws before anything is closed, so the typed text is not lost.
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

// Valid positions run from 0 to the row count less one; -1 stands before the first record and the
// row count itself after the last.
bool DataSource::Bof() const { return !m_open || m_rows.isEmpty() || m_pos < 0; }
bool DataSource::Eof() const { return !m_open || m_rows.isEmpty() || m_pos >= m_rows.size(); }
int DataSource::RecordCount() const { return m_open ? int(m_rows.size()) : 0; }

// The deleted flag is tested before the position, because after a delete m_pos already points at
// the following row, which must not pass for the current one.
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
    // A refused save throws from here. Callers therefore call this before they change m_pos, so
    // the user stays on the record with the rejected input.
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
    // With three rows a move from position 2 gives 3, which is EOF, and further moves stay there.
    m_pos = qBound(-1, next, int(m_rows.size()));
    showCurrent();
}

void DataSource::MovePrevious()
{
    checkOpen();
    leaveRecord();
    // Needs no case for a deleted record: the row before the deleted one still sits at m_pos - 1.
    m_pos = qBound(-1, m_pos - 1, int(m_rows.size()));
    showCurrent();
}

void DataSource::Move(int n)
{
    checkOpen();
    leaveRecord();
    int target = m_pos + n;
    // After deleting at position 2, Move(1) must land on 2, where the next row now sits, while
    // Move(-1) lands on 1 without a correction.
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

// Tries the plain result name first, so with repeated names from a join the leftmost column wins.
// Returns -1 if nothing fits; callers turn that into an error of their own kind.
int DataSource::FieldIndex(const QString& name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    // A qualified name "table.column" names the column of that base table.
    const int dot = name.lastIndexOf('.');
    if (dot > 0) {
        const QString table = name.left(dot), col = name.mid(dot + 1);
        // tblGewaesser.GewID finds the column of that table even if another GewID stands further
        // left. The stored table name counts here, not an alias from the query.
        for (int i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].table.compare(table, Qt::CaseInsensitive) == 0
                && (m_columns[i].origin.compare(col, Qt::CaseInsensitive) == 0
                    || m_columns[i].name.compare(col, Qt::CaseInsensitive) == 0))
                return i;
        // Last resort for a prefix that is no stored table, such as an alias: the first column
        // with that name, from whichever table.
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
    // During an edit the new values are read, not the stored ones. After AddNew this works without
    // any current record.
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
    // parseCriteria leaves the brackets around a field name; they are taken off here, so [UsID]
    // and UsID find the same column.
    name.remove('[').remove(']');
    const int i = FieldIndex(name);
    if (i < 0)
        throw DbError(DbError::BadCriteria, QStringLiteral("Unknown field in criteria: %1").arg(rawName));
    return i;
}

// All parts must hold, so an empty criteria list matches every row, and a part that asks for Null
// matches none.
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
    // Called only once a match is known, so a failed find neither saves bound input nor discards
    // an open edit. The save changes rows in place without reordering them, so the index found
    // still fits.
    leaveRecord();
    m_pos = found;
    showCurrent();
}

void DataSource::FindFirst(const QString& criteria) { find(parseCriteria(criteria), 0); }
void DataSource::FindFirst(const Criteria& criteria) { find(criteria, 0); }

void DataSource::FindNext(const QString& criteria)
{
    checkOpen();
    // After a delete the search starts at m_pos itself, since the following row has moved there;
    // starting one further on would skip it.
    find(parseCriteria(criteria), m_deleted ? m_pos : m_pos + 1);
}

void DataSource::FindNext(const Criteria& criteria)
{
    checkOpen();
    find(criteria, m_deleted ? m_pos : m_pos + 1);
}

// Made for reading any row without moving: a position outside the result gives an empty value
// rather than an error, and an open edit does not show.
QVariant DataSource::ValueAt(int row, int column) const
{
    if (!m_open || row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return QVariant();
    return m_rows.at(row).at(column);
}
