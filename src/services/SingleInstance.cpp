#include "SingleInstance.h"

#include "ChildEnvironment.h"
#include "PathCalls.h"
#include "StdDlg.h"
#include "Utils.h"
#include "zyAD.h"
#include "zyUIL.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QtEndian>
#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Tag and byte count.
constexpr int kHeaderSize = 8;
// A command line holds at most 32767 UTF-16 characters; data of more than
// twice that size is not a hand-over of ours.
constexpr quint32 kMaxDataSize = 4 * 32768;
} // namespace

namespace Utils {
namespace {

const QString kMutexName = QStringLiteral("Tarvo_ZOL_Lumo_BF2584AE-67C7-4BCB-A8C7-10B05ED27F10");
const QString kMsgName = QStringLiteral("Tarvo_ZOL_Lumo_F3791177-755C-4DB2-BE18-30845B2DA5B5");

constexpr int kWaitForLockMs = 100;
constexpr int kConnectTimeoutMs = 200;
// The longest socket path the system takes, less its terminating NUL.
constexpr int kMaxSocketPath = 107;

// Held by the first instance until it ends: the lock's existence is what
// tells later starts that an instance runs.
std::unique_ptr<QLockFile> g_lock;

SingleInstanceBusyPresenter g_busyPresenter;

// A start that goes on without the guard: why, until it is told.
std::optional<RuntimeFolderChoice> g_problem;
bool g_problemTold = false;

QString userName(uint uid)
{
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buf[1024];
    if (::getpwuid_r(uid_t(uid), &pw, buf, sizeof buf, &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

QString modeText(uint mode)
{
    return QStringLiteral("%1").arg(mode & 07777, 4, 8, QLatin1Char('0'));
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(platform::failureReason(error));
}

// Why no lock file can be made in `folder`: QLockFile keeps only the kind of
// its failure, and errno after it may be a later call's. A file made there
// afresh and written as a lock is meets the same refusal, with its own
// reason; nameless, it is nothing another start could take for a lock, and
// goes with its descriptor. 0 where no reason is found.
int lockRefusal(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        // A file system without nameless files tells nothing of the lock's.
        return errno == EOPNOTSUPP || errno == EISDIR ? 0 : errno;
    // As much as a lock holds: its process, program and machine.
    const QByteArray content(128, '0');
    const ssize_t n = ::write(fd, content.constData(), size_t(content.size()));
    const int error = n < 0 ? errno : n < content.size() ? ENOSPC : 0;
    ::close(fd);
    return error;
}

// The runtime folder, or none. Without a session runtime folder
// (XDG_RUNTIME_DIR: a start over ssh, a job) the toolkit's stands in the
// temporary folder (TMPDIR), which may lie on a share that stops answering:
// the lock, open for as long as the program runs, would hold the start
// there, and every process the program starts as it closes the lock's copy.
// The system's own /tmp stands in then, in a folder of this user's alone;
// whoever made that name first decides whether it is fit, so it is checked
// as it is opened. /tmp's sticky bit keeps the name ours once it is.
RuntimeFolderChoice runtimeFolder()
{
    const RuntimeFolderLook session = LookAtRuntimeFolder(QDir::cleanPath(qEnvironmentVariable("XDG_RUNTIME_DIR")));
    const uint me = ::geteuid();
    if (FaultOf(session, me) == RuntimeFolderFault::None)
        return ChooseRuntimeFolder(session, {}, me);
    const QString own = PrivateRuntimeFolder();
    const int made = ::mkdir(QFile::encodeName(own).constData(), 0700) == 0 ? 0 : errno;
    RuntimeFolderLook look = LookAtRuntimeFolder(own);
    // A folder that could not be made: the reason is the making's.
    if (look.error == ENOENT && made != 0 && made != EEXIST)
        look.error = made;
    return ChooseRuntimeFolder(session, look, me);
}

// A name for the folder that fits in a socket path however deep the folder
// lies: /proc/self/fd/N, through a descriptor of it this process keeps open
// (a server's socket file is removed by the same name when it closes). Empty
// when the folder cannot be opened.
QString shortFolderName(const QString& folder)
{
    static std::mutex mutex;
    static std::map<QString, int> opened;
    const QByteArray path = QFile::encodeName(folder);
    struct stat now {};
    if (::stat(path.constData(), &now) != 0)
        return {};
    std::lock_guard lock(mutex);
    auto it = opened.find(folder);
    struct stat held {};
    // A folder made afresh under the same name is another folder; the
    // descriptor of the old one stays open for whatever still uses its name.
    if (it == opened.end() || ::fstat(it->second, &held) != 0 || held.st_dev != now.st_dev
        || held.st_ino != now.st_ino) {
        const int fd = ::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return {};
        it = opened.insert_or_assign(folder, fd).first;
    }
    return QStringLiteral("/proc/self/fd/%1").arg(it->second);
}

QString overrideName()
{
    return qEnvironmentVariable("ZOLL_INSTANCE_NAME");
}

void appendLE(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// Hands the command line to the running instance; 0 when none answers.
int sendCommandLine(const QStringList& params)
{
    QLocalSocket socket;
    socket.connectToServer(SingleInstanceServerName());
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return 0;
    const QByteArray data = SingleInstanceCopyData(params);
    QByteArray message;
    appendLE(message, SingleInstanceTag);
    appendLE(message, quint32(data.size()));
    message += data;
    socket.write(message);
    if (!socket.waitForBytesWritten(-1))
        return 0;
    // The running instance answers as soon as it has dealt with the hand-over.
    while (socket.bytesAvailable() < 4)
        if (!socket.waitForReadyRead(-1))
            return 0;
    const QByteArray reply = socket.read(4);
    return qFromLittleEndian<qint32>(reply.constData());
}

} // namespace

QString SingleInstanceMutexName()
{
    const QString o = overrideName();
    return o.isEmpty() ? kMutexName : o + QStringLiteral("_M");
}

QString SingleInstanceMsgName()
{
    const QString o = overrideName();
    return o.isEmpty() ? kMsgName : o + QStringLiteral("_S");
}

RuntimeFolderLook LookAtRuntimeFolder(const QString& path)
{
    RuntimeFolderLook look;
    look.path = path;
    if (path.isEmpty())
        return look;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // Checked on what was opened, so nothing can stand in between the check
    // and the look; a link is not followed. Opened for its facts alone,
    // which another user's folder gives too.
    const int fd = ::open(name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        const bool seen = ::fstat(fd, &st) == 0;
        look.error = seen ? 0 : errno;
        ::close(fd);
        if (!seen)
            return look;
    } else {
        look.error = errno;
        // Told, not trusted: what stands there, for the user.
        if (::lstat(name.constData(), &st) != 0)
            return look;
    }
    look.exists = true;
    look.link = S_ISLNK(st.st_mode);
    look.folder = S_ISDIR(st.st_mode);
    look.owner = st.st_uid;
    look.mode = st.st_mode & 07777;
    return look;
}

RuntimeFolderFault FaultOf(const RuntimeFolderLook& look, uint me)
{
    if (look.link)
        return RuntimeFolderFault::Link;
    if (look.exists && !look.folder)
        return RuntimeFolderFault::NotAFolder;
    if (look.exists && look.owner != me)
        return RuntimeFolderFault::OtherOwner;
    if (look.exists && (look.mode & 077) != 0)
        return RuntimeFolderFault::OpenToOthers;
    // Only what was opened is fit: the facts of one that was not tell the
    // user why, never that it is fit.
    if (look.error != 0 || !look.exists)
        return RuntimeFolderFault::Unreachable;
    return RuntimeFolderFault::None;
}

RuntimeFolderChoice ChooseRuntimeFolder(const RuntimeFolderLook& session, const RuntimeFolderLook& own, uint me)
{
    if (!session.path.isEmpty() && FaultOf(session, me) == RuntimeFolderFault::None)
        return {session.path, RuntimeFolderFault::None, session};
    const RuntimeFolderFault fault = FaultOf(own, me);
    return {fault == RuntimeFolderFault::None ? own.path : QString(), fault, own};
}

QString PrivateRuntimeFolder()
{
    const QString base = qEnvironmentVariable("ZOL_SHARED_TMP", QStringLiteral("/tmp"));
    return QDir::cleanPath(base) + QStringLiteral("/zol-runtime-%1").arg(::geteuid());
}

void ProvideRuntimeFolder()
{
    // A folder the session names holds its display's socket and its bus:
    // it stays the toolkit's and every started process's, whether or not
    // it would hold the lock.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QString folder = runtimeFolder().folder;
    if (!folder.isEmpty())
        platform::setForThisProcessAlone("XDG_RUNTIME_DIR", QFile::encodeName(folder));
}

QString SingleInstanceLockFile()
{
    const QString runtime = runtimeFolder().folder;
    if (runtime.isEmpty())
        return {};
    return runtime + QLatin1Char('/') + SingleInstanceMutexName() + QStringLiteral(".lock");
}

QString SingleInstanceServerName()
{
    const auto fits = [](const QString& path) { return QFile::encodeName(path).size() <= kMaxSocketPath; };
    const QString runtime = runtimeFolder().folder;
    if (runtime.isEmpty())
        return {};
    QString folder = runtime + QLatin1Char('/');
    const QString name = SingleInstanceMsgName();
    if (fits(folder + name))
        return folder + name;
    // A deep runtime folder (a test run's private one under a deep TMPDIR):
    // the socket stays in it, reached by a short name.
    const QString near = shortFolderName(runtime);
    if (!near.isEmpty())
        folder = near + QLatin1Char('/');
    if (fits(folder + name))
        return folder + name;
    // A long instance name: a short one derived from it.
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return folder + QStringLiteral("zoll-") + QString::fromLatin1(digest);
}

QByteArray SingleInstanceCopyData(const QStringList& params)
{
    QByteArray out;
    auto put = [&out](char16_t c) {
        char b[2];
        qToLittleEndian(quint16(c), b);
        out.append(b, 2);
    };
    for (const QString& p : params) {
        for (QChar c : p)
            put(c.unicode());
        put(0);
    }
    put(0);
    return out;
}

bool ParseSingleInstanceCopyData(const QByteArray& data, QStringList& params)
{
    params.clear();
    if (data.size() < 2 || data.size() % 2 != 0)
        return false;
    const int count = int(data.size() / 2);
    auto at = [&data](int i) { return qFromLittleEndian<quint16>(data.constData() + 2 * i); };
    if (at(count - 1) != 0)
        return false;
    QString current;
    // The last NUL closes the list; every NUL before it closes one parameter.
    for (int i = 0; i < count - 1; ++i) {
        const quint16 c = at(i);
        if (c == 0) {
            params << current;
            current.clear();
        } else {
            current.append(QChar(c));
        }
    }
    return current.isEmpty();
}

QStringList SingleInstanceBusyLines()
{
    return {Format(QStringLiteral(" %s "), {Format(QStringLiteral("%s is already running, but is busy."), {TzyAD::ProductName()})}),
            QString(),
            Format(QStringLiteral(" %s "), {QStringLiteral("Please try again later.")})};
}

void SetSingleInstanceBusyPresenter(SingleInstanceBusyPresenter presenter)
{
    g_busyPresenter = std::move(presenter);
}

bool CheckSingleInstance()
{
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    return CheckSingleInstance(args);
}

bool CheckSingleInstance(const QStringList& params)
{
    if (g_lock || g_problem)
        return false;
    // A lock that cannot be made where it must lie does not mean another
    // instance runs: ending then would end every start, in silence, on a
    // machine where another user took the folder's name. The start goes on
    // without the guard and says so; at worst two instances run, each
    // writing the settings file whole.
    RuntimeFolderChoice choice = runtimeFolder();
    if (choice.folder.isEmpty()) {
        g_problem = choice;
        return false;
    }
    auto lock = std::make_unique<QLockFile>(choice.folder + QLatin1Char('/') + SingleInstanceMutexName()
                                            + QStringLiteral(".lock"));
    // The first instance holds the lock for as long as it runs, so its age
    // means nothing; a lock whose process has gone is still taken over.
    lock->setStaleLockTime(0);
    if (lock->tryLock(kWaitForLockMs)) {
        g_lock = std::move(lock);
        return false;
    }
    if (lock->error() != QLockFile::LockFailedError) {
        const int error = lockRefusal(choice.folder);
        choice.fault = RuntimeFolderFault::LockRefused;
        choice.error = error != 0 ? error : lock->error() == QLockFile::PermissionError ? EACCES : EIO;
        g_problem = choice;
        return false;
    }
    // Held by another instance: this start ends, after handing its command
    // line to whatever instance answers.
    switch (sendCommandLine(params)) {
    case SingleInstanceBusy:
        if (g_busyPresenter)
            g_busyPresenter(SingleInstanceBusyLines());
        else
            std::fprintf(stderr, "%s\n", qPrintable(SingleInstanceBusyLines().join(QLatin1Char('\n'))));
        break;
    default:
        // Activated: the running instance has brought itself to the front.
        break;
    }
    return true;
}

bool SingleInstanceGuarded()
{
    return g_lock != nullptr;
}

void ReportSingleInstanceProblem()
{
    if (!g_problem || g_problemTold)
        return;
    g_problemTold = true;
    const RuntimeFolderChoice& p = *g_problem;
    const RuntimeFolderLook& look = p.look;
    const QString owner = userName(look.owner);
    const QString mode = modeText(look.mode);
    QString why;
    switch (p.fault) {
    case RuntimeFolderFault::OtherOwner: why = Format(UIT(1151), {owner, mode}); break;
    case RuntimeFolderFault::OpenToOthers: why = Format(UIT(1152), {owner, mode}); break;
    case RuntimeFolderFault::Link: why = Format(UIT(1153), {owner}); break;
    case RuntimeFolderFault::NotAFolder: why = Format(UIT(1154), {owner, mode}); break;
    case RuntimeFolderFault::LockRefused: why = Format(UIT(1094), {errorText(p.error)}); break;
    default: why = Format(UIT(1094), {errorText(look.error)}); break;
    }
    const auto padded = [](const QString& line) { return Format(QStringLiteral(" %s "), {line}); };
    QStringList lines{padded(Format(UIT(1150), {TzyAD::ProductName(), QDir::toNativeSeparators(look.path)})), QString(),
                      padded(why), QString()};
    // Only the folder's name is the user's to mend; a refused lock file
    // (a full disk, say) has its reason.
    if (p.fault != RuntimeFolderFault::LockRefused)
        lines << padded(UIT(1155)) << QString();
    lines << padded(Format(UIT(1156), {TzyAD::ProductName()}));
    StdDlg::ShowMsg1(StdDlg::Warning, QString(), lines, QString(), QStringLiteral("&OK"), StdDlg::mrOk, StdDlg::glOk);
}

} // namespace Utils

// ---- the first instance's side ----

SingleInstanceServer::SingleInstanceServer(Handler handler, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceServer::onNewConnection);
}

SingleInstanceServer::~SingleInstanceServer() = default;

bool SingleInstanceServer::listen()
{
    // A start gone on without the guard holds no lock: the socket's name
    // may be another instance's.
    const QString name = Utils::SingleInstanceServerName();
    if (name.isEmpty() || Utils::g_problem)
        return false;
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

QString SingleInstanceServer::errorString() const
{
    return m_server->errorString();
}

void SingleInstanceServer::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void SingleInstanceServer::onReadyRead(QLocalSocket* socket)
{
    if (socket->property("zollHandled").toBool() || socket->bytesAvailable() < kHeaderSize)
        return;
    const QByteArray header = socket->peek(kHeaderSize);
    const quint32 tag = qFromLittleEndian<quint32>(header.constData());
    const quint32 size = qFromLittleEndian<quint32>(header.constData() + 4);
    QPointer<QLocalSocket> guard(socket);
    auto reply = [&guard](qint32 value) {
        if (!guard)
            return;
        char b[4];
        qToLittleEndian(value, b);
        guard->write(b, 4);
        guard->flush();
        guard->disconnectFromServer();
    };
    if (tag != Utils::SingleInstanceTag || size > kMaxDataSize) {
        socket->setProperty("zollHandled", true);
        reply(0);
        return;
    }
    if (socket->bytesAvailable() < kHeaderSize + qint64(size))
        return;
    socket->setProperty("zollHandled", true);
    socket->read(kHeaderSize);
    const QByteArray data = socket->read(size);
    QStringList params;
    if (!Utils::ParseSingleInstanceCopyData(data, params)) {
        reply(0);
        return;
    }
    // The handler may pump messages while it brings the form forward.
    reply(m_handler ? m_handler(params) : 0);
}
