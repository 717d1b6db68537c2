#pragma once
// Work on the user's files that a share that stopped answering could hold
// for ever, done in a process of its own: a copy of this one. A thread held
// in the kernel by such a share cannot be ended, and a program cannot end
// before all its threads have; a process held there is merely left behind,
// so the program still ends whenever the user quits it.
//
// The work runs in the copy alone, which has none of the program's open
// files (its windows' connection included) and ends once the work returns:
// it touches files through the system's calls (or Qt's file classes) only,
// takes no lock another thread may hold, raises nothing, and gives 0 or an
// error number of its choosing. It reports its progress (bytes, steps)
// through the counter; when that stands still for `stallMs` the work is
// taken as stuck. The caller waits as for a call to the server: the windows'
// events handled, Cancel answered when honoured.
#include "LoCall.h"

#include <atomic>
#include <functional>

namespace lo {

// What becomes of work that is taken as stuck or cancelled: ended, the
// moment the kernel lets it go (it changes nothing after its caller gave it
// up), or left to finish by itself (a removal that is as welcome late).
enum class LeftWork { Ended, Finishes };

struct ApartResult {
    FileWork outcome = FileWork::Done;
    int error = 0; // what the work gave, when it Failed
};

ApartResult fileWorkApart(const std::function<int(std::atomic<quint64>& progress)>& work, int stallMs,
                          bool honourCancel, LeftWork left);

} // namespace lo
