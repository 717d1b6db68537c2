// The whole program (program_probe: its entry, start-up, forms and end) with
// its temporary folder (TMPDIR) on a share that stops answering anything: the
// test's own FUSE file system. The share stops once the program is up (its
// spare server ready, where it keeps one) or before it starts (the program
// comes up then, whether or not the session names a runtime folder); the
// sample's files and the Output File are on the test's own disk. A Process
// tells the temporary folder as one that stopped answering within the stall
// time of the step that waits on it, or ends at once on Cancel, with the
// progress form up (timed by the program's own stamps); File > Exit then
// ends the program within 5 s (by its stamps too), after a Process or none,
// leaving nothing of it running but what the share holds in the kernel, and
// nothing at all once the share lets go.
#include "../excel/stall_fs.h"
#include "ProbeProgram.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <string_view>

#include <sys/types.h>

namespace {

// The bound of the program's end: what a user waits for at most.
constexpr int kEndMs = 5000;
// The stall time the program runs with: the share is given up after it.
// The work that waits on it, started in the run's step, is given up one
// stall time after it last worked or waited for a processor, as late as a
// loaded machine gave its start one; within the bound the program gives
// work that only waits on the machine (three stall times), which a wait
// that took the held share for a busy disk would run out.
constexpr int kStallMs = 3000;
constexpr int kWaitBoundMs = 3 * kStallMs;
// The stall time of a run that is cancelled: far beyond what the Cancel
// takes on any machine, so that a run that ends before it ended by the Cancel.
constexpr int kCancelledStallMs = 180000;
// How soon after the Cancel the program tells the run's end (by its own
// stamp): it looks at the Cancel every few milliseconds of the wait.
constexpr qint64 kCancelEndsMs = 2000;
// The program's start, and its spare server's, on a loaded machine.
constexpr int kStartMs = 300000;

} // namespace

class TstTempFolderStuck : public QObject {
    Q_OBJECT
private slots:
    void processWithTempFolderHeld_data()
    {
        QTest::addColumn<bool>("fromTheStart"); // held before the program starts, or once it is up
        QTest::addColumn<bool>("spare"); // the program keeps a spare server, as for users
        // The Process: waited for, cancelled once the progress form is up,
        // or none (File > Exit alone).
        QTest::addColumn<QString>("run");
        // The session names a runtime folder (XDG_RUNTIME_DIR), or none (a
        // start over ssh, or from a job).
        QTest::addColumn<bool>("sessionRuntime");
        for (const bool fromTheStart : {false, true})
            for (const bool spare : {false, true})
                for (const char* run : {"waited for", "Cancel", "none"}) {
                    // Up with nothing of its own in the temporary folder, the
                    // program has nothing there to end.
                    if (!fromTheStart && !spare && run == std::string_view("none"))
                        continue;
                    QTest::addRow("%s, spare server %s, Process %s",
                                  fromTheStart ? "held from the start" : "held once up", spare ? "on" : "off", run)
                        << fromTheStart << spare << QString::fromLatin1(run) << true;
                }
        for (const char* run : {"waited for", "none"})
            QTest::addRow("held from the start, no session runtime folder, spare server off, Process %s", run)
                << true << false << QString::fromLatin1(run) << false;
    }
    void processWithTempFolderHeld()
    {
        QFETCH(bool, fromTheStart);
        QFETCH(bool, spare);
        QFETCH(QString, run);
        QFETCH(bool, sessionRuntime);
        const bool cancel = run == u"Cancel";
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        lofix::StallFs fs(tmp.filePath("backing"), tmp.filePath("share"));
        if (!fs.isMounted())
            QSKIP(qPrintable(fs.whyNot()));
        const QString temp = tmp.filePath("share/tmp");
        QVERIFY(QDir().mkpath(temp));
        const QDir program(qEnvironmentVariable("ZOL_PROGRAM_DIR"));
        const QString files = tmp.filePath("files");
        QVERIFY(QDir().mkpath(files));
        QVERIFY(QFile::copy(program.filePath("Samples/Tarvo_ZOL_Lumo_Sample.xlsx"), files + "/Sample.xlsx"));
        QVERIFY(QFile::copy(program.filePath("Templates/Tarvo_ZOL_Lumo_Template.xlsx"), files + "/Template.xlsx"));

        const QString root = tmp.filePath("program");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* folder : {"config", "cache", "data"})
            QVERIFY(QDir().mkpath(root + '/' + folder));
        env.insert("XDG_CONFIG_HOME", root + "/config");
        env.insert("XDG_CACHE_HOME", root + "/cache");
        env.insert("XDG_DATA_HOME", root + "/data");
        env.insert("TMPDIR", temp);
        if (!sessionRuntime) {
            env.remove("XDG_RUNTIME_DIR");
            // The system's shared temporary folder, as the program takes it.
            const QString shared = tmp.filePath("shared-tmp");
            QVERIFY(QDir().mkpath(shared));
            env.insert("ZOL_SHARED_TMP", shared);
        }
        // Unique to the row: it also marks every process the program starts.
        const QString instance = QStringLiteral("temp_folder_stuck_%1_%2_%3_%4")
                                     .arg(fromTheStart)
                                     .arg(spare)
                                     .arg(QString(run).replace(u' ', u'_'))
                                     .arg(QCoreApplication::applicationPid());
        env.insert("ZOLL_INSTANCE_NAME", instance);
        const QByteArray mark = "ZOLL_INSTANCE_NAME=" + instance.toUtf8();
        env.insert("ZOL_LO_STALL_MS", QString::number(cancel ? kCancelledStallMs : kStallMs));
        if (spare)
            env.remove("ZOL_SPARE_SERVER");
        else
            env.insert("ZOL_SPARE_SERVER", "0");

        if (fromTheStart)
            fs.stallAll();
        probe::ProbeProgram p;
        p.process().setProcessEnvironment(env);
        p.process().start(QCoreApplication::applicationDirPath() + "/program_probe",
                          {"--data", files + "/Sample.xlsx", "--template", files + "/Template.xlsx", "--output",
                           files + "/Report.xlsx"});
        QVERIFY(p.process().waitForStarted());
        QVERIFY2(p.waitFor("READY", kStartMs), qPrintable(p.lines().join('|')));
        if (!fromTheStart) {
            if (spare)
                QVERIFY2(p.waitFor("SPARE|", kStartMs), qPrintable(p.lines().join('|')));
            fs.stallAll();
        }

        if (run != u"none") {
            p.send("process");
            qint64 cancelAtMs = -1;
            if (cancel) {
                QVERIFY2(p.waitFor("PROGRESS", kStartMs), qPrintable(p.lines().join('|')));
                cancelAtMs = p.now();
                p.send("cancel");
            }
            QVERIFY2(p.waitFor("RUN|", cancel ? kCancelledStallMs : 3 * kStallMs + 60000),
                     qPrintable(p.lines().join('|')));
            const qint64 yesAtMs = p.readAtMs("MSG|MF010");
            QVERIFY2(yesAtMs >= 0, qPrintable(p.lines().join('|')));
            if (cancel) {
                QVERIFY2(!p.box("UP001").isEmpty() && p.box("UP002").isEmpty(), qPrintable(p.lines().join('|')));
                const qint64 tookMs = p.readAtMs("MSG|UP001") - cancelAtMs;
                qInfo("the run ended %lld ms after Cancel", tookMs);
                QVERIFY2(tookMs <= kCancelEndsMs, qPrintable(QString::number(tookMs)));
            } else {
                const QString told = p.box("UP002").join('\n');
                QVERIFY2(told.contains(QStringLiteral("The temporary folder '%1' stopped answering.").arg(temp)),
                         qPrintable(p.lines().join('|')));
                // From the run's first step (the server's start), which
                // waits on the folder, by the program's own stamps: the
                // looks before it, slower on a loaded machine, left out.
                const qint64 stepAtMs = p.readAtMs("LINE| [01]");
                QVERIFY2(stepAtMs >= yesAtMs, qPrintable(p.lines().join('|')));
                const qint64 tookMs = p.readAtMs("MSG|UP002") - stepAtMs;
                qInfo("the temporary folder told %lld ms after the run's first step began", tookMs);
                QVERIFY2(tookMs < kWaitBoundMs, qPrintable(QString::number(tookMs)));
            }
            QCOMPARE(p.said("RUN|").value(0), QStringLiteral("RUN|4")); // ProcessCommand::Outcome::RunFailed
        }

        // File > Exit, as a user ends the program, while the share holds
        // what it held.
        const probe::ProbeProgram::Exited exited = p.exitByMenu(kEndMs, 4 * kEndMs);
        qInfo("the program ended %lld ms after File > Exit", exited.tookMs);
        QVERIFY2(exited.fault.isEmpty(), qPrintable(exited.fault));

        // Of the program, only what the share holds in the kernel is left;
        // nothing once it lets go.
        // (A process killed a moment ago may still be giving back its memory.)
        const auto unheld = [&] {
            QStringList out;
            for (const pid_t pid : probe::processesMarked(mark))
                if (!fs.holds(pid))
                    out << QString::number(pid);
            return out;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(unheld().isEmpty(), qPrintable(unheld().join(' ')), 3000);
        fs.release();
        QTRY_VERIFY_WITH_TIMEOUT(probe::processesMarked(mark).isEmpty(), 20000);
        QVERIFY(probe::serversUnder(root).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstTempFolderStuck)
#include "tst_temp_folder_stuck.moc"
