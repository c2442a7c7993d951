#include "toolkit/OptionButton.h"
#include "toolkit/Form.h"
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QKeySequence>

namespace {

// Qt reads a button that does not keep its group's exclusivity itself as a
// check box, and a screen reader would announce every option so. An option
// button reads as one of a group, named as Qt names buttons.
class OptionAccessible : public QAccessibleWidget {
public:
    explicit OptionAccessible(OptionButton* b) : QAccessibleWidget(b, QAccessible::RadioButton) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString name = button()->accessibleName();
            return name.isEmpty() ? ohneMarke(button()->text()) : name;
        }
        if (t == QAccessible::Accelerator)
            return QKeySequence::mnemonic(button()->text()).toString(QKeySequence::NativeText);
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button()->isChecked();
        s.pressed = button()->isDown();
        return s;
    }
    QStringList actionNames() const override
    {
        QStringList names;
        if (button()->isEnabled())
            names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == pressAction()) {
            if (button()->isEnabled())
                button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    OptionButton* button() const { return static_cast<OptionButton*>(widget()); }
    // The caption without its accelerator's mark; "&&" stands for one "&".
    static QString ohneMarke(const QString& caption)
    {
        QString out;
        out.reserve(caption.size());
        for (qsizetype i = 0; i < caption.size(); ++i) {
            if (caption[i] == QLatin1Char('&') && ++i >= caption.size())
                break;
            out += caption[i];
        }
        return out;
    }
};

QAccessibleInterface* optionInterface(const QString& className, QObject* o)
{
    if (className == QLatin1String("OptionButton"))
        if (auto* b = qobject_cast<OptionButton*>(o))
            return new OptionAccessible(b);
    return nullptr;
}

} // namespace

OptionButton::OptionButton(Form* form, QWidget* container, const QString& name, int index)
    : ButtonBase<QRadioButton>(form, container, name, index)
{
    static const bool eingerichtet = (QAccessible::installFactory(optionInterface), true);
    Q_UNUSED(eingerichtet);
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
