#pragma once
// A frame that holds controls: a classic etched border with its caption, or
// borderless; disabling it disables what it holds.
#include "toolkit/Control.h"
#include <QGroupBox>

class Frame : public QGroupBox, public Control {
    Q_OBJECT
public:
    Frame(Form* form, QWidget* container, const QString& name, int index = -1);
    QString Caption() const { return title(); }
    void SetCaption(const QString& s);
    // No border and no caption drawn; frames inside it keep theirs.
    void SetBorderless(bool on);
    bool Borderless() const { return m_borderless; }
    void SetBackColor(unsigned bgr);  // also the background of the controls inside it

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    bool m_borderless = false;
};
