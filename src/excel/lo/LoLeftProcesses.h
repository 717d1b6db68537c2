#pragma once
// The processes of work apart that were given up and left to the kernel or
// to their work: reaped once ended, so that none stands as a zombie for
// long; and among them the looks a share still holds.
#include "LoHeldLooks.h"

#include <vector>

#include <sys/types.h>

namespace lo {

// Reaps those of `children` (of this process) that have ended, and drops
// them; one already reaped elsewhere is dropped too.
void reapEnded(std::vector<pid_t>& children);

// Reaps the processes left that have ended, and forgets the looks they held.
void reapLeft();
// A process left to its work, among those reaped once ended; and reaped the
// moment it ends where the program's events are handled (elsewhere the next
// work apart reaps it), so that none stands as a zombie meanwhile.
void leave(pid_t pid);

// The looks held now, those whose process ended forgotten first.
std::vector<HeldLook> heldNow();
// A look given up whose process (left, see leave) the share holds.
void fileHeld(const HeldLook& look);

} // namespace lo
