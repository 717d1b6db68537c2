// The preferences are written beside the window. With every sync of the
// store's folder held until the test lets it go (SlowSync.h), the program
// comes up, and the Project Summary is closed and an Options change made,
// the window handling its events all along while a write sits in its sync:
// a program that waited for the disk would stand still until the sync's
// holder gave up, which no loaded machine can mimic. Each write's values
// reach the file once it lands, the later write's last; and on a disk whose
// every sync takes 1 s, File > Exit ends the program only once its last
// write is on the disk.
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

// The sync under way that began after fromNs, once one does; the loop runs
// meanwhile. Its start, or 0 where none began.
qint64 syncUnderWaySince(qint64 fromNs)
{
    qint64 began = 0;
    const auto underWay = [&] {
        for (const slowsync::Sync& s : slowsync::syncs())
            if (s.startNs > fromNs && !s.endNs)
                began = s.startNs;
        return began != 0;
    };
    QDeadlineTimer deadline(slowsync::kOutwaitMs);
    while (!underWay() && !deadline.hasExpired())
        QTest::qWait(5);
    return began;
}

// Whether the sync that began at startNs is still held.
bool stillUnderWay(qint64 startNs)
{
    for (const slowsync::Sync& s : slowsync::syncs())
        if (s.startNs == startNs)
            return !s.endNs;
    return false;
}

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
        slowsync::holdUnder(folder);
        const auto letGo = qScopeGuard([] { slowsync::slowUnder(QString(), 0); });
        Answerer answers;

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
                // The window is up while the start's write sits in its sync.
                const qint64 startWrite = syncUnderWaySince(startNs);
                QVERIFY(startWrite);
                QVERIFY(stillUnderWay(startWrite));
                slowsync::release();
                QVERIFY(landed());
                QCOMPARE(stored(kUP, "PromptOnProcess"), dword(1));

                // The Summary, its Auto Size switched, closed with Escape;
                // then, while its write sits in its sync, Options: Prompt on
                // Process switched and Close.
                slowsync::holdUnder(folder);
                qint64 closedNs = 0;
                const bool autoSize = UP->AutoSizeSummary();
                QTimer::singleShot(0, UF_Summary, [&] {
                    UF_Summary->SBtn_AutoSize()->click();
                    closedNs = slowsync::nowNs();
                    QTest::keyClick(UF_Summary, Qt::Key_Escape);
                });
                UF_Summary->exec();
                QCOMPARE(UP->AutoSizeSummary(), !autoSize);
                const qint64 summaryWrite = syncUnderWaySince(closedNs);
                QVERIFY(summaryWrite);
                QTimer::singleShot(0, UF_Options, [&] {
                    UF_Options->PromptOnProcessBox()->click();
                    UF_Options->CloseButton()->click();
                });
                UF_Main->MI_Tools_Options->trigger();
                promptOnProcess = UP->PromptOnProcess();
                QVERIFY(!promptOnProcess);
                // Reads see the new value before it lands.
                QCOMPARE(REG_Utils::ReadBool(CU, kUP, QStringLiteral("PromptOnProcess"), true), false);
                QVERIFY(stillUnderWay(summaryWrite));
                QVERIFY(!platform::keyStore().waitForWrites(QDeadlineTimer(0)));
                slowsync::release();
                QVERIFY(landed());
                QCOMPARE(stored(kUP, "AutoSizeSummary"), dword(!autoSize));
                QCOMPARE(stored(kUP, "PromptOnProcess"), dword(0));

                // On a disk whose every sync takes 1 s: an Options change,
                // the main form moved, File > Exit, both writes still under
                // way as the loop ends.
                slowsync::slowUnder(folder, kSyncMs);
                leftBeforeExit = stored(kMainRecord, "Left");
                QTimer::singleShot(0, UF_Options, [&] {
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

        // No sync ran on the window's thread, none waited for the test to
        // give up on it, and the end came once the last write was on the disk.
        QVERIFY(platform::keyStore().waitForWrites(QDeadlineTimer(0)));
        const QList<slowsync::Sync> syncs = slowsync::syncs();
        int atExit = 0;
        for (const slowsync::Sync& s : syncs) {
            QVERIFY(!s.onMainThread);
            QVERIFY(!s.outwaited);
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
    }
};

QTEST_MAIN(TestStoreWritesApart)
#include "tst_store_writes_apart.moc"
