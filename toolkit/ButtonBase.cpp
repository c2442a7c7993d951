#include "toolkit/ButtonBase.h"
#include "toolkit/Dialogs.h"
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>
#include <type_traits>

namespace {

// An option button or check box with its caption at the left and its button at
// the right end: drawn here, since the style draws the button first.
void paintCaptionLeft(QAbstractButton* b, QStyleOptionButton& opt, bool radio)
{
    QStylePainter p(b);
    const QStyle* s = b->style();
    const int iw = s->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, &opt, b);
    const int ih = s->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight, &opt, b);
    const int gap = s->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, &opt, b);
    QStyleOptionButton indicator = opt;
    indicator.rect = QRect(b->width() - iw, (b->height() - ih) / 2, iw, ih);
    p.drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, indicator);
    const QRect textRect(0, 0, std::max(0, b->width() - iw - gap), b->height());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextWordWrap;
    p.drawItemText(textRect, flags, opt.palette, b->isEnabled(), opt.text, QPalette::WindowText);
    if ((opt.state & QStyle::State_HasFocus) && !opt.text.isEmpty()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(b);
        focus.rect = b->fontMetrics().boundingRect(textRect, flags, opt.text).adjusted(-1, 0, 1, 0) & b->rect();
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace

template <class QtButton>
ButtonBase<QtButton>::ButtonBase(Form* form, QWidget* container, const QString& name, int index)
    : QtButton(parentFor(form, container)), Control(this, form, container, name, index)
{
}

template <class QtButton>
void ButtonBase<QtButton>::SetCaption(const QString& s)
{
    this->setText(s);
    nameByToolTip(this->toolTip());
}

template <class QtButton>
void ButtonBase<QtButton>::SetCaptionLeft(bool on)
{
    m_captionLeft = on;
    this->update();
}

template <class QtButton>
void ButtonBase<QtButton>::paintEvent(QPaintEvent* e)
{
    if (!m_captionLeft) {
        QtButton::paintEvent(e);
        return;
    }
    QStyleOptionButton opt;
    this->initStyleOption(&opt);
    paintCaptionLeft(this, opt, std::is_same_v<QtButton, QRadioButton>);
}

template <class QtButton>
bool ButtonBase<QtButton>::hitButton(const QPoint& pos) const
{
    return m_captionLeft ? this->rect().contains(pos) : QtButton::hitButton(pos);
}

template <class QtButton>
void ButtonBase<QtButton>::fireClick()
{
    if (Click) {
        const int i = m_index;
        runHandler([this, i] { Click(i); });
    } else if (ClickSingle) {
        runHandler(ClickSingle);
    }
}

template class ButtonBase<QRadioButton>;
template class ButtonBase<QCheckBox>;
