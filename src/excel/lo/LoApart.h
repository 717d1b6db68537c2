#pragma once
// Work on the user's files that a share that stopped answering could hold
// for ever, done in a process of its own: a copy of this one (the looks at
// a path: an executable of their own, see lookApart). A thread held in the
// kernel by such a share cannot be ended, and a program cannot end before
// all its threads have; a process held there is merely left behind, so the
// program still ends whenever the user quits it.
//
// The work runs in the copy alone, which has none of the program's open
// files (its windows' connection included) and ends once the work returns:
// it touches files through the system's calls (or Qt's file classes) only,
// takes no lock another thread may hold, raises nothing, and gives 0 or an
// error number of its choosing. It reports its progress (bytes, steps)
// through the counter; when that stands still for `stallMs` the work is
// taken as stuck. The caller waits as for a call to the server: the windows'
// events handled, Cancel answered when honoured.
#include "FileAccess.h"
#include "LoCall.h"

#include <atomic>
#include <functional>
#include <optional>

#include <sys/types.h>

namespace lo {

// What becomes of work that is taken as stuck or cancelled: ended, the
// moment the kernel lets it go (it changes nothing after its caller gave it
// up), or left to finish by itself (a removal that is as welcome late).
enum class LeftWork { Ended, Finishes };

struct ApartResult {
    FileWork outcome = FileWork::Done;
    int error = 0; // what the work gave, when it Failed
    // The last progress the work told, as the wait ended: how far it went.
    // Work given up goes on, for as long as the kernel holds it, or to its
    // end when left to finish.
    quint64 progress = 0;
    // The work's process (none where it could not be made): once given up,
    // it stands for as long as the kernel holds it or its work goes on.
    pid_t pid = -1;
};

// With the Cancel honoured, `cancelEnds` (when given) says from the work's
// progress whether a Cancel pressed ends the wait yet: until it does, the
// work is waited for, the stall bound still watching it. Work on the user's
// files that the share may hold once given up (a rename left to finish, a
// sync) names the path it holds in `heldAt`: later looks there are waited
// for as lookWait says. `giveUp`, set by another thread (the program's end,
// a start that goes on without this work), ends the wait as a Cancel does.
ApartResult fileWorkApart(const std::function<int(std::atomic<quint64>& progress)>& work, int stallMs,
                          bool honourCancel, LeftWork left,
                          const std::function<bool(quint64 progress)>& cancelEnds = {}, const QString& heldAt = {},
                          const std::atomic<bool>* giveUp = nullptr);

// How work at a path is waited for (see pathWorkApart).
struct PathWait {
    bool honourCancel = true;
    LeftWork left = LeftWork::Ended;
    int stallMs = -1; // the program's stall time where < 0
    // Behind a held look, the stall time lookWait counts from that look's
    // start (`stallMs` where < 0): 0 gives the work a moment only, as for a
    // cleanup, which is as welcome late.
    int heldStallMs = -1;
    const std::atomic<bool>* giveUp = nullptr; // as fileWorkApart's
};

// Work on the user's `path` done apart as a look at it is: its links walked
// first in the same process, then waited for as heldVerdict says from the
// held looks the path as reached waits behind; given up, it is ended (or
// left to finish, as `how` says) and remembered as held at the path its
// walk reached.
ApartResult pathWorkApart(const QString& path, const std::function<int(std::atomic<quint64>& progress)>& work,
                          const PathWait& how = {});

// A look at the user's file or folder (platform::lookAtPath) made apart,
// bounded by the stall time, a Cancel honoured: its outcome tells a share
// that stopped answering (Stuck) and a Cancel. A look given up is
// remembered, at the path it reaches (see heldMountPoints), while the
// kernel holds it; a later one walks its path first and is waited for as
// heldVerdict says, walk and look in one process. Its process is not a
// copy of this one but the small executable made for it
// (platform::pathLookProgram), which shares none of the program's memory:
// a command makes a dozen looks, and a copy's page tables, and its
// copy-on-write for as long as a share holds it, cost the program's own
// thread most on a busy machine. Where that executable cannot be started,
// a copy of this one makes the look.
platform::PathLook lookApart(const QString& path);
// The folder made with every missing folder above it
// (platform::makeFolderPath), apart in the same way.
platform::PathLook makeFolderApart(const QString& path);

} // namespace lo
