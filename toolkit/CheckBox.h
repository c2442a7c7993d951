#pragma once
// A check box: ticked, not ticked, or greyed (set in code only).
#include "toolkit/BindableControl.h"
#include "toolkit/ButtonBase.h"

class CheckBox : public ButtonBase<QCheckBox>, public BindableControl {
    Q_OBJECT
public:
    CheckBox(Form* form, QWidget* container, const QString& name, int index = -1);
    int Value() const;                   // 0 unticked, 1 ticked, 2 greyed
    void SetValue(int v);                // a change runs Click

    void showBoundValue(const QVariant& v) override;
    QVariant boundValue() const override;

protected:
    void nextCheckState() override;  // a click toggles between 0 and 1

private:
    int m_value = 0;
};
