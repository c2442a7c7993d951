#pragma once
// An option button: one of a group, the members of an array in one container.
#include "toolkit/ButtonBase.h"
#include <QList>

class OptionButton : public ButtonBase<QRadioButton> {
    Q_OBJECT
public:
    OptionButton(Form* form, QWidget* container, const QString& name, int index = -1);
    bool Value() const { return isChecked(); }
    // True: the others of its group (same container and name) turn false, then Click(index) runs.
    // False: clears it, runs nothing.
    void SetValue(bool on);
    // The buttons of its group (its array's members in the same container), in
    // control order. The arrow keys move through them, each selected and clicked.
    QList<OptionButton*> Group() const;

protected:
    void nextCheckState() override;  // a click sets it, never clears it
    void keyPressEvent(QKeyEvent* e) override;
};
