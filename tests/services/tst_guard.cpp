#include "ChildEnvironment.h"
#include "SingleInstance.h"
#include "TaskbarProgress.h"

#include <QDirIterator>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QtEndian>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A running probe with the lines it has printed so far.
class Probe {
public:
    explicit Probe(const QString& instanceName, const QStringList& env = {})
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("ZOLL_INSTANCE_NAME"), instanceName);
        // "NAME=value" sets a variable, a bare "NAME" removes it.
        for (const QString& kv : env) {
            if (kv.contains(QLatin1Char('=')))
                e.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
            else
                e.remove(kv);
        }
        m_process.setProcessEnvironment(e);
        m_process.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/guard_probe"));
    }
    ~Probe()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    void start(const QStringList& args = {})
    {
        m_process.setArguments(args);
        m_process.start();
    }
    // Waits until the line, or one of the lines, was printed. The limit is
    // for a probe that never prints it; a start on a busy machine takes what
    // it takes.
    bool waitFor(const QString& line, int ms = 60000) { return waitForAny({line}, ms); }
    bool waitForAny(const QStringList& wanted, int ms = 60000)
    {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            for (const QString& l : lines())
                if (wanted.contains(l))
                    return true;
            if (m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForReadyRead(50);
        }
        return false;
    }
    bool finish(int ms = 60000)
    {
        if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(ms))
            return false;
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    // Ends a first instance the ordinary way: its input closes.
    bool stop()
    {
        m_process.closeWriteChannel();
        return finish();
    }
    void killHard()
    {
        m_process.kill(); // SIGKILL: nothing is cleaned up
        m_process.waitForFinished(5000);
    }
    QStringList lines()
    {
        m_out += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QProcess m_process;
    QString m_out;
};

const QStringList kBusyBox = {"BOX| Tarvo ZOL Lumo is already running, but is busy. ", "BOX|",
                              "BOX| Please try again later. "};

QStringList boxLines(Probe& p)
{
    QStringList out;
    for (const QString& l : p.lines())
        if (l.startsWith(QLatin1String("BOX|")))
            out << l;
    return out;
}

QString nameOf(uid_t uid)
{
    const passwd* pw = ::getpwuid(uid);
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(uid);
}

// The box of a start that goes on without its lock.
QStringList unguardedBox(const QString& folder, const QString& why)
{
    return {"BOX| Unable to keep Tarvo ZOL Lumo to one instance: its lock cannot be made in the folder " + folder + ". ", "BOX|",
            "BOX| " + why + ' ', "BOX|",
            "BOX| Please have it removed, or set XDG_RUNTIME_DIR to a folder of yours alone (mode 0700). ", "BOX|",
            "BOX| Tarvo ZOL Lumo goes on without it: another start will not find this one, and may run beside it. "};
}

// What a folder holds, its own entries first.
QStringList contents(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

Utils::RuntimeFolderLook look(const QString& path, int error, bool exists, bool link, bool folder, uint owner,
                              uint mode)
{
    return {path, error, exists, link, folder, owner, mode};
}

} // namespace

Q_DECLARE_METATYPE(Utils::RuntimeFolderLook)
Q_DECLARE_METATYPE(Utils::RuntimeFolderFault)

class TestGuard : public QObject {
    Q_OBJECT
private slots:
    void copyData_data()
    {
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("none") << QStringList() << QByteArray("\0\0", 2);
        QTest::newRow("a and bc") << QStringList{"a", "bc"} << QByteArray("a\0\0\0b\0c\0\0\0\0\0", 12);
        QTest::newRow("empty parameter") << QStringList{""} << QByteArray("\0\0\0\0", 4);
        QTest::newRow("beyond Latin-1") << QStringList{QStringLiteral("\u20ac")} << QByteArray("\xac\x20\0\0\0\0", 6);
    }
    void copyData()
    {
        QFETCH(QStringList, params);
        QFETCH(QByteArray, data);
        QCOMPARE(Utils::SingleInstanceCopyData(params), data);
        QStringList back;
        QVERIFY(Utils::ParseSingleInstanceCopyData(data, back));
        QCOMPARE(back, params);
    }

    void malformedCopyDataIsRefused_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("odd size") << QByteArray("a\0\0", 3);
        QTest::newRow("no final NUL") << QByteArray("a\0b\0", 4);
        QTest::newRow("last parameter unterminated") << QByteArray("a\0\0\0b\0\0\0", 8);
    }
    void malformedCopyDataIsRefused()
    {
        QFETCH(QByteArray, data);
        QStringList params;
        QVERIFY(!Utils::ParseSingleInstanceCopyData(data, params));
    }

    void namesFollowTheOverride()
    {
        qputenv("ZOLL_INSTANCE_NAME", "guard_names");
        QCOMPARE(Utils::SingleInstanceMutexName(), QStringLiteral("guard_names_M"));
        QCOMPARE(Utils::SingleInstanceMsgName(), QStringLiteral("guard_names_S"));
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        // In the runtime folder, reached by a short name where it lies deep.
        const QFileInfo socket(Utils::SingleInstanceServerName());
        QCOMPARE(socket.fileName(), QStringLiteral("guard_names_S"));
        QCOMPARE(QFileInfo(socket.path()).canonicalFilePath(), QFileInfo(runtime).canonicalFilePath());
        QCOMPARE(Utils::SingleInstanceLockFile(), runtime + "/guard_names_M.lock");
        qunsetenv("ZOLL_INSTANCE_NAME");
        QCOMPARE(Utils::SingleInstanceMutexName(), QStringLiteral("Tarvo_ZOL_Lumo_BF2584AE-67C7-4BCB-A8C7-10B05ED27F10"));
    }

    // Where the lock lies: the session's runtime folder when it is a real
    // folder of the user's alone, else the private folder when that is;
    // else nowhere, with the private folder's fault (never the temporary
    // folder, never the root).
    void runtimeFolderRule_data()
    {
        using F = Utils::RuntimeFolderFault;
        constexpr uint me = 1000;
        const QString run = QStringLiteral("/run/user/1000");
        const QString own = QStringLiteral("/tmp/zol-runtime-1000");
        const auto fit = [me](const QString& path) { return look(path, 0, true, false, true, me, 0700); };
        const Utils::RuntimeFolderLook unset;
        QTest::addColumn<Utils::RuntimeFolderLook>("session");
        QTest::addColumn<Utils::RuntimeFolderLook>("own");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<F>("fault");
        QTest::newRow("the session's") << fit(run) << fit(own) << run << F::None;
        QTest::newRow("no session's") << unset << fit(own) << own << F::None;
        QTest::newRow("the session's open to others") << look(run, 0, true, false, true, me, 0755) << fit(own) << own
                                                      << F::None;
        QTest::newRow("the session's another's") << look(run, 0, true, false, true, 0, 0700) << fit(own) << own
                                                 << F::None;
        QTest::newRow("the session's a link") << look(run, ELOOP, true, true, false, me, 0777) << fit(own) << own
                                              << F::None;
        QTest::newRow("the session's gone") << look(run, ENOENT, false, false, false, 0, 0) << fit(own) << own
                                            << F::None;
        QTest::newRow("own another's") << unset << look(own, 0, true, false, true, 65534, 0700) << QString()
                                       << F::OtherOwner;
        QTest::newRow("own open to others") << unset << look(own, 0, true, false, true, me, 0755) << QString()
                                            << F::OpenToOthers;
        QTest::newRow("own open to its group") << unset << look(own, 0, true, false, true, me, 0710) << QString()
                                               << F::OpenToOthers;
        QTest::newRow("own a link") << unset << look(own, ELOOP, true, true, false, me, 0777) << QString() << F::Link;
        QTest::newRow("own a file") << unset << look(own, ENOTDIR, true, false, false, me, 0600) << QString()
                                    << F::NotAFolder;
        QTest::newRow("own another's, not opened") << unset << look(own, EACCES, true, false, true, 65534, 0700)
                                                   << QString() << F::OtherOwner;
        QTest::newRow("own a fit folder not opened") << unset << look(own, EIO, true, false, true, me, 0700)
                                                     << QString() << F::Unreachable;
        QTest::newRow("own not made") << unset << look(own, EACCES, false, false, false, 0, 0) << QString()
                                      << F::Unreachable;
        QTest::newRow("both another's") << look(run, 0, true, false, true, 0, 0700)
                                        << look(own, 0, true, false, true, 65534, 0700) << QString() << F::OtherOwner;
    }
    void runtimeFolderRule()
    {
        QFETCH(Utils::RuntimeFolderLook, session);
        QFETCH(Utils::RuntimeFolderLook, own);
        QFETCH(QString, folder);
        QFETCH(Utils::RuntimeFolderFault, fault);
        const Utils::RuntimeFolderChoice choice = Utils::ChooseRuntimeFolder(session, own, 1000);
        QCOMPARE(choice.folder, folder);
        QCOMPARE(choice.fault, fault);
        if (folder.isEmpty())
            QCOMPARE(choice.look.path, own.path);
    }

    // Without a runtime folder of the session the lock and the socket lie in
    // a folder of the user's alone in the system's /tmp (here the test's
    // stand-in), not in the temporary folder (TMPDIR), which may be a share
    // that stops answering.
    void withoutTheSessionsRuntimeFolder_data()
    {
        QTest::addColumn<bool>("unset");
        QTest::addColumn<int>("mode"); // of XDG_RUNTIME_DIR where set
        QTest::newRow("unset") << true << 0;
        QTest::newRow("open to others") << false << 0755;
    }
    void withoutTheSessionsRuntimeFolder()
    {
        QFETCH(bool, unset);
        QFETCH(int, mode);
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString session = temp.filePath(QStringLiteral("run"));
        const QString shared = temp.filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkpath(session) && QDir().mkpath(shared));
        QCOMPARE(::chmod(QFile::encodeName(session).constData(), mode_t(mode)), 0);
        const QString own = shared + QStringLiteral("/zol-runtime-%1").arg(::geteuid());
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray tmp = qgetenv("TMPDIR");
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_RUNTIME_DIR", runtime);
            qputenv("TMPDIR", tmp);
            qunsetenv("ZOL_SHARED_TMP");
            qunsetenv("ZOLL_INSTANCE_NAME");
        });
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        qputenv("ZOL_SHARED_TMP", QFile::encodeName(shared));
        if (unset)
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(session));
        qputenv("ZOLL_INSTANCE_NAME", "guard_own");
        QCOMPARE(Utils::SingleInstanceLockFile(), own + "/guard_own_M.lock");
        QCOMPARE(QFileInfo(Utils::SingleInstanceServerName()).path(), own);
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(own).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);
        QCOMPARE(st.st_uid, ::geteuid());
    }

    // The toolkit reads XDG_RUNTIME_DIR as it starts and, without one, makes
    // its own under TMPDIR (following TMPDIR's links: a share that stopped
    // answering holds it there). Where the session names none, the toolkit
    // is given the lock's folder, and nothing where no folder fits. A folder
    // the session names holds its display's socket and its bus: it stays as
    // given, fit for the lock or not, and the launcher progress finds the
    // bus in it. The processes the program starts get what it was given.
    void runtimeFolderGivenToTheToolkit_data()
    {
        // The session's folder: "unset", "empty", "fit" (0700), "open"
        // (0755, as some systems make it), "open to all" (0777) or "link" (to
        // a fit folder).
        QTest::addColumn<QString>("session");
        QTest::addColumn<bool>("privateTaken"); // by another owner
        QTest::addColumn<QString>("given"); // "session", "private" or "unset"
        QTest::newRow("the session's, fit") << "fit" << false << "session";
        QTest::newRow("none named") << "unset" << false << "private";
        QTest::newRow("named empty") << "empty" << false << "private";
        QTest::newRow("the session's open to others") << "open" << false << "session";
        QTest::newRow("the session's open to all") << "open to all" << false << "session";
        QTest::newRow("the session's a link") << "link" << false << "session";
        QTest::newRow("none named, the private one taken") << "unset" << true << "unset";
    }
    void runtimeFolderGivenToTheToolkit()
    {
        QFETCH(QString, session);
        QFETCH(bool, privateTaken);
        QFETCH(QString, given);
        const passwd* nobody = ::getpwnam("nobody");
        if (privateTaken && (::geteuid() != 0 || !nobody))
            QSKIP("giving a folder to another user (nobody) takes root");
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString real = temp.filePath(QStringLiteral("run"));
        const QString shared = temp.filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkpath(real) && QDir().mkpath(shared));
        const int mode = session == u"open" ? 0755 : session == u"open to all" ? 0777 : 0700;
        QCOMPARE(::chmod(QFile::encodeName(real).constData(), mode_t(mode)), 0);
        QString sessionFolder = real;
        if (session == u"link") {
            sessionFolder = temp.filePath(QStringLiteral("run-link"));
            QVERIFY(QFile::link(real, sessionFolder));
        }
        // The session's bus, where the bus library looks without an address;
        // reached by a short name, as TMPDIR may lie deeper than a socket's
        // path may be long.
        const int folderFd = ::open(QFile::encodeName(real).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(folderFd >= 0);
        const auto closeFolder = qScopeGuard([folderFd] { ::close(folderFd); });
        QLocalServer bus;
        if (session != u"unset" && session != u"empty")
            QVERIFY2(bus.listen(QStringLiteral("/proc/self/fd/%1/bus").arg(folderFd)), qPrintable(bus.errorString()));
        const QString own = shared + QStringLiteral("/zol-runtime-%1").arg(::geteuid());
        if (privateTaken) {
            const QByteArray o = QFile::encodeName(own);
            QCOMPARE(::mkdir(o.constData(), 0700), 0);
            QCOMPARE(::chown(o.constData(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray busAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_RUNTIME_DIR", runtime);
            qputenv("DBUS_SESSION_BUS_ADDRESS", busAddress);
            qunsetenv("ZOL_SHARED_TMP");
        });
        qputenv("ZOL_SHARED_TMP", QFile::encodeName(shared));
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        std::optional<QByteArray> named;
        if (session == u"empty")
            named = QByteArray();
        else if (session != u"unset")
            named = QFile::encodeName(sessionFolder);
        if (named)
            qputenv("XDG_RUNTIME_DIR", *named);
        else
            qunsetenv("XDG_RUNTIME_DIR");

        Utils::ProvideRuntimeFolder();
        const QByteArray expected = given == u"session" ? QFile::encodeName(sessionFolder)
                                    : given == u"private" ? QFile::encodeName(own)
                                                          : QByteArray();
        QCOMPARE(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"), given != u"unset");
        QCOMPARE(qgetenv("XDG_RUNTIME_DIR"), expected);
        QCOMPARE(LauncherEntryProgress::SessionBusAvailable(), bus.isListening());
        // What a started process gets: the session's, or none.
        QByteArrayList childs;
        for (const QByteArray& entry : platform::childEnvironment())
            if (entry.startsWith("XDG_RUNTIME_DIR="))
                childs << entry.mid(int(qstrlen("XDG_RUNTIME_DIR=")));
        QCOMPARE(childs, named ? QByteArrayList{*named} : QByteArrayList());
    }

    // Without the session's runtime folder, what another user made of the
    // private folder's name (or of the toolkit's runtime folder in TMPDIR)
    // neither moves the lock into TMPDIR or the root nor ends the start in
    // silence: each start says why in a box and goes on. A private folder
    // that is fit holds the lock, and a second start hands over.
    void privateFolderTaken_data()
    {
        QTest::addColumn<QString>("taken");
        QTest::newRow("made by the start") << QString();
        QTest::newRow("another owner's") << QStringLiteral("other");
        QTest::newRow("open to others") << QStringLiteral("open");
        QTest::newRow("a link in its place") << QStringLiteral("link");
        QTest::newRow("the toolkit's fallback taken too") << QStringLiteral("other+toolkit");
    }
    void privateFolderTaken()
    {
        QFETCH(QString, taken);
        const passwd* nobody = ::getpwnam("nobody");
        if (taken.startsWith(QLatin1String("other")) && (::geteuid() != 0 || !nobody))
            QSKIP("giving a folder to another user (nobody) takes root");
        QTemporaryDir shared; // the system's /tmp as the start finds it
        QTemporaryDir tmp;    // the temporary folder (TMPDIR)
        QVERIFY(shared.isValid() && tmp.isValid());
        const QString own = shared.filePath(QStringLiteral("zol-runtime-%1").arg(::geteuid()));
        const QString elsewhere = shared.filePath(QStringLiteral("elsewhere"));
        const QString toolkit = tmp.filePath(QStringLiteral("runtime-") + nameOf(::geteuid()));
        const QByteArray o = QFile::encodeName(own);
        QString why;
        if (taken.startsWith(QLatin1String("other"))) {
            QCOMPARE(::mkdir(o.constData(), 0700), 0);
            QCOMPARE(::chown(o.constData(), nobody->pw_uid, nobody->pw_gid), 0);
            why = QStringLiteral("The folder belongs to another user, nobody (mode 0700).");
        } else if (taken == QLatin1String("open")) {
            QCOMPARE(::mkdir(o.constData(), 0700), 0);
            QCOMPARE(::chmod(o.constData(), 0755), 0);
            why = QStringLiteral("The folder is open to other users (owner %1, mode 0755).").arg(nameOf(::geteuid()));
        } else if (taken == QLatin1String("link")) {
            // To a folder of the user's alone: a link is refused all the same.
            QCOMPARE(::mkdir(QFile::encodeName(elsewhere).constData(), 0700), 0);
            QVERIFY(QFile::link(elsewhere, own));
            why = QStringLiteral("A link made by %1 stands in place of the folder.").arg(nameOf(::geteuid()));
        }
        if (taken.endsWith(QLatin1String("toolkit"))) {
            const QByteArray t = QFile::encodeName(toolkit);
            QCOMPARE(::mkdir(t.constData(), 0700), 0);
            QCOMPARE(::chown(t.constData(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        const QStringList sharedBefore = contents(shared.path());
        const QStringList tmpBefore = contents(tmp.path());

        const QString instance = QStringLiteral("guard_taken");
        const QStringList env{QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("ZOL_SHARED_TMP=") + shared.path(),
                              QStringLiteral("TMPDIR=") + tmp.path()};
        Probe first(instance, env);
        first.start();
        Probe second(instance, env);
        if (taken.isEmpty()) {
            QVERIFY2(first.waitFor(QStringLiteral("LISTENING")), qPrintable(first.lines().join(QLatin1Char('\n'))));
            QCOMPARE(QFileInfo(own).permissions() & 0x0077, QFileDevice::Permissions());
            QVERIFY(QFileInfo::exists(own + QLatin1Char('/') + instance + QStringLiteral("_M.lock")));
            second.start({QStringLiteral("handed")});
            QVERIFY(second.finish());
            QCOMPARE(second.lines(), QStringList{"OTHER"});
            QVERIFY(first.waitFor(QStringLiteral("PARAMS:handed")));
            QVERIFY(boxLines(first).isEmpty());
            QVERIFY(first.stop());
        } else {
            // Neither start ends: each tells why and runs, beside the other.
            QVERIFY2(first.waitFor(QStringLiteral("UNGUARDED")), qPrintable(first.lines().join(QLatin1Char('\n'))));
            second.start({QStringLiteral("beside")});
            QVERIFY2(second.waitFor(QStringLiteral("UNGUARDED")), qPrintable(second.lines().join(QLatin1Char('\n'))));
            for (Probe* p : {&first, &second}) {
                QCOMPARE(boxLines(*p), unguardedBox(own, why));
                QVERIFY(p->lines().contains(QStringLiteral("FIRST")));
            }
            QVERIFY(second.stop());
            QVERIFY(first.stop());
            // Nothing of the guard anywhere: not in what was taken, not in
            // TMPDIR, not at the root.
            QCOMPARE(contents(shared.path()), sharedBefore);
            QCOMPARE(contents(tmp.path()), tmpBefore);
            QVERIFY(!QFileInfo::exists(QLatin1Char('/') + instance + QStringLiteral("_M.lock")));
            QVERIFY(!QFileInfo::exists(QLatin1Char('/') + instance + QStringLiteral("_S")));
        }
    }

    // A lock file the disk refuses (a full share: the file is made, its bytes
    // are not) is told with the disk's own reason, not with what the calls
    // after the refusal left in errno (a close the share interrupted, retried);
    // the start goes on without the guard and leaves nothing in the folder.
    void refusedLockIsToldWithItsReason()
    {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        const QStringList before = contents(folder);
        Probe first(QStringLiteral("guard_full"), {QStringLiteral("ZOLL_PROBE_FULL_DISK=1")});
        first.start();
        QVERIFY2(first.waitFor(QStringLiteral("UNGUARDED")), qPrintable(first.lines().join(QLatin1Char('\n'))));
        QCOMPARE(boxLines(first),
                 QStringList({"BOX| Unable to keep Tarvo ZOL Lumo to one instance: its lock cannot be made in the folder "
                                  + folder + ". ",
                              "BOX|", "BOX| Details: " + QString::fromLocal8Bit(std::strerror(ENOSPC)) + ' ', "BOX|",
                              "BOX| Tarvo ZOL Lumo goes on without it: another start will not find this one, and may "
                              "run beside it. "}));
        QVERIFY(first.stop());
        QCOMPARE(contents(folder), before);
    }

    // However deep the runtime folder (a socket's path holds 107 bytes), the
    // socket lies in it, a second start reaches the first through it, and
    // it goes when the first ends.
    void handOverInADeepRuntimeFolder_data()
    {
        QTest::addColumn<QString>("instance");
        QTest::newRow("the program's name") << QString();
        QTest::newRow("a short name") << QStringLiteral("guard_deep");
        QTest::newRow("a name too long for a socket") << QString(110, QLatin1Char('g'));
    }
    void handOverInADeepRuntimeFolder()
    {
        QFETCH(QString, instance);
        QTemporaryDir base;
        QVERIFY(base.isValid());
        QString deep = base.path();
        while (QFile::encodeName(deep).size() < 150)
            deep += QLatin1Char('/') + QString(40, QLatin1Char('d'));
        QVERIFY(QDir().mkpath(deep));
        QVERIFY(QFile::setPermissions(deep, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const auto restore = qScopeGuard([&runtime] {
            qputenv("XDG_RUNTIME_DIR", runtime);
            qunsetenv("ZOLL_INSTANCE_NAME");
        });
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(deep));
        qputenv("ZOLL_INSTANCE_NAME", instance.toUtf8());
        const QString socketName = Utils::SingleInstanceServerName();
        QVERIFY2(QFile::encodeName(socketName).size() <= 107, qPrintable(socketName));
        const QString socketFile = deep + QLatin1Char('/') + QFileInfo(socketName).fileName();

        const QStringList env{QStringLiteral("XDG_RUNTIME_DIR=") + deep};
        Probe first(instance, env);
        first.start();
        QVERIFY2(first.waitFor(QStringLiteral("LISTENING")), qPrintable(first.lines().join(QLatin1Char('\n'))));
        QVERIFY(QFileInfo(socketFile).exists());

        Probe second(instance, env);
        second.start({QStringLiteral("deep")});
        QVERIFY(second.finish());
        QCOMPARE(second.lines(), QStringList{"OTHER"});
        QVERIFY(first.waitFor(QStringLiteral("PARAMS:deep")));
        QVERIFY(first.stop());
        QVERIFY(!QFileInfo::exists(socketFile));
        QVERIFY(!QFileInfo::exists(deep + QLatin1Char('/') + QFileInfo(Utils::SingleInstanceLockFile()).fileName()));
    }

    // Whatever else connects to the socket gets no answer that means
    // anything, and the main form is not asked.
    void foreignDataIsNotHandedOn_data()
    {
        QTest::addColumn<QByteArray>("message");
        auto le = [](quint32 v) { QByteArray b(4, '\0'); qToLittleEndian(v, b.data()); return b; };
        QTest::newRow("wrong tag") << le(0x4C4C4F5Au) + le(2) + QByteArray("\0\0", 2);
        QTest::newRow("oversized") << le(Utils::SingleInstanceTag) + le(0x7FFFFFFFu);
        QTest::newRow("odd size") << le(Utils::SingleInstanceTag) + le(3) + QByteArray("a\0\0", 3);
        QTest::newRow("unterminated") << le(Utils::SingleInstanceTag) + le(4) + QByteArray("a\0b\0", 4);
    }
    void foreignDataIsNotHandedOn()
    {
        QFETCH(QByteArray, message);
        qputenv("ZOLL_INSTANCE_NAME", "guard_foreign");
        int calls = 0;
        SingleInstanceServer server([&calls](const QStringList&) { ++calls; return Utils::SingleInstanceActivated; });
        QVERIFY(server.listen());
        QLocalSocket client;
        client.connectToServer(Utils::SingleInstanceServerName());
        qunsetenv("ZOLL_INSTANCE_NAME");
        QVERIFY(client.waitForConnected(30000));
        client.write(message);
        QTRY_VERIFY_WITH_TIMEOUT(client.bytesAvailable() >= 4 || client.state() == QLocalSocket::UnconnectedState, 30000);
        QCOMPARE(client.read(4), QByteArray(4, '\0'));
        QCOMPARE(calls, 0);
    }

    void handOverWithinOneProcess()
    {
        qputenv("ZOLL_INSTANCE_NAME", "guard_inproc");
        QStringList received;
        SingleInstanceServer server([&received](const QStringList& p) { received = p; return Utils::SingleInstanceBusy; });
        QVERIFY(server.listen());
        QLocalSocket client;
        client.connectToServer(Utils::SingleInstanceServerName());
        qunsetenv("ZOLL_INSTANCE_NAME");
        QVERIFY(client.waitForConnected(30000));
        const QByteArray data = Utils::SingleInstanceCopyData({QStringLiteral("/d/a b.zol"), QStringLiteral("-x")});
        QByteArray message(8, '\0');
        qToLittleEndian(Utils::SingleInstanceTag, message.data());
        qToLittleEndian(quint32(data.size()), message.data() + 4);
        // In two pieces: the server waits for the whole hand-over.
        client.write(message + data.left(5));
        client.flush();
        QTest::qWait(50);
        QVERIFY(received.isEmpty());
        client.write(data.mid(5));
        QTRY_VERIFY_WITH_TIMEOUT(client.bytesAvailable() >= 4, 30000);
        QCOMPARE(qFromLittleEndian<qint32>(client.read(4).constData()), Utils::SingleInstanceBusy);
        QCOMPARE(received, QStringList({"/d/a b.zol", "-x"}));
    }

    void secondStartHandsOverAndEnds()
    {
        Probe first(QStringLiteral("guard_handover"));
        first.start();
        QVERIFY(first.waitFor(QStringLiteral("LISTENING")));

        Probe second(QStringLiteral("guard_handover"));
        second.start({QStringLiteral("a"), QStringLiteral("bc")});
        QVERIFY(second.finish());
        QCOMPARE(second.lines(), QStringList{"OTHER"});
        QVERIFY(first.waitFor(QStringLiteral("PARAMS:a|bc")));

        // A start without parameters hands over an empty list.
        Probe third(QStringLiteral("guard_handover"));
        third.start();
        QVERIFY(third.finish());
        QCOMPARE(third.lines(), QStringList{"OTHER"});
        QVERIFY(first.waitFor(QStringLiteral("PARAMS:")));

        QVERIFY(first.stop());
        // Once the first has ended, the next start is the only instance.
        Probe next(QStringLiteral("guard_handover"));
        next.start();
        QVERIFY(next.waitFor(QStringLiteral("LISTENING")));
        QVERIFY(next.stop());
    }

    void busyFirstInstanceShowsTheBusyBox()
    {
        Probe first(QStringLiteral("guard_busy"), {QStringLiteral("ZOLL_PROBE_BUSY=1")});
        first.start();
        QVERIFY(first.waitFor(QStringLiteral("LISTENING")));

        Probe second(QStringLiteral("guard_busy"));
        second.start({QStringLiteral("x")});
        QVERIFY(second.finish());
        QCOMPARE(boxLines(second), kBusyBox);
        QVERIFY(second.lines().contains(QStringLiteral("OTHER")));
        QVERIFY(first.waitFor(QStringLiteral("PARAMS:x")));
        QVERIFY(first.stop());
    }

    // The first instance holds its lock but has no main form yet: a second
    // start finds nobody to talk to and ends silently.
    void firstWithoutMainFormEndsTheSecondSilently()
    {
        Probe first(QStringLiteral("guard_early"), {QStringLiteral("ZOLL_PROBE_NO_SERVER=1")});
        first.start();
        QVERIFY(first.waitFor(QStringLiteral("LOCKED")));
        Probe second(QStringLiteral("guard_early"));
        second.start({QStringLiteral("a")});
        QVERIFY(second.finish());
        QCOMPARE(second.lines(), QStringList{"OTHER"});
        QVERIFY(first.stop());
    }

    // A crashed first instance leaves its lock file and its socket behind;
    // neither may keep the program from starting again.
    void lockOfAKilledInstanceDoesNotBlock()
    {
        qputenv("ZOLL_INSTANCE_NAME", "guard_killed");
        const QString lockFile = Utils::SingleInstanceLockFile();
        const QString socketFile = Utils::SingleInstanceServerName();
        qunsetenv("ZOLL_INSTANCE_NAME");
        {
            Probe crashed(QStringLiteral("guard_killed"));
            crashed.start();
            QVERIFY(crashed.waitFor(QStringLiteral("LISTENING")));
            crashed.killHard();
        }
        QVERIFY(QFile::exists(lockFile));
        QVERIFY(QFileInfo::exists(socketFile));

        Probe restarted(QStringLiteral("guard_killed"));
        restarted.start();
        QVERIFY(restarted.waitFor(QStringLiteral("LISTENING")));
        QVERIFY(restarted.lines().contains(QStringLiteral("FIRST")));

        Probe second(QStringLiteral("guard_killed"));
        second.start({QStringLiteral("again")});
        QVERIFY(second.finish());
        QCOMPARE(second.lines(), QStringList{"OTHER"});
        QVERIFY(restarted.waitFor(QStringLiteral("PARAMS:again")));
        QVERIFY(restarted.stop());
        QVERIFY(!QFile::exists(lockFile));
    }

    // A first instance that has run for hours still holds its lock: only a
    // lock whose process has gone is taken over.
    void oldLockOfARunningInstanceHolds()
    {
        qputenv("ZOLL_INSTANCE_NAME", "guard_old");
        const QString lockFile = Utils::SingleInstanceLockFile();
        qunsetenv("ZOLL_INSTANCE_NAME");
        Probe first(QStringLiteral("guard_old"));
        first.start();
        QVERIFY(first.waitFor(QStringLiteral("LISTENING")));
        QFile f(lockFile);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-6 * 3600), QFileDevice::FileModificationTime));
        f.close();

        Probe second(QStringLiteral("guard_old"));
        second.start();
        QVERIFY(second.finish());
        QCOMPARE(second.lines(), QStringList{"OTHER"});
        QVERIFY(first.stop());
    }

    // Only one of many simultaneous starts becomes the first instance.
    void simultaneousStartsGiveOneFirst()
    {
        std::vector<std::unique_ptr<Probe>> probes;
        for (int n = 0; n < 6; ++n) {
            probes.push_back(std::make_unique<Probe>(QStringLiteral("guard_race"), QStringList{QStringLiteral("ZOLL_PROBE_NO_SERVER=1")}));
            probes.back()->start();
        }
        int firsts = 0, others = 0;
        for (auto& p : probes) {
            QVERIFY(p->waitForAny({QStringLiteral("LOCKED"), QStringLiteral("OTHER")}));
            const QStringList l = p->lines();
            firsts += l.contains(QStringLiteral("FIRST")) ? 1 : 0;
            others += l.contains(QStringLiteral("OTHER")) ? 1 : 0;
        }
        QCOMPARE(firsts, 1);
        QCOMPARE(others, 5);
        for (auto& p : probes)
            if (p->lines().contains(QStringLiteral("FIRST")))
                QVERIFY(p->stop());
    }
};

QTEST_GUILESS_MAIN(TestGuard)
#include "tst_guard.moc"
