#pragma once
// What the display tests' user does and sees on the X server: the frame a
// window manager drew, the monitor under a point, and a hand on the pointer
// and the keyboard played through the X test extension.
#include "WmWindows.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QtTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cmath>
#include <optional>

namespace wmhand {

// The frame as the window manager drew it; none until it published one.
inline QRect serverFrame(const QWidget& w, QRect* client = nullptr)
{
    if (!w.isVisible())
        return {};
    QRect inner;
    const std::optional<QRect> frame = WmWindows().framed(w.winId(), &inner);
    if (!frame || *frame == inner)
        return {};
    if (client)
        *client = inner;
    return *frame;
}

// The monitor holding a point of the screen's pixels.
inline const QScreen* screenHolding(QPoint p)
{
    for (const QScreen* s : QGuiApplication::screens())
        if (QRect(s->geometry().topLeft(), s->geometry().size() * s->devicePixelRatio()).contains(p))
            return s;
    return nullptr;
}

// Whether a window stands still: the toolkit has taken in where the server
// has the window (its geometry is the server's in its own pixels, counted
// from its monitor's corner, to within one of its pixels: a screen pixel
// count that is odd on a monitor of scale 2 has two roundings) and neither
// has changed for a while. The toolkit's monitor, scale and logical
// geometry count as changes too: a window dragged onto a monitor of another
// scale keeps its frame on the server while the toolkit moves it, and the
// program fits it there only after, so the time it stood on the old monitor
// is no stillness.
class Stillness {
public:
    Stillness() { m_since.start(); }
    bool operator()(const QWidget& w, int ms)
    {
        QRect client;
        const QRect now = serverFrame(w, &client);
        const QScreen* screen = w.screen();
        const QPoint o = screen->geometry().topLeft();
        const qreal r = w.devicePixelRatioF();
        const QRect g = w.geometry();
        const auto near = [r](int logical, int pixels) { return std::abs(logical * r - pixels) < r; };
        const bool caughtUp = near(g.x() - o.x(), client.x() - o.x()) && near(g.y() - o.y(), client.y() - o.y())
                              && near(g.width(), client.width()) && near(g.height(), client.height());
        const bool same = now == m_frame && g == m_logical && screen == m_screen && r == m_ratio;
        if (!same || !now.isValid() || !caughtUp) {
            m_frame = now;
            m_logical = g;
            m_screen = screen;
            m_ratio = r;
            m_since.start();
            return false;
        }
        return m_since.elapsed() >= ms;
    }
    // The server's frame as last seen.
    QRect frame() const { return m_frame; }

private:
    QRect m_frame;
    QRect m_logical;
    const QScreen* m_screen = nullptr;
    qreal m_ratio = 0;
    QElapsedTimer m_since;
};

// The window stands still (Stillness) for `ms` within `patience`.
inline bool settles(const QWidget& w, int patience, int ms = 700)
{
    Stillness still;
    return QTest::qWaitFor([&] { return still(w, ms); }, patience);
}

class Hand {
public:
    Hand() : m_dpy(XOpenDisplay(nullptr)) {}
    ~Hand()
    {
        if (m_dpy)
            XCloseDisplay(m_dpy);
    }
    Hand(const Hand&) = delete;
    Hand& operator=(const Hand&) = delete;
    explicit operator bool() const { return m_dpy; }
    void moveTo(QPoint p, int settle = 30)
    {
        XTestFakeMotionEvent(m_dpy, -1, p.x(), p.y(), CurrentTime);
        XSync(m_dpy, False);
        QTest::qWait(settle);
    }
    void button(bool down, int settle)
    {
        XTestFakeButtonEvent(m_dpy, 1, down ? True : False, CurrentTime);
        XSync(m_dpy, False);
        QTest::qWait(settle);
    }
    // `n` clicks of the first button, each held `down` ms, `up` ms apart,
    // timed by the server.
    void clicks(int n, unsigned long down, unsigned long up)
    {
        for (int i = 0; i < n; ++i) {
            XTestFakeButtonEvent(m_dpy, 1, True, i == 0 ? 0 : up);
            XTestFakeButtonEvent(m_dpy, 1, False, down);
        }
        XSync(m_dpy, False);
        QTest::qWait(int(n * (down + up)));
    }
    void key(KeySym sym)
    {
        const KeyCode code = XKeysymToKeycode(m_dpy, sym);
        XTestFakeKeyEvent(m_dpy, code, True, CurrentTime);
        XTestFakeKeyEvent(m_dpy, code, False, CurrentTime);
        XSync(m_dpy, False);
    }

private:
    Display* m_dpy;
};

// The user double-clicks at `p`. The server keeps the clicks' pace itself,
// however late a busy machine runs the test: clicks sent one by one came
// too far apart for the manager to take them for a double click.
inline void doubleClick(QPoint p)
{
    Hand hand;
    if (!hand)
        return;
    hand.moveTo(p);
    hand.clicks(2, 20, 40);
}

} // namespace wmhand
