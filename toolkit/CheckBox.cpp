#include "toolkit/CheckBox.h"

CheckBox::CheckBox(Form* form, QWidget* container, const QString& name, int index)
    : ButtonBase<QCheckBox>(form, container, name, index)
{
    setTristate(true);  // greyed is a value code may set
    setCheckState(Qt::Unchecked);
    connect(this, &QAbstractButton::clicked, this, [this] {
        m_value = checkState() == Qt::Checked ? 1 : 0;
        markEdited();
        fireClick();
    });
}

int CheckBox::Value() const { return m_value; }

void CheckBox::nextCheckState() { setCheckState(m_value == 1 ? Qt::Unchecked : Qt::Checked); }

void CheckBox::SetValue(int v)
{
    if (v < 0 || v > 2)
        throw ToolkitError(ToolkitError::InvalidProperty, QStringLiteral("Invalid property value"));
    if (v == m_value)
        return;
    m_value = v;
    setCheckState(v == 0 ? Qt::Unchecked : (v == 1 ? Qt::Checked : Qt::PartiallyChecked));
    markEdited();
    fireClick();
}

void CheckBox::showBoundValue(const QVariant& v)
{
    int value = 0;
    if (v.isValid() && !v.isNull())
        value = v.toBool() ? 1 : 0;
    SetValue(value);
}

QVariant CheckBox::boundValue() const { return QVariant(m_value == 1); }
