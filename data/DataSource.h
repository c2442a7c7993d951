#pragma once
// A data source: a record source (table name or SQL text), its result read
// whole at Refresh, a current record, finds, moves and edits that reach the
// base table's row by its key (also through the result of a join).
#include "data/Criteria.h"
#include "data/Database.h"
#include "data/ResultRows.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <utility>

class DataSource;
struct sqlite3_stmt;

// A control that shows one column of the current record and writes its edits back.
// A bound control leaves its data sources when it is destroyed, and a data
// source that goes first forgets its controls, so neither keeps a stale pointer.
class BoundControl {
public:
    BoundControl() = default;
    BoundControl(const BoundControl&) {}  // a copy is bound to nothing
    BoundControl& operator=(const BoundControl&) { return *this; }
    virtual ~BoundControl();
    virtual QString boundField() const = 0;
    virtual void showBoundValue(const QVariant& v) = 0;  // Null = invalid QVariant
    virtual QVariant boundValue() const = 0;
    virtual bool boundDirty() const = 0;
    virtual void clearBoundDirty() = 0;

protected:
    bool isBoundTo(const DataSource* ds) const { return m_boundTo.contains(const_cast<DataSource*>(ds)); }

private:
    friend class DataSource;
    QList<DataSource*> m_boundTo;
};

// Shows the whole result at once (a grid): it reads any row without moving the
// current record and is told after each new result, move, edit or delete. Like
// a bound control it leaves its data source when destroyed, and a data source
// that goes first forgets it.
class ResultView {
public:
    ResultView() = default;
    ResultView(const ResultView&) = delete;
    ResultView& operator=(const ResultView&) = delete;
    virtual ~ResultView();
    virtual void resultChanged() = 0;

protected:
    DataSource* viewedSource() const { return m_viewed; }

private:
    friend class DataSource;
    DataSource* m_viewed = nullptr;
};

// One column of the current record: Fields(i) / Fields("Name").
class Field {
public:
    QString Name() const;
    QVariant Value() const;  // invalid QVariant = Null; dates as QDate, flags as bool
    // Only between AddNew/Edit and Update. The value is converted to the
    // column's type (a date text to a date, a number text to a number); one it
    // cannot take is refused (DbError ConversionError) and nothing is set.
    void SetValue(const QVariant& v);
    bool IsNull() const { return !Value().isValid() || Value().isNull(); }

private:
    friend class DataSource;
    Field(DataSource* ds, int index) : m_ds(ds), m_index(index) {}
    DataSource* m_ds;
    int m_index;
};

class DataSource {
public:
    explicit DataSource(const QString& name = QString());
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    QString Name() const { return m_name; }

    void SetDatabaseName(const QString& path);
    QString DatabaseName() const { return m_dbPath; }

    // A table name or an SQL text; `params` are bound to ?1, ?2, ... in the SQL.
    void SetRecordSource(const QString& source, const QVariantList& params = {});
    QString RecordSource() const { return m_source; }

    // Run the record source again; the first record becomes current (or none).
    // Throws DbError when the result cannot be opened.
    void Refresh();
    // Closes the result (pending bound edits are saved first); Refresh reopens it.
    void Close();
    bool IsOpen() const { return m_open; }

    bool Bof() const;  // BOF
    bool Eof() const;  // EOF (a macro in C, hence the spelling)
    int RecordCount() const;
    int AbsolutePosition() const { return m_pos; }

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(int n);

    // Criteria text: col = 12, col = 'text' (apostrophes doubled), col = #3/15/04#,
    // joined by AND. On no match the current record stays and NoMatch() is true.
    void FindFirst(const QString& criteria);
    void FindNext(const QString& criteria);
    void FindFirst(const Criteria& criteria);
    void FindNext(const Criteria& criteria);
    bool NoMatch() const { return m_noMatch; }

    int FieldCount() const { return m_columns.size(); }
    Field Fields(int index);
    Field Fields(const QString& name);
    QString FieldName(int index) const;
    int FieldIndex(const QString& name) const;  // -1 when unknown
    QVariant Value(int index) const;
    QVariant Value(const QString& name) const;

    // The new record's key is readable at once; nothing is written before Update.
    void AddNew();
    void Edit();
    // Writes the edited or new record. An edited row that is no longer in the
    // file fails with DbError RecordDeleted. A failed Update keeps the edit.
    void Update();
    void CancelUpdate();
    void Delete();   // removes the current record; the database cascades
    enum class EditMode { None, Edit, AddNew };
    EditMode GetEditMode() const { return m_editMode; }

    // Bound controls. A control bound to a column the result does not have is
    // an error (DbError NoSuchField) when it is bound and at every Refresh.
    void Bind(BoundControl* c);
    void Unbind(BoundControl* c);
    void UnbindAll();
    void ShowBound();   // show the current record in every bound control
    // Write dirty bound controls into the current record. A write the column
    // refuses cancels the data source's own edit and fails; the controls keep
    // what the user typed.
    void SaveBound();

    // After a rolled-back transaction this data source took part in: read the
    // result again so that it shows what the file holds, on the same record
    // when that is still there. Never throws (a result that cannot be read
    // again is closed).
    void reloadAfterRollback() noexcept;

    // Views of the whole result (one data source, many views).
    void AddView(ResultView* v);
    void RemoveView(ResultView* v);
    // A cell of the open result, without moving; Null outside the result.
    QVariant ValueAt(int row, int column) const;
    // Changes whenever the result's rows are read anew, added, changed or removed.
    quint64 ResultSerial() const { return m_serial; }

private:
    friend class Field;
    struct Column {
        QString name;       // result column name
        QString table;      // base table (may be empty for expressions)
        QString origin;     // base column name
        QString declType;   // declared type of the base column
        ColumnKind kind = ColumnKind::Other;
    };
    struct Result {
        QVector<Column> columns;
        ResultRows rows;
    };
    QString querySql() const;  // the record source in SQLite's dialect
    Result runQuery(Database& db, const QString& sql) const;
    struct PreparedRead;
    static QVector<Column> columnsOf(sqlite3_stmt* h);
    PreparedRead& preparedRead(Database& db, const QString& sql) const;
    void requireCurrent() const;
    void checkOpen() const;
    void checkBoundFields() const;
    bool matches(int row, const QList<std::pair<int, QVariant>>& columnValues) const;
    void find(const Criteria& c, int from);
    void leaveRecord();
    QVariant convertOut(int col, const QVariant& raw) const;
    QVariant convertIn(int col, const QVariant& v) const;
    QStringList keyColumnsOf(const QString& table) const;   // primary key of a base table
    int resultColumn(const QString& table, const QString& column) const;  // -1 when absent
    int criteriaColumn(const QString& name) const;
    QString baseTable() const;
    QVariantList currentKey() const;  // key of the current record in the base table; empty when none
    int rowWithKey(const QVariantList& key) const;
    void refreshBaseRow(const QString& table, QVariantList& row);
    void refreshBaseRow(const QString& table, int row);
    void showCurrent();
    void showBoundClean();  // show the current record in the bound controls without unsaved edits
    void rowsChanged();     // a new serial, then the views
    void notifyViews();

    bool reusableRead(const QString& sql, const std::optional<Database::ContentStamp>& now) const;
    void showFirstRecord(Database& db);

    QString m_name, m_dbPath, m_source;
    QVariantList m_params;
    bool m_open = false;
    // What the open result was read from, and the file's content at that read.
    QString m_readSql;
    QVariantList m_readParams;
    std::optional<Database::ContentStamp> m_readAt;
    QVector<Column> m_columns;
    ResultRows m_rows;
    int m_pos = -1;  // -1 = BOF side, m_rows.size() = EOF side
    bool m_noMatch = false;
    bool m_deleted = false;  // no current record until a move (deleted, or gone after a rollback)
    qint64 m_reservedKey = 0;  // key handed out for the record being added
    QString m_reservedTable;
    EditMode m_editMode = EditMode::None;
    QVariantList m_editRow;
    QVector<bool> m_editChanged;
    QList<BoundControl*> m_bound;
    QList<ResultView*> m_views;
    quint64 m_serial = 0;
    // The statement of the last read, kept for the next one of the same query.
    mutable std::unique_ptr<PreparedRead> m_prepared;
};
