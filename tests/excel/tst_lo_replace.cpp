// The end of a safe save, where the Output File is replaced, driven through
// the save's seam without a server: the rule that decides from how far the
// replace went what the save reports; a Cancel, or the stall bound, while a
// share or a busy disk holds each stage of it, and the message then matching
// the Output File found once the share answered again; and a sync that fails
// (the C library's fsync standing in, preloaded by the suite), which fails
// the save with the system's reason and leaves the file as the message says.
#include "LoApart.h"
#include "LoCall.h"
#include "LoReplace.h"
#include "LoSafeSave.h"
#include "Progress.h"
#include "XLBackend.h"
#include "rescue.h"
#include "save_records.h"
#include "stall_fs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <dlfcn.h>
#include <unistd.h>

using lo::FileWork;
using lo::ReplaceStep;
using lo::SaveEnd;

namespace {

// The stall time of the rows ended by the program's bound: long enough that
// a step before the one the row holds, on a share whose server a busy
// machine starves, is not what the bound ends (300 ms was not, beside
// stress-ng: the folder told stopped before the rename was reached).
constexpr int kShortStallMs = 1500;
constexpr int kLongStallMs = 600000;
// The stall time of the rows whose Cancel is pressed before the bound ends
// the wait, and how long after the press a share lets go in the rows where
// it answers.
constexpr int kHeldPastCancelMs = 3000;
constexpr int kAfterPressMs = 200;
// How long a save may hold the test before what holds it is let go from
// another thread: the test then fails on what the save decided, instead of
// waiting for ever.
constexpr auto kRescue = std::chrono::seconds(60);

const QByteArray kEarlier = "the earlier report";
const QByteArray kNew = "the new report";

QByteArray hashOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QByteArray digest(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? hashOf(f.readAll()) : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The fsync stand-in (fsync_standin.c): the end of the paths it acts on, the
// error to fail with, or the mark to hold the sync while it exists. Null when
// the suite did not preload it.
using StandIn = void (*)(const char* pathEnd, int error, const char* mark);

StandIn standIn()
{
    return reinterpret_cast<StandIn>(::dlsym(RTLD_DEFAULT, "zol_fsync_standin"));
}

// The processes of ours that still run (ended ones not reaped yet aside),
// but `except`: what the save left going.
QList<pid_t> childrenRunning(qint64 except)
{
    QList<pid_t> found;
    for (const QString& e : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const pid_t pid = pid_t(e.toInt(&ok));
        if (!ok || pid == except)
            continue;
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray stat = f.readAll();
        // "pid (name) state ppid ...": the name may hold anything.
        const QList<QByteArray> after = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (after.size() > 1 && after[1].toInt() == ::getpid() && after[0] != "Z")
            found << pid;
    }
    return found;
}

// Presses Cancel at the first of the thread's events that finds the save
// held: the save's wait served events while it was. `then`, when given, is
// done a moment after the press, at an event of the wait that goes on.
class CancelWhenHeld {
public:
    explicit CancelWhenHeld(std::function<bool()> held, std::function<void()> then = nullptr)
        : m_held(std::move(held))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this, then = std::move(then)] {
            if (!m_pressed && m_held()) {
                m_pressed = true;
                Progress::form().SetCancelled(true);
                if (then)
                    QTimer::singleShot(kAfterPressMs, &m_timer, then); // not once the watch is gone
            }
        });
        m_timer.start();
    }
    bool pressed() const { return m_pressed; }

private:
    std::function<bool()> m_held;
    QTimer m_timer;
    bool m_pressed = false;
};

// Where the save is held.
enum class Hold {
    CopySync,     // the copy's sync, by the share
    Rename,       // the rename, by the share, before it is done
    RenameAnswer, // the rename done, its answer held by the share
    FolderSync,   // the folder's sync after the rename, by a busy disk
};

// What the save told.
enum class Told { Saved, Cancelled, FolderStuck, Held, Other };

// What ends the save's wait: a Cancel, the stall bound, or, with a Cancel
// pressed, the share answering a moment later or holding past the bound.
enum class End { Cancel, Bound, CancelThenAnswer, CancelThenBound };

} // namespace

Q_DECLARE_METATYPE(lo::SaveEnd)
Q_DECLARE_METATYPE(lo::FileWork)
Q_DECLARE_METATYPE(lo::ReplaceStep)
Q_DECLARE_METATYPE(Hold)
Q_DECLARE_METATYPE(Told)
Q_DECLARE_METATYPE(End)

class TstLoReplace : public QObject {
    Q_OBJECT
private slots:
    void init() { Progress::form().SetCancelled(false); }
    void cleanup()
    {
        lo::setStallTimeoutMs(0);
        Progress::form().SetCancelled(false);
        if (StandIn s = standIn())
            s(nullptr, 0, nullptr);
    }

    // The stage under way and how its wait ended give where the save
    // stands: a Cancel is taken until the rename is asked for, and from then
    // on the replace's outcome is told, or that it may go either way.
    void endFollowsHowFarTheReplaceWent_data()
    {
        QTest::addColumn<SaveEnd>("at");
        QTest::addColumn<FileWork>("outcome");
        QTest::addColumn<int>("error");
        QTest::addColumn<ReplaceStep>("reached");
        QTest::addColumn<bool>("cancelPending");
        QTest::addColumn<SaveEnd>("next");
        const auto row = [](const char* name, SaveEnd at, FileWork outcome, int error, ReplaceStep reached,
                            bool cancel, SaveEnd next) {
            QTest::newRow(name) << at << outcome << error << reached << cancel << next;
        };
        const auto D = SaveEnd::MakingDurable;
        const auto R = SaveEnd::Replacing;
        const auto none = ReplaceStep::NotBegun;
        row("copy synced", D, FileWork::Done, 0, none, false, R);
        row("copy synced, Cancel pressed meanwhile", D, FileWork::Done, 0, none, true, SaveEnd::Cancelled);
        row("copy's sync failed", D, FileWork::Failed, EIO, none, false, SaveEnd::NotDurable);
        row("copy's sync failed, Cancel pressed meanwhile", D, FileWork::Failed, EIO, none, true, SaveEnd::NotDurable);
        row("copy's sync held to the bound", D, FileWork::Stuck, 0, none, false, SaveEnd::FolderStuck);
        row("copy's sync held, Cancel", D, FileWork::Cancelled, 0, none, true, SaveEnd::Cancelled);
        row("replaced, folder synced", R, FileWork::Done, 0, ReplaceStep::Renamed, false, SaveEnd::Saved);
        row("replaced, Cancel pressed too late", R, FileWork::Done, 0, ReplaceStep::Renamed, true, SaveEnd::Saved);
        row("rename refused", R, FileWork::Failed, EACCES, ReplaceStep::Renaming, false, SaveEnd::NotReplaced);
        row("rename broken off", R, FileWork::Failed, EINTR, ReplaceStep::Renaming, false, SaveEnd::Held);
        row("killed before the rename was asked for", R, FileWork::Failed, EINTR, none, false,
            SaveEnd::NotReplaced);
        row("killed while the rename was asked for", R, FileWork::Failed, platform::kNoAnswer,
            ReplaceStep::Renaming, false, SaveEnd::Held);
        row("killed before the rename was asked for, no answer", R, FileWork::Failed, platform::kNoAnswer, none,
            false, SaveEnd::NotReplaced);
        row("folder's sync failed", R, FileWork::Failed, EIO, ReplaceStep::Renamed, false,
            SaveEnd::SavedFolderNotDurable);
        // A Cancel does not end the wait for a rename asked for: it is
        // waited for, to its answer or to the bound.
        row("rename under way, Cancel", R, FileWork::Cancelled, 0, ReplaceStep::Renaming, true, R);
        row("rename not asked for yet, Cancel", R, FileWork::Cancelled, 0, none, true, R);
        row("Cancel during the rename, which returned in time", R, FileWork::Done, 0, ReplaceStep::Renamed, true,
            SaveEnd::Saved);
        row("Cancel during the rename, which was refused in time", R, FileWork::Failed, EACCES,
            ReplaceStep::Renaming, true, SaveEnd::NotReplaced);
        row("Cancel during the rename, held past the bound", R, FileWork::Stuck, 0, ReplaceStep::Renaming, true,
            SaveEnd::Held);
        row("rename held to the bound", R, FileWork::Stuck, 0, ReplaceStep::Renaming, false, SaveEnd::Held);
        row("folder's sync held, Cancel", R, FileWork::Cancelled, 0, ReplaceStep::Renamed, true, SaveEnd::Saved);
        row("folder's sync held to the bound", R, FileWork::Stuck, 0, ReplaceStep::Renamed, false, SaveEnd::Saved);
        row("an outcome stays", SaveEnd::Saved, FileWork::Cancelled, 0, none, true, SaveEnd::Saved);
    }
    void endFollowsHowFarTheReplaceWent()
    {
        QFETCH(SaveEnd, at);
        QFETCH(FileWork, outcome);
        QFETCH(int, error);
        QFETCH(ReplaceStep, reached);
        QFETCH(bool, cancelPending);
        QFETCH(SaveEnd, next);
        QCOMPARE(lo::nextEnd(at, {outcome, error, reached, cancelPending}), next);
    }

    // What the stage's wait asks when Cancel is pressed: the copy's sync is
    // given up at once, the rename is not until it has returned.
    void cancelEndsTheWaitUntilTheRename_data()
    {
        QTest::addColumn<SaveEnd>("at");
        QTest::addColumn<ReplaceStep>("reached");
        QTest::addColumn<bool>("ends");
        QTest::newRow("the copy's sync") << SaveEnd::MakingDurable << ReplaceStep::NotBegun << true;
        QTest::newRow("the replace begun") << SaveEnd::Replacing << ReplaceStep::NotBegun << false;
        QTest::newRow("the rename asked for") << SaveEnd::Replacing << ReplaceStep::Renaming << false;
        QTest::newRow("the folder's sync") << SaveEnd::Replacing << ReplaceStep::Renamed << true;
    }
    void cancelEndsTheWaitUntilTheRename()
    {
        QFETCH(SaveEnd, at);
        QFETCH(ReplaceStep, reached);
        QFETCH(bool, ends);
        QCOMPARE(lo::cancelEndsStage(at, reached), ends);
    }

    // The save held at each stage of the replace, ended by a Cancel or by
    // the stall bound: what it tells is what the Output File is once the
    // share answers again (the busy disk ends its sync) and what the save
    // left going has ended. A Cancel pressed once the rename was asked for
    // waits for it: a share that then answers (a disk that answers, slowly)
    // has the file saved, one that holds it to the bound says the file may
    // be either, and the rename then lands.
    void heldDuringReplace_data()
    {
        QTest::addColumn<Hold>("hold");
        QTest::addColumn<End>("end");
        QTest::addColumn<Told>("told");
        QTest::addColumn<bool>("replaced");
        const auto rows = [](const char* name, Hold hold, std::initializer_list<std::pair<End, Told>> ends,
                             bool replaced) {
            const char* const endNames[] = {"Cancel", "bound", "Cancel, then the share answers",
                                            "Cancel, held past the bound"};
            for (const auto& [end, told] : ends)
                QTest::addRow("%s, %s", name, endNames[int(end)]) << hold << end << told << replaced;
        };
        rows("the copy's sync held by the share", Hold::CopySync,
             {{End::Cancel, Told::Cancelled}, {End::Bound, Told::FolderStuck}}, false);
        rows("the rename held by the share", Hold::Rename,
             {{End::CancelThenAnswer, Told::Saved}, {End::CancelThenBound, Told::Held}, {End::Bound, Told::Held}},
             true);
        rows("the rename done, its answer held by the share", Hold::RenameAnswer,
             {{End::CancelThenAnswer, Told::Saved}, {End::CancelThenBound, Told::Held}, {End::Bound, Told::Held}},
             true);
        rows("the folder's sync held by a busy disk", Hold::FolderSync,
             {{End::Cancel, Told::Saved}, {End::Bound, Told::Saved}}, true);
    }
    void heldDuringReplace()
    {
        QFETCH(Hold, hold);
        QFETCH(End, end);
        QFETCH(Told, told);
        QFETCH(bool, replaced);
        const bool cancel = end != End::Bound;
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        std::unique_ptr<lofix::StallFs> fs;
        QString folder;
        QString backing;
        if (hold == Hold::FolderSync) {
            QVERIFY2(standIn(), "the fsync stand-in is not preloaded (the suite runs the test with it)");
            folder = backing = tmp.filePath("local");
            QVERIFY(QDir().mkpath(folder));
        } else {
            backing = tmp.filePath("backing");
            folder = tmp.filePath("share");
            fs = std::make_unique<lofix::StallFs>(backing, folder);
            if (!fs->isMounted())
                QSKIP(qPrintable(fs->whyNot()));
        }
        const QString output = folder + "/Report.xlsx";
        writeFile(output, kEarlier);
        const QString mark = tmp.filePath("sync-held");
        if (hold == Hold::FolderSync)
            standIn()(QFile::encodeName(QFileInfo(folder).canonicalFilePath()).constData(), 0,
                      QFile::encodeName(mark).constData());
        const auto held = [&] { return fs ? fs->holdsChildOf(::getpid()) : QFile::exists(mark); };
        const auto letGo = [&] {
            if (fs)
                fs->answerAgain();
            QFile::remove(mark);
        };
        lo::setStallTimeoutMs(end == End::Bound             ? kShortStallMs
                              : end == End::CancelThenBound ? kHeldPastCancelMs
                                                            : kLongStallMs);
        const RecordsDropped records;
        if (hold == Hold::Rename)
            fs->stallRenames();
        if (hold == Hold::RenameAnswer)
            fs->stallRenameAnswers();

        lo::SaveWriter writer;
        writer.write = [&](const QString& path) {
            writeFile(path, kNew);
            if (hold == Hold::CopySync)
                fs->stall(); // its reads, writes and syncs from now on
        };
        writer.heldByFolder = [] { return false; };
        writer.saveSize = [] { return qint64(1) << 20; };
        Told got = Told::Other;
        XLErrorKind kind = XLErrorKind::Other;
        QString message;
        bool pressed = false;
        {
            Rescue rescue(kRescue, [&, daemon = fs ? pid_t(fs->daemonPid()) : pid_t(-1)] {
                if (daemon > 0)
                    ::kill(daemon, SIGKILL);
                QFile::remove(mark);
            });
            const CancelWhenHeld watch(cancel ? std::function<bool()>(held) : [] { return false; },
                                       end == End::CancelThenAnswer ? std::function<void()>(letGo) : nullptr);
            try {
                lo::saveSafely(output, writer);
                got = Told::Saved;
            } catch (const OperationAborted&) {
                got = Told::Cancelled;
            } catch (const XLError& e) {
                kind = e.kind();
                message = e.message();
                got = kind == XLErrorKind::FolderStuck  ? Told::FolderStuck
                    : kind == XLErrorKind::ReplaceHeld ? Told::Held
                                                       : Told::Other;
            }
            pressed = watch.pressed();
            // A process the bound gave up before the share held it, on a
            // machine so busy that it had not got there, gets there after.
            QTRY_VERIFY2_WITH_TIMEOUT(pressed || held(), "the save was not held where the row holds it", 10000);
            rescue.stop();
            QVERIFY2(!rescue.fired(), "the save held the thread until what held it was let go");
        }
        QCOMPARE(pressed, cancel);
        // A Cancel that came too late for the save is not left for the run.
        const bool cancelLeft = Progress::form().Cancelled();
        Progress::form().SetCancelled(false);
        // A rename left to finish holds its folder: the next look at another
        // name there, which waits behind it, is told within a moment, not
        // after the stall time, nor three where it waits as for the disk.
        if (got == Told::Held) {
            QElapsedTimer t;
            t.start();
            lo::lookApart(folder + "/Other.xlsx");
            const qint64 lookedMs = t.elapsed();
            qInfo("a look in the folder told at %lld ms (stall time %d ms)", lookedMs, lo::stallTimeoutMs());
            QVERIFY2(lookedMs < 2 * lo::stallTimeoutMs(), qPrintable(QString::number(lookedMs)));
        }

        // What the save left going ends once the share answers again.
        letGo();
        QTRY_VERIFY_WITH_TIMEOUT(childrenRunning(fs ? fs->daemonPid() : -1).isEmpty(), 20000);
        const QByteArray found = digest(backing + "/Report.xlsx");
        const char* const names[] = {"saved", "cancelled", "the folder stopped", "held, either", "failed"};
        QVERIFY2(got == told, qPrintable(QStringLiteral("told: %1 (%2); found: the %3 Output File")
                                             .arg(QLatin1String(names[int(got)]), message,
                                                  found == hashOf(kNew) ? QStringLiteral("new")
                                                                        : QStringLiteral("earlier"))));
        QCOMPARE(found, hashOf(replaced ? kNew : kEarlier));
        switch (told) {
        case Told::Saved:
            QVERIFY(!cancelLeft);
            break;
        case Told::FolderStuck:
            QCOMPARE(message, QStringLiteral("The folder of '%1' stopped answering.").arg(output));
            break;
        case Told::Held:
            QCOMPARE(message, QStringLiteral("The folder of '%1' stopped answering while the file was being replaced: "
                                             "'%1' may be the earlier file or the new one.")
                                  .arg(output));
            break;
        case Told::Cancelled:
        case Told::Other:
            break;
        }
        // Nothing of the save's is left beside the Output File once the
        // share answers, but on record for a later start (a folder given up
        // on is removed by itself, unless what the share held kept it).
        const auto leftOffRecord = [&] {
            QStringList recorded;
            for (const QString& r : ownRecords()) {
                QFile f(QDir::temp().filePath(r));
                if (f.open(QIODevice::ReadOnly))
                    recorded << QFileInfo(QString::fromUtf8(f.readLine().trimmed())).fileName();
            }
            QStringList left = entriesOf(backing);
            left.removeAll(QStringLiteral("Report.xlsx"));
            for (const QString& r : recorded)
                left.removeAll(r);
            return left;
        };
        QTRY_COMPARE_WITH_TIMEOUT(leftOffRecord(), QStringList(), 20000);
        QVERIFY(entriesOf(backing).contains(QStringLiteral("Report.xlsx")));
    }

    // A sync that fails with the system's error (the C library's fsync
    // standing in): of the copy, before the rename, the save fails with the
    // system's reason and the Output File is the earlier one; of the folder,
    // after the rename, the save tells that the file was replaced, and the
    // reason. Nothing is left beside the Output File nor on record.
    void syncFails_data()
    {
        QTest::addColumn<bool>("folderSync");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message"); // %1: the Output File, %2: the system's reason
        QTest::addColumn<bool>("replaced");
        QTest::newRow("the copy's sync, an I/O error")
            << false << EIO << int(XLErrorKind::Other) << "'%1' could not be written to the disk: %2" << false;
        QTest::newRow("the copy's sync, a full disk")
            << false << ENOSPC << int(XLErrorKind::NoSpace) << "%2" << false;
        QTest::newRow("the copy's sync, a quota reached")
            << false << EDQUOT << int(XLErrorKind::NoSpace) << "%2" << false;
        QTest::newRow("the folder's sync, an I/O error")
            << true << EIO << int(XLErrorKind::SavedFolderNotDurable) << "%2" << true;
    }
    void syncFails()
    {
        QFETCH(bool, folderSync);
        QFETCH(int, error);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(bool, replaced);
        const StandIn fsyncFails = standIn();
        QVERIFY2(fsyncFails, "the fsync stand-in is not preloaded (the suite runs the test with it)");
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString output = tmp.filePath("Report.xlsx");
        writeFile(output, kEarlier);
        const QStringList recordsBefore = ownRecords();
        // The copy is the only file of that name synced; the folder, the
        // only one of its path.
        const QByteArray end = folderSync ? QFile::encodeName(QFileInfo(tmp.path()).canonicalFilePath())
                                          : QByteArray("/Report.xlsx");
        fsyncFails(end.constData(), error, nullptr);

        lo::SaveWriter writer;
        writer.write = [&](const QString& path) { writeFile(path, kNew); };
        writer.heldByFolder = [] { return false; };
        writer.saveSize = [] { return qint64(1) << 20; };
        try {
            lo::saveSafely(output, writer);
            QFAIL("saved");
        } catch (const XLError& e) {
            QCOMPARE(int(e.kind()), kind);
            const QString reason = QString::fromLocal8Bit(std::strerror(error));
            QCOMPARE(e.message(), QString(message).replace("%1", output).replace("%2", reason));
        }
        fsyncFails(nullptr, 0, nullptr);
        QCOMPARE(digest(output), hashOf(replaced ? kNew : kEarlier));
        QCOMPARE(entriesOf(tmp.path()), QStringList{"Report.xlsx"});
        QCOMPARE(ownRecords(), recordsBefore);
    }
};

QTEST_GUILESS_MAIN(TstLoReplace)
#include "tst_lo_replace.moc"
