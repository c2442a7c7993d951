#pragma once
// Windows: one instance per class, loaded on first use (load handler runs
// hidden), Show / modal Show / Hide / Unload, activate and resize handlers.
// The program ends when no window is loaded.
#include <QFont>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>

class Control;
class CommandButton;
class QEventLoop;

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(const QString& name);
    ~Form() override;

    // Handlers the windows override.
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Resize() {}
    virtual void Form_Unload() {}

    void Show(bool modal = false);  // modal: returns when the window is unloaded
    void Hide();
    void Unload();                  // also from inside its own handler
    bool Visible() const { return isVisible(); }
    bool IsModal() const { return m_modalLoop != nullptr; }
    bool IsUnloading() const { return m_unloading; }

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& s) { setWindowTitle(s); }

    // Place of the window frame and size of its client area, in twips. A size
    // set while the window is minimised or maximised is refused (ToolkitError).
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int twips);
    void SetTop(int twips);
    void SetWidth(int twips);
    void SetHeight(int twips);
    void Move(int left, int top, int width = -1, int height = -1);
    void CenterOnScreen();
    // Outer size: the client area and the frame the window system puts around
    // it (none before the window is first shown or without a window manager).
    int WindowWidth() const;
    int WindowHeight() const;
    void SetWindowWidth(int twips);
    void SetWindowHeight(int twips);

    void SetBackColor(unsigned bgr);  // &H00BBGGRR; the controls on it show it too

    // Window styles.
    void SetFixedBorder();       // fixed size, no minimize or maximize box
    void SetBorderless();        // no border, title bar, system menu or taskbar entry
    void SetNoCloseBox();        // SchliessenEntfernen: close command and button gone, closing does nothing
    bool HasSystemMenu() const { return m_hasSystemMenu; }
    bool CloseBoxRemoved() const { return m_closeRemoved; }

    void SetDefaultButton(CommandButton* b);  // Enter
    void SetCancelButton(CommandButton* b);   // Esc
    CommandButton* CancelButton() const { return m_cancel; }
    CommandButton* DefaultButton() const { return m_default; }

    // Window font; a family the machine lacks falls back to a similar sans-serif.
    void SetFormFont(const QString& family, double pt, bool bold = false);
    static QFont fontOrFallback(const QString& family, double pt, bool bold = false);

    // Every control of the window (registered by the controls themselves), in
    // the order they were built.
    QList<Control*> Controls() const { return m_controls; }
    // The controls of kind T (Control: of every kind), in that order; with a
    // container, only those directly inside it, or at any depth when `nested`.
    // (Defined in Controls.h.)
    template <class T = Control>
    QList<T*> ControlsOf(const QWidget* container = nullptr, bool nested = false) const;
    // By name; a member of a control array by name and index (index -1: the
    // first control of that name).
    Control* FindControl(const QString& name, int index = -1) const;
    void registerControl(Control* c);
    void unregisterControl(Control* c);

    // The form loaded and its Form_Load run; used by the accessors.
    void runLoad();

    // Loaded forms of the program, and the hook called when the last one unloads
    // (main quits the event loop; tests keep running).
    static QList<Form*> loadedForms();
    static void setOnLastUnloaded(std::function<void()> f);
    // Ends the program in order: `before` runs and every window is unloaded as
    // soon as no handler runs. A window shown modal is unloaded as soon as none
    // of its own handlers runs, so that its opener's handler can run to its
    // end; one shown modal meanwhile is unloaded at once.
    static void EndInOrder(std::function<void()> before = {});
    static bool EndPending();
    // The form that is the program's active window (own bookkeeping, see activate()).
    static Form* activeForm();

    // Resets a singleton pointer when its form unloads.
    void setInstanceSlot(Form** slot) { m_slot = slot; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void becomeActive();
    void handOverActivation(Form* preferred);
    void applySize(const QSize& px);
    void requireSizable() const;
    QSize frameExtra() const;  // pixels the frame adds to the client area
    void noteSize();
    void saveAndUnbindControls();
    QSize m_lastSize;
    int m_tx = -1, m_ty = -1, m_tw = -1, m_th = -1;  // twips as last set in code
    QPointer<Form> m_returnTo;    // active when this form was shown modal
    bool m_quietResize = false;  // a resize made by show() or the size setters: they run the handler
    bool m_fixed = false;
    QList<Control*> m_controls;
    CommandButton* m_default = nullptr;
    CommandButton* m_cancel = nullptr;
    QEventLoop* m_modalLoop = nullptr;
    Form** m_slot = nullptr;
    bool m_unloading = false;
    bool m_hasSystemMenu = true;
    bool m_closeRemoved = false;
    bool m_shownOnce = false;
};

// With Qt's logging category "orvela.window" turned on (QT_LOGGING_RULES, off
// by default), writes "first shown: NAME" on stderr once `window` has first
// been painted on screen: so that the program's start can be timed from outside.
// Windows and message boxes call it when they are shown.
void SayWhenFirstShown(QWidget& window, const QString& name);

// The font a window or control names, or a similar sans-serif when the machine lacks it.
QFont SchriftOderErsatz(const QString& familie, double punkte, bool fett = false);

// One instance per window class: T::instance() loads it on first use.
template <class T>
class SingleForm : public Form {
public:
    using Form::Form;
    static T& instance() {
        if (!s_inst) {
            T* f = new T();
            s_inst = f;
            f->setInstanceSlot(reinterpret_cast<Form**>(&s_inst));
            f->runLoad();
            // The load may unload the window again (a dialog that confirms itself);
            // the object stays until the event loop deletes it.
            return *f;
        }
        return *s_inst;
    }
    static bool isLoaded() { return s_inst != nullptr; }
    static T* loadedInstance() { return s_inst; }

private:
    static inline T* s_inst = nullptr;
};
