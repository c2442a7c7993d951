// A data source's bound controls and views: each shows the current record or
// the whole result, and dirty controls are written back into the record.
#include "data/DataSource.h"

BoundControl::~BoundControl()
{
    const auto sources = m_boundTo;
    for (DataSource* ds : sources)
        ds->Unbind(this);
}

ResultView::~ResultView()
{
    if (m_viewed)
        m_viewed->RemoveView(this);
}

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
            v = m_rows.at(m_pos, i);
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
        c->showBoundValue(current && i >= 0 ? m_rows.at(m_pos, i) : QVariant());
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
