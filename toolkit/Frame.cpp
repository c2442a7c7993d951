#include "toolkit/Frame.h"
#include <QPainter>
#include <QStyle>
#include <algorithm>

Frame::Frame(Form* form, QWidget* container, const QString& name, int index)
    : QGroupBox(parentFor(form, container)), Control(this, form, container, name, index)
{
}

void Frame::SetCaption(const QString& s) { setTitle(s); }

void Frame::SetBorderless(bool on)
{
    m_borderless = on;
    update();
}

void Frame::SetBackColor(unsigned bgr)
{
    setAutoFillBackground(true);
    setPaletteColor(this, QPalette::Window, bgr);
}

// A classic frame: an etched border whose top runs through the middle of the
// caption, which stands on the frame's background. A borderless frame shows
// its background only.
void Frame::paintEvent(QPaintEvent*)
{
    if (m_borderless)
        return;
    QPainter p(this);
    const QFontMetrics fm(font());
    const QString caption = title();
    const int top = caption.isEmpty() ? 0 : fm.height() / 2;
    const QRect box = rect().adjusted(0, top, -1, -1);
    p.setPen(ColorFromBgr(0x80000010));  // button shadow
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.setPen(ColorFromBgr(0x80000014));  // button highlight
    p.drawRect(box.adjusted(1, 1, 0, 0));
    if (caption.isEmpty())
        return;
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
    const QRect text(6, 0, std::min(width() - 8, fm.horizontalAdvance(caption) + 4), fm.height());
    p.fillRect(text, palette().brush(backgroundRole()));
    style()->drawItemText(&p, text.adjusted(2, 0, 0, 0), flags, palette(), isEnabled(), caption, QPalette::WindowText);
}
