#include "toolkit/DataGrid.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Form.h"
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <numeric>

// Rows and columns as the grid last took them: the view learns of a change of
// either only through a reset, never by asking at a moment of its own choice.
class DataGridModel : public QAbstractTableModel {
public:
    explicit DataGridModel(DataGrid* grid) : QAbstractTableModel(grid), m_grid(grid) {}

    // A valid parent means a cell, and cells have no children in a flat table.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_cols; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return m_grid->cellText(index.row(), index.column());
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_grid->m_columns.size())
            return {};
        return m_grid->m_columns.at(section).Caption();
    }

    // The counts change only between begin and end, so the view never sees new counts with old
    // indexes. A reset also drops the view's current cell.
    void reset(int rows, int cols)
    {
        beginResetModel();
        m_rows = rows;
        m_cols = cols;
        endResetModel();
    }

    void captionChanged(int section) { emit headerDataChanged(Qt::Horizontal, section, section); }

private:
    DataGrid* m_grid;
    int m_rows = 0, m_cols = 0;
};

DataGrid::DataGrid(Form* form, QWidget* container, const QString& name, int index)
    : QTableView(parentFor(form, container)),
      Control(this, form, container, name, index),
      m_model(new DataGridModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { userMoved(current); });
}

DataGrid::~DataGrid() = default;

void DataGrid::SetDataSource(DataSource* ds)
{
    if (ds)
        ds->AddView(this);
    else if (viewedSource())
        viewedSource()->RemoveView(this);
    ReBind();
}

// Columns below the new count keep their settings; added ones get the grid pointer and index that
// their own methods work through.
void DataGrid::SetColumnCount(int n)
{
    if (n < 0)
        throw ToolkitError(ToolkitError::InvalidProperty, QStringLiteral("Invalid property value"));
    const int old = int(m_columns.size());
    m_columns.resize(n);
    for (int i = old; i < n; ++i) {
        m_columns[i].m_grid = this;
        m_columns[i].m_index = i;
    }
    ReBind();
}

DataGrid::Column& DataGrid::Columns(int i)
{
    if (i < 0 || i >= m_columns.size())
        throw ToolkitError(ToolkitError::NoArrayElement, QStringLiteral("Column '%1' doesn't exist").arg(i));
    return m_columns[i];
}

void DataGrid::Column::SetCaption(const QString& s)
{
    m_caption = s;
    m_grid->m_model->captionChanged(m_index);
}

bool DataGrid::Column::Visible() const { return !m_grid->isColumnHidden(m_index); }
void DataGrid::Column::SetVisible(bool on)
{
    if (on == Visible())
        return;
    m_grid->setColumnHidden(m_index, !on);
    m_grid->fitColumnsSoon();
}
QString DataGrid::Column::Text() const { return m_grid->cellText(m_grid->Row(), m_index); }

// Field numbers are refilled only in ReBind(), so a column may for a moment have none yet; it
// reads as empty. So does row -1, when there is no current record.
QString DataGrid::cellText(int row, int column) const
{
    const DataSource* ds = viewedSource();
    if (!ds || row < 0 || column < 0 || column >= m_fieldOf.size())
        return QString();
    return DisplayText(ds->ValueAt(row, m_fieldOf.at(column)));
}

void DataGrid::ReBind()
{
    DataSource* ds = viewedSource();
    const bool open = ds && ds->IsOpen();
    m_fieldOf.resize(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        m_fieldOf[i] = open && !m_columns[i].m_field.isEmpty() ? ds->FieldIndex(m_columns[i].m_field) : -1;
    // Hidden columns stay hidden across the reset: the header keeps them by section.
    m_model->reset(open ? ds->RecordCount() : 0, int(m_columns.size()));
    m_serial = ds ? ds->ResultSerial() : 0;
    showCurrentRow();
    fitColumnsSoon();
}

void DataGrid::resultChanged()
{
    const DataSource* ds = viewedSource();
    if (ds && ds->ResultSerial() != m_serial)
        ReBind();
    else
        showCurrentRow();
}

// Counted from 0 like the model's rows; -1 before the first or after the last record.
int DataGrid::Row() const
{
    const DataSource* ds = viewedSource();
    if (!ds || ds->Bof() || ds->Eof())
        return -1;
    return ds->AbsolutePosition();
}

void DataGrid::showCurrentRow()
{
    m_following = true;
    const int row = Row();
    if (row < 0 || row >= m_model->rowCount() || m_columns.isEmpty()) {
        selectionModel()->clearCurrentIndex();
        clearSelection();
    } else {
        // The column is limited for this call only: m_col 5 with 3 columns selects column 2, and
        // m_col stays 5.
        const QModelIndex i = m_model->index(row, qBound(0, m_col, int(m_columns.size()) - 1));
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // The view scrolls to no cell of a hidden column: the row is brought
        // into view through a column that is shown.
        int shown = i.column();
        // Stops at the first shown column from the left. If all are hidden, nothing is scrolled.
        for (int c = 0; isColumnHidden(shown) && c < m_columns.size(); ++c)
            if (!isColumnHidden(c))
                shown = c;
        if (!isColumnHidden(shown))
            scrollTo(m_model->index(row, shown));
    }
    m_following = false;
}

// Reached by mouse, keys and ClickRow() alike. A move within the same row leaves the source alone
// but still runs RowColChange.
void DataGrid::userMoved(const QModelIndex& current)
{
    if (m_following || !current.isValid())
        return;
    m_col = current.column();
    runHandler([this, current] {
        DataSource* ds = viewedSource();
        if (ds && current.row() != Row()) {
            // Move() counts from the current record, so it starts from the first: row 4 is the
            // first record plus 4.
            ds->MoveFirst();
            ds->Move(current.row());
        }
        if (RowColChange)
            RowColChange();
    });
}

// Leaves m_following unset, so the source moves as for a user's click. If that cell is already
// current, the selection model reports no change and RowColChange does not run.
void DataGrid::ClickRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        throw ToolkitError(ToolkitError::InvalidProperty, QStringLiteral("Invalid row"));
    selectionModel()->setCurrentIndex(m_model->index(row, qBound(0, m_col, qMax(0, ColumnCount() - 1))),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Goes through showCurrentRow(), so RowColChange does not run.
void DataGrid::SetCol(int c)
{
    if (c < 0 || c >= m_columns.size())
        throw ToolkitError(ToolkitError::InvalidProperty, QStringLiteral("Invalid property value"));
    m_col = c;
    showCurrentRow();
}

int DataGrid::LeftCol() const
{
    const int c = columnAt(0);
    return c < 0 ? 0 : c;
}

// The scroll bar stops at its maximum, so one of the last columns may not reach the left edge, and
// LeftCol() then returns a smaller number.
void DataGrid::SetLeftCol(int c)
{
    if (c < 0 || c >= m_columns.size())
        throw ToolkitError(ToolkitError::InvalidProperty, QStringLiteral("Invalid property value"));
    horizontalScrollBar()->setValue(horizontalHeader()->sectionPosition(c));
}

// Computed from the grid's own size: a grid not shown yet has not laid out its viewport.
int DataGrid::rowsRoom() const
{
    const int header = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
    return height() - 2 * frameWidth() - header;
}

// The rows from the grid's scroll position down its height, and those that end
// at the current row, which the grid brings into view (a grid still hidden
// scrolls to it when it is shown). A row cut at the bottom edge is in view too.
QVector<int> DataGrid::rowsInView() const
{
    const int rows = m_model->rowCount();
    const int perPage = std::max(1, rowsRoom() / std::max(1, verticalHeader()->defaultSectionSize()) + 1);
    const auto from = [&](int first) { return qBound(0, first, std::max(0, rows - perPage)); };
    const int top = from(rowAt(0));
    const int current = Row();
    const int toCurrent = current < 0 ? top : from(current - perPage + 1);
    const auto in = [perPage](int r, int first) { return r >= first && r < first + perPage; };
    QVector<int> list;
    for (int r = std::min(top, toCurrent); r < std::min(rows, std::max(top, toCurrent) + perPage); ++r) {
        if (in(r, top) || in(r, toCurrent))
            list.append(r);
    }
    return list;
}

void DataGrid::fitColumnsSoon()
{
    if (m_fitPending)
        return;
    m_fitPending = true;
    QTimer::singleShot(0, this, [this] {
        m_fitPending = false;
        fitColumns();
    });
}

void DataGrid::fitColumns()
{
    ensurePolished();
    QHeaderView* head = horizontalHeader();
    const QVector<int> rows = rowsInView();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int gridLine = showGrid() ? 1 : 0;
    // Each shown column: its caption's width, and what its widest cell in view needs.
    QVector<int> shown, least, need;
    for (int c = 0; c < m_columns.size(); ++c) {
        if (isColumnHidden(c))
            continue;
        const int caption = head->sectionSizeHint(c);
        int widest = caption;
        for (int r : rows) {
            const QModelIndex i = m_model->index(r, c);
            widest = std::max(widest, itemDelegateForIndex(i)->sizeHint(option, i).width() + gridLine);
        }
        shown << c;
        least << caption;
        need << widest;
    }

    const bool rowsScroll = m_model->rowCount() * verticalHeader()->defaultSectionSize() > rowsRoom();
    const int room = width() - 2 * frameWidth() -
                     (rowsScroll ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0);
    const auto sum = [](const QVector<int>& v) { return std::accumulate(v.begin(), v.end(), 0); };
    // The widths when no column is wider than `cap`, none narrower than its caption.
    const auto narrowed = [&](int cap) {
        QVector<int> w(need.size());
        for (int i = 0; i < need.size(); ++i)
            w[i] = std::max(least[i], std::min(need[i], cap));
        return w;
    };
    QVector<int> widths = need;
    if (sum(need) > room && sum(least) <= room) {
        int lo = 0, hi = need.isEmpty() ? 0 : *std::max_element(need.begin(), need.end());
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (sum(narrowed(mid)) <= room)
                lo = mid;
            else
                hi = mid - 1;
        }
        widths = narrowed(lo);
    }
    for (int i = 0; i < shown.size(); ++i)
        setColumnWidth(shown[i], widths[i]);
    // The widths may bring the horizontal scroll bar, which covers a current
    // row at the bottom edge: once the bar is shown, the row is brought back
    // into view (the view shows or hides its bars after a range change).
    const int current = Row();
    const int top = current >= 0 ? rowViewportPosition(current) : -1;
    const int bottom = viewport()->height() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (isVisible() && top >= 0 && top < bottom) {
        updateGeometries();
        QTimer::singleShot(0, this, [this] { showCurrentRow(); });
    }
}
