#pragma once
// A single-line text box: setting its text runs Change; what the user types
// stops at its limit.
#include "toolkit/BindableControl.h"
#include "toolkit/Control.h"
#include <QLineEdit>

class TextBox : public QLineEdit, public Control, public BindableControl {
    Q_OBJECT
public:
    TextBox(Form* form, QWidget* container, const QString& name, int index = -1);
    QString Text() const { return text(); }
    void SetText(const QString& s);     // runs Change; shown whole, whatever the limit
    // What the user may type and paste, 0 = no limit. A longer text set in code
    // may be shortened by the user, never lengthened.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int n);
    int SelStart() const;
    int SelLength() const;
    void SetSelStart(int n);
    void SetSelLength(int n);
    QString SelText() const { return selectedText(); }
    void SetLocked(bool on) { setReadOnly(on); }
    void SetBorderless(bool on) { setFrame(!on); }
    Handler Change;

    void showBoundValue(const QVariant& v) override;
    QVariant boundValue() const override;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    class LengthLimit;
    int lineEditLimitFor(const QString& s) const;
    void followText();
    int m_maxLength = 0;
    int m_allowed = 0;  // the length the user may bring the text to; 0: any
};
