#include "toolkit/BindableControl.h"

BindableControl::~BindableControl() = default;  // the bound control leaves its sources itself

void BindableControl::SetDataSource(DataSource* ds)
{
    if (m_ds == ds)
        return;
    if (bound())
        m_ds->Unbind(this);
    m_ds = ds;
    m_dirty = false;
    if (m_ds && !m_field.isEmpty()) {
        m_ds->Bind(this);
        showFromSource(m_field);
    }
}

void BindableControl::SetDataField(const QString& field)
{
    const QString old = m_field;
    const bool wasBound = bound();
    const bool edited = m_dirty;
    m_field = field;
    m_dirty = false;
    if (!m_ds)
        return;
    if (field.isEmpty()) {
        // No longer bound. A bound control already shows the current value, so
        // the pair column-then-empty shows it once; only an edit not written
        // yet is replaced by the value once more.
        if (wasBound) {
            m_ds->Unbind(this);
            if (edited)
                showFromSource(old);
        }
        return;
    }
    m_ds->Bind(this);
    showFromSource(field);
}

void BindableControl::showFromSource(const QString& column)
{
    QVariant v;
    try {
        if (m_ds->IsOpen() && !m_ds->Bof() && !m_ds->Eof() && m_ds->FieldIndex(column) >= 0)
            v = m_ds->Value(column);
    } catch (const DbError&) {
        v = QVariant();  // no current record: shown as empty
    }
    m_showing = true;
    try {
        showBoundValue(v);
    } catch (...) {
        m_showing = false;
        throw;
    }
    m_showing = false;
    m_dirty = false;
}
