/*
 * Shows a picture in a Qt label and runs Click on a left press, keeping the pixmap for Picture()
 * to return.
 */
#include "toolkit/Image.h"
#include "toolkit/Dialogs.h"
#include <QMouseEvent>

Image::Image(Form* form, QWidget* container, const QString& name, int index)
    : QLabel(parentFor(form, container)), Control(this, form, container, name, index)
{
}

void Image::SetPicture(const QPixmap& p)
{
    m_picture = p;
    setPixmap(p);
}

void Image::mousePressEvent(QMouseEvent* e)
{
    QLabel::mousePressEvent(e);
    if (e->button() == Qt::LeftButton && Click)
        runHandler(Click);
}
