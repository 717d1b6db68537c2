#include "MapGuard.h"

#include "X11Frame.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

#ifdef ZOL_FRAME_XCB
#include <xcb/xcb.h>
#endif

namespace MapGuard {
namespace {

// The first look comes when a manager that has the request usually has
// mapped the window; then less and less often, so a manager slow under load
// is not flooded.
constexpr int kFirstLookMs = 1000;
constexpr int kLongestWaitMs = 8000;

int g_retries = 0;

#ifdef ZOL_FRAME_XCB
xcb_atom_t wmStateAtom()
{
    static const xcb_atom_t atom = X11Frame::Atom("WM_STATE");
    return atom;
}
#endif

enum class Seen { Settled, Waiting };

// Asks for the window again when it is neither on the screen nor taken in
// by a manager (which keeps a minimised window off the screen, with a state
// of its own).
Seen lookAt(QWidget* w)
{
#ifdef ZOL_FRAME_XCB
    xcb_connection_t* c = X11Frame::Connection();
    if (!c || !w->testAttribute(Qt::WA_WState_Created))
        return Seen::Settled;
    const auto window = xcb_window_t(w->internalWinId());
    const xcb_get_window_attributes_cookie_t ac = xcb_get_window_attributes(c, window);
    const xcb_get_property_cookie_t sc = xcb_get_property(c, 0, window, wmStateAtom(), XCB_ATOM_ANY, 0, 2);
    xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, ac, nullptr);
    xcb_get_property_reply_t* s = xcb_get_property_reply(c, sc, nullptr);
    const bool unmapped = a && a->map_state == XCB_MAP_STATE_UNMAPPED;
    const bool managed = s && s->type != XCB_ATOM_NONE;
    free(a);
    free(s);
    if (!unmapped || managed)
        return Seen::Settled;
    xcb_map_window(c, window);
    xcb_flush(c);
    ++g_retries;
    return Seen::Waiting;
#else
    Q_UNUSED(w);
    return Seen::Settled;
#endif
}

class Guard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            // Menus, tooltips and the like pass no manager.
            const Qt::WindowType type = w->windowType();
            if (w->isWindow() && !(w->windowFlags() & Qt::X11BypassWindowManagerHint)
                && (type == Qt::Window || type == Qt::Dialog || type == Qt::SplashScreen || type == Qt::Tool))
                watch(w);
        }
        return false;
    }

private:
    struct Watched {
        QPointer<QWidget> form;
        int waitMs = kFirstLookMs;
        int showing = 0; // a look of an earlier showing is dropped
    };

    void watch(QWidget* w)
    {
        auto it = find(w);
        if (it == m_watched.end())
            it = m_watched.insert(it, Watched{w});
        it->waitMs = kFirstLookMs;
        later(w, ++it->showing, it->waitMs);
    }

    std::vector<Watched>::iterator find(const QWidget* w)
    {
        return std::find_if(m_watched.begin(), m_watched.end(), [w](const Watched& x) { return x.form == w; });
    }

    void later(QWidget* w, int showing, int ms)
    {
        QTimer::singleShot(ms, this, [this, form = QPointer<QWidget>(w), showing] {
            // Gone meanwhile: its entry goes with the next look at any form.
            m_watched.erase(std::remove_if(m_watched.begin(), m_watched.end(), [](const Watched& x) { return !x.form; }),
                            m_watched.end());
            if (form)
                look(form, showing);
        });
    }

    void look(QWidget* form, int showing)
    {
        const auto it = find(form);
        if (it == m_watched.end() || it->showing != showing)
            return;
        if (!form->isVisible() || form->isMinimized() || lookAt(form) == Seen::Settled) {
            m_watched.erase(it);
            return;
        }
        it->waitMs = std::min(it->waitMs * 2, kLongestWaitMs);
        later(form, showing, it->waitMs);
    }

    std::vector<Watched> m_watched;
};

} // namespace

void Install()
{
    static QPointer<Guard> guard;
    if (guard || !qApp)
        return;
    guard = new Guard(qApp);
    qApp->installEventFilter(guard);
}

int Retries()
{
    return g_retries;
}

} // namespace MapGuard
