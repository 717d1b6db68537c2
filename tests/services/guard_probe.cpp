// A stand-in for the program's start-up as far as the single-instance guard
// goes. A later start prints "OTHER" and ends; the first prints "FIRST",
// answers hand-overs ("PARAMS:" and the parameters joined by "|") and ends
// when its standard input closes. A start that could not make its lock
// prints the box that says why, then "UNGUARDED", and goes on likewise.
//   ZOLL_PROBE_BUSY=1       the first instance answers busy
//   ZOLL_PROBE_NO_SERVER=1  the first instance never listens (no main form yet)
//   ZOLL_PROBE_FULL_DISK=1  the lock's folder lies on a full share: a file
//                           made there takes no bytes (refuse_writes.cpp),
//                           and each close of one there is interrupted once
//                           it has closed it, as a share's may be
// Boxes are printed line by line, each prefixed with "BOX|".
#include "SingleInstance.h"
#include "ProbeOutput.h"
#include "RefuseWrites.h"
#include "StdDlg.h"
#include "zyUIL.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <unistd.h>

using probe::say;

namespace {
// The folder whose files' closes are interrupted; empty: none.
QByteArray g_interrupted;
std::atomic_bool g_interrupting{false};
} // namespace

// Reports EINTR for a close that closed the file: a retry then meets EBADF.
extern "C" int close(int fd)
{
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "close"));
    bool there = false;
    if (g_interrupting.load()) {
        char buf[4096];
        const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), buf, sizeof buf);
        there = n > 0 && QByteArray(buf, int(n)).startsWith(g_interrupted + '/');
    }
    const int rc = real(fd);
    if (there && rc == 0) {
        errno = EINTR;
        return -1;
    }
    return rc;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    probe::PrintingPrompter prompter;
    StdDlg::setPrompter(&prompter);
    Utils::SetSingleInstanceBusyPresenter(probe::printBox);

    if (qEnvironmentVariableIntValue("ZOLL_PROBE_FULL_DISK") == 1) {
        const QString folder = QFileInfo(QFileInfo(Utils::SingleInstanceLockFile()).path()).canonicalFilePath();
        refusewrites::refuseUnder(folder, ENOSPC);
        g_interrupted = QFile::encodeName(folder);
        g_interrupting = true;
    }
    if (Utils::CheckSingleInstance()) {
        say(QStringLiteral("OTHER"));
        return 0;
    }
    say(QStringLiteral("FIRST"));
    // As the program's start does, once its texts are loaded.
    InitUILs();
    Utils::ReportSingleInstanceProblem();

    const bool busy = qEnvironmentVariableIntValue("ZOLL_PROBE_BUSY") == 1;
    SingleInstanceServer server([busy](const QStringList& params) {
        say(QStringLiteral("PARAMS:") + params.join(QLatin1Char('|')));
        return busy ? Utils::SingleInstanceBusy : Utils::SingleInstanceActivated;
    });
    if (!Utils::SingleInstanceGuarded()) {
        say(QStringLiteral("UNGUARDED"));
    } else if (qEnvironmentVariableIntValue("ZOLL_PROBE_NO_SERVER") != 1) {
        if (!server.listen()) {
            say(QStringLiteral("LISTEN_FAILED:") + server.errorString());
            return 2;
        }
        say(QStringLiteral("LISTENING"));
    } else {
        say(QStringLiteral("LOCKED"));
    }

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buf[256];
        if (::read(STDIN_FILENO, buf, sizeof buf) <= 0)
            app.quit();
    });
    return app.exec();
}
