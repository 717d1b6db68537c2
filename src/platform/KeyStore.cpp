#include "KeyStore.h"
#include "MachineKeys.h"
#include "RewrittenFile.h"
#include "StoreRefusals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QSettings>
#include <QStandardPaths>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

// The name a rewrite is made under, beside the file: the file's own name and
// this, its Xs made unique. A write cut short (the end's bound, a kill, a
// power cut) leaves it behind. The mark keeps it apart from a copy a user
// made beside the file ("Tarvo ZOL Lumo.ini.250101"): nothing unmarked is
// ever taken for a leftover.
constexpr char kTemporarySuffix[] = ".~XXXXXX";

// Six characters as mkostemp puts them in place of the Xs.
bool isUnique(QStringView six)
{
    for (const QChar c : six) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')))
            return false;
    }
    return six.size() == 6;
}

bool isLeftover(const QString& name, const QString& storeName)
{
    const QString marked = storeName + QLatin1String(kTemporarySuffix, 2);
    return name.startsWith(marked) && isUnique(QStringView(name).mid(marked.size()));
}

// Values are kept with their type, the way a registry export writes them:
// "dword:0000000a" or "sz:text".
QString encode(const RegValue& v)
{
    if (v.type == ValueType::DWord)
        return QStringLiteral("dword:%1").arg(v.dword, 8, 16, QLatin1Char('0'));
    return QStringLiteral("sz:") + v.text;
}

RegValue decode(const QString& s)
{
    RegValue v;
    if (s.startsWith(QLatin1String("dword:"))) {
        bool ok = false;
        v.dword = s.mid(6).toUInt(&ok, 16);
        v.type = ok ? ValueType::DWord : ValueType::String;
        if (!ok)
            v.text = s;
    } else if (s.startsWith(QLatin1String("sz:"))) {
        v.type = ValueType::String;
        v.text = s.mid(3);
    } else {
        v.type = ValueType::String;
        v.text = s;
    }
    return v;
}

QString groupOf(const QString& key)
{
    QString g = key;
    g.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (g.startsWith(QLatin1Char('/')))
        g.remove(0, 1);
    while (g.endsWith(QLatin1Char('/')))
        g.chop(1);
    return g;
}

// The settings path of a value; the key's default value is "@".
QString valuePath(const QString& key, const QString& name)
{
    return groupOf(key) + QLatin1Char('/') + (name.isEmpty() ? QStringLiteral("@") : name);
}

// What tells that the file changed on the disk since it was read: an atomic
// rewrite gives it another inode, an edit in place another time or size.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 sec = 0;
    qint64 nsec = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& file)
{
    FileStamp st;
    struct stat sb;
    if (::stat(QFile::encodeName(file).constData(), &sb) != 0)
        return st;
    st.exists = true;
    st.device = sb.st_dev;
    st.inode = sb.st_ino;
    st.size = sb.st_size;
    st.sec = sb.st_mtim.tv_sec;
    st.nsec = sb.st_mtim.tv_nsec;
    return st;
}

// The file's text in the toolkit's INI syntax, as QSettings reads it back
// (written by hand, as QSettings writes only through a lock file and a save
// of its own, each one more sync): a name keeps letters, digits and "_-." and
// gives the rest as %XX or %UXXXX; a value is quoted (a comma or a semicolon
// inside stays text) with its backslashes, quotes and control characters
// escaped, the rest in UTF-8.
void appendIniName(QByteArray& out, QStringView name, bool keepSlash)
{
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-'
            || u == '.' || (keepSlash && u == '/'))
            out += char(u);
        else if (u <= 0xFF)
            out += '%' + QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
        else
            out += "%U" + QByteArray::number(u, 16).rightJustified(4, '0').toUpper();
    }
}

void appendIniValue(QByteArray& out, QStringView value)
{
    out += '"';
    // A hexadecimal escape takes every hex digit after it: a digit that
    // follows one is escaped too.
    bool afterHex = false;
    qsizetype plainFrom = 0;
    const auto plainUpTo = [&](qsizetype at) {
        out += value.mid(plainFrom, at - plainFrom).toUtf8();
        plainFrom = at + 1;
    };
    for (qsizetype at = 0; at < value.size(); ++at) {
        const char16_t u = value[at].unicode();
        const bool hexDigit = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        const bool hexEscape = u < 0x20 || u == 0x7F || (afterHex && hexDigit);
        if (!hexEscape && u != '\\' && u != '"') {
            afterHex = false;
            continue;
        }
        plainUpTo(at);
        afterHex = false;
        if (u == '\\' || u == '"') {
            out += '\\' + QByteArray(1, char(u));
        } else if (u == '\n') {
            out += "\\n";
        } else if (u == '\r') {
            out += "\\r";
        } else if (u == '\t') {
            out += "\\t";
        } else {
            out += "\\x" + QByteArray::number(u, 16).rightJustified(4, '0');
            afterHex = true;
        }
    }
    plainUpTo(value.size());
    out += '"';
}

QByteArray iniText(const QMap<QString, QString>& values)
{
    // One section per key, its values below it; the map's order keeps a
    // key's values together.
    QByteArray out;
    QString section;
    bool first = true;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const qsizetype slash = it.key().lastIndexOf(QLatin1Char('/'));
        const QString group = slash <= 0 ? QString() : it.key().left(slash);
        if (first || group != section) {
            if (!first)
                out += '\n';
            out += '[';
            if (group.isEmpty()) {
                out += "General";
            } else if (group.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0) {
                // [General] holds the keys of no group: a group of that
                // name is spelt otherwise.
                out += '%' + QByteArray::number(group.front().unicode(), 16).toUpper();
                appendIniName(out, QStringView(group).mid(1), true);
            } else {
                appendIniName(out, group, true);
            }
            out += "]\n";
            section = group;
            first = false;
        }
        appendIniName(out, QStringView(it.key()).mid(slash + 1), false);
        out += '=';
        appendIniValue(out, *it);
        out += '\n';
    }
    return out;
}

// The file's text with every comma of a value that is outside quotes (and
// outside an escape and a comment) in the stand-in's place: the toolkit's
// INI reader then reads each value by its rule, escapes, quotes and comments
// alike, except that such a comma no longer splits it into a list.
QByteArray commasStoodIn(const QByteArray& text, const QByteArray& standIn)
{
    QByteArray out;
    out.reserve(text.size());
    enum { LineStart, Name, Value, Skip } at = LineStart;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            at = LineStart;
            quoted = false;
            out += c;
            continue;
        }
        switch (at) {
        case LineStart:
            if (c == ' ' || c == '\t')
                break;
            at = c == '[' || c == ';' || c == '#' ? Skip : c == '=' ? Value : Name;
            break;
        case Name:
            if (c == '=')
                at = Value;
            break;
        case Value:
            if (c == '\\' && i + 1 < text.size()) {
                // An escaped character, or a line going on in the next: as
                // it stands.
                out += c;
                out += text[++i];
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                    out += text[++i];
                continue;
            }
            if (c == '"')
                quoted = !quoted;
            else if (c == ';' && !quoted)
                at = Skip;
            else if (c == ',' && !quoted) {
                out += standIn;
                continue;
            }
            break;
        case Skip:
            break;
        }
        out += c;
    }
    return out;
}

// The file's values. A value the user wrote by hand with a comma and no
// quotes, which the toolkit's reader takes for a list (and a list for no
// text), is read by the same rule with its commas kept.
QMap<QString, QString> readFile(const QString& file)
{
    QMap<QString, QString> values;
    QStringList lists;
    {
        const QSettings s(file, QSettings::IniFormat);
        for (const QString& k : s.allKeys()) {
            const QVariant v = s.value(k);
            if (v.typeId() == QMetaType::QStringList)
                lists << k;
            values.insert(k, v.toString());
        }
    }
    if (lists.isEmpty())
        return values;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return values;
    const QByteArray text = in.readAll();
    // A character the file does not hold stands in for the commas.
    const QString decoded = QString::fromUtf8(text);
    QChar standIn(char16_t(0xE000));
    while (decoded.contains(standIn))
        standIn = QChar(char16_t(standIn.unicode() + 1));
    // The copy is read from memory: the temporary folder may be on a share
    // that does not answer, and the settings folder may refuse writes.
    const int fd = ::memfd_create("zol-settings-copy", MFD_CLOEXEC);
    if (fd < 0)
        return values;
    QFile copy;
    if (!copy.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return values;
    }
    copy.write(commasStoodIn(text, QString(standIn).toUtf8()));
    copy.flush();
    // The toolkit keeps what it read of a path while its size and time stay:
    // each copy gets a time of its own, so a later copy under the same
    // descriptor's path is read again.
    static std::atomic<time_t> copies{0};
    const timespec times[2] = {{0, UTIME_OMIT}, {++copies, 0}};
    ::futimens(fd, times);
    const QSettings s(QStringLiteral("/proc/self/fd/%1").arg(fd), QSettings::IniFormat);
    for (const QString& k : std::as_const(lists))
        values.insert(k, s.value(k).toString().replace(standIn, QLatin1Char(',')));
    return values;
}

// A refusal with the system's reason: a full disk, a read-only file system
// and a folder without rights each ask something else of the user.
[[noreturn]] void refuse(const char* what, const std::error_code& why)
{
    // The reason is in the user's language, in the locale's encoding.
    throw RegistryError((QString::fromUtf8(what) + QStringLiteral(": ") + QString::fromLocal8Bit(why.message())
                         + QLatin1Char('.'))
                            .toStdString());
}

[[noreturn]] void refuse(const char* what, int error)
{
    refuse(what, std::error_code(error, std::generic_category()));
}

// The whole file is written under another name, synced, and renamed over the
// old one: a crash leaves the old file or the new one, never half of either.
// Two syncs, each needed: the file's, before the rename, so that the name
// never points at data still in memory; the folder's, after it, so that the
// rename itself is on the disk once the write is said to have landed (the
// program's end waits for that). A file kept behind a link (a dotfiles
// folder) is written where the links lead, the new one made in that folder
// so that the rename stays there, and the link kept. Returns the stamp of the
// file written.
FileStamp writeFile(const QString& file, const QMap<QString, QString>& values)
{
    const QString folder = QFileInfo(file).absolutePath();
    std::error_code made;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), made);
    if (made)
        refuse("Unable to create the key store folder", made);
    int error = 0;
    const QString behind = linkEnd(file, &error);
    if (error)
        refuse("Unable to write the key store", error);
    const QByteArray target = QFile::encodeName(behind);
    const QByteArray text = iniText(values);
    QByteArray next = target + kTemporarySuffix;
    const int fd = ::mkostemp(next.data(), O_CLOEXEC);
    if (fd < 0)
        refuse("Unable to write the key store", errno);
    // The new file takes the group and the mode of the one it replaces (a
    // user may have opened it to a team); a first file keeps mkostemp's
    // 0600. Should that fail, the file is only less open than before.
    struct stat old;
    if (::stat(target.constData(), &old) == 0) {
        keepGroup(fd, old.st_gid);
        (void)::fchmod(fd, old.st_mode & 07777);
    }
    for (qsizetype at = 0; !error && at < text.size();) {
        const ssize_t n = ::write(fd, text.constData() + at, size_t(text.size() - at));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing of a regular file has no room for it.
        error = n > 0 ? 0 : n == 0 ? ENOSPC : errno;
        at += n;
    }
    if (!error && ::fdatasync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && ::rename(next.constData(), target.constData()) != 0)
        error = errno;
    if (error) {
        ::unlink(next.constData());
        refuse("Unable to write the key store", error);
    }
    const FileStamp written = stampOf(file);
    const int dir =
        ::open(QFile::encodeName(QFileInfo(behind).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A file system that cannot sync a folder (EINVAL) keeps its renames as
    // it keeps them.
    error = dir < 0 ? errno : ::fsync(dir) == 0 || errno == EINVAL ? 0 : errno;
    if (dir >= 0)
        ::close(dir);
    if (error)
        refuse("Unable to write the key store", error);
    return written;
}

// Holds the file's values in memory: a read parses the file only when it
// changed on the disk, and the writes of an occasion go to it together, as
// one atomic rewrite. A rewrite syncs to the disk, seconds on a busy or
// network one: it runs on the store's own writing thread, never the caller's.
class DefaultKeyStore : public IKeyStore {
public:
    DefaultKeyStore()
    {
        // Refusals are told on the loop's thread.
        if (auto* app = QCoreApplication::instance())
            m_teller.moveToThread(app->thread());
    }

    bool keyExists(RootKey root, const QString& key) override
    {
        if (root != RootKey::CurrentUser)
            return machineKeys().keyExists(root, key);
        std::lock_guard lock(m_mutex);
        refresh();
        // A key exists once anything was written under it.
        const QString prefix = groupOf(key) + QLatin1Char('/');
        auto under = [&](const QMap<QString, QString>& values) {
            const auto it = values.lowerBound(prefix);
            return it != values.end() && it.key().startsWith(prefix);
        };
        for (const QMap<QString, QString>& level : m_pending)
            if (under(level))
                return true;
        return under(m_values);
    }

    RegValue read(RootKey root, const QString& key, const QString& name) override
    {
        if (root != RootKey::CurrentUser)
            return machineKeys().read(root, key, name);
        std::lock_guard lock(m_mutex);
        refresh();
        const QString path = valuePath(key, name);
        for (auto level = m_pending.crbegin(); level != m_pending.crend(); ++level)
            if (const auto it = level->constFind(path); it != level->cend())
                return decode(*it);
        if (const auto it = m_values.constFind(path); it != m_values.cend())
            return decode(*it);
        return {};
    }

    void write(RootKey root, const QString& key, const QString& name, const RegValue& value) override
    {
        if (root != RootKey::CurrentUser)
            throw RegistryError("Access is denied.");
        std::lock_guard lock(m_mutex);
        if (m_pending.isEmpty()) {
            // Outside any occasion a write goes to the file at once.
            m_pending.append(QMap<QString, QString>{{valuePath(key, name), encode(value)}});
            flush();
            return;
        }
        m_pending.last().insert(valuePath(key, name), encode(value));
    }

    void beginWrites() override
    {
        std::lock_guard lock(m_mutex);
        m_pending.append(QMap<QString, QString>());
    }

    // An inner occasion's writes join the one around it; the outermost
    // occasion's reach the file.
    void commitWrites() override
    {
        std::lock_guard lock(m_mutex);
        if (m_pending.isEmpty())
            return;
        if (m_pending.size() == 1) {
            flush();
            return;
        }
        const QMap<QString, QString> inner = m_pending.takeLast();
        for (auto it = inner.cbegin(); it != inner.cend(); ++it)
            m_pending.last().insert(it.key(), *it);
    }

    // Drops what this occasion wrote, inner ones it took in included; the
    // writes of the occasions around it stand.
    void discardWrites() override
    {
        std::lock_guard lock(m_mutex);
        if (!m_pending.isEmpty())
            m_pending.removeLast();
    }

private:
    void refresh()
    {
        const QString file = userStoreFile();
        const FileStamp now = stampOf(file);
        // While a write is under way, or after one the disk refused, the
        // values held are newer than the file: a rename to come changes the
        // file, not the values.
        if (m_loaded && file == m_file && (now == m_stamp || m_next || m_writing || m_refused))
            return;
        m_values = now.exists ? readFile(file) : QMap<QString, QString>();
        m_file = file;
        m_stamp = now;
        m_loaded = true;
    }

    // Hands what the outermost occasion holds and differs from the values
    // held to the writing thread, as one rewrite, and so the values of a
    // refused write until one lands; the occasion ends with it.
    void flush()
    {
        const QMap<QString, QString> pending = m_pending.takeLast();
        refresh();
        QMap<QString, QString> next = m_values;
        bool changed = false;
        for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
            const auto stored = m_values.constFind(it.key());
            if (stored == m_values.cend() || *stored != *it) {
                next.insert(it.key(), *it);
                changed = true;
            }
        }
        if (!changed) {
            // Written as they stand: a write waiting or under way carries
            // them, and goes again should the disk refuse it; those of a
            // refused write go again now.
            if (m_next || m_writing) {
                m_leaning = true;
                return;
            }
            if (!m_refused)
                return;
        }
        m_values = next;
        m_leaning = false;
        // A write still waiting holds older values of the same file: this
        // one takes its place.
        m_next = Job{userStoreFile(), next};
        if (!m_writerStarted) {
            m_writerStarted = true;
            // The store lives until the process ends: so does its thread.
            std::thread([this] { writeInTurn(); }).detach();
        }
        m_turn.notify_all();
    }

public:
    bool waitForWrites(QDeadlineTimer deadline) override
    {
        std::unique_lock lock(m_mutex);
        while (m_next || m_writing) {
            if (deadline.hasExpired())
                return false;
            if (deadline.isForever())
                m_turn.wait(lock);
            else
                m_turn.wait_for(lock, std::chrono::milliseconds(deadline.remainingTime()));
        }
        return true;
    }

    // Only before this process writes: a rewrite of its own under way is
    // not a leftover.
    void removeLeftovers()
    {
        std::lock_guard lock(m_mutex);
        if (m_writerStarted)
            return;
        // Made where the file's links lead, as its rewrites are.
        int unresolved = 0;
        const QFileInfo store(linkEnd(userStoreFile(), &unresolved));
        const QDir folder = store.absoluteDir();
        const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
        for (const QString& name : names)
            if (isLeftover(name, store.fileName()))
                QFile::remove(folder.filePath(name));
    }

    void setFailureHandler(WriteFailure handler)
    {
        std::lock_guard lock(m_mutex);
        m_failureHandler = std::move(handler);
    }

    // The end's word on the writes, once the program's loop has ended: the
    // refusals not told yet are said by it, if the values are still unsaved.
    QStringList unsavedAtEnd(bool landedInTime, const QString& lateReason)
    {
        std::lock_guard lock(m_mutex);
        m_untold.clear();
        return m_refusals.unsavedAtEnd(landedInTime, lateReason);
    }

    void tellFailures()
    {
        QStringList reasons;
        WriteFailure handler;
        {
            std::lock_guard lock(m_mutex);
            reasons.swap(m_untold);
            m_tellPosted = false;
            handler = m_failureHandler;
        }
        if (reasons.isEmpty())
            return;
        if (handler)
            handler(reasons);
        else
            qWarning("%s", qPrintable(reasons.join(QLatin1Char('\n'))));
    }

private:
    struct Job {
        QString file;
        QMap<QString, QString> values;
    };

    // The writing thread: one write at a time, the newest waiting one next.
    void writeInTurn()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_turn.wait(lock, [this] { return m_next.has_value(); });
            const Job job = std::move(*m_next);
            m_next.reset();
            m_writing = true;
            lock.unlock();
            QString refused;
            FileStamp written;
            try {
                written = writeFile(job.file, job.values);
            } catch (const std::exception& e) {
                refused = QString::fromUtf8(e.what());
            }
            lock.lock();
            m_writing = false;
            // Each write holds every value: the last one's end decides.
            m_refused = !refused.isEmpty();
            if (!m_next) {
                // The values stay as set, and go with the next write: at
                // once for an occasion that counted on this one.
                if (m_refused && m_leaning)
                    m_next = Job{m_file, m_values};
                m_leaning = false;
            }
            if (refused.isEmpty()) {
                m_refusals.landed();
                // The file as written is what is held, unless a newer
                // write is still to come.
                if (!m_next && job.file == m_file)
                    m_stamp = written;
            } else if (m_refusals.refused(refused)) {
                m_untold << refused;
                if (!m_tellPosted) {
                    m_tellPosted = true;
                    QMetaObject::invokeMethod(&m_teller, [this] { tellFailures(); }, Qt::QueuedConnection);
                }
            }
            m_turn.notify_all();
        }
    }

    std::mutex m_mutex;
    // The file as last read, with the writes handed over since.
    QMap<QString, QString> m_values;
    // What each open occasion wrote, the outermost first.
    QList<QMap<QString, QString>> m_pending;
    bool m_loaded = false;
    QString m_file;
    FileStamp m_stamp;

    // The write waiting for its turn, the one under way, whether the last one
    // was refused (the values held are then not on the disk), and whether an
    // occasion since counts on the one waiting or under way for its values.
    std::optional<Job> m_next;
    bool m_writing = false;
    bool m_refused = false;
    bool m_leaning = false;
    bool m_writerStarted = false;
    std::condition_variable m_turn;
    // Which refusals are told, those not told yet, and who hears them.
    StoreRefusals m_refusals;
    QStringList m_untold;
    bool m_tellPosted = false;
    WriteFailure m_failureHandler;
    QObject m_teller;
};

DefaultKeyStore& defaultStore()
{
    // Never destroyed: its writing thread may outlive the program's end
    // when that end's bounded wait ran out.
    static auto* store = new DefaultKeyStore;
    return *store;
}

IKeyStore* g_store = nullptr;

} // namespace

QString userStoreFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Kelvane/Tarvo ZOL Lumo.ini");
}

IKeyStore& keyStore()
{
    return g_store ? *g_store : defaultStore();
}

void setKeyStore(IKeyStore* store)
{
    g_store = store;
}

void removeStoreLeftovers()
{
    defaultStore().removeLeftovers();
}

void setWriteFailureHandler(WriteFailure handler)
{
    defaultStore().setFailureHandler(std::move(handler));
}

QStringList finishWrites(QDeadlineTimer deadline, const QString& lateReason)
{
    const bool landed = keyStore().waitForWrites(deadline);
    if (g_store)
        return landed ? QStringList() : QStringList{lateReason};
    return defaultStore().unsavedAtEnd(landed, lateReason);
}

KeyStoreWrites::KeyStoreWrites()
    : m_store(&keyStore())
{
    m_store->beginWrites();
}

KeyStoreWrites::~KeyStoreWrites()
{
    if (m_open)
        m_store->discardWrites();
}

void KeyStoreWrites::commit()
{
    if (!m_open)
        return;
    m_open = false;
    m_store->commitWrites();
}

} // namespace platform
