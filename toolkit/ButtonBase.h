#pragma once
// What an option button and a check box share: a caption, a click handler for
// a member of an array (given its index) or for a single button, and the
// caption at the left with the button at the right end of the control.
#include "toolkit/Control.h"
#include <QCheckBox>
#include <QRadioButton>

template <class QtButton>
class ButtonBase : public QtButton, public Control {
public:
    ButtonBase(Form* form, QWidget* container, const QString& name, int index);
    QString Caption() const { return this->text(); }
    void SetCaption(const QString& s);
    // Caption at the left (wrapped onto further lines when long), button at the right end.
    void SetCaptionLeft(bool on);
    bool CaptionLeft() const { return m_captionLeft; }
    IndexHandler Click;   // array: shared by its members, gets this one's index
    Handler ClickSingle;  // a button outside an array

protected:
    void paintEvent(QPaintEvent* e) override;
    bool hitButton(const QPoint& pos) const override;  // caption at the left: the whole control
    void fireClick();

private:
    bool m_captionLeft = false;
};

extern template class ButtonBase<QRadioButton>;
extern template class ButtonBase<QCheckBox>;
