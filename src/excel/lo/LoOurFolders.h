#pragma once
// The folders of ours a run keeps for a while: the private copy of a
// workbook opened read-only, a spare profile and each server's temporary
// folder in the temporary folder, and the folder beside the Output File where
// it is written. Their names carry the owner's process id and start time, so
// that when a process dies before it could remove them, a later start can
// tell they are ours and that their owner is gone (see sweepLeftovers).
#include "LoApart.h"

#include <QString>

#include <atomic>

#include <sys/types.h>

namespace lo {

// "<pid>-<start time>" of this process.
QString ownerTag();
// "<pid>-<start time>" of the process `pid` started at `startTime`.
QString ownerTagOf(pid_t pid, quint64 startTime);

// A folder of ours in the temporary folder ("<temp>/zol-<kind>-<owner
// tag>-XXXXXX"), made and removed apart. Its removal, at its end, is a
// cleanup (tempCleanupApart); what it cannot remove, or gives up, the next
// sweep takes.
class OurTempFolder {
public:
    OurTempFolder() = default;
    // Made as tempWorkApart's work, and raising as it does; not valid where
    // the system refused it (error() says why).
    static OurTempFolder make(const QString& kind, bool honourCancel, const std::atomic<bool>* giveUp = nullptr);
    ~OurTempFolder() { remove(); }
    OurTempFolder(OurTempFolder&& other) noexcept;
    OurTempFolder& operator=(OurTempFolder&& other) noexcept;
    OurTempFolder(const OurTempFolder&) = delete;
    OurTempFolder& operator=(const OurTempFolder&) = delete;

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

} // namespace lo
