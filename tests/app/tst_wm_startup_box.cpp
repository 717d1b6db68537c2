// A box the start raises while the splash stands, under a real window
// manager (openbox on a private Xvfb display): the preferences' first write
// refused by a full disk (refuse_writes.cpp in the probe) while the splash
// waits its time. The splash stays on top of the other windows; the box
// comes above it and holds the focus, so that its keys close it.
#include "WmDisplay.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cerrno>

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

QList<uint32_t> words(xcb_connection_t* c, xcb_window_t w, const char* property)
{
    QList<uint32_t> out;
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, atom(c, property), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    if (r && r->format == 32) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
        out = QList<uint32_t>(v, v + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return out;
}

QByteArray windowName(xcb_connection_t* c, xcb_window_t w)
{
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256), nullptr);
    QByteArray name;
    if (r && r->format == 8)
        name = QByteArray(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
    std::free(r);
    return name;
}

bool viewable(xcb_connection_t* c, xcb_window_t w)
{
    xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool v = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    return v;
}

// The managed window of that name shown, from the manager's list of its
// windows (bottom to top), or none.
xcb_window_t shownClient(xcb_connection_t* c, xcb_window_t root, const QByteArray& name)
{
    for (const uint32_t w : words(c, root, "_NET_CLIENT_LIST_STACKING"))
        if (windowName(c, w) == name && viewable(c, w))
            return w;
    return XCB_WINDOW_NONE;
}

// A key pressed and let go as a hand does, to the window with the focus.
void press(KeySym key)
{
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return;
    const KeyCode code = XKeysymToKeycode(d, key);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XSync(d, False);
    QTest::qWait(60);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XSync(d, False);
    XCloseDisplay(d);
}

} // namespace

class TestWmStartupBox : public QObject {
    Q_OBJECT

    // The probe started with `args` and its splash waiting far longer than
    // the box takes to come: the box comes above the splash with the focus,
    // and `key` closes it. Returns what the probe printed by then; the probe
    // goes on.
    QByteArray boxAboveTheSplash(QProcess& probe, const QStringList& args, KeySym key)
    {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        const auto closeConnection = qScopeGuard([c] { xcb_disconnect(c); });
        QByteArray out;
        [&] {
            QVERIFY(!xcb_connection_has_error(c));
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
            probe.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/startup_probe"));
            probe.setArguments(QStringList{QStringLiteral("--splash"), QStringLiteral("60000")} + args);
            probe.start();
            QVERIFY(probe.waitForStarted(30000));

            const QByteArray boxTitle(" Tarvo ZOL Lumo: Critical ");
            const QByteArray splashTitle("Tarvo ZOL Lumo");
            xcb_window_t box = XCB_WINDOW_NONE;
            QTRY_VERIFY_WITH_TIMEOUT((box = shownClient(c, root, boxTitle)) != XCB_WINDOW_NONE, 120000);
            const xcb_window_t splash = shownClient(c, root, splashTitle);
            QVERIFY(splash != XCB_WINDOW_NONE);

            // Above the splash, with the focus.
            const auto above = [&] {
                const QList<uint32_t> order = words(c, root, "_NET_CLIENT_LIST_STACKING");
                return order.indexOf(box) > order.indexOf(splash);
            };
            QTRY_VERIFY_WITH_TIMEOUT(above(), 10000);
            QTRY_COMPARE_WITH_TIMEOUT(words(c, root, "_NET_ACTIVE_WINDOW").value(0), uint32_t(box), 10000);

            out = probe.readAllStandardOutput();
            press(key);
            QTRY_VERIFY_WITH_TIMEOUT(!viewable(c, box), 10000);
            QVERIFY(viewable(c, splash));
        }();
        return out;
    }

    static void endProbe(QProcess& probe)
    {
        probe.kill();
        probe.waitForFinished(10000);
    }

private slots:
    void refusalAtTheFirstStartComesAboveTheSplash()
    {
        QProcess probe;
        const auto end = qScopeGuard([&probe] { endProbe(probe); });
        // The standard dialog's keys: Enter presses nothing there, Esc its
        // right button.
        boxAboveTheSplash(probe, {QStringLiteral("--refuse"), QString::number(ENOSPC)}, XK_Escape);
    }

    // A value of the preferences refused as they load (a hand edit without
    // its type), before the standard dialog exists: a message box, above the
    // splash with the focus, while the start waits for it; its OK goes on
    // with the start.
    void valueRefusedAtTheStartComesAboveTheSplash()
    {
        // The probe's settings in a folder of the test's own, gone with it.
        QTemporaryDir config;
        QVERIFY(config.isValid());
        const QString file = config.filePath(QStringLiteral("Kelvane/Tarvo ZOL Lumo.ini"));
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QFile f(file);
        QVERIFY(f.open(QIODevice::NewOnly));
        f.write("[Software/Kelvane/Tarvo%20ZOL%20Lumo/UP]\nHintPause=1000\n");
        f.close();
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        probe.setProcessEnvironment(env);
        const auto end = qScopeGuard([&probe] { endProbe(probe); });
        const QByteArray shown =
            boxAboveTheSplash(probe, {QStringLiteral("--start-boxes"), QStringLiteral("1")}, XK_Return);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(shown.contains("STEP|6\n") && !shown.contains("STEP|7\n"), shown.constData());
        // The start goes on, and writes the value's default.
        QTRY_VERIFY_WITH_TIMEOUT(QSettings(file, QSettings::IniFormat)
                                         .value(QStringLiteral("Software/Kelvane/Tarvo ZOL Lumo/UP/HintPause"))
                                     == QStringLiteral("dword:000001f4"),
                                 60000);
    }
};

int main(int argc, char** argv)
{
    WmDisplay display(QSize(1024, 768), WmDisplay::Openbox);
    if (!display.ok())
        return 1;
    QCoreApplication app(argc, argv);
    TestWmStartupBox tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_wm_startup_box.moc"
