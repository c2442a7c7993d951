#include "data/DataSource.h"
#include "data/Statement.h"
#include <QRegularExpression>
#include <QSet>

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

bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QDate asDate(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        QDate d = QDate::fromString(s.left(10), Qt::ISODate);
        if (!d.isValid())
            d = parseDateLiteral(s);
        return d;
    }
    return QDate();
}

// Equality as a find compares: texts without regard to case, numbers by value,
// dates as dates; Null matches nothing.
bool valuesEqual(const QVariant& cell, const QVariant& want)
{
    if (isNull(cell) || isNull(want))
        return false;
    const bool cellDate = cell.typeId() == QMetaType::QDate;
    const bool wantDate = want.typeId() == QMetaType::QDate || want.typeId() == QMetaType::QDateTime;
    if (cellDate || wantDate) {
        const QDate a = asDate(cell), b = asDate(want);
        return a.isValid() && b.isValid() && a == b;
    }
    if (cell.typeId() == QMetaType::Bool && isNumber(want))
        return cell.toBool() == (want.toDouble() != 0.0);  // True may be written -1
    if (isNumber(cell) || isNumber(want)) {
        bool ok1 = false, ok2 = false;
        const double a = cell.typeId() == QMetaType::QString ? cell.toString().trimmed().toDouble(&ok1) : (ok1 = true, cell.toDouble());
        const double b = want.typeId() == QMetaType::QString ? want.toString().trimmed().toDouble(&ok2) : (ok2 = true, want.toDouble());
        if (!ok1 || !ok2)
            return false;
        return a == b;
    }
    return TextCompare::equal(cell.toString(), want.toString());
}

[[noreturn]] void badCriteria(const QString& text, const QString& why)
{
    throw DbError(DbError::BadCriteria, QStringLiteral("Invalid criteria \"%1\": %2").arg(text, why));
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
    ds.m_editRow[m_index] = ds.convertOut(m_index, v);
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

DataSource::~DataSource() { UnbindAll(); }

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

void DataSource::Refresh()
{
    if (m_open)
        leaveRecord();
    m_editMode = EditMode::None;
    if (m_dbPath.isEmpty())
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("The data source %1 has no database").arg(m_name));
    if (m_source.trimmed().isEmpty())
        throw DbError(SQLITE_ERROR, QStringLiteral("The data source %1 has no record source").arg(m_name));
    Database& db = Database::open(m_dbPath);
    const QString src = m_source.trimmed();
    const QString sql = isIdentifier(src) ? QStringLiteral("SELECT * FROM ") + quoteName(src) : translateSql(src);
    // The windows run one query several times per click; when the file has
    // not changed since this result was read, the rows it holds are the answer.
    const std::optional<Database::ContentStamp> stamp = db.contentStamp();
    if (reusableRead(sql, stamp)) {
        m_pos = 0;
        m_deleted = false;
        m_noMatch = false;
        m_editRow.clear();
        m_editChanged.clear();
        ShowBound();
        return;
    }
    // A result that cannot be opened leaves the data source closed, not on stale rows.
    m_open = false;
    m_rows.clear();
    m_pos = 0;
    m_deleted = false;

    Statement st(db.handle(), sql);
    // A record source is one query; anything after it is refused, never run or dropped.
    if (st.empty() || !QString(st.tail()).remove(';').trimmed().isEmpty())
        throw DbError(SQLITE_ERROR, QStringLiteral("The record source of %1 is not one query: %2").arg(m_name, m_source));
    st.bindAll(m_params);
    QVector<Column> cols;
    const int n = st.columnCount();
    cols.reserve(n);
    for (int i = 0; i < n; ++i) {
        Column c;
        sqlite3_stmt* h = st.handle();
        c.name = QString::fromUtf8(sqlite3_column_name(h, i));
        if (const char* t = sqlite3_column_table_name(h, i))
            c.table = QString::fromUtf8(t);
        if (const char* o = sqlite3_column_origin_name(h, i))
            c.origin = QString::fromUtf8(o);
        if (const char* d = sqlite3_column_decltype(h, i))
            c.declType = QString::fromUtf8(d).toUpper();
        // SQLite tells repeated names of a parenthesised join apart as "GewID:1";
        // the result keeps the column's own name, positions tell them apart.
        const int colon = c.name.lastIndexOf(':');
        if (colon > 0 && c.name.left(colon) == c.origin)
            c.name = c.origin;
        cols.append(c);
    }
    m_columns = cols;  // convertOut reads the declared types
    QVector<QVariantList> rows;
    while (st.step()) {
        QVariantList r;
        r.reserve(n);
        for (int i = 0; i < n; ++i)
            r.append(convertOut(i, st.column(i)));
        rows.append(r);
    }
    m_rows = rows;
    m_open = true;
    m_readSql = sql;
    m_readParams = m_params;
    m_readAt = stamp;  // taken before the read: a commit during it makes the next stamp differ
    m_pos = 0;
    m_deleted = false;
    m_noMatch = false;
    m_editRow.clear();
    m_editChanged.clear();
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
}

QVariant DataSource::convertOut(int col, const QVariant& raw) const
{
    if (isNull(raw))
        return QVariant();
    const QString& t = m_columns.at(col).declType;
    if (t == QLatin1String("DATE") || t == QLatin1String("DATETIME")) {
        const QDate d = asDate(raw);
        return d.isValid() ? QVariant(d) : raw;
    }
    if (t == QLatin1String("BOOLEAN") || t == QLatin1String("BOOL")) {
        if (raw.typeId() == QMetaType::QString) {
            const QString s = raw.toString().trimmed().toLower();
            return QVariant(!(s.isEmpty() || s == QLatin1String("0") || s == QLatin1String("false")));
        }
        return QVariant(raw.toLongLong() != 0 || raw.toDouble() != 0.0);
    }
    switch (raw.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QVariant(raw.toLongLong());
    case QMetaType::Float:
        return QVariant(raw.toDouble());
    default:
        return raw;
    }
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

Criteria DataSource::parseCriteria(const QString& text) const
{
    Criteria out;
    const int n = int(text.size());
    int i = 0;
    auto skipBlanks = [&] {
        while (i < n && text[i].isSpace())
            ++i;
    };
    // Parentheses around the whole criteria or around single parts are allowed.
    int open = 0;
    auto skipOpen = [&] {
        skipBlanks();
        while (i < n && text[i] == '(') {
            ++open;
            ++i;
            skipBlanks();
        }
    };
    auto skipClose = [&] {
        skipBlanks();
        while (i < n && text[i] == ')' && open > 0) {
            --open;
            ++i;
            skipBlanks();
        }
    };
    skipOpen();
    if (i >= n)
        badCriteria(text, QStringLiteral("empty"));
    while (true) {
        skipOpen();
        // Field name: letters, digits, '_', '.', or a bracketed name.
        const int start = i;
        while (i < n && (text[i].isLetterOrNumber() || text[i] == '_' || text[i] == '.' || text[i] == '[' || text[i] == ']'
                         || (text[i] == ' ' && text.lastIndexOf('[', i) > text.lastIndexOf(']', i))))
            ++i;
        const QString field = text.mid(start, i - start).trimmed();
        if (field.isEmpty())
            badCriteria(text, QStringLiteral("field name expected"));
        skipBlanks();
        if (i >= n || text[i] != '=')
            badCriteria(text, QStringLiteral("'=' expected after %1").arg(field));
        ++i;
        skipBlanks();
        if (i >= n)
            badCriteria(text, QStringLiteral("value expected"));
        QVariant value;
        if (text[i] == '\'' || text[i] == '"') {
            const QChar q = text[i++];
            QString s;
            bool closed = false;
            while (i < n) {
                if (text[i] == q) {
                    if (i + 1 < n && text[i + 1] == q) {
                        s.append(q);
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                s.append(text[i++]);
            }
            if (!closed)
                badCriteria(text, QStringLiteral("unterminated text"));
            value = s;
        } else if (text[i] == '#') {
            const int j = text.indexOf('#', i + 1);
            if (j < 0)
                badCriteria(text, QStringLiteral("unterminated date"));
            const QDate d = parseDateLiteral(text.mid(i, j - i + 1));
            if (!d.isValid())
                badCriteria(text, QStringLiteral("invalid date %1").arg(text.mid(i, j - i + 1)));
            value = d;
            i = j + 1;
        } else {
            const int vs = i;
            if (i < n && (text[i] == '-' || text[i] == '+'))
                ++i;
            while (i < n && (text[i].isLetterOrNumber() || text[i] == '.'))
                ++i;
            const QString word = text.mid(vs, i - vs);
            bool ok = false;
            const qint64 whole = word.toLongLong(&ok);
            if (ok) {
                value = whole;
            } else {
                const double d = word.toDouble(&ok);
                if (ok)
                    value = d;
                else if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                    value = true;
                else if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                    value = false;
                else
                    badCriteria(text, QStringLiteral("invalid value %1").arg(word));
            }
        }
        out.append({field, value});
        skipClose();
        if (i >= n)
            break;
        if (text.mid(i, 3).compare(QLatin1String("AND"), Qt::CaseInsensitive) == 0
            && (i + 3 >= n || text[i + 3].isSpace() || text[i + 3] == '(')) {
            i += 3;
            continue;
        }
        badCriteria(text, QStringLiteral("AND expected at %1").arg(i));
    }
    if (open != 0)
        badCriteria(text, QStringLiteral("unbalanced parentheses"));
    return out;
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

QStringList DataSource::keyColumnsOf(const QString& table) const
{
    Database& db = Database::open(m_dbPath);
    Statement st(db.handle(), QStringLiteral("SELECT name, pk FROM pragma_table_info(?1) WHERE pk > 0 ORDER BY pk"));
    st.bind(1, table);
    QStringList keys;
    while (st.step())
        keys.append(st.column(0).toString());
    return keys;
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
    const QString table = baseTable();
    m_editRow = QVariantList();
    for (int i = 0; i < m_columns.size(); ++i)
        m_editRow.append(QVariant());
    m_editChanged = QVector<bool>(m_columns.size(), false);

    // The new record shows the table's column defaults until fields are set;
    // the insert leaves unset columns to the database all the same.
    {
        Database& db = Database::open(m_dbPath);
        Statement st(db.handle(), QStringLiteral("SELECT name, dflt_value FROM pragma_table_info(?1) WHERE dflt_value IS NOT NULL"));
        st.bind(1, table);
        while (st.step()) {
            const int c = resultColumn(table, st.column(0).toString());
            if (c < 0)
                continue;
            const QString sqlText = st.column(1).toString().trimmed();
            bool ok = false;
            QVariant v = sqlText.toLongLong(&ok);
            if (!ok)
                v = sqlText.toDouble(&ok);
            if (!ok && sqlText.size() >= 2 && sqlText.startsWith('\'') && sqlText.endsWith('\''))
                v = sqlText.mid(1, sqlText.size() - 2).replace(QLatin1String("''"), QLatin1String("'")), ok = true;
            if (ok)
                m_editRow[c] = convertOut(c, v);
        }
    }

    // Reserve the next key now so that it can be read before Update: advance
    // the table's sequence, which every later insert continues from.
    const QStringList keys = keyColumnsOf(table);
    Database& db = Database::open(m_dbPath);
    const bool integerKey = keys.size() == 1
        && db.scalar(QStringLiteral("SELECT upper(type) FROM pragma_table_info(?1) WHERE name = ?2"), {table, keys[0]})
               .toString() == QLatin1String("INTEGER");
    if (integerKey) {
        const bool autoinc = db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1"), {table})
                                 .toString().contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
        const qint64 maxKey = db.scalar("SELECT max(" + quoteName(keys[0]) + ") FROM " + quoteName(table)).toLongLong();
        qint64 next = maxKey + 1;
        if (autoinc) {
            // Keys are never used twice: continue after the highest ever given.
            const qint64 seq = db.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1"), {table}).toLongLong();
            next = qMax(seq, maxKey) + 1;
            if (db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_sequence WHERE name = ?1"), {table}).toInt() > 0)
                db.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = ?1 WHERE name = ?2"), {next, table});
            else
                db.exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)"), {table, next});
        }
        {
            const int kc = resultColumn(table, keys[0]);
            if (kc >= 0) {
                m_editRow[kc] = next;
                m_editChanged[kc] = true;
            }
            m_reservedKey = next;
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
    m_editMode = EditMode::None;
    m_editRow.clear();
    m_editChanged.clear();
    m_reservedKey = 0;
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
            db.exec("UPDATE " + quoteName(table) + " SET " + sets.join(", ") + " WHERE " + where.join(" AND "), values);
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
    Database::open(m_dbPath).exec("DELETE FROM " + quoteName(table) + " WHERE " + where.join(" AND "), values);
    m_rows.removeAt(m_pos);
    m_deleted = true;  // no current record until a move
}

// ---- bound controls ----------------------------------------------------------------------

void DataSource::Bind(BoundControl* c)
{
    if (c && !m_bound.contains(c)) {
        m_bound.append(c);
        c->m_boundTo.append(this);
    }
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

void DataSource::ShowBound()
{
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
    for (const auto& [c, i] : dirty)
        Fields(i).SetValue(c->boundValue());
    if (ownEdit)
        Update();
    for (const auto& [c, i] : dirty)
        c->clearBoundDirty();
}
