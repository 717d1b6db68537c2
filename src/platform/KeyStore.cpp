#include "KeyStore.h"
#include "MachineKeys.h"
#include "PathCalls.h"
#include "RewrittenFile.h"
#include "StoreRefusals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QScopeGuard>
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
bool isMkostempSuffix(QStringView six)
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
    return name.startsWith(marked) && isMkostempSuffix(QStringView(name).mid(marked.size()));
}

// A lock on the whole of an open file, of the open file itself (not of the
// process): another instance of the program, even in this process, meets it.
bool lockWhole(int fd, short type, int command)
{
    struct flock whole {};
    whole.l_type = type;
    whole.l_whence = SEEK_SET;
    while (::fcntl(fd, command, &whole) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

// Whether `fd` is what `path` names now.
bool stillNamed(int fd, const QByteArray& path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
           && opened.st_ino == named.st_ino;
}

// Removes the leftover at `path` unless a writer holds it: another instance
// of the program (another session of the user's, or one started past a
// refused lock) writes under the same mark, and holds its fresh file locked
// until it is renamed into place. Held meanwhile by this look, the file
// cannot be taken up by a writer that has just made it and not yet locked it
// (see makeFresh). A file whose lock cannot be taken stays.
void removeUnheld(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    constexpr int kOpen = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    short type = F_RDLCK;
    int fd = ::open(name.constData(), O_RDONLY | kOpen);
    if (fd < 0 && errno == EACCES) {
        type = F_WRLCK;
        fd = ::open(name.constData(), O_WRONLY | kOpen);
    }
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && lockWhole(fd, type, F_OFD_SETLK) && stillNamed(fd, name))
        ::unlink(name.constData());
    ::close(fd);
}

// Makes the fresh file a rewrite is written in, beside `target`, and locks
// it (see removeUnheld) until its descriptor and every copy of it are
// closed. One a start's sweep took between its making and its lock is made
// anew. Gives the descriptor, or -1 with the system's reason in `error`.
int makeFresh(const QByteArray& target, QByteArray* name, int* error)
{
    for (int tries = 0; tries < 8; ++tries) {
        *name = target + kTemporarySuffix;
        const int fd = ::mkostemp(name->data(), O_CLOEXEC);
        if (fd < 0) {
            *error = errno;
            return -1;
        }
        // On a file system that keeps no locks no sweep takes one either,
        // and none removes the file.
        (void)lockWhole(fd, F_WRLCK, F_OFD_SETLKW);
        if (stillNamed(fd, *name))
            return fd;
        ::close(fd);
    }
    *error = ENOENT;
    return -1;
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

// The file's text with every comma of a value that is outside quotes in the
// stand-in's place, the lines taken as the toolkit's INI reader takes them:
// blanks and line ends before a line are passed over; a quote holds the
// line's end, a ";" and the "=" that parts name from value; a backslash takes
// the character after it; a ";" outside quotes, or at the line's start, makes
// the rest of the line a comment ("#" is no comment); a line starting with
// "[" names a section. The reader then reads each value by its own rule,
// escapes, quotes and comments alike, except that such a comma no longer
// splits it into a list.
QByteArray commasStoodIn(const QByteArray& text, const QByteArray& standIn)
{
    QByteArray out;
    out.reserve(text.size());
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    const auto lineEnd = [](char c) { return c == '\n' || c == '\r'; };
    const qsizetype size = text.size();
    qsizetype i = 0;
    // The reader passes over a byte order mark.
    if (text.startsWith("\xef\xbb\xbf")) {
        out += text.first(3);
        i = 3;
    }
    while (i < size) {
        while (i < size && blank(text[i]))
            out += text[i++];
        const qsizetype start = i;
        const bool section = i < size && text[i] == '[';
        bool quoted = false;
        bool value = false;
        for (; i < size && (quoted || !lineEnd(text[i])); ++i) {
            const char c = text[i];
            if (c == '\\') {
                out += c;
                if (i + 1 == size)
                    continue;
                const char escaped = text[++i];
                out += escaped;
                // A line going on in the next: its two-character end too.
                if (lineEnd(escaped) && i + 1 < size && lineEnd(text[i + 1]) && text[i + 1] != escaped)
                    out += text[++i];
                continue;
            }
            if (c == ';' && (i == start || !quoted)) {
                while (i < size && !lineEnd(text[i]))
                    out += text[i++];
                break;
            }
            if (c == '"')
                quoted = !quoted;
            else if (c == '=' && !quoted)
                value = true;
            else if (c == ',' && value && !quoted && !section) {
                out += standIn;
                continue;
            }
            out += c;
        }
    }
    return out;
}

// A refusal with the system's reason: a full disk, a read-only file system
// and a folder without rights each ask something else of the user.
[[noreturn]] void refuse(const char* what, int error)
{
    // The reason is in the user's language, in the locale's encoding.
    throw RegistryError((QString::fromUtf8(what) + QStringLiteral(": ")
                         + QString::fromLocal8Bit(failureReason(error)) + QLatin1Char('.'))
                            .toStdString());
}

// A link that leads into a folder that is not there (a dotfiles folder moved,
// a disk not mounted) is told by that folder: the link's own path, whose
// folder is there, says nothing of it.
[[noreturn]] void refuseMissing(const char* what, const QString& folder)
{
    throw RegistryError(QStringLiteral("%1: the folder '%2' that its link leads to does not exist.")
                            .arg(QString::fromUtf8(what), QDir::toNativeSeparators(folder))
                            .toStdString());
}

// The folder a link on the way to `folder` leads to, where that is not
// there; empty where none does. A missing folder is made, but none where a
// link leads: the user's folder is elsewhere, and a fresh one would hide it.
QString missingLinkEnd(const QString& folder)
{
    QString at;
    for (const QString& part : QDir::cleanPath(folder).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        at += QLatin1Char('/') + part;
        const QByteArray path = QFile::encodeName(at);
        struct stat sb;
        if (::lstat(path.constData(), &sb) != 0)
            return {};
        if (!S_ISLNK(sb.st_mode))
            continue;
        if (::stat(path.constData(), &sb) == 0)
            continue;
        if (errno != ENOENT)
            return {};
        int error = 0;
        const QString end = linkEnd(at, &error);
        return error ? QString() : end;
    }
    return {};
}

// The file's bytes; none when it is not there (nor its folder). Raises the
// system's reason when it cannot be read: a file without read rights, one
// owned by another user, a folder in its place.
QByteArray readBytes(const QString& file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        refuse("Unable to read the key store", errno);
    }
    QByteArray bytes;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            refuse("Unable to read the key store", error);
        }
        if (n == 0)
            break;
        bytes.append(buf, n);
    }
    ::close(fd);
    return bytes;
}

// The file's values by the toolkit's INI reader, read from a copy of its
// bytes whose commas outside quotes stand in for themselves: a value the
// user wrote by hand with a comma and no quotes, which that reader takes
// for a list (and a list for no text), is read by the same rule with its
// commas kept. Raises when the file cannot be read.
QMap<QString, QString> readFile(const QString& file)
{
    const QByteArray text = readBytes(file);
    // A character the file does not hold stands in for the commas.
    const QString decoded = QString::fromUtf8(text);
    QChar standIn(char16_t(0xE000));
    while (decoded.contains(standIn))
        standIn = QChar(char16_t(standIn.unicode() + 1));
    // The copy is read from memory: the temporary folder may be on a share
    // that does not answer, and the settings folder may refuse writes.
    const int fd = ::memfd_create("zol-settings-copy", MFD_CLOEXEC);
    if (fd < 0)
        refuse("Unable to read the key store", errno);
    const auto closeCopy = qScopeGuard([fd] { ::close(fd); });
    const QByteArray stoodIn = commasStoodIn(text, QString(standIn).toUtf8());
    // Memory takes all of it or has no room for it.
    const ssize_t n = ::write(fd, stoodIn.constData(), size_t(stoodIn.size()));
    if (n != stoodIn.size())
        refuse("Unable to read the key store", n < 0 ? errno : ENOSPC);
    // The toolkit keeps what it read of a path while its size and time stay:
    // each copy gets a time of its own, so a later copy under the same
    // descriptor's path is read again.
    static std::atomic<time_t> copies{0};
    const timespec times[2] = {{0, UTIME_OMIT}, {++copies, 0}};
    ::futimens(fd, times);
    QMap<QString, QString> values;
    const QSettings s(QStringLiteral("/proc/self/fd/%1").arg(fd), QSettings::IniFormat);
    for (const QString& k : s.allKeys())
        values.insert(k, s.value(k).toString().replace(standIn, QLatin1Char(',')));
    return values;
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
    if (made) {
        if (const QString missing = missingLinkEnd(folder); !missing.isEmpty())
            refuseMissing("Unable to create the key store folder", missing);
        refuse("Unable to create the key store folder", made.value());
    }
    int error = 0;
    const QString behind = linkEnd(file, &error);
    if (error)
        refuse("Unable to write the key store", error);
    if (behind != file) {
        const QString into = QFileInfo(behind).absolutePath();
        struct stat sb;
        if (::stat(QFile::encodeName(into).constData(), &sb) != 0 && errno == ENOENT)
            refuseMissing("Unable to write the key store", into);
    }
    const QByteArray target = QFile::encodeName(behind);
    const QByteArray text = iniText(values);
    QByteArray next;
    const int fd = makeFresh(target, &next, &error);
    if (fd < 0)
        refuse("Unable to write the key store", error);
    // The lock on the fresh file lasts until its last copy is closed, once
    // it is in place.
    const int held = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    const auto release = qScopeGuard([held] {
        if (held >= 0)
            ::close(held);
    });
    // The new file takes the group and the mode of the one it replaces (a
    // user may have opened it to a team), as keepGroupAndMode gives them; a
    // first file keeps mkostemp's 0600.
    struct stat old;
    if (::stat(target.constData(), &old) == 0)
        keepGroupAndMode(fd, old.st_gid, old.st_mode & 07777);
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
        tellUnreadable();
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
        tellUnreadable();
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
            flush(WritesOf::User);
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
    void commitWrites(WritesOf of) override
    {
        std::lock_guard lock(m_mutex);
        if (m_pending.isEmpty())
            return;
        if (m_pending.size() == 1) {
            flush(of);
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
        // file, not the values. A file that could not be read stays unread
        // for the run: the program went on without its values, and would
        // write its own over them.
        if (m_loaded && file == m_file
            && (now == m_stamp || m_next || m_writing || m_refused || !m_unreadable.isEmpty()))
            return;
        m_file = file;
        m_stamp = now;
        m_loaded = true;
        m_unreadable.clear();
        m_refusals.reading();
        try {
            m_values = readFile(file);
        } catch (const RegistryError& e) {
            m_values.clear();
            m_unreadable = QString::fromUtf8(e.what());
        }
    }

    // The first read that meets a file that cannot be read hears why, and
    // what follows; the later ones answer what was written since, as of an
    // empty file.
    void tellUnreadable()
    {
        if (!m_unreadable.isEmpty() && m_refusals.unreadable())
            throw RegistryError((m_unreadable
                                 + QStringLiteral(" The program goes on with its defaults, and will not save changes"
                                                  " to the file until it can be read."))
                                    .toStdString());
    }

    // Why a write is refused while the file cannot be read: not its rights
    // to be written, which may well be there.
    QString unreadableRefusal() const
    {
        return m_unreadable + QStringLiteral(" Changes are not saved to the file until it can be read.");
    }

    // A refusal is told on the loop's thread, by one telling for those that
    // come before it runs.
    void tellRefusal(const QString& reason)
    {
        if (m_refusals.refused(reason))
            QMetaObject::invokeMethod(&m_teller, [this] { tellFailures(); }, Qt::QueuedConnection);
    }

    // Hands what the outermost occasion holds and differs from the values
    // held to the writing thread, as one rewrite, and so the values of a
    // refused write until one lands; the occasion ends with it.
    void flush(WritesOf of)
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
        if (!m_unreadable.isEmpty()) {
            // Never written over while it cannot be read: what it holds is
            // the user's, which the program has not read. The program's own
            // values are held for the run, not missed: the load told what
            // the run goes on with; a change of the user's is refused.
            if (of == WritesOf::User) {
                m_refused = true;
                tellRefusal(unreadableRefusal());
            }
            return;
        }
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
                removeUnheld(folder.filePath(name));
    }

    void setFailureHandler(WriteFailure handler)
    {
        std::lock_guard lock(m_mutex);
        m_failureHandler = std::move(handler);
    }

    // The end's word on the writes, once the program's loop has ended, as
    // they stand when it is given: the refusals not told yet are said by it,
    // if the values are still unsaved, and nothing is told after it.
    QStringList unsavedAtEnd(const QString& lateReason)
    {
        std::lock_guard lock(m_mutex);
        return m_refusals.end(m_next || m_writing, lateReason);
    }

    void tellFailures()
    {
        QStringList reasons;
        WriteFailure handler;
        {
            std::lock_guard lock(m_mutex);
            reasons = m_refusals.toTell();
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
            } else {
                tellRefusal(refused);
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
    // Why the file could not be read, if it could not.
    QString m_unreadable;
    // What is told, and who hears it.
    StoreRefusals m_refusals;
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
    return defaultStore().unsavedAtEnd(lateReason);
}

KeyStoreWrites::KeyStoreWrites(WritesOf of)
    : m_store(&keyStore())
    , m_of(of)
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
    m_store->commitWrites(m_of);
}

} // namespace platform
