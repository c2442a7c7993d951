#pragma once
// Controls with the behaviour the windows rely on. Setting a value in code
// runs the handler at once, before the assignment returns:
//  - ComboBox: Text / ListIndex set (also to the entry shown) runs Click;
//    a Text that is no entry throws ToolkitError and changes nothing.
//  - ListBox: Selected(i), ListIndex, Text set run Click.
//  - OptionButton: Value = true runs its array's Click with the index; false runs nothing.
//  - CheckBox: a changed Value (0, 1, 2 = greyed) runs Click; the same value runs nothing.
//  - TextBox: Text set runs Change.
// Handlers run through runHandler() (Dialogs.h).
//
// Names: every control carries its name as its Qt object name; a member of a
// control array carries the array's name (e.g. "optTrRange") and its index
// as the dynamic property "index". Form::FindControl(name, index) finds either.
#include "base/NumberedError.h"
#include "data/DataSource.h"
#include "toolkit/Form.h"
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolBar>
#include <functional>
#include <stdexcept>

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

// Shared by the bindable controls: a data source and a column name.
class BindableControl : public BoundControl {
public:
    ~BindableControl() override;
    void SetDataSource(DataSource* ds);
    DataSource* DataSourceOf() const { return m_ds; }
    bool IsBound() const { return bound(); }
    // Setting a column and then an empty text shows the current value once.
    void SetDataField(const QString& field);
    QString DataField() const { return m_field; }
    QString boundField() const override { return m_field; }
    bool boundDirty() const override { return m_dirty; }
    void clearBoundDirty() override { m_dirty = false; }

protected:
    DataSource* m_ds = nullptr;
    QString m_field;
    bool m_dirty = false;
    bool m_showing = false;  // true while a value from the data source is being shown
    // Bound to a column of a data source that still exists.
    bool bound() const { return m_ds && !m_field.isEmpty() && isBoundTo(m_ds); }
    void markEdited() { if (bound() && !m_showing) m_dirty = true; }
    void showFromSource(const QString& column);
};

class Label : public QLabel, public Control {
    Q_OBJECT
public:
    Label(Form* form, QWidget* container, const QString& name, int index = -1);
    QString Caption() const { return text(); }
    void SetCaption(const QString& s);
    void SetBold(bool on);
    void SetFontSize(double pt);
    void SetUnderline(bool on);
    void SetLinkPointer(bool on);
    void SetAlignment(Qt::Alignment a);
    Handler Click;
    Handler DblClick;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

class CommandButton : public QPushButton, public Control {
    Q_OBJECT
public:
    CommandButton(Form* form, QWidget* container, const QString& name, int index = -1);
    QString Caption() const { return text(); }
    void SetCaption(const QString& s);  // "&" marks the accelerator
    // Graphical style: the picture shown, and the one shown while it is pressed
    // (none: the picture). A path that is no picture gives an empty one.
    QPixmap Picture() const { return m_picture; }
    QPixmap DownPicture() const { return m_downPicture; }
    void SetPicture(const QPixmap& p);
    void SetPicture(const QString& path) { SetPicture(QPixmap(path)); }
    void SetDownPicture(const QPixmap& p);
    void SetDownPicture(const QString& path) { SetDownPicture(QPixmap(path)); }
    // As a user's click: the focus moves to the button first (lost-focus of the
    // box that had it runs), then Click. Does nothing when disabled or hidden.
    void PerformClick();
    // Value = True in code: runs Click.
    void SetValue(bool v) { if (v) fireClick(); }
    Handler Click;
    void fireClick();

private:
    void showPicture();
    QPixmap m_picture, m_downPicture;
};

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

// Drop-down list: entries only from its list.
class ComboBox : public QComboBox, public Control, public BindableControl {
    Q_OBJECT
public:
    ComboBox(Form* form, QWidget* container, const QString& name, int index = -1);
    QString Text() const;
    // Drop-down list: an entry (runs Click) or ToolkitError. Editable: any
    // text, the equal entry becomes the current one; runs nothing.
    void SetText(const QString& s);
    bool Editable() const { return isEditable(); }
    void SetEditable(bool on);           // a combo that accepts typed text
    int MaxLength() const;
    void SetMaxLength(int n);            // editable only; 0 = no limit
    int ListIndex() const { return currentIndex(); }
    void SetListIndex(int i);           // -1 clears the selection; runs Click
    void AddItem(const QString& s);
    void AddItems(const QStringList& entries);  // as AddItem for each, in one insertion
    void RemoveItem(int i);
    void Clear();                        // runs nothing
    int ListCount() const { return count(); }
    QString List(int i) const { return itemText(i); }
    int FindEntry(const QString& s) const;  // exact, -1 when none
    Handler Click;
    Handler Change;                      // editable: the user changed the typed text
    // KeyDown (every control's) runs also while the text is typed: the combo
    // keeps the focus and gets every key first.

    void showBoundValue(const QVariant& v) override;
    QVariant boundValue() const override;

    void hidePopup() override;

private:
    void fireClick();
    bool m_ausListe = false;  // the list was just closed by a choice in it
};

class ListBox : public QListWidget, public Control {
    Q_OBJECT
public:
    ListBox(Form* form, QWidget* container, const QString& name, int index = -1);
    void SetCheckBoxStyle(bool on);      // a check box per entry
    void AddItem(const QString& s);
    void AddItems(const QStringList& entries);  // as AddItem for each
    void Clear();
    int ListCount() const { return count(); }
    QString List(int i) const;
    int ListIndex() const { return currentRow(); }
    void SetListIndex(int i);            // runs Click
    bool Selected(int i) const;          // ticked (check-box style) or selected
    void SetSelected(int i, bool on);    // runs Click
    QString Text() const;
    void SetText(const QString& s);      // runs Click
    void SetMultiSelect(bool on);
    Handler Click;
    Handler DblClick;
    IndexHandler ItemCheck;              // check-box style: entry ticked or cleared by the user

private:
    void fireClick();
    bool m_checkStyle = false;
    bool m_inCode = false;
};

class OptionButton : public QRadioButton, public Control {
    Q_OBJECT
public:
    OptionButton(Form* form, QWidget* container, const QString& name, int index = -1);
    QString Caption() const { return text(); }
    void SetCaption(const QString& s);
    bool Value() const { return isChecked(); }
    // True: the others of its group (same container and name) turn false, then Click(index) runs.
    // False: clears it, runs nothing.
    void SetValue(bool on);
    IndexHandler Click;   // shared by the array; gets this button's index
    Handler ClickSingle;  // for a button outside an array
    // The buttons of its group (its array's members in the same container), in
    // control order. The arrow keys move through them, each selected and clicked.
    QList<OptionButton*> Group() const;
    // Caption at the left, button at the right end of the control.
    void SetCaptionLeft(bool on);
    bool CaptionLeft() const { return m_captionLeft; }

protected:
    void nextCheckState() override;  // a click sets it, never clears it
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void fireClick();
    bool m_captionLeft = false;
};

class CheckBox : public QCheckBox, public Control, public BindableControl {
    Q_OBJECT
public:
    CheckBox(Form* form, QWidget* container, const QString& name, int index = -1);
    QString Caption() const { return text(); }
    void SetCaption(const QString& s);
    int Value() const;                   // 0 unticked, 1 ticked, 2 greyed
    void SetValue(int v);                // a change runs Click
    IndexHandler Click;                  // array: gets the index
    Handler ClickSingle;                 // single box
    // Caption at the left (wrapped onto further lines when long), box at the right end.
    void SetCaptionLeft(bool on);
    bool CaptionLeft() const { return m_captionLeft; }

    void showBoundValue(const QVariant& v) override;
    QVariant boundValue() const override;

protected:
    void nextCheckState() override;  // a click toggles between 0 and 1
    void paintEvent(QPaintEvent* e) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void fireClick();
    int m_value = 0;
    bool m_captionLeft = false;
};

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

class Image : public QLabel, public Control {
    Q_OBJECT
public:
    Image(Form* form, QWidget* container, const QString& name, int index = -1);
    QPixmap Picture() const { return m_picture; }
    void SetPicture(const QPixmap& p);
    void SetPicture(const QString& path) { SetPicture(QPixmap(path)); }
    // Stretched: the picture fills the control; otherwise it shows at its own size.
    bool Stretch() const { return hasScaledContents(); }
    void SetStretch(bool on) { setScaledContents(on); }
    Handler Click;

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    QPixmap m_picture;
};

class Line : public QFrame, public Control {
    Q_OBJECT
public:
    Line(Form* form, QWidget* container, const QString& name, int index = -1);
    void SetCoords(int x1, int y1, int x2, int y2);  // twips
    void SetBorderColor(unsigned bgr);
};

class ScrollBar : public QScrollBar, public Control {
    Q_OBJECT
public:
    ScrollBar(Form* form, QWidget* container, Qt::Orientation o, const QString& name, int index = -1);
    int Value() const { return value(); }
    void SetValue(int v);                // a change runs Change
    void SetRange(int min, int max);
    int Min() const { return minimum(); }
    void SetMin(int v);                  // -32768 to 32767; a Value below it follows it
    // Max below Min leaves nothing to scroll (Max = Min); a value outside -32768
    // to 32767 is refused (ToolkitError). A Value beyond the new Max follows it
    // and runs Change.
    int Max() const { return maximum(); }
    void SetMax(int v);
    // 1 to 32767; anything else is refused (ToolkitError) and the old step stays.
    int SmallChange() const { return singleStep(); }
    int LargeChange() const { return pageStep(); }
    void SetSmallChange(int n);
    void SetLargeChange(int n);
    Handler Change;
    Handler Scroll;

private:
    void valueMoved();
    bool m_inCode = false;
};

class Toolbar : public QToolBar, public Control {
    Q_OBJECT
public:
    Toolbar(Form* form, QWidget* container, const QString& name);
    // Buttons are numbered from 1 in the order added; a separator takes a number too.
    int AddButton(const QString& iconPath, const QString& toolTip = QString());
    int AddButton(const QPixmap& picture, const QString& toolTip = QString());
    int AddSeparator();
    // Room of the given width between groups of buttons; it does nothing when clicked.
    int AddPlaceholder(int widthTwips);
    void SetButtonToolTip(int index, const QString& tip);
    QString ButtonToolTip(int index) const;
    void SetButtonEnabled(int index, bool on);
    void SetButtonPicture(int index, const QPixmap& p);
    QPixmap ButtonPicture(int index) const;
    QWidget* ButtonWidget(int index) const;  // the button the user clicks (none for a separator)
    void ClickButton(int index);         // as a user's click
    int ButtonCount() const { return m_actions.size(); }
    // Aligned to the top: across the whole width of its window, also when that changes.
    void SetAlignTop(bool on);
    IndexHandler ButtonClick;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QList<QAction*> m_actions;
    bool m_alignTop = false;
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
