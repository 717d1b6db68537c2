#pragma once
// One instance of the program at a time. The first instance holds a lock
// file for its whole life and, once its main form exists, answers on a local
// socket. A later start hands its command line over to it and ends.
//
// Hand-over on the socket (all numbers 32-bit little-endian):
//   sender:   tag 0x5A4F4C4C ("ZOLL"), byte count n, then n bytes: the
//             parameters as UTF-16LE, each followed by a NUL, one more NUL
//   receiver: the reply: 121543 activated, 313 busy
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QLocalServer;
class QLocalSocket;

namespace Utils {

constexpr quint32 SingleInstanceTag = 0x5A4F4C4Cu; // Z O L L, most significant first
constexpr int SingleInstanceActivated = 121543;
constexpr int SingleInstanceBusy = 313;

// The lock's and the socket's names; ZOLL_INSTANCE_NAME replaces both
// (tests run side by side under names of their own).
QString SingleInstanceMutexName();
QString SingleInstanceMsgName();
// Full paths of the lock file and of the socket, in the per-user runtime
// folder; empty when no folder is fit for them. A socket's path has at most
// 107 bytes: when the folder lies deeper, the socket's path reaches it
// through /proc/self/fd, and so holds in this process alone.
QString SingleInstanceLockFile();
QString SingleInstanceServerName();

// What stands where the lock's folder must lie, as one look saw it: opened
// as a folder without following a link, then described without opening
// where that failed.
struct RuntimeFolderLook {
    QString path; // empty: no such folder is named (XDG_RUNTIME_DIR unset)
    int error = 0; // why it could not be opened as a folder (errno); 0: opened
    bool exists = false;
    bool link = false;
    bool folder = false;
    uint owner = 0;
    uint mode = 0; // permission bits
};
RuntimeFolderLook LookAtRuntimeFolder(const QString& path);

// Why a folder does not hold the lock; None: it does.
enum class RuntimeFolderFault { None, OtherOwner, OpenToOthers, Link, NotAFolder, Unreachable, LockRefused };
// A folder holds the lock when it is a real folder (no link) of user `me`
// alone: another user able to enter it could take the lock, or keep the
// program from it.
RuntimeFolderFault FaultOf(const RuntimeFolderLook& look, uint me);

// Where the lock lies: the session's runtime folder when it is fit, else the
// user's private folder in the system's shared temporary folder; never the
// temporary folder (TMPDIR) nor the root. An empty folder when neither is
// fit: the fault and the look are then the private folder's.
struct RuntimeFolderChoice {
    QString folder;
    RuntimeFolderFault fault = RuntimeFolderFault::None;
    RuntimeFolderLook look;
    int error = 0; // LockRefused: why the lock could not be made (errno)
};
RuntimeFolderChoice ChooseRuntimeFolder(const RuntimeFolderLook& session, const RuntimeFolderLook& own, uint me);
// The user's private folder: zol-runtime-<uid> in the shared temporary
// folder, /tmp, or ZOL_SHARED_TMP where set (tests).
QString PrivateRuntimeFolder();

// Before the toolkit starts: where the session names no runtime folder
// (XDG_RUNTIME_DIR unset or empty), the lock's folder is named in its place,
// for this process alone (the processes it starts get what it was given).
// The toolkit would otherwise make its own under TMPDIR, following TMPDIR's
// links as it starts: a temporary folder on a share that stopped answering
// would hold the start there, before any window. A folder the session names
// is left as it is, fit for the lock or not: it holds the session's display
// socket and bus. Nothing changes where no folder fits.
void ProvideRuntimeFolder();

// The hand-over data of these parameters (without the program itself).
QByteArray SingleInstanceCopyData(const QStringList& params);
// The parameters of hand-over data; false when it is not well formed.
bool ParseSingleInstanceCopyData(const QByteArray& data, QStringList& params);

// True when another instance runs (the caller then ends at once): its
// command line has been handed over and, when it is busy, the busy box
// shown. False when this is the only instance; the lock is then held until
// the process ends. False too when the lock cannot be made where it must
// lie: the start goes on unguarded, and ReportSingleInstanceProblem tells
// the user why.
bool CheckSingleInstance();
bool CheckSingleInstance(const QStringList& params);
// Whether this process holds the lock.
bool SingleInstanceGuarded();
// Shows, once, the box of a start that goes on without the guard (the folder
// named, its owner and mode, and why), through the standard dialog's
// prompter; nothing when the guard works. Its texts come from the text
// table: call it once the table exists.
void ReportSingleInstanceProblem();

// The busy box's lines (fixed texts: no UI texts exist yet at that point).
QStringList SingleInstanceBusyLines();
// Shows the busy box: a box with the error icon and one OK button. Without
// one the lines go to standard error, where a desktop user never sees them:
// the program installs its widget box before the guard runs.
using SingleInstanceBusyPresenter = std::function<void(const QStringList& lines)>;
void SetSingleInstanceBusyPresenter(SingleInstanceBusyPresenter presenter);

} // namespace Utils

// The first instance's side: listens on the socket, reads each hand-over and
// replies with what the handler answers (Utils::SingleInstanceActivated or
// Utils::SingleInstanceBusy). The main form plugs in its handler.
class SingleInstanceServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<int(const QStringList& params)>;
    explicit SingleInstanceServer(Handler handler, QObject* parent = nullptr);
    ~SingleInstanceServer() override;

    // Takes over the socket name (one left by a crashed instance is removed:
    // only the lock holder listens) and listens. False when that fails, or
    // when no folder is fit for the socket.
    bool listen();
    QString errorString() const;

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);

    Handler m_handler;
    QLocalServer* m_server;
};
