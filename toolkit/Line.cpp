/*
 * Draws a line as a one-pixel frame placed by twip coordinates, its colour taken from the
 * WindowText palette role.
 */
#include "toolkit/Line.h"
#include "toolkit/Twips.h"
#include <algorithm>
#include <cstdlib>

Line::Line(Form* form, QWidget* container, const QString& name, int index)
    : QFrame(parentFor(form, container)), Control(this, form, container, name, index)
{
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    setFrameShape(QFrame::HLine);
}

void Line::SetBorderColor(unsigned bgr) { setPaletteColor(this, QPalette::WindowText, bgr); }

void Line::SetCoords(int x1, int y1, int x2, int y2)
{
    const int px1 = Twips::toPx(x1), py1 = Twips::toPx(y1), px2 = Twips::toPx(x2), py2 = Twips::toPx(y2);
    const int left = std::min(px1, px2), top = std::min(py1, py2);
    const int w = std::abs(px2 - px1), h = std::abs(py2 - py1);
    // The longer side decides the direction, a tie going across: pixel points (10,50) and (10,20)
    // give w 0 and h 30, so a vertical line from y 20, one pixel wide.
    if (h <= w) {
        setFrameShape(QFrame::HLine);
        setGeometry(left, top, std::max(w, 1), std::max(h, 1));
    } else {
        setFrameShape(QFrame::VLine);
        setGeometry(left, top, std::max(w, 1), std::max(h, 1));
    }
}
