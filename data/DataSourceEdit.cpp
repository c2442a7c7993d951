// A data source's edits: AddNew, Edit, Update and Delete written to the base
// table's row by its key, the values converted to the column's type or
// refused, and the result read again after a rolled-back transaction.
#include "data/DataSource.h"
#include "data/Statement.h"
#include <QLocale>
#include <cmath>

namespace {

// A number as the user types it: 600000, 600000.5, or with the locale's decimal sign.
bool readNumber(const QString& text, double* out)
{
    // The C reading goes first so that 600000.5 means the same under any user locale; the user's
    // own locale is asked when that fails, which lets 600000,5 through where the comma is the
    // decimal sign.
    const QString t = text.trimmed();
    bool ok = false;
    double d = QLocale::c().toDouble(t, &ok);
    if (!ok)
        d = QLocale().toDouble(t, &ok);
    // The conversion accepts words such as "inf" and "nan" as numbers, so the finite test has to
    // follow it. On false, *out is left untouched.
    if (!ok || !std::isfinite(d))
        return false;
    *out = d;
    return true;
}

// Since the call is marked as not returning, a case of the switch in convertIn can end with it and
// does not run on into the next kind.
[[noreturn]] void refused(const QVariant& v, const QString& what, const QString& field)
{
    // The three texts go into one arg() call, which replaces the marks in a single pass: a typed
    // "%2" stays as typed instead of being taken for a mark.
    throw DbError(DbError::ConversionError,
                  QStringLiteral("Data type conversion error: \"%1\" is no %2 (field %3); nothing has been saved")
                      .arg(v.toString(), what, field));
}

}  // namespace

void Field::SetValue(const QVariant& v)
{
    DataSource& ds = *m_ds;
    if (ds.m_editMode == DataSource::EditMode::None)
        throw DbError(3020, QStringLiteral("Update without AddNew or Edit (field %1)").arg(ds.FieldName(m_index)));
    // The conversion runs before anything is assigned, so a refused value throws with the edit row
    // and its flag as they were.
    ds.m_editRow[m_index] = ds.convertIn(m_index, v);
    // The flag is set even when the new value equals the old one. Update writes flagged columns
    // and leaves the others out of its SQL.
    ds.m_editChanged[m_index] = true;
}

// The value as the column's type takes it, or refused: a date text becomes a
// date, a number text a number; an empty text in a column that is no text is Null.
QVariant DataSource::convertIn(int col, const QVariant& v) const
{
    const Column& c = m_columns.at(col);
    if (isNullValue(v))
        return QVariant();
    const bool text = v.typeId() == QMetaType::QString;
    // Two blanks typed into a number column become Null, while a Text column keeps them as two
    // blanks.
    if (text && c.kind != ColumnKind::Text && c.kind != ColumnKind::Other && v.toString().trimmed().isEmpty())
        return QVariant();
    switch (c.kind) {
    case ColumnKind::Date: {
        // A date with a time is accepted too, but the result is a plain QDate, so the time of day
        // is not kept.
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
            const QDate d = asDate(v);
            if (d.isValid())
                return QVariant(d);
        } else if (text) {
            const QString s = v.toString().trimmed();
            // The ISO form is tried first, so 2004-03-15 does not depend on how Dates::readText
            // reads a date.
            QDate d = QDate::fromString(s, Qt::ISODate);
            if (!d.isValid())
                d = Dates::readText(s);
            if (d.isValid())
                return QVariant(d);
        }
        refused(v, QStringLiteral("date"), c.name);
    }
    case ColumnKind::Integer: {
        // Whole numbers skip the detour through double, so the size limit below does not apply to
        // them; a bool becomes 0 or 1.
        if (v.typeId() == QMetaType::Bool || isWholeNumberType(v.typeId()))
            return QVariant(v.toLongLong());
        double d = 0;
        const bool number = text ? readNumber(v.toString(), &d) : (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float);
        if (!text)
            d = v.toDouble();
        // "12.0" is stored as 12 and "12.5" is refused, not rounded. The limit of 9e15 lies below
        // 2^53, up to which a double holds each whole number exactly, and it also keeps the cast
        // to qint64 in range.
        if (number && std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e15)
            return QVariant(qint64(d));
        refused(v, QStringLiteral("whole number"), c.name);
    }
    case ColumnKind::Real: {
        if (v.typeId() == QMetaType::Bool || isWholeNumberType(v.typeId()))
            return QVariant(v.toDouble());
        double d = 0;
        // In the branch for non-text values the comma operator fills d before its type and
        // finiteness are tested; for text, readNumber has made the finite test already.
        if (text ? readNumber(v.toString(), &d) : (d = v.toDouble(), (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) && std::isfinite(d)))
            return QVariant(d);
        refused(v, QStringLiteral("number"), c.name);
    }
    case ColumnKind::Boolean: {
        if (v.typeId() == QMetaType::Bool)
            return v;
        if (isWholeNumberType(v.typeId()) || v.typeId() == QMetaType::Double)
            return QVariant(v.toDouble() != 0.0);  // True may be written -1
        // Texts are matched against fixed words whatever the locale. Numbers are treated more
        // freely: the number 2 counts as true, the text "2" is refused.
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
        // A date goes into a text column in ISO form, 15 March 2004 as "2004-03-15", independent
        // of the locale.
        if (v.typeId() == QMetaType::QDate)
            return QVariant(v.toDate().toString(Qt::ISODate));
        return text ? v : QVariant(v.toString());
    // There is no known kind to check against, so the value passes through unchanged.
    case ColumnKind::Other:
        break;
    }
    return v;
}

QStringList DataSource::keyColumnsOf(const QString& table) const
{
    return Database::open(m_dbPath).table(table).keys;
}

int DataSource::resultColumn(const QString& table, const QString& column) const
{
    // The comparison uses the base table and base column, not the name shown in the result: with
    // SELECT GewID AS Nr, the column is found under GewID. If a base column occurs twice, the
    // first position is returned.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].table.compare(table, Qt::CaseInsensitive) == 0
            && m_columns[i].origin.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString DataSource::baseTable() const
{
    // Expression columns are passed over, so a new record goes to the table of the first column
    // that has one. Delete and currentKey are stricter: they look at the very first column and
    // give up if it has no table.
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
    // A key is returned whole or not at all. If one of its columns is missing from the result, or
    // the table has no key, the list is empty, which callers must read as "no key".
    for (const QString& k : keyColumnsOf(m_columns.first().table)) {
        const int c = resultColumn(m_columns.first().table, k);
        if (c < 0)
            return {};
        key.append(m_rows.at(m_pos, c));
    }
    return key;
}

int DataSource::rowWithKey(const QVariantList& key) const
{
    const QStringList keys = keyColumnsOf(m_columns.first().table);
    QList<int> cols;
    for (const QString& k : keys)
        cols.append(resultColumn(m_columns.first().table, k));
    // The positions follow the order of the table's key columns, the same order in which
    // currentKey collected the values. An empty key must not be passed for a table without key
    // columns: nothing would be compared and row 0 would match.
    if (cols.contains(-1) || cols.size() != key.size())
        return -1;
    for (int r = 0; r < m_rows.size(); ++r) {
        bool same = true;
        // Null equals nothing in valuesEqual, so a row with a Null in its key is not found. In a
        // join that repeats the base row, the first of its rows wins.
        for (int k = 0; k < cols.size() && same; ++k)
            same = valuesEqual(m_rows.at(r, cols[k]), key[k]);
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
        // Without the full key in the result the stored row cannot be looked up; the row then
        // keeps the values the caller passed.
        if (c < 0)
            return;
        keyCols.append(c);
    }
    QList<int> cols;
    QStringList names;
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].table.compare(table, Qt::CaseInsensitive) == 0 && !m_columns[i].origin.isEmpty()) {
            // cols and names grow together, so column j of the SELECT below belongs at position
            // cols[j] of the row.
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
    // convertOut applies the same conversion by column kind as the first read, so a refreshed cell
    // has the same type as its neighbours.
    for (int j = 0; j < cols.size(); ++j)
        row[cols[j]] = convertOut(cols[j], st.column(j));
}

void DataSource::refreshBaseRow(const QString& table, int r)
{
    QVariantList row = m_rows.row(r);
    refreshBaseRow(table, row);
    m_rows.replace(r, row);
}

void DataSource::AddNew()
{
    checkOpen();
    // Must come before the edit row is built: it saves dirty bound controls into the record being
    // left, or discards an edit in progress. m_pos does not move, so cancelling the new record
    // leads back to that one.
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
            // The reserved key counts as a set field and so enters the INSERT. If the result has
            // no key column, Update adds the key from m_reservedKey instead.
            m_editChanged[kc] = true;
        }
    }
    // The mode is set last: if finding the table or reserving the key throws, the data source is
    // not left in AddNew.
    m_editMode = EditMode::AddNew;
}

void DataSource::Edit()
{
    requireCurrent();
    // A second Edit drops the first one's values. leaveRecord must not be called here, because
    // SaveBound starts its own write with Edit and the two would call each other endlessly.
    if (m_editMode != EditMode::None)
        CancelUpdate();
    m_editRow = m_rows.row(m_pos);
    m_editChanged = QVector<bool>(m_columns.size(), false);
    m_editMode = EditMode::Edit;
}

void DataSource::CancelUpdate()
{
    // Zero stands for "no key reserved". The database is looked up with find and may be absent,
    // since the destructor also comes through here; the table name is needed for the release and
    // is cleared afterwards.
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
            // In a join, a set field of another table stops the insert before anything is written.
            if (m_columns[i].table.compare(table, Qt::CaseInsensitive) != 0 || m_columns[i].origin.isEmpty())
                throw DbError(DbError::NotUpdatable, QStringLiteral("Field %1 cannot be updated").arg(m_columns[i].name));
            // When the result shows a base column twice, the first flagged position supplies the
            // value.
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
        // With no field set and no reserved key there is nothing to list, and SQLite accepts no
        // empty column list; DEFAULT VALUES is its form for such a row.
        const QString sql = names.isEmpty()
            ? "INSERT INTO " + quoteName(table) + " DEFAULT VALUES"
            : "INSERT INTO " + quoteName(table) + " (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ")";
        db.tookPart(this);
        // If the insert fails, the exception leaves before CancelUpdate, so the typed values and
        // the reserved key remain for another try.
        db.exec(sql, values);
        // Has to be read straight after the insert: a later insert on this connection would
        // replace it.
        const qint64 rowid = sqlite3_last_insert_rowid(db.handle());
        QVariantList row = m_editRow;
        if (keys.size() == 1) {
            const int kc = resultColumn(table, keys[0]);
            if (kc >= 0)
                row[kc] = m_reservedKey > 0 ? QVariant(m_reservedKey) : QVariant(rowid);
        }
        // Reads back what the database stored, such as defaults for columns the INSERT left out.
        refreshBaseRow(table, row);
        // Ends the edit before the record is shown; until then Value() would answer from
        // m_editRow.
        CancelUpdate();
        // The new record is appended to the result and becomes current.
        m_rows.append(row);
        // The serial alone is raised here because showCurrent tells the views, once m_pos is on
        // the new row; rowsChanged would tell them an extra time, and too early.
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
        // An Update with no field set leaves this list empty, so no UPDATE with an empty SET part
        // is built.
        if (!tables.contains(m_columns[i].table))
            tables.append(m_columns[i].table);
    }
    // The key values are taken from the row as it was read, not from m_editRow: if the edit
    // changes a key from 5 to 7, the WHERE part must still look for 5.
    QVariantList row = m_rows.row(m_pos);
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
                // The exact comparison is enough, as the names in tables were copied from these
                // same columns.
                if (!m_editChanged[i] || m_columns[i].table != table || seen.contains(m_columns[i].origin))
                    continue;
                seen.append(m_columns[i].origin);
                values.append(m_editRow[i]);
                sets.append(quoteName(m_columns[i].origin) + " = ?" + QString::number(values.size()));
            }
            QStringList where;
            for (int k = 0; k < keys.size(); ++k) {
                // The numbering continues after the SET part: with two changed columns, ?1 and ?2
                // are the new values and a single key column becomes ?3.
                values.append(keyValues[k]);
                where.append(quoteName(keys[k]) + " = ?" + QString::number(values.size()));
            }
            const int changed = db.exec("UPDATE " + quoteName(table) + " SET " + sets.join(", ") + " WHERE " + where.join(" AND "), values);
            // SQLite counts the rows the WHERE part matched, even if their values stay the same,
            // so zero means the row is gone. Throwing before Commit also takes back what earlier
            // tables of this loop have written.
            if (changed == 0)
                throw DbError(DbError::RecordDeleted,
                              QStringLiteral("Record is deleted: the row of %1 this edit is for is no longer in the database; "
                                             "nothing has been saved")
                                  .arg(table));
            done.append({table, keyValues});
        }
        // The edit is dropped after this line, not before, so a failing commit does not lose it
        // here.
        tx.Commit();
    }
    CancelUpdate();
    // Show the stored values in every row of the result that holds an updated base row.
    for (const auto& [table, keyValues] : done) {
        const QStringList keys = keyColumnsOf(table);
        QList<int> keyCols;
        for (const QString& k : keys)
            keyCols.append(resultColumn(table, k));
        // A join can repeat one base row, for example one site beside each of its samples, so the
        // search does not stop at the first match.
        for (int r = 0; r < m_rows.size(); ++r) {
            bool same = true;
            for (int k = 0; k < keyCols.size() && same; ++k)
                same = valuesEqual(m_rows.at(r, keyCols[k]), keyValues[k]);
            if (same)
                refreshBaseRow(table, r);
        }
    }
    rowsChanged();
}

void DataSource::Delete()
{
    requireCurrent();
    if (m_editMode != EditMode::None)
        CancelUpdate();
    // In a join the row deleted is that of the first column's table; the other tables are not
    // named in the statement.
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
        values.append(m_rows.at(m_pos, kc));
        where.append(quoteName(k) + " = ?" + QString::number(values.size()));
    }
    Database& db = Database::open(m_dbPath);
    db.tookPart(this);
    const int changed = db.exec("DELETE FROM " + quoteName(table) + " WHERE " + where.join(" AND "), values);
    // Reached when the statement did not throw. The row leaves the result even if nothing was
    // deleted, because the file does not hold it in either case; the error for that case is thrown
    // at the end, when the views are up to date.
    m_rows.removeAt(m_pos);
    // m_pos now points at the follower: after deleting row 2 of 0 to 4, the old row 3 sits at 2,
    // and with this flag MoveNext stays at 2 instead of skipping it.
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
        // Key and position have to be taken before the new rows replace the old ones.
        const QVariantList key = currentKey();
        const int oldPos = m_pos;
        Result r = runQuery(Database::open(m_dbPath), querySql());
        // Without a stamp reusableRead says no, so the next Refresh reads the file again.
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
            // The flag makes the next MoveNext land on m_pos itself, the row now at the old place.
            m_deleted = true;
            // An Edit has lost its row and is given up. An AddNew depends on no row of the result,
            // so its values stay and can be tried again.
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
    // Runs after both outcomes, so views also learn of a closed result. It has its own try block
    // so that a failing handler does not close a result that was read correctly.
    try {
        notifyViews();
        // ShowBound would overwrite dirty controls and with them what the user typed.
        showBoundClean();
    } catch (...) {
        // A view or a handler run by showing a value failed; the rows are right all the same.
    }
}
