// The whole program (program_probe: its entry, start-up, forms and end)
// processing the program's sample onto a share that stops answering just
// before the Output File is saved: the test's own FUSE file system, which
// holds every read and write from then on, and, once the save waits on it,
// perhaps every request at all (a look at a folder's free space among them).
// The run ends with the share's true message by the program's own bounds, or
// as cancelled, before any of those bounds, when Cancel is pressed while the
// save waits on the share; the
// earlier Output File keeps its bytes; File > Exit then ends the program
// within 5 s, however long the share holds what it holds; and once the share
// lets go no spreadsheet server of the program is left.
#include "../excel/stall_fs.h"
#include "ProbeProgram.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The bound of the program's end: what a user waits for at most.
constexpr int kEndMs = 5000;
// The stall time the program runs with: its share is given up after it.
constexpr int kStallMs = 3000;
// The stall time of a run cancelled while its save waits on the share: far
// beyond what the Cancel takes on any machine, so that a run that ends
// before it ended by the Cancel, not by the program's bound.
constexpr int kCancelledStallMs = 180000;
// A run on a loaded machine: the office's start and the sample's work.
constexpr int kRunMs = 300000;
// The end of a run whose save waits on the share: by the waiting bound
// (three stall times) at the latest, with a margin for a loaded machine.
constexpr int kGivenUpMs = 3 * kStallMs + 60000;

QByteArray digest(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

} // namespace

class TstExitAfterStuckSave : public QObject {
    Q_OBJECT
private slots:
    void exitAfterSaveToShareThatStoppedAnswering_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("answersNothing");
        QTest::newRow("save waited for") << false << false;
        QTest::newRow("Cancel while the save waits") << true << false;
        QTest::newRow("share answers nothing, save waited for") << false << true;
        QTest::newRow("share answers nothing, Cancel while the save waits") << true << true;
    }
    void exitAfterSaveToShareThatStoppedAnswering()
    {
        QFETCH(bool, cancel);
        QFETCH(bool, answersNothing);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString backing = tmp.filePath("backing");
        const QString share = tmp.filePath("share");
        lofix::StallFs fs(backing, share);
        if (!fs.isMounted())
            QSKIP(qPrintable(fs.whyNot()));
        const QDir program(qEnvironmentVariable("ZOL_PROGRAM_DIR"));
        QVERIFY(QFile::copy(program.filePath("Samples/Tarvo_ZOL_Lumo_Sample.xlsx"), share + "/Sample.xlsx"));
        QVERIFY(QFile::copy(program.filePath("Templates/Tarvo_ZOL_Lumo_Template.xlsx"), share + "/Template.xlsx"));
        const QString output = share + "/Report.xlsx";
        {
            QFile old(output);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the earlier report");
        }

        // The program's own folders: its settings, its servers' profiles and
        // temporary files. It keeps a spare server, as it does for users.
        const QString root = tmp.filePath("program");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* folder : {"config", "cache", "data", "tmp"}) {
            QVERIFY(QDir().mkpath(root + '/' + folder));
        }
        env.insert("XDG_CONFIG_HOME", root + "/config");
        env.insert("XDG_CACHE_HOME", root + "/cache");
        env.insert("XDG_DATA_HOME", root + "/data");
        env.insert("TMPDIR", root + "/tmp");
        env.insert("ZOLL_INSTANCE_NAME",
                   QStringLiteral("exit_after_stuck_save_%1_%2").arg(cancel).arg(answersNothing));
        env.insert("ZOL_LO_STALL_MS", QString::number(cancel ? kCancelledStallMs : kStallMs));
        env.remove("ZOL_SPARE_SERVER");

        probe::ProbeProgram p;
        p.process().setProcessEnvironment(env);
        p.process().start(QCoreApplication::applicationDirPath() + "/program_probe",
                          {"--data", share + "/Sample.xlsx", "--template", share + "/Template.xlsx", "--output",
                           output});
        QVERIFY(p.process().waitForStarted());
        const pid_t pid = pid_t(p.process().processId());
        QVERIFY2(p.waitFor("READY", kRunMs), qPrintable(p.lines().join('|')));
        p.send("process");
        // The data and the template have been read; the share stops
        // answering before the Output File is saved.
        QVERIFY2(p.waitFor("SAVING", kRunMs), qPrintable(p.lines().join('|')));
        fs.stall();
        p.send("go");
        if (cancel || answersNothing)
            QVERIFY2(QTest::qWaitFor([&] { return fs.holdsChildOf(pid); }, kRunMs),
                     "the save never waited on the share");
        if (answersNothing)
            fs.stallAll();
        QElapsedTimer sinceCancel;
        if (cancel) {
            sinceCancel.start();
            p.send("cancel");
        }
        // A Cancel ends the run before the program's own bound for the share
        // could (its stall time, the least of its bounds): the wait gave
        // up at the Cancel.
        QVERIFY2(p.waitFor("RUN|", cancel ? kCancelledStallMs : kGivenUpMs), qPrintable(p.lines().join('|')));
        if (cancel)
            qInfo("the run ended %lld ms after Cancel", sinceCancel.elapsed());
        QVERIFY2(fs.holdsChildOf(pid), "the save never waited on the share");

        // The run's true end: the share named, or the cancel.
        const QStringList failed = p.box("UP002");
        const QStringList cancelled = p.box("UP001");
        if (cancel) {
            QVERIFY2(!cancelled.isEmpty() && failed.isEmpty(), qPrintable(p.lines().join('|')));
        } else {
            QVERIFY2(cancelled.isEmpty(), qPrintable(p.lines().join('|')));
            QVERIFY2(failed.contains("The folder of the Output File stopped answering."),
                     qPrintable(p.lines().join('|')));
        }
        QCOMPARE(p.said("RUN|").value(0), QStringLiteral("RUN|4")); // ProcessCommand::Outcome::RunFailed

        // File > Exit, as a user ends the program, while the share holds
        // what it held.
        const probe::ProbeProgram::Exited exited = p.exitByMenu(kEndMs, 4 * kEndMs);
        qInfo("the program ended %lld ms after File > Exit", exited.tookMs);
        QVERIFY2(exited.fault.isEmpty(), qPrintable(exited.fault));

        // Once the share lets go, nothing of the program runs on.
        fs.release();
        QTRY_VERIFY_WITH_TIMEOUT(probe::serversUnder(root).isEmpty(), 10000);
        QCOMPARE(digest(backing + "/Report.xlsx"),
                 QCryptographicHash::hash("the earlier report", QCryptographicHash::Sha256));
    }
};

QTEST_GUILESS_MAIN(TstExitAfterStuckSave)
#include "tst_exit_after_stuck_save.moc"
