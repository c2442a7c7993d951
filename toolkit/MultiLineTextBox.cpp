/*
 * Keeps several lines of plain text in a Qt editor, which holds a line break as a single LF, and
 * converts to and from CR LF at Text and SetText. User edits arrive through textChanged and go to
 * edited(), which trims them to the limit; changes made in code set m_inCode to bypass that path.
 * m_length carries the last length from one edit to the next.
 */
#include "toolkit/MultiLineTextBox.h"
#include "base/CrLf.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Form.h"
#include "toolkit/Twips.h"
#include <QMouseEvent>

namespace {

// Each LF counts twice, as it reads as CR LF outside: "a", LF, "b" is 3 characters here and gives
// 4.
int lengthWithCrLf(const QString& plain) { return int(plain.size() + plain.count(QLatin1Char('\n'))); }
} // namespace

MultiLineTextBox::MultiLineTextBox(Form* form, QWidget* container, const QString& name, int index)
    : QPlainTextEdit(parentFor(form, container)), Control(this, form, container, name, index)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    document()->setDocumentMargin(2);
    viewport()->installEventFilter(this);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_inCode)
            edited();
    });
}

QString MultiLineTextBox::Text() const
{
    QString t = toPlainText();
    t.replace(QLatin1Char('\n'), CrLf);
    return t;
}

void MultiLineTextBox::SetText(const QString& s)
{
    QString plain = s;
    // CR LF goes first; replacing lone CRs first would turn one CR LF into two breaks.
    plain.replace(CrLf, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_inCode = true;
    setPlainText(plain);
    m_inCode = false;
    m_length = lengthWithCrLf(plain);
    markEdited();
    if (Change)
        runHandler(Change);
}

void MultiLineTextBox::SetMaxLength(int n)
{
    m_maxLength = std::max(0, n);
}

// A user's edit: input beyond the limit is taken back, then Change runs.
void MultiLineTextBox::edited()
{
    // The limit is checked while m_length still holds the length before this edit; updated first,
    // it would let any new text through.
    enforceMaxLength();
    m_length = lengthWithCrLf(toPlainText());
    markEdited();
    if (Change)
        runHandler(Change);
}

void MultiLineTextBox::enforceMaxLength()
{
    // A longer text set in code may stay as long as it was before this edit.
    const int allowed = std::max(m_maxLength, m_length);
    if (m_maxLength <= 0 || lengthWithCrLf(toPlainText()) <= allowed)
        return;
    // The characters just typed or pasted stand before the cursor.
    m_inCode = true;
    QTextCursor c = textCursor();
    // With limit 5, Enter after "abcd" makes 6, so the break is removed and 4 remain.
    while (lengthWithCrLf(toPlainText()) > allowed && c.position() > 0)
        c.deletePreviousChar();
    // If the cursor has reached the start and the text is still too long, the rest is cut from the
    // end.
    while (lengthWithCrLf(toPlainText()) > allowed && !toPlainText().isEmpty()) {
        c.movePosition(QTextCursor::End);
        c.deletePreviousChar();
    }
    setTextCursor(c);
    m_inCode = false;
}

bool MultiLineTextBox::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == viewport() && e->type() == QEvent::MouseButtonPress && MouseDown) {
        auto* m = static_cast<QMouseEvent*>(e);
        const int button = m->button() == Qt::LeftButton ? 1 : m->button() == Qt::RightButton ? 2 : 4;
        int shift = 0;
        if (m->modifiers() & Qt::ShiftModifier)
            shift |= 1;
        if (m->modifiers() & Qt::ControlModifier)
            shift |= 2;
        if (m->modifiers() & Qt::AltModifier)
            shift |= 4;
        const QPoint at = viewport()->mapTo(this, m->position().toPoint());
        // A copy, so that a handler that replaces MouseDown does not destroy the function it is
        // running in.
        const MouseHandler h = MouseDown;
        runPressHandler([&] { h(button, shift, Twips::fromPx(at.x()), Twips::fromPx(at.y())); });
    }
    return QPlainTextEdit::eventFilter(watched, e);
}

void MultiLineTextBox::showBoundValue(const QVariant& v) { SetText(DisplayText(v)); }

QVariant MultiLineTextBox::boundValue() const
{
    const QString t = Text();
    return t.isEmpty() ? QVariant() : QVariant(t);
}
