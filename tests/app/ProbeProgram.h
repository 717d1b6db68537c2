#pragma once
// The program as a user runs it (program_probe), driven from a test: its
// commands sent, the lines it prints read as they come, each with the moment
// the program printed it (its stamp; the moment it was read where it has
// none).
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <QtTest>

#include <sys/types.h>

namespace probe {

// The environment of process `pid` (KEY=value entries); none once it is gone.
inline QByteArrayList environmentOf(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/environ").arg(pid));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split('\0') : QByteArrayList();
}

// The live processes whose environment holds `mark` (KEY=value): a
// program's, and all it started, which inherit it.
inline QList<pid_t> processesMarked(const QByteArray& mark)
{
    QList<pid_t> found;
    for (const QString& e : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const pid_t pid = pid_t(e.toInt(&ok));
        if (!ok || !environmentOf(pid).contains(mark))
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(e));
        const QByteArray s = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
        if (s.mid(s.lastIndexOf(')') + 2, 1) != "Z")
            found << pid;
    }
    return found;
}

class ProbeProgram {
public:
    ProbeProgram()
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_clock.start();
    }
    ~ProbeProgram()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    ProbeProgram(const ProbeProgram&) = delete;
    ProbeProgram& operator=(const ProbeProgram&) = delete;

    QProcess& process() { return m_process; }
    void send(const QByteArray& line) { m_process.write(line + '\n'); }
    // Waits for a line that begins with `word` (or for the program's end).
    bool waitFor(const QString& word, int ms)
    {
        return QTest::qWaitFor(
                   [&] {
                       read();
                       return !said(word).isEmpty() || m_process.state() == QProcess::NotRunning;
                   },
                   ms)
               && !said(word).isEmpty();
    }
    QStringList said(const QString& word)
    {
        read();
        QStringList out;
        for (const Line& l : std::as_const(m_lines))
            if (l.text.startsWith(word))
                out << l.text;
        return out;
    }
    // When the first line that begins with `word` was printed, on the clock
    // `now()` reads; -1 when none was.
    qint64 readAtMs(const QString& word)
    {
        read();
        for (const Line& l : std::as_const(m_lines))
            if (l.text.startsWith(word))
                return l.atMs;
        return -1;
    }
    qint64 now() const { return m_clock.elapsed(); }
    QStringList lines()
    {
        read();
        QStringList out;
        for (const Line& l : std::as_const(m_lines))
            out << l.text;
        return out;
    }
    // The lines of the boxes shown with message `id`, trimmed.
    QStringList box(const QString& id)
    {
        QStringList out;
        bool in = false;
        for (const QString& l : lines()) {
            if (l.startsWith(QLatin1String("MSG|")))
                in = l.mid(4) == id;
            else if (in && l.startsWith(QLatin1String("BOX|")))
                out << l.mid(4).trimmed();
        }
        return out;
    }

    // File > Exit, as a user ends the program, waited for up to `waitMs`:
    // how long the end took, or why it is not an end within `boundMs`. The
    // end is timed by the program's own stamps, from the command taken to
    // its last line: the command's way to it and the kernel's teardown of
    // the process after it are the machine's, which a loaded one stretches.
    struct Exited {
        qint64 tookMs = -1;
        QString fault; // empty: ended normally, with 0, within the bound
    };
    Exited exitByMenu(int boundMs, int waitMs)
    {
        send("exit");
        Exited e;
        const bool ended = m_process.waitForFinished(waitMs);
        const qint64 taken = readAtMs(QStringLiteral("EXITING"));
        const qint64 last = readAtMs(QStringLiteral("ENDED|"));
        if (taken >= 0 && last >= 0)
            e.tookMs = last - taken;
        if (!ended)
            e.fault = QStringLiteral("the program did not end");
        else if (m_process.exitStatus() != QProcess::NormalExit || m_process.exitCode() != 0)
            e.fault = QStringLiteral("the program ended with %1, status %2")
                          .arg(m_process.exitCode())
                          .arg(int(m_process.exitStatus()));
        else if (e.tookMs < 0)
            e.fault = QStringLiteral("the program did not say when it took File > Exit and when it ended");
        else if (e.tookMs >= boundMs)
            e.fault = QStringLiteral("the program ended %1 ms after File > Exit").arg(e.tookMs);
        return e;
    }

private:
    struct Line {
        QString text;
        qint64 atMs;
    };
    void read()
    {
        m_process.waitForReadyRead(10);
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).chopped(1);
            // "<ms>\t<text>": the moment on the clock both processes read.
            const qsizetype tab = line.indexOf(u'\t');
            bool stamped = false;
            const qint64 at = tab > 0 ? line.left(tab).toLongLong(&stamped) : 0;
            if (stamped)
                m_lines.push_back({line.mid(tab + 1), at - m_clock.msecsSinceReference()});
            else
                m_lines.push_back({line, m_clock.elapsed()});
        }
    }
    QProcess m_process;
    QElapsedTimer m_clock;
    QList<Line> m_lines;
};

// The processes started on a user profile under `root` (every profile the
// program uses lies there: its cache and temporary folders), zombies left out.
inline QList<pid_t> serversUnder(const QString& root)
{
    QList<pid_t> found;
    const QByteArray prefix = "-env:UserInstallation=" + QUrl::fromLocalFile(root).toEncoded() + '/';
    for (const QString& e : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const pid_t pid = pid_t(e.toInt(&ok));
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(e));
        if (!ok || !cmdline.open(QIODevice::ReadOnly))
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(e));
        const QByteArray s = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
        const bool zombie = s.mid(s.lastIndexOf(')') + 2, 1) == "Z";
        for (const QByteArray& arg : cmdline.readAll().split('\0'))
            if (arg.startsWith(prefix) && !zombie)
                found << pid;
    }
    return found;
}

} // namespace probe
