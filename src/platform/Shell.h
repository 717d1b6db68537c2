#pragma once
// Opening files with the desktop's default application, and the folder
// browser; both injectable so tests record the calls and never block.
#include <QString>
#include <functional>

class QObject;

namespace platform {

// Why the desktop's opener did not open a file: xdg-open missing, or what
// xdg-open that started told by its exit code. Where it opens files itself
// (no desktop named, LXDE) it exits 3 when it finds no program for the file;
// on GNOME, Xfce, Cinnamon and MATE it hands the file to the desktop's own
// opener (gio open, exo-open), which reports that as any other failure: 4.
enum class OpenerFailure {
    NoOpener,          // xdg-open is not installed
    NoProgram,         // 3: no program for this kind of file
    FileGone,          // 2: the file is not there
    NoProgramOrFailed, // 4: no program could open it, or the program failed
    Failed,            // 1 (a call it did not take), any other code, a signal, or not started
};

// What a caller does when the opener it started fails afterwards.
using OpenFailed = std::function<void(OpenerFailure)>;

class IShell {
public:
    virtual ~IShell() = default;
    // Starts the opener and returns at once, never waiting for it: a value
    // greater than 32 when it started, kShellNotFound when the file is
    // missing, kShellNoOpener when the opener is not installed,
    // kShellNotStarted when it is but could not be started. An opener that started and then fails, however
    // late, calls `failed` with the cause on the user-interface thread while
    // `context` lives; once `context` is destroyed (or when it is null)
    // nobody is told.
    virtual int open(const QString& file, const QString& params, const QString& folder, int showCmd,
                     QObject* context, OpenFailed failed) = 0;
};

constexpr int kShellNotFound = 2;
constexpr int kShellNoOpener = 31;
constexpr int kShellNotStarted = 0; // as the shell says when out of resources
inline bool shellOpened(int result) { return result > 32; }

IShell& shell();
void setShell(IShell* s); // nullptr restores the desktop's opener

// How many openers the desktop's shell started that have not ended yet.
int runningOpeners();
// While an opener the desktop's shell started has not ended, the program's
// windows show the busy pointer, for at most this long (10 s unless set;
// tests set it, 0 restores it).
void setOpenerWaitShown(int ms);

// Shows a folder chooser titled `title`; the chosen folder or empty text.
using FolderBrowser = std::function<QString(const QString& title)>;
void setFolderBrowser(FolderBrowser browser);
QString browseForFolder(const QString& title);

} // namespace platform
