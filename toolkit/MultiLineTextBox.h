#pragma once
// A text box of several lines, wrapped at its width, without scroll bars.
// Its text reads with CR LF between the lines, as the single-line box's text
// would hold them; setting the text runs Change as the single-line box does.
#include "toolkit/BindableControl.h"
#include "toolkit/Control.h"
#include <QPlainTextEdit>

// Mouse button pressed: button (1 left, 2 right, 4 middle), shift state
// (1 Shift, 2 Ctrl, 4 Alt), place in twips.
using MouseHandler = std::function<void(int button, int shift, int x, int y)>;

class MultiLineTextBox : public QPlainTextEdit, public Control, public BindableControl {
    Q_OBJECT
public:
    MultiLineTextBox(Form* form, QWidget* container, const QString& name, int index = -1);
    QString Text() const;
    void SetText(const QString& s);  // runs Change
    // At most n characters (a line break counts as two); 0 = no limit. Input
    // beyond it is refused, as the single-line box refuses it; a longer text
    // set in code is shown whole and may be shortened, never lengthened.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int n);
    void SetLocked(bool on) { setReadOnly(on); }
    void SetBorderless(bool on) { setFrameShape(on ? QFrame::NoFrame : QFrame::StyledPanel); }
    Handler Change;
    MouseHandler MouseDown;

    void showBoundValue(const QVariant& v) override;
    QVariant boundValue() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void edited();
    void enforceMaxLength();
    int m_maxLength = 0;
    int m_length = 0;  // of the text before the user's edit
    bool m_inCode = false;
};
