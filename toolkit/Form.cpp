#include "toolkit/Form.h"
#include "toolkit/BindableControl.h"
#include "toolkit/CommandButton.h"
#include "toolkit/Control.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Twips.h"
#include "data/LockWait.h"
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QHash>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QScreen>
#include <QTimer>
#include <QWindow>

// Off unless QT_LOGGING_RULES turns on "orvela.window.info" (SayWhenFirstShown).
Q_LOGGING_CATEGORY(lcWindow, "orvela.window", QtWarningMsg)

namespace {
QList<Form*> s_loaded;
QList<Form*> s_order;   // visible forms, the one active last at the end
Form* s_active = nullptr;
std::function<void()> s_onLast;

// The local event loops of the windows shown modal, innermost last, each with
// the handlers that ran when it began (its opener's).
struct ModalLoop {
    QPointer<Form> form;
    int base;
};
QList<ModalLoop> s_modalLoops;
bool s_endPending = false;
std::function<void()> s_beforeEnd;

// Watches a window's first exposure: lets it be painted and flushed first,
// then writes the line.
class FirstExposure : public QObject {
public:
    FirstExposure(QWindow* w, const QString& name) : QObject(w), m_name(name) { w->installEventFilter(this); }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = qobject_cast<QWindow*>(o);
        if (!w || e->type() != QEvent::Expose || !w->isExposed())
            return false;
        w->removeEventFilter(this);
        QCoreApplication::sendEvent(w, e);
        qCInfo(lcWindow, "first shown: %s", qPrintable(m_name));
        deleteLater();
        return true;
    }

private:
    QString m_name;
};
}

Form::Form(const QString& name) : QWidget(nullptr)
{
    setObjectName(name);
    setAttribute(Qt::WA_QuitOnClose, false);
    s_loaded.append(this);
}

Form::~Form()
{
    // The controls are deleted with the widget children, after this body.
    for (Control* c : m_controls)
        c->m_form = nullptr;
    m_controls.clear();
    s_loaded.removeAll(this);
    s_order.removeAll(this);
    if (s_active == this)
        s_active = nullptr;
    if (m_slot && *m_slot == this)
        *m_slot = nullptr;
}

QList<Form*> Form::loadedForms() { return s_loaded; }
void Form::setOnLastUnloaded(std::function<void()> f) { s_onLast = std::move(f); }
Form* Form::activeForm() { return s_active; }

void Form::runLoad()
{
    // A load that fails leaves no half-loaded window behind, which a later use
    // would show as it is: the window is unloaded and the failure goes on as
    // any failing statement does (shown here at the outermost edge).
    bool loaded = false;
    try {
        runHandler([this, &loaded] {
            Form_Load();
            loaded = true;
        });
    } catch (...) {
        Unload();
        throw;
    }
    if (!loaded)
        Unload();
}

void Form::becomeActive()
{
    s_order.removeAll(this);
    s_order.append(this);
    if (isVisible() && QApplication::activeWindow() != this) {
        activateWindow();                     // asks the window system
        QApplication::setActiveWindow(this);  // and takes the focus at once
    }
    if (s_active == this)
        return;
    s_active = this;
    runHandler([this] { Form_Activate(); });
}

// The active form went away: the preferred form, or else the visible form
// active last, becomes active.
void Form::handOverActivation(Form* preferred)
{
    if (s_active != this)
        return;
    s_active = nullptr;
    Form* next = nullptr;
    if (preferred && preferred != this && s_loaded.contains(preferred) && preferred->isVisible() &&
        !preferred->m_unloading)
        next = preferred;
    for (int i = s_order.size() - 1; !next && i >= 0; --i) {
        Form* f = s_order.at(i);
        if (f != this && f->isVisible() && !f->m_unloading)
            next = f;
    }
    if (next)
        next->becomeActive();
}

// ---- the orderly end -----------------------------------------------------------------

namespace {

// Goes as far as the running handlers let it: the innermost modal window goes
// once none of its own handlers runs, the rest once none runs at all.
void continueEnd()
{
    if (!s_endPending)
        return;
    if (!s_modalLoops.isEmpty()) {
        const ModalLoop& top = s_modalLoops.last();
        if (top.form && !top.form->IsUnloading() && runningHandlers() == top.base)
            top.form->Unload();
        return;  // its loop ends, and its opener's handler runs to its end first
    }
    if (runningHandlers() > 0)
        return;
    s_endPending = false;
    const std::function<void()> before = std::move(s_beforeEnd);
    s_beforeEnd = nullptr;
    if (before)
        before();
    for (Form* f : Form::loadedForms())
        if (!f->IsUnloading())
            f->Unload();
}

} // namespace

void Form::EndInOrder(std::function<void()> before)
{
    if (s_endPending)
        return;
    s_endPending = true;
    s_beforeEnd = std::move(before);
    setHandlerReturnedHook(continueEnd);
    continueEnd();
}

bool Form::EndPending() { return s_endPending; }

void Form::Show(bool modal)
{
    if (m_unloading)
        return;
    if (modal && m_modalLoop)
        return;  // already shown modal
    if (modal && s_endPending) {
        Unload();  // the program is ending: nothing more is asked
        return;
    }
    // Modality is taken at showing: a window shown modal once and now shown
    // without it must not keep blocking the other windows.
    const Qt::WindowModality modality = modal ? Qt::ApplicationModal : Qt::NonModal;
    if (modal)
        m_returnTo = s_active;
    if (windowModality() != modality) {
        if (isVisible())
            hide();
        setWindowModality(modality);
    }
    m_quietResize = true;
    show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        raise();  // the offscreen platform knows no stacking
    m_quietResize = false;
    if (!m_shownOnce) {
        m_shownOnce = true;
        SayWhenFirstShown(*this, objectName());
        m_lastSize = size();
        runHandler([this] { Form_Resize(); });
    } else {
        noteSize();
    }
    if (m_unloading)
        return;
    becomeActive();
    if (!modal || m_unloading)
        return;

    QEventLoop loop;
    m_modalLoop = &loop;
    QTimer::singleShot(0, this, [this] {
        ModalHook h = modalHook();
        if (!h || !m_modalLoop || m_unloading)
            return;
        // The hook acts as the user would: each of its clicks is an outermost edge.
        try {
            h(*this);
        } catch (const std::exception& e) {
            qWarning("modal hook failed: %s", e.what());
        }
        if (m_modalLoop && !m_unloading) {
            qWarning("modal window %s left open by the modal hook: unloaded", qPrintable(objectName()));
            Unload();
        }
    });
    s_modalLoops.append({this, runningHandlers()});
    {
        HandlerEdgeScope edge;
        WaitBudgetSetAside apart;  // each click in the window is an action of its own
        loop.exec();
    }
    s_modalLoops.removeLast();
    // The form may be unloaded by now (its deletion is deferred): touch nothing of it.
    continueEnd();
}

void Form::Hide()
{
    if (!isVisible())
        return;
    hide();
    s_order.removeAll(this);
    handOverActivation(m_returnTo);
}

void Form::saveAndUnbindControls()
{
    QList<DataSource*> sources;
    for (Control* c : m_controls) {
        if (auto* b = dynamic_cast<BindableControl*>(c); b && b->IsBound() && !sources.contains(b->DataSourceOf()))
            sources.append(b->DataSourceOf());
    }
    for (DataSource* ds : sources) {
        HandlerEdgeScope edge;  // a refused write is shown here; the unload goes on
        runHandler([ds] { ds->SaveBound(); });
    }
    for (Control* c : m_controls) {
        if (auto* b = dynamic_cast<BindableControl*>(c))
            b->SetDataSource(nullptr);
    }
}

void Form::Unload()
{
    if (m_unloading)
        return;
    m_unloading = true;
    // A failure of the unload handler is shown at once and the unload goes on:
    // a window left half unloaded could neither be shown again nor closed.
    {
        HandlerEdgeScope edge;
        runHandler([this] { Form_Unload(); });
    }
    saveAndUnbindControls();
    const bool wasVisible = isVisible();
    hide();
    s_order.removeAll(this);
    if (m_modalLoop) {
        m_modalLoop->quit();
        m_modalLoop = nullptr;
    }
    s_loaded.removeAll(this);
    if (m_slot && *m_slot == this)
        *m_slot = nullptr;
    m_slot = nullptr;
    if (wasVisible || s_active == this)
        handOverActivation(m_returnTo);
    if (s_active == this)
        s_active = nullptr;
    deleteLater();
    // The program ends when no window is loaded once the running handler is
    // done: a handler may unload its window and then load the next one.
    if (s_loaded.isEmpty() && s_onLast) {
        QTimer::singleShot(0, qApp, [] {
            if (s_loaded.isEmpty() && s_onLast)
                s_onLast();
        });
    }
}

// ---- place and size ----------------------------------------------------------------------

namespace {
// Twips as last set in code read back unchanged while the pixels still match.
int twipsOf(int px, int cache) { return cache >= 0 && Twips::toPx(cache) == px ? cache : Twips::fromPx(px); }
}

int Form::Left() const { return twipsOf(x(), m_tx); }
int Form::Top() const { return twipsOf(y(), m_ty); }
int Form::Width() const { return twipsOf(width(), m_tw); }
int Form::Height() const { return twipsOf(height(), m_th); }

void Form::applySize(const QSize& px)
{
    // The handler runs after Qt's resize has returned, not from inside it.
    m_quietResize = true;
    if (m_fixed)
        setFixedSize(px);
    else
        resize(px);
    m_quietResize = false;
    noteSize();
}

void Form::noteSize()
{
    if (size() == m_lastSize)
        return;
    m_lastSize = size();
    runHandler([this] { Form_Resize(); });
}

void Form::SetLeft(int t)
{
    m_tx = t;
    move(Twips::toPx(t), y());
}
void Form::SetTop(int t)
{
    m_ty = t;
    move(x(), Twips::toPx(t));
}
void Form::requireSizable() const
{
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        throw ToolkitError(384, QStringLiteral("A form can't be moved or sized while minimized or maximized"));
}

QSize Form::frameExtra() const
{
    QSize d = frameGeometry().size() - geometry().size();
    // Before its first showing a window knows no frame yet: the frame the
    // window system gave another of the program's windows is the best guess,
    // so that a window sized to the screen before it shows still fits on it.
    if (!m_shownOnce && m_hasSystemMenu) {
        for (const Form* f : s_loaded) {
            if (f != this && f->isVisible() && f->m_hasSystemMenu) {
                d = f->frameGeometry().size() - f->geometry().size();
                break;
            }
        }
    }
    return QSize(std::max(0, d.width()), std::max(0, d.height()));
}

int Form::WindowWidth() const { return Width() + Twips::fromPx(frameExtra().width()); }
int Form::WindowHeight() const { return Height() + Twips::fromPx(frameExtra().height()); }
void Form::SetWindowWidth(int t) { SetWidth(std::max(0, t - Twips::fromPx(frameExtra().width()))); }
void Form::SetWindowHeight(int t) { SetHeight(std::max(0, t - Twips::fromPx(frameExtra().height()))); }

void Form::SetBackColor(unsigned bgr)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, ColorFromBgr(bgr));
    setPalette(p);
}

void Form::SetWidth(int t)
{
    requireSizable();
    m_tw = t;
    applySize(QSize(Twips::toPx(t), height()));
}
void Form::SetHeight(int t)
{
    requireSizable();
    m_th = t;
    applySize(QSize(width(), Twips::toPx(t)));
}

void Form::Move(int left, int top, int w, int h)
{
    if (w >= 0 || h >= 0)
        requireSizable();
    m_tx = left;
    m_ty = top;
    move(Twips::toPx(left), Twips::toPx(top));
    if (w >= 0)
        m_tw = w;
    if (h >= 0)
        m_th = h;
    if (w >= 0 || h >= 0)
        applySize(QSize(w >= 0 ? Twips::toPx(w) : width(), h >= 0 ? Twips::toPx(h) : height()));
}

void Form::CenterOnScreen()
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect avail = s->availableGeometry();
    const QSize frame = frameGeometry().size();
    move(avail.x() + (avail.width() - frame.width()) / 2, avail.y() + (avail.height() - frame.height()) / 2);
}

// ---- window styles -------------------------------------------------------------------------

void Form::SetFixedBorder()
{
    m_fixed = true;
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::MSWindowsFixedSizeDialogHint;
    if (!m_closeRemoved)
        f |= Qt::WindowCloseButtonHint;
    const bool shown = isVisible();
    setWindowFlags(f);
    setFixedSize(size());
    if (shown)
        show();
}

void Form::SetBorderless()
{
    m_hasSystemMenu = false;
    const bool shown = isVisible();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    if (shown)
        show();
}

void Form::SetNoCloseBox()
{
    m_closeRemoved = true;
    if (!m_hasSystemMenu)
        return;
    Qt::WindowFlags f = windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (!m_fixed)
        f |= Qt::WindowMinMaxButtonsHint;
    f &= ~Qt::WindowCloseButtonHint;
    const bool shown = isVisible();
    setWindowFlags(f);
    if (shown)
        show();
}

void Form::SetDefaultButton(CommandButton* b) { m_default = b; }
void Form::SetCancelButton(CommandButton* b) { m_cancel = b; }

void Form::SetFormFont(const QString& family, double pt, bool bold) { setFont(fontOrFallback(family, pt, bold)); }

QFont SchriftOderErsatz(const QString& familie, double punkte, bool fett)
{
    return Form::fontOrFallback(familie, punkte, fett);
}

QFont Form::fontOrFallback(const QString& family, double pt, bool bold)
{
    // Asking the font database goes through fontconfig and is slow; a window
    // names the same few families for each of its controls, so each is asked once.
    static QHash<QString, QString> chosen;
    auto known = chosen.constFind(family);
    if (known == chosen.constEnd()) {
        QString found = family;
        if (!QFontDatabase::hasFamily(family)) {
            found.clear();
            // Fonts with Arial's widths first, so captions sized for the named fonts still fit.
            for (const char* alt : {"Arial", "Liberation Sans", "Arimo", "Nimbus Sans", "DejaVu Sans", "Noto Sans", "FreeSans"}) {
                if (QFontDatabase::hasFamily(QString::fromLatin1(alt))) {
                    found = QString::fromLatin1(alt);
                    break;
                }
            }
        }
        known = chosen.insert(family, found);
    }
    const QString& use = *known;
    QFont f;
    if (!use.isEmpty())
        f.setFamily(use);
    f.setStyleHint(QFont::SansSerif);
    if (pt > 0)
        f.setPointSizeF(pt);
    f.setBold(bold);
    return f;
}

// ---- controls ---------------------------------------------------------------------------

Control* Form::FindControl(const QString& name, int index) const
{
    for (Control* c : m_controls) {
        if (c->Name() == name && (index < 0 || c->Index() == index))
            return c;
    }
    return nullptr;
}

void Form::registerControl(Control* c)
{
    if (c && !m_controls.contains(c))
        m_controls.append(c);
}

void Form::unregisterControl(Control* c) { m_controls.removeAll(c); }

void SayWhenFirstShown(QWidget& window, const QString& name)
{
    if (!lcWindow().isInfoEnabled())
        return;
    if (!window.windowHandle())
        (void)window.winId();  // the native window, which is what gets exposed
    if (window.windowHandle())
        new FirstExposure(window.windowHandle(), name);
}

// ---- events -------------------------------------------------------------------------------

void Form::closeEvent(QCloseEvent* e)
{
    e->ignore();
    if (m_closeRemoved || m_unloading)
        return;  // left only through its own buttons
    // Closing through the window manager unloads the window.
    runHandler([this] { Unload(); });
}

void Form::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (m_quietResize || !m_shownOnce)
        return;  // the first showing runs the handler itself; code sizes run it from the setters
    noteSize();
}

void Form::keyPressEvent(QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    CommandButton* b = enter ? m_default : (e->key() == Qt::Key_Escape ? m_cancel : nullptr);
    // Enter on a button that has the focus clicks that button.
    if (enter) {
        if (auto* focused = qobject_cast<CommandButton*>(focusWidget()); focused && focused->window() == this)
            b = focused;
    }
    if (b && b->isEnabled() && b->isVisible() && e->modifiers() == Qt::NoModifier) {
        b->fireClick();
        return;
    }
    QWidget::keyPressEvent(e);
}
