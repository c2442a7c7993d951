/*
 * Builds a tool bar whose buttons, separators and placeholders share one numbering, from 1 in the
 * order they were added. m_actions holds them in that order and is only appended to, so a number
 * keeps its meaning. A press by the user or a call of ClickButton ends in ButtonClick with that
 * number. With SetAlignTop the bar also watches its parent and stretches along its top edge.
 */
#include "toolkit/Toolbar.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Twips.h"
#include <QAction>
#include <QEvent>
#include <QIcon>

Toolbar::Toolbar(Form* form, QWidget* container, const QString& name)
    : QToolBar(parentFor(form, container)), Control(this, form, container, name, -1)
{
    setMovable(false);
    setFloatable(false);
}

int Toolbar::AddButton(const QString& iconPath, const QString& toolTip)
{
    return AddButton(QPixmap(iconPath), toolTip);
}

int Toolbar::AddButton(const QPixmap& picture, const QString& toolTip)
{
    QAction* a = addAction(QIcon(picture), toolTip);
    a->setToolTip(toolTip);
    m_actions.append(a);
    // The size after appending is the number: a button added after one button and a separator gets
    // 3.
    const int index = int(m_actions.size());
    a->setObjectName(m_name + "_" + QString::number(index));
    connect(a, &QAction::triggered, this, [this, index] {
        if (ButtonClick)
            runHandler([this, index] { ButtonClick(index); });
    });
    return index;
}

void Toolbar::SetAlignTop(bool on)
{
    m_alignTop = on;
    QWidget* p = parentWidget();
    if (!p)
        return;
    if (on) {
        p->installEventFilter(this);
        // Fits the bar at once, as the filter acts only on the parent's next resize.
        setGeometry(0, 0, p->width(), height());
    } else {
        p->removeEventFilter(this);
    }
}

bool Toolbar::eventFilter(QObject* watched, QEvent* e)
{
    if (m_alignTop && watched == parentWidget() && e->type() == QEvent::Resize)
        setGeometry(0, 0, parentWidget()->width(), height());
    return QToolBar::eventFilter(watched, e);
}

int Toolbar::AddSeparator()
{
    m_actions.append(addSeparator());
    return int(m_actions.size());
}

// The tooltip is also the button's text: its button shows the picture alone,
// and a screen reader names it by that text.
void Toolbar::SetButtonToolTip(int index, const QString& tip)
{
    // value() gives null for a number out of range, so an unknown button is passed over silently.
    if (QAction* a = m_actions.value(index - 1); a && !a->isSeparator()) {
        a->setText(tip);
        a->setToolTip(tip);
    }
}

QString Toolbar::ButtonToolTip(int index) const
{
    const QAction* a = m_actions.value(index - 1);
    return a ? a->toolTip() : QString();
}

void Toolbar::SetButtonEnabled(int index, bool on)
{
    if (QAction* a = m_actions.value(index - 1))
        a->setEnabled(on);
}

void Toolbar::SetButtonPicture(int index, const QPixmap& p)
{
    if (QAction* a = m_actions.value(index - 1); a && !a->isSeparator())
        a->setIcon(QIcon(p));
}

QPixmap Toolbar::ButtonPicture(int index) const
{
    const QAction* a = m_actions.value(index - 1);
    return a ? a->icon().pixmap(iconSize()) : QPixmap();
}

QWidget* Toolbar::ButtonWidget(int index) const
{
    QAction* a = m_actions.value(index - 1);
    return a && !a->isSeparator() ? widgetForAction(a) : nullptr;
}

int Toolbar::AddPlaceholder(int widthTwips)
{
    auto* room = new QWidget(this);
    room->setFixedSize(Twips::toPx(widthTwips), 1);
    QAction* a = addWidget(room);
    // A placeholder's action is not a separator, so this mark lets ClickButton tell it from a
    // button.
    a->setProperty("placeholder", true);
    m_actions.append(a);
    return int(m_actions.size());
}

void Toolbar::ClickButton(int index)
{
    QAction* a = m_actions.value(index - 1);
    // The handler is run without triggering the action, so what would stop a user's press, a
    // disabled button or bar, is checked here.
    if (a && !a->isSeparator() && !a->property("placeholder").toBool() && a->isEnabled() && isEnabled() && ButtonClick)
        runHandler([this, index] { ButtonClick(index); });
}
