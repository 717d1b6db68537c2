#include "LoOurFolders.h"

#include "LoCall.h"
#include "LoGivenUp.h"
#include "LoRemoveTree.h"
#include "LoShares.h"
#include "LoSharedMemory.h"
#include "LoTempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lo {

QString ownerTagOf(pid_t pid, quint64 startTime)
{
    return QStringLiteral("%1-%2").arg(pid).arg(startTime);
}

QString ownerTag()
{
    static const QString tag = [] {
        const pid_t self = ::getpid();
        return ownerTagOf(self, sampleProcess(self).startTime);
    }();
    return tag;
}

namespace {

// Six letters and digits drawn at random: a name of ours no other takes.
QString randomSuffix()
{
    static const QLatin1String kLetters("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += kLetters[QRandomGenerator::global()->bounded(int(kLetters.size()))];
    return suffix;
}

// The start of a name of ours in the temporary folder: "zol-<kind>-<owner
// tag>-", six random letters to follow.
QString tempPrefix(const QString& kind)
{
    return tempFolderPath() + QStringLiteral("/zol-%1-%2-").arg(kind, ownerTag());
}

// A new name of ours in the temporary folder: "zol-<kind>-<owner tag>-XXXXXX".
QString tempName(const QString& kind)
{
    return tempPrefix(kind) + randomSuffix();
}

// The names a new folder of ours is tried at in turn, `prefix` and a random
// suffix each: another taken already (EEXIST) sends it to the next.
std::vector<QString> namesToTry(const QString& prefix)
{
    constexpr int kTries = 16;
    std::vector<QString> names;
    for (int i = 0; i < kTries; ++i)
        names.push_back(prefix + randomSuffix());
    return names;
}

// A cleanup's wait, and its end: a folder of ours not known gone is given up
// to a later sweep.
void cleanUp(const QString& path, const std::function<int(std::atomic<quint64>& progress)>& work)
{
    const ApartResult r = tempCleanupApart(work);
    if (r.outcome != FileWork::Done)
        noteGivenUp(path, r.pid);
}

} // namespace

OurTempFolder OurTempFolder::make(const QString& kind, bool honourCancel, const std::atomic<bool>* giveUp)
{
    // The names are drawn here, the copy only tries them in turn; its
    // progress is how many it has tried.
    std::vector<QByteArray> names;
    for (const QString& name : namesToTry(tempPrefix(kind)))
        names.push_back(QFile::encodeName(name));
    const ApartResult r = tempWorkApart(
        [&](std::atomic<quint64>& tried) {
            for (const QByteArray& name : names) {
                ++tried;
                if (::mkdir(name.constData(), 0700) == 0)
                    return 0;
                if (errno != EEXIST)
                    return errno;
            }
            return EEXIST;
        },
        honourCancel, giveUp,
        // Given up, the folder it was making may still be made.
        [&](quint64 tried) {
            return tried > 0 ? QFile::decodeName(names[std::min<size_t>(tried, names.size()) - 1]) : QString();
        });
    OurTempFolder made;
    if (r.outcome == FileWork::Done)
        made.m_path = QFile::decodeName(names[r.progress - 1]);
    else
        made.m_error = r.error;
    return made;
}

OurTempFolder::OurTempFolder(OurTempFolder&& other) noexcept
    : m_path(std::exchange(other.m_path, {})), m_error(other.m_error)
{
}

OurTempFolder& OurTempFolder::operator=(OurTempFolder&& other) noexcept
{
    if (this != &other) {
        remove();
        m_path = std::exchange(other.m_path, {});
        m_error = other.m_error;
    }
    return *this;
}

QString OurTempFolder::release()
{
    return std::exchange(m_path, {});
}

void OurTempFolder::remove()
{
    if (m_path.isEmpty())
        return;
    const QString path = std::exchange(m_path, {});
    const std::string name = QFile::encodeName(path).toStdString();
    try {
        cleanUp(path, [&](std::atomic<quint64>& progress) {
            removeAll(name, progress);
            return entryExists(QByteArray::fromStdString(name)) ? ENOTEMPTY : 0;
        });
    } catch (...) {
        noteGivenUp(path, -1); // no process to be had: a later sweep
    }
}

BesideFolder::BesideFolder(const QString& target)
{
    const QString folder = QFileInfo(target).absolutePath();
    // The record is ours; the folder is on the user's share: either may stop
    // answering at any of these looks, which are made apart, the folder
    // named on record before it is made, so that a folder the kernel makes
    // after its maker was given up is still found by a later sweep.
    const QString record = tempName(QStringLiteral("saving"));
    const QByteArray recordName = QFile::encodeName(record);
    const ApartResult recorded = tempWorkApart(
        [&](std::atomic<quint64>&) {
            const int fd = ::open(recordName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            return fd >= 0 && ::close(fd) == 0 ? 0 : errno;
        },
        true, nullptr, [&](quint64) { return record; });
    const QString recordPath = recorded.outcome == FileWork::Done ? record : QString();
    // What the copy read of the share the folder is on.
    SharedText told(64 << 10);
    // How far the copy went: the share looked at, the record written (in
    // the temporary folder), the folder made.
    constexpr quint64 kShareSeen = 1;
    for (const QString& path : namesToTry(folder + QStringLiteral("/.~zol-") + ownerTag() + u'-')) {
        const QByteArray pathName = QFile::encodeName(path);
        const ApartResult made = fileWorkApart(
            [&](std::atomic<quint64>& progress) {
                const std::string madeOn = shareOf(folder).toStdString();
                told.append(madeOn);
                ++progress;
                if (!recordPath.isEmpty()) {
                    const int fd = ::open(recordName.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
                    if (fd >= 0) {
                        std::string text = path.toStdString() + '\n'
                                           + std::string(kFileSystemUnknown.data(), kFileSystemUnknown.size());
                        if (!madeOn.empty())
                            text += '\n' + madeOn;
                        const ssize_t written = ::write(fd, text.data(), text.size());
                        (void)written; // a record cut short still names the folder
                        ::close(fd);
                    }
                }
                ++progress;
                return ::mkdir(pathName.constData(), 0700) == 0 ? 0 : errno;
            },
            stallTimeoutMs(), true, LeftWork::Ended);
        m_made = made.outcome;
        if (made.outcome == FileWork::Failed && made.error == EEXIST)
            continue;
        if (made.outcome == FileWork::Done) {
            m_path = path;
            m_record = recordPath;
            const QByteArray madeOn = told.pieces().value(0);
            if (madeOn.startsWith(kShareLine.data()))
                m_madeOn = QString::fromUtf8(madeOn);
        } else if (made.outcome == FileWork::Stuck && made.progress == kShareSeen && !recordPath.isEmpty()) {
            // Held writing the record: the temporary folder stopped answering.
            noteGivenUp(recordPath, made.pid);
            throw tempFolderStuck();
        }
        // A folder given up is on record while it may yet be made: a
        // later sweep looks for it.
        if (made.outcome == FileWork::Stuck || made.outcome == FileWork::Cancelled) {
            if (!recordPath.isEmpty())
                noteGivenUp(recordPath, made.pid);
            return;
        }
        break;
    }
    // One refused is not.
    if (m_path.isEmpty() && !recordPath.isEmpty()) {
        const QByteArray name = recordName;
        cleanUp(recordPath, [&](std::atomic<quint64>&) { return ::unlink(name.constData()) == 0 ? 0 : errno; });
    }
}

BesideFolder::~BesideFolder()
{
    remove();
}

FileWork BesideFolder::remove()
{
    if (m_path.isEmpty())
        return FileWork::Done;
    // On a share that stopped answering the removal may never return: it
    // runs in a process of its own, which drops the record only once the
    // folder is gone, however late that is, and which the program's end
    // does not wait for. The wait for it is bounded, none at all where the
    // folder is known not to answer, and a Cancel ends it: the folder holds
    // nothing of the user's (the Output File is replaced by a rename out of
    // it, or not at all), so the removal is as welcome late. A folder left,
    // or not known to be gone, is given up to a later sweep.
    const QString path = m_path;
    const QByteArray record = QFile::encodeName(m_record);
    const QString madeOn = m_madeOn;
    m_path.clear();
    const ApartResult r = fileWorkApart(
        [&](std::atomic<quint64>& progress) {
            if (!removeTree(path, progress, madeOn))
                return ENOTEMPTY;
            return record.isEmpty() || ::unlink(record.constData()) == 0 || errno == ENOENT ? 0 : errno;
        },
        m_unanswering ? 0 : kCleanupMs, true, LeftWork::Finishes);
    if (r.outcome != FileWork::Done && !m_record.isEmpty())
        noteGivenUp(m_record, r.pid);
    return r.outcome;
}

} // namespace lo
