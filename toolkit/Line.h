#pragma once
// A straight line between two points, drawn across or down.
#include "toolkit/Control.h"
#include <QFrame>

class Line : public QFrame, public Control {
    Q_OBJECT
public:
    Line(Form* form, QWidget* container, const QString& name, int index = -1);
    void SetCoords(int x1, int y1, int x2, int y2);  // twips
    void SetBorderColor(unsigned bgr);
};
