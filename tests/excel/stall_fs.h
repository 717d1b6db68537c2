#pragma once
// The test's own pass-through file system that stops answering on demand
// (zol_stall_fs): mounted over a folder of the test, released and unmounted
// by the destructor, whatever happened meanwhile.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QThread>

#include <csignal>
#include <sys/mount.h>

namespace lofix {

class StallFs {
public:
    // How the kernel sends the lookups of one folder: side by side, or in
    // turn, one after the other, as to a share that takes one at a time
    // (a lookup the share holds then holds every other in its folder); the
    // latter keeps the attributes and the names it was told, so that a look
    // at a new name reaches its lookup rather than waiting on its folder's.
    enum class Lookups { Parallel, InTurn };

    // Mounts `backing` on `mountPoint`; on failure says why in `whyNot`.
    StallFs(const QString& backing, const QString& mountPoint, Lookups lookups = Lookups::Parallel)
        : m_mount(mountPoint)
    {
        const QString program = qEnvironmentVariable("ZOL_STALL_FS");
        if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
            m_whyNot = QStringLiteral("the stalling file system was not built (no libfuse3)");
            return;
        }
        if (!QFileInfo::exists(QStringLiteral("/dev/fuse"))) {
            m_whyNot = QStringLiteral("/dev/fuse is missing: no FUSE file system can be mounted here");
            return;
        }
        QDir().mkpath(backing);
        QDir().mkpath(mountPoint);
        m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{backing, mountPoint};
        if (lookups == Lookups::InTurn)
            args << QStringLiteral("lookups-in-turn");
        m_daemon.start(program, args);
        if (!m_daemon.waitForStarted()) {
            m_whyNot = QStringLiteral("the stalling file system did not start");
            return;
        }
        QElapsedTimer t;
        t.start();
        while (!mounted() && m_daemon.state() == QProcess::Running && t.elapsed() < 10000)
            QThread::msleep(10);
        if (!mounted())
            m_whyNot = QStringLiteral("mounting a FUSE file system is not permitted here");
    }
    ~StallFs() { release(); }
    StallFs(const StallFs&) = delete;
    StallFs& operator=(const StallFs&) = delete;

    bool isMounted() const { return m_whyNot.isEmpty(); }
    // The daemon's process id: killing it (from any thread) releases the
    // requests it holds, as release() does.
    qint64 daemonPid() const { return m_daemon.processId(); }
    QString whyNot() const { return m_whyNot; }
    // From now on (once it returns) every read, write, flush and fsync waits
    // for ever.
    void stall() { tell(SIGUSR1, "\nstalled\n"); }
    // From now on every request waits for ever, as on a share whose server
    // answers nothing at all: a look at a file or folder, a listing, a
    // removal, as well as what stall() holds.
    void stallAll() { tell(SIGUSR2, "\nall stalled\n"); }
    // From now on every request (but a file's closing) fails with EIO at
    // once, as on a share whose server returns errors.
    void fail() { tell(SIGHUP, "\nfailing\n"); }
    // From now on every rename waits before it is done.
    void stallRenames() { tell(SIGRTMIN, "\nrenames stalled\n"); }
    // From now on every rename is done, and its answer then waits.
    void stallRenameAnswers() { tell(SIGRTMIN + 1, "\nrename answers stalled\n"); }
    // From now on every open or creation of a file and every making of a
    // folder waits for ever, as well as what stall() holds, while the looks
    // at attributes and listings answer, as on a share that answers them
    // from a cache.
    void stallOpens() { tell(SIGRTMIN + 3, "\nopens stalled\n"); }
    // The share answers again: what waits goes on, done late, as a share
    // does whose server came back; nothing waits from then on.
    void answerAgain() { tell(SIGRTMIN + 2, "\nanswering\n"); }
    // Whether a thread of `pid` waits on the stalled file system: a request it
    // made is held, so that neither the thread nor its process can end, killed
    // or not, before release().
    bool holds(pid_t pid)
    {
        readOut();
        for (const QByteArray& line : m_out.split('\n')) {
            bool ok = false;
            const int thread = line.toInt(&ok);
            if (ok && QFileInfo::exists(QStringLiteral("/proc/%1/task/%2").arg(pid).arg(thread)))
                return true;
        }
        return false;
    }
    // Whether a child process of `parent` waits on the stalled file system.
    bool holdsChildOf(pid_t parent)
    {
        readOut();
        for (const QByteArray& line : m_out.split('\n')) {
            bool ok = false;
            const int thread = line.toInt(&ok);
            QFile status(QStringLiteral("/proc/%1/status").arg(thread));
            if (!ok || !status.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& field : status.readAll().split('\n'))
                if (field.startsWith("PPid:") && field.mid(5).trimmed().toInt() == parent)
                    return true;
        }
        return false;
    }
    // Unmounts first, as a user whose share hangs does (umount -l), while
    // the daemon still holds what it holds; then ends it. A wait the kernel
    // fails then goes on with the bare mount point in the share's place.
    void unmountAndRelease()
    {
        ::umount2(QFile::encodeName(m_mount).constData(), MNT_DETACH);
        release();
    }
    // Ends the daemon: the kernel fails the waits it held; then unmounts.
    void release()
    {
        if (m_daemon.state() != QProcess::NotRunning) {
            ::kill(pid_t(m_daemon.processId()), SIGKILL);
            m_daemon.waitForFinished(10000);
        }
        if (mounted())
            ::umount2(QFile::encodeName(m_mount).constData(), MNT_DETACH);
    }

private:
    void tell(int sig, const QByteArray& said)
    {
        if (m_daemon.state() != QProcess::Running)
            return;
        ::kill(pid_t(m_daemon.processId()), sig);
        QElapsedTimer t;
        t.start();
        while (!(readOut(), ('\n' + m_out).contains(said)) && m_daemon.state() == QProcess::Running
               && t.elapsed() < 10000)
            m_daemon.waitForReadyRead(10);
    }
    void readOut()
    {
        m_daemon.waitForReadyRead(0);
        m_out += m_daemon.readAllStandardOutput();
    }
    bool mounted() const
    {
        QFile mounts(QStringLiteral("/proc/self/mounts"));
        if (!mounts.open(QIODevice::ReadOnly))
            return false;
        const QByteArray where = ' ' + QFile::encodeName(QFileInfo(m_mount).absoluteFilePath()) + ' ';
        for (const QByteArray& line : mounts.readAll().split('\n'))
            if (line.startsWith("zolstall:") && line.contains(where))
                return true;
        return false;
    }

    QString m_mount;
    QString m_whyNot;
    QProcess m_daemon;
    QByteArray m_out; // what the daemon told: its stop, the threads it holds
};

} // namespace lofix
