// A folder that stops answering in the middle of a run, on the test's own
// FUSE file system: the Output File's folder while the server writes it, the
// Data Source File's while its private copy is made. Each ends within the
// stall time (the waiting time for a server waiting for the disk) with a
// failure naming the file's folder, or at once on Cancel;
// the windows' events are handled all along; a server the kernel holds is let
// go and put on record, and swept once it has died.
#include "../EventGapProbe.h"
#include "LoBackend.h"
#include "LoCall.h"
#include "LoLeftovers.h"
#include "LoSpare.h"
#include "MachineKeys.h"
#include "Progress.h"
#include "XLFailures.h"
#include "child_lines.h"
#include "lo_fixtures.h"
#include "stall_fs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <dlfcn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kStallMs = 3000;
constexpr int kStartMs = 120000;

QStringList tempEntries(const QString& pattern)
{
    return QDir::temp().entryList(QStringList{pattern}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The user profile a server was started on, from its command line.
QByteArray profileOf(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& arg : f.readAll().split('\0'))
        if (arg.startsWith("-env:UserInstallation="))
            return arg;
    return {};
}

// Whether the profile folder `dir`, the first of its kind, is free for
// another server.
bool profileFree(const QString& dir)
{
    return lo::ProfileHold::acquire(dir).dir == dir;
}

// Stops a server and waits until every thread of it has stopped: a thread
// still running may answer one more request.
bool stopWholly(pid_t pid)
{
    if (::kill(pid, SIGSTOP) != 0)
        return false;
    return QTest::qWaitFor(
        [pid] {
            const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
            const QStringList ids = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            for (const QString& t : ids) {
                QFile f(tasks.filePath(t + QStringLiteral("/stat")));
                if (!f.open(QIODevice::ReadOnly))
                    return false;
                const QByteArray stat = f.readAll();
                if (stat.mid(stat.lastIndexOf(')') + 2, 1) != "T")
                    return false;
            }
            return !ids.isEmpty();
        },
        10000);
}

// A disk so busy that each change to a folder waits on the file system's
// journal: while on, every making or removal of the layer's private copies
// of workbooks (their folders, their files) waits this long, whichever thread
// makes it. The calls below stand in for the C library's in this program.
std::atomic<int> g_copyChangeMs{0};

void waitIfCopy(const char* path)
{
    const int ms = g_copyChangeMs.load();
    if (ms > 0 && path && std::strstr(path, "/zol-workbook-"))
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

template <class Call>
Call libraryCall(const char* name)
{
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int mkdir(const char* path, mode_t mode) noexcept
{
    static const auto call = libraryCall<int (*)(const char*, mode_t)>("mkdir");
    waitIfCopy(path);
    return call(path, mode);
}

extern "C" int rmdir(const char* path) noexcept
{
    static const auto call = libraryCall<int (*)(const char*)>("rmdir");
    waitIfCopy(path);
    return call(path);
}

extern "C" int unlink(const char* path) noexcept
{
    static const auto call = libraryCall<int (*)(const char*)>("unlink");
    waitIfCopy(path);
    return call(path);
}

class TstLoStuck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        m_fixtures = lofix::fixturesMade(m_tmp.filePath("fixtures"));
        QVERIFY(QFileInfo::exists(m_fixtures + "/tasks.xlsx"));
        lo::setStallTimeoutMs(kStallMs);
    }
    void init() { Progress::form().SetCancelled(false); }
    void cleanupTestCase()
    {
        lo::setStallTimeoutMs(0);
        Progress::form().SetCancelled(false);
    }

    // The folder stops answering for the Output File (the server writes it,
    // and is held by it) or for the Data Source File (we copy it); the run
    // waits for the stall time, or Cancel is pressed once the work waits on
    // the folder.
    void folderStopsAnswering_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("Output File, waited for") << "output" << false;
        QTest::newRow("Output File, cancelled") << "output" << true;
        QTest::newRow("Data Source File, waited for") << "source" << false;
        QTest::newRow("Data Source File, cancelled") << "source" << true;
    }
    void folderStopsAnswering()
    {
        QFETCH(QString, file);
        QFETCH(bool, cancel);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u',');
        const QString backing = m_tmp.filePath(tag + "-backing");
        const QString share = m_tmp.filePath(tag + "-share");
        lofix::StallFs fs(backing, share);
        if (!fs.isMounted())
            QSKIP(qPrintable(fs.whyNot()));
        const QString source = share + "/tasks.xlsx";
        const QString output = share + "/report.xlsx";
        QVERIFY(QFile::copy(m_fixtures + "/tasks.xlsx", source));
        {
            QFile old(output);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the earlier report");
        }

        lo::Backend b;
        b.start();
        const pid_t first = b.serverPid();
        const QByteArray firstProfile = profileOf(first);
        QVERIFY(!firstProfile.isEmpty());
        if (file == "output")
            b.openWorkbook(m_fixtures + "/tasks.xlsx", QString(), QString(), true);
        fs.stall();
        // Who waits on the folder: the server writing the Output File, our
        // own process copying the Data Source File (a copy of this one).
        const auto held = [&] { return file == "output" ? fs.holds(first) : fs.holdsChildOf(::getpid()); };
        probe::EventGapProbe gaps;
        gaps.start();
        QElapsedTimer sinceCancel;
        QTimer cancelOnceHeld;
        if (cancel) {
            cancelOnceHeld.setInterval(10);
            QObject::connect(&cancelOnceHeld, &QTimer::timeout, [&] {
                if (!held())
                    return;
                cancelOnceHeld.stop();
                sinceCancel.start();
                Progress::form().SetCancelled(true);
            });
            cancelOnceHeld.start();
        }
        QElapsedTimer t;
        t.start();
        bool aborted = false;
        XLErrorKind kind = XLErrorKind::Other;
        QString message;
        try {
            if (file == "output")
                b.saveAs(output, XLSaveFormat::Xlsx);
            else
                b.openWorkbook(source, QString(), QString(), true);
            QFAIL("the work on a folder that stopped answering went through");
        } catch (const OperationAborted&) {
            aborted = true;
        } catch (const XLError& e) {
            kind = e.kind();
            message = e.message();
        }
        const qint64 took = t.elapsed();
        gaps.stop();
        const qint64 longestGap = gaps.longestGapMs();
        Progress::form().SetCancelled(false);
        qInfo("ended after %lld ms, longest gap between events %lld ms", took, longestGap);
        QVERIFY2(held(), "the work never waited on the folder");
        if (cancel) {
            // Aborted by the Cancel, not failed by the stall verdict; and
            // well before the stall time had passed again.
            QVERIFY(aborted);
            QVERIFY2(sinceCancel.elapsed() < kStallMs, qPrintable(QString::number(sinceCancel.elapsed())));
        } else {
            QVERIFY2(!aborted, "aborted without a Cancel");
            QCOMPARE(kind, XLErrorKind::FolderStuck);
            QVERIFY2(message.contains(file == "output" ? output : source), qPrintable(message));
            // Ended by the stall verdict, or by the waiting one should the
            // server wait for the disk meanwhile (a margin for a loaded machine).
            QVERIFY2(took < lo::waitingTimeoutMs() + 10000, qPrintable(QString::number(took)));
            // What the run shows: the file's folder named, no office text.
            XLFailureContext c;
            c.wbLabel = file == "output" ? "Template File" : "Data Source File";
            c.wbFileName = file == "output" ? m_fixtures + "/tasks.xlsx" : source;
            c.newLabel = file == "output" ? "Output File" : QString();
            c.newFileName = file == "output" ? output : QString();
            bool used = false;
            const QStringList lines = XLFailureLines(file == "output" ? XLOp::SaveAs : XLOp::OpenWorkbook, c, kind,
                                                     message, &used);
            QVERIFY(used);
            QVERIFY2(lines.contains(file == "output" ? "The folder of the Output File stopped answering."
                                                     : "The folder of the Data Source File stopped answering."),
                     qPrintable(lines.join('|')));
        }
        // The window's thread was never held for the wait (that would be a
        // gap as long as the stall time); a loaded machine delays events a
        // little.
        QVERIFY2(longestGap < kStallMs / 2, qPrintable(QString::number(longestGap)));

        // The server is ended without the quit's wait for an answer (15 s),
        // however it is held.
        t.restart();
        b.quit();
        QVERIFY2(t.elapsed() < 10000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(b.serverPid(), -1);

        // The server that waited on the folder stands after its quit, held by
        // the kernel, and meanwhile a new start goes on another profile: one on
        // the held server's would hand itself over to it and wait with it. A
        // server the folder never held has ended.
        if (file == "output") {
            QVERIFY2(!lo::processEnded(first), "the server held by the folder ended");
            t.restart();
            try {
                b.start();
            } catch (const XLError& e) {
                QFAIL(qPrintable(QStringLiteral("no server after %1 ms: %2").arg(t.elapsed()).arg(e.message())));
            }
            // Not handed over to the held server to wait with it until the
            // start's bound (90 s).
            QVERIFY2(t.elapsed() < 60000, qPrintable(QString::number(t.elapsed())));
            QVERIFY(b.serverPid() > 0);
            QVERIFY(profileOf(b.serverPid()) != firstProfile);
            b.quit();
        } else {
            QVERIFY(lo::processEnded(first));
        }

        // Once the share lets go, what a held server left is swept.
        fs.release();
        QTRY_VERIFY_WITH_TIMEOUT((lo::sweepLeftovers(), tempEntries("zol-abandoned-*").isEmpty()), 20000);
        QCOMPARE(lofix::digest(backing + "/report.xlsx"),
                 QCryptographicHash::hash("the earlier report", QCryptographicHash::Sha256));
    }

    // A server is dropped while it holds a file open on a share that stopped
    // answering: killed, it cannot die (its last close of the file waits on
    // the share), and it is let go. Whichever way it is dropped, its profile
    // is not free for as long as its process exists, and is once the share
    // lets it die.
    void profileHeldWhileServerStands_data()
    {
        QTest::addColumn<QString>("drop");
        QTest::newRow("quit") << "quit";
        QTest::newRow("failed start") << "failed start";
        QTest::newRow("Cancel during a take-over") << "take-over";
        QTest::newRow("keeper's end") << "keeper";
    }
    void profileHeldWhileServerStands()
    {
        QFETCH(QString, drop);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u'\'');
        const QString backing = m_tmp.filePath(tag + "-backing");
        const QString share = m_tmp.filePath(tag + "-share");
        lofix::StallFs fs(backing, share);
        if (!fs.isMounted())
            QSKIP(qPrintable(fs.whyNot()));
        // The server is started by a script that opens a file of the share
        // for it (inherited, and open for as long as it runs) and tells its
        // process id once it has.
        const QString started = m_tmp.filePath(tag + "-started");
        const QString program = m_tmp.filePath(tag + "-office");
        {
            QFile script(program);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write(QStringLiteral("#!/bin/sh\nexec 9>>'%1/held'\necho $$ >'%2'\nexec '%3' \"$@\"\n")
                             .arg(share, started, platform::sofficePath())
                             .toLocal8Bit());
            script.close();
            QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
        }
        const auto startedPid = [&] {
            QFile f(started);
            return f.open(QIODevice::ReadOnly) ? pid_t(f.readAll().trimmed().toInt()) : pid_t(-1);
        };
        lo::BackendOptions o;
        o.program = program;
        o.profileDir = m_tmp.filePath(tag + "-profile");
        o.quitTimeoutMs = 2000;
        // Its bound lets a loaded machine get the server this far, and
        // comes before the start's idle bound would.
        if (drop == "failed start")
            o.connectTimeoutMs = lo::kStartIdleMs - 1000;
        o.spare = drop == "take-over" || drop == "keeper";
        auto b = std::make_unique<lo::Backend>(o);

        // The server, and the profile on its command line (gone from there
        // once it is ending).
        pid_t server = -1;
        QByteArray profile;
        if (drop == "quit") {
            b->start();
            server = b->serverPid();
            profile = profileOf(server);
            fs.stall();
            b->quit();
            QCOMPARE(b->serverPid(), -1);
        } else if (drop == "failed start") {
            // Stopped once its script has opened the share's file, the server
            // does not answer within the start's bound.
            QTimer stop;
            stop.setInterval(10);
            QObject::connect(&stop, &QTimer::timeout, [&] {
                if (startedPid() <= 0)
                    return;
                // The script has told its id, but on a busy machine it may
                // not yet have become the office.
                if (profileOf(startedPid()).isEmpty())
                    return;
                stop.stop();
                server = startedPid();
                profile = profileOf(server);
                fs.stall();
                ::kill(server, SIGSTOP);
            });
            stop.start();
            try {
                b->start();
                QFAIL("started");
            } catch (const XLError& e) {
                QCOMPARE(e.message(), lo::startLateText(o.connectTimeoutMs));
            }
        } else {
            QVERIFY(b->waitSpareReady(kStartMs));
            server = b->sparePid();
            profile = profileOf(server);
            if (drop == "take-over") {
                // The spare does not answer at once, and Cancel is pressed
                // while it is waited for: once the start has taken it over
                // (the keeper holds none then), whatever the start's earlier
                // steps took on a busy machine.
                QVERIFY(stopWholly(server));
                fs.stall();
                QTimer takenOver;
                takenOver.setInterval(10);
                QObject::connect(&takenOver, &QTimer::timeout, [&] {
                    if (b->sparePid() == -1) {
                        takenOver.stop();
                        Progress::form().SetCancelled(true);
                    }
                });
                takenOver.start();
                QVERIFY_THROWS_EXCEPTION(OperationAborted, b->start());
                QVERIFY2(!takenOver.isActive(), "the start ended before it took the spare over");
                Progress::form().SetCancelled(false);
                QCOMPARE(b->sparePid(), -1); // taken over, not left with the keeper
            } else {
                fs.stall();
                b.reset();
            }
        }
        QVERIFY(server > 0);
        QCOMPARE(profile, "-env:UserInstallation=" + QUrl::fromLocalFile(o.profileDir).toEncoded());

        QVERIFY2(fs.holds(server), "the server was not held by the share");
        QVERIFY(!lo::processEnded(server));
        QVERIFY2(!profileFree(o.profileDir), "the profile was freed while its server stands");

        fs.release();
        QTRY_VERIFY_WITH_TIMEOUT(lo::processEnded(server), 10000);
        QVERIFY(profileFree(o.profileDir));
        b.reset();
        QTRY_VERIFY_WITH_TIMEOUT((lo::sweepLeftovers(), tempEntries("zol-abandoned-*").isEmpty()), 20000);
    }

    // A workbook loaded read-only from its private copy, then closed, on a
    // disk that holds each change to the copy's folder: the windows' events
    // are handled all along, and the copy is gone all the same.
    void workbookCopyOnABusyDisk()
    {
        lo::Backend b;
        b.start();
        const QStringList before = tempEntries(QStringLiteral("zol-workbook-*"));
        probe::EventGapProbe gaps;
        {
            g_copyChangeMs = 600;
            const auto normal = qScopeGuard([] { g_copyChangeMs = 0; });
            gaps.start();
            b.openWorkbook(m_fixtures + "/tasks.xlsx", QString(), QString(), true);
            QCOMPARE(tempEntries(QStringLiteral("zol-workbook-*")).size(), before.size() + 1);
            b.closeWorkbook(false);
            gaps.stop();
        }
        QVERIFY2(gaps.longestGapMs() < 300, qPrintable(gaps.describe()));
        QCOMPARE(tempEntries(QStringLiteral("zol-workbook-*")), before);
        b.quit();
    }

    // The keeper ended while its spare's start has not spawned the server
    // yet (held on the way by its profile's lock on a share that stopped
    // answering): once the share lets go, the start goes on (the keeper's
    // end does not wait it out) and gives up before it makes anything in the
    // temporary folder or spawns anything. No server is spawned once the end
    // has begun, and none is left.
    void keeperEndedBeforeItsSpareSpawned()
    {
        const QString backing = m_tmp.filePath("keeper-backing");
        const QString share = m_tmp.filePath("keeper-share");
        lofix::StallFs fs(backing, share);
        if (!fs.isMounted())
            QSKIP(qPrintable(fs.whyNot()));
        lo::Office::localContext(platform::sofficePath()); // the start need not wait for it
        // Each server's start makes its temporary folder in the temporary
        // folder just before it spawns the server.
        const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        QVERIFY(watch >= 0);
        const auto closeWatch = qScopeGuard([&] { ::close(watch); });
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(QDir::tempPath()).constData(), IN_CREATE) >= 0);

        fs.stall();
        lo::OfficeOptions o;
        o.program = platform::sofficePath();
        o.profileDir = share + "/profile";
        auto keeper = std::make_unique<lo::SpareKeeper>(o);
        keeper->prepare();
        QTRY_VERIFY2_WITH_TIMEOUT(fs.holds(::getpid()), "the start was never held by its profile", 10000);

        // The share lets go once the end has begun: once this thread sleeps
        // in the keeper's end, the give-up flag set before it.
        const pid_t self = pid_t(::gettid());
        const pid_t daemon = pid_t(fs.daemonPid());
        std::thread releaser([self, daemon] {
            const QString stat = QStringLiteral("/proc/self/task/%1/stat").arg(self);
            for (;;) {
                QFile f(stat);
                if (!f.open(QIODevice::ReadOnly))
                    return;
                const QByteArray s = f.readAll();
                if (s.mid(s.lastIndexOf(')') + 2, 1) == "S")
                    break;
                QThread::msleep(1);
            }
            ::kill(daemon, SIGKILL);
        });
        QElapsedTimer ending;
        ending.start();
        keeper.reset();
        const qint64 endedMs = ending.elapsed();
        releaser.join();
        QVERIFY2(endedMs < lo::SpareKeeper::kEndMs, qPrintable(QString::number(endedMs)));

        QStringList made;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
            for (char* p = buffer; p < buffer + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
                made << QString::fromLocal8Bit(reinterpret_cast<inotify_event*>(p)->name);
        QVERIFY2(made.filter(QRegularExpression("^zol-(office|profile)-")).isEmpty(), qPrintable(made.join('|')));
        QVERIFY(serversOn(o.profileDir).isEmpty());
    }

    // The program's end after a save whose folder stopped answering: the
    // save fails with its true message, and the program (here a process of
    // the test's: a backend with a spare, ended as the program ends it) then
    // ends within seconds, however long the share holds what it holds. No
    // server of it is left once the share lets go of the one it held.
    void endAfterSaveToShareThatStoppedAnswering()
    {
        const QString backing = m_tmp.filePath("end-backing");
        const QString share = m_tmp.filePath("end-share");
        lofix::StallFs fs(backing, share);
        if (!fs.isMounted())
            QSKIP(qPrintable(fs.whyNot()));
        const QString output = share + "/report.xlsx";
        {
            QFile old(output);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the earlier report");
        }
        const QString profile = m_tmp.filePath("end-profile");

        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QCoreApplication::applicationFilePath(),
                      {"--save-and-end", m_fixtures + "/tasks.xlsx", output, profile});
        QVERIFY(program.waitForStarted());
        QStringList said;
        const auto waitFor = [&](const QString& word) { return lofix::waitForLine(program, said, word, kStartMs); };
        QVERIFY(waitFor("ready"));
        QVERIFY2(said.contains("ready"), qPrintable(said.join('|')));
        const pid_t server = pid_t(said.filter("server ").value(0).mid(7).toInt());
        QVERIFY(server > 0);
        fs.stall();
        program.write("save\n");
        QVERIFY(waitFor("ending"));
        const QString failed = said.filter(QRegularExpression("^failed ")).value(0);
        QVERIFY2(failed.startsWith(QStringLiteral("failed %1 ").arg(int(XLErrorKind::FolderStuck)))
                     && failed.contains(output),
                 qPrintable(said.join('|')));
        QVERIFY2(fs.holds(server), "the server never waited on the folder");
        QElapsedTimer t;
        t.start();
        const bool ended = program.waitForFinished(20000);
        const qint64 took = t.elapsed();
        qInfo("the program ended %lld ms after its end began", took);
        QVERIFY2(ended, "the program did not end while the share held what it held");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(took < 5000, qPrintable(QString::number(took)));

        fs.release();
        QTRY_VERIFY_WITH_TIMEOUT(serversOn(profile).isEmpty(), 10000);
        QVERIFY(lo::processEnded(server));
        QCOMPARE(lofix::digest(backing + "/report.xlsx"),
                 QCryptographicHash::hash("the earlier report", QCryptographicHash::Sha256));
    }

private:
    // The processes started on a profile folder whose path begins `profile`.
    static QList<pid_t> serversOn(const QString& profile)
    {
        QList<pid_t> found;
        const QByteArray prefix = "-env:UserInstallation=" + QUrl::fromLocalFile(profile).toEncoded();
        for (const QString& e : QDir("/proc").entryList(QDir::Dirs)) {
            bool ok = false;
            const pid_t pid = pid_t(e.toInt(&ok));
            if (ok && profileOf(pid).startsWith(prefix) && !lo::processEnded(pid))
                found << pid;
        }
        return found;
    }

    QTemporaryDir m_tmp;
    QString m_fixtures;
};

// The program's part in endAfterSaveToShareThatStoppedAnswering: a backend
// with a spare opens the template; told to, it saves to the share, says
// how that went, and ends as the program does.
int saveAndEnd(const QString& tpl, const QString& output, const QString& profile)
{
    const auto say = [](const QString& line) {
        std::puts(qPrintable(line));
        std::fflush(stdout);
    };
    lo::setStallTimeoutMs(kStallMs);
    {
        lo::BackendOptions o;
        o.profileDir = profile;
        o.spare = true;
        lo::Backend b(o);
        b.start();
        say(QStringLiteral("server %1").arg(b.serverPid()));
        b.openWorkbook(tpl, QString(), QString(), true);
        say(QStringLiteral("ready"));
        char line[16];
        if (!std::fgets(line, sizeof line, stdin))
            return 1;
        try {
            b.saveAs(output, XLSaveFormat::Xlsx);
            say(QStringLiteral("saved"));
        } catch (const XLError& e) {
            say(QStringLiteral("failed %1 %2").arg(int(e.kind())).arg(e.message()));
        }
        say(QStringLiteral("ending"));
    }
    return 0;
}

int main(int argc, char** argv)
{
    // The waits run the application's own event loop, as in the program.
    QCoreApplication app(argc, argv);
    if (argc > 4 && qstrcmp(argv[1], "--save-and-end") == 0)
        return saveAndEnd(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          QString::fromLocal8Bit(argv[4]));
    TstLoStuck t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_lo_stuck.moc"
