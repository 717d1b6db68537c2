// The whole program (program_probe: its entry, start-up, forms and end) in a
// session whose runtime folder (XDG_RUNTIME_DIR) holds the session's display
// and bus but will not hold the program's lock: its user's own at 0755, as
// some systems make it, one open to all, a link, another user's (as under
// sudo -E). The folder stays the session's: the window comes on the
// session's compositor (weston's headless back end, its socket named
// relative to the folder), the spreadsheet server and the desktop's opener
// (a stand-in that keeps the environment it was given) get the folder as
// the session named it, and a run's launcher progress reaches the session's
// bus at <folder>/bus, no address given. Where the session names no folder,
// the processes the program starts get none either.
#include "ProbeProgram.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The program's start, and its spreadsheet server's, on a loaded machine.
constexpr int kStartMs = 300000;
// A run of the sample, on a loaded machine.
constexpr int kRunMs = 600000;
constexpr int kEndMs = 20000;
const QString kDisplay = QStringLiteral("wayland-zol");

// The value of `name` in an environment of "NAME=value" entries; none
// where it is not set.
std::optional<QByteArray> valueIn(const QByteArrayList& env, const QByteArray& name)
{
    for (const QByteArray& entry : env)
        if (entry.startsWith(name + '='))
            return entry.mid(name.size() + 1);
    return std::nullopt;
}

QString shown(const std::optional<QByteArray>& value)
{
    return value ? QString::fromLocal8Bit(*value) : QStringLiteral("(unset)");
}

// A server of the test's own, ended with it.
class Server {
public:
    ~Server() { stop(); }
    QProcess& process() { return m_process; }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

private:
    QProcess m_process;
};

} // namespace

class TstSessionRuntime : public QObject {
    Q_OBJECT
    QStringList m_updates; // the senders of the launcher's updates seen

public slots:
    void onUpdate(const QDBusMessage& m) { m_updates << m.service(); }

private slots:
    void sessionRuntimeFolderStaysTheSessions_data()
    {
        // The session's runtime folder: "open" (0755), "open to all" (0777),
        // "link" (to a folder of the user's alone), "another's" (mode 0700,
        // another user's), or "none" (a start over ssh, or from a job).
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("run"); // a Process, whose progress goes to the bus
        QTest::newRow("own at 0755 as WSL makes it, a run") << "open" << true;
        QTest::newRow("open to all") << "open to all" << false;
        QTest::newRow("a link") << "link" << false;
        QTest::newRow("of another user") << "another's" << false;
        QTest::newRow("none named") << "none" << false;
    }
    void sessionRuntimeFolderStaysTheSessions()
    {
        QFETCH(QString, folder);
        QFETCH(bool, run);
        const bool session = folder != u"none";
        const passwd* nobody = ::getpwnam("nobody");
        if (folder == u"another's" && (::geteuid() != 0 || !nobody))
            QSKIP("giving a folder to another user (nobody) takes root");
        if (session && QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty())
            QFAIL("weston is needed (scripts/install-deps.sh)");
        // The session's folder holds sockets, whose paths may not exceed 107
        // bytes: it lies in the short folder the run gives (under /tmp).
        const QString open = qEnvironmentVariable("ZOL_TEST_OPEN_DIR");
        QVERIFY(!open.isEmpty());
        QTemporaryDir sessionBase(open + QStringLiteral("/session-XXXXXX"));
        QTemporaryDir tmp;
        QVERIFY(sessionBase.isValid() && tmp.isValid());
        const QString real = sessionBase.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(real));
        const QByteArray r = QFile::encodeName(real);
        const int mode = folder == u"open" ? 0755 : folder == u"open to all" ? 0777 : 0700;
        QCOMPARE(::chmod(r.constData(), mode_t(mode)), 0);
        if (folder == u"another's")
            QCOMPARE(::chown(r.constData(), nobody->pw_uid, nobody->pw_gid), 0);
        QString named = real;
        if (folder == u"link") {
            named = sessionBase.filePath(QStringLiteral("run-link"));
            QVERIFY(QFile::link(real, named));
        }
        const std::optional<QByteArray> expected =
            session ? std::optional<QByteArray>(QFile::encodeName(named)) : std::nullopt;

        // The program's folders and files; the data file is opened, never read.
        const QString root = tmp.filePath(QStringLiteral("program"));
        for (const char* f : {"config", "cache", "data", "shared-tmp", "files", "bin"})
            QVERIFY(QDir().mkpath(root + '/' + QLatin1String(f)));
        const QString files = root + QStringLiteral("/files");
        const QDir program(qEnvironmentVariable("ZOL_PROGRAM_DIR"));
        QVERIFY(QFile::copy(program.filePath("Samples/Tarvo_ZOL_Lumo_Sample.xlsx"), files + "/Sample.xlsx"));
        QVERIFY(QFile::copy(program.filePath("Templates/Tarvo_ZOL_Lumo_Template.xlsx"), files + "/Template.xlsx"));
        // The desktop's opener: a stand-in that keeps the environment it got.
        const QString opened = root + QStringLiteral("/opener-environment");
        QFile opener(root + QStringLiteral("/bin/xdg-open"));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\ncat /proc/$$/environ > '" + QFile::encodeName(opened) + ".part' && mv '"
                     + QFile::encodeName(opened) + ".part' '" + QFile::encodeName(opened) + "'\n");
        opener.close();
        QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", root + "/config");
        env.insert("XDG_CACHE_HOME", root + "/cache");
        env.insert("XDG_DATA_HOME", root + "/data");
        env.insert("ZOL_SHARED_TMP", root + "/shared-tmp");
        env.insert("PATH", root + "/bin:" + env.value("PATH"));
        // The session's bus is found in its runtime folder, or not at all.
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        // A spare spreadsheet server is started with the program.
        env.remove("ZOL_SPARE_SERVER");
        const QString instance =
            QStringLiteral("session_runtime_%1_%2").arg(QCoreApplication::applicationPid()).arg(QTest::currentDataTag());
        env.insert("ZOLL_INSTANCE_NAME", instance);
        const QByteArray mark = "ZOLL_INSTANCE_NAME=" + instance.toUtf8();

        Server compositor;
        Server bus;
        QDBusConnection listener(QString{});
        const QString listenerName = QStringLiteral("session-%1").arg(QTest::currentDataTag());
        const auto dropListener = qScopeGuard([&] { QDBusConnection::disconnectFromBus(listenerName); });
        if (session) {
            env.insert("XDG_RUNTIME_DIR", named);
            env.insert("QT_QPA_PLATFORM", "wayland");
            env.insert("WAYLAND_DISPLAY", kDisplay);
            // The session's compositor, with no clients of its own.
            const QString config = tmp.filePath(QStringLiteral("weston.ini"));
            QFile ini(config);
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[core]\nshell=kiosk-shell.so\nidle-time=0\n[input-method]\npath=\n");
            ini.close();
            QProcessEnvironment own = QProcessEnvironment::systemEnvironment();
            own.insert("XDG_RUNTIME_DIR", real);
            compositor.process().setProcessEnvironment(own);
            compositor.process().setProcessChannelMode(QProcess::ForwardedErrorChannel);
            compositor.process().start(QStringLiteral("weston"),
                                       {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--socket=") + kDisplay,
                                        QStringLiteral("--config=") + config,
                                        QStringLiteral("--log=") + tmp.filePath(QStringLiteral("weston.log"))});
            // The session's bus, where the bus library looks without an address.
            const QString busSocket = real + QStringLiteral("/bus");
            bus.process().start(QStringLiteral("dbus-daemon"),
                                {QStringLiteral("--config-file=") + qEnvironmentVariable("ZOL_SOURCE_DIR")
                                     + QStringLiteral("/tests/session-bus.conf"),
                                 QStringLiteral("--address=unix:path=") + busSocket, QStringLiteral("--nofork"),
                                 QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
            QVERIFY(compositor.process().waitForStarted() && bus.process().waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(bus.process().canReadLine(), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(real + '/' + kDisplay), 30000);
            listener = QDBusConnection::connectToBus(QStringLiteral("unix:path=") + busSocket, listenerName);
            QVERIFY(listener.isConnected());
            m_updates.clear();
            QVERIFY(listener.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                     QStringLiteral("Update"), this, SLOT(onUpdate(QDBusMessage))));
        } else {
            env.remove("XDG_RUNTIME_DIR");
        }

        probe::ProbeProgram p;
        p.process().setProcessEnvironment(env);
        p.process().start(QCoreApplication::applicationDirPath() + "/program_probe",
                          {"--data", files + "/Sample.xlsx", "--template", files + "/Template.xlsx", "--output",
                           files + "/Report.xlsx"});
        QVERIFY(p.process().waitForStarted());
        // On a session's folder, the window comes on the session's
        // compositor (the toolkit has no other display to fall back to).
        QVERIFY2(p.waitFor("READY", kStartMs), qPrintable(p.lines().join('|')));
        QVERIFY2(p.waitFor("SPARE|", kStartMs), qPrintable(p.lines().join('|')));
        const pid_t office = pid_t(p.said("SPARE|").value(0).mid(6).toInt());
        QCOMPARE(shown(valueIn(probe::environmentOf(office), "XDG_RUNTIME_DIR")), shown(expected));

        p.send("open");
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(opened), qPrintable(p.lines().join('|')), kStartMs);
        QFile got(opened);
        QVERIFY(got.open(QIODevice::ReadOnly));
        QCOMPARE(shown(valueIn(got.readAll().split('\0'), "XDG_RUNTIME_DIR")), shown(expected));

        if (run) {
            p.send("process");
            QVERIFY2(p.waitFor("SAVING", kRunMs), qPrintable(p.lines().join('|')));
            p.send("go");
            QVERIFY2(p.waitFor("RUN|", kRunMs), qPrintable(p.lines().join('|')));
            // The launcher's progress went to the session's bus, from the
            // program itself.
            QTRY_VERIFY_WITH_TIMEOUT(!m_updates.isEmpty(), 30000);
            const qint64 programPid = p.process().processId();
            bool fromTheProgram = false;
            for (const QString& sender : std::as_const(m_updates))
                fromTheProgram |= listener.interface()->servicePid(sender).value() == uint(programPid);
            QVERIFY(fromTheProgram);
        }

        const probe::ProbeProgram::Exited exited = p.exitByMenu(kEndMs, 4 * kEndMs);
        QVERIFY2(exited.fault.isEmpty(), qPrintable(exited.fault));
        // Nothing of the program's outlives it: no bus it launched itself.
        QTRY_VERIFY_WITH_TIMEOUT(probe::processesMarked(mark).isEmpty(), 20000);
        QVERIFY(probe::serversUnder(root).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstSessionRuntime)
#include "tst_session_runtime.moc"
