#pragma once
// A picture, at its own size or stretched to the control; it may answer a click.
#include "toolkit/Control.h"
#include <QLabel>
#include <QPixmap>

class Image : public QLabel, public Control {
    Q_OBJECT
public:
    Image(Form* form, QWidget* container, const QString& name, int index = -1);
    QPixmap Picture() const { return m_picture; }
    void SetPicture(const QPixmap& p);
    void SetPicture(const QString& path) { SetPicture(QPixmap(path)); }
    // Stretched: the picture fills the control; otherwise it shows at its own size.
    bool Stretch() const { return hasScaledContents(); }
    void SetStretch(bool on) { setScaledContents(on); }
    Handler Click;

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    QPixmap m_picture;
};
