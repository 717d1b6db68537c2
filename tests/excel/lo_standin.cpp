#include "lo_standin.h"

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

[[noreturn]] void neverAnswer(const std::string& how, const char* pidsFile, int argc, char** argv)
{
    // Where the office's client looks for a named pipe.
    const std::string path = "/tmp/OSL_PIPE_" + std::to_string(::getuid()) + "_" + pipeName(argc, argv);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    ::unlink(path.c_str());
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::listen(listener, 4) != 0)
        ::_exit(3);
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
    return u'\'' + QString(s).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

} // namespace

void runStandIn(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "--never-answer") == 0)
        neverAnswer(argv[2], argv[3], argc, argv);
    if (argc >= 5 && std::strcmp(argv[1], "--work") == 0)
        work(argv[2], std::atoi(argv[3]), argv[4]);
}

QString neverAnsweringServer(const QString& folder, const QString& how)
{
    const QString path = QDir(folder).filePath(QStringLiteral("never-answers-%1").arg(how));
    return script(path, QStringLiteral("exec %1 --never-answer %2 %3 \"$@\"")
                            .arg(quoted(QCoreApplication::applicationFilePath()), how, quoted(path + ".pids")));
}

QList<int> standInPids(const QString& program)
{
    QList<int> pids;
    QFile f(program + ".pids");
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
    return script(path, QStringLiteral("rm -f %1\n%2 --work %3 %4 %2 &\nwait $! && echo worked > %1\nexec %5 \"$@\"")
                            .arg(quoted(path + ".worked"), self, work, QString::number(ms), quoted(program)));
}

bool launcherWorked(const QString& launcher)
{
    return QFile::exists(launcher + ".worked");
}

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
        if (line.mid(line.lastIndexOf(')') + 2, 1) != "Z")
            return false;
    }
    return true;
}

} // namespace lofix
