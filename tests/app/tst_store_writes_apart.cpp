// The preferences are written beside the window: on a disk whose every sync
// takes 1 s (slow_sync.cpp), the whole program (its start-up, forms and end)
// handles the main form's events within 100 ms while the store syncs,
// through the start, the Project Summary's close and an Options change made
// while the Summary's write is still under way; each write's values reach
// the file once it lands, the later write's last; and File > Exit ends the
// program only once its last write is on the disk.
#include "EventGapProbe.h"
#include "SlowSync.h"

#include "KeyStore.h"
#include "REG_Utils.h"
#include "StdDlg.h"
#include "Startup.h"
#include "UF_Main.h"
#include "UF_Options.h"
#include "UF_Summary.h"
#include "zyUP.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QtTest>

namespace {

constexpr int kSyncMs = 1000;
// What the window may go without handling its events while the store syncs.
constexpr qint64 kHeldMs = 100;
constexpr auto CU = platform::RootKey::CurrentUser;
const QString kUP = QStringLiteral("Software\\Kelvane\\Tarvo ZOL Lumo\\UP");
const QString kMainRecord = QStringLiteral("Software\\Kelvane\\Tarvo ZOL Lumo\\WMs\\WM_1");

// Yes where a box offers it (the exit's prompt), else its rightmost button.
struct Answerer : StdDlg::IPrompter {
    StdDlg::Answer prompt(const StdDlg::Request& r) override
    {
        for (const auto& b : r.buttons)
            if (b.visible && b.modalResult == StdDlg::mrYes)
                return {StdDlg::mrYes, false};
        return {r.buttons[2].modalResult, false};
    }
};

// The main thread's loop, looked at every 5 ms: when it handled its events,
// and the time it had waited for a processor by then (a loaded machine's
// doing, not the program's).
class LoopTicks : public QObject {
public:
    struct Tick {
        qint64 ns;
        qint64 waitedNs;
    };
    LoopTicks()
    {
        m_timer.setInterval(5);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
    }
    void start()
    {
        look();
        m_timer.start();
    }
    void look() { m_ticks.append({slowsync::nowNs(), probe::waitedForProcessorNs()}); }

    // The longest the loop went without handling its events, counted from
    // the moment a slow sync was under way, between fromNs and toNs.
    qint64 longestHeldWhileSyncingMs(qint64 fromNs, qint64 toNs) const
    {
        qint64 longest = 0;
        const QList<slowsync::Sync> syncs = slowsync::syncs();
        for (qsizetype i = 1; i < m_ticks.size(); ++i) {
            const Tick& a = m_ticks[i - 1];
            const Tick& b = m_ticks[i];
            if (b.ns < fromNs || a.ns > toNs)
                continue;
            for (const slowsync::Sync& s : syncs) {
                const qint64 end = s.endNs ? s.endNs : toNs;
                if (s.startNs >= b.ns || end <= a.ns)
                    continue;
                const qint64 held = b.ns - std::max(a.ns, s.startNs) - (b.waitedNs - a.waitedNs);
                longest = std::max(longest, held / 1000000 - m_timer.interval());
            }
        }
        return longest;
    }

private:
    QTimer m_timer;
    QList<Tick> m_ticks;
};

// Waits for the store's writes to land, the loop running meanwhile.
bool landed(int ms = 60000)
{
    QDeadlineTimer deadline(ms);
    while (!platform::keyStore().waitForWrites(QDeadlineTimer(0))) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

// A value as the file on the disk holds it.
QString stored(const QString& key, const char* name)
{
    QString path = key;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QSettings(platform::userStoreFile(), QSettings::IniFormat)
        .value(path + QLatin1Char('/') + QLatin1String(name))
        .toString();
}

QString dword(int v)
{
    return QStringLiteral("dword:%1").arg(quint32(v), 8, 16, QLatin1Char('0'));
}

} // namespace

class TestStoreWritesApart : public QObject {
    Q_OBJECT
private slots:
    void windowAnswersWhileTheStoreSyncs()
    {
        const QString folder = QFileInfo(platform::userStoreFile()).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        slowsync::slowUnder(folder, kSyncMs);
        Answerer answers;
        LoopTicks ticks;
        ticks.start();

        struct Phase {
            const char* name;
            qint64 fromNs;
            qint64 toNs;
        };
        QList<Phase> phases;
        bool ran = false;
        bool promptOnProcess = true;
        bool promptOnOverwrite = true;
        QString leftBeforeExit;
        qint64 exitNs = 0;
        const qint64 startNs = slowsync::nowNs();
        Startup::Options options;
        options.splashMs = 0;
        options.onReady = [&] {
            StdDlg::setPrompter(&answers);
            QTimer::singleShot(0, UF_Main, [&] {
                // A failed check ends the program at once.
                const auto leave = qScopeGuard([&] {
                    if (!ran)
                        QCoreApplication::exit(3);
                });
                // The start's write.
                QVERIFY(landed());
                phases << Phase{"start", startNs, slowsync::nowNs()};
                QCOMPARE(stored(kUP, "PromptOnProcess"), dword(1));

                // The Summary, its Auto Size switched, closed with Escape;
                // then, while its write syncs, Options: Prompt on Process
                // switched and Close.
                qint64 fromNs = 0;
                const bool autoSize = UP->AutoSizeSummary();
                QTimer::singleShot(200, UF_Summary, [&] {
                    UF_Summary->SBtn_AutoSize()->click();
                    fromNs = slowsync::nowNs();
                    QTest::keyClick(UF_Summary, Qt::Key_Escape);
                });
                UF_Summary->exec();
                QCOMPARE(UP->AutoSizeSummary(), !autoSize);
                QTimer::singleShot(200, UF_Options, [&] {
                    QVERIFY(!platform::keyStore().waitForWrites(QDeadlineTimer(0)));
                    UF_Options->PromptOnProcessBox()->click();
                    UF_Options->CloseButton()->click();
                });
                UF_Main->MI_Tools_Options->trigger();
                promptOnProcess = UP->PromptOnProcess();
                QVERIFY(!promptOnProcess);
                // Reads see the new value before it lands.
                QCOMPARE(REG_Utils::ReadBool(CU, kUP, QStringLiteral("PromptOnProcess"), true), false);
                QVERIFY(landed());
                phases << Phase{"Summary's close and Options", fromNs, slowsync::nowNs()};
                QCOMPARE(stored(kUP, "AutoSizeSummary"), dword(!autoSize));
                QCOMPARE(stored(kUP, "PromptOnProcess"), dword(0));

                // An Options change, the main form moved, File > Exit: both
                // writes still under way as the loop ends.
                leftBeforeExit = stored(kMainRecord, "Left");
                QTimer::singleShot(200, UF_Options, [&] {
                    UF_Options->PromptOnOverwriteOFBox()->click();
                    UF_Options->CloseButton()->click();
                });
                UF_Main->MI_Tools_Options->trigger();
                promptOnOverwrite = UP->PromptOnOverwriteOF();
                UF_Main->move(UF_Main->pos() + QPoint(37, 23));
                QTest::qWait(50);
                exitNs = slowsync::nowNs();
                UF_Main->MI_File_Exit->trigger();
                ran = true;
            });
        };
        QCOMPARE(Startup::Run(options), 0);
        const qint64 endedNs = slowsync::nowNs();
        slowsync::slowUnder(QString(), 0);
        QVERIFY(ran);

        // The end came once the last write was on the disk.
        QVERIFY(platform::keyStore().waitForWrites(QDeadlineTimer(0)));
        const QList<slowsync::Sync> syncs = slowsync::syncs();
        int atExit = 0;
        for (const slowsync::Sync& s : syncs) {
            QVERIFY(s.endNs > 0 && s.endNs <= endedNs);
            atExit += s.startNs >= exitNs && !s.content.isEmpty();
        }
        QVERIFY(atExit >= 1);
        QCOMPARE(stored(kUP, "PromptOnOverwriteOF"), dword(promptOnOverwrite));
        QVERIFY(!promptOnOverwrite);
        QCOMPARE(stored(kUP, "PromptOnProcess"), dword(promptOnProcess));
        const QString left = stored(kMainRecord, "Left");
        QCOMPARE(left, dword(REG_Utils::ReadInteger(CU, kMainRecord, QStringLiteral("Left"), -1)));
        QVERIFY2(left != leftBeforeExit, qPrintable(left));

        for (const Phase& p : phases) {
            const qint64 held = ticks.longestHeldWhileSyncingMs(p.fromNs, p.toNs);
            qInfo("%s: the window went %lld ms at most without its events while the store synced", p.name, held);
            QVERIFY2(held <= kHeldMs, p.name);
        }
        QCOMPARE(phases.size(), 2);
    }
};

QTEST_MAIN(TestStoreWritesApart)
#include "tst_store_writes_apart.moc"
