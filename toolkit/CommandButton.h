#pragma once
// A push button, with a caption or a picture; its click runs as a user's would.
#include "toolkit/Control.h"
#include <QPixmap>
#include <QPushButton>

class CommandButton : public QPushButton, public Control {
    Q_OBJECT
public:
    CommandButton(Form* form, QWidget* container, const QString& name, int index = -1);
    QString Caption() const { return text(); }
    void SetCaption(const QString& s);  // "&" marks the accelerator
    // Graphical style: the picture shown, and the one shown while it is pressed
    // (none: the picture). A path that is no picture gives an empty one.
    QPixmap Picture() const { return m_picture; }
    QPixmap DownPicture() const { return m_downPicture; }
    void SetPicture(const QPixmap& p);
    void SetPicture(const QString& path) { SetPicture(QPixmap(path)); }
    void SetDownPicture(const QPixmap& p);
    void SetDownPicture(const QString& path) { SetDownPicture(QPixmap(path)); }
    // As a user's click: the focus moves to the button first (lost-focus of the
    // box that had it runs), then Click. Does nothing when disabled or hidden.
    void PerformClick();
    // Value = True in code: runs Click.
    void SetValue(bool v) { if (v) fireClick(); }
    Handler Click;
    void fireClick();

private:
    void showPicture();
    QPixmap m_picture, m_downPicture;
};
