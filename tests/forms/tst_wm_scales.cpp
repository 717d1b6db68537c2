// Two monitors of different scales side by side, as a desktop hands them to
// the toolkit (QT_SCREEN_SCALE_FACTORS, one factor per monitor): the primary
// 1280 x 1024 at scale 1 at the left, 1920 x 1080 at scale 2 right of it,
// one X screen split by RandR monitors under a real window manager. The
// main form dragged by its title bar onto the second monitor keeps its
// logical size (twice its screen pixels there) and never stands below its
// minimum; an exit and a start bring it back at the size and place it was
// left, on either monitor; dragged back it is its first size again. With
// the primary at the right and the monitor of scale 2 left of it, a form
// dropped partly past the screen's left edge stays on that monitor, and a
// maximised one carried or dragged across monitors stays there and restores
// whole, also when it started maximised.
//
// Each start is a process of its own over one preferences folder, as the
// program starts (see oneStart).
#include "FormsTestKit.h"
#include "OptionsAboutForms.h"
#include "ServiceForms.h"
#include "UF_BrowseFld.h"
#include "UF_BrowseWS.h"
#include "UF_Main.h"
#include "UF_MainFiles.h"
#include "UF_MainMap.h"
#include "UF_MainTaskFld.h"
#include "UF_Options.h"
#include "UF_Progress.h"
#include "UF_StdDlg.h"
#include "WmDisplay.h"
#include "WmStarts.h"
#include "WmHand.h"
#include "WmWindows.h"
#include "zyGrid.h"
#include "zyUIL.h"

#include <QAbstractNativeEventFilter>
#include <QLayout>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <QtTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include <signal.h>

namespace {

using namespace wmhand;

using wmstarts::arg;
using wmstarts::rectArg;
using wmstarts::text;

const QRect kPrimary(0, 0, 1280, 1024);
const QRect kSecond(1280, 0, 1920, 1080);
// The monitors' names are WmDisplay's.
constexpr char kScales[] = "M1=1;M2=2";
// One screen split the other way: the primary at the right at scale 1, a
// monitor of scale 2 left of it, where a form dropped partly off the
// screen's left edge lands.
const QRect kRightPrimary(1280, 0, 1920, 1080);
const QRect kLeftOfIt(0, 0, 1280, 1024);
constexpr char kRightPrimaryScales[] = "M1=1;M2=2";
// The main form on a primary of 1920 x 1080 (its centre there) so wide that
// the Files page's task worksheet Browse button stands right of it, over
// the next monitor.
const QRect kWideOverTall(900, 0, 2000, 2000);

// A browse dialog about to be shown: once it stands still, where (`seen`;
// `ok` false where it never did), and it is cancelled.
void whereItStillStands(TUF_Browse& d, bool& ok, QRect& seen, int patience)
{
    ok = false;
    QTimer::singleShot(0, [&d, &ok, &seen, patience] {
        Stillness still;
        ok = QTest::qWaitFor([&] { return still(d, 500); }, patience);
        seen = still.frame();
        d.CancelButton()->click();
    });
}

// What the screen shows at the window's client area is what the window
// painted: sampled on a grid, nearly every point of the colour the window
// has there. A window whose picture never reaches the screen shows what lies
// under it (black, or the desktop) however right its size and place.
bool showsAsPainted(QWidget& w)
{
    const QRect client = WmWindows().client(w.winId());
    const QImage painted = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shown = WmWindows().screen(client);
    if (shown.isNull() || painted.size() != shown.size())
        return false;
    constexpr int kGrid = 8;
    int alike = 0;
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j) {
            const QPoint p(shown.width() * (2 * i + 1) / (2 * kGrid), shown.height() * (2 * j + 1) / (2 * kGrid));
            const QColor a = painted.pixelColor(p), b = shown.pixelColor(p);
            alike += qAbs(a.red() - b.red()) <= 24 && qAbs(a.green() - b.green()) <= 24
                && qAbs(a.blue() - b.blue()) <= 24;
        }
    return alike >= kGrid * kGrid * 9 / 10;
}

// The window shows as painted within a while of standing still.
bool showsSoon(QWidget& w, int patience)
{
    return QTest::qWaitFor([&] { return showsAsPainted(w); }, patience);
}

// A point of a widget of a window in the screen's pixels, counted from
// where the server has the window's client area: the toolkit draws the
// whole window at its ratio.
QPoint onServer(const QWidget* w, const QPoint& local)
{
    const QWidget* top = w->window();
    return WmWindows().client(top->winId()).topLeft() + w->mapTo(top, local) * top->devicePixelRatioF();
}

// The monitor a frame of `size` dropped with its corner at `corner` lands
// on: the one under its corner, or, dropped partly off the screen, the one
// under its centre. Until the toolkit has it there, the place it reports is
// the old monitor's.
const QScreen* dropScreen(QPoint corner, QSize size)
{
    const QScreen* s = screenHolding(corner + QPoint(40, 40));
    return s ? s : screenHolding(corner + QPoint(size.width() / 2, size.height() / 2));
}

// The title bar taken at `grip` and carried by `by`, in steps, as a user
// drags a window.
void drag(QPoint grip, QPoint by)
{
    Hand hand;
    if (!hand)
        return;
    hand.moveTo(grip);
    hand.button(true, 200);
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i)
        hand.moveTo(grip + by * i / kSteps);
    QTest::qWait(200);
    hand.button(false, 0);
}

// How fast a hand carries a window: in steps so far apart, then still a
// while before it lets go.
struct Pace {
    int steps, stepMs, stillMs;
};
constexpr Pace kBrisk{12, 30, 200};
constexpr Pace kSlow{16, 100, 800};

// The title bar taken at `grip` and carried by `by` at `pace`, by a hand of
// its own: the steps come at their times however busy the program is, and
// the program's events are handled meanwhile.
bool handDrag(QPoint grip, QPoint by, Pace pace)
{
    std::atomic<bool> done = false, ok = false;
    std::thread hand([&] {
        Display* dpy = XOpenDisplay(nullptr);
        if (dpy) {
            const auto moveTo = [dpy](QPoint p) {
                XTestFakeMotionEvent(dpy, -1, p.x(), p.y(), CurrentTime);
                XSync(dpy, False);
            };
            const auto button = [dpy](bool down) {
                XTestFakeButtonEvent(dpy, 1, down ? True : False, CurrentTime);
                XSync(dpy, False);
            };
            using std::chrono::milliseconds;
            moveTo(grip);
            std::this_thread::sleep_for(milliseconds(100));
            button(true);
            std::this_thread::sleep_for(milliseconds(200));
            for (int i = 1; i <= pace.steps; ++i) {
                moveTo(grip + by * i / pace.steps);
                std::this_thread::sleep_for(milliseconds(pace.stepMs));
            }
            std::this_thread::sleep_for(milliseconds(pace.stillMs));
            button(false);
            XCloseDisplay(dpy);
            ok = true;
        }
        done = true;
    });
    (void)QTest::qWaitFor([&] { return done.load(); }, 60000);
    hand.join();
    return ok;
}

// Runs `then` once, as the form takes in its first restore from maximised
// (before the form's own handling of it).
class OnRestore : public QObject {
public:
    OnRestore(QWidget& form, std::function<void()> then) : m_then(std::move(then)) { form.installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::WindowStateChange && m_then
            && (static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMaximized)
            && !static_cast<QWidget*>(o)->isMaximized())
            std::exchange(m_then, nullptr)();
        return false;
    }

private:
    std::function<void()> m_then;
};

// The manager's report of the window's client area at `client` sent
// again, made by the server now, before whatever the program asks of it
// from here: it comes in on the program's own connection after that.
void reportAgain(const QWidget& form, const QRect& client)
{
    xcb_configure_notify_event_t ev{};
    ev.response_type = XCB_CONFIGURE_NOTIFY;
    ev.event = ev.window = xcb_window_t(form.winId());
    ev.above_sibling = XCB_NONE;
    ev.x = int16_t(client.x());
    ev.y = int16_t(client.y());
    ev.width = uint16_t(client.width());
    ev.height = uint16_t(client.height());
    // Checked: once answered the server has made the report. Left in the
    // buffer it went out whenever the next request did, maybe after the
    // program had placed the form back, and was then a move of the manager's.
    xcb_connection_t* c = WmWindows().connection();
    free(xcb_request_check(c, xcb_send_event_checked(c, 0, ev.window, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                                                     reinterpret_cast<const char*>(&ev))));
}

// Holds back the server's word that the manager changed the form's
// window state, as a busy program reads it: the manager's report of the
// window's new size and place comes in first. The word is let through
// `ms` later, the state read again from the server then.
class LateState : public QAbstractNativeEventFilter {
public:
    LateState(const QWidget& form, int ms)
        : m_window(xcb_window_t(form.winId())), m_state(WmWindows().atom("_NET_WM_STATE"))
    {
        qApp->installNativeEventFilter(this);
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Release(); });
        m_timer.start(ms);
    }
    ~LateState() override { Release(); }
    bool Held() const { return m_held; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (m_released || type != "xcb_generic_event_t")
            return false;
        const auto* ev = static_cast<const xcb_generic_event_t*>(message);
        if ((ev->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(ev);
        if (p->window != m_window || p->atom != m_state)
            return false;
        m_held = true;
        return true;
    }

private:
    void Release()
    {
        if (std::exchange(m_released, true))
            return;
        qApp->removeNativeEventFilter(this);
        if (!m_held)
            return;
        xcb_property_notify_event_t ev{};
        ev.response_type = XCB_PROPERTY_NOTIFY;
        ev.window = m_window;
        ev.atom = m_state;
        ev.state = XCB_PROPERTY_NEW_VALUE;
        xcb_send_event(WmWindows().connection(), 0, m_window, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&ev));
        xcb_flush(WmWindows().connection());
    }

    xcb_window_t m_window;
    xcb_atom_t m_state;
    QTimer m_timer;
    bool m_held = false;
    bool m_released = false;
};

// One program start: the globals as start-up makes them, the main form
// created and shown, then STEPs one by one, each reported on a line
// "verb ok|timeout x y w h maximised logicalW logicalH minW minH needW needH"
// (the frame in screen pixels; the form's size, its minimum and what its
// layout needs, in its own pixels):
//   settle          the frame stays put
//   place=x,y,w,h   the user moves and sizes the frame there
//   drag=x,y,0,0    the user drags the frame by its title bar until its
//                   corner would stand at x,y
//   expect=x,y,w,h  the frame comes to stand there
//   maximise|restore the user maximises or restores it
//   carry=x,y,0,0   the manager carries the maximised window onto the
//                   monitor holding x,y (asked as a pager asks)
//   held-restore    the user restores it; the manager (ZOL_TEST_WM_PID)
//                   is held still for 400 ms as the form takes it in
//   late-manager-restore  the user restores it and the manager
//                   (ZOL_TEST_WM_PID), held still, has marked the window
//                   restored only: it restores it where it keeps it once
//                   the program has put it back
//   report-smaller  a report of the client area 40 x 30 smaller where it
//                   stands, as the manager's (reportAgain)
//   pager=x,y,w,h   a pager moves and sizes the frame there (the form may
//                   then be fitted to that monitor's scale)
//   late-maximise   the user maximises it; the program reads the state
//                   400 ms after the manager's report of its new size
//   options=x,y,0,0 Tools > Options shows (reported as options-shown) and
//                   the user drags it until its corner would stand at x,y
//   browse          the task field browse opens from the map's third row
//                   (Auto Align and Auto Size up, as a fresh start has
//                   them): where it stands once still; its record as it
//                   closes is reported as browse-record
//   browse-ws       the Files page's task worksheet list opens under its
//                   edit box: where it stands once still; where the frame's
//                   corner goes (right of the button, under the edit box,
//                   counted from the form's place on the server) is
//                   reported as browse-ws-anchor
//   question        File > Reset asks its question: where the box stands
//   progress        the progress form shows: where it stands
//   exit            File > Exit; the stored record is reported
// A question, the progress form and Options each also report VERB-shows:
// ok where the screen shows what the form painted.
int oneStart(int argc, char** argv, const QStringList& steps)
{
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
    QApplication app(argc, argv);
    // A first step "desktop-font": the look of a desktop's default font
    // (Noto Sans), where the main form is narrower and taller.
    QStringList todo = steps;
    if (todo.value(0) == QLatin1String("desktop-font")) {
        todo.removeFirst();
        formskit::FixLook(9, formskit::AddFont(QStringLiteral("truetype/noto/NotoSans-Regular.ttf")));
    } else {
        formskit::FixLook();
    }
    formskit::Globals globals;
    WMs->Load();
    WMs->Validate();
    UP->SetPromptOnExit(false);
    ServiceForms::CreateServiceForms();
    BrowseCommands::CreateBrowseForms();
    TUF_Main form;
    form.LoadPage0();
    form.show();
    constexpr int kPatience = 30000;
    if (!QTest::qWaitFor([&] { return serverFrame(form).isValid(); }, kPatience) || !settles(form, kPatience))
        return 4;
    const auto reportOf = [](const QWidget& w, const QString& verb, bool ok, const QRect& frame) {
        const QSize need = w.layout()->minimumSize();
        std::printf("%s %s %s %d %d %d %d %d %d %d\n", qPrintable(verb), ok ? "ok" : "timeout", qPrintable(text(frame)),
                    w.isMaximized() ? 1 : 0, w.width(), w.height(), w.minimumWidth(), w.minimumHeight(), need.width(),
                    need.height());
        std::fflush(stdout);
    };
    const auto report = [&](const QString& verb, bool ok, const QRect& frame) { reportOf(form, verb, ok, frame); };
    // A modal box raised now: where it stands once still, and whether the
    // screen then shows it as painted; it is then closed.
    const auto boxAt = [&](QWidget& box, const std::function<void()>& raise, const std::function<void()>& close,
                           bool& shows) {
        QRect seen;
        bool ok = false;
        shows = false;
        QTimer watch;
        watch.setInterval(20);
        Stillness still;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!box.isVisible() || !still(box, 500))
                return;
            watch.stop();
            seen = still.frame();
            ok = true;
            shows = showsSoon(box, kPatience / 3);
            close();
        });
        watch.start();
        QTimer::singleShot(kPatience, &box, [&] {
            if (!box.isVisible())
                return;
            // Where the toolkit and the server have it, for the failure.
            std::fprintf(stderr, "box: geometry %s, on the server %s\n", qPrintable(text(box.geometry())),
                         qPrintable(text(WmWindows().client(box.winId()))));
            close();
        });
        raise();
        ok = QTest::qWaitFor([&] { return !box.isVisible(); }, kPatience) && ok;
        return std::pair(ok, ok ? seen : still.frame());
    };
    for (const QString& step : std::as_const(todo)) {
        const QString verb = step.section(QLatin1Char('='), 0, 0);
        const QRect r = rectArg(step.section(QLatin1Char('='), 1));
        bool ok = true;
        QRect seen;
        if (verb == QLatin1String("settle")) {
            ok = settles(form, kPatience);
        } else if (verb == QLatin1String("drag")) {
            const QRect from = serverFrame(form);
            drag(from.topLeft() + QPoint(from.width() / 2, 8), r.topLeft() - from.topLeft());
            const QScreen* target = dropScreen(r.topLeft(), from.size());
            ok = QTest::qWaitFor([&] { return form.screen() == target || !target; }, kPatience)
                && settles(form, kPatience);
        } else if (verb == QLatin1String("hand")) {
            // hand=x,y,grip,pace: the title bar taken at its middle (grip 0),
            // near its left end (1) or that many pixels in (more) and
            // carried by a hand until the frame's corner would stand at x,y,
            // briskly (pace 0) or slowly (1).
            const QRect from = serverFrame(form);
            const int in = r.width() > 1 ? r.width() : r.width() == 1 ? qMin(300, from.width() / 5) : from.width() / 2;
            const QPoint grip = from.topLeft() + QPoint(in, 8);
            ok = handDrag(grip, r.topLeft() - from.topLeft(), r.height() == 1 ? kSlow : kBrisk)
                && settles(form, kPatience);
        } else if (verb == QLatin1String("place")) {
            WmWindows().place(form.winId(), r);
            ok = QTest::qWaitFor([&] { return serverFrame(form) == r; }, kPatience) && settles(form, kPatience);
        } else if (verb == QLatin1String("title-maximise")) {
            const QRect from = serverFrame(form);
            doubleClick(from.topLeft() + QPoint(from.width() / 2, 8));
            ok = QTest::qWaitFor([&] { return form.isMaximized(); }, kPatience) && settles(form, kPatience);
        } else if (verb == QLatin1String("maximise") || verb == QLatin1String("restore")) {
            const bool on = verb == QLatin1String("maximise");
            WmWindows().maximise(form.winId(), on);
            ok = QTest::qWaitFor([&] { return form.isMaximized() == on; }, kPatience) && settles(form, kPatience);
        } else if (verb == QLatin1String("held-restore")) {
            // The manager restores the form and is held still as the form
            // takes the restore in, a report of the place it restored it
            // to (made before the form is placed back where it stood, read
            // after): so a busy machine runs it. Let go after 400 ms.
            // A pid of 0 or less would stop the test's own process group,
            // or every process it may signal.
            bool given = false;
            const pid_t manager = pid_t(qEnvironmentVariableIntValue("ZOL_TEST_WM_PID", &given));
            if (!given || manager <= 0) {
                std::fprintf(stderr, "held-restore: ZOL_TEST_WM_PID ('%s') is not the window manager's process id\n",
                             qgetenv("ZOL_TEST_WM_PID").constData());
                return 8;
            }
            OnRestore held(form, [&] {
                ::kill(manager, SIGSTOP);
                QTimer::singleShot(400, [manager] { ::kill(manager, SIGCONT); });
                reportAgain(form, WmWindows().client(form.winId()));
            });
            WmWindows().maximise(form.winId(), false);
            ok = QTest::qWaitFor([&] { return !form.isMaximized(); }, kPatience) && settles(form, kPatience);
            ::kill(manager, SIGCONT);
        } else if (verb == QLatin1String("late-manager-restore")) {
            // The manager's first step, the window's state, is taken in
            // before its move: so a busy machine may run it. The manager is
            // held meanwhile and asked for the restore itself only once the
            // form has taken the state in and been put back.
            bool given = false;
            const pid_t manager = pid_t(qEnvironmentVariableIntValue("ZOL_TEST_WM_PID", &given));
            if (!given || manager <= 0) {
                std::fprintf(stderr, "late-manager-restore: ZOL_TEST_WM_PID ('%s') is not the window manager's "
                                     "process id\n",
                             qgetenv("ZOL_TEST_WM_PID").constData());
                return 8;
            }
            ::kill(manager, SIGSTOP);
            WmWindows().markRestored(form.winId());
            const bool taken = QTest::qWaitFor([&] { return !form.isMaximized(); }, kPatience);
            QTest::qWait(300);
            WmWindows().maximise(form.winId(), false);
            ::kill(manager, SIGCONT);
            ok = taken && settles(form, kPatience);
        } else if (verb == QLatin1String("report-smaller")) {
            reportAgain(form, WmWindows().client(form.winId()).adjusted(0, 0, -40, -30));
            QTest::qWait(300);
        } else if (verb == QLatin1String("pager")) {
            WmWindows().place(form.winId(), r);
            const QScreen* target = screenHolding(r.center());
            ok = QTest::qWaitFor([&] { return form.screen() == target; }, kPatience) && settles(form, kPatience);
        } else if (verb == QLatin1String("late-maximise")) {
            LateState late(form, 400);
            WmWindows().maximise(form.winId(), true);
            ok = QTest::qWaitFor([&] { return form.isMaximized(); }, kPatience) && late.Held()
                && settles(form, kPatience);
        } else if (verb == QLatin1String("carry")) {
            WmWindows().place(form.winId(), QRect(r.topLeft(), serverFrame(form).size()));
            const QScreen* target = screenHolding(r.topLeft());
            ok = QTest::qWaitFor([&] { return form.screen() == target && form.isMaximized(); }, kPatience)
                && settles(form, kPatience);
        } else if (verb == QLatin1String("expect")) {
            ok = QTest::qWaitFor([&] { return serverFrame(form) == r; }, kPatience) && settles(form, kPatience);
        } else if (verb == QLatin1String("question")) {
            bool shows = false;
            std::tie(ok, seen) = boxAt(
                *UF_StdDlg, [&] { form.MI_File_Reset->trigger(); },
                [] { UF_StdDlg->done(UF_StdDlg->ButtonModalResult(2)); }, shows);
            report(QStringLiteral("question-shows"), shows, seen);
        } else if (verb == QLatin1String("progress")) {
            Stillness still;
            UF_Progress->Show();
            UF_Progress->AddStep(UIT(381)); // it comes on the screen with its first step
            ok = QTest::qWaitFor([&] { return still(*UF_Progress, 500); }, kPatience);
            seen = still.frame();
            report(QStringLiteral("progress-shows"), ok && showsSoon(*UF_Progress, kPatience / 3), seen);
            if (!ok)
                std::fprintf(stderr, "progress: geometry %s, on the server %s\n", qPrintable(text(UF_Progress->geometry())),
                             qPrintable(text(WmWindows().client(UF_Progress->winId()))));
            UF_Progress->Close();
            ok = QTest::qWaitFor([&] { return !UF_Progress->isVisible(); }, kPatience) && ok;
        } else if (verb == QLatin1String("options")) {
            // Tools > Options, dragged by its title bar until its corner
            // would stand at x,y: where it stands then, and its sizes.
            TUF_Options* options = OptionsAboutForms::CreateOptionsForm();
            QTimer::singleShot(0, options, [&] {
                bool shown = settles(*options, kPatience);
                reportOf(*options, QStringLiteral("options-shown"), shown, serverFrame(*options));
                reportOf(*options, QStringLiteral("options-shown-shows"), shown && showsSoon(*options, kPatience / 3),
                         serverFrame(*options));
                const QRect from = serverFrame(*options);
                drag(from.topLeft() + QPoint(from.width() / 2, 8), r.topLeft() - from.topLeft());
                const QScreen* target = dropScreen(r.topLeft(), from.size());
                ok = shown && QTest::qWaitFor([&] { return options->screen() == target; }, kPatience)
                    && settles(*options, kPatience);
                reportOf(*options, verb, ok, serverFrame(*options));
                reportOf(*options, QStringLiteral("options-shows"), ok && showsSoon(*options, kPatience / 3),
                         serverFrame(*options));
                options->reject();
            });
            form.MI_Tools_Options->trigger();
            OptionsAboutForms::FreeOptionsForm();
            continue;
        } else if (verb == QLatin1String("browse")) {
            QPushButton* button = wmstarts::taskFieldBrowseReady(form);
            if (!QTest::qWaitFor([&] { return button->isVisible(); }, kPatience) || !settles(form, kPatience))
                return 7;
            const int anchor = wmstarts::browseAnchorOnScreen(button);
            whereItStillStands(*UF_BrowseFld, ok, seen, kPatience);
            button->click();
            reportOf(form, QStringLiteral("browse-anchor"), true, QRect(anchor, 0, 1, 1));
            const TzyWM& wm = WMs->getItems(wmBrowseFld);
            reportOf(form, QStringLiteral("browse-record"), true,
                     QRect(wm.Left(), wm.Top(), wm.Width(), wm.Height()));
            MainTaskFld::ResetPageLinks();
        } else if (verb == QLatin1String("browse-ws")) {
            // The Files page's task worksheet list (its names read), shown
            // as the page's Browse shows it, under its edit box.
            TzySD& sd = SDs->getItems(SDs->ActiveSD());
            form.GoToPage(0);
            sd.setWSL_Count(wslDataSource, 3);
            sd.setWSL_WS(wslDataSource, 1, QStringLiteral("Summary"));
            sd.setWSL_WS(wslDataSource, 2, QStringLiteral("Tasks"));
            sd.setWSL_WS(wslDataSource, 3, QStringLiteral("Chart"));
            sd.setWSL_Loaded(wslDataSource, true);
            QLineEdit* edit = form.Files->TB_SCF_DSF_TaskWS;
            QPushButton* button = form.Files->BBtn_SCF_DSF_TaskWS_Browse;
            if (!QTest::qWaitFor([&] { return button->isVisible(); }, kPatience) || !settles(form, kPatience))
                return 7;
            whereItStillStands(*UF_BrowseWS, ok, seen, kPatience);
            // Right of the button and under the edit box, counted from where
            // the server has the form.
            reportOf(form, QStringLiteral("browse-ws-anchor"), true,
                     QRect(onServer(button, QPoint(button->width() + 4, 0)).x(),
                           onServer(edit, QPoint(0, edit->height())).y(), 1, 1));
            UF_BrowseWS->SetWS(QStringLiteral("Tasks"));
            UF_BrowseWS->Populate(UIT(600), UIT(603), wslDataSource, 1, BrowseAnchor(button, edit, edit->height()));
            UF_BrowseWS->ShowModal();
        } else if (verb == QLatin1String("exit")) {
            ok = wmstarts::exitAndReport(form, kPatience);
            continue;
        } else {
            return 2;
        }
        report(verb, ok, seen.isValid() ? seen : serverFrame(form));
    }
    BrowseCommands::FreeBrowseForms();
    ServiceForms::FreeServiceForms();
    return 0;
}

// ---- the starts, seen from the test -----------------------------------------

struct Step {
    bool ok = false;
    QRect frame;
    bool maximised = false;
    QSize logical, minimum, need;
};

struct StartReport {
    QList<std::pair<QString, Step>> steps; // in order
    QList<int> record;
    QString raw;

    // The n-th step of this verb (from 0); one not ok where there is none.
    Step step(const QString& verb, int n = 0) const
    {
        for (const auto& [v, s] : steps)
            if (v == verb && n-- == 0)
                return s;
        return {};
    }
    bool ok(const QString& verb, int n = 0) const { return step(verb, n).ok; }
    QRect frame(const QString& verb, int n = 0) const { return step(verb, n).frame; }
    QRect stored() const { return record.size() == 5 ? QRect(record[0], record[1], record[2], record[3]) : QRect(); }
};

class Starts : public wmstarts::Starts {
public:
    using wmstarts::Starts::Starts;

    StartReport run(const QStringList& steps)
    {
        StartReport r;
        if (!runToEnd(steps, r.raw))
            return r;
        for (const QString& line : r.raw.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList f = line.split(QLatin1Char(' '));
            if (wmstarts::record(f, r.record) || f.size() != 13)
                continue;
            const auto n = [&](int i) { return f[i].toInt(); };
            r.steps << std::pair(f[0], Step{f[1] == QLatin1String("ok"), QRect(n(2), n(3), n(4), n(5)), n(6) == 1,
                                            QSize(n(7), n(8)), QSize(n(9), n(10)), QSize(n(11), n(12))});
        }
        return r;
    }
};

// The form is no smaller than its minimum, nor than its layout needs
// where the monitor has the room: its rows stand apart.
bool whole(const Step& s, const QRect& area, qreal ratio)
{
    const bool room = s.need.height() * ratio < area.height() - 40 && s.need.width() * ratio < area.width();
    return s.logical.width() >= s.minimum.width() && s.logical.height() >= s.minimum.height()
        && (!room || (s.logical.width() >= s.need.width() && s.logical.height() >= s.need.height()));
}

// Of these monitors, the one holding a point; none where none does.
QRect screenAt(QPoint p, const QList<QRect>& monitors)
{
    for (const QRect& m : monitors)
        if (m.contains(p))
            return m;
    return {};
}

bool centredOn(const QRect& inner, const QRect& area, int slack)
{
    const QPoint d = inner.center() - area.center();
    return area.contains(inner) && qAbs(d.x()) <= slack && qAbs(d.y()) <= slack;
}

} // namespace

class TestWmScales : public QObject {
    Q_OBJECT

    std::unique_ptr<WmDisplay> m_display;
    std::unique_ptr<Starts> m_starts;

    // A display of these monitors (the first the primary) at these scales.
    bool useMonitors(const QList<QRect>& monitors, const QByteArray& scales)
    {
        m_starts.reset();
        m_display = std::make_unique<WmDisplay>(monitors, kManager);
        if (!m_display->ok())
            return false;
        m_starts = std::make_unique<Starts>(*m_display);
        qputenv("QT_SCREEN_SCALE_FACTORS", scales);
        return true;
    }
    // The display of the monitor left of the primary, at scale 2.
    bool useRightPrimary() { return useMonitors({kRightPrimary, kLeftOfIt}, kRightPrimaryScales); }

private slots:
    void init()
    {
        m_display = std::make_unique<WmDisplay>(QList<QRect>{kPrimary, kSecond}, kManager);
        QVERIFY(m_display->ok());
        m_starts = std::make_unique<Starts>(*m_display);
    }
    void cleanup()
    {
        qputenv("QT_SCREEN_SCALE_FACTORS", kScales);
        m_starts.reset();
        m_display.reset();
    }

    // Dragged onto the monitor of scale 2 the main form is twice as many
    // screen pixels wide, whole, and so are a question and the progress form
    // raised there, its height cut to that monitor's; dragged back it is its
    // first size. Left there, it comes back there as it was left; dragged
    // back after that start, it is its first width again (its height as that
    // monitor cut it, or its minimum), which also comes back.
    void draggedToTheOtherScaleKeepsItsSize()
    {
        const QRect there(1500, 20, 0, 0), home(100, 150, 0, 0);
        // Sized by the user larger than its minimum, and taller than the
        // second monitor has room for.
        const QRect sized(290, 100, 760, 800);
        const StartReport first = m_starts->run({arg("place", sized), QStringLiteral("settle"), QStringLiteral("question"),
                                                 QStringLiteral("progress"), arg("drag", there),
                                                 QStringLiteral("question"), QStringLiteral("progress"),
                                                 arg("drag", home), arg("drag", there), QStringLiteral("exit")});
        QVERIFY2(first.ok(QStringLiteral("settle")), qPrintable(first.raw));
        const QRect one = first.frame(QStringLiteral("settle"));
        QCOMPARE(one, sized);
        QVERIFY2(first.ok(QStringLiteral("drag")), qPrintable(first.raw));
        const Step onSecond = first.step(QStringLiteral("drag"));
        const QRect two = onSecond.frame;
        // Twice the width, but for the frame's side borders, which the
        // manager draws at its own size: the same logical width. Where it was
        // dropped, wholly on the monitor.
        const int borders = one.width() - first.step(QStringLiteral("settle")).logical.width();
        const int titleAndBorders = one.height() - first.step(QStringLiteral("settle")).logical.height();
        QVERIFY2(kSecond.contains(two) && qAbs(two.width() - 2 * one.width()) <= borders, qPrintable(first.raw));
        QVERIFY2(onSecond.logical.width() == first.step(QStringLiteral("settle")).logical.width(), qPrintable(first.raw));
        // (The manager's resistance at the edges may hold it a pixel off.)
        QVERIFY2(qAbs(two.left() - there.left()) <= 2, qPrintable(first.raw));
        QVERIFY2(whole(onSecond, kSecond, 2), qPrintable(first.raw));
        // A question and the progress form raised there: centred there, of
        // twice the screen pixels.
        for (const QString& box : {QStringLiteral("question"), QStringLiteral("progress")}) {
            QVERIFY2(first.ok(box, 0) && first.ok(box, 1), qPrintable(first.raw));
            // On either monitor, the screen shows what it painted.
            QVERIFY2(first.ok(box + QStringLiteral("-shows"), 0) && first.ok(box + QStringLiteral("-shows"), 1),
                     qPrintable(box + QLatin1Char('\n') + first.raw));
            const QRect a = first.frame(box, 0), b = first.frame(box, 1);
            QVERIFY2(centredOn(a, kPrimary, 80) && centredOn(b, kSecond, 80), qPrintable(first.raw));
            QVERIFY2(qAbs(b.width() - 2 * a.width()) <= borders && qAbs(b.height() - 2 * a.height()) <= titleAndBorders,
                     qPrintable(first.raw));
        }
        // Back on the first monitor, its first size; there again, as before.
        QVERIFY2(first.ok(QStringLiteral("drag"), 1) && first.ok(QStringLiteral("drag"), 2), qPrintable(first.raw));
        const QRect back = first.frame(QStringLiteral("drag"), 1);
        QVERIFY2(kPrimary.contains(back) && back.size() == one.size(), qPrintable(first.raw));
        QVERIFY2(whole(first.step(QStringLiteral("drag"), 1), kPrimary, 1), qPrintable(first.raw));
        QVERIFY2(first.frame(QStringLiteral("drag"), 2).size() == two.size(), qPrintable(first.raw));
        const QRect left = first.frame(QStringLiteral("drag"), 2);
        QCOMPARE(first.stored(), left);

        const StartReport again = m_starts->run({arg("expect", left), QStringLiteral("exit")});
        QVERIFY2(again.ok(QStringLiteral("expect")), qPrintable(again.raw));
        QVERIFY2(whole(again.step(QStringLiteral("expect")), kSecond, 2), qPrintable(again.raw));
        QCOMPARE(again.stored(), left);

        const StartReport backAgain = m_starts->run({arg("drag", home), QStringLiteral("exit")});
        QVERIFY2(backAgain.ok(QStringLiteral("drag")), qPrintable(backAgain.raw));
        const Step homeStep = backAgain.step(QStringLiteral("drag"));
        QVERIFY2(kPrimary.contains(homeStep.frame) && homeStep.frame.width() == one.width(), qPrintable(backAgain.raw));
        QVERIFY2(whole(homeStep, kPrimary, 1), qPrintable(backAgain.raw));
        QCOMPARE(backAgain.stored(), homeStep.frame);

        const StartReport last = m_starts->run({arg("expect", homeStep.frame), QStringLiteral("exit")});
        QVERIFY2(last.ok(QStringLiteral("expect")), qPrintable(last.raw));
        QCOMPARE(last.stored(), homeStep.frame);
    }

    // The primary at the right at scale 1, a monitor of scale 2 left of it:
    // the main form dropped with its left edge past the screen's (at -100)
    // stands whole on the left monitor at its logical size as far as the
    // monitor has room, and comes back there at the next start. It was taken for a form with no place and
    // centred on the primary (openbox), twice its size there (metacity).
    void droppedPartlyOffOntoTheOtherScaleStaysThere()
    {
        QVERIFY(useRightPrimary());
        const StartReport first = m_starts->run({QStringLiteral("settle"), arg("drag", QRect(-100, 200, 0, 0)),
                                                 QStringLiteral("exit")});
        QVERIFY2(first.ok(QStringLiteral("settle")) && first.ok(QStringLiteral("drag")), qPrintable(first.raw));
        const Step one = first.step(QStringLiteral("settle")), dropped = first.step(QStringLiteral("drag"));
        QVERIFY2(kRightPrimary.contains(one.frame), qPrintable(first.raw));
        // Twice its screen pixels but for the frame, cut to the work area
        // (its minimum at scale 1 is wider than that monitor at scale 2).
        const int borders = one.frame.width() - one.logical.width();
        const int titleAndBorders = one.frame.height() - one.logical.height();
        QVERIFY2(kLeftOfIt.contains(dropped.frame), qPrintable(first.raw));
        QVERIFY2(qAbs(dropped.frame.width() - qMin(2 * one.frame.width(), kLeftOfIt.width())) <= borders
                     && qAbs(dropped.frame.height() - qMin(2 * one.frame.height(), kLeftOfIt.height())) <= titleAndBorders,
                 qPrintable(first.raw));
        QVERIFY2(whole(dropped, kLeftOfIt, 2), qPrintable(first.raw));
        QCOMPARE(first.stored(), dropped.frame);

        const StartReport again = m_starts->run({arg("expect", dropped.frame), QStringLiteral("exit")});
        QVERIFY2(again.ok(QStringLiteral("expect")), qPrintable(again.raw));
        QVERIFY2(again.step(QStringLiteral("expect")).logical == dropped.logical, qPrintable(again.raw));
        QCOMPARE(again.stored(), dropped.frame);
    }

    // Maximised and carried by the manager onto a monitor of another scale,
    // the main form restored there stands whole on it at its logical size.
    // Carried onto the monitor of scale 2, too short for what its layout
    // needs there, it stood 5 pixels below the screen: its minimum there
    // was counted with the maximised frame's thickness.
    //
    // Started maximised from its record (its normal frame never shown, its
    // thickness taken only as the maximise waited for the frame), the same:
    // restored on the monitor of scale 2 it stood 5 pixels below the screen
    // (openbox), its normal frame carried there with the maximised frame's
    // thickness.
    void maximisedCarriedOntoTheOtherScaleRestoresWhole_data()
    {
        QTest::addColumn<bool>("rightPrimary");
        QTest::addColumn<QRect>("to");
        QTest::addColumn<bool>("fromRecord");
        QTest::newRow("from scale 2 onto the primary of scale 1") << true << kRightPrimary << false;
        QTest::newRow("from the primary of scale 1 onto scale 2") << false << kSecond << false;
        QTest::newRow("started maximised, from the primary of scale 1 onto scale 2") << false << kSecond << true;
        QTest::newRow("started maximised, from scale 2 onto the primary of scale 1") << true << kRightPrimary << true;
    }
    void maximisedCarriedOntoTheOtherScaleRestoresWhole()
    {
        QFETCH(bool, rightPrimary);
        QFETCH(QRect, to);
        QFETCH(bool, fromRecord);
        QStringList steps{QStringLiteral("settle")};
        if (rightPrimary) {
            QVERIFY(useRightPrimary());
            steps << arg("drag", QRect(100, 100, 0, 0));
        }
        steps << QStringLiteral("maximise");
        Step one;
        if (fromRecord) {
            // Left maximised: the next start opens so from its record.
            const StartReport left = m_starts->run(steps << QStringLiteral("exit"));
            QVERIFY2(left.ok(QStringLiteral("maximise")) && left.record.value(4) == 1, qPrintable(left.raw));
            one = left.step(QStringLiteral("settle"));
            steps = QStringList{QStringLiteral("settle")};
        }
        steps << arg("carry", QRect(to.topLeft() + QPoint(20, 20), QSize(0, 0))) << QStringLiteral("restore")
              << QStringLiteral("settle") << QStringLiteral("exit");
        const StartReport r = m_starts->run(steps);
        QVERIFY2(r.ok(QStringLiteral("carry")) && r.ok(QStringLiteral("restore")), qPrintable(r.raw));
        QVERIFY2(fromRecord ? r.step(QStringLiteral("settle")).maximised : r.ok(QStringLiteral("maximise")),
                 qPrintable(r.raw));
        if (!fromRecord)
            one = r.step(QStringLiteral("settle"));
        const Step restored = r.step(QStringLiteral("settle"), 1);
        QVERIFY2(r.ok(QStringLiteral("settle"), 1) && !restored.maximised, qPrintable(r.raw));
        QVERIFY2(to.contains(restored.frame), qPrintable(r.raw));
        QVERIFY2(restored.logical.width() == one.logical.width(), qPrintable(r.raw));
        QVERIFY2(whole(restored, to, to == kSecond ? 2 : 1), qPrintable(r.raw));
    }

    // Maximised on the monitor of scale 2, carried onto the primary of scale
    // 1 and restored there by a manager slow to move it back: the report of
    // the place the manager first restored it to, on the monitor of scale 2,
    // comes after the program placed it back on the primary. Taken for the
    // manager's move, it had the form fitted onto that monitor (in some
    // twenty runs of the carried restore on a busy machine, once). Nor does
    // the manager's own move of the restore, held until after the program
    // put the form back (one run in forty on a loaded machine),
    // carry the form over there.
    void restoredWhileTheManagersReportIsLate()
    {
        QVERIFY(useRightPrimary());
        // Without the manager's pid the step refuses: a pid of 0 would have
        // stopped this test's own process group.
        qunsetenv("ZOL_TEST_WM_PID");
        const StartReport refused = m_starts->run({QStringLiteral("settle"), QStringLiteral("held-restore")});
        QVERIFY2(!refused.ok(QStringLiteral("held-restore"))
                     && refused.raw.startsWith(QLatin1String("the start ended with 8 ")),
                 qPrintable(refused.raw));
        qputenv("ZOL_TEST_WM_PID", QByteArray::number(m_display->managerPid()));
        const StartReport r = m_starts->run(
            {QStringLiteral("settle"), arg("drag", QRect(100, 100, 0, 0)), QStringLiteral("maximise"),
             arg("carry", QRect(kRightPrimary.topLeft() + QPoint(20, 20), QSize(0, 0))),
             QStringLiteral("held-restore"), QStringLiteral("settle"), QStringLiteral("exit")});
        QVERIFY2(r.ok(QStringLiteral("carry")) && r.ok(QStringLiteral("held-restore")), qPrintable(r.raw));
        const Step one = r.step(QStringLiteral("settle")), restored = r.step(QStringLiteral("settle"), 1);
        QVERIFY2(r.ok(QStringLiteral("settle"), 1) && !restored.maximised, qPrintable(r.raw));
        QVERIFY2(kRightPrimary.contains(restored.frame), qPrintable(r.raw));
        QVERIFY2(restored.logical.width() == one.logical.width(), qPrintable(r.raw));

        // The manager's own move of the restore, where it keeps the window
        // (on the monitor of scale 2), made after the program put the form
        // back: the form went over to that monitor and was fitted there.
        const StartReport late = m_starts->run(
            {QStringLiteral("settle"), arg("drag", QRect(100, 100, 0, 0)), QStringLiteral("maximise"),
             arg("carry", QRect(kRightPrimary.topLeft() + QPoint(20, 20), QSize(0, 0))),
             QStringLiteral("late-manager-restore"), QStringLiteral("settle"), QStringLiteral("exit")});
        QVERIFY2(late.ok(QStringLiteral("carry")) && late.ok(QStringLiteral("late-manager-restore")),
                 qPrintable(late.raw));
        const Step lateRestored = late.step(QStringLiteral("settle"), 1);
        QVERIFY2(late.ok(QStringLiteral("settle"), 1) && !lateRestored.maximised, qPrintable(late.raw));
        QVERIFY2(kRightPrimary.contains(lateRestored.frame), qPrintable(late.raw));
        QVERIFY2(lateRestored.logical.width() == late.step(QStringLiteral("settle")).logical.width(),
                 qPrintable(late.raw));
        QCOMPARE(late.stored(), lateRestored.frame);
    }

    // Restored, the main form moved by a pager onto the other monitor stays
    // there: the manager had made its restore (standing where the program
    // put the form back, its answer to that placing read as made before it,
    // or its report of another size there), and the move was taken for its
    // restore made late and put back once.
    void restoredThenMovedStaysWhereMoved_data()
    {
        QTest::addColumn<bool>("carried"); // maximised on the monitor of scale 2, carried onto the primary
        QTest::addColumn<bool>("reported"); // a report of another size after the restore
        QTest::addColumn<QRect>("there");
        QTest::newRow("restored where it was maximised") << false << false << QRect(1500, 100, 900, 700);
        QTest::newRow("carried and restored") << true << false << QRect(200, 150, 900, 700);
        QTest::newRow("carried, restored, reported at another size") << true << true << QRect(200, 150, 900, 700);
    }
    void restoredThenMovedStaysWhereMoved()
    {
        QFETCH(bool, carried);
        QFETCH(bool, reported);
        QFETCH(QRect, there);
        QVERIFY(useRightPrimary());
        QStringList steps{QStringLiteral("settle"), arg("drag", QRect(100, 100, 0, 0)), QStringLiteral("maximise")};
        if (carried)
            steps << arg("carry", QRect(kRightPrimary.topLeft() + QPoint(20, 20), QSize(0, 0)));
        steps << QStringLiteral("restore") << QStringLiteral("settle");
        if (reported)
            steps << QStringLiteral("report-smaller");
        steps << arg("pager", there) << QStringLiteral("settle") << QStringLiteral("exit");
        const StartReport r = m_starts->run(steps);
        QVERIFY2(r.ok(QStringLiteral("restore")) && r.ok(QStringLiteral("pager")), qPrintable(r.raw));
        const Step moved = r.step(QStringLiteral("settle"), 2);
        const QRect monitor = there.intersects(kRightPrimary) ? kRightPrimary : kLeftOfIt;
        QVERIFY2(r.ok(QStringLiteral("settle"), 2) && monitor.contains(moved.frame), qPrintable(r.raw));
        QCOMPARE(r.stored(), moved.frame);
    }

    // Maximised by the user on the monitor of scale 2 while the program is
    // busy: the manager's report of the maximised size came in before the
    // program read the new state, and that frame was taken for the normal
    // one; restored, the form stood filling the monitor unmaximised, and was
    // recorded so (xfwm4 on a busy machine, 1 run in 12).
    void restoredWhenTheMaximiseIsReadLate()
    {
        QStringList steps{QStringLiteral("settle"), arg("drag", QRect(kSecond.topLeft() + QPoint(100, 100), QSize()))};
        steps << QStringLiteral("late-maximise") << QStringLiteral("restore") << QStringLiteral("settle")
              << QStringLiteral("exit");
        const StartReport r = m_starts->run(steps);
        QVERIFY2(r.ok(QStringLiteral("late-maximise")) && r.ok(QStringLiteral("restore")), qPrintable(r.raw));
        const Step normal = r.step(QStringLiteral("drag")), restored = r.step(QStringLiteral("settle"), 1);
        QVERIFY2(kSecond.contains(normal.frame), qPrintable(r.raw));
        QVERIFY2(r.ok(QStringLiteral("settle"), 1) && !restored.maximised, qPrintable(r.raw));
        QCOMPARE(restored.frame, normal.frame);
        QCOMPARE(restored.logical, normal.logical);
        QCOMPARE(r.stored(), normal.frame);
    }

    // Maximised, then dragged by its title bar onto the other monitor as a
    // user drags it: the main form stands there maximised (openbox moves a
    // maximised window whole) or at its normal logical size (metacity takes
    // the maximise off as the drag begins), never filling the monitor
    // unmaximised, and comes back so on that monitor at the next start;
    // maximised, it restores there whole, at its normal logical size.
    // metacity left it 2560 x 1439 unmaximised for good (the maximised
    // client's size taken for the normal one); openbox brought it back
    // maximised on the monitor it was maximised on, also at one scale.
    void maximisedDraggedOntoTheOtherMonitorStaysAsItWas_data()
    {
        QTest::addColumn<QRect>("from"); // the primary, where the form starts
        QTest::addColumn<QRect>("to");
        QTest::addColumn<QByteArray>("scales");
        QTest::addColumn<qreal>("toRatio");
        // Where the pointer lets go, below the monitor's top: along it, as a
        // maximised window's title bar lies, metacity maximises a window
        // dropped there again.
        QTest::addColumn<int>("dropAt");
        const QRect left(0, 0, 2560, 1440), right(2560, 0, 1920, 1080);
        const QByteArray up("M1=1;M2=2"), down("M1=2;M2=1"), one("M1=1;M2=1");
        QTest::newRow("from the primary of scale 1 onto scale 2") << right << left << up << 2.0 << 100;
        QTest::newRow("from the primary of scale 1 onto scale 2, along the top") << right << left << up << 2.0 << 0;
        QTest::newRow("from the primary of scale 2 onto scale 1") << left << right << down << 1.0 << 100;
        QTest::newRow("from the primary of scale 2 onto scale 1, along the top") << left << right << down << 1.0 << 0;
        QTest::newRow("both at scale 1, along the top") << right << left << one << 1.0 << 0;
    }
    void maximisedDraggedOntoTheOtherMonitorStaysAsItWas()
    {
        QFETCH(QRect, from);
        QFETCH(QRect, to);
        QFETCH(QByteArray, scales);
        QFETCH(qreal, toRatio);
        QFETCH(int, dropAt);
        QVERIFY(useMonitors({from, to}, scales));
        const StartReport first =
            m_starts->run({QStringLiteral("settle"), QStringLiteral("title-maximise"),
                           arg("drag", QRect(to.topLeft() + QPoint(200, dropAt), QSize())), QStringLiteral("exit")});
        QVERIFY2(first.ok(QStringLiteral("title-maximise")) && first.ok(QStringLiteral("drag")), qPrintable(first.raw));
        const Step normal = first.step(QStringLiteral("settle")), dropped = first.step(QStringLiteral("drag"));
        QVERIFY2(from.contains(normal.frame) && to.contains(dropped.frame), qPrintable(first.raw));
        QVERIFY2(dropped.maximised || (dropped.logical == normal.logical && whole(dropped, to, toRatio)),
                 qPrintable(first.raw));
        // The normal frame kept is on that monitor, at its normal size there.
        const QRect stored = first.stored();
        QVERIFY2(to.contains(stored) && stored.width() < to.width() && stored.height() < to.height() - 1,
                 qPrintable(first.raw));
        QCOMPARE(first.record.value(4) == 1, dropped.maximised);
        if (!dropped.maximised)
            QCOMPARE(stored, dropped.frame);

        const StartReport again = m_starts->run({QStringLiteral("settle"), QStringLiteral("restore"),
                                                 QStringLiteral("settle"), QStringLiteral("exit")});
        QVERIFY2(again.ok(QStringLiteral("settle")) && again.ok(QStringLiteral("restore")), qPrintable(again.raw));
        const Step back = again.step(QStringLiteral("settle")), restored = again.step(QStringLiteral("settle"), 1);
        QVERIFY2(to.contains(back.frame) && back.maximised == dropped.maximised, qPrintable(again.raw));
        if (!dropped.maximised)
            QCOMPARE(back.frame, dropped.frame);
        // Restored, where it stood on that monitor before the maximise.
        QVERIFY2(again.ok(QStringLiteral("settle"), 1) && !restored.maximised && to.contains(restored.frame),
                 qPrintable(again.raw));
        QVERIFY2(restored.logical == normal.logical && whole(restored, to, toRatio), qPrintable(again.raw));
        QCOMPARE(again.stored(), restored.frame);
    }

    // The Options form, of a fixed size, dragged onto the monitor of scale
    // 2 keeps its logical size there: all of it shows.
    void optionsDraggedToTheOtherScaleKeepsItsSize()
    {
        const StartReport r = m_starts->run({QStringLiteral("settle"), arg("options", QRect(1500, 100, 0, 0)),
                                             QStringLiteral("exit")});
        QVERIFY2(r.ok(QStringLiteral("options-shown")) && r.ok(QStringLiteral("options")), qPrintable(r.raw));
        // On either monitor, the screen shows what it painted.
        QVERIFY2(r.ok(QStringLiteral("options-shown-shows")) && r.ok(QStringLiteral("options-shows")),
                 qPrintable(r.raw));
        const Step one = r.step(QStringLiteral("options-shown")), two = r.step(QStringLiteral("options"));
        QVERIFY2(kPrimary.contains(one.frame) && kSecond.contains(two.frame), qPrintable(r.raw));
        QVERIFY2(two.logical == one.logical && whole(two, kSecond, 2), qPrintable(r.raw));
        const int borders = one.frame.width() - one.logical.width();
        QVERIFY2(qAbs(two.frame.width() - 2 * one.frame.width()) <= borders, qPrintable(r.raw));
    }

    // Left on the monitor of scale 2, which is then unplugged: the main form
    // comes back on the first at the size it had there in its own pixels,
    // not at the screen pixels it had (twice as wide, cut to that monitor).
    void leftOnTheOtherScaleComesBackAtItsSize()
    {
        const QRect sized(290, 100, 760, 800);
        const StartReport first = m_starts->run({arg("place", sized), QStringLiteral("settle"),
                                                 arg("drag", QRect(1500, 20, 0, 0)), QStringLiteral("exit")});
        QVERIFY2(first.ok(QStringLiteral("drag")), qPrintable(first.raw));
        const Step one = first.step(QStringLiteral("settle"));
        QVERIFY2(first.stored().width() > 2 * one.logical.width(), qPrintable(first.raw));

        QVERIFY(m_display->removeMonitor(1));
        const StartReport back = m_starts->run({QStringLiteral("settle"), QStringLiteral("exit")});
        QVERIFY2(back.ok(QStringLiteral("settle")), qPrintable(back.raw));
        const Step there = back.step(QStringLiteral("settle"));
        // Within a few pixels: the frame's thickness is not known before the
        // manager frames the form, and the record is converted for the one
        // counted on.
        QVERIFY2(kPrimary.contains(there.frame) && qAbs(there.frame.width() - sized.width()) <= 10, qPrintable(back.raw));
        // Its height as the second monitor cut it, or its minimum.
        QVERIFY2(whole(there, kPrimary, 1), qPrintable(back.raw));
        QCOMPARE(back.stored(), there.frame);
    }

    // The first browse dialog opened from the main form on the monitor of
    // scale 2, while the dialog (made at start-up) still stands on the
    // first: it stands whole on the second, under its row, and the place
    // it saves is on the screen (it opened 413 pixels past the screen's
    // right edge, sized by the first monitor's scale, and was saved there).
    void firstBrowseOnTheOtherScaleStandsWhole()
    {
        // Dragged as far right as it goes whole (its frame at x = 1790).
        const StartReport r = m_starts->run({QStringLiteral("settle"), arg("drag", QRect(1790, 20, 0, 0)),
                                             QStringLiteral("browse"), QStringLiteral("exit")});
        QVERIFY2(r.ok(QStringLiteral("drag")) && r.ok(QStringLiteral("browse")), qPrintable(r.raw));
        const QRect browse = r.frame(QStringLiteral("browse"));
        QVERIFY2(kSecond.contains(browse), qPrintable(r.raw));
        // Its top-right corner at the anchor, or, too wide for the room left
        // of it, at the monitor's left edge; at the size Auto Size wants
        // there, not at the minimum a size counted at scale 1 fell below.
        const int anchor = r.frame(QStringLiteral("browse-anchor")).left();
        QVERIFY2(browse.right() + 1 == anchor || browse.left() == kSecond.left(), qPrintable(r.raw));
        const QRect stored = r.frame(QStringLiteral("browse-record"));
        QVERIFY2(kSecond.contains(stored), qPrintable(r.raw));
        QCOMPARE(stored, browse);
    }

    // The main form on the primary at scale 1 (its centre there) with the
    // task worksheet Browse button over the monitor of scale 2 right of it:
    // the list opens with its top under its row, the form so wide (openbox
    // takes a frame wider than a monitor as it is asked; metacity brings it
    // onto one) or dragged there by its title bar. The button's point of a
    // window at scale 1 was converted at the other monitor's ratio, and the
    // list opened twice as far down as its row (at 434 for 217).
    void browseFromAButtonOverTheOtherScaleOpensUnderItsRow_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<QRect>("to");
        QTest::newRow("sized 2000 x 2000 at 900,0") << QStringLiteral("place") << kWideOverTall;
        QTest::newRow("dragged to 1400,100") << QStringLiteral("drag") << QRect(1400, 100, 0, 0);
    }
    void browseFromAButtonOverTheOtherScaleOpensUnderItsRow()
    {
        QFETCH(QString, move);
        QFETCH(QRect, to);
#ifdef ZOL_TEST_UNDER_METACITY
        if (move == QLatin1String("place"))
            QSKIP("metacity keeps a frame wider than a monitor on one monitor");
#endif
        const QRect primary(0, 0, 1920, 1080), tall(1920, 0, 1920, 2160);
        m_starts.reset();
        m_display = std::make_unique<WmDisplay>(QList<QRect>{primary, tall}, kManager);
        QVERIFY(m_display->ok());
        m_starts = std::make_unique<Starts>(*m_display);
        // Opened twice: the second time from the monitor the list was left on.
        const StartReport r = m_starts->run({arg(move, to), QStringLiteral("browse-ws"), QStringLiteral("browse-ws"),
                                             QStringLiteral("exit")});
        QVERIFY2(r.ok(move), qPrintable(r.raw));
        const QRect main = r.frame(move);
        // The form at scale 1, the button over the other monitor.
        QVERIFY2(primary.contains(main.center()) && r.step(move).logical.width() > main.width() - 20, qPrintable(r.raw));
        for (int opening = 0; opening < 2; ++opening) {
            QVERIFY2(r.ok(QStringLiteral("browse-ws"), opening), qPrintable(r.raw));
            const QRect anchor = r.frame(QStringLiteral("browse-ws-anchor"), opening);
            QVERIFY2(tall.contains(anchor.topLeft()), qPrintable(r.raw));
            const QRect list = r.frame(QStringLiteral("browse-ws"), opening);
            QVERIFY2(qAbs(list.top() - anchor.top()) <= 4,
                     qPrintable(QStringLiteral("opening %1: list %2, under the row at %3\n")
                                    .arg(opening + 1).arg(text(list)).arg(anchor.top()) + r.raw));
        }
    }

    // The main form left at scale 1.5 and started at 1, and back, three
    // times: its client keeps its logical size exactly (it came back 4 x 12
    // logical pixels larger at 1, and lost 4 x 12 screen pixels a round at
    // 1.5, for the frame counted on before the manager framed it).
    void recordAcrossScalesKeepsTheClientsSize()
    {
        const QByteArray at15 = "M1=1.5;M2=2", at1 = "M1=1;M2=2";
        qputenv("QT_SCREEN_SCALE_FACTORS", at15);
        // Sized by the user, larger than a fresh start's.
        const StartReport first = m_starts->run({arg("place", QRect(100, 20, 1200, 990)), QStringLiteral("settle"),
                                                 QStringLiteral("exit")});
        QVERIFY2(first.ok(QStringLiteral("settle")), qPrintable(first.raw));
        const QSize logical = first.step(QStringLiteral("settle")).logical;
        QStringList seen;
        bool same = true;
        for (int round = 0; round < 3; ++round) {
            for (const QByteArray& scales : {at1, at15}) {
                qputenv("QT_SCREEN_SCALE_FACTORS", scales);
                const StartReport r = m_starts->run({QStringLiteral("settle"), QStringLiteral("exit")});
                if (!r.ok(QStringLiteral("settle"))) {
                    qputenv("QT_SCREEN_SCALE_FACTORS", kScales);
                    QFAIL(qPrintable(r.raw));
                }
                const Step s = r.step(QStringLiteral("settle"));
                seen << QStringLiteral("%1: %2 x %3, frame %4").arg(QString::fromLatin1(scales)).arg(s.logical.width())
                            .arg(s.logical.height()).arg(text(s.frame));
                same = same && s.logical == logical && kPrimary.contains(s.frame);
            }
        }
        qputenv("QT_SCREEN_SCALE_FACTORS", kScales);
        QVERIFY2(same, qPrintable(QStringLiteral("first %1 x %2\n").arg(logical.width()).arg(logical.height())
                                  + seen.join(QLatin1Char('\n'))));
    }
};

// The main form dragged by its title bar onto the other monitor as a hand
// drags it, under one manager a program (ZOL_TEST_SCALES_PART=drags): the
// title bar taken at its middle or near its left end, carried briskly or
// slowly and held still before the release, dropped mid-monitor or along
// its top; normal or maximised first. The screen as a desktop has it: the
// primary at the right, another monitor left of it. It stands there
// maximised (openbox moves a maximised window whole; metacity maximises one
// dropped along the top) or at its normal logical size (metacity and xfwm4
// take the maximise off as the drag begins), never filling the monitor
// unmaximised; its record is there, and the next start brings it back so; a
// restore there gives its normal logical size, whole.
class TestWmHandDrags : public QObject {
    Q_OBJECT

    std::unique_ptr<WmDisplay> m_display;
    std::unique_ptr<Starts> m_starts;

private slots:
    void cleanup()
    {
        qputenv("QT_SCREEN_SCALE_FACTORS", kScales);
        m_starts.reset();
        m_display.reset();
    }

    void draggedOntoTheOtherMonitorStaysWhole_data()
    {
        QTest::addColumn<QByteArray>("scales"); // the primary's, then the other's
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<int>("dropAt"); // the frame's top, below the monitor's
        // 0 the middle, 1 near the left end, else that many pixels in, in a
        // desktop's default font
        QTest::addColumn<int>("grip");
        QTest::addColumn<int>("pace"); // 0 brisk, 1 slow
        // Named for the scales of the left monitor and the right one.
        const QByteArray l2r1("M1=1;M2=2");
        constexpr bool normal = false, maximised = true;
        constexpr int mid = 100, top = 0, middle = 0, leftEnd = 1, brisk = 0;
        QTest::newRow("L2R1 normal, mid-monitor, taken near the left end")
            << l2r1 << normal << mid << leftEnd << brisk;
#ifndef ZOL_TEST_UNDER_XFWM4
        // Under xfwm4 these ended right before the drop was fitted too:
        // they are left to openbox and metacity.
        const QByteArray l1r2("M1=2;M2=1"), l1r1("M1=1;M2=1");
        QTest::newRow("L2R1 maximised, mid-monitor") << l2r1 << maximised << mid << middle << brisk;
        QTest::newRow("L1R2 normal, along the top") << l1r2 << normal << top << middle << brisk;
        QTest::newRow("L1R1 normal, along the top, taken near the left end")
            << l1r1 << normal << top << leftEnd << brisk;
#ifdef ZOL_TEST_UNDER_METACITY
        // The form in a desktop's default font (657 x 681, its height near
        // the monitor's at scale 2) taken 300 pixels in, carried slowly and
        // let go with the pointer at (1000, 300): grown under the hand, its
        // centre stood over the old monitor long enough for its size there
        // in the new monitor's pixels to be taken for its logical one, and
        // the form filled the monitor of scale 2 unmaximised once dropped,
        // for good (2560 x 1439).
        constexpr int slow = 1;
        constexpr int low = 292, in300 = 300;
        QTest::newRow("L2R1 normal, low, taken 300 in, slowly") << l2r1 << normal << low << in300 << slow;
        QTest::newRow("L2R1 maximised, low, taken 300 in, slowly") << l2r1 << maximised << low << in300 << slow;
#endif
#else
        // Slowly, xfwm4 grows the window under the hand to the minimum the
        // toolkit sends in the new monitor's pixels, and its centre stands
        // over the old monitor again, where those pixels were taken for
        // logical ones: the form filled the monitor of scale 2 unmaximised
        // once dropped, for good (2560 x 1440 at its corner).
        constexpr int slow = 1;
        QTest::newRow("L2R1 normal, along the top, slowly") << l2r1 << normal << top << middle << slow;
        QTest::newRow("L2R1 maximised, mid-monitor, slowly") << l2r1 << maximised << mid << middle << slow;
        QTest::newRow("L2R1 maximised, along the top, taken near the left end, slowly")
            << l2r1 << maximised << top << leftEnd << slow;
#endif
    }
    void draggedOntoTheOtherMonitorStaysWhole()
    {
        QFETCH(QByteArray, scales);
        QFETCH(bool, maximised);
        QFETCH(int, dropAt);
        QFETCH(int, grip);
        QFETCH(int, pace);
        const qreal fromRatio = scales.startsWith("M1=2") ? 2 : 1, toRatio = scales.endsWith("M2=2") ? 2 : 1;
        // The primary as large as the form needs at its scale.
        const QRect from(2560, 0, fromRatio == 2 ? 2560 : 1920, fromRatio == 2 ? 1440 : 1080), to(0, 0, 2560, 1440);
        m_display = std::make_unique<WmDisplay>(QList<QRect>{from, to}, kManager);
        QVERIFY(m_display->ok());
        m_starts = std::make_unique<Starts>(*m_display);
        qputenv("QT_SCREEN_SCALE_FACTORS", scales);
        const auto onTo = [&](const QRect& frame) { return screenAt(frame.center(), {from, to}) == to; };

        const QStringList look = grip > 1 ? QStringList{QStringLiteral("desktop-font")} : QStringList();
        QStringList steps = look + QStringList{QStringLiteral("settle")};
        // Maximised by a double-click on the title bar; under xfwm4 by the
        // manager's maximise: xfwm4 times a double click by its own clock
        // (250 ms from the first press it reads), which a busy machine that
        // keeps it waiting overruns, and it took the clicks for two.
        const QString maximise = kManager == WmDisplay::Xfwm4 ? QStringLiteral("maximise")
                                                              : QStringLiteral("title-maximise");
        if (maximised)
            steps << maximise;
        // Taken that many pixels in, it is let go with the pointer at
        // (1000, dropAt + 8).
        const QPoint corner = grip > 1 ? QPoint(1000 - grip, dropAt) : to.topLeft() + QPoint(200, dropAt);
        steps << arg("hand", QRect(corner, QSize(grip, pace))) << QStringLiteral("exit");
        const StartReport first = m_starts->run(steps);
        QVERIFY2(first.ok(QStringLiteral("settle")) && first.ok(QStringLiteral("hand")), qPrintable(first.raw));
        QVERIFY2(!maximised || first.ok(maximise), qPrintable(first.raw));
        const Step normal = first.step(QStringLiteral("settle")), dropped = first.step(QStringLiteral("hand"));
        QVERIFY2(from.contains(normal.frame) && onTo(dropped.frame), qPrintable(first.raw));
        QVERIFY2(dropped.maximised || (dropped.logical == normal.logical && whole(dropped, to, toRatio)),
                 qPrintable(first.raw));
        // Its record: on that monitor, its normal frame there of its normal
        // logical size (the manager's borders the same on either).
        const QRect stored = first.stored();
        const QSize borders = normal.frame.size() - normal.logical * fromRatio;
        const QSize expected = normal.logical * toRatio + borders;
        QVERIFY2(onTo(stored) && qAbs(stored.width() - expected.width()) <= 2
                     && qAbs(stored.height() - expected.height()) <= 2,
                 qPrintable(first.raw));
        QCOMPARE(first.record.value(4) == 1, dropped.maximised);
        if (!dropped.maximised)
            QCOMPARE(stored, dropped.frame);

        // The next start: the same; maximised (again) and restored, its
        // normal logical size where it stood.
        QStringList next = look + QStringList{QStringLiteral("settle")};
        if (!dropped.maximised)
            next << QStringLiteral("maximise");
        next << QStringLiteral("restore") << QStringLiteral("settle") << QStringLiteral("exit");
        const StartReport again = m_starts->run(next);
        QVERIFY2(again.ok(QStringLiteral("settle")) && again.ok(QStringLiteral("restore")), qPrintable(again.raw));
        const Step back = again.step(QStringLiteral("settle")), restored = again.step(QStringLiteral("settle"), 1);
        QVERIFY2(onTo(back.frame) && back.maximised == dropped.maximised, qPrintable(again.raw));
        if (!dropped.maximised)
            QCOMPARE(back.frame, dropped.frame);
        QVERIFY2(again.ok(QStringLiteral("settle"), 1) && !restored.maximised && onTo(restored.frame),
                 qPrintable(again.raw));
        QVERIFY2(restored.logical == normal.logical && whole(restored, to, toRatio), qPrintable(again.raw));
        if (!dropped.maximised)
            QCOMPARE(restored.frame, dropped.frame);
        QCOMPARE(again.stored(), restored.frame);
    }
};

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.value(0) == QLatin1String("--start"))
        return oneStart(1, argv, args.mid(1));
    // As a desktop of monitors of different scales hands them to a program.
    qputenv("QT_SCREEN_SCALE_FACTORS", kScales);
    QCoreApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
#ifdef ZOL_TEST_UNDER_XFWM4
    const bool drags = true;
#else
    const bool drags = qEnvironmentVariable("ZOL_TEST_SCALES_PART") == QLatin1String("drags");
#endif
    if (drags) {
        TestWmHandDrags tc;
        return QTest::qExec(&tc, argc, argv);
    }
    TestWmScales tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_wm_scales.moc"
