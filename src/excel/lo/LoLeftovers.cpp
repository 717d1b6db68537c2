#include "LoLeftovers.h"

#include "LoApart.h"
#include "LoCall.h"
#include "LoLeftProcesses.h"
#include "LoShares.h"
#include "LoSharedMemory.h"
#include "Progress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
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

// How long the wait for the removal of what a save or a server left lets it
// stand still: a removal held longer goes on by itself.
constexpr int kCleanupMs = 2000;

// Removes a folder and all in it, counting each entry removed as progress.
// It runs in a copy of the program (see LoApart.h), which must take no lock
// another of the program's threads may have held as it was made: the
// system's calls here, Qt's file classes (QFileInfo, QFile, QDir) beside it
// in the same copies, neither taking such a lock.
void removeAll(const std::string& path, std::atomic<quint64>& progress)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        // Read whole before anything goes: a folder changed while it is read
        // may skip names.
        std::vector<std::string> names;
        if (DIR* dir = ::opendir(path.c_str())) {
            while (const dirent* e = ::readdir(dir))
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                    names.emplace_back(e->d_name);
            ::closedir(dir);
        }
        for (const std::string& name : names)
            removeAll(path + '/' + name, progress);
        ::rmdir(path.c_str());
    } else {
        ::unlink(path.c_str());
    }
    ++progress;
}

bool exists(const QByteArray& path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 || errno != ENOENT;
}

// Text the copy that does work apart writes and this process reads once the
// copy has ended: memory both share, of a fixed size. The copy keeps its own
// mapping for as long as it runs.
class SharedText {
public:
    explicit SharedText(size_t size) : m_mapped(mapSharedBytes(size)), m_at(m_mapped.get()), m_size(size) {}

    // In the copy: adds `data`, each piece ended by a nul; false, adding
    // nothing, once it would not fit.
    bool append(const std::string& data)
    {
        if (!m_at || used() + data.size() + 1 > m_size - sizeof(size_t))
            return false;
        std::memcpy(m_at + sizeof(size_t) + used(), data.c_str(), data.size() + 1);
        setUsed(used() + data.size() + 1);
        return true;
    }
    // Here, once the copy has ended: the pieces it added.
    QByteArrayList pieces() const
    {
        if (!m_at || used() == 0)
            return {};
        QByteArrayList out = QByteArray(m_at + sizeof(size_t), qsizetype(used())).split('\0');
        out.removeLast(); // after the last nul
        return out;
    }

private:
    size_t used() const
    {
        size_t n = 0;
        std::memcpy(&n, m_at, sizeof n);
        return n;
    }
    void setUsed(size_t n) { std::memcpy(m_at, &n, sizeof n); }

    std::shared_ptr<char> m_mapped;
    char* m_at = nullptr;
    size_t m_size;
};

// Entries of ours in the temporary folder that this process gave up (their
// making or removal held, or their folder not gone), with the process that
// worked on them last: a sweep takes them once that process has ended, the
// share's answer, late or not, then in. Noted in turn, so that a sweep drops
// those it found gone only when noted before it looked.
struct GivenUp {
    QString path;
    pid_t worker = -1;
    quint64 noted = 0;
};
std::mutex g_givenUpLock;
std::vector<GivenUp> g_givenUp;
quint64 g_notedCount = 0;

void noteGivenUp(const QString& path, pid_t worker)
{
    std::lock_guard lock(g_givenUpLock);
    g_givenUp.push_back({path, worker, ++g_notedCount});
}

// Whether this process gave up `path` and what worked on it has ended.
bool givenUpAndSettled(const QString& path)
{
    std::lock_guard lock(g_givenUpLock);
    return std::any_of(g_givenUp.begin(), g_givenUp.end(), [&](const GivenUp& g) {
        return g.path == path && (g.worker <= 0 || processEnded(g.worker));
    });
}

void forgetGivenUp(const std::function<bool(const GivenUp&)>& gone)
{
    std::lock_guard lock(g_givenUpLock);
    std::erase_if(g_givenUp, gone);
}

// Removes a folder and all in it; whether it is known to be gone.
bool removeTree(const QString& path, std::atomic<quint64>& progress, const QString& madeOn)
{
    // Taken before the look at the folder: a share unmounted after it
    // shows the folder absent on another mount.
    const MountStamp before = mountOf(QFileInfo(path).absolutePath());
    const QFileInfo there(path);
    const bool seen = there.exists() || there.isSymLink();
    removeAll(QFile::encodeName(path).toStdString(), progress);
    return knownGone(path, madeOn, seen ? before : MountStamp{});
}

QString tagOf(pid_t pid, quint64 startTime)
{
    return QStringLiteral("%1-%2").arg(pid).arg(startTime);
}

bool ownerRuns(pid_t pid, quint64 startTime)
{
    const ProcessSample s = sampleProcess(pid);
    return s.exists && s.startTime == startTime;
}

} // namespace

QString ownerTag()
{
    static const QString tag = [] {
        const pid_t self = ::getpid();
        return tagOf(self, sampleProcess(self).startTime);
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

// Work in the temporary folder given up raises, as tempWorkApart says.
void passOnGivenUp(FileWork outcome)
{
    if (outcome == FileWork::Cancelled)
        throw OperationAborted();
    if (outcome == FileWork::Stuck)
        throw tempFolderStuck();
}

} // namespace

QString tempFolderPath()
{
    const QString named = qEnvironmentVariable("TMPDIR");
    return QDir::cleanPath(QDir(named.isEmpty() ? QStringLiteral("/tmp") : named).absolutePath());
}

XLError tempFolderStuck()
{
    return XLError(XLErrorKind::Other,
                   QStringLiteral("The temporary folder '%1' stopped answering.").arg(tempFolderPath()));
}

XLError tempFolderRefused(int error)
{
    return XLError(XLErrorKind::Other, QStringLiteral("The temporary folder '%1' cannot be written: %2")
                                           .arg(tempFolderPath(), QString::fromLocal8Bit(platform::failureReason(error))));
}

ApartResult tempWorkApart(const std::function<int(std::atomic<quint64>& progress)>& work, bool honourCancel,
                          const std::atomic<bool>* giveUp, const std::function<QString(quint64 progress)>& madeBy)
{
    const ApartResult r = pathWorkApart(tempFolderPath(), work, {.honourCancel = honourCancel, .giveUp = giveUp});
    if (madeBy && (r.outcome == FileWork::Stuck || r.outcome == FileWork::Cancelled))
        if (const QString made = madeBy(r.progress); !made.isEmpty())
            noteGivenUp(made, r.pid);
    passOnGivenUp(r.outcome);
    return r;
}

ApartResult tempCleanupApart(const std::function<int(std::atomic<quint64>& progress)>& work)
{
    // A folder known not to answer is given a moment only: the program's
    // end may be waiting.
    return pathWorkApart(tempFolderPath(), work,
                         {.honourCancel = false, .left = LeftWork::Finishes, .stallMs = kCleanupMs, .heldStallMs = 0});
}

TempFolder TempFolder::make(const QString& kind, bool honourCancel, const std::atomic<bool>* giveUp)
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
    TempFolder made;
    if (r.outcome == FileWork::Done)
        made.m_path = QFile::decodeName(names[r.progress - 1]);
    else
        made.m_error = r.error;
    return made;
}

TempFolder::TempFolder(TempFolder&& other) noexcept
    : m_path(std::exchange(other.m_path, {})), m_error(other.m_error)
{
}

TempFolder& TempFolder::operator=(TempFolder&& other) noexcept
{
    if (this != &other) {
        remove();
        m_path = std::exchange(other.m_path, {});
        m_error = other.m_error;
    }
    return *this;
}

QString TempFolder::release()
{
    return std::exchange(m_path, {});
}

void TempFolder::remove()
{
    if (m_path.isEmpty())
        return;
    const QString path = std::exchange(m_path, {});
    const std::string name = QFile::encodeName(path).toStdString();
    try {
        cleanUp(path, [&](std::atomic<quint64>& progress) {
            removeAll(name, progress);
            return exists(QByteArray::fromStdString(name)) ? ENOTEMPTY : 0;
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

namespace {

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
    const QString owner = tagOf(pid, sampleProcess(pid).startTime);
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

// An entry of ours in the temporary folder, as a look apart found it: a
// folder, or a file with the text of a record.
struct Entry {
    QString name;
    bool folder = false;
    QByteArray text;
};

// The entries named "zol-..." in the temporary folder, read by hand in the
// copy (see removeAll), and the records' texts; none where it cannot be read.
std::optional<std::vector<Entry>> listTempFolder(const QString& temp, bool honourCancel,
                                                 const std::atomic<bool>* giveUp)
{
    const std::string folder = QFile::encodeName(temp).toStdString();
    SharedText found(4 << 20);
    // Records are a few lines; a longer one is not ours.
    constexpr size_t kRecordMax = 64 << 10;
    const ApartResult r = tempWorkApart(
        [&](std::atomic<quint64>& progress) {
            DIR* dir = ::opendir(folder.c_str());
            if (!dir)
                return errno;
            std::vector<std::string> names;
            while (const dirent* e = ::readdir(dir)) {
                if (std::strncmp(e->d_name, "zol-", 4) == 0)
                    names.emplace_back(e->d_name);
                ++progress;
            }
            ::closedir(dir);
            for (const std::string& name : names) {
                const std::string path = folder + '/' + name;
                struct stat st {};
                if (::lstat(path.c_str(), &st) != 0)
                    continue;
                std::string text;
                const bool record = name.rfind("zol-saving-", 0) == 0 || name.rfind("zol-abandoned-", 0) == 0;
                if (S_ISREG(st.st_mode) && record) {
                    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
                    if (fd >= 0) {
                        char chunk[4096];
                        ssize_t n = 0;
                        while (text.size() < kRecordMax && (n = ::read(fd, chunk, sizeof chunk)) > 0)
                            text.append(chunk, size_t(n));
                        ::close(fd);
                    }
                    // A record holds paths, which hold no nul.
                    text = text.substr(0, text.find('\0'));
                }
                // The rest goes at a later sweep.
                if (!found.append((S_ISDIR(st.st_mode) ? "d" : "f") + name) || !found.append(text))
                    break;
                ++progress;
            }
            return 0;
        },
        honourCancel, giveUp);
    if (r.outcome != FileWork::Done)
        return std::nullopt;
    std::vector<Entry> entries;
    const QByteArrayList pieces = found.pieces();
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2)
        entries.push_back({QFile::decodeName(pieces[i].mid(1)), pieces[i].startsWith('d'), pieces[i + 1]});
    return entries;
}

std::vector<Leftover> findLeftovers(bool honourCancel, const std::atomic<bool>* giveUp)
{
    static const QRegularExpression entry(QStringLiteral("^zol-([a-z]+)-(\\d+)-(\\d+)-[A-Za-z0-9]{6}$"));
    const QString temp = tempFolderPath();
    const quint64 notedBefore = [] {
        std::lock_guard lock(g_givenUpLock);
        return g_notedCount;
    }();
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
        if (!m.hasMatch())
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
                                    ? QStringLiteral(".~zol-") + tagOf(pid, start) + u'-'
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
                return exists(QByteArray::fromStdString(path)) ? ENOTEMPTY : 0;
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
