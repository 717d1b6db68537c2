#include "LoReplace.h"

#include "PathCalls.h"

#include <cerrno>

namespace lo {

namespace {

SaveEnd afterMakingDurable(const StageEnd& end)
{
    switch (end.outcome) {
    case FileWork::Done:
        // Nothing is replaced yet: a Cancel pressed meanwhile is still taken.
        return end.cancelPending ? SaveEnd::Cancelled : SaveEnd::Replacing;
    case FileWork::Failed:
        return SaveEnd::NotDurable;
    case FileWork::Stuck:
        return SaveEnd::FolderStuck;
    case FileWork::Cancelled:
        return SaveEnd::Cancelled;
    }
    return SaveEnd::NotDurable;
}

// Once the rename is asked for, a Cancel no longer decides: the replace's
// own outcome does, or, where the bound gave it up, that it may go either
// way. On a disk that answers the rename takes milliseconds, and a Cancel
// waits for it; only a share that holds it past the bound is told as one
// that stopped answering.
SaveEnd afterReplacing(const StageEnd& end)
{
    const bool renamed = end.reached == ReplaceStep::Renamed;
    switch (end.outcome) {
    case FileWork::Done:
        return SaveEnd::Saved;
    case FileWork::Failed:
        if (renamed)
            return SaveEnd::SavedFolderNotDurable;
        // A rename broken off (or its process killed from outside) may have
        // been done by the share all the same.
        if (end.reached == ReplaceStep::Renaming && (end.error == EINTR || end.error == platform::kNoAnswer))
            return SaveEnd::Held;
        return SaveEnd::NotReplaced;
    case FileWork::Stuck:
        // Given up, the process is left to finish: a rename not returned yet
        // (or not yet asked for) lands whenever the share lets it.
        return renamed ? SaveEnd::Saved : SaveEnd::Held;
    case FileWork::Cancelled:
        // The Output File is the new one, its folder's sync left to finish;
        // before that, the rename is still waited for.
        return renamed ? SaveEnd::Saved : SaveEnd::Replacing;
    }
    return SaveEnd::Held;
}

} // namespace

SaveEnd nextEnd(SaveEnd at, const StageEnd& end)
{
    switch (at) {
    case SaveEnd::MakingDurable:
        return afterMakingDurable(end);
    case SaveEnd::Replacing:
        return afterReplacing(end);
    default:
        return at;
    }
}

bool cancelEndsStage(SaveEnd at, ReplaceStep reached)
{
    return nextEnd(at, {FileWork::Cancelled, 0, reached, true}) != at;
}

} // namespace lo
