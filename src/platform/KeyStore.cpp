#include "KeyStore.h"
#include "MachineKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cstdio>
#include <mutex>
#include <sys/stat.h>

namespace platform {
namespace {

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

// The whole file is written under another name, flushed to the disk, and
// renamed over the old one: a crash leaves the old file or the new one, never
// half of either. The other name is a fresh one each time, as the toolkit
// keeps what it read, or failed to write, of a file by its name.
void writeFile(const QString& file, const QMap<QString, QString>& values)
{
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        throw RegistryError("Unable to create the key store folder.");
    QTemporaryFile next(file + QStringLiteral(".XXXXXX"));
    if (!next.open())
        throw RegistryError("Unable to write the key store.");
    next.close();
    QSettings::Status status;
    {
        QSettings s(next.fileName(), QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            s.setValue(it.key(), *it);
        s.sync();
        status = s.status();
    }
    if (status != QSettings::NoError
        || ::rename(QFile::encodeName(next.fileName()).constData(), QFile::encodeName(file).constData()) != 0)
        throw RegistryError("Unable to write the key store.");
}

// Holds the file's values in memory: a read parses the file only when it
// changed on the disk, and the writes of an occasion go to it together, as
// one atomic rewrite (each rewrite is a flush to the disk, seconds on a busy
// or network one).
class DefaultKeyStore : public IKeyStore {
public:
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
            // Outside any occasion a write reaches the file at once.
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
        if (m_loaded && file == m_file && now == m_stamp)
            return;
        m_values.clear();
        if (now.exists) {
            const QSettings s(file, QSettings::IniFormat);
            const QStringList all = s.allKeys();
            for (const QString& k : all)
                m_values.insert(k, s.value(k).toString());
        }
        m_file = file;
        m_stamp = now;
        m_loaded = true;
    }

    // Writes what the outermost occasion holds and differs from the file, in
    // one rewrite; the occasion ends with it, refused or not.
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
        if (!changed)
            return;
        const QString file = userStoreFile();
        writeFile(file, next);
        m_values = next;
        m_stamp = stampOf(file);
    }

    std::mutex m_mutex;
    QMap<QString, QString> m_values; // the file as last read or written
    // What each open occasion wrote, the outermost first.
    QList<QMap<QString, QString>> m_pending;
    bool m_loaded = false;
    QString m_file;
    FileStamp m_stamp;
};

DefaultKeyStore& defaultStore()
{
    static DefaultKeyStore store;
    return store;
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
