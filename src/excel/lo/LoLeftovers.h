#pragma once
// The files a run keeps for a while: the private copy of a workbook opened
// read-only, a spare profile, each server's temporary folder, and the folder
// beside the Output File where it is written. Their names carry
// the owner's process id and start time, so that when a process dies before
// it could remove them, a later start can tell they are ours and that their
// owner is gone, and removes them. Never a file of another program, nor of a
// process that still runs, but for what this one gave up itself.
//
// The temporary folder (TMPDIR) may lie on a share that stops answering, as
// the user's files may: each look at it and each change in it is made apart
// (see LoApart.h) and bounded, so that a share that holds it holds a process
// left to the kernel, never the program nor a thread of it.
#include "LoApart.h"
#include "LoCall.h"
#include "XLBackend.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

#include <sys/types.h>

namespace lo {

// "<pid>-<start time>" of this process.
QString ownerTag();

// The temporary folder as the environment names it (TMPDIR, else /tmp),
// absolute and clean. Not QDir::tempPath(), which follows its links, asking
// the file system from this process: a share that stopped answering would
// hold the program there.
QString tempFolderPath();
// The failure of a temporary folder that stopped answering, naming it.
XLError tempFolderStuck();
// The failure of a temporary folder that refused a change (`error`).
XLError tempFolderRefused(int error);

// Work in the temporary folder, apart, waited for as a look at the user's
// files is (see pathWorkApart): to the stall time, and only a moment while
// earlier work there, given up, is still held; a Cancel honoured where
// asked, and `giveUp` ending the wait as a Cancel does. Raises
// tempFolderStuck() where the folder did not answer, OperationAborted on a
// Cancel or a give-up; otherwise gives the work's outcome, Done or Failed.
// What the work may have made by its progress when given up (`madeBy`; an
// empty path: nothing) is left to the next sweep.
ApartResult tempWorkApart(const std::function<int(std::atomic<quint64>& progress)>& work, bool honourCancel,
                          const std::atomic<bool>* giveUp = nullptr,
                          const std::function<QString(quint64 progress)>& madeBy = {});
// Cleanup in the temporary folder (a removal, a record of what is left),
// apart: waited for to a short bound, less while earlier work there is
// held, never cancelled; one held longer goes on by itself, done the moment
// the folder answers.
ApartResult tempCleanupApart(const std::function<int(std::atomic<quint64>& progress)>& work);

// A folder of ours in the temporary folder ("<temp>/zol-<kind>-<owner
// tag>-XXXXXX"), made and removed apart. Its removal, at its end, is a
// cleanup (tempCleanupApart); what it cannot remove, or gives up, the next
// sweep takes.
class TempFolder {
public:
    TempFolder() = default;
    // Made as tempWorkApart's work, and raising as it does; not valid where
    // the system refused it (error() says why).
    static TempFolder make(const QString& kind, bool honourCancel, const std::atomic<bool>* giveUp = nullptr);
    ~TempFolder() { remove(); }
    TempFolder(TempFolder&& other) noexcept;
    TempFolder& operator=(TempFolder&& other) noexcept;
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    QString filePath(const QString& name) const { return m_path + u'/' + name; }
    int error() const { return m_error; }
    // Its path, the folder kept: what takes it over removes it (a record of
    // a server that could not die, see recordAbandoned).
    QString release();

private:
    void remove();

    QString m_path;
    int m_error = 0;
};

// A hidden folder of ours beside a file to be written ("<folder>/.~zol-<owner
// tag>-XXXXXX"), where the office writes the new file and its own temporaries
// and lock; the finished file is then renamed out of it. On record in the
// temporary folder while the object lives, with the share it is on, so
// that a later start finds it should this process die. The object removes the
// folder and all in it, and the record once the folder is known to be gone; a
// folder that could not be removed, or could not be seen (a share that failed
// or is away), or whose making or removal was given up, stays on record for
// a later sweep: this process's next server's start, or a later program's.
class BesideFolder {
public:
    // Raises tempFolderStuck() where the temporary folder did not answer for
    // the record, OperationAborted on a Cancel meanwhile.
    explicit BesideFolder(const QString& target);
    ~BesideFolder();
    BesideFolder(const BesideFolder&) = delete;
    BesideFolder& operator=(const BesideFolder&) = delete;
    bool isValid() const { return !m_path.isEmpty(); }
    // How its making went: the folder is made apart (see LoApart.h), bounded
    // by the stall time and ended by a Cancel; not valid unless Done.
    FileWork made() const { return m_made; }
    // Its folder stopped answering: the removal is not waited for.
    void setUnanswering() { m_unanswering = true; }
    QString filePath(const QString& name) const { return m_path + u'/' + name; }
    // Removes the folder now, as the destructor would: how the removal
    // ended: Done (gone), Failed (it stays, on record), or its wait given up
    // (Stuck, Cancelled) while it goes on by itself.
    FileWork remove();

private:
    QString m_path;
    QString m_record;
    QString m_madeOn; // the share of the folder it is in, as on record
    bool m_unanswering = false;
    FileWork m_made = FileWork::Failed;
};

// Puts on record a server that was ended but could not die, with the
// folders it leaves ("zol-abandoned-<its pid>-<its start time>-XXXXXX" in the
// temporary folder): the first sweep after it has died removes them. A
// cleanup (tempCleanupApart).
void recordAbandoned(pid_t pid, const QStringList& leftFolders);


// Removes what our processes that no longer run have left, and what this
// one gave up: their entries in the temporary folder and the files their
// records name. A record stays until what it names is known to be gone, not
// merely out of sight while its share is away. Gives how many entries went.
// The temporary folder is looked at as tempWorkApart's work, and a failure
// to answer raised as it raises. With the cancel honoured, a Cancel pressed
// meanwhile raises OperationAborted; so does `giveUp` set meanwhile.
int sweepLeftovers(CallRunner::Cancel cancel = CallRunner::Cancel::Ignored,
                   const std::atomic<bool>* giveUp = nullptr);

} // namespace lo
