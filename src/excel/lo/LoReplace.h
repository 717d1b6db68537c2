#pragma once
// The end of a safe save, where the Output File is replaced: the written copy
// made durable, then renamed over the Output File and its folder made
// durable in turn, each stage in a process of its own (LoApart.h). A Cancel
// or the stall bound may end the wait at any point, and a share may hold the
// rename and make it land after its process was killed (a process asleep in
// the kernel finishes its call): what the save reports must be what the
// Output File then is, so how far the work went decides it, here alone.
#include "LoCall.h"

#include <QtGlobal>

namespace lo {

// How far the replace went, as its process told (through its progress).
enum class ReplaceStep : quint64 {
    NotBegun = 0, // the rename not asked for yet
    Renaming = 1, // asked for: until it returns, it may land at any time
    Renamed = 2,  // the Output File is the new one; its folder being synced
};

// Where the save's end stands: a stage under way, or the save's outcome.
enum class SaveEnd {
    MakingDurable, // the copy's contents to the disk
    Replacing,     // the rename, then the folder's sync
    // The Output File as it was:
    Cancelled,
    FolderStuck, // the folder stopped answering
    NotDurable,  // the copy could not be made durable (the system's reason)
    NotReplaced, // the rename failed (the system's reason)
    // The Output File is the new one:
    Saved,
    SavedFolderNotDurable, // its folder could not be synced (the system's reason)
    // Either, as the share decides: given up while the rename was under way.
    Held,
};

// How a stage's wait ended.
struct StageEnd {
    FileWork outcome = FileWork::Done;
    int error = 0; // Failed: what the stage gave (an error number)
    ReplaceStep reached = ReplaceStep::NotBegun;
    bool cancelPending = false; // a Cancel pressed and not taken yet
};

// Where the save stands once the stage of `at` has ended as `end`; an
// outcome stays as it is. A Cancel that cannot end the stage yet leaves it
// where it is: a rename asked for is waited for, to its answer or to the
// stall bound, so that the save tells what became of the Output File.
SaveEnd nextEnd(SaveEnd at, const StageEnd& end);

// Whether a Cancel pressed while the stage of `at` has reached `reached`
// ends its wait (nextEnd's answer, asked before the wait ends).
bool cancelEndsStage(SaveEnd at, ReplaceStep reached);

} // namespace lo
