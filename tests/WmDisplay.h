#pragma once
// A private X display with a real window manager for the tests whose faults
// show only there (frames, title bars, the manager's own placement moves):
// Xvfb on a free display number, managed by openbox (frame 1,1,20,5),
// metacity (frame 0,0,37,0: no side borders, a taller title bar), xfwm4
// (borders on every side, a frame without its borders while maximised; its
// settings store is not there, so it runs on its defaults) or mutter (as
// GNOME runs it on X11, on its defaults: it maximises a window that covers
// most of the work area as it first maps it). Construct it
// before the QApplication; it points DISPLAY there, selects the xcb platform
// and gives the program and the manager the same fonts, DejaVu alone (see
// writeFontConfig). Both servers end with the object, and with the test
// process should it die (they get SIGTERM when their parent goes), so nothing
// is left behind.
//
// A scaled screen is a desktop's Xft.dpi in the server's resources (192 for
// twice the pixels, 144 for one and a half), where the toolkit, as on a
// user's desktop, takes it from; the window manager may also be started only
// once the program stands on the display (a session whose manager is slow).
//
// Several monitors are one X screen split by RandR monitors, as a desktop
// with two monitors side by side has it (the first given is the primary);
// one can be taken away while the display runs (xrandr, of
// x11-xserver-utils). Xvfb has one output: the others are monitors of no
// output, which Qt, openbox, metacity and mutter take, but xfwm4, through
// GTK, knows only monitors of an output. Under xfwm4 the server is
// therefore Xorg with the dummy driver (xserver-xorg-core,
// xserver-xorg-video-dummy), each monitor an output with a CRTC of its own,
// started on a configuration of its own and sharing the console's VT
// without switching it. It runs as whoever runs the test, root or not: the
// server itself (/usr/lib/xorg/Xorg, not the /usr/bin/Xorg wrapper, which
// may admit console users alone), with its configuration and log in the
// test's folder; it opens no console (-sharevts -novtswitch -keeptty) and
// the dummy driver no device; it needs only, as Xvfb does, a
// /tmp/.X11-unix it may make its socket in (the system's, mode 1777).
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#include <unistd.h>

class WmDisplay {
public:
    enum Manager { Openbox, Metacity, Xfwm4, Mutter };

    enum class Start { WithManager, ManagerLater };

    explicit WmDisplay(QSize screen, Manager manager = Openbox, int dpi = 0, Start when = Start::WithManager)
        : m_manager(manager)
        , m_dpi(dpi)
    {
        start(screen);
        if (m_ok && when == Start::WithManager)
            startManager();
    }

    // One screen as large as the monitors together, split into them.
    explicit WmDisplay(const QList<QRect>& monitors, Manager manager = Openbox, int dpi = 0)
        : m_manager(manager)
        , m_dpi(dpi)
    {
        QRect all;
        for (const QRect& m : monitors)
            all |= m;
        m_outputs = manager == Xfwm4;
        start(QSize(all.right() + 1, all.bottom() + 1));
        if (m_ok && m_outputs && !setOutputs(monitors, all.size()))
            fail("the outputs cannot be set (xrandr, of x11-xserver-utils)");
        for (qsizetype i = 0; m_ok && i < monitors.size(); ++i)
            if (!setMonitor(int(i), monitors[i]))
                fail("the monitors cannot be set (xrandr, of x11-xserver-utils)");
        if (m_ok)
            startManager();
    }

    ~WmDisplay()
    {
        stop(m_wm);
        stop(m_server);
    }

    WmDisplay(const WmDisplay&) = delete;
    WmDisplay& operator=(const WmDisplay&) = delete;

    bool ok() const { return m_ok; }
    // The screen's Xft.dpi, 0 where none is set (96).
    int dpi() const { return m_dpi; }
    // A display's scale from the environment a test runs in
    // (ZOL_TEST_XFT_DPI), so one executable runs at several scales.
    static int dpiFromEnvironment() { return qEnvironmentVariableIntValue("ZOL_TEST_XFT_DPI"); }
    // A screen of this many of the program's pixels at that Xft.dpi, in the
    // screen's own pixels.
    static QSize screenOf(QSize logical, int dpi) { return dpi > 0 ? logical * (dpi / 96.0) : logical; }
    QString display() const { return m_display; }
    // The fontconfig file for every program on the display.
    QString fontConfig() const { return m_fontConfig; }
    static const char* name(Manager m)
    {
        switch (m) {
        case Openbox: return "openbox";
        case Metacity: return "metacity";
        case Xfwm4: return "xfwm4";
        case Mutter: break;
        }
        return "mutter";
    }

    // Where the X server has a window's client area (a round trip).
    static QPoint serverCorner(const QWidget* w)
    {
        xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_translate_coordinates_reply_t* r = xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, xcb_window_t(w->winId()), root, 0, 0), nullptr);
        const QPoint p = r ? QPoint(r->dst_x, r->dst_y) : QPoint(-1, -1);
        std::free(r);
        return p;
    }
    // The window stands where the toolkit has it: the toolkit maps points
    // from there, and the server has it there. A top-level's geometry is
    // what the program asked for at once, while a report of where the
    // manager had put the window before (framed for a thickness counted on)
    // may still be on its way: what is measured on the screen meanwhile
    // moves with it.
    static bool atRest(const QWidget* w)
    {
        const QPoint corner = w->geometry().topLeft();
        return w->isVisible() && w->mapToGlobal(QPoint(0, 0)) == corner && serverCorner(w) == corner;
    }
    // A rectangle of the screen's pixels in the window's own, rounded as the
    // toolkit rounds what the server reports (the screen's corner at 0,0).
    static QRect logical(const QRect& screen, const QWidget* w)
    {
        const qreal f = 1.0 / w->devicePixelRatioF();
        return QRect(screen.topLeft() * f, screen.size() * f);
    }
    // The figures of the three, for a failure's message.
    static QString whereItStands(const QWidget* w)
    {
        const QPoint g = w->geometry().topLeft(), m = w->mapToGlobal(QPoint(0, 0)), s = serverCorner(w);
        return QStringLiteral("client corner %1,%2, mapped %3,%4, on the server %5,%6")
            .arg(g.x()).arg(g.y()).arg(m.x()).arg(m.y()).arg(s.x()).arg(s.y());
    }
    Manager manager() const { return m_manager; }
    qint64 managerPid() const { return m_wm.processId(); }
    // Whether the window manager still runs, or how it ended: for a
    // failure's message. Its end is looked for here, the test's event loop
    // may not have run since.
    QString managerState() const
    {
        if (m_wm.program().isEmpty())
            return QStringLiteral("not started");
        if (m_wm.state() != QProcess::NotRunning && !m_wm.waitForFinished(0))
            return QStringLiteral("runs");
        return m_wm.exitStatus() == QProcess::CrashExit ? QStringLiteral("ended by signal %1").arg(m_wm.exitCode())
                                                        : QStringLiteral("exited with %1").arg(m_wm.exitCode());
    }

    // Takes monitor `index` (as given) off the display, as when one is
    // unplugged.
    bool removeMonitor(int index)
    {
        return xrandr({QStringLiteral("--delmonitor"), monitorName(index)})
               && (!m_outputs || xrandr({QStringLiteral("--output"), outputName(index), QStringLiteral("--off")}));
    }

private:
    static QString monitorName(int index) { return QStringLiteral("M%1").arg(index + 1); }
    // The dummy driver's outputs, all there from the start, the first lit.
    static QString outputName(int index) { return QStringLiteral("DUMMY%1").arg(index); }

    bool xrandr(const QStringList& args) const
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(QStringLiteral("xrandr"), QStringList{QStringLiteral("--display"), m_display} + args);
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    // The first monitor takes the server's one output and is the primary;
    // the others are monitors of no output, as a split screen has them. On
    // a server of outputs each takes its own, named as on Xvfb.
    bool setMonitor(int index, const QRect& r)
    {
        const auto mm = [](int px) { return qRound(px * 25.4 / 96); };
        const QString geometry = QStringLiteral("%1/%2x%3/%4+%5+%6")
                                     .arg(r.width()).arg(mm(r.width())).arg(r.height()).arg(mm(r.height()))
                                     .arg(r.x()).arg(r.y());
        const QString output = m_outputs ? outputName(index)
                                         : index == 0 ? QStringLiteral("screen") : QStringLiteral("none");
        return xrandr({QStringLiteral("--setmonitor"),
                       (index == 0 ? QStringLiteral("*") : QString()) + monitorName(index), geometry, output});
    }

    // Lights an output for each monitor, in a mode of its size where it
    // stands, the first the primary; all at once, as the screen grows to
    // hold them. The modes' timings are any the driver takes: nothing scans
    // them out.
    bool setOutputs(const QList<QRect>& monitors, QSize screen)
    {
        const auto n = [](int v) { return QString::number(v); };
        QStringList light{QStringLiteral("--fb"), QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height())};
        for (qsizetype i = 0; i < monitors.size(); ++i) {
            const QRect& r = monitors[i];
            const QString mode = QStringLiteral("Z%1").arg(i), output = outputName(int(i));
            if (!xrandr({QStringLiteral("--newmode"), mode, QStringLiteral("100"), n(r.width()), n(r.width() + 40),
                         n(r.width() + 80), n(r.width() + 160), n(r.height()), n(r.height() + 3),
                         n(r.height() + 6), n(r.height() + 20)})
                || !xrandr({QStringLiteral("--addmode"), output, mode}))
                return false;
            light << QStringLiteral("--output") << output << QStringLiteral("--mode") << mode << QStringLiteral("--pos")
                  << QStringLiteral("%1x%2").arg(r.x()).arg(r.y());
            if (i == 0)
                light << QStringLiteral("--primary");
        }
        // The server answers GTK with the outputs' state as it last probed
        // them, before they had a mode, when only the first was connected:
        // probed again (xrandr's query does), every one is.
        return xrandr(light) && xrandr({QStringLiteral("--query")});
    }

    // The dummy driver's configuration: no input devices but the server's
    // own (the test's hand is the X test extension), video memory for a
    // screen of two large monitors, the screen as large as asked.
    bool writeXorgConfig(QSize screen)
    {
        const QString text = QStringLiteral(
            "Section \"ServerFlags\"\n  Option \"AutoAddDevices\" \"false\"\n"
            "  Option \"AutoAddGPU\" \"false\"\n  Option \"DontVTSwitch\" \"true\"\nEndSection\n"
            "Section \"Device\"\n  Identifier \"dummy\"\n  Driver \"dummy\"\n  VideoRam 256000\nEndSection\n"
            "Section \"Screen\"\n  Identifier \"screen\"\n  Device \"dummy\"\n  DefaultDepth 24\n"
            "  SubSection \"Display\"\n    Depth 24\n    Virtual %1 %2\n  EndSubSection\nEndSection\n")
                                 .arg(screen.width()).arg(screen.height());
        QDir(m_dir.path()).mkdir(QStringLiteral("xorg.conf.d"));
        QFile f(m_dir.filePath(QStringLiteral("xorg.conf")));
        return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) > 0 && f.flush();
    }

public:

private:
    void start(QSize screen)
    {
        if (!m_dir.isValid())
            return fail("no temporary folder");
        if (!writeFontConfig())
            return fail("no DejaVu fonts (fonts-dejavu-core) or the font configuration cannot be written");
        if (m_outputs && !writeXorgConfig(screen))
            return fail("the X server's configuration cannot be written");
        m_server.setChildProcessModifier(dieWithParent);
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        m_server.setStandardErrorFile(QProcess::nullDevice());
        // -displayfd: the server picks a free display and writes its number.
        const QStringList common{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                 QStringLiteral("tcp"), QStringLiteral("-noreset")};
        if (m_outputs)
            m_server.start(QStringLiteral("/usr/lib/xorg/Xorg"),
                           common + QStringList{QStringLiteral("-config"), m_dir.filePath(QStringLiteral("xorg.conf")),
                                                QStringLiteral("-configdir"),
                                                m_dir.filePath(QStringLiteral("xorg.conf.d")),
                                                QStringLiteral("-logfile"), m_dir.filePath(QStringLiteral("Xorg.log")),
                                                QStringLiteral("-novtswitch"), QStringLiteral("-sharevts"),
                                                QStringLiteral("-keeptty")});
        else
            m_server.start(QStringLiteral("Xvfb"),
                           common + QStringList{QStringLiteral("-screen"), QStringLiteral("0"),
                                                QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())});
        if (!m_server.waitForStarted(30000))
            return fail("the X server does not start");
        QByteArray number;
        while (!number.contains('\n')) {
            if (!m_server.waitForReadyRead(60000))
                return fail("the X server names no display");
            number += m_server.readAllStandardOutput();
        }
        m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        if (m_dpi > 0 && !setResources(QStringLiteral("Xft.dpi:\t%1\n").arg(m_dpi).toLatin1()))
            return fail("the server's resources cannot be set");
        qputenv("DISPLAY", m_display.toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("FONTCONFIG_FILE", QFile::encodeName(m_fontConfig));
        m_ok = true;
    }

public:
    // Starts the window manager and waits until it manages the screen.
    bool startManager()
    {
        const QString ready = m_dir.filePath(QStringLiteral("ready"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.path());
        env.insert(QStringLiteral("FONTCONFIG_FILE"), m_fontConfig);
        // Nothing of the user's desktop session: the manager is the private
        // display's alone. The session bus is the test run's own; without one
        // the manager's bus library would launch a bus that outlives the run.
        env.remove(QStringLiteral("SESSION_MANAGER"));
        // metacity and mutter keep their settings in memory rather than in dconf.
        env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
        m_wm.setProcessEnvironment(env);
        m_wm.setChildProcessModifier(dieWithParent);
        m_wm.setStandardOutputFile(QProcess::nullDevice());
        m_wm.setStandardErrorFile(QProcess::nullDevice());
        if (m_manager == Openbox)
            // openbox runs its start-up command once it manages the screen.
            m_wm.start(QStringLiteral("openbox"),
                       {QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("touch ") + ready});
        else if (m_manager == Metacity)
            m_wm.start(QStringLiteral("metacity"),
                       {QStringLiteral("--replace"), QStringLiteral("--sm-disable"), QStringLiteral("--no-composite")});
        else if (m_manager == Xfwm4)
            // Its settings daemon is a bus service the run's bus never
            // starts: xfwm4 then keeps its defaults.
            m_wm.start(QStringLiteral("xfwm4"), {QStringLiteral("--replace"), QStringLiteral("--compositor=off"),
                                                 QStringLiteral("--sm-client-disable")});
        else
            // As an X11 manager, on its defaults (settings in memory, as
            // metacity's).
            m_wm.start(QStringLiteral("mutter"),
                       {QStringLiteral("--x11"), QStringLiteral("--replace"), QStringLiteral("--sm-disable")});
        if (!m_wm.waitForStarted(30000)) {
            fail("the window manager does not start");
            return false;
        }
        QElapsedTimer t;
        t.start();
        while (m_manager == Openbox ? !QFile::exists(ready) : !managerReady()) {
            if (m_wm.state() != QProcess::Running || t.elapsed() > 120000) {
                fail("the window manager does not manage the display");
                return false;
            }
            QThread::msleep(10);
        }
        return true;
    }

private:
    // The desktop's resources on the root window, as xrdb puts them; read
    // back before the connection closes, so they are there for whoever
    // connects next.
    bool setResources(const QByteArray& text)
    {
        xcb_connection_t* c = xcb_connect(m_display.toLocal8Bit().constData(), nullptr);
        bool set = false;
        if (!xcb_connection_has_error(c)) {
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 8,
                                uint32_t(text.size()), text.constData());
            xcb_get_property_reply_t* r = xcb_get_property_reply(
                c, xcb_get_property(c, 0, root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1024), nullptr);
            set = r && xcb_get_property_value_length(r) == text.size();
            std::free(r);
        }
        xcb_disconnect(c);
        return set;
    }

    // The manager's title bar and the forms' rows are as tall as their fonts
    // make them, and the tests expect figures: the fonts are chosen here, not
    // by the machine (a desktop's Noto Sans as the sans font makes openbox's
    // title bar 22 pixels, not 20). Only DejaVu is known, every family falls
    // back to DejaVu Sans, and the rendering is Debian's default.
    bool writeFontConfig()
    {
        const QString fonts = QStringLiteral("/usr/share/fonts/truetype/dejavu");
        if (!QFile::exists(fonts + QStringLiteral("/DejaVuSans.ttf")))
            return false;
        const auto alias = [](const char* generic, const char* family) {
            return QStringLiteral("  <alias binding=\"same\"><family>%1</family><prefer><family>%2</family></prefer>"
                                  "</alias>\n")
                .arg(QLatin1String(generic), QLatin1String(family));
        };
        const QString text =
            QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                           "<fontconfig>\n  <dir>%1</dir>\n  <cachedir>%2</cachedir>\n")
                .arg(fonts, m_dir.filePath(QStringLiteral("fontconfig")))
            + alias("sans-serif", "DejaVu Sans") + alias("sans", "DejaVu Sans") + alias("serif", "DejaVu Serif")
            + alias("monospace", "DejaVu Sans Mono")
            + QStringLiteral(
                "  <match target=\"pattern\"><edit name=\"family\" mode=\"append_last\"><string>DejaVu Sans</string>"
                "</edit></match>\n"
                "  <match target=\"font\">\n"
                "    <edit name=\"antialias\" mode=\"assign\"><bool>true</bool></edit>\n"
                "    <edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>\n"
                "    <edit name=\"hintstyle\" mode=\"assign\"><const>hintslight</const></edit>\n"
                "    <edit name=\"lcdfilter\" mode=\"assign\"><const>lcddefault</const></edit>\n"
                "  </match>\n</fontconfig>\n");
        m_fontConfig = m_dir.filePath(QStringLiteral("fonts.conf"));
        QFile f(m_fontConfig);
        return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) > 0 && f.flush();
    }

    // The manager has taken the screen and published its work area, which it
    // does once it has set itself up.
    bool managerReady() const
    {
        xcb_connection_t* c = xcb_connect(m_display.toLocal8Bit().constData(), nullptr);
        bool ready = false;
        if (!xcb_connection_has_error(c)) {
            auto atom = [c](const char* name) {
                xcb_intern_atom_reply_t* r =
                    xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
                const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
                std::free(r);
                return a;
            };
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
            xcb_get_selection_owner_reply_t* owner =
                xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom("WM_S0")), nullptr);
            xcb_get_property_reply_t* area = xcb_get_property_reply(
                c, xcb_get_property(c, 0, root, atom("_NET_WORKAREA"), XCB_ATOM_CARDINAL, 0, 4), nullptr);
            ready = owner && owner->owner != XCB_WINDOW_NONE && area && xcb_get_property_value_length(area) == 16;
            std::free(owner);
            std::free(area);
        }
        xcb_disconnect(c);
        return ready;
    }

    static void dieWithParent() { ::prctl(PR_SET_PDEATHSIG, SIGTERM); }

    void fail(const char* why)
    {
        std::fprintf(stderr, "WmDisplay: %s\n", why);
        m_ok = false;
    }

    static void stop(QProcess& p)
    {
        if (p.state() == QProcess::NotRunning)
            return;
        p.terminate();
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished(10000);
        }
    }

    Manager m_manager;
    int m_dpi = 0;
    QTemporaryDir m_dir;
    QProcess m_server;
    mutable QProcess m_wm; // its end is looked for when a message needs it
    QString m_display;
    QString m_fontConfig;
    bool m_ok = false;
    bool m_outputs = false; // a server whose every monitor is an output (Xorg's dummy driver)
};

// The manager of a test built once for each: its metacity build defines
// ZOL_TEST_UNDER_METACITY, its xfwm4 build ZOL_TEST_UNDER_XFWM4.
#ifdef ZOL_TEST_UNDER_METACITY
constexpr WmDisplay::Manager kManager = WmDisplay::Manager::Metacity;
#elif defined(ZOL_TEST_UNDER_XFWM4)
constexpr WmDisplay::Manager kManager = WmDisplay::Manager::Xfwm4;
#else
constexpr WmDisplay::Manager kManager = WmDisplay::Manager::Openbox;
#endif

// A test's main() on such a display: the servers live while the tests run.
#define WM_TEST_MAIN(TestClass, width, height) WM_TEST_MAIN_UNDER(TestClass, width, height, WmDisplay::Openbox)

// The same under a chosen manager. The screen is given in the program's
// pixels: on a scaled screen (ZOL_TEST_XFT_DPI) it has more of its own.
#define WM_TEST_MAIN_UNDER(TestClass, width, height, manager)                 \
    int main(int argc, char** argv)                                            \
    {                                                                          \
        const int dpi = WmDisplay::dpiFromEnvironment();                       \
        WmDisplay display(WmDisplay::screenOf(QSize(width, height), dpi),      \
                          manager, dpi);                                       \
        if (!display.ok())                                                     \
            return 1;                                                          \
        QApplication app(argc, argv);                                          \
        app.setAttribute(Qt::AA_Use96Dpi, true);                               \
        TestClass tc;                                                          \
        QTEST_SET_MAIN_SOURCE_PATH                                             \
        return QTest::qExec(&tc, argc, argv);                                  \
    }
