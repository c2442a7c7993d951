#pragma once
// A grid over a data source's result: a model that reads the rows where they
// are (no widget per row, so any size scrolls smoothly), a fixed set of
// columns each with a caption, a bound field and a visibility, and a current
// row that is the data source's current record both ways: a move in code
// shows there, a row the user picks becomes the current record.
//
// The shown columns fit their captions and the rows in view after every
// ReBind and whenever a column is shown or hidden: once the handler that did
// it has ended, so that the rows measured are those it left in view (a
// refresh ends on the last record), and never by reading every row, so that a
// result of any size fits at once. When the fitted columns are wider than the
// grid, the widest are narrowed toward their captions until all fit; when even
// the captions do not fit, every column keeps its fitted width and the grid
// scrolls sideways, since cutting would then save no scrolling.
#include "data/DataSource.h"
#include "toolkit/Control.h"
#include <QTableView>
#include <QVector>

class DataGridModel;

class DataGrid : public QTableView, public Control, public ResultView {
    Q_OBJECT
public:
    DataGrid(Form* form, QWidget* container, const QString& name, int index = -1);
    ~DataGrid() override;

    void SetDataSource(DataSource* ds);
    DataSource* DataSourceOf() const { return viewedSource(); }

    // One column of the grid. Its field is looked up by name at ReBind.
    class Column {
    public:
        QString Caption() const { return m_caption; }
        void SetCaption(const QString& s);
        QString DataField() const { return m_field; }
        void SetDataField(const QString& f) { m_field = f; }
        bool Visible() const;
        void SetVisible(bool on);
        // The current row's value in this column as the grid shows it ("" without a current row).
        QString Text() const;

    private:
        friend class DataGrid;
        DataGrid* m_grid = nullptr;
        int m_index = 0;
        QString m_caption, m_field;
    };
    int ColumnCount() const { return int(m_columns.size()); }
    void SetColumnCount(int n);
    Column& Columns(int i);  // ToolkitError for an index that is no column

    // Looks the bound fields up anew in the current result and shows it.
    void ReBind();
    // The current row: the data source's current record, -1 when there is none.
    int Row() const;
    int Col() const { return m_col; }
    void SetCol(int c);
    // The leftmost column in view; setting it scrolls the grid sideways.
    int LeftCol() const;
    void SetLeftCol(int c);
    // As a user's click on a row: it becomes the current record.
    void ClickRow(int row);

    Handler RowColChange;

    void resultChanged() override;

private:
    friend class DataGridModel;
    QString cellText(int row, int column) const;
    void showCurrentRow();
    int rowsRoom() const;  // the height the rows have, below the captions
    QVector<int> rowsInView() const;
    void fitColumnsSoon();
    void fitColumns();
    void userMoved(const QModelIndex& current);
    DataGridModel* m_model;
    QVector<Column> m_columns;
    QVector<int> m_fieldOf;  // column -> field of the result, -1 when the field is absent
    quint64 m_serial = 0;
    int m_col = 0;
    bool m_following = false;  // the grid is being moved to the data source's record
    bool m_fitPending = false;
};
