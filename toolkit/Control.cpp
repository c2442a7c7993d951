#include "toolkit/Control.h"
#include "data/Dates.h"
#include "data/NumberText.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Form.h"
#include "toolkit/Image.h"
#include "toolkit/Twips.h"
#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

// ---- helpers ------------------------------------------------------------------------------

QColor ColorFromBgr(unsigned bgr)
{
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
    if (k >= Qt::Key_F1 && k <= Qt::Key_F16)
        return 112 + (k - Qt::Key_F1);
    return k;
}

int ShiftStateOf(Qt::KeyboardModifiers m)
{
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

} // namespace

// ---- Control ---------------------------------------------------------------------------------

QWidget* Control::parentFor(Form* form, QWidget* container) { return container ? container : static_cast<QWidget*>(form); }

void Control::setPaletteColor(QWidget* w, QPalette::ColorRole role, unsigned bgr)
{
    QPalette p = w->palette();
    p.setColor(role, ColorFromBgr(bgr));
    w->setPalette(p);
}

Control::Control(QWidget* self, Form* form, QWidget* container, const QString& name, int index)
    : m_self(self), m_form(form), m_name(name), m_index(index)
{
    Q_UNUSED(container);
    self->setObjectName(name);
    if (index >= 0)
        self->setProperty("index", index);
    if (form)
        form->registerControl(this);
    m_focusWatcher = new FocusWatcher(self, this);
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
    if (cache >= 0 && Twips::toPx(cache) == px)
        return cache;
    return Twips::fromPx(px);
}

void Control::Move(int left, int top, int width, int height)
{
    m_tx = left;
    m_ty = top;
    if (width >= 0)
        m_tw = width;
    if (height >= 0)
        m_th = height;
    const int w = width >= 0 ? Twips::toPx(width) : m_self->width();
    const int h = height >= 0 ? Twips::toPx(height) : m_self->height();
    m_self->setGeometry(Twips::toPx(left), Twips::toPx(top), w, h);
}

int Control::Left() const { return twipsOf(m_self->x(), m_tx); }
int Control::Top() const { return twipsOf(m_self->y(), m_ty); }
int Control::Width() const { return twipsOf(m_self->width(), m_tw); }
int Control::Height() const { return twipsOf(m_self->height(), m_th); }
void Control::SetLeft(int t)
{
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

bool Control::Enabled() const { return !m_self->testAttribute(Qt::WA_ForceDisabled); }
void Control::SetEnabled(bool on) { m_self->setEnabled(on); }
bool Control::Visible() const { return !m_self->isHidden(); }
void Control::SetVisible(bool on) { m_self->setVisible(on); }

void Control::SetFocus()
{
    if (!m_self->isVisible() || !m_self->isEnabled() || m_self->focusPolicy() == Qt::NoFocus)
        throw ToolkitError(ToolkitError::CannotFocus, QStringLiteral("Invalid procedure call or argument"));
    QWidget* win = m_self->window();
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
    m_self->setFocusPolicy(on ? Qt::FocusPolicy(p | Qt::TabFocus) : Qt::ClickFocus);
}

void Control::SetFont(const QString& family, double pt, bool bold)
{
    m_self->setFont(Form::fontOrFallback(family, pt, bold));
}
