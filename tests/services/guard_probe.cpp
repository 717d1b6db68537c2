// A stand-in for the program's start-up as far as the single-instance guard
// goes. A later start prints "OTHER" and ends; the first prints "FIRST",
// answers hand-overs ("PARAMS:" and the parameters joined by "|") and ends
// when its standard input closes. A start that could not make its lock
// prints the box that says why, then "UNGUARDED", and goes on likewise.
//   ZOLL_PROBE_BUSY=1       the first instance answers busy
//   ZOLL_PROBE_NO_SERVER=1  the first instance never listens (no main form yet)
//   ZOLL_PROBE_FULL_DISK=1  the disk of the lock's folder is full: a file
//                           made there takes no bytes (refuse_writes.cpp)
// Boxes are printed line by line, each prefixed with "BOX|".
#include "SingleInstance.h"
#include "ProbeOutput.h"
#include "RefuseWrites.h"
#include "StdDlg.h"
#include "zyUIL.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <unistd.h>

using probe::say;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    probe::PrintingPrompter prompter;
    StdDlg::setPrompter(&prompter);
    Utils::SetSingleInstanceBusyPresenter(probe::printBox);

    if (qEnvironmentVariableIntValue("ZOLL_PROBE_FULL_DISK") == 1)
        refusewrites::refuseUnder(QFileInfo(QFileInfo(Utils::SingleInstanceLockFile()).path()).canonicalFilePath(),
                                  ENOSPC);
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
