// The main form's Process command (the validation included) with the Output
// File on the test's own share, which stops answering just before Process:
// every request, or the opening of a file alone while the looks at
// attributes answer (the look for a lock on the file then waits). The
// progress form with its Cancel comes up within a second of Yes, once for
// the command; the share is told as one that stopped answering within the
// stall time, a Cancel ends the wait within a second; and a second Process,
// the first one's look still held by the kernel, keeps the same bounds,
// whether on the same name, another new name in the same folder or a name
// in another folder of the share (by its real path, or through a link on
// the local disk to a folder of the share, the first Process's Output File
// reached either way), the share's silence told within what is
// left of one stall time since the held look began, with no form shown for
// it; the main form takes no second command meanwhile. With the Output File
// already there and not there yet.
#include "FakeRunEnv.h"
#include "LoCall.h"
#include "LoSafeSave.h"
#include "RunLooks.h"
#include "ServiceForms.h"
#include "UF_Main.h"
#include "UF_Progress.h"
#include "stall_fs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <string_view>

namespace {

// The share is given up after this when nothing ends the wait before.
constexpr int kStallMs = 3000;
// Where a Cancel is to end the wait: well past it.
constexpr int kCancelStallMs = 10000;
// What the program may add to the stall time on a busy machine.
constexpr qint64 kMarginMs = 1500;
constexpr qint64 kFormUpMs = 1000;
constexpr qint64 kCancelEndsMs = 1000;

// Answers Yes to every question; keeps when each message was asked for.
struct Answering : StdDlg::IPrompter {
    QElapsedTimer clock;
    struct Seen {
        StdDlg::Request request;
        qint64 atMs;
    };
    std::vector<Seen> seen;
    qint64 yesAtMs = -1;
    Answering() { StdDlg::setPrompter(this); }
    ~Answering() override { StdDlg::setPrompter(nullptr); }
    StdDlg::Answer prompt(const StdDlg::Request& request) override
    {
        seen.push_back({request, clock.elapsed()});
        if (request.msgId == u"MF010")
            yesAtMs = clock.elapsed();
        return {StdDlg::mrYes, false};
    }
};

// Counts the times the progress form is shown, keeps the lines it showed,
// and when it first came (on `clock`): as it comes, whatever the command
// waits on next.
struct ShowCounter : QObject {
    ShowCounter(TUF_Progress* w, const QElapsedTimer& c) : widget(w), clock(c) { widget->installEventFilter(this); }
    ~ShowCounter() override { widget->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show && count++ == 0)
            firstAtMs = clock.elapsed();
        if (e->type() == QEvent::Hide)
            lines += widget->Lines();
        return false;
    }
    TUF_Progress* widget;
    const QElapsedTimer& clock;
    qint64 firstAtMs = -1;
    int count = 0;
    QStringList lines;
};

} // namespace

class TstMainProcessShares : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeRunEnv::Fixture> m_env;
    std::shared_ptr<FakeOffice> m_office;
    Answering* m_prompter = nullptr;
    QTemporaryDir m_tmp;

    // One Process command as the user gives it; what it showed, and when
    // (from Yes).
    struct Attempt {
        qint64 formAtMs = -1;
        qint64 cancelAtMs = -1;
        qint64 messageAtMs = -1;
        QString messageId;
        QString message;
        int formShown = 0; // times the progress form came up
        QStringList formLines; // what it showed
        qint64 clickedAgainAtMs = -1; // Process clicked again after Yes
        bool mainEnabledMeanwhile = false; // the main form, then
        int questions = 0; // "Do you wish to process ...?" asked
    };
    Attempt process(TUF_Main& main, bool cancel)
    {
        m_prompter->seen.clear();
        m_prompter->yesAtMs = -1;
        m_prompter->clock.start();
        UP->SetPromptOnProcess(true);
        Attempt a;
        ShowCounter shows(UF_Progress, m_prompter->clock);
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, this, [&] {
            // A second Process while the first goes on starts nothing,
            // whether the progress form is up yet or not.
            if (m_prompter->yesAtMs >= 0 && a.clickedAgainAtMs < 0) {
                a.clickedAgainAtMs = m_prompter->clock.elapsed();
                a.mainEnabledMeanwhile = main.isEnabled();
                QTest::mouseClick(main.BBtn_Process, Qt::LeftButton);
            }
            if (a.formAtMs < 0 && UF_Progress->isVisible() && UF_Progress->CancelButton()->isEnabled())
                a.formAtMs = m_prompter->clock.elapsed();
            if (cancel && a.cancelAtMs < 0 && a.formAtMs >= 0 && UF_Progress->isVisible()) {
                QTest::mouseClick(UF_Progress->CancelButton(), Qt::LeftButton);
                a.cancelAtMs = m_prompter->clock.elapsed();
            }
        });
        watch.start();
        QTest::mouseClick(main.BBtn_Process, Qt::LeftButton);
        watch.stop();
        a.formShown = shows.count;
        a.formLines = shows.lines;
        for (const Answering::Seen& s : m_prompter->seen) {
            if (s.request.msgId == u"MF010")
                ++a.questions;
            if (s.request.msgId.startsWith(u"UP00")) {
                a.messageId = s.request.msgId;
                a.message = s.request.lines.join(u'\n');
                a.messageAtMs = s.atMs - m_prompter->yesAtMs;
            }
        }
        // The form with its Cancel, seen by the watch, came when shown.
        if (a.formAtMs >= 0)
            a.formAtMs = shows.firstAtMs - m_prompter->yesAtMs;
        if (a.cancelAtMs >= 0)
            a.cancelAtMs -= m_prompter->yesAtMs;
        if (a.clickedAgainAtMs >= 0)
            a.clickedAgainAtMs -= m_prompter->yesAtMs;
        return a;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        m_env = std::make_unique<FakeRunEnv::Fixture>();
        ServiceForms::CreateServiceForms();
        m_prompter = new Answering; // after the dialog form, which installs itself
        // The program's own access: every look at the user's files apart.
        lo::installFileAccessApart();
    }
    void cleanup() { lo::setStallTimeoutMs(0); }
    void cleanupTestCase()
    {
        platform::setFileAccess(nullptr);
        delete m_prompter;
        ServiceForms::FreeServiceForms();
        m_env.reset();
    }

    void shareStopsAnswering_data()
    {
        QTest::addColumn<bool>("opensOnly"); // the opening of a file alone waits, or every request
        QTest::addColumn<bool>("there"); // the Output File is there already
        QTest::addColumn<QString>("first"); // the first Process's Output File, in the row's folder
        QTest::addColumn<QString>("next"); // the second Process's Output File; empty: the same
        QTest::addColumn<bool>("inTurn"); // the share's lookups in one folder taken in turn
        QTest::addColumn<bool>("cancel"); // Cancel pressed once the form is up, or the stall time waited out
        struct Case {
            const char* name;
            bool opensOnly, there;
            const char* next;
            bool inTurn;
            const char* first = "share/out/Out.xlsx";
        };
        // The look for a lock on the file is made only where it is there.
        // Where the lookups are taken in turn, the second command's lookup
        // waits in the kernel behind the first one's, given up and held. The
        // other folder is made on the share's server, not yet looked up.
        // `home/Proj` is a folder of the test's own disk linked to the
        // share's `proj`.
        const Case cases[] = {{"all held, file there", false, true, "", false},
                              {"all held, file not there yet", false, false, "", false},
                              {"all held, another new name", false, false, "share/out/c2.xlsx", false},
                              {"all held, another new name, lookups in turn", false, false, "share/out/c2.xlsx", true},
                              {"all held, another folder, lookups in turn", false, false, "share/other/c2.xlsx", true},
                              {"all held, a sub-folder of another folder, lookups in turn", false, false,
                               "share/other/sub/c2.xlsx", true},
                              {"all held through a link, another folder by its real path, lookups in turn", false,
                               false, "share/other/c2.xlsx", true, "home/Proj/out/Out.xlsx"},
                              {"all held, another folder through a link, lookups in turn", false, false,
                               "home/Proj/sub/c2.xlsx", true},
                              {"opens held, file there", true, true, "", false}};
        for (const Case& c : cases)
            for (const bool cancel : {false, true})
                QTest::addRow("%s, %s", c.name, cancel ? "cancel" : "bound")
                    << c.opensOnly << c.there << QString::fromLatin1(c.first) << QString::fromLatin1(c.next)
                    << c.inTurn << cancel;
    }
    void shareStopsAnswering()
    {
        QFETCH(bool, opensOnly);
        QFETCH(bool, there);
        QFETCH(QString, first);
        QFETCH(QString, next);
        QFETCH(bool, inTurn);
        QFETCH(bool, cancel);
        const QString row = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_').remove(u',');
        const QDir base(m_tmp.filePath(row));
        QVERIFY(QDir().mkpath(base.filePath(QStringLiteral("backing/other/sub"))));
        QVERIFY(QDir().mkpath(base.filePath(QStringLiteral("backing/proj/sub"))));
        lofix::StallFs fs(base.filePath(QStringLiteral("backing")), base.filePath(QStringLiteral("share")),
                          inTurn ? lofix::StallFs::Lookups::InTurn : lofix::StallFs::Lookups::Parallel);
        if (!fs.isMounted())
            QSKIP(qPrintable(fs.whyNot()));
        QVERIFY(QDir().mkpath(base.filePath(QStringLiteral("home"))));
        QVERIFY(QFile::link(base.filePath(QStringLiteral("share/proj")), base.filePath(QStringLiteral("home/Proj"))));
        const QString of = base.filePath(first);
        QVERIFY(QDir().mkpath(QFileInfo(of).absolutePath()));
        if (there) {
            QFile f(of);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write("old"), 3);
        }
        // The sources on the test's own disk, as files and on the server.
        const QString dsf = base.filePath(QStringLiteral("plan.xlsx"));
        const QString tf = base.filePath(QStringLiteral("template.xlsx"));
        for (const QString& f : {dsf, tf}) {
            QFile file(f);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        m_office = FakeRunEnv::FreshOffice();
        MakeFakeSchedule(m_office->addWorkbook(dsf).addSheet(QStringLiteral("Tasks")), 40, 700);
        FakeWorkbook& templ = m_office->addWorkbook(tf);
        templ.addSheet(QStringLiteral("Project Summary"));
        templ.addSheet(QStringLiteral("Chart Data")).text(QStringLiteral("A7"), QStringLiteral("Date"));
        Process = std::make_unique<TzyProcess>();

        TUF_Main main;
        main.show();
        FakeRunEnv::Define(dsf, of, 300);
        SDs->getItems(SDs->ActiveSD()).SCF.SetTemplateFile(tf);
        main.LoadPage(main.CurrentPage);
        UP->SetPromptOnOverwriteOF(false);
        // The definition is valid while the share answers: no configuration
        // errors form stands in the way.
        DV->Validate(true, true, true);
        QCOMPARE(DV->Count(), 0);

        lo::setStallTimeoutMs(cancel ? kCancelStallMs : kStallMs);
        if (opensOnly)
            fs.stallOpens();
        else
            fs.stallAll();
        for (const char* attempt : {"first", "second"}) {
            const bool retry = attempt == std::string_view("second");
            if (retry && !next.isEmpty()) {
                SDs->getItems(SDs->ActiveSD()).SCF.SetOutputFile(base.filePath(next));
                main.LoadPage(main.CurrentPage);
            }
            const Attempt a = process(main, cancel);
            qInfo("%s attempt: form at %lld ms (shown %d times: %s), Cancel at %lld ms, %s at %lld ms", attempt,
                  a.formAtMs, a.formShown, qPrintable(a.formLines.join(u'|').simplified()), a.cancelAtMs,
                  qPrintable(a.messageId), a.messageAtMs);
            QVERIFY2(a.messageAtMs >= 0, attempt);
            // The form with its Cancel within a second of Yes, or the
            // message before then; the form shown once for the command.
            QVERIFY2((a.formAtMs >= 0 && a.formAtMs <= kFormUpMs) || a.messageAtMs <= kFormUpMs,
                     qPrintable(QStringLiteral("%1 attempt: form at %2 ms, message at %3 ms")
                                    .arg(attempt)
                                    .arg(a.formAtMs)
                                    .arg(a.messageAtMs)));
            QVERIFY2(a.formShown == 1 || (a.formShown == 0 && a.messageAtMs <= kFormUpMs),
                     qPrintable(QStringLiteral("%1 attempt: the form shown %2 times").arg(attempt).arg(a.formShown)));
            if (cancel) {
                QVERIFY2(a.cancelAtMs >= 0, attempt);
                QCOMPARE(a.messageId, QStringLiteral("UP001"));
                QVERIFY2(a.message.contains(QStringLiteral("The current operation has been cancelled by the user.")),
                         qPrintable(a.message));
                QVERIFY2(a.messageAtMs - a.cancelAtMs <= kCancelEndsMs,
                         qPrintable(QStringLiteral("%1 attempt: Cancel at %2 ms, message at %3 ms")
                                        .arg(attempt)
                                        .arg(a.cancelAtMs)
                                        .arg(a.messageAtMs)));
            } else {
                QCOMPARE(a.messageId, QStringLiteral("UP002"));
                const QStringList told =
                    opensOnly ? QStringList{QStringLiteral("The folder of the Output File stopped answering.")}
                              : QStringList{QStringLiteral("The following Output File Folder stopped answering."),
                                            QStringLiteral(
                                                "The Output File Folder may be on a share that is not available.")};
                for (const QString& line : told)
                    QVERIFY2(a.message.contains(line), qPrintable(a.message));
                QVERIFY2(a.messageAtMs <= kStallMs + kMarginMs,
                         qPrintable(QStringLiteral("%1 attempt: message at %2 ms").arg(attempt).arg(a.messageAtMs)));
                // Behind the first command's look, held for the stall time:
                // told within one stall time of Yes, as a look given a stall
                // time again (or three, as a busy machine) could not be; the
                // form not brought up for a look on the share (a slow look
                // at the sources may bring it), nor its line added, unless
                // the command ran long enough for such looks to bring it (a
                // busy machine).
                if (retry) {
                    QVERIFY2(a.messageAtMs < kStallMs,
                             qPrintable(QStringLiteral("retry: message at %1 ms").arg(a.messageAtMs)));
                    QVERIFY2(a.messageAtMs >= RunLooks::kHeldBackMs
                                 || !a.formLines.join(u'\n').contains(QStringLiteral("Output File")),
                             qPrintable(QStringLiteral("retry: the form shown %1 times: %2")
                                            .arg(a.formShown)
                                            .arg(a.formLines.join(u'|'))));
                }
            }
            // Clicked again while the command went on, whenever the form
            // came: the main form took no second command.
            QVERIFY2(a.clickedAgainAtMs >= 0 && a.clickedAgainAtMs <= a.messageAtMs,
                     qPrintable(QStringLiteral("%1 attempt: clicked again at %2 ms, message at %3 ms")
                                    .arg(attempt)
                                    .arg(a.clickedAgainAtMs)
                                    .arg(a.messageAtMs)));
            QVERIFY2(!a.mainEnabledMeanwhile, attempt);
            QCOMPARE(a.questions, 1);
            QVERIFY(main.isEnabled());
            QVERIFY(!main.Busy);
            QVERIFY(!UF_Progress->isVisible());
            QCOMPARE(m_office->starts, 0);
        }
        Process.reset();
        XL.reset();
    }
};

QTEST_MAIN(TstMainProcessShares)
#include "tst_main_process_shares.moc"
