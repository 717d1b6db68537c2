#include "WindowOwner.h"

#include "FormHooks.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <vector>

namespace WindowOwner {
namespace {

QPointer<QWidget> g_main;

// `other` is `form` or a window that `form` owns, directly or further down:
// owned by `other`, `form` would close a loop.
bool ownsOrIs(const QWidget* form, const QWidget* other)
{
    if (other == form)
        return true;
    const QWindow* mine = form->windowHandle();
    for (const QWindow* w = other->windowHandle(); w && mine; w = w->transientParent())
        if (w == mine)
            return true;
    return false;
}

// Minimised, or taken off the screen by the manager (which unmaps a window
// it minimises, and may do so with a dialog whose owner it minimises).
bool away(const QWidget* form)
{
    return form->isMinimized() || (form->windowHandle() && !form->windowHandle()->isExposed());
}

// Watches the program's windows: gives every modal dialog its owner as it
// shows, and brings the kept forms back when the user turns to the program.
class Keeper : public QObject {
public:
    using QObject::QObject;

    void install()
    {
        if (m_installed || !qApp)
            return;
        qApp->installEventFilter(this);
        m_installed = true;
    }
    void keep(QWidget* form)
    {
        install();
        m_kept.erase(std::remove_if(m_kept.begin(), m_kept.end(),
                                    [form](const QPointer<QWidget>& p) { return !p || p == form; }),
                     m_kept.end());
        m_kept.emplace_back(form);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Expose:
            if (g_main && watched == g_main->windowHandle())
                mainExposed(g_main->windowHandle()->isExposed());
            break;
        case QEvent::Show:
        case QEvent::WindowActivate:
        case QEvent::WindowStateChange:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                windowEvent(static_cast<QWidget*>(watched), event);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void windowEvent(QWidget* w, QEvent* event)
    {
        if (event->type() == QEvent::Show) {
            // A dialog with a parent of its own belongs to that parent.
            if (!w->parentWidget() && w->windowType() == Qt::Dialog && w->windowModality() != Qt::NonModal
                && w != g_main)
                Own(w);
        } else if (event->type() == QEvent::WindowActivate) {
            m_activated = w;
            schedule();
        } else if (w->isMinimized() && !(static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized)
                   && kept(w)) {
            takeMainFormAlong(w);
        }
    }

    // The main form mapped again, as the manager does when the user picks
    // it in a taskbar. The focus may go nowhere then (a manager that hands
    // it to the owner's modal box finds that box minimised), so the program
    // hears of no activation; nor need it have heard of the minimise, when
    // the manager's reports came too close together to tell apart.
    void mainExposed(bool exposed)
    {
        if (exposed && !m_mainExposed) {
            m_mainBack = true;
            schedule();
        }
        m_mainExposed = exposed;
    }

    bool kept(const QWidget* form) const
    {
        return std::any_of(m_kept.begin(), m_kept.end(), [form](const QPointer<QWidget>& p) { return p == form; });
    }

    // A form in the way minimised alone (a manager's minimise, a taskbar's,
    // another program's request) would leave the main form on the screen,
    // unusable, with nothing to show why: the two go together, as openbox
    // does of itself, and come back together from the taskbar. At once,
    // before the focus the manager passes on (to the main form, when the
    // form is not modal) reads as the user turning back to the program.
    static void takeMainFormAlong(QWidget* form)
    {
        if (form->isVisible() && g_main && g_main != form && g_main->isVisible() && !g_main->isMinimized())
            g_main->showMinimized();
    }

    // Not from inside the event: the restore below waits for the window
    // system, which delivers further events meanwhile.
    void schedule()
    {
        if (m_running) {
            m_again = true;
            return;
        }
        if (m_scheduled)
            return;
        m_scheduled = true;
        QTimer::singleShot(0, this, [this] { bringBack(); });
    }

    void bringBack()
    {
        m_scheduled = false;
        m_running = true;
        const QPointer<QWidget> activated = m_activated;
        const bool mainBack = m_mainBack;
        m_activated = nullptr;
        m_mainBack = false;

        QPointer<QWidget> top = QApplication::activeModalWidget();
        if (top && !top->isVisible())
            top = nullptr;
        // The kept forms that are shown, the topmost modal form last so that
        // it ends above them with the focus.
        Forms forms;
        for (const QPointer<QWidget>& p : m_kept)
            if (p && p->isVisible() && p != top)
                forms.push_back(p);
        if (top)
            forms.push_back(top);
        // A form still away is not one the user turned to: the manager
        // restores a form it is asked to activate before it gives the focus,
        // so this is the report of a focus given before the form went away,
        // read late on a busy machine.
        const bool formActivated = activated && !away(activated)
                                   && std::find(forms.begin(), forms.end(), activated) != forms.end();
        // The program minimised as a whole stays so until the user turns to
        // it; a focus the manager passes on meanwhile is not that.
        const bool mainAway = g_main && g_main->isVisible() && away(g_main);
        if (formActivated || mainBack || !mainAway)
            bringBack(forms, top, activated, formActivated);
        m_running = false;
        if (m_again) {
            m_again = false;
            schedule();
        }
    }

    // The restore below handles the user's input while it waits (up to 2 s):
    // a form closed meanwhile is gone when it returns, so none is held by a
    // plain pointer across it.
    using Forms = std::vector<QPointer<QWidget>>;

    static void bringBack(const Forms& forms, const QPointer<QWidget>& top, const QPointer<QWidget>& activated,
                          bool formActivated)
    {
        if (formActivated || std::any_of(forms.begin(), forms.end(), [](const QPointer<QWidget>& f) {
                return f && away(f);
            }))
            FormHooks::RestoreIfIconic();
        for (const QPointer<QWidget>& form : forms) {
            if (!form || !away(form))
                continue;
            // Back in the state it left: a maximised form stays maximised,
            // and one shown a moment ago, not yet on the screen, is not
            // restored under the manager's maximise as it maps.
            form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
            form->show();
            form->raise();
            form->activateWindow();
        }
        // A form that cannot be used took the focus (the manager gave it on
        // a click or a taskbar's request): blocked by the modal box, or
        // disabled while a run shows its progress. The form in the way takes
        // the focus over, so that the keyboard reaches it (Esc, Cancel).
        QWidget* front = top;
        if (!front && activated && !activated->isEnabled() && !forms.empty())
            front = forms.back();
        if (front && activated && activated->isActiveWindow() && !ownsOrIs(front, activated)) {
            front->raise();
            front->activateWindow();
        }
    }

    bool m_installed = false;
    bool m_scheduled = false;
    bool m_running = false;
    bool m_again = false;
    bool m_mainExposed = false;
    bool m_mainBack = false;
    QPointer<QWidget> m_activated;
    std::vector<QPointer<QWidget>> m_kept;
};

// One for the application, going with it.
Keeper& keeper()
{
    static QPointer<Keeper> k;
    if (!k)
        k = new Keeper(qApp);
    return *k;
}

// A window of the program that stays above the others (the start's splash)
// is shown: it would hide `form`, which a manager stacks below every window
// that stays on top.
bool hiddenByAWindowOnTop(const QWidget* form)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [form](const QWidget* w) {
        return w != form && w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint);
    });
}

} // namespace

void SetMainForm(QWidget* form)
{
    g_main = form;
    if (form)
        keeper().install();
}

QWidget* OwnerFor(const QWidget* form)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && !ownsOrIs(form, modal))
        return modal;
    if (g_main && g_main->isVisible() && !ownsOrIs(form, g_main))
        return g_main;
    return nullptr;
}

void Own(QWidget* form)
{
    QWindow* window = form->windowHandle();
    if (!window)
        return;
    QWidget* owner = OwnerFor(form);
    window->setTransientParent(owner ? owner->windowHandle() : nullptr);
    // Above such a window while it stands, as the user's next step; only
    // then, so that the form does not stay above other programs.
    window->setFlag(Qt::WindowStaysOnTopHint,
                    (form->windowFlags() & Qt::WindowStaysOnTopHint) || hiddenByAWindowOnTop(form));
    keeper().keep(form);
}

} // namespace WindowOwner
