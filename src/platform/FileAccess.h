#pragma once
// What the file system lets this process do with a file or a folder: the
// stand-in for the read-only attribute and the sharing test of a file held
// open by another program. Injectable, so tests can put the program before
// cases a test machine cannot arrange.
#include "PathCalls.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace platform {

// The look itself (see PathCalls.h), made on the calling thread through the
// system's calls alone (safe in a process forked from a threaded one).
PathLook lookAtPath(const QByteArray& path);
// The folder `path` made with every missing folder above it, then looked
// at. The same calls alone as lookAtPath.
PathLook makeFolderPath(const QByteArray& path);

class IFileAccess {
public:
    virtual ~IFileAccess() = default;
    // The file's contents may be replaced by this process: a write bit for
    // its owner, and the kernel's leave (permissions for this user, no
    // immutable flag, no read-only mount).
    virtual bool canWrite(const QString& file) = 0;
    // Files may be created, renamed and removed in the folder.
    virtual bool canWriteIn(const QString& folder) = 0;
    // Another program holds the file: an office's lock file beside it whose
    // owner still runs (a lock left by a killed office does not count), or a
    // lock taken on the file itself. The program's access raises
    // FileNotAnswering, or OperationAborted on a Cancel, rather than wait
    // without end on a share that stopped answering.
    virtual bool isLocked(const QString& file) = 0;
    // What is at `path` (see PathLook), its writability in the words of
    // canWrite and canWriteIn. The program's access makes the look apart,
    // bounded and ended by a Cancel: the outcome then tells a share that
    // stopped answering (Stuck) and a Cancel, which this one never does.
    virtual PathLook look(const QString& path);
    // Makes the folder with every missing folder above it (makeFolderPath),
    // apart and ended alike in the program's access.
    virtual PathLook makeFolder(const QString& path);
};

// An answer the file system did not give within its bound: the share that
// holds the file stopped answering. Raised by an access that waits for its
// answers apart (the program's own; see setFileAccess).
class FileNotAnswering : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

IFileAccess& fileAccess();
void setFileAccess(IFileAccess* access); // nullptr restores the file system's answers
// The file system's own answers, waited for on the calling thread.
IFileAccess& systemFileAccess();

// `file` absolute, as the kernel reads its path (readPath: a ".." after a
// link goes up from where the link leads), the links before a ".." asked
// on the calling thread; as given where it cannot be read (the looks tell
// why). Where no share may hold the thread: in work made apart, or once
// the file was looked at.
QString readingHere(const QString& file);

// The lock file an office leaves beside a document it holds.
QString officeLockFile(const QString& file);

} // namespace platform
