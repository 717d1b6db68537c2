// The main form's place across program starts, under two window managers
// whose frames differ (openbox 1,1,20,5; metacity 0,0,37,0; the small
// screen's maximise and restore cycles also under xfwm4), on screens of
// one and of several screen pixels to the program's pixel (Xft.dpi 192 and
// 144: the frame, the records and every figure here are the screen's
// pixels, and a frame comes back to the screen pixel). Each start is a
// process of its own over one preferences folder, as the program starts:
// nothing of a frame seen in one start is known to the next. The user moves,
// sizes, maximises and restores the form through the window manager, then
// File > Exit; the next start must put the frame back where it was left.
//
// Run with --start STEP... this executable is one such start (see oneStart).
#include "FormsTestKit.h"
#include "UF_Main.h"
#include "WmDisplay.h"
#include "WmStarts.h"
#include "WmWindows.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QtTest>

#include <xcb/xcb.h>

#include <functional>
#include <cstdio>
#include <optional>

namespace {

using wmstarts::arg;
using wmstarts::rectArg;
using wmstarts::text;

// ---- one start: the form as the X server and the window manager see it ----

// The work area as the window manager publishes it, in the screen's pixels.
QRect serverWorkArea(const WmWindows& server)
{
    const QList<uint32_t> a = server.words(server.root(), "_NET_WORKAREA", 1024);
    return a.size() >= 4 ? QRect(int(a[0]), int(a[1]), int(a[2]), int(a[3])) : QRect();
}

// The window manager marked the window maximised one way or the other.
QString maximisedMarks(const WmWindows& server, QWidget& form)
{
    const QList<uint32_t> s = server.words(form.winId(), "_NET_WM_STATE", 1024);
    return QStringLiteral("%1 %2")
        .arg(s.contains(server.atom("_NET_WM_STATE_MAXIMIZED_VERT")) ? 1 : 0)
        .arg(s.contains(server.atom("_NET_WM_STATE_MAXIMIZED_HORZ")) ? 1 : 0);
}

// The minimum client size the form asks the window manager for.
QSize minimumClient(const WmWindows& server, QWidget& form)
{
    const QList<uint32_t> h = server.words(form.winId(), "WM_NORMAL_HINTS", 1024);
    constexpr quint32 minSizeGiven = 1 << 4;
    if (h.size() < 7 || !(h[0] & minSizeGiven))
        return {};
    return QSize(int(h[5]), int(h[6]));
}

// The smallest frame the window manager lets the form have: the minimum
// size the form asks for, with the frame's thickness.
QSize minimumFrame(const WmWindows& server, QWidget& form)
{
    const QSize min = minimumClient(server, form);
    if (min.isEmpty())
        return {};
    const QMargins m = server.extents(form.winId()).value_or(QMargins());
    return QSize(min.width() + m.left() + m.right(), min.height() + m.top() + m.bottom());
}

// The window manager offers the user to maximise the form.
bool maximiseOffered(const WmWindows& server, QWidget& form)
{
    const QList<uint32_t> a = server.words(form.winId(), "_NET_WM_ALLOWED_ACTIONS", 1024);
    return a.contains(server.atom("_NET_WM_ACTION_MAXIMIZE_VERT"))
        && a.contains(server.atom("_NET_WM_ACTION_MAXIMIZE_HORZ"));
}

bool near(const QRect& a, const QRect& b)
{
    return qAbs(a.left() - b.left()) <= 1 && qAbs(a.top() - b.top()) <= 1 && qAbs(a.width() - b.width()) <= 1
        && qAbs(a.height() - b.height()) <= 1;
}

// The toolkit has taken in what the server says of the window: its
// geometry is the server's in its own pixels.
bool caughtUp(const WmWindows& server, QWidget& form)
{
    QRect client;
    return server.framed(form.winId(), &client) && form.geometry() == WmDisplay::logical(client, &form);
}

// What the window manager is first given to frame: each top-level window's
// client size when the manager takes it into its frame, as listeners on the
// root window see it (a connection of its own, so nothing the toolkit does
// with the events can hide one). The manager chooses the frame from that
// size; what it does afterwards is its own.
class FirstMapWatch {
public:
    FirstMapWatch()
        : m_c(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_c))
            return;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root,
                                     XCB_CW_EVENT_MASK, &mask);
        // Applied before anything the program creates next.
        free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }
    ~FirstMapWatch() { xcb_disconnect(m_c); }
    FirstMapWatch(const FirstMapWatch&) = delete;
    FirstMapWatch& operator=(const FirstMapWatch&) = delete;

    // The client size `window` had when the manager first framed it; empty
    // until then.
    QSize firstFramed(xcb_window_t window)
    {
        while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
            switch (e->response_type & ~0x80) {
            case XCB_CREATE_NOTIFY: {
                const auto* c = reinterpret_cast<const xcb_create_notify_event_t*>(e);
                m_size[c->window] = QSize(c->width, c->height);
                break;
            }
            // While the window is the root's child: the sizes the program
            // asked for before the manager took it.
            case XCB_CONFIGURE_NOTIFY: {
                const auto* c = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
                if (!m_first.contains(c->window))
                    m_size[c->window] = QSize(c->width, c->height);
                break;
            }
            case XCB_REPARENT_NOTIFY: {
                const auto* r = reinterpret_cast<const xcb_reparent_notify_event_t*>(e);
                if (!m_first.contains(r->window) && m_size.contains(r->window))
                    m_first[r->window] = m_size[r->window];
                break;
            }
            default:
                break;
            }
            free(e);
        }
        return m_first.value(window);
    }

private:
    xcb_connection_t* m_c;
    QHash<xcb_window_t, QSize> m_size, m_first;
};

// Counts the reports of a window's frame thickness the program has taken in.
class ExtentsReports : public QAbstractNativeEventFilter {
public:
    ExtentsReports(xcb_window_t window, xcb_atom_t extents)
        : m_window(window)
        , m_extents(extents)
    {
        qApp->installNativeEventFilter(this);
    }
    ~ExtentsReports() override { qApp->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const auto* ev = static_cast<const xcb_generic_event_t*>(message);
        if (type == QByteArrayLiteral("xcb_generic_event_t") && (ev->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(ev);
            if (p->window == m_window && p->atom == m_extents)
                ++count;
        }
        return false;
    }
    int count = 0;

private:
    xcb_window_t m_window;
    xcb_atom_t m_extents;
};

// One program start: the globals as start-up makes them (the placement
// records read from the preferences folder), the main form created and shown,
// then STEPs one by one, each reported on a line of its own:
//   settle            the frame stays put for a second
//   expect=x,y,w,h    the frame comes to stand there (within a pixel)
//   expect-max        the form is maximised over the work area
//   place=x,y,w,h     the user moves and sizes the frame there
//   maximise|restore  the user maximises or restores it
//   maximise-split    the user maximises it, the manager's report of the
//                     frame's thickness reaching the program alone first
//   first-map         the client size the manager was first given to frame,
//                     the frame's real thickness and the work area
//   exit              File > Exit; the stored record is reported
// A first step late-manager reports the form shown before any window manager
// frames it, and waits for one (the test starts it then); late-manager-marked
// leaves the form marked maximised vertically first, as a manager does that
// framed it past the work area.
int oneStart(int argc, char** argv, const QStringList& steps)
{
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
    QApplication app(argc, argv);
    FirstMapWatch firstMaps;
    const WmWindows server;
    formskit::FixLook();
    formskit::Globals globals;
    WMs->Load();
    WMs->Validate();
    WMs->SaveAll();
    UP->SetPromptOnExit(false);
    TUF_Main form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form, 30000))
        return 3;
    auto frame = [&] { return server.framed(form.winId()).value_or(QRect()); };
    QStringList todo = steps;
    if (todo.value(0).startsWith(QLatin1String("late-manager"))) {
        // As a manager leaves a window it framed taller than the work area
        // and marked maximised vertically (the next one takes the mark up).
        if (todo.value(0) == QLatin1String("late-manager-marked")) {
            const xcb_atom_t vert = server.atom("_NET_WM_STATE_MAXIMIZED_VERT");
            xcb_connection_t* c = server.connection();
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(form.winId()), server.atom("_NET_WM_STATE"),
                                XCB_ATOM_ATOM, 32, 1, &vert);
            free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        }
        todo.removeFirst();
        std::printf("unmanaged\n");
        std::fflush(stdout);
    }
    auto report = [&](const QString& step, bool ok) {
        const QSize min = minimumFrame(server, form), client = minimumClient(server, form);
        std::printf("%s %s %s %d %s %d %d %d %d\n", qPrintable(step), ok ? "ok" : "timeout", qPrintable(text(frame())),
                    form.isMaximized() ? 1 : 0, maximiseOffered(server, form) ? "offered" : "refused", min.width(),
                    min.height(), client.width(), client.height());
        std::fflush(stdout);
    };
    // Whatever the window manager and the form still have to say arrives
    // within this, however loaded the machine.
    constexpr int kPatience = 15000;
    if (!QTest::qWaitFor([&] { return server.framed(form.winId()).has_value(); }, 4 * kPatience))
        return 4;
    // A manager started late publishes its work area after its frames.
    if (!QTest::qWaitFor([&] { return serverWorkArea(server).isValid(); }, kPatience))
        return 6;
    const QRect wa = serverWorkArea(server);
    const qreal ratio = form.devicePixelRatioF();
    // Restored from maximised, as the program holds it and the server shows it.
    const auto restored = [&] { return !form.isMaximized() && frame() != wa && caughtUp(server, form); };
    QMargins maximisedExtents;
    ExtentsReports extentsSeen(xcb_window_t(form.winId()), server.atom("_NET_FRAME_EXTENTS"));
    for (const QString& step : std::as_const(todo)) {
        const QString verb = step.section(QLatin1Char('='), 0, 0);
        const QRect r = rectArg(step.section(QLatin1Char('='), 1));
        bool ok = true;
        if (verb == QLatin1String("settle")) {
            QRect last;
            QElapsedTimer still;
            ok = QTest::qWaitFor(
                [&] {
                    if (frame() != last || !caughtUp(server, form)) {
                        last = frame();
                        still.start();
                    }
                    return still.elapsed() >= 1000;
                },
                kPatience);
        } else if (verb == QLatin1String("expect")) {
            ok = QTest::qWaitFor([&] { return near(frame(), r) && !form.isMaximized(); }, kPatience);
        } else if (verb == QLatin1String("expect-max")) {
            ok = QTest::qWaitFor([&] { return form.isMaximized() && frame() == wa; }, kPatience);
        } else if (verb == QLatin1String("place")) {
            server.place(form.winId(), r);
            ok = QTest::qWaitFor([&] { return frame() == r && caughtUp(server, form); }, kPatience);
        } else if (verb == QLatin1String("maximise")) {
            server.maximise(form.winId(), true);
            ok = QTest::qWaitFor([&] { return form.isMaximized() && frame() == wa && caughtUp(server, form); },
                                 kPatience);
            if (ok)
                maximisedExtents = server.extents(form.winId()).value_or(QMargins());
        } else if (verb == QLatin1String("maximise-split")) {
            // The user maximises the form, and the manager's first report
            // reaches the program alone, as on a busy machine: xfwm4
            // publishes the maximised frame's thickness (as seen at an
            // earlier maximise) before it sizes the window and marks it
            // maximised. The program takes that in, then the rest.
            const QMargins m = maximisedExtents;
            const quint32 e[4] = {quint32(m.left()), quint32(m.right()), quint32(m.top()), quint32(m.bottom())};
            const int before = extentsSeen.count;
            xcb_change_property(server.connection(), XCB_PROP_MODE_REPLACE, xcb_window_t(form.winId()),
                                server.atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 32, 4, e);
            xcb_flush(server.connection());
            ok = !m.isNull() && QTest::qWaitFor([&] { return extentsSeen.count > before; }, kPatience);
            // What the program posted itself on that report runs now.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            server.maximise(form.winId(), true);
            ok = ok
                && QTest::qWaitFor([&] { return form.isMaximized() && frame() == wa && caughtUp(server, form); },
                                   kPatience);
        } else if (verb == QLatin1String("restore")) {
            server.maximise(form.winId(), false);
            ok = QTest::qWaitFor(restored, kPatience);
        } else if (verb == QLatin1String("quick-restore")) {
            // The program maximises the form and the user restores it, the
            // manager doing both before the program takes in a report of
            // either, as on a busy machine: the program waits on the server
            // alone meanwhile, handling no event.
            auto serverSays = [&](const QString& marks, bool atWorkArea) {
                QDeadlineTimer patience(kPatience);
                while (!patience.hasExpired()) {
                    const std::optional<QRect> f = server.framed(form.winId());
                    if (maximisedMarks(server, form) == marks && f && (*f == wa) == atWorkArea)
                        return true;
                    QThread::msleep(20);
                }
                return false;
            };
            form.setWindowState(form.windowState() | Qt::WindowMaximized);
            xcb_flush(server.connection());
            ok = serverSays(QStringLiteral("1 1"), true);
            server.maximise(form.winId(), false);
            ok = ok && serverSays(QStringLiteral("0 0"), false);
            ok = ok && QTest::qWaitFor(restored, kPatience);
        } else if (verb == QLatin1String("first-map")) {
            QSize first;
            ok = QTest::qWaitFor([&] { return (first = firstMaps.firstFramed(xcb_window_t(form.winId()))).isValid(); },
                                 kPatience);
            const QMargins m = server.extents(form.winId()).value_or(QMargins());
            std::printf("first-map %d %d %d %d %d %d %s\n", first.width(), first.height(), m.left(), m.right(),
                        m.top(), m.bottom(), qPrintable(text(wa)));
            std::fflush(stdout);
            if (!ok)
                return 5;
            continue;
        } else if (verb == QLatin1String("exit")) {
            ok = wmstarts::exitAndReport(form, kPatience);
            continue;
        } else {
            return 2;
        }
        report(verb, ok);
        if (verb == QLatin1String("settle") || verb == QLatin1String("expect") || verb == QLatin1String("restore")
            || verb == QLatin1String("quick-restore")) {
            const QRect b = form.BBtn_Process->rect().translated(form.BBtn_Process->mapToGlobal(QPoint(0, 0)));
            std::printf("process %s\n", qPrintable(text(QRect(b.topLeft() * ratio, b.size() * ratio))));
            std::printf("marked %s\n", qPrintable(maximisedMarks(server, form)));
        }
    }
    return 0;
}

// ---- the starts, seen from the test -----------------------------------------

// What one start reported, by step.
struct StartReport {
    struct Step {
        QString verb;
        bool ok = false;
        QRect frame;
        bool maximised = false;
        bool offered = false;
        QSize minimum; // the smallest frame allowed
        QSize minimumClient; // the smallest client area asked for
    };
    QList<Step> steps;
    QRect process;
    // The manager marked the form maximised vertically, horizontally.
    bool markedVert = false, markedHorz = false;
    QList<int> record; // left, top, width, height, window size
    // The client size first given to the manager, the real frame's
    // thickness and the work area.
    QSize firstMapped;
    QMargins extents;
    QRect workArea;
    QString raw;

    const Step* step(const QString& verb) const
    {
        for (const Step& s : steps)
            if (s.verb == verb)
                return &s;
        return nullptr;
    }
    // Every step of that verb, in order.
    QList<Step> all(const QString& verb) const
    {
        QList<Step> found;
        for (const Step& s : steps)
            if (s.verb == verb)
                found << s;
        return found;
    }
};

class Starts : public wmstarts::Starts {
public:
    using wmstarts::Starts::Starts;

    // One start with these steps; an empty report when it failed.
    // `unmanaged` runs when a start begun with late-manager shows its form.
    StartReport run(const QStringList& steps, const std::function<void()>& unmanaged = {})
    {
        QProcess p;
        begin(p, steps);
        StartReport r;
        QByteArray out;
        QElapsedTimer t;
        t.start();
        bool finished = false;
        while (!(finished = p.waitForFinished(50)) && t.elapsed() < 240000) {
            out += p.readAllStandardOutput();
            if (unmanaged && out.contains("unmanaged\n")) {
                unmanaged();
                out.replace("unmanaged\n", "");
            }
        }
        out += p.readAllStandardOutput();
        if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            p.kill();
            p.waitForFinished();
            r.raw = failure(p, QString::fromLocal8Bit(out));
            return r;
        }
        r.raw = QString::fromLocal8Bit(out);
        for (const QString& line : r.raw.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList f = line.split(QLatin1Char(' '));
            if (wmstarts::record(f, r.record))
                continue;
            if (f.value(0) == QLatin1String("first-map") && f.size() == 11) {
                r.firstMapped = QSize(f[1].toInt(), f[2].toInt());
                r.extents = QMargins(f[3].toInt(), f[5].toInt(), f[4].toInt(), f[6].toInt());
                r.workArea = QRect(f[7].toInt(), f[8].toInt(), f[9].toInt(), f[10].toInt());
            } else if (f.value(0) == QLatin1String("marked") && f.size() == 3) {
                r.markedVert = f[1] == QLatin1String("1");
                r.markedHorz = f[2] == QLatin1String("1");
            } else if (f.value(0) == QLatin1String("process") && f.size() == 5) {
                r.process = QRect(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt());
            } else if (f.size() == 12) {
                r.steps << StartReport::Step{f[0], f[1] == QLatin1String("ok"),
                                             QRect(f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt()),
                                             f[6] == QLatin1String("1"), f[7] == QLatin1String("offered"),
                                             QSize(f[8].toInt(), f[9].toInt()), QSize(f[10].toInt(), f[11].toInt())};
            }
        }
        return r;
    }
};

const QSize kSmallScreen(800, 560);

// A test row's screen: its manager, and its Xft.dpi (0: none, one screen
// pixel to the program's pixel).
struct Screen {
    WmDisplay::Manager manager;
    int dpi;
    qreal scale() const { return dpi > 0 ? dpi / 96.0 : 1.0; }
    // A screen of this many of the program's pixels, in the screen's.
    QSize size(QSize logical) const { return logical * scale(); }
    // A place chosen for one pixel to one, at this scale: on a scaled screen
    // an odd screen pixel, which no logical pixel stands on.
    QPoint at(QPoint p) const { return scale() == 1.0 ? p : p * scale() + QPoint(1, 1); }
    // A size step the user can take: the toolkit has the manager size a
    // window in steps of its own pixel (2 screen pixels at 2 and at 1.5).
    int sizeStep() const { return scale() == 1.0 ? 1 : qRound(scale()); }
    QSize by(QSize s) const
    {
        const QSize d = s * scale();
        return QSize(d.width() / sizeStep() * sizeStep(), d.height() / sizeStep() * sizeStep());
    }
};

QString smallScreenView(const StartReport& r, const StartReport::Step& s)
{
    return QStringLiteral("%1: frame %2, Process %3, minimum frame %4x%5%6")
        .arg(s.verb, text(s.frame), text(r.process))
        .arg(s.minimum.width())
        .arg(s.minimum.height())
        .arg(s.offered ? QString() : QStringLiteral(", no maximise offered"));
}

// Each manager, and with `scaled` each on a screen of 2 and of 1.5 screen
// pixels to the program's pixel.
void managers(bool scaled = false)
{
    QTest::addColumn<int>("manager");
    QTest::addColumn<int>("dpi");
    QTest::newRow("openbox") << int(WmDisplay::Openbox) << 0;
    QTest::newRow("metacity") << int(WmDisplay::Metacity) << 0;
    if (!scaled)
        return;
    for (int dpi : {192, 144}) {
        QTest::newRow(qPrintable(QStringLiteral("openbox, Xft.dpi %1").arg(dpi))) << int(WmDisplay::Openbox) << dpi;
        QTest::newRow(qPrintable(QStringLiteral("metacity, Xft.dpi %1").arg(dpi))) << int(WmDisplay::Metacity) << dpi;
    }
}

// Each manager on the small screen, also at 2 screen pixels to the
// program's pixel; and mutter, which maximises a window covering most of
// the work area as it first maps it, where the form nearly fills it.
void smallScreens()
{
    QTest::addColumn<int>("manager");
    QTest::addColumn<int>("dpi");
    for (int dpi : {0, 192})
        for (WmDisplay::Manager m : {WmDisplay::Openbox, WmDisplay::Metacity})
            QTest::newRow(qPrintable(dpi ? QStringLiteral("%1, Xft.dpi %2").arg(QLatin1String(WmDisplay::name(m))).arg(dpi)
                                         : QString::fromLatin1(WmDisplay::name(m))))
                << int(m) << dpi;
    QTest::newRow("mutter") << int(WmDisplay::Mutter) << 0;
}

// The screen of the test row.
Screen row()
{
    QFETCH(int, manager);
    QFETCH(int, dpi);
    return {WmDisplay::Manager(manager), dpi};
}

} // namespace

class TestWmMainRestart : public QObject {
    Q_OBJECT
private slots:
    // Five starts in a row with fresh preferences: moved (and once sized)
    // between them, the frame comes back each time where it was left, at its
    // size.
    void fiveStartsKeepTheFrame_data() { managers(true); }
    void fiveStartsKeepTheFrame()
    {
        const Screen sc = row();
        WmDisplay display(sc.size(QSize(1280, 1024)), sc.manager, sc.dpi);
        QVERIFY(display.ok());
        Starts starts(display);
        QVERIFY(starts.ok());

        const StartReport first = starts.run({QStringLiteral("settle"), QStringLiteral("exit")});
        const StartReport::Step* s = first.step(QStringLiteral("settle"));
        QVERIFY2(s && s->ok, qPrintable(first.raw));
        QSize size = s->frame.size();
        const QList<QRect> left{QRect(sc.at(QPoint(290, 200)), size), QRect(sc.at(QPoint(120, 60)), size),
                                QRect(sc.at(QPoint(400, 250)), size + sc.by(QSize(60, 40))),
                                QRect(sc.at(QPoint(50, 300)), size + sc.by(QSize(60, 40)))};
        std::optional<QRect> wanted;
        QStringList seen;
        for (int start = 0; start < 5; ++start) {
            // The user moves the form once it stands where the program put
            // it: until the program has taken in the manager's frame, a move
            // is taken for the manager's own and the form fitted again.
            QStringList steps{QStringLiteral("settle")};
            if (wanted)
                steps << arg(QStringLiteral("expect"), *wanted);
            if (start < left.size())
                steps << arg(QStringLiteral("place"), left[start]);
            steps << QStringLiteral("exit");
            const StartReport r = starts.run(steps);
            if (wanted) {
                const StartReport::Step* e = r.step(QStringLiteral("expect"));
                QVERIFY2(e, qPrintable(r.raw));
                seen << QStringLiteral("start %1: left %2, came back %3").arg(start + 1).arg(text(*wanted), text(e->frame));
                QVERIFY2(e->ok, qPrintable(seen.join(QStringLiteral("; "))));
                // To the screen pixel.
                QVERIFY2(e->frame == *wanted, qPrintable(seen.join(QStringLiteral("; "))));
            }
            if (start < left.size()) {
                const StartReport::Step* p = r.step(QStringLiteral("place"));
                QVERIFY2(p && p->ok, qPrintable(r.raw));
                wanted = left[start];
            }
            // The record holds the frame where it was left.
            QCOMPARE(r.record.size(), 5);
            QCOMPARE(QRect(r.record[0], r.record[1], r.record[2], r.record[3]), *wanted);
            QCOMPARE(r.record[4], 0);
        }
    }

    // Closed maximised, the form opens maximised at the next start, and
    // Restore puts it back where it stood before it was maximised, at its
    // size; the start after that finds it there.
    void closedMaximisedComesBackMaximised_data() { managers(true); }
    void closedMaximisedComesBackMaximised()
    {
        const Screen sc = row();
        WmDisplay display(sc.size(QSize(1280, 1024)), sc.manager, sc.dpi);
        QVERIFY(display.ok());
        Starts starts(display);
        QVERIFY(starts.ok());

        const StartReport first = starts.run({QStringLiteral("settle"), QStringLiteral("exit")});
        const StartReport::Step* s = first.step(QStringLiteral("settle"));
        QVERIFY2(s && s->ok, qPrintable(first.raw));
        const QRect normal(sc.at(QPoint(290, 180)), s->frame.size() + sc.by(QSize(20, 10)));

        const StartReport closed = starts.run({QStringLiteral("settle"), arg(QStringLiteral("place"), normal), QStringLiteral("maximise"),
                                               QStringLiteral("exit")});
        QVERIFY2(closed.step(QStringLiteral("maximise")) && closed.step(QStringLiteral("maximise"))->ok,
                 qPrintable(closed.raw));
        QCOMPARE(closed.record.size(), 5);
        QCOMPARE(QRect(closed.record[0], closed.record[1], closed.record[2], closed.record[3]), normal);
        QCOMPARE(closed.record[4], 1);

        const StartReport again = starts.run({QStringLiteral("expect-max"), QStringLiteral("restore"),
                                              arg(QStringLiteral("expect"), normal), QStringLiteral("exit")});
        const StartReport::Step* max = again.step(QStringLiteral("expect-max"));
        QVERIFY2(max && max->ok, qPrintable(again.raw));
        const StartReport::Step* back = again.step(QStringLiteral("expect"));
        QVERIFY2(back && back->ok, qPrintable(QStringLiteral("restored to %1, not %2").arg(back ? text(back->frame) : QString(), text(normal))));
        QCOMPARE(QRect(again.record[0], again.record[1], again.record[2], again.record[3]), normal);
        QCOMPARE(again.record[4], 0);

        const StartReport last = starts.run({arg(QStringLiteral("expect"), normal), QStringLiteral("exit")});
        QVERIFY2(last.step(QStringLiteral("expect")) && last.step(QStringLiteral("expect"))->ok, qPrintable(last.raw));
    }

    // Maximised by the program and restored by the user before the program
    // has read the window manager's report of either (a busy machine), the
    // form is restored, and recorded so: the next start is not maximised.
    void restoreBeforeTheReportIsRead_data() { managers(); }
    void restoreBeforeTheReportIsRead()
    {
        const Screen sc = row();
        WmDisplay display(sc.size(QSize(1280, 1024)), sc.manager, sc.dpi);
        QVERIFY(display.ok());
        Starts starts(display);
        QVERIFY(starts.ok());
        const StartReport r = starts.run({QStringLiteral("settle"), QStringLiteral("quick-restore"), QStringLiteral("exit")});
        const StartReport::Step* q = r.step(QStringLiteral("quick-restore"));
        QVERIFY2(q && q->ok, qPrintable(r.raw));
        QCOMPARE(r.record.size(), 5);
        QCOMPARE(r.record[4], 0);
        const StartReport next = starts.run({QStringLiteral("settle"), QStringLiteral("exit")});
        const StartReport::Step* s = next.step(QStringLiteral("settle"));
        QVERIFY2(s && s->ok && !s->maximised, qPrintable(next.raw));
    }

    // Left against the work area's top-left corner, then against its
    // bottom-right one, the frame comes back there at the next start, to
    // the screen pixel: not lower by its title bar.
    void edgesKeepTheFrame_data() { managers(true); }
    void edgesKeepTheFrame()
    {
        const Screen sc = row();
        WmDisplay display(sc.size(QSize(1280, 1024)), sc.manager, sc.dpi);
        QVERIFY(display.ok());
        Starts starts(display);
        QVERIFY(starts.ok());
        const StartReport first = starts.run({QStringLiteral("first-map"), QStringLiteral("settle"), QStringLiteral("exit")});
        const StartReport::Step* s = first.step(QStringLiteral("settle"));
        QVERIFY2(s && s->ok && first.workArea.isValid(), qPrintable(first.raw));
        const QRect wa = first.workArea;
        const QSize size = s->frame.size();
        const QRect topLeft(wa.topLeft(), size);
        const QRect bottomRight(wa.bottomRight() - QPoint(size.width(), size.height()) + QPoint(1, 1), size);

        const StartReport a = starts.run({QStringLiteral("settle"), arg(QStringLiteral("place"), topLeft), QStringLiteral("exit")});
        QVERIFY2(a.step(QStringLiteral("place")) && a.step(QStringLiteral("place"))->ok, qPrintable(a.raw));
        const StartReport b = starts.run(
            {arg(QStringLiteral("expect"), topLeft), arg(QStringLiteral("place"), bottomRight), QStringLiteral("exit")});
        const StartReport::Step* back = b.step(QStringLiteral("expect"));
        QVERIFY2(back, qPrintable(b.raw));
        QCOMPARE(back->frame, topLeft);
        QVERIFY2(b.step(QStringLiteral("place")) && b.step(QStringLiteral("place"))->ok, qPrintable(b.raw));
        const StartReport c = starts.run({arg(QStringLiteral("expect"), bottomRight), QStringLiteral("exit")});
        back = c.step(QStringLiteral("expect"));
        QVERIFY2(back, qPrintable(c.raw));
        QCOMPARE(back->frame, bottomRight);
        // The records hold the frames where they were left, in the screen's
        // pixels (the figures of a screen unscaled are those of every start
        // before).
        QCOMPARE(a.record.mid(0, 4), (QList<int>{topLeft.x(), topLeft.y(), size.width(), size.height()}));
        QCOMPARE(b.record.mid(0, 4), (QList<int>{bottomRight.x(), bottomRight.y(), size.width(), size.height()}));
    }

    // The window manager starts only once the form stands on the small
    // screen (a session whose manager is slow, or one replaced): framed
    // then, the form is fitted to the work area again, frame and Process
    // button on the screen, marked maximised neither way.
    void lateManagerFitsTheWorkArea_data()
    {
        QTest::addColumn<int>("manager");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<bool>("marked");
        for (bool marked : {false, true})
            for (WmDisplay::Manager m : {WmDisplay::Openbox, WmDisplay::Metacity})
                QTest::newRow(qPrintable(QStringLiteral("%1%2").arg(QLatin1String(WmDisplay::name(m)),
                                                                    marked ? QStringLiteral(", marked maximised vertically")
                                                                           : QString())))
                    << int(m) << 0 << marked;
    }
    void lateManagerFitsTheWorkArea()
    {
        const Screen sc = row();
        QFETCH(bool, marked);
        const QRect screen(QPoint(), sc.size(::kSmallScreen));
        WmDisplay display(screen.size(), sc.manager, sc.dpi, WmDisplay::Start::ManagerLater);
        QVERIFY(display.ok());
        Starts starts(display);
        QVERIFY(starts.ok());
        bool started = false;
        const StartReport r = starts.run({marked ? QStringLiteral("late-manager-marked") : QStringLiteral("late-manager"),
                                          QStringLiteral("first-map"),
                                          QStringLiteral("settle"), QStringLiteral("exit")},
                                         [&] { started = display.startManager(); });
        QVERIFY(started);
        const StartReport::Step* s = r.step(QStringLiteral("settle"));
        QVERIFY2(s && s->ok && r.workArea.isValid(), qPrintable(r.raw));
        QVERIFY2(r.workArea.contains(s->frame) && r.workArea.contains(r.process), qPrintable(smallScreenView(r, *s)));
        QVERIFY2(!s->maximised && !r.markedVert && !r.markedHorz, qPrintable(r.raw));
        // Fitted as at a first showing: as tall as the work area.
        QVERIFY2(r.workArea.height() - s->frame.height() < sc.sizeStep(), qPrintable(smallScreenView(r, *s)));
        // No size the user did not choose is stored: the record is the
        // frame the form was fitted to.
        QCOMPARE(r.record.value(4), 0);
    }
};

// The small screen's first starts: a run of their own
// (ZOL_TEST_RESTART_PART=small-screen-starts), each start a process on a
// display of its own, under every manager and scale.
class TestWmSmallScreenStarts : public QObject {
    Q_OBJECT
private slots:
    // On an 800 x 560 screen, whose work area is lower than the form's
    // minimum: the form's minimum, frame included, leaves the work area room
    // (a manager offers no maximise to a window whose minimum fills it), the
    // manager offers to maximise it, and the whole frame is on the screen.
    void smallScreenLeavesRoomToMaximise_data() { managers(); }
    void smallScreenLeavesRoomToMaximise()
    {
        const Screen sc = row();
        const QRect kSmallScreen(QPoint(), sc.size(::kSmallScreen));
        WmDisplay display(kSmallScreen.size(), sc.manager, sc.dpi);
        QVERIFY(display.ok());
        Starts starts(display);
        QVERIFY(starts.ok());
        const StartReport r = starts.run({QStringLiteral("settle"), QStringLiteral("exit")});
        const StartReport::Step* s = r.step(QStringLiteral("settle"));
        QVERIFY2(s && s->ok, qPrintable(r.raw));
        QVERIFY2(s->minimum.width() < kSmallScreen.width() && s->minimum.height() < kSmallScreen.height(),
                 qPrintable(smallScreenView(r, *s)));
        QVERIFY2(s->offered, qPrintable(smallScreenView(r, *s)));
        QVERIFY2(kSmallScreen.contains(s->frame) && kSmallScreen.contains(r.process), qPrintable(smallScreenView(r, *s)));
    }

    // On the same screen, at a first start and at the start after it (the
    // record then holds a frame as tall as the work area): the client size
    // the window manager is first given to frame, with the frame's real
    // thickness, fits the work area. A window framed past the work area at
    // its first map may be left there (one manager kept it so, marked
    // maximised, its status bar below the screen).
    void smallScreenFirstMapAllowsForTheFrame_data() { managers(true); }
    void smallScreenFirstMapAllowsForTheFrame()
    {
        const Screen sc = row();
        const QRect kSmallScreen(QPoint(), sc.size(::kSmallScreen));
        WmDisplay display(kSmallScreen.size(), sc.manager, sc.dpi);
        QVERIFY(display.ok());
        Starts starts(display);
        QVERIFY(starts.ok());
        for (int start = 1; start <= 2; ++start) {
            const StartReport r = starts.run({QStringLiteral("first-map"), QStringLiteral("settle"), QStringLiteral("exit")});
            QVERIFY2(r.firstMapped.isValid() && !r.extents.isNull() && r.workArea.isValid(), qPrintable(r.raw));
            const QSize framed = r.firstMapped.grownBy(r.extents);
            const QString view = QStringLiteral("start %1: first mapped %2x%3, frame %4,%5,%6,%7 (l,r,t,b): %8x%9 on a work area of %10x%11")
                                     .arg(start)
                                     .arg(r.firstMapped.width())
                                     .arg(r.firstMapped.height())
                                     .arg(r.extents.left())
                                     .arg(r.extents.right())
                                     .arg(r.extents.top())
                                     .arg(r.extents.bottom())
                                     .arg(framed.width())
                                     .arg(framed.height())
                                     .arg(r.workArea.width())
                                     .arg(r.workArea.height());
            QVERIFY2(framed.width() <= r.workArea.width() && framed.height() <= r.workArea.height(), qPrintable(view));
            // Fitted to its real frame, the form fills the work area's height
            // (to the step the manager sizes it by).
            const StartReport::Step* s = r.step(QStringLiteral("settle"));
            QVERIFY2(s && s->ok, qPrintable(r.raw));
            QVERIFY2(kSmallScreen.contains(s->frame) && kSmallScreen.contains(r.process), qPrintable(smallScreenView(r, *s)));
            QVERIFY2(r.workArea.height() - s->frame.height() < sc.sizeStep(), qPrintable(smallScreenView(r, *s)));
        }
    }

    // On the same screen, the form maximised (as when the user drags its
    // title bar to the top edge) and closed comes back maximised at the next
    // start; restored, it stands where it stood before it was maximised, to
    // the screen pixel, and at every start after the whole frame and the
    // Process button are on the screen.
    void smallScreenClosedMaximisedComesBackMaximised_data() { smallScreens(); }
    void smallScreenClosedMaximisedComesBackMaximised()
    {
        const Screen sc = row();
        const QRect kSmallScreen(QPoint(), sc.size(::kSmallScreen));
        WmDisplay display(kSmallScreen.size(), sc.manager, sc.dpi);
        QVERIFY(display.ok());
        Starts starts(display);
        QVERIFY(starts.ok());
        for (int round = 1; round <= 2; ++round) {
            const StartReport r = starts.run({QStringLiteral("settle"), QStringLiteral("maximise"), QStringLiteral("exit")});
            const StartReport::Step* s = r.step(QStringLiteral("settle"));
            QVERIFY2(s && s->ok, qPrintable(r.raw));
            QVERIFY2(kSmallScreen.contains(s->frame) && kSmallScreen.contains(r.process), qPrintable(smallScreenView(r, *s)));
            QVERIFY2(r.step(QStringLiteral("maximise")) && r.step(QStringLiteral("maximise"))->ok, qPrintable(r.raw));
            QCOMPARE(r.record.value(4), 1);

            const StartReport back = starts.run({QStringLiteral("expect-max"), QStringLiteral("restore"),
                                                 QStringLiteral("settle"), QStringLiteral("exit")});
            QVERIFY2(back.step(QStringLiteral("expect-max")) && back.step(QStringLiteral("expect-max"))->ok,
                     qPrintable(back.raw));
            QVERIFY2(back.step(QStringLiteral("restore")) && back.step(QStringLiteral("restore"))->ok,
                     qPrintable(r.raw + back.raw));
            const StartReport::Step* restored = back.step(QStringLiteral("settle"));
            QVERIFY2(restored && restored->ok, qPrintable(back.raw));
            QVERIFY2(kSmallScreen.contains(restored->frame) && kSmallScreen.contains(back.process),
                     qPrintable(smallScreenView(back, *restored)));
            QVERIFY2(restored->frame == s->frame,
                     qPrintable(QStringLiteral("round %1: restored to %2, maximised from %3")
                                    .arg(round).arg(text(restored->frame), text(s->frame))));
        }
    }
};

// The small screen's maximise and restore cycles and its edges: a run of
// their own (ZOL_TEST_RESTART_PART=small-screen), each a few minutes long.
class TestWmSmallScreenCycles : public QObject {
    Q_OBJECT
private slots:
    // On an 800 x 560 screen, maximised and restored by the user five times
    // in one start: the form is restored every time, where it stood, and asks
    // for the same minimum after as before. A minimum taken from the size the
    // manager gave the form while maximised (or one mixing the frame's width
    // with the client's height) leaves a restored frame no room on the work
    // area, and xfwm4 then keeps the form maximised.
    void smallScreenRestoresEveryTime_data()
    {
        QTest::addColumn<int>("manager");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<bool>("split");
        for (bool split : {false, true})
            for (WmDisplay::Manager m : {WmDisplay::Xfwm4, WmDisplay::Openbox, WmDisplay::Metacity})
                QTest::newRow(qPrintable(QStringLiteral("%1%2").arg(QLatin1String(WmDisplay::name(m)),
                                                                    split ? QStringLiteral(", thickness first")
                                                                          : QString())))
                    << int(m) << 0 << split;
    }
    void smallScreenRestoresEveryTime()
    {
        const Screen sc = row();
        const QRect kSmallScreen(QPoint(), sc.size(::kSmallScreen));
        WmDisplay display(kSmallScreen.size(), sc.manager, sc.dpi);
        QVERIFY(display.ok());
        Starts starts(display);
        QVERIFY(starts.ok());
        QFETCH(bool, split);
        constexpr int kCycles = 5;
        QStringList steps{QStringLiteral("settle")};
        for (int i = 0; i < kCycles; ++i)
            steps << (split && i > 0 ? QStringLiteral("maximise-split") : QStringLiteral("maximise"))
                  << QStringLiteral("restore") << QStringLiteral("settle");
        steps << QStringLiteral("exit");
        const StartReport r = starts.run(steps);
        const QList<StartReport::Step> settled = r.all(QStringLiteral("settle"));
        const QList<StartReport::Step> restores = r.all(QStringLiteral("restore"));
        QVERIFY2(settled.size() == kCycles + 1 && restores.size() == kCycles, qPrintable(r.raw));
        const StartReport::Step& before = settled.first();
        QVERIFY2(before.ok && kSmallScreen.contains(before.frame), qPrintable(smallScreenView(r, before)));
        for (int i = 0; i < kCycles; ++i) {
            const QString view = QStringLiteral("cycle %1: %2 (before: %3):\n%4")
                                     .arg(i + 1)
                                     .arg(smallScreenView(r, settled[i + 1]), smallScreenView(r, before), r.raw);
            QVERIFY2(restores[i].ok && !restores[i].maximised, qPrintable(view));
            QVERIFY2(settled[i + 1].ok && settled[i + 1].frame == before.frame, qPrintable(view));
        }
        // Asked for at every step, maximised or not.
        for (const StartReport::Step& s : r.steps)
            QVERIFY2(s.minimumClient == before.minimumClient,
                     qPrintable(QStringLiteral("%1: minimum client area %2x%3, %4x%5 before:\n%6")
                                    .arg(s.verb)
                                    .arg(s.minimumClient.width())
                                    .arg(s.minimumClient.height())
                                    .arg(before.minimumClient.width())
                                    .arg(before.minimumClient.height())
                                    .arg(r.raw)));
        QCOMPARE(r.record.value(4), 0);
    }

    // On the small screen, left at an odd x against the work area's top, and
    // left flush with its bottom edge, the frame comes back there at the next
    // start, to the screen pixel.
    void smallScreenEdgesKeepTheFrame_data() { smallScreens(); }
    void smallScreenEdgesKeepTheFrame()
    {
        const Screen sc = row();
        WmDisplay display(sc.size(::kSmallScreen), sc.manager, sc.dpi);
        QVERIFY(display.ok());
        Starts starts(display);
        QVERIFY(starts.ok());
        const StartReport first = starts.run({QStringLiteral("first-map"), QStringLiteral("settle"), QStringLiteral("exit")});
        const StartReport::Step* s = first.step(QStringLiteral("settle"));
        QVERIFY2(s && s->ok && first.workArea.isValid(), qPrintable(first.raw));
        const QRect wa = first.workArea;
        // At the size the program fitted it to: on a scaled screen a pixel
        // or so lower than the work area, so that flush with the bottom it
        // stands below the top.
        const QSize size = s->frame.size();
        // Odd screen pixels in the room the work area leaves, then its far
        // right, flush with the bottom.
        const int room = wa.width() - size.width();
        const QList<QRect> left{QRect(QPoint(wa.left() + (std::min(165, room - 1) | 1), wa.top()), size),
                                QRect(QPoint(wa.left() + (std::min(63, room - 1) | 1), wa.top()), size),
                                QRect(QPoint(wa.left() + room, wa.bottom() + 1 - size.height()), size)};
        QStringList seen;
        for (const QRect& l : left) {
            const StartReport a = starts.run({QStringLiteral("settle"), arg(QStringLiteral("place"), l), QStringLiteral("exit")});
            QVERIFY2(a.step(QStringLiteral("place")) && a.step(QStringLiteral("place"))->ok,
                     qPrintable(text(l) + QLatin1Char('\n') + a.raw));
            QCOMPARE(a.record.mid(0, 4), (QList<int>{l.x(), l.y(), l.width(), l.height()}));
            const StartReport b = starts.run({arg(QStringLiteral("expect"), l), QStringLiteral("exit")});
            const StartReport::Step* back = b.step(QStringLiteral("expect"));
            QVERIFY2(back, qPrintable(b.raw));
            seen << QStringLiteral("left %1, came back %2").arg(text(l), text(back->frame));
            QVERIFY2(back->frame == l, qPrintable(seen.join(QStringLiteral("; "))));
        }
    }
};

int main(int argc, char** argv)
{
    const QStringList args = [&] {
        QStringList a;
        for (int i = 1; i < argc; ++i)
            a << QString::fromLocal8Bit(argv[i]);
        return a;
    }();
    if (args.value(0) == QLatin1String("--start"))
        return oneStart(1, argv, args.mid(1));
    QCoreApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    if (qEnvironmentVariable("ZOL_TEST_RESTART_PART") == QLatin1String("small-screen")) {
        TestWmSmallScreenCycles tc;
        return QTest::qExec(&tc, argc, argv);
    }
    if (qEnvironmentVariable("ZOL_TEST_RESTART_PART") == QLatin1String("small-screen-starts")) {
        TestWmSmallScreenStarts tc;
        return QTest::qExec(&tc, argc, argv);
    }
    TestWmMainRestart tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_wm_main_restart.moc"
