#pragma once
// A control that shows and edits a column of a data source's current record.
#include "data/DataSource.h"
#include <QString>

// Shared by the bindable controls: a data source and a column name.
class BindableControl : public BoundControl {
public:
    ~BindableControl() override;
    void SetDataSource(DataSource* ds);
    DataSource* DataSourceOf() const { return m_ds; }
    bool IsBound() const { return bound(); }
    // Setting a column and then an empty text shows the current value once.
    void SetDataField(const QString& field);
    QString DataField() const { return m_field; }
    QString boundField() const override { return m_field; }
    bool boundDirty() const override { return m_dirty; }
    void clearBoundDirty() override { m_dirty = false; }

protected:
    DataSource* m_ds = nullptr;
    QString m_field;
    bool m_dirty = false;
    bool m_showing = false;  // true while a value from the data source is being shown
    // Bound to a column of a data source that still exists.
    bool bound() const { return m_ds && !m_field.isEmpty() && isBoundTo(m_ds); }
    void markEdited() { if (bound() && !m_showing) m_dirty = true; }
    void showFromSource(const QString& column);
};
