#pragma once
// What every control is built on: its name, index, container, place in
// twips, enabling, visibility, focus and the handlers every control may have;
// arrays of controls; the colours, dates and key codes the controls share.
//
// Names: every control carries its name as its Qt object name; a member of a
// control array carries the array's name (e.g. "optTrRange") and its index
// as the dynamic property "index". Form::FindControl(name, index) finds either.
#include "base/NumberedError.h"
#include "toolkit/Form.h"
#include <QColor>
#include <QMap>
#include <QPalette>
#include <QVariant>
#include <QWidget>
#include <functional>

class Form;

class ToolkitError : public NumberedError {
public:
    ToolkitError(int number, const QString& message) : NumberedError(number, message) {}
    enum : int { InvalidProperty = 380, InvalidText = 383, CannotFocus = 5, NoArrayElement = 340, NoSuchControl = 730 };
};

// Colours as the windows write them: &H00BBGGRR; &H80000000 + n is the
// system colour n (0 scroll bar, 5 window, 8 window text, 10 active border,
// 15 button face, ...), with the desktop's classic values.
QColor ColorFromBgr(unsigned bgr);
// The system short date format with the year widened to four digits.
QString ShortDateFormat();
// A field value as a list or box shows it: Null "", numbers in decimal digits
// (720000.0 as "720000"), dates in the short date format.
QString DisplayText(const QVariant& v);

using Handler = std::function<void()>;
using IndexHandler = std::function<void(int)>;
// A key pressed: the desktop's key code (13 Enter, 46 Delete, 8 Backspace, 27
// Esc, 37 to 40 the arrows, 16 to 18 Shift, Ctrl and Alt themselves, letters
// as capitals, digits) and the shift state (1 Shift, 2 Ctrl, 4 Alt). It runs
// before the key takes its own effect, which it does not take away unless it
// sets the code to 0.
using KeyHandler = std::function<void(int& keyCode, int shift)>;
class QKeyEvent;
int KeyCodeOf(const QKeyEvent* e);
int ShiftStateOf(Qt::KeyboardModifiers m);

// What every control has: name (also its Qt object name), index in its array
// (-1 when none), container, place and size in twips, enabling, visibility, focus.
class Control {
public:
    Control(QWidget* self, Form* form, QWidget* container, const QString& name, int index);
    virtual ~Control();

    QString Name() const { return m_name; }
    int Index() const { return m_index; }
    Form* ParentForm() const { return m_form; }
    QWidget* Container() const;
    QWidget* widget() const { return m_self; }

    void Move(int left, int top, int width = -1, int height = -1);  // twips
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int t);
    void SetTop(int t);
    void SetWidth(int t);   // a negative width or height is refused (ToolkitError)
    void SetHeight(int t);

    bool Enabled() const;          // its own setting (a disabled frame leaves it as it is)
    void SetEnabled(bool on);
    bool Visible() const;          // its own setting
    void SetVisible(bool on);
    void SetFocus();               // throws ToolkitError when it cannot take the focus
    // A button or picture without a caption of its own is named by its
    // tooltip for a screen reader; see nameByToolTip.
    void SetToolTip(const QString& s);
    QString ToolTipText() const;
    void SetFont(const QString& family, double pt, bool bold = false);  // a missing family falls back
    // Colours of any control: its face (or background) and its text, &H00BBGGRR.
    void SetBackColor(unsigned bgr);
    void SetForeColor(unsigned bgr);
    // Tab stop: reached by the Tab key (off: still takes the focus when clicked).
    bool TabStop() const;
    void SetTabStop(bool on);
    // Stacking among the controls of its container: 0 in front of them all, 1 behind them all.
    void ZOrder(int position = 0);

    // Handlers every control may have.
    Handler GotFocus;
    Handler LostFocus;
    KeyHandler KeyDown;  // runs before the control takes the key

protected:
    friend class Form;
    // The widget a control is made in: its container, or else its window.
    static QWidget* parentFor(Form* form, QWidget* container);
    // A colour written &H00BBGGRR into one role of the widget's palette.
    static void setPaletteColor(QWidget* w, QPalette::ColorRole role, unsigned bgr);
    // Twips as last set in code: read back unchanged while the pixels still match.
    static int twipsOf(int px, int cache);
    // Qt names a button by its caption and gives its tooltip only as a
    // description: one with no caption (a picture, a bare option) takes its
    // tooltip as its accessible name, until a caption names it again. A name
    // the window gave it itself stays. Runs when the tooltip or caption changes.
    void nameByToolTip(const QString& earlierTip);
    int m_tx = -1, m_ty = -1, m_tw = -1, m_th = -1;
    QWidget* m_self;
    Form* m_form;
    QString m_name;
    int m_index;
    QObject* m_focusWatcher = nullptr;  // runs GotFocus/LostFocus; goes with the control
};

// An array of controls indexed as the windows index them (from 0 or 1).
template <class T>
class ControlArray {
public:
    // An index that is no member is an error, not a null reference.
    T& operator()(int i) const
    {
        T* c = m_items.value(i, nullptr);
        if (!c)
            throw ToolkitError(ToolkitError::NoArrayElement, QStringLiteral("Control array element '%1' doesn't exist").arg(i));
        return *c;
    }
    T* at(int i) const { return m_items.value(i, nullptr); }
    void add(int i, T* c) { m_items.insert(i, c); }
    QList<int> indexes() const { return m_items.keys(); }
    int LBound() const { return m_items.isEmpty() ? 0 : m_items.firstKey(); }
    int UBound() const { return m_items.isEmpty() ? -1 : m_items.lastKey(); }
    int Count() const { return m_items.size(); }
    // The array's handler, given to each member (it receives the member's index).
    void SetClick(IndexHandler h) { for (T* c : m_items) c->Click = h; }

private:
    QMap<int, T*> m_items;
};

template <class T>
QList<T*> Form::ControlsOf(const QWidget* container, bool nested) const
{
    QList<T*> found;
    for (Control* c : m_controls) {
        T* t = dynamic_cast<T*>(c);
        if (!t)
            continue;
        if (container) {
            const QWidget* in = c->Container();
            if (nested) {
                while (in && in != container)
                    in = in->parentWidget();
            }
            if (in != container)
                continue;
        }
        found.append(t);
    }
    return found;
}
