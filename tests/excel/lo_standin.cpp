#include "lo_standin.h"

#include "LoOffice.h"

#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/XInstanceProvider.hpp>
#include <com/sun/star/connection/Acceptor.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <cppuhelper/implbase1.hxx>
#include <cppuhelper/implbase2.hxx>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using rtl::OUString;

namespace lofix {

namespace {

// The office's pipe name from its --accept argument.
std::string pipeName(int argc, char** argv)
{
    const std::string prefix = "--accept=pipe,name=";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind(prefix, 0) == 0)
            return arg.substr(prefix.size(), arg.find(';') - prefix.size());
    }
    return {};
}

// Where the office's client looks for the named pipe of the office's
// arguments.
std::string pipePath(int argc, char** argv)
{
    return "/tmp/OSL_PIPE_" + std::to_string(::getuid()) + "_" + pipeName(argc, argv);
}

// A listening socket on the office's pipe; exits when it cannot be made.
int listenOnPipe(const std::string& path)
{
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // snprintf cuts a path longer than sun_path instead of overrunning it.
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    ::unlink(path.c_str());
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::listen(listener, 4) != 0)
        ::_exit(3);
    return listener;
}

// Takes one connection and never reads from it, so the client waits on an answer; with "busy" it
// also keeps a processor busy, otherwise it sleeps in pause.
[[noreturn]] void neverAnswer(const std::string& how, const char* pidsFile, int argc, char** argv)
{
    const std::string path = pipePath(argc, argv);
    const int listener = listenOnPipe(path);
    const int connection = ::accept(listener, nullptr, nullptr);
    // The connection stays open; the name is of no more use, and goes.
    ::unlink(path.c_str());
    if (connection < 0)
        ::_exit(4);
    FILE* pids = std::fopen(pidsFile, "a");
    if (pids) {
        std::fprintf(pids, "%d\n", int(::getpid()));
        std::fclose(pids);
    }
    if (how == "busy") {
        volatile unsigned long n = 0;
        for (;;)
            n = n + 1;
    }
    for (;;)
        ::pause();
}

[[noreturn]] void dropConnections(const std::string& how, const std::string& work, int ms, const char* files,
                                  int argc, char** argv)
{
    const std::string path = pipePath(argc, argv);
    const int listener = listenOnPipe(path);
    const std::string base = files;
    if (FILE* pids = std::fopen((base + ".pids").c_str(), "a")) {
        std::fprintf(pids, "%d\n", int(::getpid()));
        std::fclose(pids);
    }
    // Every connection is taken and closed at once: the client's bridge
    // dies in the middle of its first request. Told once, so that the
    // telling is no work a watch could count.
    std::thread([listener, dropped = base + ".dropped"] {
        // A failed accept is retried, so the thread keeps taking connections for as long as the
        // process lives.
        for (bool told = false;;) {
            const int connection = ::accept(listener, nullptr, nullptr);
            if (connection < 0)
                continue;
            ::close(connection);
            if (!told) {
                if (FILE* f = std::fopen(dropped.c_str(), "w"))
                    std::fclose(f);
                told = true;
            }
        }
    }).detach();
    // Only "restart" ends: after `ms` it removes its pipe, so the office started next can make its
    // own, and exits with 81; any other `how` loops or pauses forever.
    const bool stays = how != "restart";
    if (work == "cpu") {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        volatile unsigned long n = 0;
        while (stays || std::chrono::steady_clock::now() < end)
            n = n + 1;
    } else if (stays) {
        for (;;)
            ::pause();
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    ::unlink(path.c_str());
    ::_exit(81);
}

// What a server that cannot make its desktop hands a client: a component
// context whose service manager fails every creation with kNoDesktopText.
class FailingServices : public cppu::WeakImplHelper1<css::lang::XMultiComponentFactory> {
public:
    // Every creation throws with kNoDesktopText, whatever service is asked for.
    css::uno::Reference<css::uno::XInterface> SAL_CALL createInstanceWithContext(
        const OUString&, const css::uno::Reference<css::uno::XComponentContext>&) override
    {
        throw css::uno::Exception(OUString::fromUtf8(kNoDesktopText.toUtf8().constData()), {});
    }
    css::uno::Reference<css::uno::XInterface> SAL_CALL createInstanceWithArgumentsAndContext(
        const OUString& name, const css::uno::Sequence<css::uno::Any>&,
        const css::uno::Reference<css::uno::XComponentContext>& context) override
    {
        // The with-arguments form forwards here, so both ways of creating fail alike.
        return createInstanceWithContext(name, context);
    }
    css::uno::Sequence<OUString> SAL_CALL getAvailableServiceNames() override { return {}; }
};

// Serves as both the bridge's instance provider and the context it provides: getInstance returns
// this object for any name, and its service manager is the failing one.
class FailingContext : public cppu::WeakImplHelper2<css::uno::XComponentContext, css::bridge::XInstanceProvider> {
public:
    css::uno::Any SAL_CALL getValueByName(const OUString&) override { return {}; }
    css::uno::Reference<css::lang::XMultiComponentFactory> SAL_CALL getServiceManager() override
    {
        return m_services;
    }
    css::uno::Reference<css::uno::XInterface> SAL_CALL getInstance(const OUString&) override
    {
        return static_cast<css::uno::XComponentContext*>(this);
    }

private:
    // Each context holds its own FailingServices.
    css::uno::Reference<css::lang::XMultiComponentFactory> m_services{new FailingServices};
};

[[noreturn]] void failDesktop(const char* files, const char* office, int argc, char** argv)
{
    const std::string base = files;
    if (FILE* pids = std::fopen((base + ".pids").c_str(), "a")) {
        std::fprintf(pids, "%d\n", int(::getpid()));
        std::fclose(pids);
    }
    // Every connection is served, on a bridge of its own, by the failing
    // context; meanwhile the stand-in works on the processor, as a server
    // still starting does.
    std::thread([office = std::string(office), name = pipeName(argc, argv)] {
        // Any UNO error while setting up or accepting ends the process with 7.
        try {
            const auto local = lo::Office::localContext(QString::fromStdString(office));
            const auto acceptor = css::connection::Acceptor::create(local);
            const auto bridges = css::bridge::BridgeFactory::create(local);
            const css::uno::Reference<css::bridge::XInstanceProvider> provider(new FailingContext);
            const OUString where = "pipe,name=" + OUString::fromUtf8(name.c_str());
            // Each accepted connection gets a new urp bridge served by the same provider, and the
            // loop then waits for the next one.
            for (;;)
                bridges->createBridge({}, "urp", acceptor->accept(where), provider);
        } catch (const css::uno::Exception&) {
            ::_exit(7);
        }
    }).detach();
    volatile unsigned long n = 0;
    for (;;)
        n = n + 1;
}

// "cpu" spins until `ms` have passed and exits 0. Otherwise it reads one byte of `file` each
// second at offsets cycling through 0 to 4095 (at 4097 it reads offset 1), exiting 5 if the file
// will not open and 6 on a short read.
[[noreturn]] void work(const std::string& how, int ms, const char* file)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    if (how == "cpu") {
        volatile unsigned long n = 0;
        while (std::chrono::steady_clock::now() < end)
            n = n + 1;
        ::_exit(0);
    }
    const int fd = ::open(file, O_RDONLY);
    if (fd < 0)
        ::_exit(5);
    char byte = 0;
    for (off_t at = 0; std::chrono::steady_clock::now() < end; ++at) {
        if (::pread(fd, &byte, 1, at % 4096) != 1)
            ::_exit(6);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    }
    ::_exit(0);
}

// Writes an sh script with the given body and sets the owner's execute bit; returns the path, or
// an empty string when the file cannot be opened.
QString script(const QString& path, const QString& body)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(("#!/bin/sh\n" + body + "\n").toLocal8Bit());
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner);
    return path;
}

QString quoted(const QString& s)
{
    // Single-quotes for sh, with each quote inside closed, escaped and reopened: it's becomes
    // 'it'\''s'.
    return u'\'' + QString(s).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

} // namespace

void runStandIn(int argc, char** argv)
{
    // Each check of argc comes before argv is indexed; every mode ends in _exit or runs forever,
    // so this returns only when argv[1] names no mode.
    if (argc >= 4 && std::strcmp(argv[1], "--never-answer") == 0)
        neverAnswer(argv[2], argv[3], argc, argv);
    if (argc >= 6 && std::strcmp(argv[1], "--drop-connections") == 0)
        dropConnections(argv[2], argv[3], std::atoi(argv[4]), argv[5], argc, argv);
    if (argc >= 5 && std::strcmp(argv[1], "--work") == 0)
        work(argv[2], std::atoi(argv[3]), argv[4]);
    if (argc >= 4 && std::strcmp(argv[1], "--fail-desktop") == 0)
        failDesktop(argv[2], argv[3], argc, argv);
}

QString desktopFailingServer(const QString& folder, const QString& office)
{
    const QString path = QDir(folder).filePath(QStringLiteral("fails-desktop"));
    return script(path, QStringLiteral("exec %1 --fail-desktop %2 %3 \"$@\"")
                            .arg(quoted(QCoreApplication::applicationFilePath()), quoted(path), quoted(office)));
}

QString neverAnsweringServer(const QString& folder, const QString& how)
{
    const QString path = QDir(folder).filePath(QStringLiteral("never-answers-%1").arg(how));
    // `how` goes in unquoted and also names the script, so it must be a plain word.
    return script(path, QStringLiteral("exec %1 --never-answer %2 %3 \"$@\"")
                            .arg(quoted(QCoreApplication::applicationFilePath()), how, quoted(path + ".pids")));
}

QString droppingServer(const QString& folder, const QString& how, const QString& work, int ms,
                       const QString& office)
{
    const QString path = QDir(folder).filePath(QStringLiteral("drops-%1-%2").arg(how, work));
    const QString self = quoted(QCoreApplication::applicationFilePath());
    // The office's own restart is started by the same program: the first
    // start is the stand-in, the next ones the office.
    return script(path, QStringLiteral("if [ -e %1 ]; then exec %2 \"$@\"; fi\n: > %1\n"
                                       "exec %3 --drop-connections %4 %5 %6 %7 \"$@\"")
                            .arg(quoted(path + ".started"), quoted(office), self, how, work, QString::number(ms),
                                 quoted(path)));
}

bool droppedAConnection(const QString& program)
{
    return QFile::exists(program + ".dropped");
}

QList<int> standInPids(const QString& program)
{
    QList<int> pids;
    QFile f(program + ".pids");
    // Lines that are not positive numbers are skipped, as is the empty piece after the last
    // newline.
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& line : f.readAll().split('\n'))
            if (const int pid = line.trimmed().toInt(); pid > 0)
                pids << pid;
    return pids;
}

QString launcher(const QString& folder, const QString& work, int ms, const QString& program)
{
    const QString path = QDir(folder).filePath(QStringLiteral("launcher-%1").arg(work));
    const QString self = quoted(QCoreApplication::applicationFilePath());
    // The launcher removes its marker and runs the work mode in the background, passing the test
    // executable as the file to read. It writes .worked only if that work exits 0, then execs
    // `program` with its own arguments.
    return script(path, QStringLiteral("rm -f %1\n%2 --work %3 %4 %2 &\nwait $! && echo worked > %1\nexec %5 \"$@\"")
                            .arg(quoted(path + ".worked"), self, work, QString::number(ms), quoted(program)));
}

bool launcherWorked(const QString& launcher)
{
    return QFile::exists(launcher + ".worked");
}

// True when no process in group `pgid` is left but zombies; a process that vanishes between the
// listing and getpgid gives -1 and is skipped.
bool groupGone(int pgid)
{
    for (const QString& e : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const int pid = e.toInt(&ok);
        if (!ok || ::getpgid(pid) != pgid)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The state letter follows the last ')' and a space, because the command name before it
        // may itself hold ')'.
        if (line.mid(line.lastIndexOf(')') + 2, 1) != "Z")
            return false;
    }
    return true;
}

} // namespace lofix
