#include "LoSafeSave.h"

#include "FileAccess.h"
#include "LoApart.h"
#include "LoOurFolders.h"
#include "LoTempFolder.h"
#include "LoReplace.h"
#include "LoSharedMemory.h"
#include "LoText.h"
#include "LooksApart.h"
#include "LoUno.h"
#include "PathCalls.h"
#include "Progress.h"
#include "RewrittenFile.h"

#include <com/sun/star/chart/XChartDocument.hpp>
#include <com/sun/star/chart/XDiagramPositioning.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/document/XEmbeddedObjectSupplier.hpp>
#include <com/sun/star/table/XTableChartsSupplier.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace css;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace lo {

namespace {

// Free space below this while a save writes: the file system ran full. A
// write of this much less than the room left may have filled it too: files
// take whole blocks.
constexpr qint64 kNearlyFull = 64 << 10;

bool noSpaceError(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

// The mode a file made now gets: 0666 less the process's umask, read from
// the kernel's status of the process (umask() would set it, for every thread
// at once, to read it). Where the kernel does not tell, the usual 022.
mode_t newFileMode()
{
    mode_t mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint read = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    mask = mode_t(read) & 0777;
            }
    return 0666 & ~mask;
}

// The least free space on the file systems of some folders while a save runs,
// looked at every millisecond: an office that runs out of room while it
// writes removes what it wrote before it gives up, and says no more than that
// the write failed. Looked at apart (see LoApart.h): the save's folder may
// stop answering meanwhile, and a thread of ours held there would hold the
// save's end, the run's Cancel and the program's own end.
class SpaceWatch {
public:
    explicit SpaceWatch(const QStringList& folders)
        : m_looks(
              [paths = encoded(folders)](std::atomic<qint64>& least) {
                  for (const QByteArray& path : paths) {
                      struct statvfs fs {};
                      if (::statvfs(path.constData(), &fs) != 0)
                          continue;
                      const qint64 room = qint64(fs.f_bavail) * qint64(fs.f_frsize);
                      if (room < least.load())
                          least = room;
                  }
              },
              std::numeric_limits<qint64>::max())
    {
    }
    qint64 stop() { return m_looks.stop(); }

private:
    static std::vector<QByteArray> encoded(const QStringList& folders)
    {
        std::vector<QByteArray> paths;
        for (const QString& f : folders)
            paths.push_back(QFile::encodeName(f));
        return paths;
    }

    LooksApart m_looks;
};

// The message of a save whose folder stopped answering.
XLError folderStuck(const QString& fileName)
{
    return XLError(XLErrorKind::FolderStuck, QStringLiteral("The folder of '%1' stopped answering.").arg(fileName));
}

// The room left in the temporary folder; -1 where it does not tell. Looked
// at apart, as the user's folders are: the temporary folder may be on a
// share too (TMPDIR), which may stop answering. Raises OperationAborted on
// a Cancel, and tempFolderStuck() where it stopped answering.
qint64 tempRoom()
{
    const QByteArray path = QFile::encodeName(tempFolderPath());
    const ApartResult r = tempWorkApart(
        [&](std::atomic<quint64>& room) {
            struct statvfs fs {};
            if (::statvfs(path.constData(), &fs) != 0)
                return errno != 0 ? errno : EIO;
            room = quint64(fs.f_bavail) * quint64(fs.f_frsize);
            return 0;
        },
        true);
    return r.outcome == FileWork::Done ? qint64(r.progress) : -1;
}

// What became of a look at the user's folder made apart: given up on a
// Cancel or at its bound, as the save's other waits on the folder are.
void passOn(FileWork outcome, const QString& fileName)
{
    if (outcome == FileWork::Cancelled)
        throw OperationAborted();
    if (outcome == FileWork::Stuck)
        throw folderStuck(fileName);
}

// Whether writing `wrote` bytes could have filled a file system that has
// `room` bytes left once they are gone again (an office removes what a
// failed write made), to within the margin. Unknown where either figure is.
std::optional<bool> couldFill(qint64 wrote, qint64 room)
{
    if (wrote < 0 || room < 0)
        return std::nullopt;
    return wrote + kNearlyFull >= room;
}

qint64 writtenNow(const SaveWriter& writer)
{
    return writer.written ? writer.written() : -1;
}

// What the writer's server wrote since it had written `before`; -1 where
// either is unknown.
qint64 writtenSince(const SaveWriter& writer, qint64 before)
{
    const qint64 now = writtenNow(writer);
    return before >= 0 && now >= before ? now - before : -1;
}

// The least room left in the folders a save of `path` writes to: the
// folder itself, and the temporary folder, where the office keeps its own
// temporaries; -1 where neither tells. The folder is looked at apart: the
// failure may be the share's, which then holds the look too.
qint64 leastRoom(const QString& path, BesideFolder& beside, const QString& fileName)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const ApartResult r = fileWorkApart(
        [&](std::atomic<quint64>& room) {
            struct statvfs fs {};
            if (::statvfs(folder.constData(), &fs) != 0)
                return errno != 0 ? errno : EIO;
            room = quint64(fs.f_bavail) * quint64(fs.f_frsize);
            return 0;
        },
        stallTimeoutMs(), true, LeftWork::Ended);
    if (r.outcome == FileWork::Cancelled || r.outcome == FileWork::Stuck)
        beside.setUnanswering();
    passOn(r.outcome, fileName);
    const qint64 there = r.outcome == FileWork::Done ? qint64(r.progress) : -1;
    const qint64 temp = tempRoom();
    return there < 0 || temp < 0 ? std::max(there, temp) : std::min(there, temp);
}

// What writing the workbook again into the temporary folder learnt: the
// size of the file a save makes (-1 where that write failed, or a Cancel
// came meanwhile, which tells nothing), and whether, failing, it wrote
// enough to fill the temporary folder: it then ran out of room there.
struct Measured {
    qint64 size = -1;
    bool outOfRoom = false;
};

Measured measureSave(const SaveWriter& writer)
{
    const qint64 before = writtenNow(writer);
    try {
        const qint64 size = writer.saveSize();
        if (Progress::form().Cancelled())
            return {};
        if (size >= 0)
            return {size, false};
    } catch (const OperationAborted&) {
        return {};
    }
    return {-1, couldFill(writtenSince(writer, before), tempRoom()).value_or(false)};
}

// Whether a write that failed with the office's own error, having written
// `wrote` bytes, ran out of room: the office names no want of space. The
// watch saw a file system of the save's within its margin of full
// (`leastSeen`); or the figures after it tell: a want of room is possible
// only where the failed write wrote as much as the room left, and only then
// is the workbook written again to learn the size of its file (a whole
// second write for a failure of another kind would tell nothing). Less room
// left than twice that size is a disk too small; so is that second write
// failing for want of room in the temporary folder, which on the usual
// desktop is on the disk of the user's folders too. Else the office's error
// is told.
bool ranOutOfRoom(qint64 leastSeen, qint64 wrote, const SaveWriter& writer, const QString& path,
                  BesideFolder& beside, const QString& fileName)
{
    if (leastSeen < kNearlyFull)
        return true;
    const qint64 room = leastRoom(path, beside, fileName);
    if (couldFill(wrote, room) == false)
        return false;
    const Measured m = measureSave(writer);
    // The office writes the file whole beside its target and then copies it
    // there: the folder needs room for it twice.
    if (m.size >= 0)
        return room >= 0 && room < 2 * m.size;
    return m.outOfRoom;
}

// The file system's answers on the user's files, the look for a lock held
// elsewhere made apart: it opens the file and reads an office's lock file
// beside it, and a share that stopped answering holds the reads, and the
// close, which waits for the share to take what the open file holds.
// The looks at a file's or a folder's attributes are made apart too.
class FileAccessApart : public platform::IFileAccess {
public:
    platform::PathLook look(const QString& path) override { return lookApart(path); }
    platform::PathLook makeFolder(const QString& path) override { return makeFolderApart(path); }
    bool canWrite(const QString& file) override { return m_system.canWrite(file); }
    bool canWriteIn(const QString& folder) override { return m_system.canWriteIn(folder); }
    bool isLocked(const QString& file) override
    {
        constexpr int kHeld = 1;
        // Bounded as a look at the file is, and remembered as held there
        // when given up: a later look at the file waits behind its read.
        const ApartResult r =
            pathWorkApart(file, [&](std::atomic<quint64>&) { return m_system.isLocked(file) ? kHeld : 0; });
        if (r.outcome == FileWork::Cancelled)
            throw OperationAborted();
        if (r.outcome == FileWork::Stuck)
            throw platform::FileNotAnswering(folderStuck(file).message().toStdString());
        return r.outcome == FileWork::Failed && r.error == kHeld;
    }

private:
    platform::IFileAccess& m_system = platform::systemFileAccess();
};

} // namespace

void installFileAccessApart()
{
    static FileAccessApart apart;
    platform::setFileAccess(&apart);
}

// Why the private copy of `fileName` (`size` bytes) could not be made in the
// temporary folder: the folder is full, cannot be written, or stopped
// answering. The user's file is not to blame.
QString tempFolderFailure(qint64 size, int error, const QString& fileName)
{
    const QString temp = tempFolderPath();
    qint64 room = -1;
    try {
        room = tempRoom();
    } catch (const XLError& stuck) {
        return stuck.message();
    }
    if (noSpaceError(error) || (room >= 0 && room < std::max<qint64>(size, 1) + (64 << 10)))
        return QStringLiteral("There is not enough free space in the temporary folder '%1' for a copy of '%2'.")
            .arg(temp, fileName);
    return tempFolderRefused(error).message();
}

// Copies the user's `from` to the private `to` in a process of its own: a
// share that stops answering cannot hold the run, the windows nor the
// program's end, and Cancel answers meanwhile.
void copyBounded(const QString& fileName, const QString& from, const QString& to)
{
    // A failure to read is told apart from one to write.
    constexpr int kReading = 1 << 16;
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    const ApartResult r = fileWorkApart(
        [&](std::atomic<quint64>& progress) {
            const int in = ::open(src.constData(), O_RDONLY | O_CLOEXEC);
            if (in < 0)
                return kReading | errno;
            const int out = ::open(dst.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (out < 0)
                return errno;
            std::vector<char> buffer(1 << 20);
            for (;;) {
                const ssize_t n = ::read(in, buffer.data(), buffer.size());
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    return kReading | errno;
                if (n == 0)
                    return ::close(out) == 0 ? 0 : errno;
                for (ssize_t done = 0; done < n;) {
                    const ssize_t w = ::write(out, buffer.data() + done, size_t(n - done));
                    if (w < 0 && errno == EINTR)
                        continue;
                    if (w <= 0)
                        return w < 0 ? errno : ENOSPC;
                    done += w;
                    progress += quint64(w);
                }
            }
        },
        stallTimeoutMs(), true, LeftWork::Ended);
    switch (r.outcome) {
    case FileWork::Done:
        return;
    case FileWork::Cancelled:
        throw OperationAborted();
    case FileWork::Stuck:
        throw folderStuck(fileName);
    case FileWork::Failed:
        break;
    }
    if (r.error & kReading)
        throw XLError(XLErrorKind::Other, QStringLiteral("'%1' cannot be read.").arg(fileName));
    // The size of the user's file, on a share that may stop answering now.
    const platform::PathLook source = lookApart(from);
    if (source.outcome == platform::PathLook::Outcome::Cancelled)
        throw OperationAborted();
    if (source.outcome == platform::PathLook::Outcome::Stuck)
        throw folderStuck(fileName);
    const qint64 size = source.outcome == platform::PathLook::Outcome::Answered ? source.size : 0;
    throw XLError(XLErrorKind::Other, tempFolderFailure(size, r.error, fileName));
}


namespace {

// fsync's failure on `fd`, 0 when its contents are on the disk. A file
// system that cannot sync at all (EINVAL) keeps what it keeps: nothing more
// can be done there, and no save could ever be made on it.
int syncError(int fd)
{
    while (::fsync(fd) != 0) {
        if (errno == EINTR)
            continue;
        return errno == EINVAL ? 0 : errno;
    }
    return 0;
}

// What the end of the save came to, told as the save tells its failures.
void report(SaveEnd end, int error, const QString& fileName)
{
    const QString reason = QString::fromLocal8Bit(platform::failureReason(error));
    switch (end) {
    case SaveEnd::Saved:
        // A Cancel pressed once the rename was asked for came too late:
        // the run goes on as saved.
        Progress::form().SetCancelled(false);
        return;
    case SaveEnd::Cancelled:
        throw OperationAborted();
    case SaveEnd::FolderStuck:
        throw folderStuck(fileName);
    case SaveEnd::NotDurable:
        if (noSpaceError(error))
            throw XLError(XLErrorKind::NoSpace, reason);
        throw XLError(XLErrorKind::Other,
                      QStringLiteral("'%1' could not be written to the disk: %2").arg(fileName, reason));
    case SaveEnd::NotReplaced:
        throw XLError(XLErrorKind::Other, QStringLiteral("Cannot replace '%1': %2").arg(fileName, reason));
    case SaveEnd::SavedFolderNotDurable:
        throw XLError(XLErrorKind::SavedFolderNotDurable, reason);
    case SaveEnd::Held:
        throw XLError(XLErrorKind::ReplaceHeld,
                      QStringLiteral("The folder of '%1' stopped answering while the file was being replaced: "
                                     "'%1' may be the earlier file or the new one.")
                          .arg(fileName));
    case SaveEnd::MakingDurable:
    case SaveEnd::Replacing:
        break;
    }
    throw XLError(XLErrorKind::Other, QStringLiteral("Cannot replace '%1'.").arg(fileName));
}

// `path` made absolute from the current folder, its ".." kept: a ".." after
// a link is the kernel's to read (platform::readPath), not the text's.
QByteArray absoluteName(const QString& path)
{
    return QFile::encodeName(QDir::current().absoluteFilePath(path));
}

// Room for a reading: up to twice PATH_MAX, as a walk of links may make it.
constexpr size_t kReadingSize = 2 * PATH_MAX + 1;

int readHere(const char* name, char* out)
{
    return platform::readPath(name, platform::askStepHere, nullptr, out, kReadingSize);
}

// `work` on `path` into a buffer both processes share, made apart as a look
// at it is (a share on the way may stop answering); its text once done.
// `refused` words a failure: "<refused> '<fileName>': <reason>".
QString walkedApart(const QString& path, const QString& fileName, const QString& refused,
                    const std::function<int(char* out)>& work)
{
    const auto failed = [&](int error) {
        return XLError(XLErrorKind::Other, QStringLiteral("%1 '%2': %3")
                                               .arg(refused, fileName,
                                                    QString::fromLocal8Bit(platform::failureReason(error))));
    };
    const std::shared_ptr<char> shared = mapSharedBytes(kReadingSize);
    if (!shared)
        throw failed(errno);
    char* out = shared.get();
    const ApartResult r = pathWorkApart(path, [&](std::atomic<quint64>&) { return work(out); });
    passOn(r.outcome, fileName);
    if (r.outcome == FileWork::Failed)
        throw failed(r.error);
    return QFile::decodeName(QByteArray(out));
}

// Where a save of `path` lands: its reading (platform::readPath), then its
// links followed (platform::linkEnd), in a process of its own.
QString linkEndApart(const QString& path, const QString& fileName)
{
    const QByteArray name = absoluteName(path);
    return walkedApart(path, fileName, QStringLiteral("Cannot write"), [&](char* out) {
        char read[kReadingSize];
        const int error = readHere(name.constData(), read);
        return error != 0 ? error : platform::linkEnd(read, out, kReadingSize);
    });
}

// Puts the written copy at `copyPath` in the place of `targetPath`, in two
// stages, each in a process of its own: the folder may stop answering after
// the office has written, and the program's end does not wait for work held
// there. Where the save stands between them is nextEnd's to say.
void replaceWith(const QString& copyPath, const QString& targetPath, BesideFolder& beside, const QString& fileName)
{
    const QByteArray copy = QFile::encodeName(copyPath);
    const QByteArray target = QFile::encodeName(targetPath);
    const QByteArray folder = QFile::encodeName(QFileInfo(targetPath).absolutePath());
    const mode_t madeMode = newFileMode();

    // The copy on the disk, with the Output File's permissions and group (a
    // new one's as the user's umask and the folder give them), before it
    // replaces anything: a crash after the rename must not leave an empty or
    // torn Output File in place of the old one. Given up, this process is
    // killed, and renames nothing; held by the share, it is remembered as a
    // held look in the folder.
    const ApartResult durable = fileWorkApart(
        [&](std::atomic<quint64>&) {
            struct stat st {};
            const bool there = ::stat(target.constData(), &st) == 0;
            const int fd = ::open(copy.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return errno;
            // A share that keeps modes of its own keeps them.
            if (there)
                platform::keepGroupAndMode(fd, st.st_gid, st.st_mode & 0777);
            else
                (void)::fchmod(fd, madeMode);
            const int synced = syncError(fd);
            // A share may tell a failed write-back only at the close.
            const int closed = ::close(fd) == 0 || errno == EINTR ? 0 : errno;
            return synced != 0 ? synced : closed;
        },
        stallTimeoutMs(), true, LeftWork::Ended, {}, targetPath);
    SaveEnd at = nextEnd(SaveEnd::MakingDurable,
                         {durable.outcome, durable.error, ReplaceStep::NotBegun, Progress::form().Cancelled()});
    int error = durable.error;

    // The rename, then the folder synced so that the new name survives a
    // crash. Given up, this process is left to finish: a rename the share
    // holds lands once it answers, whatever became of its process; the next
    // looks in the folder wait behind it, as behind a held look. A Cancel
    // ends the wait only where nextEnd says it may.
    if (at == SaveEnd::Replacing) {
        const ApartResult replaced = fileWorkApart(
            [&](std::atomic<quint64>& step) {
                step = quint64(ReplaceStep::Renaming);
                if (std::rename(copy.constData(), target.constData()) != 0)
                    return errno;
                step = quint64(ReplaceStep::Renamed);
                const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (dir < 0)
                    return errno;
                const int synced = syncError(dir);
                ::close(dir);
                return synced;
            },
            stallTimeoutMs(), true, LeftWork::Finishes,
            [](quint64 step) { return cancelEndsStage(SaveEnd::Replacing, ReplaceStep(step)); }, targetPath);
        at = nextEnd(at, {replaced.outcome, replaced.error, ReplaceStep(replaced.progress),
                          Progress::form().Cancelled()});
        error = replaced.error;
    }
    // The folder is not waited for after a Cancel, nor where it stopped
    // answering, nor while a replace may still land in it.
    if (at == SaveEnd::Cancelled || at == SaveEnd::FolderStuck || at == SaveEnd::Held)
        beside.setUnanswering();
    report(at, error, fileName);
}

} // namespace

QString readingOf(const QString& fileName)
{
    const QByteArray name = absoluteName(fileName);
    // A path with no ".." asks nothing of the disk: read here, at once.
    bool asked = false;
    char here[kReadingSize];
    const int error = platform::readPath(
        name.constData(),
        [](const char*, char*, unsigned long, void* with) -> long {
            *static_cast<bool*>(with) = true;
            return -EAGAIN;
        },
        &asked, here, sizeof here);
    if (!asked && error == 0)
        return QFile::decodeName(QByteArray(here));
    return walkedApart(fileName, fileName, QStringLiteral("Cannot read"),
                       [&](char* out) { return readHere(name.constData(), out); });
}

void saveSafely(const QString& fileName, const SaveWriter& writer)
{
    if (QFileInfo(fileName).fileName().isEmpty())
        throw XLError(XLErrorKind::Other, QStringLiteral("'%1' is not a file name.").arg(fileName));
    // The file the Output File's checks looked at, as the kernel reads the
    // path (a ".." after a link goes up from where the link leads); and one
    // kept behind a link (a file in a shared folder) is written where the
    // links lead, and the link kept: every look, the hidden folder and the
    // rename are made there.
    const QFileInfo target(linkEndApart(fileName, fileName));
    const QString folder = target.absolutePath();
    // Every look at the user's folder is made apart: a share may stop
    // answering at any of them, and the windows and Cancel stay alive. A
    // share that fails is told as such, not as a folder that is missing.
    const auto looked = [&](const QString& path) {
        const platform::PathLook found = lookApart(path);
        if (found.outcome == platform::PathLook::Outcome::Cancelled)
            throw OperationAborted();
        if (found.outcome == platform::PathLook::Outcome::Stuck)
            throw folderStuck(fileName);
        if (found.outcome == platform::PathLook::Outcome::Failed)
            throw XLError(XLErrorKind::Other, QStringLiteral("The folder '%1' cannot be read: %2")
                                                  .arg(folder, QString::fromLocal8Bit(platform::failureReason(found.error))));
        return found;
    };
    if (!looked(folder).isDir)
        throw XLError(XLErrorKind::Other, QStringLiteral("The folder '%1' does not exist.").arg(folder));
    if (looked(target.absoluteFilePath()).isDir)
        throw XLError(XLErrorKind::Other, QStringLiteral("'%1' is a folder.").arg(fileName));
    // The new file is written into a folder of ours beside the target and
    // renamed into place only when complete, so a failed or interrupted save
    // never leaves a half-written file, nor touches the one already there;
    // the folder goes with all the office put into it (its temporaries and
    // lock), or a later start removes it when this process dies.
    BesideFolder beside(target.absoluteFilePath());
    passOn(beside.made(), fileName);
    if (!beside.isValid())
        throw XLError(XLErrorKind::Other, QStringLiteral("Cannot write to the folder '%1'.").arg(folder));
    const QString tempPath = beside.filePath(target.fileName());
    {
        SpaceWatch space({folder, tempFolderPath()});
        const qint64 before = writtenNow(writer);
        try {
            try {
                writer.write(tempPath);
            } catch (...) {
                if (writer.heldByFolder())
                    beside.setUnanswering();
                throw;
            }
        } catch (const XLError& e) {
            if (e.kind() == XLErrorKind::Other
                && ranOutOfRoom(space.stop(), writtenSince(writer, before), writer, tempPath, beside, fileName))
                throw XLError(XLErrorKind::NoSpace, e.message());
            throw;
        }
    }
    replaceWith(tempPath, target.absoluteFilePath(), beside, fileName);
}

ChartsHeld::ChartsHeld(const Reference<sheet::XSpreadsheetDocument>& doc, const QString& filter)
{
    if (filter != kXlsxFilter)
        return;
    // The hold only makes the save faster: a workbook whose charts
    // cannot be asked is saved without it.
    try {
        hold(doc);
    } catch (const uno::Exception&) {
        release();
    }
}

void ChartsHeld::hold(const Reference<sheet::XSpreadsheetDocument>& doc)
{
    Reference<container::XIndexAccess> sheets(doc->getSheets(), UNO_QUERY_THROW);
    for (sal_Int32 i = 0; i < sheets->getCount(); ++i) {
        Reference<table::XTableChartsSupplier> supplier(sheets->getByIndex(i), UNO_QUERY);
        if (!supplier.is())
            continue;
        Reference<container::XIndexAccess> charts(supplier->getCharts(), UNO_QUERY_THROW);
        for (sal_Int32 j = 0; j < charts->getCount(); ++j) {
            Reference<document::XEmbeddedObjectSupplier> object(charts->getByIndex(j), UNO_QUERY);
            Reference<chart::XChartDocument> chart(object.is() ? object->getEmbeddedObject() : nullptr, UNO_QUERY);
            if (!chart.is())
                continue;
            Reference<chart::XDiagramPositioning> place(chart->getDiagram(), UNO_QUERY);
            if (!place.is() || !place->isAutomaticDiagramPositioning())
                continue;
            Reference<frame::XModel> model(chart, UNO_QUERY_THROW);
            model->lockControllers();
            m_held.push_back(model);
        }
    }
}

void ChartsHeld::release()
{
    for (const auto& m : m_held) {
        try {
            m->unlockControllers();
        } catch (const uno::Exception&) {
            // the server went: nothing is left to release
        }
    }
    m_held.clear();
}

} // namespace lo
