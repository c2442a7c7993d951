#include "toolkit/Controls.h"
#include "data/Dates.h"
#include "data/NumberText.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Form.h"
#include "toolkit/Twips.h"
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>
#include <QValidator>
#include <cmath>

// ---- helpers ------------------------------------------------------------------------------

QColor ColorFromBgr(unsigned bgr)
{
    // The top bit says that the low byte is an index into the table and not a colour: 0x80000010
    // gives n = 16 and so 0xA0A0A0. An index past the table's end gives black.
    if (bgr & 0x80000000u) {
        // System colours by number, as a classic desktop sets them (&H00RRGGBB here).
        static const unsigned system[] = {
            0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000,
            0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x3399FF, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000,
            0xFFFFFF,
        };
        const unsigned n = bgr & 0xFFu;
        return QColor::fromRgb(n < std::size(system) ? system[n] : 0x000000);
    }
    // Red sits in the lowest byte and blue in the third, the reverse of Qt's own order: 0x0000FF
    // is pure red here.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QString ShortDateFormat() { return Dates::shortDateFormat(); }

QString DisplayText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return Dates::shortDateText(v.toDate());
    case QMetaType::QDateTime:
        return Dates::shortDateText(v.toDateTime().date());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return decimalText(v.toDouble());
    default:
        return v.toString();
    }
}

int KeyCodeOf(const QKeyEvent* e)
{
    const int k = e->key();
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    default:
        break;
    }
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return k;  // Qt numbers them as their capital and digit
    // The function keys are consecutive in Qt as well, so an offset is enough: F5 gives 112 + 4 =
    // 116.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F16)
        return 112 + (k - Qt::Key_F1);
    // Keys without a case above keep Qt's own number, which for non-character keys lies far above
    // the codes returned so far.
    return k;
}

int ShiftStateOf(Qt::KeyboardModifiers m)
{
    // The modifiers add up as bits, so Shift with Alt gives 1 + 4 = 5.
    int shift = 0;
    if (m & Qt::ShiftModifier)
        shift |= 1;
    if (m & Qt::ControlModifier)
        shift |= 2;
    if (m & Qt::AltModifier)
        shift |= 4;
    return shift;
}

namespace {

QWidget* parentFor(Form* form, QWidget* container) { return container ? container : static_cast<QWidget*>(form); }

// Runs a control's focus handlers on real focus moves between controls; a
// window or popup taking the focus away (a message box, another program, a
// drop-down's list) is no focus move.
class FocusWatcher : public QObject {
public:
    FocusWatcher(QWidget* w, Control* c) : QObject(w), m_c(c) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            const bool in = e->type() == QEvent::FocusIn;
            // A drop-down's list, when it opens, takes the focus twice: once as
            // a popup, then once more as an ordinary focus change.
            const QWidget* now = QApplication::focusWidget();
            const bool intoPopup = !in && now && now->window()->windowType() == Qt::Popup;
            const bool windowChange = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || intoPopup;
            QObject* form = m_c->ParentForm();
            // The window's focus coming back (after a message box) is no move; the
            // first focus a newly shown window gives its control is one.
            if (windowChange && (!in || !form || form->property("orvelaLastFocus").value<QObject*>() == parent()))
                return false;
            if (in && form)
                form->setProperty("orvelaLastFocus", QVariant::fromValue<QObject*>(parent()));
            if (in ? m_c->GotFocus : m_c->LostFocus) {
                // Not inside Qt's focus change: after it (see deferFocusHandler).
                Control* c = m_c;
                deferFocusHandler(this, [c, in] {
                    const Handler h = in ? c->GotFocus : c->LostFocus;
                    if (h)
                        h();
                });
            }
        } else if (e->type() == QEvent::KeyPress && m_c->KeyDown) {
            auto* k = static_cast<QKeyEvent*>(e);
            int code = KeyCodeOf(k);
            const int shift = ShiftStateOf(k->modifiers());
            const KeyHandler h = m_c->KeyDown;
            runHandler([&] { h(code, shift); });
            return code == 0;  // the handler swallowed the key
        }
        return false;
    }

private:
    Control* m_c;
};

void setPaletteColor(QWidget* w, QPalette::ColorRole role, unsigned bgr)
{
    // Setting a role without a colour group changes the active, inactive and disabled colours
    // alike, so the colour stays when the window loses the focus.
    QPalette p = w->palette();
    p.setColor(role, ColorFromBgr(bgr));
    w->setPalette(p);
}

// An option button or check box with its caption at the left and its button at
// the right end: drawn here, since the style draws the button first.
void paintCaptionLeft(QAbstractButton* b, QStyleOptionButton& opt, bool radio)
{
    QStylePainter p(b);
    const QStyle* s = b->style();
    const int iw = s->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, &opt, b);
    const int ih = s->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight, &opt, b);
    const int gap = s->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, &opt, b);
    QStyleOptionButton indicator = opt;
    indicator.rect = QRect(b->width() - iw, (b->height() - ih) / 2, iw, ih);
    p.drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, indicator);
    // With a width of 100, an indicator of 13 and a gap of 6, the indicator starts at 87 and the
    // text gets 81 pixels. CaptionFits subtracts the same two metrics, so a change here needs one
    // there. The lower bound of 0 covers a control narrower than its indicator.
    const QRect textRect(0, 0, std::max(0, b->width() - iw - gap), b->height());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextWordWrap;
    p.drawItemText(textRect, flags, opt.palette, b->isEnabled(), opt.text, QPalette::WindowText);
    if ((opt.state & QStyle::State_HasFocus) && !opt.text.isEmpty()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(b);
        // The focus frame hugs the wrapped text with a pixel to spare on either side, and the
        // intersection keeps it inside the control.
        focus.rect = b->fontMetrics().boundingRect(textRect, flags, opt.text).adjusted(-1, 0, 1, 0) & b->rect();
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace

// ---- Control ---------------------------------------------------------------------------------

Control::Control(QWidget* self, Form* form, QWidget* container, const QString& name, int index)
    : m_self(self), m_form(form), m_name(name), m_index(index)
{
    // The widget base was constructed before this one and has already taken the container as its
    // parent.
    Q_UNUSED(container);
    self->setObjectName(name);
    if (index >= 0)
        self->setProperty("index", index);
    // The derived constructor's body has not run yet, and a virtual call made now would reach
    // Control's own version. Registration may therefore store the pointer but must not rely on the
    // finished control.
    if (form)
        form->registerControl(this);
    m_focusWatcher = new FocusWatcher(self, this);
    // Qt does not show a child that is added to a parent already on screen, so a control created
    // at run time needs this call.
    if (self->parentWidget() && self->parentWidget()->isVisible())
        self->show();
}

Control::~Control()
{
    // The widget still sends its focus-out while it is destroyed, after the
    // handlers here are gone: the watcher must not run them.
    delete m_focusWatcher;
    if (m_form)
        m_form->unregisterControl(this);
}

QWidget* Control::Container() const { return m_self->parentWidget(); }

int Control::twipsOf(int px, int cache)
{
    // Pixels are coarser than twips, so a value read back from the widget would drift. If 1000
    // twips land on 67 pixels, Width gives 1000 for as long as the widget is 67 wide; once
    // something else resizes it, the pixels are converted instead. A negative cache counts as not
    // set.
    if (cache >= 0 && Twips::toPx(cache) == px)
        return cache;
    return Twips::fromPx(px);
}

void Control::Move(int left, int top, int width, int height)
{
    m_tx = left;
    m_ty = top;
    // A negative width or height means to keep the present one, in the cache as well as on the
    // widget.
    if (width >= 0)
        m_tw = width;
    if (height >= 0)
        m_th = height;
    const int w = width >= 0 ? Twips::toPx(width) : m_self->width();
    const int h = height >= 0 ? Twips::toPx(height) : m_self->height();
    // One call sets place and size together, so the widget does not pass through a state with the
    // new place and the old size.
    m_self->setGeometry(Twips::toPx(left), Twips::toPx(top), w, h);
}

int Control::Left() const { return twipsOf(m_self->x(), m_tx); }
int Control::Top() const { return twipsOf(m_self->y(), m_ty); }
int Control::Width() const { return twipsOf(m_self->width(), m_tw); }
int Control::Height() const { return twipsOf(m_self->height(), m_th); }
void Control::SetLeft(int t)
{
    // The cache is set before the move, so code run by the move event already reads the exact
    // value. The other coordinate is passed on in pixels and is not rounded again.
    m_tx = t;
    m_self->move(Twips::toPx(t), m_self->y());
}
void Control::SetTop(int t)
{
    m_ty = t;
    m_self->move(m_self->x(), Twips::toPx(t));
}
void Control::SetWidth(int t)
{
    // The check comes before the cache is touched, so a refused width leaves the control as it
    // was.
    if (t < 0)
        throw ToolkitError(ToolkitError::InvalidProperty, QStringLiteral("Invalid property value"));
    m_tw = t;
    m_self->resize(Twips::toPx(t), m_self->height());
}
void Control::SetHeight(int t)
{
    if (t < 0)
        throw ToolkitError(ToolkitError::InvalidProperty, QStringLiteral("Invalid property value"));
    m_th = t;
    m_self->resize(m_self->width(), Twips::toPx(t));
}

// Tells the control's own setting and not its effective state: inside a disabled frame it still
// gives true unless the control itself was disabled.
bool Control::Enabled() const { return !m_self->testAttribute(Qt::WA_ForceDisabled); }
void Control::SetEnabled(bool on) { m_self->setEnabled(on); }
// The control's own setting again: a hidden container does not make this false. SetFocus asks
// isVisible instead, which takes the containers into account.
bool Control::Visible() const { return !m_self->isHidden(); }
void Control::SetVisible(bool on) { m_self->setVisible(on); }

void Control::SetFocus()
{
    if (!m_self->isVisible() || !m_self->isEnabled() || m_self->focusPolicy() == Qt::NoFocus)
        throw ToolkitError(ToolkitError::CannotFocus, QStringLiteral("Invalid procedure call or argument"));
    QWidget* win = m_self->window();
    // In an inactive window Qt would merely note the focus for later; activating the window first
    // lets the focus events arrive now, so that there are handlers to run below.
    if (QApplication::activeWindow() != win)
        QApplication::setActiveWindow(win);
    m_self->setFocus(Qt::OtherFocusReason);
    runDeferredFocusHandlers();  // focus moved in code: its handlers run before the next statement
}

void Control::SetToolTip(const QString& s)
{
    const QString earlier = m_self->toolTip();
    m_self->setToolTip(s);
    nameByToolTip(earlier);
}

void Control::nameByToolTip(const QString& earlierTip)
{
    const auto* button = qobject_cast<const QAbstractButton*>(m_self);
    const bool picture = dynamic_cast<const Image*>(this) != nullptr;
    if (!button && !picture)
        return;  // named by a label or by what it holds, not by a caption
    const QString name = m_self->accessibleName();
    if (!name.isEmpty() && name != earlierTip)
        return;
    const bool captionless = picture || QString(button->text()).remove(QLatin1Char('&')).trimmed().isEmpty();
    m_self->setAccessibleName(captionless ? m_self->toolTip() : QString());
}

QString Control::ToolTipText() const { return m_self->toolTip(); }

// The colour goes to the role the widget paints its face (or its text) with.
void Control::SetBackColor(unsigned bgr)
{
    // Without this a plain widget would leave its background to the parent, and the palette colour
    // would not show.
    m_self->setAutoFillBackground(true);
    setPaletteColor(m_self, m_self->backgroundRole(), bgr);
}

void Control::SetForeColor(unsigned bgr) { setPaletteColor(m_self, m_self->foregroundRole(), bgr); }

bool Control::TabStop() const { return (m_self->focusPolicy() & Qt::TabFocus) != 0; }

void Control::ZOrder(int position)
{
    if (position == 0)
        m_self->raise();
    else
        m_self->lower();
}

void Control::SetTabStop(bool on)
{
    const Qt::FocusPolicy p = m_self->focusPolicy();
    if (p == Qt::NoFocus)
        return;  // a control that never takes the focus
    // Switched off, the control can still be reached by a click or from code. Switching on adds
    // the tab flag to what is there, so wheel focus lost by switching off does not come back.
    m_self->setFocusPolicy(on ? Qt::FocusPolicy(p | Qt::TabFocus) : Qt::ClickFocus);
}

void Control::SetFont(const QString& family, double pt, bool bold)
{
    m_self->setFont(Form::fontOrFallback(family, pt, bold));
}

// ---- bound controls --------------------------------------------------------------------------

BindableControl::~BindableControl() = default;  // the bound control leaves its sources itself

void BindableControl::SetDataSource(DataSource* ds)
{
    if (m_ds == ds)
        return;
    // The old source must be left before m_ds is overwritten, as it is reached through that
    // pointer. An edit not yet written is dropped with the change of source.
    if (bound())
        m_ds->Unbind(this);
    m_ds = ds;
    m_dirty = false;
    // Source and field may be set in either order. Without a field the source is just remembered,
    // and SetDataField binds later.
    if (m_ds && !m_field.isEmpty()) {
        m_ds->Bind(this);
        showFromSource(m_field);
    }
}

void BindableControl::SetDataField(const QString& field)
{
    // The old column, the binding and the edit flag are read first, because the assignments below
    // overwrite what they depend on.
    const QString old = m_field;
    const bool wasBound = bound();
    const bool edited = m_dirty;
    m_field = field;
    m_dirty = false;
    if (!m_ds)
        return;
    if (field.isEmpty()) {
        // No longer bound. A bound control already shows the current value, so
        // the pair column-then-empty shows it once; only an edit not written
        // yet is replaced by the value once more.
        if (wasBound) {
            m_ds->Unbind(this);
            if (edited)
                showFromSource(old);
        }
        return;
    }
    m_ds->Bind(this);
    showFromSource(field);
}

void BindableControl::showFromSource(const QString& column)
{
    QVariant v;
    try {
        // A closed source, a position before the first or after the last record and an unknown
        // column leave v invalid, which the control shows as empty, without an error.
        if (m_ds->IsOpen() && !m_ds->Bof() && !m_ds->Eof() && m_ds->FieldIndex(column) >= 0)
            v = m_ds->Value(column);
    } catch (const DbError&) {
        v = QVariant();  // no current record: shown as empty
    }
    // Showing a value goes through the same setters as an edit, and m_showing tells the two apart.
    // It has to be reset when a change or click handler throws as well, or later edits would still
    // count as showing.
    m_showing = true;
    try {
        showBoundValue(v);
    } catch (...) {
        m_showing = false;
        throw;
    }
    m_showing = false;
    // Cleared last, so that nothing done while showing leaves the loaded value marked as edited.
    m_dirty = false;
}

// ---- Label ---------------------------------------------------------------------------------

Label::Label(Form* form, QWidget* container, const QString& name, int index)
    : QLabel(parentFor(form, container)), Control(this, form, container, name, index)
{
}

void Label::SetCaption(const QString& s) { setText(s); }
void Label::SetBold(bool on)
{
    QFont f = font();
    f.setBold(on);
    setFont(f);
}
void Label::SetFontSize(double pt)
{
    QFont f = font();
    f.setPointSizeF(pt);
    setFont(f);
}
void Label::SetUnderline(bool on)
{
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
}
void Label::SetLinkPointer(bool on)
{
    if (on)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}
void Label::SetAlignment(Qt::Alignment a) { setAlignment(a); }

void Label::mousePressEvent(QMouseEvent* e)
{
    QLabel::mousePressEvent(e);
    if (e->button() == Qt::LeftButton && Click)
        runHandler(Click);
}

void Label::mouseDoubleClickEvent(QMouseEvent* e)
{
    // QWidget's default double-click handling calls the virtual mousePressEvent, so Click runs for
    // the second press too, before DblClick.
    QLabel::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton && DblClick)
        runHandler(DblClick);
}

// ---- CommandButton -----------------------------------------------------------------------------

CommandButton::CommandButton(Form* form, QWidget* container, const QString& name, int index)
    : QPushButton(parentFor(form, container)), Control(this, form, container, name, index)
{
    // In a dialog, push buttons are auto-default by default and answer the Enter key when focused;
    // this button does not.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { fireClick(); });
    // The choice between the two pictures depends on isDown, so it is made again at press and at
    // release.
    connect(this, &QPushButton::pressed, this, [this] { showPicture(); });
    connect(this, &QPushButton::released, this, [this] { showPicture(); });
}

void CommandButton::SetPicture(const QPixmap& p)
{
    m_picture = p;
    showPicture();
}

void CommandButton::SetDownPicture(const QPixmap& p)
{
    m_downPicture = p;
    showPicture();
}

// The picture fits inside the button, as large as the button allows.
void CommandButton::showPicture()
{
    const QPixmap& p = (isDown() && !m_downPicture.isNull()) ? m_downPicture : m_picture;
    if (p.isNull()) {
        setIcon(QIcon());
        return;
    }
    setIcon(QIcon(p));
    // Three pixels stay free on either side. On a 40 by 30 button the room is 34 by 24: a 64 by 20
    // picture gets an icon size of 34 by 20, while a 16 by 16 one is not enlarged. At least one
    // pixel remains on a tiny button.
    const QSize room = size() - QSize(6, 6);
    setIconSize(p.size().boundedTo(room.expandedTo(QSize(1, 1))));
}

void CommandButton::SetCaption(const QString& s)
{
    setText(s);
    nameByToolTip(toolTip());
}

void CommandButton::PerformClick()
{
    // A disabled or invisible button ignores the call and raises no error, unlike SetFocus.
    if (!isEnabled() || !isVisible())
        return;
    // As with the mouse: the box that had the focus loses it first.
    if (focusPolicy() != Qt::NoFocus) {
        QWidget* win = window();
        if (QApplication::activeWindow() != win)
            QApplication::setActiveWindow(win);
        setFocus(Qt::MouseFocusReason);
        // The lost-focus handler of the box just left has to finish before the click handler,
        // which may read what it checked or stored.
        runDeferredFocusHandlers();
    }
    fireClick();
}

void CommandButton::fireClick()
{
    if (Click)
        runHandler(Click);
}

// ---- TextBox ----------------------------------------------------------------------------------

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

// With a selection the cursor may stand at its end, so the start is taken from the selection;
// without one the cursor is the start.
int TextBox::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }
int TextBox::SelLength() const { return hasSelectedText() ? int(selectedText().size()) : 0; }

void TextBox::SetSelStart(int n)
{
    // A position outside the text is clamped and not refused. Moving the cursor this way also
    // drops the selection, so SelStart has to be set before SelLength.
    setCursorPosition(qBound(0, n, int(text().size())));
}

void TextBox::SetSelLength(int n)
{
    const int start = SelStart();
    // The length is cut to the text after the start: in "abcdef" with the start at 4, asking for
    // 10 selects 2.
    n = qBound(0, n, int(text().size()) - start);
    if (n == 0)
        setCursorPosition(start);
    else
        setSelection(start, n);
}

// Goes through SetText, so the Change handler also runs when the source shows another record.
void TextBox::showBoundValue(const QVariant& v) { SetText(DisplayText(v)); }

// An emptied box gives the source an invalid value and not an empty string.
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

// ---- ComboBox ----------------------------------------------------------------------------------

ComboBox::ComboBox(Form* form, QWidget* container, const QString& name, int index)
    : QComboBox(parentFor(form, container)), Control(this, form, container, name, index)
{
    setEditable(false);
    setCurrentIndex(-1);
    // A user's choice, also of the entry shown. Typed text that merely equals
    // an entry (Qt reports it when the typing ends) is no choice from the list.
    connect(this, &QComboBox::activated, this, [this](int) {
        // In an editable combo the signal also comes from typing. The flag set in hidePopup is
        // what proves that the list was open when the choice was made.
        if (isEditable() && !m_ausListe)
            return;
        m_ausListe = false;
        markEdited();
        fireClick();
    });
}

void ComboBox::hidePopup()
{
    // A choice in the list closes it and is reported right after; hiding the
    // combo itself closes no open list.
    m_ausListe = view() && view()->isVisible();
    QComboBox::hidePopup();
    // The choice is reported before the event loop runs again, so the timer clears the flag after
    // it. Without this, a list closed without a choice would make later typed text count as one.
    QTimer::singleShot(0, this, [this] { m_ausListe = false; });
}

QString ComboBox::Text() const
{
    if (isEditable())
        return currentText();
    return currentIndex() < 0 ? QString() : currentText();
}

void ComboBox::SetEditable(bool on)
{
    if (on == isEditable())
        return;
    setEditable(on);
    if (on) {
        // Qt creates a new line edit each time the combo becomes editable, so policy, completer
        // and connection are set up anew here; the connection ends with the line edit when editing
        // is switched off.
        setInsertPolicy(QComboBox::NoInsert);  // typed text never becomes an entry
        // The default completer would finish the typed text from the entries and so change what
        // the user enters.
        setCompleter(nullptr);
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
            markEdited();
            if (Change)
                runHandler(Change);
        });
    }
}

int ComboBox::MaxLength() const
{
    const int n = lineEdit() ? lineEdit()->maxLength() : 0;
    // The line edit's default limit is reported as 0, matching SetMaxLength, where 0 means no
    // limit. A combo that is not editable has no line edit and gives 0 too.
    return n == 32767 ? 0 : n;
}

void ComboBox::SetMaxLength(int n)
{
    if (!lineEdit())
        throw ToolkitError(ToolkitError::InvalidProperty, QStringLiteral("Invalid property value"));
    lineEdit()->setMaxLength(n > 0 ? n : 32767);
}

int ComboBox::FindEntry(const QString& s) const
{
    // The comparison is exact, case included, and the first of several equal entries wins.
    for (int i = 0; i < count(); ++i) {
        if (itemText(i) == s)
            return i;
    }
    return -1;
}

void ComboBox::SetText(const QString& s)
{
    const int i = FindEntry(s);
    if (isEditable()) {
        // The order matters: setCurrentIndex rewrites the edit text, and with -1 it empties it, so
        // the wanted text is set afterwards. Neither Change nor Click runs on this path.
        setCurrentIndex(i);
        setEditText(s);
        markEdited();
        return;
    }
    // A plain drop-down list can only show its entries, so other text is refused before anything
    // changes.
    if (i < 0)
        throw ToolkitError(ToolkitError::InvalidText, QStringLiteral("'Text' property is read-only"));
    setCurrentIndex(i);
    markEdited();
    fireClick();
}

void ComboBox::SetListIndex(int i)
{
    if (i < -1 || i >= count())
        throw ToolkitError(ToolkitError::InvalidProperty, QStringLiteral("Invalid property value"));
    setCurrentIndex(i);
    markEdited();
    // The activated signal is for the user's choices, so the click handler is run here, even when
    // the index is the one already set.
    fireClick();
}

void ComboBox::AddItem(const QString& s) { AddItems(QStringList{s}); }

// One insertion for a whole list: the model tells its views once, not per entry.
void ComboBox::AddItems(const QStringList& entries)
{
    const int keep = currentIndex();
    insertItems(count(), entries);
    // Qt selects the first entry when an empty, non-editable combo is filled; this puts the -1
    // back.
    if (currentIndex() != keep)
        setCurrentIndex(keep);  // adding selects nothing
}

void ComboBox::RemoveItem(int i)
{
    if (i < 0 || i >= count())
        throw ToolkitError(ToolkitError::InvalidProperty, QStringLiteral("Invalid argument"));
    const int cur = currentIndex();
    // Qt shifts the index along: with entry 3 shown, removing entry 1 leaves the same text at
    // index 2. When the shown entry itself goes, Qt would move on to a neighbour.
    removeItem(i);
    // The entry shown stays shown; removing it leaves nothing selected.
    if (cur == i)
        setCurrentIndex(-1);
}

void ComboBox::Clear() { clear(); }

void ComboBox::fireClick()
{
    if (Click)
        runHandler(Click);
}

// Shows the column as a bound list would: the equal entry is selected and the
// click handler runs; a value that is no entry leaves nothing selected.
void ComboBox::showBoundValue(const QVariant& v)
{
    if (isEditable()) {
        SetText(DisplayText(v));
        return;
    }
    const int i = FindEntry(DisplayText(v));
    if (i < 0) {
        setCurrentIndex(-1);
        return;
    }
    setCurrentIndex(i);
    fireClick();
}

QVariant ComboBox::boundValue() const
{
    if (isEditable())
        return currentText().isEmpty() ? QVariant() : QVariant(currentText());
    return currentIndex() < 0 ? QVariant() : QVariant(currentText());
}

// ---- ListBox -------------------------------------------------------------------------------------

ListBox::ListBox(Form* form, QWidget* container, const QString& name, int index)
    : QListWidget(parentFor(form, container)), Control(this, form, container, name, index)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Setters change the selection with m_inCode set and then call fireClick themselves, so one
    // call gives one click however many signals Qt sends.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_inCode)
            fireClick();
    });
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
        if (m_inCode || !m_checkStyle)
            return;
        const int r = row(it);
        // The entry the user ticks or clears becomes the current one, as the
        // click handler reads the current entry.
        if (currentRow() != r) {
            // Making the row current also changes the selection, whose signal would run Click once
            // more than the call at the end of this handler.
            m_inCode = true;
            setCurrentRow(r);
            m_inCode = false;
        }
        // ItemCheck comes before Click, and by then the entry is the current one for both.
        if (ItemCheck)
            runHandler([this, r] { ItemCheck(r); });
        fireClick();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] {
        if (DblClick)
            runHandler(DblClick);
    });
}

void ListBox::SetCheckBoxStyle(bool on)
{
    // Changing flags and check states sends itemChanged per entry; the guard keeps these from
    // passing as ticks by the user.
    m_inCode = true;
    m_checkStyle = on;
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* it = item(i);
        if (on) {
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
        } else {
            it->setFlags(it->flags() & ~Qt::ItemIsUserCheckable);
            // An entry is drawn with a box for as long as it has a check state, so removing the
            // flag alone would leave the box in view.
            it->setData(Qt::CheckStateRole, QVariant());
        }
    }
    m_inCode = false;
}

void ListBox::AddItem(const QString& s) { AddItems(QStringList{s}); }

void ListBox::AddItems(const QStringList& entries)
{
    m_inCode = true;
    for (const QString& s : entries) {
        auto* it = new QListWidgetItem(s);
        if (m_checkStyle) {
            // The entry is set up before it joins the list, so Qt has no change to report. The
            // check state is needed besides the flag, or no box would appear.
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
        }
        addItem(it);
    }
    m_inCode = false;
}

void ListBox::Clear()
{
    m_inCode = true;
    clear();
    m_inCode = false;
}

QString ListBox::List(int i) const
{
    // Qt gives no item for a row out of range, so such an index reads as empty text, while
    // SetListIndex throws for it.
    const QListWidgetItem* it = item(i);
    return it ? it->text() : QString();
}

void ListBox::SetListIndex(int i)
{
    if (i < -1 || i >= count())
        throw ToolkitError(ToolkitError::InvalidProperty, QStringLiteral("Invalid property value"));
    m_inCode = true;
    setCurrentRow(i);
    if (i < 0)
        clearSelection();
    m_inCode = false;
    fireClick();
}

bool ListBox::Selected(int i) const
{
    const QListWidgetItem* it = item(i);
    if (!it)
        return false;
    // With check boxes, selected means ticked; the highlighted row is then just the current one.
    return m_checkStyle ? it->checkState() == Qt::Checked : it->isSelected();
}

void ListBox::SetSelected(int i, bool on)
{
    QListWidgetItem* it = item(i);
    if (!it)
        throw ToolkitError(ToolkitError::InvalidProperty, QStringLiteral("Invalid property value"));
    m_inCode = true;
    if (m_checkStyle) {
        // The entry ticked or cleared becomes the marked one, as under the user's click.
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        setCurrentRow(i);
    } else if (on && selectionMode() == QAbstractItemView::SingleSelection) {
        // With single selection the entry also has to become the current one, as Text reads the
        // current item. Under multiple selection, or when deselecting, the entry's own mark is
        // changed and the others stay.
        setCurrentRow(i);
    } else {
        it->setSelected(on);
    }
    m_inCode = false;
    fireClick();
}

QString ListBox::Text() const
{
    const QListWidgetItem* it = currentItem();
    return it ? it->text() : QString();
}

void ListBox::SetText(const QString& s)
{
    int found = -1;
    // Stops at the first equal entry. Text that is not in the list clears the selection and raises
    // no error, and Click runs either way.
    for (int i = 0; i < count() && found < 0; ++i) {
        if (item(i)->text() == s)
            found = i;
    }
    m_inCode = true;
    setCurrentRow(found);
    if (found < 0)
        clearSelection();
    m_inCode = false;
    fireClick();
}

void ListBox::SetMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

void ListBox::fireClick()
{
    if (Click)
        runHandler(Click);
}

// ---- OptionButton ----------------------------------------------------------------------------

OptionButton::OptionButton(Form* form, QWidget* container, const QString& name, int index)
    : QRadioButton(parentFor(form, container)), Control(this, form, container, name, index)
{
    setAutoExclusive(false);  // exclusivity is per array and container, kept by SetValue
    // SetValue does for a click what it does for code: it clears the rest of the group and then
    // runs the handler.
    connect(this, &QAbstractButton::clicked, this, [this] { SetValue(true); });
}

void OptionButton::SetCaption(const QString& s)
{
    setText(s);
    nameByToolTip(toolTip());
}

// With auto-exclusivity off, Qt would switch a selected button off at a second click; here it
// stays on.
void OptionButton::nextCheckState() { setChecked(true); }

void OptionButton::SetCaptionLeft(bool on)
{
    m_captionLeft = on;
    update();
}

void OptionButton::paintEvent(QPaintEvent* e)
{
    if (!m_captionLeft) {
        QRadioButton::paintEvent(e);
        return;
    }
    QStyleOptionButton opt;
    initStyleOption(&opt);
    paintCaptionLeft(this, opt, true);
}

bool OptionButton::hitButton(const QPoint& pos) const
{
    // With the caption at the left the button is drawn where the base class does not expect it, so
    // the whole area takes the click.
    return m_captionLeft ? rect().contains(pos) : QRadioButton::hitButton(pos);
}

QList<OptionButton*> OptionButton::Group() const
{
    // A button without a form is a group of its own, so SetValue works there as well.
    if (!m_form)
        return {const_cast<OptionButton*>(this)};
    QList<OptionButton*> group;
    for (OptionButton* o : m_form->ControlsOf<OptionButton>(parentWidget())) {
        // The group is the buttons with the same parent and the same name, told apart by their
        // index. Equal names in two frames make two groups.
        if (o->Name() == m_name)
            group.append(o);
    }
    return group;
}

void OptionButton::SetValue(bool on)
{
    // Switching off touches no other button and runs no handler, so a group can be left with
    // nothing selected.
    if (!on) {
        setChecked(false);
        return;
    }
    for (OptionButton* o : Group()) {
        if (o != this)
            o->setChecked(false);
    }
    // The others are cleared before this one is set, and setChecked sends no clicked signal, so of
    // the group only this button's handler runs, even if it was on already.
    setChecked(true);
    fireClick();
}

// The arrow keys move to the next (Down, Right) or previous (Up, Left) button
// of the group that can take the focus, round from the last to the first;
// the button reached is selected and clicked, as on the desktop's option groups.
void OptionButton::keyPressEvent(QKeyEvent* e)
{
    const int k = e->key();
    const bool forward = k == Qt::Key_Down || k == Qt::Key_Right;
    if ((!forward && k != Qt::Key_Up && k != Qt::Key_Left) || e->modifiers() != Qt::NoModifier) {
        QRadioButton::keyPressEvent(e);
        return;
    }
    const QList<OptionButton*> group = Group();
    const int here = int(group.indexOf(this));
    for (int step = 1; step < group.size(); ++step) {
        const int n = int(group.size());
        // The remainder of a negative number is negative in C++, hence the added n: from button 0
        // of 4, one step back gives (-1 + 4) % 4 = 3. The loop ends before a full round, so it
        // does not come back to this button.
        OptionButton* o = group.at(((here + (forward ? step : -step)) % n + n) % n);
        if (!o->isVisible() || !o->isEnabled() || o->focusPolicy() == Qt::NoFocus)
            continue;
        o->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        o->SetValue(true);
        break;
    }
    // The key is taken even when no other button can have the focus, so it does not travel on to
    // the parent.
    e->accept();
}

void OptionButton::fireClick()
{
    // The handler that gets the index comes first; ClickSingle runs when no Click is set, so
    // setting both does not run two.
    if (Click) {
        const int i = m_index;
        runHandler([this, i] { Click(i); });
    } else if (ClickSingle) {
        runHandler(ClickSingle);
    }
}

// ---- CheckBox ----------------------------------------------------------------------------------

CheckBox::CheckBox(Form* form, QWidget* container, const QString& name, int index)
    : QCheckBox(parentFor(form, container)), Control(this, form, container, name, index)
{
    setTristate(true);  // greyed is a value code may set
    setCheckState(Qt::Unchecked);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Qt calls nextCheckState before it sends clicked, so the box already has its new state
        // here. A click leads to 0 or 1, never to the greyed 2.
        m_value = checkState() == Qt::Checked ? 1 : 0;
        markEdited();
        fireClick();
    });
}

void CheckBox::SetCaption(const QString& s)
{
    setText(s);
    nameByToolTip(toolTip());
}

int CheckBox::Value() const { return m_value; }

// Replaces the three-state cycle Qt would use: 0 and the greyed 2 become checked, 1 becomes
// unchecked.
void CheckBox::nextCheckState() { setCheckState(m_value == 1 ? Qt::Unchecked : Qt::Checked); }

void CheckBox::SetCaptionLeft(bool on)
{
    m_captionLeft = on;
    update();
}

void CheckBox::paintEvent(QPaintEvent* e)
{
    if (!m_captionLeft) {
        QCheckBox::paintEvent(e);
        return;
    }
    QStyleOptionButton opt;
    initStyleOption(&opt);
    paintCaptionLeft(this, opt, false);
}

bool CheckBox::hitButton(const QPoint& pos) const
{
    return m_captionLeft ? rect().contains(pos) : QCheckBox::hitButton(pos);
}

void CheckBox::SetValue(int v)
{
    if (v < 0 || v > 2)
        throw ToolkitError(ToolkitError::InvalidProperty, QStringLiteral("Invalid property value"));
    // An unchanged value is no edit and no click, unlike an option button, whose SetValue(true)
    // runs the handler each time.
    if (v == m_value)
        return;
    m_value = v;
    setCheckState(v == 0 ? Qt::Unchecked : (v == 1 ? Qt::Checked : Qt::PartiallyChecked));
    markEdited();
    fireClick();
}

void CheckBox::fireClick()
{
    if (Click) {
        const int i = m_index;
        runHandler([this, i] { Click(i); });
    } else if (ClickSingle) {
        runHandler(ClickSingle);
    }
}

void CheckBox::showBoundValue(const QVariant& v)
{
    int value = 0;
    // An empty column shows as unticked and not as greyed. SetValue then runs the click handler if
    // this changes the box.
    if (v.isValid() && !v.isNull())
        value = v.toBool() ? 1 : 0;
    SetValue(value);
}

// The source gets two states: the greyed value 2 is given as false, like 0.
QVariant CheckBox::boundValue() const { return QVariant(m_value == 1); }

// ---- Frame, Image, Line -------------------------------------------------------------------------

Frame::Frame(Form* form, QWidget* container, const QString& name, int index)
    : QGroupBox(parentFor(form, container)), Control(this, form, container, name, index)
{
}

void Frame::SetCaption(const QString& s) { setTitle(s); }

void Frame::SetBorderless(bool on)
{
    m_borderless = on;
    update();
}

void Frame::SetBackColor(unsigned bgr)
{
    setAutoFillBackground(true);
    setPaletteColor(this, QPalette::Window, bgr);
}

// A classic frame: an etched border whose top runs through the middle of the
// caption, which stands on the frame's background. A borderless frame shows
// its background only.
void Frame::paintEvent(QPaintEvent*)
{
    if (m_borderless)
        return;
    QPainter p(this);
    const QFontMetrics fm(font());
    const QString caption = title();
    const int top = caption.isEmpty() ? 0 : fm.height() / 2;
    // The box stops a pixel short so that the second line fits: a 100 by 50 frame without caption
    // gets its shadow from 0 to 98 across and its highlight from 1 to 99. With a caption, the top
    // is lowered by half the font height.
    const QRect box = rect().adjusted(0, top, -1, -1);
    p.setPen(ColorFromBgr(0x80000010));  // button shadow
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.setPen(ColorFromBgr(0x80000014));  // button highlight
    p.drawRect(box.adjusted(1, 1, 0, 0));
    if (caption.isEmpty())
        return;
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
    // A strip of background, painted after the border, interrupts the line behind the caption. It
    // starts at 6 and has two pixels more than the text on either side; a long caption is cut off
    // so that the frame's right corner stays in view.
    const QRect text(6, 0, std::min(width() - 8, fm.horizontalAdvance(caption) + 4), fm.height());
    p.fillRect(text, palette().brush(backgroundRole()));
    style()->drawItemText(&p, text.adjusted(2, 0, 0, 0), flags, palette(), isEnabled(), caption, QPalette::WindowText);
}

Image::Image(Form* form, QWidget* container, const QString& name, int index)
    : QLabel(parentFor(form, container)), Control(this, form, container, name, index)
{
}

void Image::SetPicture(const QPixmap& p)
{
    m_picture = p;
    setPixmap(p);
}

void Image::mousePressEvent(QMouseEvent* e)
{
    QLabel::mousePressEvent(e);
    if (e->button() == Qt::LeftButton && Click)
        runHandler(Click);
}

Line::Line(Form* form, QWidget* container, const QString& name, int index)
    : QFrame(parentFor(form, container)), Control(this, form, container, name, index)
{
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    setFrameShape(QFrame::HLine);
}

// A plain frame draws its line in the WindowText colour, so that role carries the border colour.
void Line::SetBorderColor(unsigned bgr) { setPaletteColor(this, QPalette::WindowText, bgr); }

void Line::SetCoords(int x1, int y1, int x2, int y2)
{
    const int px1 = Twips::toPx(x1), py1 = Twips::toPx(y1), px2 = Twips::toPx(x2), py2 = Twips::toPx(y2);
    // The end points may come in either order, as the smaller coordinate becomes the corner.
    const int left = std::min(px1, px2), top = std::min(py1, py2);
    const int w = std::abs(px2 - px1), h = std::abs(py2 - py1);
    // The longer extent decides the direction, and a tie counts as horizontal. A straight line has
    // no extent across, so one pixel is kept there, without which nothing would be drawn.
    if (h <= w) {
        setFrameShape(QFrame::HLine);
        setGeometry(left, top, std::max(w, 1), std::max(h, 1));
    } else {
        setFrameShape(QFrame::VLine);
        setGeometry(left, top, std::max(w, 1), std::max(h, 1));
    }
}

// ---- ScrollBar -----------------------------------------------------------------------------------

ScrollBar::ScrollBar(Form* form, QWidget* container, Qt::Orientation o, const QString& name, int index)
    : QScrollBar(o, parentFor(form, container)), Control(this, form, container, name, index)
{
    connect(this, &QScrollBar::valueChanged, this, [this] {
        if (!m_inCode)
            valueMoved();
    });
    // Completes a drag: valueMoved ran Scroll while the thumb was down, and Change follows here,
    // even if the thumb ends where it started.
    connect(this, &QScrollBar::sliderReleased, this, [this] {
        if (Change)
            runHandler(Change);
    });
}

void ScrollBar::valueMoved()
{
    // While the thumb is dragged the value scrolls; the change comes at release.
    Handler& h = isSliderDown() ? Scroll : Change;
    if (h)
        runHandler(h);
}

// Set in code, the change handler runs directly, not from inside Qt's signal.
void ScrollBar::SetValue(int v)
{
    const int before = value();
    m_inCode = true;
    setValue(v);
    m_inCode = false;
    // Compared after the call, since Qt clamps to the range: 120 in a range up to 100, with 100
    // already shown, changes nothing and runs no handler.
    if (value() != before && Change)
        runHandler(Change);
}

namespace {
void requireRange(int v, int lo, int hi)
{
    if (v < lo || v > hi)
        throw ToolkitError(ToolkitError::InvalidProperty, QStringLiteral("Invalid property value"));
}
} // namespace

void ScrollBar::SetMin(int v)
{
    requireRange(v, -32768, 32767);
    // A minimum above the maximum takes the maximum along: 50 on a range of 0 to 20 gives 50 to
    // 50.
    SetRange(v, std::max(v, maximum()));
}

void ScrollBar::SetMax(int v)
{
    requireRange(v, -32768, 32767);
    // Here the minimum holds: a maximum of 5 on a bar starting at 10 gives 10 to 10.
    SetRange(minimum(), std::max(minimum(), v));
}

void ScrollBar::SetSmallChange(int n)
{
    requireRange(n, 1, 32767);
    setSingleStep(n);
}

void ScrollBar::SetLargeChange(int n)
{
    requireRange(n, 1, 32767);
    setPageStep(n);
}

void ScrollBar::SetRange(int min, int max)
{
    const int before = value();
    m_inCode = true;
    setRange(min, max);
    m_inCode = false;
    // A narrower range can move the value: 80 becomes 50 when the maximum drops to 50, and Change
    // then runs once, after the range is complete.
    if (value() != before && Change)
        runHandler(Change);
}

// ---- Toolbar ---------------------------------------------------------------------------------------

Toolbar::Toolbar(Form* form, QWidget* container, const QString& name)
    : QToolBar(parentFor(form, container)), Control(this, form, container, name, -1)
{
    setMovable(false);
    setFloatable(false);
}

int Toolbar::AddButton(const QString& iconPath, const QString& toolTip)
{
    return AddButton(QPixmap(iconPath), toolTip);
}

int Toolbar::AddButton(const QPixmap& picture, const QString& toolTip)
{
    QAction* a = addAction(QIcon(picture), toolTip);
    a->setToolTip(toolTip);
    m_actions.append(a);
    // Taken after the append, so numbering starts at 1. The click handler keeps this number, so
    // entries must not be removed or reordered later.
    const int index = int(m_actions.size());
    a->setObjectName(m_name + "_" + QString::number(index));
    connect(a, &QAction::triggered, this, [this, index] {
        if (ButtonClick)
            runHandler([this, index] { ButtonClick(index); });
    });
    return index;
}

void Toolbar::SetAlignTop(bool on)
{
    m_alignTop = on;
    QWidget* p = parentWidget();
    if (!p)
        return;
    if (on) {
        // The bar follows its parent's width by watching its resize events. Installing the filter
        // again does not double it, so repeated calls do no harm.
        p->installEventFilter(this);
        setGeometry(0, 0, p->width(), height());
    } else {
        p->removeEventFilter(this);
    }
}

bool Toolbar::eventFilter(QObject* watched, QEvent* e)
{
    if (m_alignTop && watched == parentWidget() && e->type() == QEvent::Resize)
        setGeometry(0, 0, parentWidget()->width(), height());
    // The resize is watched and not consumed; the parent still handles it itself.
    return QToolBar::eventFilter(watched, e);
}

int Toolbar::AddSeparator()
{
    // A separator takes a number like a button, so the buttons after it count on from there.
    m_actions.append(addSeparator());
    return int(m_actions.size());
}

// The tooltip is also the button's text: its button shows the picture alone,
// and a screen reader names it by that text.
void Toolbar::SetButtonToolTip(int index, const QString& tip)
{
    if (QAction* a = m_actions.value(index - 1); a && !a->isSeparator()) {
        a->setText(tip);
        a->setToolTip(tip);
    }
}

QString Toolbar::ButtonToolTip(int index) const
{
    const QAction* a = m_actions.value(index - 1);
    return a ? a->toolTip() : QString();
}

void Toolbar::SetButtonEnabled(int index, bool on)
{
    if (QAction* a = m_actions.value(index - 1))
        a->setEnabled(on);
}

void Toolbar::SetButtonPicture(int index, const QPixmap& p)
{
    if (QAction* a = m_actions.value(index - 1); a && !a->isSeparator())
        a->setIcon(QIcon(p));
}

QPixmap Toolbar::ButtonPicture(int index) const
{
    const QAction* a = m_actions.value(index - 1);
    // The picture comes back at the bar's icon size, which need not be the size it was set with.
    return a ? a->icon().pixmap(iconSize()) : QPixmap();
}

QWidget* Toolbar::ButtonWidget(int index) const
{
    QAction* a = m_actions.value(index - 1);
    return a && !a->isSeparator() ? widgetForAction(a) : nullptr;
}

int Toolbar::AddPlaceholder(int widthTwips)
{
    auto* room = new QWidget(this);
    room->setFixedSize(Twips::toPx(widthTwips), 1);
    QAction* a = addWidget(room);
    // The placeholder also takes a number. The mark tells ClickButton that this action is empty
    // room, as it is neither a separator nor disabled.
    a->setProperty("placeholder", true);
    m_actions.append(a);
    return int(m_actions.size());
}

void Toolbar::ClickButton(int index)
{
    QAction* a = m_actions.value(index - 1);
    // The same conditions hold as for a real click, so code cannot press a button the user could
    // not press because it or the bar is disabled.
    if (a && !a->isSeparator() && !a->property("placeholder").toBool() && a->isEnabled() && isEnabled() && ButtonClick)
        runHandler([this, index] { ButtonClick(index); });
}
