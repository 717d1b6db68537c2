// The safe save's looks at the Output File's folder on a share that stops
// answering, driven through the save's seam without a server: the look at
// the folder before the save, the making of the hidden folder beside the
// Output File, the look at the free space after a failed write, and the look
// for a lock held on the Output File. Each waits apart: the thread that asked
// serves its events while the share holds the look, a Cancel ends the wait
// as cancelled, and the program's own bound ends it with the folder's
// message. The earlier Output File keeps its bytes. And what a failed write
// is told as: a full disk only where the file it makes cannot fit, or where
// the office wrote as much as the room left and so did its second write,
// failing too; else the office's own error, a Cancel during the second
// write included. The looks after a failure at what may be on a share too
// (the temporary folder, the user's file) wait apart as well. And the
// saved Output File's mode: the umask's for a new one, its own for one there;
// its group kept; and an Output File kept behind links, written where they
// lead, the link kept, and on the share they lead to as on the share itself.
#include "EventGapProbe.h"
#include "FileAccess.h"
#include "KeptFiles.h"
#include "LoCall.h"
#include "LoOurFolders.h"
#include "LoSafeSave.h"
#include "Progress.h"
#include "XLBackend.h"
#include "XLFailures.h"
#include "rescue.h"
#include "save_records.h"
#include "stall_fs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// The stall time of the rows ended by the program's bound, and of those a
// Cancel must end long before it.
constexpr int kShortStallMs = 300;
constexpr int kLongStallMs = 600000;
// How long a look may hold the test before the share is let go from another
// thread: a look that held the thread itself then ends, and the test fails
// on what it then decided, instead of waiting for ever.
constexpr auto kRescue = std::chrono::seconds(60);
// The looks after a failure: their bound, long enough that the copy's own
// process is not given up before it failed, and the test's way out.
constexpr int kAfterFailureStallMs = 2000;
constexpr auto kRescueAfterFailure = std::chrono::seconds(20);
// Longer than the thread may hold its events: a look that holds it holds
// it for the share's silence.
constexpr qint64 kHeldLimitMs = 1000;

QByteArray digest(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

// What the thread's event loop saw while the look waited: whether a child
// of ours stood held by the share at one of its events (the wait served
// events while the look was held), and the Cancel pressed at the first such
// event when asked to.
class Watch {
public:
    Watch(lofix::StallFs& fs, bool cancel) : m_fs(fs), m_cancel(cancel)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (!m_sawHeld && m_fs.holdsChildOf(::getpid()))
                m_sawHeld = true;
            if (m_sawHeld && m_cancel && !m_pressed) {
                m_pressed = true;
                Progress::form().SetCancelled(true);
            }
        });
        m_timer.start();
    }
    ~Watch() { Progress::form().SetCancelled(false); }
    bool sawHeld() const { return m_sawHeld; }
    bool pressed() const { return m_pressed; }

private:
    lofix::StallFs& m_fs;
    bool m_cancel;
    QTimer m_timer;
    bool m_sawHeld = false;
    bool m_pressed = false;
};

enum class Look { Folder, Beside, Space, Lock, Linked };

} // namespace

Q_DECLARE_METATYPE(Look)

namespace {

// What the second write of a failed save (SaveWriter::saveSize) came to.
enum class Measure {
    Cancelled, // a Cancel ended it
    CancelLate, // it ended with the size, a Cancel pressed meanwhile
    Failed,    // it failed too
    // It gave the size: the save needs the file twice (the office writes it
    // whole beside its target, then copies it there), the room it needs
    // being the folder's room and `againOverRoom`.
    Sized,
    SizedOnce, // it gave the size: the folder's room and `againOverRoom`
};

// A failed write whose written bytes the fake office does not count.
constexpr qint64 kNotCounted = std::numeric_limits<qint64>::min();

qint64 roomIn(const QString& folder)
{
    struct statvfs fs {};
    return ::statvfs(QFile::encodeName(folder).constData(), &fs) == 0 ? qint64(fs.f_bavail) * qint64(fs.f_frsize)
                                                                      : -1;
}

// The office's part of a save that goes well: "the new report", written
// as the office writes its copy, with a mode of its own (0600) whatever the
// umask: the Output File's is the save's to give.
lo::SaveWriter newReportWriter()
{
    lo::SaveWriter writer;
    writer.write = [](const QString& path) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        const QByteArray report("the new report");
        QCOMPARE(::write(fd, report.constData(), size_t(report.size())), ssize_t(report.size()));
        QCOMPARE(::close(fd), 0);
    };
    writer.heldByFolder = [] { return false; };
    writer.saveSize = [] { return qint64(1) << 20; };
    return writer;
}

} // namespace

Q_DECLARE_METATYPE(Measure)

class TstLoSafeSave : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { lo::setStallTimeoutMs(0); }

    void looksOnShareThatStopsAnswering_data()
    {
        QTest::addColumn<Look>("look");
        QTest::addColumn<bool>("cancel");
        const struct {
            const char* name;
            Look look;
        } looks[] = {{"the folder before the save", Look::Folder},
                     {"the hidden folder beside the Output File", Look::Beside},
                     {"the free space after a failed write", Look::Space},
                     {"a lock held on the Output File", Look::Lock},
                     {"the way to the Output File kept behind a link", Look::Linked}};
        for (const auto& l : looks) {
            QTest::newRow(qPrintable(QStringLiteral("%1, Cancel").arg(l.name))) << l.look << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, bound").arg(l.name))) << l.look << false;
        }
    }
    void looksOnShareThatStopsAnswering()
    {
        QFETCH(Look, look);
        QFETCH(bool, cancel);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString backing = tmp.filePath("backing");
        lofix::StallFs fs(backing, tmp.filePath("share"));
        if (!fs.isMounted())
            QSKIP(qPrintable(fs.whyNot()));
        const QString output = tmp.filePath("share/Report.xlsx");
        {
            QFile old(output);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the earlier report");
        }
        // The name the user gave.
        const QString saved = look == Look::Linked ? tmp.filePath("Report.xlsx") : output;
        if (look == Look::Linked)
            QVERIFY(QFile::link(output, saved));
        lo::setStallTimeoutMs(cancel ? kLongStallMs : kShortStallMs);
        const RecordsDropped records;
        const QStringList& recordsBefore = records.before();

        bool aborted = false;
        bool wrote = false;
        XLErrorKind kind = XLErrorKind::Other;
        QString message;
        lo::FileWork besideMade = lo::FileWork::Done;
        Rescue rescue(kRescue, [daemon = pid_t(fs.daemonPid())] { ::kill(daemon, SIGKILL); });
        {
            Watch watch(fs, cancel);
            lo::SaveWriter writer;
            writer.write = [&](const QString&) {
                wrote = true;
                // The office gives no reason when the share fails it.
                fs.stallAll();
                throw XLError(XLErrorKind::Other, QStringLiteral("General input/output error."));
            };
            writer.heldByFolder = [] { return false; };
            writer.saveSize = [] { return qint64(1) << 20; };
            try {
                switch (look) {
                case Look::Folder:
                    fs.stallAll();
                    lo::saveSafely(output, writer);
                    break;
                case Look::Linked:
                    // A link on the local disk to the Output File on the share.
                    fs.stallAll();
                    lo::saveSafely(saved, writer);
                    break;
                case Look::Beside: {
                    // The looks before it passed; the share stops at the folder.
                    fs.stallAll();
                    const lo::BesideFolder beside(output);
                    besideMade = beside.made();
                    QVERIFY(!beside.isValid());
                    break;
                }
                case Look::Space:
                    lo::saveSafely(output, writer);
                    break;
                case Look::Lock:
                    // Reads, writes and the close's flush held; a look at
                    // the file itself still answered.
                    fs.stall();
                    lo::installFileAccessApart();
                    {
                        auto restore = qScopeGuard([] { platform::setFileAccess(nullptr); });
                        platform::fileAccess().isLocked(output);
                    }
                    break;
                }
            } catch (const OperationAborted&) {
                aborted = true;
            } catch (const XLError& e) {
                kind = e.kind();
                message = e.message();
            } catch (const platform::FileNotAnswering& e) {
                kind = XLErrorKind::FolderStuck;
                message = QString::fromStdString(e.what());
            }
            QVERIFY2(watch.sawHeld(), "no event was served while the share held the look");
            QCOMPARE(watch.pressed(), cancel);
        }
        rescue.stop();
        QVERIFY2(!rescue.fired(), "the look held the thread until the share was let go");
        QCOMPARE(wrote, look == Look::Space);

        if (look == Look::Beside) {
            QCOMPARE(besideMade, cancel ? lo::FileWork::Cancelled : lo::FileWork::Stuck);
            // The folder may yet be made by the share: it stays on record.
            QStringList kept = ownRecords();
            for (const QString& r : recordsBefore)
                kept.removeAll(r);
            QCOMPARE(kept.size(), 1);
        } else if (cancel) {
            QVERIFY2(aborted, qPrintable(message));
        } else {
            QVERIFY(!aborted);
            QCOMPARE(kind, XLErrorKind::FolderStuck);
            QCOMPARE(message, QStringLiteral("The folder of '%1' stopped answering.").arg(saved));
        }
        fs.release();
        if (look == Look::Linked)
            QVERIFY(QFileInfo(saved).isSymLink());
        QCOMPARE(digest(backing + "/Report.xlsx"),
                 QCryptographicHash::hash("the earlier report", QCryptographicHash::Sha256));
    }

    // A write that fails with the office's own error, on a small disk of
    // the test's own: the disk is told full only where the file the save
    // makes (as the second write learnt it) cannot fit twice; one that fits, if
    // only just, and a second write that cannot tell (a Cancel during it, or
    // its own failure) leave the office's error to be told.
    // Where the office's written bytes are counted, the disk holding the
    // temporary folder too, as the usual desktop's one disk does: the fake
    // office only counts what it wrote, putting nothing on the disk, so the
    // watch never sees it run full. A write that wrote as much as the room
    // left may have filled it: the workbook is written again into the
    // temporary folder, and where that write too wrote as much as the room
    // and failed, the disk is full. A first write that wrote less could not
    // have filled it: its own error is told, with no second write.
    void failedWriteToldByItsCause_data()
    {
        QTest::addColumn<qint64>("wroteOverRoom"); // kNotCounted: no count, the temporary folder elsewhere
        QTest::addColumn<Measure>("measure");
        QTest::addColumn<qint64>("againOverRoom"); // the second write: the size it gave, and what it wrote
        QTest::addColumn<bool>("measured");
        QTest::addColumn<bool>("full");
        QTest::newRow("a Cancel during the second write")
            << kNotCounted << Measure::Cancelled << qint64(0) << true << false;
        QTest::newRow("a Cancel as the second write ended")
            << kNotCounted << Measure::CancelLate << qint64(1 << 20) << true << false;
        QTest::newRow("the second write failed") << kNotCounted << Measure::Failed << qint64(0) << true << false;
        QTest::newRow("room just over twice the size")
            << kNotCounted << Measure::Sized << qint64(-16 << 10) << true << false;
        QTest::newRow("room just short of twice the size")
            << kNotCounted << Measure::Sized << qint64(16 << 10) << true << true;
        QTest::newRow("room just over the size, short of twice")
            << kNotCounted << Measure::SizedOnce << qint64(-16 << 10) << true << true;

        constexpr qint64 kBlock = 4096;
        QTest::newRow("one disk: ran out of room, and so did the second write")
            << kBlock << Measure::Failed << kBlock << true << true;
        QTest::newRow("one disk: wrote the room left but the margin, and so did the second write")
            << qint64(-48 << 10) << Measure::Failed << qint64(-48 << 10) << true << true;
        QTest::newRow("one disk: wrote less than the room left")
            << qint64(-256 << 10) << Measure::Failed << kBlock << false << false;
        QTest::newRow("one disk: wrote the room left but more than the margin")
            << qint64(-80 << 10) << Measure::Failed << kBlock << false << false;
        QTest::newRow("one disk: the second write failed having written less than the room")
            << kBlock << Measure::Failed << qint64(-256 << 10) << true << false;
        QTest::newRow("one disk: the second write's file fits")
            << kBlock << Measure::Sized << qint64(-16 << 10) << true << false;
        QTest::newRow("one disk: a Cancel during the second write, which wrote the room")
            << kBlock << Measure::Cancelled << kBlock << true << false;
    }
    void failedWriteToldByItsCause()
    {
        QFETCH(qint64, wroteOverRoom);
        QFETCH(Measure, measure);
        QFETCH(qint64, againOverRoom);
        QFETCH(bool, measured);
        QFETCH(bool, full);
        const bool counted = wroteOverRoom != kNotCounted;
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString disk = tmp.filePath("small-disk");
        QVERIFY(QDir().mkpath(disk));
        if (::geteuid() != 0)
            QSKIP("mounts a 1 MB tmpfs of its own: needs the suite run as root");
        if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=1m") != 0)
            QSKIP(qPrintable(QStringLiteral("mounts a 1 MB tmpfs of its own, which the system refused to root here "
                                            "(a container needs CAP_SYS_ADMIN): %1")
                                 .arg(QString::fromLocal8Bit(std::strerror(errno)))));
        auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH); });
        const QByteArray oldTemp = qgetenv("TMPDIR");
        auto restoreTemp = qScopeGuard([&] { qputenv("TMPDIR", oldTemp); });
        if (counted) {
            QVERIFY(QDir().mkpath(disk + "/tmp"));
            qputenv("TMPDIR", QFile::encodeName(disk + "/tmp"));
            QCOMPARE(QDir::tempPath(), disk + "/tmp");
        }
        auto uncancel = qScopeGuard([] { Progress::form().SetCancelled(false); });
        const RecordsDropped records;
        const QString output = disk + "/Report.xlsx";
        const QString officeError = QStringLiteral("General Error.");

        qint64 written = 0;
        bool wroteAgain = false;
        lo::SaveWriter writer;
        writer.write = [&](const QString&) {
            if (counted)
                written += std::max<qint64>(0, roomIn(disk) + wroteOverRoom);
            throw XLError(XLErrorKind::Other, officeError);
        };
        writer.heldByFolder = [] { return false; };
        if (counted)
            writer.written = [&] { return written; };
        writer.saveSize = [&]() -> qint64 {
            wroteAgain = true;
            const qint64 again = std::max<qint64>(0, roomIn(disk) + againOverRoom);
            written += again;
            switch (measure) {
            case Measure::Cancelled:
                Progress::form().SetCancelled(true);
                throw OperationAborted();
            case Measure::CancelLate:
                Progress::form().SetCancelled(true);
                return again;
            case Measure::Failed:
                return -1;
            case Measure::Sized:
                return again / 2;
            case Measure::SizedOnce:
                break;
            }
            return again;
        };
        try {
            lo::saveSafely(output, writer);
            QFAIL("saved");
        } catch (const OperationAborted&) {
            QFAIL("told as cancelled");
        } catch (const XLError& e) {
            QCOMPARE(e.kind(), full ? XLErrorKind::NoSpace : XLErrorKind::Other);
            QCOMPARE(e.message(), officeError);
            // What the user reads: our own line, else the office's text
            // follows as the details.
            XLFailureContext c;
            c.wbLabel = QStringLiteral("Template File");
            c.newLabel = QStringLiteral("Output File");
            bool used = false;
            const QStringList lines = XLFailureLines(XLOp::SaveAs, c, e.kind(), e.message(), &used);
            QCOMPARE(lines.contains(QStringLiteral("There is not enough free space on the disk to save the Output File.")),
                     full);
            QCOMPARE(used, full);
        }
        QCOMPARE(wroteAgain, measured);
        // Nothing is left beside the Output File nor on record once the
        // removal of the save's folder ends (a Cancel does not wait for it).
        QTRY_COMPARE_WITH_TIMEOUT(QDir(disk).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                                  counted ? QStringList{"tmp"} : QStringList(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(ownRecords(), records.before(), 20000);
    }

    // The same looks on a folder that answers: the save goes through the
    // seam to its end and leaves nothing beside the Output File nor on
    // record, a missing folder and a folder in the Output File's place are
    // named, and the look for a lock tells a held file from a free one.
    void looksOnShareThatAnswers()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString output = tmp.filePath("Report.xlsx");
        const lo::SaveWriter writer = newReportWriter();
        lo::saveSafely(output, writer);
        QCOMPARE(digest(output), QCryptographicHash::hash("the new report", QCryptographicHash::Sha256));
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"Report.xlsx"});
        QCOMPARE(ownRecords(), QStringList());

        // What the looks before the save tell, from apart.
        const auto refused = [&](const QString& target) {
            try {
                lo::saveSafely(target, writer);
            } catch (const XLError& e) {
                return e.message();
            }
            return QString();
        };
        QCOMPARE(refused(tmp.filePath("missing/Report.xlsx")),
                 QStringLiteral("The folder '%1' does not exist.").arg(tmp.filePath("missing")));
        QVERIFY(QDir().mkpath(tmp.filePath("folder.xlsx")));
        QCOMPARE(refused(tmp.filePath("folder.xlsx")),
                 QStringLiteral("'%1' is a folder.").arg(tmp.filePath("folder.xlsx")));

        lo::installFileAccessApart();
        auto restore = qScopeGuard([] { platform::setFileAccess(nullptr); });
        QVERIFY(!platform::fileAccess().isLocked(output));
        QFile held(output);
        QVERIFY(held.open(QIODevice::ReadOnly));
        QCOMPARE(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);
        QVERIFY(platform::fileAccess().isLocked(output));
    }

    // The looks made after a failure at what may be on a share that has
    // stopped answering since: the temporary folder's room after a failed
    // write (the temporary folder on the share, TMPDIR), and the size of
    // the user's file after its private copy failed (the share stopping
    // just after the copy had opened it). Each waits apart: the thread
    // serves its events, and the user is told what stopped answering.
    void looksAfterFailureOnShareThatStopsAnswering_data()
    {
        QTest::addColumn<bool>("copy"); // the failed copy, or the failed write
        QTest::newRow("the temporary folder's room after a failed write") << false;
        QTest::newRow("the user's file's size after a failed copy") << true;
    }
    void looksAfterFailureOnShareThatStopsAnswering()
    {
        QFETCH(bool, copy);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        lofix::StallFs fs(tmp.filePath("backing"), tmp.filePath("share"));
        if (!fs.isMounted())
            QSKIP(qPrintable(fs.whyNot()));
        lo::setStallTimeoutMs(kAfterFailureStallMs);
        const QByteArray oldTemp = qgetenv("TMPDIR");
        auto restoreTemp = qScopeGuard([&] { qputenv("TMPDIR", oldTemp); });
        QString told;
        Rescue rescue(kRescueAfterFailure, [daemon = pid_t(fs.daemonPid())] { ::kill(daemon, SIGKILL); });
        probe::EventGapProbe gaps;
        // The copy's private file, a pipe, and the thread that waits for
        // the copy to open it; the thread let go should the copy never come.
        const QByteArray pipe = QFile::encodeName(tmp.filePath("copy"));
        std::thread swapper;
        const auto joinSwapper = [&] {
            if (!swapper.joinable())
                return;
            const int writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            swapper.join();
            if (writer >= 0)
                ::close(writer);
        };
        auto swapperJoined = qScopeGuard(joinSwapper);
        bool sawHeld = false;
        {
            Watch watch(fs, false);
            try {
                if (copy) {
                    // The user's file as the copy opens it, a link to a file
                    // of the test's; once the copy's process has it open (it
                    // opens the private copy, here a pipe, next), the link
                    // is turned to the share, and the copy's write fails.
                    const QString local = tmp.filePath("Plan.xlsx");
                    {
                        QFile f(local);
                        QVERIFY(f.open(QIODevice::WriteOnly));
                        f.write(QByteArray(1 << 20, 'x')); // more than the pipe holds
                    }
                    QFile onShare(tmp.filePath("share/Plan.xlsx"));
                    QVERIFY(onShare.open(QIODevice::WriteOnly));
                    onShare.close();
                    const QString from = tmp.filePath("link.xlsx");
                    QVERIFY(QFile::link(local, from));
                    QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
                    fs.stallAll();
                    swapper = std::thread([&, pipe, from, shared = onShare.fileName()] {
                        const int reader = ::open(pipe.constData(), O_RDONLY | O_CLOEXEC);
                        const QString turned = from + ".new";
                        QFile::link(shared, turned);
                        std::rename(QFile::encodeName(turned).constData(), QFile::encodeName(from).constData());
                        ::close(reader);
                    });
                    gaps.start();
                    lo::copyBounded(QStringLiteral("Plan.xlsx"), from, QFile::decodeName(pipe));
                } else {
                    QVERIFY(QDir().mkpath(tmp.filePath("share/tmp")));
                    qputenv("TMPDIR", QFile::encodeName(tmp.filePath("share/tmp")));
                    QCOMPARE(QDir::tempPath(), tmp.filePath("share/tmp"));
                    lo::SaveWriter writer;
                    writer.write = [&](const QString&) {
                        fs.stallAll();
                        throw XLError(XLErrorKind::Other, QStringLiteral("General input/output error."));
                    };
                    writer.heldByFolder = [] { return false; };
                    writer.saveSize = [] { return qint64(1) << 20; };
                    gaps.start();
                    lo::saveSafely(tmp.filePath("Report.xlsx"), writer);
                }
                QFAIL("no failure told");
            } catch (const XLError& e) {
                told = e.message();
            }
            gaps.stop();
            sawHeld = watch.sawHeld();
        }
        rescue.stop();
        joinSwapper();
        qInfo("%s; told: %s", qPrintable(gaps.describe()), qPrintable(told));
        QVERIFY2(!rescue.fired(), "the look held the thread until the share was let go");
        QVERIFY2(gaps.longestGapMs() < kHeldLimitMs, qPrintable(gaps.describe()));
        QVERIFY2(sawHeld, "no event was served while the share held the look");
        QCOMPARE(told, copy ? QStringLiteral("The folder of 'Plan.xlsx' stopped answering.")
                            : QStringLiteral("The temporary folder '%1' stopped answering.")
                                  .arg(tmp.filePath("share/tmp")));
        fs.release();
    }

    // An Output File kept behind a link (a file in a shared folder) is
    // written where the links lead: the link stays as it was made, the file
    // behind it is the new one with its mode, and nothing is left beside
    // either. A link that leads nowhere is a new file made where it points;
    // one into a folder that is not there, or a loop, is told as such and
    // makes nothing.
    void outputFileBehindALink_data()
    {
        // The tree under the test's folder ("@"), as keptfiles::makeTree
        // makes it, the Output File "out/Report.xlsx".
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QString>("file");    // the file the links lead to, under "@"
        QTest::addColumn<bool>("there");      // it is there before the save
        QTest::addColumn<QString>("refused"); // the save's message; "@" the test's folder
        const QString out = QStringLiteral("l:out/Report.xlsx=");
        QTest::newRow("a link") << QStringList{out + "earlier.xlsx"} << "out/earlier.xlsx" << true << QString();
        QTest::newRow("a relative link") << QStringList{"d:shared", out + "../shared/Report.xlsx"}
                                         << "shared/Report.xlsx" << true << QString();
        QTest::newRow("a link to a file in another folder")
            << QStringList{"d:shared", out + "@/shared/Report.xlsx"} << "shared/Report.xlsx" << true << QString();
        QTest::newRow("a chain")
            << QStringList{"d:team", out + "@/shared/current.xlsx", "l:shared/current.xlsx=../team/Report.xlsx"}
            << "team/Report.xlsx" << true << QString();
        QTest::newRow("a link that leads nowhere") << QStringList{"d:shared", out + "../shared/Report.xlsx"}
                                                   << "shared/Report.xlsx" << false << QString();
        QTest::newRow("a link into a missing folder") << QStringList{out + "@/gone/Report.xlsx"}
                                                      << "gone/Report.xlsx" << false
                                                      << "The folder '@/gone' does not exist.";
        QTest::newRow("a loop") << QStringList{out + "@/shared/a.xlsx", "l:shared/a.xlsx=@/out/Report.xlsx"}
                                << "out/Report.xlsx" << false
                                << QStringLiteral("Cannot write '@/out/Report.xlsx': %1")
                                       .arg(QString::fromLocal8Bit(std::strerror(ELOOP)));
    }
    void outputFileBehindALink()
    {
        QFETCH(QStringList, tree);
        QFETCH(QString, file);
        QFETCH(bool, there);
        QFETCH(QString, refused);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString root = QFileInfo(tmp.path()).canonicalFilePath();
        QVERIFY(keptfiles::makeTree(root, tree));
        const QString output = root + QStringLiteral("/out/Report.xlsx");
        const QString behind = root + u'/' + file;
        const QString target = QFile::symLinkTarget(output);
        if (there) {
            QFile old(behind);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the earlier report");
            old.close();
            QCOMPARE(::chmod(QFile::encodeName(behind).constData(), 0640), 0);
        }
        const lo::SaveWriter writer = newReportWriter();
        QString message;
        try {
            lo::saveSafely(output, writer);
        } catch (const XLError& e) {
            message = e.message();
        }
        QCOMPARE(message, QString(refused).replace(u'@', root));
        QVERIFY(QFileInfo(output).isSymLink());
        QCOMPARE(QFile::symLinkTarget(output), target);
        // Nothing of the save beside the link, nor beside its file.
        const auto entries = [&](const char* folder) {
            return QDir(root + u'/' + QLatin1String(folder))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        };
        for (const char* folder : {"out", "shared", "team"})
            for (const QString& name : entries(folder))
                QVERIFY2(!name.startsWith(QLatin1String(".~")), qPrintable(name));
        QCOMPARE(ownRecords(), QStringList());
        if (!refused.isEmpty()) {
            QVERIFY(!QFileInfo::exists(behind));
            return;
        }
        QVERIFY(!QFileInfo(behind).isSymLink());
        QCOMPARE(digest(behind), QCryptographicHash::hash("the new report", QCryptographicHash::Sha256));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(behind).constData(), &st), 0);
        if (there)
            QCOMPARE(QString::number(st.st_mode & 07777, 8), QStringLiteral("640"));
    }

    // An Output File with ".." after a link (`Proj/../Docs/c.xlsx`, Proj a
    // link to share/dir) is the file the kernel reaches, share/Docs/c.xlsx,
    // as the checks' look found it: that file is replaced, the folder of
    // ours made beside it, and the user's Docs/c.xlsx, where the text
    // cleaned would lead, keeps its bytes.
    void outputFileWithDotDotAfterALink_data()
    {
        QTest::addColumn<QStringList>("tree"); // as keptfiles::makeTree makes it, under "@"
        QTest::addColumn<bool>("there");       // share/Docs/c.xlsx is there before the save
        const QStringList base{"d:share/dir", "d:share/Docs", "d:Docs"};
        QTest::newRow("a link, the file there") << base + QStringList{"l:Proj=@/share/dir"} << true;
        QTest::newRow("a link, a new file") << base + QStringList{"l:Proj=@/share/dir"} << false;
        QTest::newRow("a chain, the file there") << base + QStringList{"l:Proj=Mid", "l:Mid=share/dir"} << true;
        QTest::newRow("a chain, a new file") << base + QStringList{"l:Proj=Mid", "l:Mid=share/dir"} << false;
    }
    void outputFileWithDotDotAfterALink()
    {
        QFETCH(QStringList, tree);
        QFETCH(bool, there);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString root = QFileInfo(tmp.path()).canonicalFilePath();
        QVERIFY(keptfiles::makeTree(root, tree));
        const QString users = root + QStringLiteral("/Docs/c.xlsx");
        const QString behind = root + QStringLiteral("/share/Docs/c.xlsx");
        const QString output = root + QStringLiteral("/Proj/../Docs/c.xlsx");
        const auto write = [](const QString& path, const QByteArray& bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(bytes), bytes.size());
        };
        write(users, "the user's own workbook");
        if (there)
            write(behind, "the earlier report");
        // What the checks look at, and ask of.
        const platform::PathLook looked = lo::lookApart(output);
        QCOMPARE(int(looked.outcome), int(platform::PathLook::Outcome::Answered));
        QCOMPARE(looked.exists, there);
        if (there) {
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(behind).constData(), &st), 0);
            QCOMPARE(looked.inode, quint64(st.st_ino));
        }
        lo::saveSafely(output, newReportWriter());
        QCOMPARE(digest(behind), QCryptographicHash::hash("the new report", QCryptographicHash::Sha256));
        QCOMPARE(digest(users), QCryptographicHash::hash("the user's own workbook", QCryptographicHash::Sha256));
        QVERIFY(QFileInfo(root + QStringLiteral("/Proj")).isSymLink());
        for (const char* folder : {"Docs", "share/Docs"})
            for (const QString& name : QDir(root + u'/' + QLatin1String(folder))
                                           .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
                QVERIFY2(!name.startsWith(QLatin1String(".~")), qPrintable(name));
        QCOMPARE(ownRecords(), QStringList());
    }

    // The saved Output File keeps the group of the one it replaces (a
    // team's, in a folder whose files do not take its group), behind a link
    // too, where the user may give it: root any, a user one of theirs.
    void outputFileGroup_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::newRow("a group of the user's") << false;
        QTest::newRow("behind a link") << true;
    }
    void outputFileGroup()
    {
        QFETCH(bool, linked);
        const gid_t team = keptfiles::otherGroup();
        if (team == gid_t(-1))
            QSKIP("the user is in no group but their own");
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        QVERIFY(QDir(tmp.path()).mkpath("shared"));
        const QString output = tmp.filePath("Report.xlsx");
        const QString file = linked ? tmp.filePath("shared/Report.xlsx") : output;
        {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the earlier report");
        }
        if (linked)
            QVERIFY(QFile::link(file, output));
        // Folders without the set-group bit.
        for (const QString& folder : {tmp.path(), tmp.filePath("shared")})
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        QCOMPARE(::chown(QFile::encodeName(file).constData(), uid_t(-1), team), 0);
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0640), 0);
        const lo::SaveWriter writer = newReportWriter();
        lo::saveSafely(output, writer);
        QCOMPARE(QFileInfo(output).isSymLink(), linked);
        QCOMPARE(digest(file), QCryptographicHash::hash("the new report", QCryptographicHash::Sha256));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
        QCOMPARE(st.st_gid, team);
        QCOMPARE(QString::number(st.st_mode & 07777, 8), QStringLiteral("640"));
    }

    // The saved Output File's permissions: a new one gets 0666 less the
    // user's umask, as any file the user makes; one already there keeps
    // its own, whatever the umask.
    void outputFileMode_data()
    {
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("existing"); // the mode of the file already there; -1: none is
        QTest::addColumn<int>("mode");
        QTest::newRow("new, umask 077") << 077 << -1 << 0600;
        QTest::newRow("new, umask 027") << 027 << -1 << 0640;
        QTest::newRow("new, umask 022") << 022 << -1 << 0644;
        QTest::newRow("new, umask 002") << 002 << -1 << 0664;
        QTest::newRow("existing 0600, umask 022") << 022 << 0600 << 0600;
        QTest::newRow("existing 0600, umask 077") << 077 << 0600 << 0600;
    }
    void outputFileMode()
    {
        QFETCH(int, umask);
        QFETCH(int, existing);
        QFETCH(int, mode);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString output = tmp.filePath("Report.xlsx");
        if (existing >= 0) {
            QFile old(output);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the earlier report");
            old.close();
            QCOMPARE(::chmod(QFile::encodeName(output).constData(), mode_t(existing)), 0);
        }
        // The umask is the process's: set while no other thread of the test
        // makes files, and the test's own restored after.
        const mode_t before = ::umask(mode_t(umask));
        auto restore = qScopeGuard([before] { ::umask(before); });
        const lo::SaveWriter writer = newReportWriter();
        lo::saveSafely(output, writer);
        restore.dismiss();
        ::umask(before);
        QCOMPARE(digest(output), QCryptographicHash::hash("the new report", QCryptographicHash::Sha256));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(output).constData(), &st), 0);
        QCOMPARE(QString::number(st.st_mode & 07777, 8), QString::number(mode, 8));
    }
};

QTEST_GUILESS_MAIN(TstLoSafeSave)
#include "tst_lo_safesave.moc"
