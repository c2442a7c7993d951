#pragma once
// A caption on a window; it may answer a click and a double click.
#include "toolkit/Control.h"
#include <QLabel>

class Label : public QLabel, public Control {
    Q_OBJECT
public:
    Label(Form* form, QWidget* container, const QString& name, int index = -1);
    QString Caption() const { return text(); }
    void SetCaption(const QString& s);
    void SetBold(bool on);
    void SetFontSize(double pt);
    void SetUnderline(bool on);
    void SetLinkPointer(bool on);
    void SetAlignment(Qt::Alignment a);
    Handler Click;
    Handler DblClick;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};
