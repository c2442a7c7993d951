#include "toolkit/CommandButton.h"
#include "toolkit/Dialogs.h"
#include <QApplication>
#include <QIcon>

CommandButton::CommandButton(Form* form, QWidget* container, const QString& name, int index)
    : QPushButton(parentFor(form, container)), Control(this, form, container, name, index)
{
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { fireClick(); });
    connect(this, &QPushButton::pressed, this, [this] { showPicture(); });
    connect(this, &QPushButton::released, this, [this] { showPicture(); });
}

void CommandButton::SetPicture(const QPixmap& p)
{
    m_picture = p;
    showPicture();
}

void CommandButton::SetDownPicture(const QPixmap& p)
{
    m_downPicture = p;
    showPicture();
}

// The picture fits inside the button, as large as the button allows.
void CommandButton::showPicture()
{
    const QPixmap& p = (isDown() && !m_downPicture.isNull()) ? m_downPicture : m_picture;
    if (p.isNull()) {
        setIcon(QIcon());
        return;
    }
    setIcon(QIcon(p));
    const QSize room = size() - QSize(6, 6);
    setIconSize(p.size().boundedTo(room.expandedTo(QSize(1, 1))));
}

void CommandButton::SetCaption(const QString& s)
{
    setText(s);
    nameByToolTip(toolTip());
}

void CommandButton::PerformClick()
{
    if (!isEnabled() || !isVisible())
        return;
    // As with the mouse: the box that had the focus loses it first.
    if (focusPolicy() != Qt::NoFocus) {
        QWidget* win = window();
        if (QApplication::activeWindow() != win)
            QApplication::setActiveWindow(win);
        setFocus(Qt::MouseFocusReason);
        runDeferredFocusHandlers();
    }
    fireClick();
}

void CommandButton::fireClick()
{
    if (Click)
        runHandler(Click);
}
