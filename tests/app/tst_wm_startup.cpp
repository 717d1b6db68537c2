// The program's start on a display whose window manager is starting too. A
// manager takes the requests to map windows from the moment it holds the
// screen, and may drop one that came before it was set up: here a manager
// that holds the screen and handles no request stands for that, then a real
// one (openbox) takes over. The main form must end on the screen, framed.
#include "WmDisplay.h"

#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

#include <xcb/xcb.h>

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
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

// The first window of that name under `parent`, at any depth (a framed
// window is the frame's child).
xcb_window_t findWindow(xcb_connection_t* c, xcb_window_t parent, const QByteArray& name)
{
    xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr);
    xcb_window_t found = XCB_WINDOW_NONE;
    if (t) {
        const xcb_window_t* kids = xcb_query_tree_children(t);
        for (int i = 0; i < xcb_query_tree_children_length(t) && !found; ++i)
            found = windowName(c, kids[i]) == name ? kids[i] : findWindow(c, kids[i], name);
    }
    std::free(t);
    return found;
}

bool viewable(xcb_connection_t* c, xcb_window_t w)
{
    xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool v = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    return v;
}

// The manager took the window in, in the normal state: WM_STATE NormalState.
bool managedNormal(xcb_connection_t* c, xcb_window_t w)
{
    const xcb_atom_t wmState = atom(c, "WM_STATE");
    xcb_get_property_reply_t* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, wmState, wmState, 0, 2), nullptr);
    const bool normal = r && r->format == 32 && xcb_get_property_value_length(r) >= 4
        && static_cast<const quint32*>(xcb_get_property_value(r))[0] == 1;
    std::free(r);
    return normal;
}

void selectOnRoot(xcb_connection_t* c, uint32_t mask)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
}

} // namespace

class TestWmStartup : public QObject {
    Q_OBJECT
public:
    explicit TestWmStartup(WmDisplay& display)
        : m_display(display)
    {
    }

private slots:
    void mainFormShownThoughItsFirstMapWasDropped()
    {
        xcb_connection_t* c = xcb_connect(m_display.display().toLocal8Bit().constData(), nullptr);
        QVERIFY(!xcb_connection_has_error(c));
        const auto closeConnection = qScopeGuard([c] { xcb_disconnect(c); });
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        // A manager in its start: it holds the screen and maps nothing.
        const uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        QVERIFY(!xcb_request_check(c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &redirect)));

        QProcess probe;
        probe.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/startup_probe"));
        probe.setArguments({QStringLiteral("--splash"), QStringLiteral("0")});
        probe.start();
        QVERIFY(probe.waitForStarted(30000));
        const auto endProbe = qScopeGuard([&probe] {
            if (probe.state() != QProcess::NotRunning) {
                probe.kill();
                probe.waitForFinished(10000);
            }
        });
        QByteArray out;
        QDeadlineTimer ready(120000);
        while (!out.contains("READY\n") && !ready.hasExpired() && probe.state() == QProcess::Running)
            if (probe.waitForReadyRead(100))
                out += probe.readAllStandardOutput();
        QVERIFY2(out.contains("READY\n"), out.constData());

        // The main form was shown: its request to be mapped went to the
        // manager, which dropped it.
        const QByteArray title(" Tarvo ZOL Lumo ");
        const xcb_window_t form = findWindow(c, root, title);
        QVERIFY(form != XCB_WINDOW_NONE);
        QVERIFY(!viewable(c, form));

        // The manager that dropped it goes; openbox takes the screen.
        selectOnRoot(c, 0);
        QVERIFY(m_display.startManager());
        QTRY_VERIFY_WITH_TIMEOUT(viewable(c, form) && managedNormal(c, form), 60000);
        QCOMPARE(findWindow(c, root, title), form);

        probe.closeWriteChannel();
        QVERIFY(probe.waitForFinished(60000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
    }

private:
    WmDisplay& m_display;
};

int main(int argc, char** argv)
{
    WmDisplay display(QSize(1024, 768), WmDisplay::Openbox, 0, WmDisplay::Start::ManagerLater);
    if (!display.ok())
        return 1;
    QCoreApplication app(argc, argv);
    TestWmStartup tc(display);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_wm_startup.moc"
