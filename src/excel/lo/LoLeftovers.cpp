#include "LoLeftovers.h"

#include "LoApart.h"
#include "LoGivenUp.h"
#include "LoLeftProcesses.h"
#include "LoOurFolders.h"
#include "LoRemoveTree.h"
#include "LoShares.h"
#include "LoSharedMemory.h"
#include "LoTempFolder.h"
#include "Progress.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lo {

namespace {

bool ownerRuns(pid_t pid, quint64 startTime)
{
    const ProcessSample s = sampleProcess(pid);
    return s.exists && s.startTime == startTime;
}

std::mutex g_abandonedLock;
std::vector<pid_t> g_abandoned; // our children let go, not reaped yet

// Reaps the servers let go that have died since.
void reapAbandoned()
{
    std::lock_guard lock(g_abandonedLock);
    reapEnded(g_abandoned);
}

} // namespace

void recordAbandoned(pid_t pid, const QStringList& leftFolders)
{
    {
        std::lock_guard lock(g_abandonedLock);
        g_abandoned.push_back(pid);
    }
    const QString owner = ownerTagOf(pid, sampleProcess(pid).startTime);
    std::string name =
        QFile::encodeName(tempFolderPath() + QStringLiteral("/zol-abandoned-%1-XXXXXX").arg(owner)).toStdString();
    const std::string text = leftFolders.join(u'\n').toStdString();
    // Made late, it is as welcome: the server it names is gone by then too.
    tempCleanupApart([&](std::atomic<quint64>&) {
        const int fd = ::mkstemp(name.data());
        if (fd < 0)
            return errno;
        const bool whole = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
        return ::close(fd) == 0 && whole ? 0 : EIO;
    });
}

namespace {

// An entry of the temporary folder that a process of ours that no longer
// runs left, or that this one gave up: a folder, or a record with the
// folders of that process it names (and the share the first of them was
// made on).
struct Leftover {
    QString path;
    bool folder = false;
    QStringList named;
    QString madeOn;
};

// An entry named as ours in the temporary folder, as a look apart found it:
// a folder, or a file with the text of a record. Only the user's own is
// taken: the folder may be shared (/tmp), and another user's entry, or one
// another may write, could name any folder of this user's for removal.
struct Entry {
    QString name;
    bool folder = false;
    bool own = false;
    QByteArray text;
};

// Whether what `st` describes is this user's alone: theirs, and neither
// their group nor others may write to it.
bool userOwnsAlone(const struct stat& st)
{
    return st.st_uid == ::geteuid() && !(st.st_mode & (S_IWGRP | S_IWOTH));
}

// The entries named "zol-..." in the temporary folder, read by hand in the
// copy (see removeAll), and the records' texts; none where it cannot be read.
// Each is looked at through a descriptor of its own, never through a link,
// so that what is judged the user's own is what is read.
std::optional<std::vector<Entry>> listTempFolder(const QString& temp, bool honourCancel,
                                                 const std::atomic<bool>* giveUp)
{
    const std::string folder = QFile::encodeName(temp).toStdString();
    SharedText found(4 << 20);
    // Records are a few lines; a longer one is not ours.
    constexpr size_t kRecordMax = 64 << 10;
    const ApartResult r = tempWorkApart(
        [&](std::atomic<quint64>& progress) {
            const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dirFd < 0)
                return errno;
            DIR* dir = ::fdopendir(::dup(dirFd));
            if (!dir) {
                const int error = errno;
                ::close(dirFd);
                return error;
            }
            std::vector<std::string> names;
            while (const dirent* e = ::readdir(dir)) {
                if (std::strncmp(e->d_name, "zol-", 4) == 0)
                    names.emplace_back(e->d_name);
                ++progress;
            }
            ::closedir(dir);
            for (const std::string& name : names) {
                struct stat st {};
                if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                // Opened only where it looked the user's own: the look
                // through the descriptor then says it is still the same.
                bool own = userOwnsAlone(st) && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
                const int fd = own ? ::openat(dirFd, name.c_str(),
                                              O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)
                                   : -1;
                struct stat opened {};
                own = fd >= 0 && ::fstat(fd, &opened) == 0 && opened.st_dev == st.st_dev
                      && opened.st_ino == st.st_ino && userOwnsAlone(opened);
                std::string text;
                const bool record = name.rfind("zol-saving-", 0) == 0 || name.rfind("zol-abandoned-", 0) == 0;
                if (own && S_ISREG(opened.st_mode) && record) {
                    char chunk[4096];
                    ssize_t n = 0;
                    while (text.size() < kRecordMax && (n = ::read(fd, chunk, sizeof chunk)) > 0)
                        text.append(chunk, size_t(n));
                    // A record holds paths, which hold no nul.
                    text = text.substr(0, text.find('\0'));
                }
                if (fd >= 0)
                    ::close(fd);
                // The rest goes at a later sweep.
                if (!found.append(std::string(S_ISDIR(st.st_mode) ? "d" : "f") + (own ? "o" : "-") + name)
                    || !found.append(text))
                    break;
                ++progress;
            }
            ::close(dirFd);
            return 0;
        },
        honourCancel, giveUp);
    if (r.outcome != FileWork::Done)
        return std::nullopt;
    std::vector<Entry> entries;
    const QByteArrayList pieces = found.pieces();
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2)
        entries.push_back({QFile::decodeName(pieces[i].mid(2)), pieces[i].startsWith('d'), pieces[i].at(1) == 'o',
                           pieces[i + 1]});
    return entries;
}

std::vector<Leftover> findLeftovers(bool honourCancel, const std::atomic<bool>* giveUp)
{
    static const QRegularExpression entry(QStringLiteral("^zol-([a-z]+)-(\\d+)-(\\d+)-[A-Za-z0-9]{6}$"));
    const QString temp = tempFolderPath();
    const quint64 notedBefore = givenUpNotedCount();
    const std::optional<std::vector<Entry>> entries = listTempFolder(temp, honourCancel, giveUp);
    if (!entries)
        return {};
    // What this process gave up and is gone since is forgotten.
    forgetGivenUp([&](const GivenUp& g) {
        return g.noted <= notedBefore && std::none_of(entries->begin(), entries->end(), [&](const Entry& e) {
                   return temp + u'/' + e.name == g.path;
               });
    });
    std::vector<Leftover> found;
    for (const Entry& e : *entries) {
        const QRegularExpressionMatch m = entry.match(e.name);
        if (!m.hasMatch() || !e.own)
            continue;
        const pid_t pid = pid_t(m.captured(2).toLongLong());
        const quint64 start = m.captured(3).toULongLong();
        Leftover left;
        left.path = temp + u'/' + e.name;
        if (ownerRuns(pid, start) && !givenUpAndSettled(left.path))
            continue;
        if (e.folder) {
            left.folder = true;
            found.push_back(left);
            continue;
        }
        const QString kind = m.captured(1);
        QStringList named;
        if (kind == QLatin1String("saving") || kind == QLatin1String("abandoned"))
            named = QString::fromUtf8(e.text).split(u'\n', Qt::SkipEmptyParts);
        for (const QString& folder : named) {
            // The share line, where there is one, says more than the
            // previous version's file system line.
            if (kind == QLatin1String("saving") && folder.startsWith(kShareLine)) {
                left.madeOn = folder;
                continue;
            }
            if (kind == QLatin1String("saving") && folder.startsWith(kFileSystemLine)) {
                if (!left.madeOn.startsWith(kShareLine))
                    left.madeOn = folder;
                continue;
            }
            // Only what the owner named after itself: the folder beside a
            // save, or an ended server's temporary folder.
            const QFileInfo fi(folder);
            const QString own = kind == QLatin1String("saving")
                                    ? QStringLiteral(".~zol-") + ownerTagOf(pid, start) + u'-'
                                    : QStringLiteral("zol-office-");
            if (fi.isAbsolute() && fi.fileName().startsWith(own)
                && (kind != QLatin1String("saving") || fi.fileName().size() == own.size() + 6))
                left.named << folder;
        }
        found.push_back(left);
    }
    return found;
}

} // namespace

int sweepLeftovers(CallRunner::Cancel cancel, const std::atomic<bool>* giveUp)
{
    const bool honourCancel = cancel == CallRunner::Cancel::Honoured;
    // Each removal is waited for as calls are: a folder of hundreds of
    // files on a saturated disk takes seconds, and a Cancel ends the sweep
    // (what is left goes at a later one). Whether the entry went.
    const auto removedApart = [&](const std::function<int(std::atomic<quint64>&)>& work) {
        const FileWork outcome = fileWorkApart(work, kCleanupMs, honourCancel, LeftWork::Finishes, {}, {}, giveUp).outcome;
        if (outcome == FileWork::Cancelled)
            throw OperationAborted();
        return outcome == FileWork::Done;
    };
    reapAbandoned();
    const std::vector<Leftover> found = findLeftovers(honourCancel, giveUp);
    int removed = 0;
    for (const Leftover& left : found) {
        const std::string path = QFile::encodeName(left.path).toStdString();
        bool gone = false;
        if (left.folder) {
            gone = removedApart([&](std::atomic<quint64>& progress) {
                removeAll(path, progress);
                return entryExists(QByteArray::fromStdString(path)) ? ENOTEMPTY : 0;
            });
        } else {
            // A share may stop answering here too: the wait for each removal
            // has a bound, and the record stays until every folder it names
            // is known to be gone (a folder whose share is not there is not).
            gone = removedApart([&](std::atomic<quint64>& progress) {
                for (const QString& folder : left.named) {
                    if (QFileInfo(folder).isSymLink())
                        continue; // not a folder of ours
                    if (!removeTree(folder, progress, left.madeOn))
                        return ENOTEMPTY;
                }
                return ::unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
            });
        }
        if (!gone)
            continue;
        forgetGivenUp([&](const GivenUp& g) { return g.path == left.path; });
        ++removed;
    }
    return removed;
}

} // namespace lo
