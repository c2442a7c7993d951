#pragma once
// A scroll bar: a change of its value runs Change, dragging the thumb Scroll.
#include "toolkit/Control.h"
#include <QScrollBar>

class ScrollBar : public QScrollBar, public Control {
    Q_OBJECT
public:
    ScrollBar(Form* form, QWidget* container, Qt::Orientation o, const QString& name, int index = -1);
    int Value() const { return value(); }
    void SetValue(int v);                // a change runs Change
    void SetRange(int min, int max);
    int Min() const { return minimum(); }
    void SetMin(int v);                  // -32768 to 32767; a Value below it follows it
    // Max below Min leaves nothing to scroll (Max = Min); a value outside -32768
    // to 32767 is refused (ToolkitError). A Value beyond the new Max follows it
    // and runs Change.
    int Max() const { return maximum(); }
    void SetMax(int v);
    // 1 to 32767; anything else is refused (ToolkitError) and the old step stays.
    int SmallChange() const { return singleStep(); }
    int LargeChange() const { return pageStep(); }
    void SetSmallChange(int n);
    void SetLargeChange(int n);
    Handler Change;
    Handler Scroll;

private:
    void valueMoved();
    bool m_inCode = false;
};
