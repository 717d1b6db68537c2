// The launcher progress on a session bus of the test's own.
#include "TaskbarProgress.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QUuid>
#include <QtTest>

// Starts a private dbus-daemon, points DBUS_SESSION_BUS_ADDRESS at it, and records every
// LauncherEntry Update signal that LauncherEntryProgress sends there.
class TestLauncherEntry : public QObject {
    Q_OBJECT
    QProcess daemon;
    // The bus address the daemon prints on startup; both the listener and the environment variable
    // use it.
    QString address;
    // Arguments of each received Update signal in arrival order: at(0) is the application URI and
    // at(1) the property map.
    QList<QVariantList> received;

public slots:
    // Connected with empty service and path, so Update signals from any sender on the bus land
    // here.
    void onUpdate(const QDBusMessage& m) { received << m.arguments(); }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QFAIL("dbus-daemon is needed");
        // An abstract socket: a socket file's path may not exceed 107 bytes,
        // and the temporary folder can lie deeper than that.
        const QString socket = QStringLiteral("zol-test-launcher-") + QUuid::createUuid().toString(QUuid::Id128);
        // --print-address=1 writes the address to standard output, which is read as the first
        // line. --nofork keeps the daemon a child process, so terminate and kill reach it.
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                      QStringLiteral("--address=unix:abstract=") + socket, QStringLiteral("--print-address=1")});
        QVERIFY(daemon.waitForStarted(30000));
        QTRY_VERIFY_WITH_TIMEOUT(daemon.canReadLine(), 30000);
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        QVERIFY(!address.isEmpty());
        // Set after the daemon is ready, so the code under test finds this bus instead of the
        // user's session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    }
    void cleanupTestCase()
    {
        // The named listener connection is closed before the daemon it talks to stops.
        QDBusConnection::disconnectFromBus(QStringLiteral("listener"));
        daemon.terminate();
        // The daemon is asked to stop first and is killed only if it has not exited within three
        // seconds.
        if (!daemon.waitForFinished(3000)) {
            daemon.kill();
            daemon.waitForFinished(3000);
        }
    }

    void stepsReachTheBus()
    {
        QDBusConnection listener = QDBusConnection::connectToBus(address, QStringLiteral("listener"));
        QVERIFY(listener.isConnected());
        QVERIFY(listener.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                 QStringLiteral("Update"), this, SLOT(onUpdate(QDBusMessage))));
        QVERIFY(LauncherEntryProgress::SessionBusAvailable());
        LauncherEntryProgress taskbar(QStringLiteral("application://tarvo-zol-lumo.desktop"));
        // Three of twelve steps is expected to arrive as a progress of 0.25 with the bar visible.
        taskbar.SetProgressValue(3, 12);
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 30000);
        QCOMPARE(received[0].at(0).toString(), QStringLiteral("application://tarvo-zol-lumo.desktop"));
        QVariantMap props = qdbus_cast<QVariantMap>(received[0].at(1));
        QCOMPARE(props.value(QStringLiteral("progress")).toDouble(), 0.25);
        QCOMPARE(props.value(QStringLiteral("progress-visible")).toBool(), true);

        // The same state twice is sent once: the update after it arrives
        // next (one sender's signals arrive in order), however late.
        taskbar.SetNoProgress();
        taskbar.SetNoProgress();
        taskbar.SetProgressValue(6, 12);
        QTRY_VERIFY_WITH_TIMEOUT(received.size() >= 3, 30000);
        // Checking the exact count once at least three signals have arrived shows the repeated
        // SetNoProgress sent nothing of its own: 3/12, then none, then 6/12 = 0.5.
        QCOMPARE(received.size(), 3);
        props = qdbus_cast<QVariantMap>(received[1].at(1));
        QCOMPARE(props.value(QStringLiteral("progress-visible")).toBool(), false);
        props = qdbus_cast<QVariantMap>(received[2].at(1));
        QCOMPARE(props.value(QStringLiteral("progress")).toDouble(), 0.5);
        QCOMPARE(props.value(QStringLiteral("progress-visible")).toBool(), true);
    }
};

QTEST_GUILESS_MAIN(TestLauncherEntry)
#include "tst_launcher_entry.moc"
