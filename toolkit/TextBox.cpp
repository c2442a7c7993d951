#include "toolkit/TextBox.h"
#include "toolkit/Dialogs.h"
#include <QFocusEvent>
#include <QValidator>
#include <algorithm>

// Refuses an edit that would make the text longer than it may become: the
// limit, or the length of a longer text that was put there in code.
class TextBox::LengthLimit : public QValidator {
public:
    explicit LengthLimit(TextBox* box) : QValidator(box), m_box(box) {}
    State validate(QString& input, int&) const override
    {
        return m_box->m_allowed > 0 && input.size() > m_box->m_allowed ? Invalid : Acceptable;
    }

private:
    TextBox* m_box;
};

TextBox::TextBox(Form* form, QWidget* container, const QString& name, int index)
    : QLineEdit(parentFor(form, container)), Control(this, form, container, name, index)
{
    setValidator(new LengthLimit(this));
    connect(this, &QLineEdit::textChanged, this, [this] { followText(); });
    connect(this, &QLineEdit::textEdited, this, [this] {
        markEdited();
        if (Change)
            runHandler(Change);
    });
}

// The line edit cuts whatever is longer than its own limit, also a text set in
// code: that limit is never below the text shown. Typing and pasting stop at it.
int TextBox::lineEditLimitFor(const QString& s) const
{
    return std::max(m_maxLength > 0 ? m_maxLength : 32767, int(s.size()));
}

// After every change: the text may grow to the limit, or not at all while it
// is longer (a text put there in code, which the user may only shorten).
void TextBox::followText() { m_allowed = m_maxLength > 0 ? std::max(m_maxLength, int(text().size())) : 0; }

void TextBox::SetText(const QString& s)
{
    const int limit = lineEditLimitFor(s);
    if (limit > maxLength())
        setMaxLength(limit);
    setText(s);  // not checked against the limit
    if (limit < maxLength())
        setMaxLength(limit);
    followText();
    markEdited();
    if (Change)
        runHandler(Change);
}

void TextBox::SetMaxLength(int n)
{
    m_maxLength = std::max(0, n);
    setMaxLength(lineEditLimitFor(text()));
    followText();
}

int TextBox::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }
int TextBox::SelLength() const { return hasSelectedText() ? int(selectedText().size()) : 0; }

void TextBox::SetSelStart(int n)
{
    setCursorPosition(qBound(0, n, int(text().size())));
}

void TextBox::SetSelLength(int n)
{
    const int start = SelStart();
    n = qBound(0, n, int(text().size()) - start);
    if (n == 0)
        setCursorPosition(start);
    else
        setSelection(start, n);
}

void TextBox::showBoundValue(const QVariant& v) { SetText(DisplayText(v)); }

QVariant TextBox::boundValue() const { return text().isEmpty() ? QVariant() : QVariant(text()); }

void TextBox::focusInEvent(QFocusEvent* e) { QLineEdit::focusInEvent(e); }
void TextBox::focusOutEvent(QFocusEvent* e)
{
    // A lost-focus handler that took the focus back (a refused entry) keeps
    // the selection it made: the line edit would clear it on leaving.
    if (hasFocus())
        return;
    QLineEdit::focusOutEvent(e);
}
