/*
 * Splits Qt's value signals into Scroll during a thumb drag and Change otherwise, with a Change at
 * release. SetValue and SetRange hold m_inCode while Qt adjusts the value, then compare old and
 * new and run Change themselves.
 */
#include "toolkit/ScrollBar.h"
#include "toolkit/Dialogs.h"
#include <algorithm>

ScrollBar::ScrollBar(Form* form, QWidget* container, Qt::Orientation o, const QString& name, int index)
    : QScrollBar(o, parentFor(form, container)), Control(this, form, container, name, index)
{
    connect(this, &QScrollBar::valueChanged, this, [this] {
        if (!m_inCode)
            valueMoved();
    });
    connect(this, &QScrollBar::sliderReleased, this, [this] {
        if (Change)
            runHandler(Change);
    });
}

void ScrollBar::valueMoved()
{
    // While the thumb is dragged the value scrolls; the change comes at release.
    Handler& h = isSliderDown() ? Scroll : Change;
    if (h)
        runHandler(h);
}

// Set in code, the change handler runs directly, not from inside Qt's signal.
void ScrollBar::SetValue(int v)
{
    const int before = value();
    m_inCode = true;
    setValue(v);
    m_inCode = false;
    // Qt clamps to the range, so the result is compared, not v: at 10 of 0 to 10, SetValue(50)
    // runs nothing.
    if (value() != before && Change)
        runHandler(Change);
}

namespace {
void requireRange(int v, int lo, int hi)
{
    if (v < lo || v > hi)
        throw ToolkitError(ToolkitError::InvalidProperty, QStringLiteral("Invalid property value"));
}
} // namespace

void ScrollBar::SetMin(int v)
{
    requireRange(v, -32768, 32767);
    // A minimum above the maximum lifts it: 20 on a range of 0 to 10 gives 20 to 20, and a value
    // of 5 becomes 20.
    SetRange(v, std::max(v, maximum()));
}

void ScrollBar::SetMax(int v)
{
    requireRange(v, -32768, 32767);
    SetRange(minimum(), std::max(minimum(), v));
}

void ScrollBar::SetSmallChange(int n)
{
    requireRange(n, 1, 32767);
    setSingleStep(n);
}

void ScrollBar::SetLargeChange(int n)
{
    requireRange(n, 1, 32767);
    setPageStep(n);
}

void ScrollBar::SetRange(int min, int max)
{
    const int before = value();
    m_inCode = true;
    setRange(min, max);
    m_inCode = false;
    if (value() != before && Change)
        runHandler(Change);
}
