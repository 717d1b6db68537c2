#include "LoOffice.h"

#include "ChildEnvironment.h"
#include "LoLeftovers.h"
#include "LoProfile.h"
#include "LoText.h"
#include "LoWait.h"
#include "PathCalls.h"
#include "Progress.h"
#include "XLBackend.h"

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace css;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace lo {

Reference<uno::XComponentContext> Office::localContext(const QString& program)
{
    // The office's own bootstrap files name the user profile and extension
    // folders; a client needs only the types and the URE services, so the
    // variables are set directly instead of reading them from an ini file.
    // Bootstrapped once per program, from the first installation asked for.
    static Reference<uno::XComponentContext> ctx = [&] {
        QString folder = QFileInfo(QFileInfo(program).canonicalFilePath()).absolutePath();
        if (program.isEmpty() || !QFileInfo::exists(folder + QStringLiteral("/types.rdb")))
            folder = QStringLiteral("/usr/lib/libreoffice/program");
        const QString dir = QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded);
        rtl::Bootstrap::set("URE_INTERNAL_LIB_DIR", toOU(dir));
        rtl::Bootstrap::set("UNO_TYPES", toOU(dir + "/types.rdb " + dir + "/types/offapi.rdb"));
        rtl::Bootstrap::set("UNO_SERVICES", toOU(dir + "/services.rdb"));
        return cppu::defaultBootstrap_InitialComponentContext();
    }();
    return ctx;
}

Office::Office(OfficeOptions options) : m_options(std::move(options)) {}

void strand(const css::uno::Reference<css::uno::XInterface>& object)
{
    if (!object.is())
        return;
    static std::mutex lock;
    // Never freed, not even at the program's end: the call may be in it then.
    static auto* kept = new std::vector<css::uno::Reference<css::uno::XInterface>>;
    std::lock_guard hold(lock);
    kept->push_back(object);
}

Office::~Office()
{
    if (m_calls.abandoned()) {
        strand(m_desktop);
        strand(m_context);
    }
    m_desktop.clear();
    m_context.clear();
    kill();
}

bool Office::running() const
{
    if (m_pid <= 0)
        return false;
    siginfo_t info{};
    // WNOWAIT: the process stays a zombie until reap(), so its id (and the
    // group's) cannot be taken by another process while we may signal it.
    if (::waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return false;
    return info.si_pid == 0;
}

int Office::exitCode() const
{
    siginfo_t info{};
    if (m_pid <= 0 || ::waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == 0)
        return -1;
    return info.si_code == CLD_EXITED ? info.si_status : -1;
}

bool Office::stopped() const
{
    const ProcessSample s = sampleProcess(m_pid);
    return s.exists && (s.state == 'T' || s.state == 't');
}

bool Office::answers(CallRunner::Cancel cancel, int withinMs)
{
    if (!running() || !m_desktop.is())
        return false;
    try {
        // The worker holds the desktop's proxy itself: a call left to a
        // server that cannot die returns once it has died, long after this
        // object (and the call's closure) may be gone.
        call([&] {
            const Reference<frame::XDesktop2> desktop = m_desktop;
            desktop->getCurrentComponent();
        }, cancel, withinMs);
        return true;
    } catch (const OperationAborted&) {
        throw;
    } catch (...) {
        return false; // the bridge's error, or a server that does not answer
    }
}

qint64 Office::peakResidentKb() const
{
    if (!running())
        return -1;
    QFile status(QStringLiteral("/proc/%1/status").arg(m_pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

namespace {

// The office makes its pipe a socket file that outlives the server; it lies
// in the first of these folders it can write to, whatever TMPDIR says.
const char* const kPipeFolders[] = {"/tmp", "/var/tmp"};

QString pipePrefix()
{
    return QStringLiteral("OSL_PIPE_%1_").arg(::getuid());
}

void removePipeSocket(const QString& pipeName)
{
    for (const char* folder : kPipeFolders)
        ::unlink(QFile::encodeName(QString::fromLatin1(folder) + u'/' + pipePrefix() + pipeName).constData());
}

// The pipes of servers whose program is gone (killed, or crashed before it
// could end them): named after that program's id, which no process has any
// more. A process of that id, whatever it runs, keeps them: it may be a
// program starting a server on that pipe. Only our own sockets are touched.
void sweepOrphanedPipes()
{
    const QString prefix = pipePrefix() + QStringLiteral("zol_lo_");
    for (const char* folder : kPipeFolders) {
        const QDir dir(QString::fromLatin1(folder));
        for (const QString& name : dir.entryList({prefix + u'*'}, QDir::System | QDir::Hidden)) {
            bool ok = false;
            const pid_t owner = pid_t(name.mid(prefix.size()).section(u'_', 0, 0).toInt(&ok));
            if (!ok || owner <= 0 || ::kill(owner, 0) == 0 || errno != ESRCH)
                continue;
            struct stat st {};
            const QByteArray path = QFile::encodeName(dir.filePath(name));
            if (::lstat(path.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid())
                ::unlink(path.constData());
        }
    }
}

// Runs `forkIt` on a thread that lasts as long as the program, and waits
// for it as besideWindows() does, with the windows alive. The kernel ends a
// server when the thread that forked it ends (see spawn), so the servers of
// the window's thread are forked from a thread that never ends before it.
pid_t forkOnLastingThread(const std::function<pid_t()>& forkIt)
{
    struct Lasting {
        std::mutex m;
        std::condition_variable cv;
        std::deque<std::packaged_task<pid_t()>*> jobs;
    };
    static Lasting* const lasting = [] {
        auto* l = new Lasting; // never freed: its thread runs until the program ends
        std::thread([l] {
            for (;;) {
                std::unique_lock lock(l->m);
                l->cv.wait(lock, [l] { return !l->jobs.empty(); });
                std::packaged_task<pid_t()>* job = l->jobs.front();
                l->jobs.pop_front();
                lock.unlock();
                (*job)();
            }
        }).detach();
        return l;
    }();
    std::packaged_task<pid_t()> job(forkIt);
    std::future<pid_t> forked = job.get_future();
    {
        std::lock_guard lock(lasting->m);
        lasting->jobs.push_back(&job);
    }
    lasting->cv.notify_one();
    waitUntil([&] { return forked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, -1,
              CallRunner::Cancel::Ignored, 5);
    return forked.get();
}

} // namespace

void Office::spawn(const QString& pipeName)
{
    m_pipeName = pipeName;
    // The server's folders are made beside the window's thread: each change
    // to a folder may wait on a saturated disk. The server's end is tied
    // to the end of the thread it is forked from: this one (a spare's
    // keeper), or the lasting thread in place of the window's.
    besideWindows([this] {
        static std::once_flag swept;
        std::call_once(swept, sweepOrphanedPipes);
        QDir().mkpath(m_options.profileDir);
        recordVersionSeen(m_options.profileDir, m_options.program);
    });
    // The server's own temporary files go into a folder of ours, removed
    // with the server: a killed server leaves nothing in the temporary
    // folder. Made apart, as the temporary folder may be on a share that
    // stopped answering: a start in the background is given up with it.
    if (!m_tempDir.isValid())
        m_tempDir = OurTempFolder::make(QStringLiteral("office"), !m_options.abandon, m_options.abandon);
    const QByteArray program = QFile::encodeName(m_options.program);
    const QByteArray profile = userInstallationArgument(m_options.profileDir);
    const QByteArray accept =
        "--accept=pipe,name=" + pipeName.toUtf8() + ";urp;StarOffice.ComponentContext";
    std::vector<QByteArray> args = {program, "--headless", "--invisible", "--norestore", "--nologo",
                                    "--nodefault", "--nolockcheck", profile, accept};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The environment the program was given, its temporary folder ours.
    std::vector<QByteArray> env;
    for (const QByteArray& var : platform::childEnvironment())
        if (!var.startsWith("TMPDIR=") && !var.startsWith("TMP="))
            env.push_back(var);
    if (m_tempDir.isValid()) {
        env.push_back("TMPDIR=" + QFile::encodeName(m_tempDir.path()));
        env.push_back("TMP=" + QFile::encodeName(m_tempDir.path()));
    }
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t parent = ::getpid();
    int forkError = 0;
    const auto forkServer = [&]() -> pid_t {
        const pid_t pid = ::fork();
        if (pid < 0)
            forkError = errno;
        if (pid != 0)
            return pid;
        // Child: only async-signal-safe calls from here on.
        ::setpgid(0, 0);
        // The server gets the default disposition back: we ignore (and the
        // tests also block) SIGPIPE.
        ::signal(SIGPIPE, SIG_DFL);
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        ::sigprocmask(SIG_UNBLOCK, &pipe, nullptr);
        // Dies with us, even when we are killed without a chance to clean up.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        const int devnull = ::open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            ::dup2(devnull, 0);
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
        }
        ::close_range(3, ~0U, 0);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    };
    // A fork copies the whole program's memory map, which on a loaded
    // machine holds the forking thread for a hundred milliseconds and more:
    // the window's servers are forked from the lasting thread.
    const pid_t pid = onWindowsThread() ? forkOnLastingThread(forkServer) : forkServer();
    if (pid < 0)
        throw std::runtime_error(std::string("Cannot start the spreadsheet server: ") + platform::failureReason(forkError));
    // Also from the parent's side, so the group exists before any kill.
    ::setpgid(pid, pid);
    m_pid = pid;
}

QString startLateText(int boundMs, const QString& serverError)
{
    const int seconds = std::max(1, (boundMs + 999) / 1000);
    const QString late = QStringLiteral("The spreadsheet server did not start within %1 %2, and has been ended.")
                             .arg(seconds)
                             .arg(seconds == 1 ? QStringLiteral("second") : QStringLiteral("seconds"));
    return serverError.isEmpty() ? late : late + QStringLiteral(" Its last error: ") + serverError;
}

Office::Tried Office::tryStart(const Reference<bridge::XUnoUrlResolver>& resolver, const QString& pipeName,
                               int boundMs, CallRunner::Cancel cancel)
{
    // What the worker's connect loop uses, owned with it: a try given up
    // while the kernel holds its server (a folder that stopped answering)
    // leaves the worker in the loop after this returns, until that server
    // dies at last. It then touches nothing of ours.
    struct Attempt {
        Reference<bridge::XUnoUrlResolver> resolver;
        OUString url;
        pid_t server = -1;
        std::atomic<bool> givenUp{false};
        bool connected = false;
        Reference<uno::XComponentContext> context;
        Reference<frame::XDesktop2> desktop;
        // The last error the server gave, for a start that runs out its
        // bound; set by the worker, which a try given up may leave running.
        std::mutex errorLock;
        QString lastError;
    };
    // A start given up before its server exists (the program's end has
    // begun) spawns none, a restart included; one spawned as the flag is
    // set is ended by the watch at its first look.
    if (m_options.abandon && m_options.abandon->load())
        return Tried::GivenUp;
    spawn(pipeName);
    auto attempt = std::make_shared<Attempt>();
    attempt->resolver = resolver;
    attempt->url = toOU("uno:pipe,name=" + pipeName + ";urp;StarOffice.ComponentContext");
    attempt->server = m_pid;
    const auto done = qScopeGuard([&] {
        attempt->givenUp = true;
        m_calls.setGiveUp(nullptr);
    });
    // A start in the background is given up from another thread: its
    // server is ended at once, wherever the start stands.
    m_calls.setGiveUp(m_options.abandon);
    try {
        // Tried on the worker, so the windows stay alive while the server
        // starts; the whole start, the desktop included, within its bound.
        m_calls.run(m_pid, [a = attempt] {
            const std::shared_ptr<Attempt> at = a; // outlives the closure
            for (;;) {
                try {
                    Reference<uno::XComponentContext> context(at->resolver->resolve(at->url), UNO_QUERY_THROW);
                    Reference<frame::XDesktop2> desktop = frame::Desktop::create(context);
                    if (at->givenUp)
                        return;
                    at->context = context;
                    at->desktop = desktop;
                    at->connected = true;
                    return;
                } catch (const connection::NoConnectException&) {
                } catch (const lang::IllegalArgumentException&) {
                    throw; // the address is ours, and no later try mends it
                } catch (const lang::DisposedException&) {
                    // The server took the connection and dropped it: no
                    // answer yet, as from one that does not listen yet.
                } catch (const uno::Exception& e) {
                    // The server could not give the desktop yet. While it
                    // runs, looked for again while the watch finds it at
                    // work, until its end (below: one that ended with its
                    // pipe open drops the connection too) or the start's
                    // bound, which the failure then names with this error.
                    const std::lock_guard lock(at->errorLock);
                    at->lastError = cleanMessage(e.Message);
                }
                if (at->givenUp || processEnded(at->server))
                    return;
                QThread::msleep(50);
            }
        }, cancel, std::max(boundMs, 0), CallRunner::Watch::Start);
    } catch (const XLError&) {
        if (m_calls.lastVerdict() == CallRunner::Verdict::Stalled)
            return Tried::Hung;
        if (m_calls.lastVerdict() == CallRunner::Verdict::Overran) {
            const std::lock_guard lock(attempt->errorLock);
            m_startError = attempt->lastError;
            return Tried::Late;
        }
        throw;
    } catch (const OperationAborted&) {
        if (m_calls.lastVerdict() == CallRunner::Verdict::GivenUp)
            return Tried::GivenUp;
        throw;
    }
    if (!attempt->connected)
        return Tried::Ended;
    m_context = attempt->context;
    m_desktop = attempt->desktop;
    return Tried::Connected;
}

void Office::start()
{
    static std::atomic<int> counter{0};
    const auto newPipeName = [] {
        return QString("zol_lo_%1_%2_%3").arg(::getpid()).arg(counter++).arg(QDateTime::currentMSecsSinceEpoch());
    };
    // A start in the background is no one's run: the progress form's
    // Cancel is not for it, and a server of the run's own takes its place
    // when it fails.
    const bool background = m_options.abandon != nullptr;
    const auto cancel = background ? CallRunner::Cancel::Ignored : CallRunner::Cancel::Honoured;
    try {
        // The first one of the program reads the type libraries, tens of
        // megabytes from the disk: beside the window's thread.
        const auto resolver = besideWindows(
            [&] { return bridge::UnoUrlResolver::create(localContext(m_options.program)); });
        QString pipeName = newPipeName();
        QElapsedTimer sinceSpawn; // the server's start, restarts included
        sinceSpawn.start();
        int restarts = 0;
        bool freshAfterHang = false;
        for (;;) {
            const int leftMs = int(m_options.connectTimeoutMs - sinceSpawn.elapsed());
            switch (tryStart(resolver, pipeName, leftMs, cancel)) {
            case Tried::Connected:
                return;
            case Tried::Ended:
                // A fresh profile makes the server set it up and ask its
                // launcher for a restart (exit code 81): do what the
                // launcher does, within the same bound.
                if (exitCode() == 81 && restarts++ < 2) {
                    reap();
                    continue;
                }
                throw std::runtime_error(kStartEndedText.toStdString());
            case Tried::Hung:
                // The watch has ended a server that stood stopped or idle
                // while it started. The run's own start tries one fresh
                // server, on a pipe and with a bound of its own; one that
                // could not die is let go below with what it holds.
                if (background || freshAfterHang || m_calls.abandoned())
                    throw XLError(XLErrorKind::NoAnswer, kXLNoAnswerText);
                freshAfterHang = true;
                kill();
                pipeName = newPipeName();
                sinceSpawn.restart();
                continue;
            case Tried::Late:
                throw std::runtime_error(startLateText(m_options.connectTimeoutMs, m_startError).toStdString());
            case Tried::GivenUp:
                throw std::runtime_error(kStartGivenUpText.toStdString());
            }
        }
    } catch (const uno::Exception& e) {
        m_desktop.clear();
        m_context.clear();
        kill();
        throw std::runtime_error(cleanMessage(e.Message).toStdString());
    } catch (...) {
        m_desktop.clear();
        m_context.clear();
        kill();
        throw;
    }
}

bool Office::waitExit(int timeoutMs, bool stoppedEnds)
{
    // Waited for as calls are, never asleep on the window's thread. A
    // stopped server will not end by itself, so it is not waited for, unless
    // it has been killed (it ends then, stopped or not).
    waitUntil([&] { return !running() || (stoppedEnds && stopped()); }, timeoutMs, CallRunner::Cancel::Ignored, 20);
    return !running();
}

bool Office::terminate()
{
    if (m_calls.abandoned()) {
        letGo();
        return true;
    }
    // A stopped server would hold the quit until it is taken as hung; what
    // it had to save is saved by now, so it is ended at once.
    if (!running() || stopped()) {
        m_desktop.clear();
        m_context.clear();
        kill();
        return true;
    }
    if (m_desktop.is()) {
        // Asked on a thread of its own and watched from here, so that a
        // server stopped while it is asked is ended as soon as it stops.
        // No cancel here: a cancelled run still ends its server.
        struct Ask {
            std::mutex m;
            bool done = false;
            bool agreed = true;
        };
        auto ask = std::make_shared<Ask>();
        std::thread asking([ask, desktop = m_desktop] {
            bool agreed = true;
            try {
                agreed = desktop->terminate();
            } catch (const uno::Exception&) {
                // The connection went down with the office, or is going:
                // either way the process is ended below.
            }
            std::lock_guard lock(ask->m);
            ask->agreed = agreed;
            ask->done = true;
        });
        const auto answered = [ask] {
            std::lock_guard lock(ask->m);
            return ask->done;
        };
        waitUntil([&] { return answered() || stopped() || !running(); }, m_options.quitTimeoutMs,
                  CallRunner::Cancel::Ignored);
        const bool ended = !answered();
        if (ended) {
            ::kill(-m_pid, SIGKILL);
            ::kill(m_pid, SIGKILL);
            // The bridge lets the request go once the server's pipe closes.
            waitUntil(answered, 10000, CallRunner::Cancel::Ignored);
        }
        if (answered())
            asking.join();
        else
            asking.detach(); // it holds what it uses
        if (!ended) {
            std::lock_guard lock(ask->m);
            if (!ask->agreed)
                return false;
        }
    }
    m_desktop.clear();
    m_context.clear();
    waitExit(m_options.quitTimeoutMs);
    kill(); // reaps it, and ends what is left of its group
    return true;
}

void Office::kill()
{
    if (m_pid <= 0)
        return;
    if (m_calls.abandoned()) {
        letGo();
        return;
    }
    ::kill(-m_pid, SIGKILL);
    ::kill(m_pid, SIGKILL);
    // Reaped, its id would be forgotten while it stands, and what it holds
    // (its profile) taken as free.
    if (!waitExit(10000, false)) {
        letGo();
        return;
    }
    reap();
}

ProcessTag Office::standing() const
{
    if (m_pid > 0)
        return tagProcess(m_pid); // unreaped, so its entry stays
    const ProcessTag now = tagProcess(m_letGo.pid);
    return now.pid > 0 && now.startTime == m_letGo.startTime ? m_letGo : ProcessTag{};
}

void Office::letGo()
{
    if (m_pid <= 0)
        return;
    strand(m_desktop);
    strand(m_context);
    m_desktop.clear();
    m_context.clear();
    ::kill(-m_pid, SIGKILL);
    ::kill(m_pid, SIGKILL);
    // Whatever it holds in its temporary folder goes once it has died: on
    // record for the start that finds it gone.
    QStringList left;
    if (m_tempDir.isValid())
        left << m_tempDir.release();
    recordAbandoned(m_pid, left);
    m_letGo = tagProcess(m_pid);
    m_pid = -1;
}

void Office::reap()
{
    QString pipe; // its socket, once its server has ended
    if (m_pid > 0) {
        // The group may still hold children of the server; end them too.
        ::kill(-m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, WNOHANG);
        m_pid = -1;
        pipe = m_pipeName;
    }
    // Beside the window's thread, as the folders were made; the temporary
    // folder apart (see OurTempFolder).
    if (!pipe.isEmpty())
        besideWindows([&pipe] { removePipeSocket(pipe); });
    m_tempDir = {};
}

} // namespace lo
