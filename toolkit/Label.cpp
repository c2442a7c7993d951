/*
 * Wraps a Qt label so that caption, font, pointer and alignment can each be set alone, and runs
 * Click or DblClick for the left button, on the press rather than the release.
 */
#include "toolkit/Label.h"
#include "toolkit/Dialogs.h"
#include <QMouseEvent>

Label::Label(Form* form, QWidget* container, const QString& name, int index)
    : QLabel(parentFor(form, container)), Control(this, form, container, name, index)
{
}

void Label::SetCaption(const QString& s) { setText(s); }
void Label::SetBold(bool on)
{
    // font() yields a copy, so the change shows only after setFont; size and underline stay as
    // they were.
    QFont f = font();
    f.setBold(on);
    setFont(f);
}
void Label::SetFontSize(double pt)
{
    QFont f = font();
    f.setPointSizeF(pt);
    setFont(f);
}
void Label::SetUnderline(bool on)
{
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
}
void Label::SetLinkPointer(bool on)
{
    if (on)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}
void Label::SetAlignment(Qt::Alignment a) { setAlignment(a); }

void Label::mousePressEvent(QMouseEvent* e)
{
    QLabel::mousePressEvent(e);
    if (e->button() == Qt::LeftButton && Click)
        runHandler(Click);
}

void Label::mouseDoubleClickEvent(QMouseEvent* e)
{
    QLabel::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton && DblClick)
        runHandler(DblClick);
}
