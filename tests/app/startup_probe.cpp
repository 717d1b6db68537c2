// The program's start-up as a separate process, with its boxes and its
// releases printed instead of shown:
//   BOX|<line>    a line of a box (the fatal box, the busy box, a prompt)
//   FREED|<name>  a form or global object freed, in order
//   READY         the main form is up and the loop runs
//   OTHER         another instance ran: this one handed over and ends
//   STORED|<key>|<name>|<value>  after the program's end, a value of the main
//                 form's record as the store holds it
// Options: --fail <step> makes that start-up step fail, --splash <ms> sets
// the splash's minimum time, --slow-sync <ms> makes each sync of the
// preferences' folder that much slower (slow_sync.cpp), --refuse <errno>
// makes the disk refuse the preferences' writes with that error
// (refuse_writes.cpp) until a line "disk-ok", --refuse-read <errno> makes
// opening the preferences' file for reading fail with that error
// (refuse_reads.cpp), --start-boxes 1 shows the boxes raised before the
// standard dialog exists as the program does (the others stay printed). A
// line "save" is an occasion of the preferences that changes nothing (an
// Options Close), a line "change" one that changes a preference (the hint
// pause to 1500 ms), each answered "SAVED". A line "hold-sync" holds each
// sync of the preferences' folder from then on until a line "release-sync"
// (slow_sync.cpp), answered "HELD" and "RELEASED". The loop ends when
// standard input closes, or at a line "exit": the main form moved a little,
// then File > Exit.
#include "KeyStore.h"
#include "ProbeOutput.h"
#include "REG_Utils.h"
#include "RefuseReads.h"
#include "RefuseWrites.h"
#include "ServiceForms.h"
#include "SingleInstance.h"
#include "SlowSync.h"
#include "StdDlg.h"
#include "Startup.h"
#include "UF_Main.h"
#include "Utils.h"
#include "zyUP.h"

#include <QApplication>
#include <QFileInfo>
#include <QSocketNotifier>
#include <unistd.h>

using probe::say;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Answers Yes where a box offers it (the exit prompt).
    probe::PrintingPrompter prompter(true);
    StdDlg::setPrompter(&prompter);
    Utils::SetSingleInstanceBusyPresenter(probe::printBox);
    if (Utils::CheckSingleInstance()) {
        say(QStringLiteral("OTHER"));
        return 0;
    }
    Startup::Options options;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--fail"))
            options.failStep = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--splash"))
            options.splashMs = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--slow-sync"))
            slowsync::slowUnder(QFileInfo(platform::userStoreFile()).absolutePath(), args[i + 1].toInt());
        else if (args[i] == QLatin1String("--start-boxes"))
            ServiceForms::InstallServiceForms();
        else if (args[i] == QLatin1String("--refuse"))
            refusewrites::refuseUnder(QFileInfo(platform::userStoreFile()).absolutePath(), args[i + 1].toInt());
        else if (args[i] == QLatin1String("--refuse-read"))
            refusereads::refuseReading(platform::userStoreFile(), args[i + 1].toInt());
    }
    options.stepHook = [](int step) { say(QStringLiteral("STEP|%1").arg(step)); };
    Utils::SetFatalErrorPresenter([](const QString& text) {
        for (const QString& line : text.split(QLatin1Char('\n')))
            say(QStringLiteral("BOX|") + line);
    });
    Startup::SetFreeObserver([](const QString& name) { say(QStringLiteral("FREED|") + name); });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buf[256];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            if (UF_Main)
                UF_Main->close();
            return;
        }
        pending += QByteArray(buf, n);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            if (line == "disk-ok") {
                refusewrites::refuseUnder(QString(), 0);
                say(QStringLiteral("DISK-OK"));
            } else if ((line == "save" || line == "change") && UP) {
                if (line == "change")
                    UP->SetHintPause(1500);
                UP->Save();
                say(QStringLiteral("SAVED"));
            } else if (line == "hold-sync") {
                slowsync::holdUnder(QFileInfo(platform::userStoreFile()).absolutePath());
                say(QStringLiteral("HELD"));
            } else if (line == "release-sync") {
                slowsync::release();
                say(QStringLiteral("RELEASED"));
            } else if (line == "exit" && UF_Main) {
                UF_Main->move(UF_Main->pos() + QPoint(37, 23));
                UF_Main->MI_File_Exit->trigger();
            }
        }
    });
    options.onReady = [&prompter] {
        // The standard dialog made itself the prompter; boxes are printed.
        StdDlg::setPrompter(&prompter);
        say(QStringLiteral("READY"));
    };
    const int rc = Startup::Run(options);
    const QString record = QStringLiteral("Software\\Kelvane\\Tarvo ZOL Lumo\\WMs\\WM_1");
    for (const char* name : {"Left", "Top", "Width", "Height"})
        say(QStringLiteral("STORED|%1|%2|%3")
                .arg(record, QLatin1String(name))
                .arg(REG_Utils::ReadInteger(platform::RootKey::CurrentUser, record, QLatin1String(name), -1)));
    return rc;
}
