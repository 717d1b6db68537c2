// Whole runs on the in-memory server with the Output File's folder on the
// test's own share (the stalling FUSE file system), the looks at it made
// apart as the program makes them. The share stops answering, or fails with
// EIO, at a run's start (before the progress form) or just before the save:
// the window's events go on, a Cancel ends the run at once, a share held
// past the stall time is named as a share that stopped answering, and one
// that fails as a folder that cannot be read, never as a missing one.
#include "EventGapProbe.h"
#include "FakeXL.h"
#include "fake_plan.h"
#include "FileAccess.h"
#include "LoCall.h"
#include "LoSafeSave.h"
#include "MachineKeys.h"
#include "Progress.h"
#include "RunLooks.h"
#include "deep_folders.h"
#include "stall_fs.h"
#include "tst_process_fixture.h"
#include "zyDV.h"
#include "zyProcess.h"
#include "zyUP.h"
#include "zyXL.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace {

const QString kDSF = QStringLiteral("/data/plan.xlsx");
const QString kTF = QStringLiteral("/data/template.xlsx");
using fakeplan::kBase;
// The bound of the issue: the window's thread never holds its events longer.
constexpr qint64 kLongestGapMs = 300;
// A Cancel ends the run within this.
constexpr qint64 kCancelEndsMs = 1000;
// The stall time: short where it is to decide, past the test where a Cancel
// is to.
constexpr int kShortStallMs = 1500;
constexpr int kLongStallMs = 120000;

} // namespace

class TstProcessShares : public QObject {
    Q_OBJECT

    platform::MachineKeyTable keys;
    std::shared_ptr<FakeOffice> office;
    pfx::Recorder dlg;
    pfx::CancellingProgress progress;
    QTemporaryDir tmp;
    int sd = 0;

    void fresh(const QString& of)
    {
        office = std::make_shared<FakeOffice>();
        office->install();
        XL = std::make_unique<TzyXL>();
        fakeplan::MakeSchedule(office->addWorkbook(kDSF).addSheet(QStringLiteral("Tasks")), {{80, 90}, {80, 90}});
        fakeplan::MakeTemplate(office->addWorkbook(kTF));
        pfx::Options o;
        o.cutOff = kBase + 5;
        sd = pfx::MakeDefinition({kDSF, kTF, of}, o);
        UP->Reset();
        UP->SetPromptOnOverwriteOF(false);
        dlg.seen.clear();
        progress.shows = progress.closes = 0;
        progress.onStep = nullptr;
        progress.ResetProgress();
        progress.SetCancelled(false);
        Process = std::make_unique<TzyProcess>();
        Progress::setFormatSources([] { return Process->StepFmt; }, [] { return Process->NoStepFmt; });
    }
    QString details() const { return dlg.seen.isEmpty() ? QString() : dlg.seen.last().lines.last(); }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        pfx::InstallRunHarness(progress, dlg);
        pfx::InstallFakeMachine(keys);
        // The program's own access: every look at the user's files apart.
        lo::installFileAccessApart();
    }
    void cleanup() { lo::setStallTimeoutMs(0); }
    void cleanupTestCase()
    {
        platform::setFileAccess(nullptr);
        pfx::RemoveRunHarness();
    }

    void shareAtTheChecks_data()
    {
        QTest::addColumn<QString>("when"); // "start": before the progress form; "save": just before the save
        QTest::addColumn<QString>("how");  // "cancel" pressed while held; "bound": held past the stall time; "failing"
        for (const char* when : {"start", "save"})
            for (const char* how : {"cancel", "bound", "failing"})
                QTest::addRow("%s, %s", when, how) << QString::fromLatin1(when) << QString::fromLatin1(how);
    }
    void shareAtTheChecks()
    {
        QFETCH(QString, when);
        QFETCH(QString, how);
        const QString row = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_').remove(u',');
        lofix::StallFs fs(tmp.filePath(row + QStringLiteral("-backing")), tmp.filePath(row + QStringLiteral("-share")));
        if (!fs.isMounted())
            QSKIP(qPrintable(fs.whyNot()));
        const QString folder = tmp.filePath(row + QStringLiteral("-share/out"));
        QVERIFY(QDir().mkpath(folder));
        fresh(folder + QStringLiteral("/Out.xlsx"));
        lo::setStallTimeoutMs(how == u"bound" ? kShortStallMs : kLongStallMs);

        const auto holdShare = [&] {
            if (how == u"failing")
                fs.fail();
            else
                fs.stallAll();
        };
        // The window's events are watched from the run's start; for the save,
        // from its last step before it (the steps' own work on the in-memory
        // server is not what is measured).
        probe::EventGapProbe gaps;
        bool held = false;
        if (when == u"start") {
            holdShare();
            held = true;
        } else {
            // Past the run's start: the next look at the share is the save's.
            progress.onStep = [&](int step, const QString&) {
                if (step == 1 && !held) {
                    holdShare();
                    held = true;
                }
                gaps.start();
            };
        }
        // The Cancel is pressed once a look is held by the share and the form
        // with the Cancel button is up.
        QElapsedTimer sinceCancel;
        QTimer press;
        press.setInterval(10);
        connect(&press, &QTimer::timeout, this, [&] {
            if (held && progress.visible() && fs.holdsChildOf(::getpid())) {
                progress.SetCancelled(true);
                sinceCancel.start();
                press.stop();
            }
        });
        if (how == u"cancel")
            press.start();

        gaps.start();
        QElapsedTimer run;
        run.start();
        const bool ok = Process->Process(sd);
        const qint64 ranMs = run.elapsed();
        const qint64 cancelToEnd = sinceCancel.isValid() ? sinceCancel.elapsed() : -1;
        gaps.stop();
        press.stop();

        qInfo("%s; Cancel to end %lld ms", qPrintable(gaps.describe()), cancelToEnd);
        QVERIFY(held);
        QVERIFY(!ok);
        QVERIFY2(gaps.longestGapMs() < kLongestGapMs, qPrintable(gaps.describe()));
        const QString shareFolder = folder + QStringLiteral("/");
        if (how == u"cancel") {
            QVERIFY2(cancelToEnd >= 0, "the share never held a look with the Cancel at hand");
            QCOMPARE(dlg.ids(), QStringList{"UP001"});
            QVERIFY2(cancelToEnd < kCancelEndsMs, qPrintable(QString::number(cancelToEnd)));
        } else if (how == u"bound") {
            QCOMPARE(dlg.ids(), QStringList{"UP002"});
            QCOMPARE(details(), "Details: The following Output File Folder stopped answering.\r\n\r\n" + shareFolder
                                    + "\r\n\r\nThe Output File Folder may be on a share that is not available.");
        } else {
            // No question to create it: the folder is there, and cannot be read.
            QCOMPARE(dlg.ids(), QStringList{"UP002"});
            QCOMPARE(details(), "Details: The following Output File Folder cannot be read.\r\n\r\n" + shareFolder
                                    + "\r\n\r\n" + QString::fromLocal8Bit(std::strerror(EIO)) + ".");
        }
        if (when == u"start") {
            // Stopped at the checks: nothing started; the form came up for a
            // look the share held, with its Cancel, and for a look of a
            // share failing at once only where a busy machine kept the
            // command past its moment.
            QCOMPARE(office->starts, 0);
            if (how == u"failing")
                QVERIFY2(progress.shows == 0 || (progress.shows == 1 && ranMs >= RunLooks::kSlowLookMs),
                         qPrintable(QStringLiteral("shown %1 times, the command %2 ms").arg(progress.shows).arg(ranMs)));
            else
                QCOMPARE(progress.shows, 1);
        } else {
            QVERIFY(office->starts >= 1);
            QVERIFY(!office->callNames().contains(QStringLiteral("saveAs")));
        }
        QVERIFY(!progress.visible());
    }

    // An Output File in a folder as deep as the kernel takes, named through
    // a link (the real path past what one call takes where the test's folder
    // is deep itself), with a share held elsewhere or none: the run's looks
    // at it are answered and the run saves, with no message.
    void deepFolderThroughALink_data()
    {
        QTest::addColumn<bool>("heldElsewhere");
        QTest::newRow("none held") << false;
        QTest::newRow("a share held elsewhere") << true;
    }
    void deepFolderThroughALink()
    {
        QFETCH(bool, heldElsewhere);
        const QString row = QLatin1String(heldElsewhere ? "deep-held" : "deep-none");
        QVERIFY(QDir().mkpath(tmp.filePath(row)));
        const QString deep = lofix::makeDeepFolders(tmp.filePath(row), 40, 100);
        QVERIFY(!deep.isEmpty());
        QVERIFY(QFile::link(deep, tmp.filePath(row + QStringLiteral("/L40"))));
        lo::setStallTimeoutMs(kShortStallMs);
        std::unique_ptr<lofix::StallFs> fs;
        if (heldElsewhere) {
            fs = std::make_unique<lofix::StallFs>(tmp.filePath(row + QStringLiteral("-backing")),
                                                  tmp.filePath(row + QStringLiteral("-share")));
            if (!fs->isMounted())
                QSKIP(qPrintable(fs->whyNot()));
            fs->stallAll();
            QCOMPARE(int(platform::fileAccess().look(tmp.filePath(row + QStringLiteral("-share/x"))).outcome),
                     int(platform::PathLook::Outcome::Stuck));
        }
        const QString of = tmp.filePath(row + QStringLiteral("/L40/g.xlsx"));
        fresh(of);
        const bool ok = Process->Process(sd);
        QVERIFY2(ok, qPrintable(details()));
        QCOMPARE(dlg.ids(), QStringList{});
        QVERIFY(office->callNames().contains(QStringLiteral("saveAs")));
        if (fs)
            fs->release();
    }

    // The check that a chosen file is there (the files page, the validation
    // before a run), on a share held past the stall time or failing: told
    // as such, never as a file that cannot be found, and the window's events
    // go on meanwhile.
    void fileCheckOnAShare_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("first"); // the message's first paragraph
        QTest::newRow("held") << "bound" << "The following Data Source File stopped answering.";
        QTest::newRow("failing") << "failing" << "The following Data Source File cannot be read.";
    }
    void fileCheckOnAShare()
    {
        QFETCH(QString, how);
        QFETCH(QString, first);
        const QString row = QStringLiteral("check-") + how;
        lofix::StallFs fs(tmp.filePath(row + QStringLiteral("-backing")), tmp.filePath(row + QStringLiteral("-share")));
        if (!fs.isMounted())
            QSKIP(qPrintable(fs.whyNot()));
        const QString file = tmp.filePath(row + QStringLiteral("-share/plan.xlsx"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        lo::setStallTimeoutMs(kShortStallMs);
        TzyDV dv;
        QVERIFY(!dv.CheckFileExists(QStringLiteral("Data Source File"), file));
        if (how == u"failing")
            fs.fail();
        else
            fs.stallAll();
        probe::EventGapProbe gaps;
        gaps.start();
        const bool fault = dv.CheckFileExists(QStringLiteral("Data Source File"), file);
        gaps.stop();
        QVERIFY(fault);
        QVERIFY2(dv.MsgDialog.startsWith(first + QStringLiteral("\n\n") + file), qPrintable(dv.MsgDialog));
        QVERIFY2(!dv.MsgDialog.contains(QStringLiteral("cannot be found")), qPrintable(dv.MsgDialog));
        QVERIFY2(gaps.longestGapMs() < kLongestGapMs, qPrintable(gaps.describe()));
    }
};

QTEST_GUILESS_MAIN(TstProcessShares)
#include "tst_process_shares.moc"
