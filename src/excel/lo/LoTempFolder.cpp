/*
 * Finds the temporary folder from the environment without asking the file system, builds the
 * errors that name it, and runs work there through pathWorkApart. A stalled or cancelled outcome
 * is turned into a thrown error, after noting what the abandoned work may have left.
 */
#include "LoTempFolder.h"

#include "LoGivenUp.h"
#include "PathCalls.h"
#include "Progress.h"

#include <QDir>

namespace lo {

namespace {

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
    // An unset or empty TMPDIR falls back to /tmp, and a relative one is made absolute against the
    // working directory. cleanPath then drops dots and doubled slashes as text only, so
    // "tmp/../x//" becomes "<cwd>/x".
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
    // The note must be made before passOnGivenUp throws, because control does not come back here
    // afterwards. It is passed the pid of the process that was given up.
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

} // namespace lo
