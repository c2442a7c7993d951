#include "toolkit/OptionButton.h"
#include "toolkit/Form.h"
#include <QKeyEvent>

OptionButton::OptionButton(Form* form, QWidget* container, const QString& name, int index)
    : ButtonBase<QRadioButton>(form, container, name, index)
{
    setAutoExclusive(false);  // exclusivity is per array and container, kept by SetValue
    connect(this, &QAbstractButton::clicked, this, [this] { SetValue(true); });
}

void OptionButton::nextCheckState() { setChecked(true); }

QList<OptionButton*> OptionButton::Group() const
{
    if (!m_form)
        return {const_cast<OptionButton*>(this)};
    QList<OptionButton*> group;
    for (OptionButton* o : m_form->ControlsOf<OptionButton>(parentWidget())) {
        if (o->Name() == m_name)
            group.append(o);
    }
    return group;
}

void OptionButton::SetValue(bool on)
{
    if (!on) {
        setChecked(false);
        return;
    }
    for (OptionButton* o : Group()) {
        if (o != this)
            o->setChecked(false);
    }
    setChecked(true);
    fireClick();
}

// The arrow keys move to the next (Down, Right) or previous (Up, Left) button
// of the group that can take the focus, round from the last to the first;
// the button reached is selected and clicked, as on the desktop's option groups.
void OptionButton::keyPressEvent(QKeyEvent* e)
{
    const int k = e->key();
    const bool forward = k == Qt::Key_Down || k == Qt::Key_Right;
    if ((!forward && k != Qt::Key_Up && k != Qt::Key_Left) || e->modifiers() != Qt::NoModifier) {
        QRadioButton::keyPressEvent(e);
        return;
    }
    const QList<OptionButton*> group = Group();
    const int here = int(group.indexOf(this));
    for (int step = 1; step < group.size(); ++step) {
        const int n = int(group.size());
        OptionButton* o = group.at(((here + (forward ? step : -step)) % n + n) % n);
        if (!o->isVisible() || !o->isEnabled() || o->focusPolicy() == Qt::NoFocus)
            continue;
        o->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        o->SetValue(true);
        break;
    }
    e->accept();
}
