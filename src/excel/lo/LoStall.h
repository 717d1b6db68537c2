#pragma once
// What the watch of a call makes of the looks it takes at the server's
// process group. Work (processor time used, bytes read or written) is
// progress. A group that waits on the machine, runnable but not given a
// processor (R) or waiting for the disk (D), is not hung, however long
// neither shows: a loaded machine holds a working server so for tens of
// seconds. Only a group stopped by a signal, or asleep with no work, for the
// idle bound is hung; one that waits on the machine with no work at all for
// the waiting bound is given up as late.
#include <QtGlobal>

#include <vector>

namespace lo {

// What the watch reads of a whole process group: a server started through a
// launcher (a shell script, a distribution's wrapper) does its work in a
// child while the process we spawned waits for it.
struct GroupSample {
    int processes = 0;       // in the group, zombies left out
    bool allStopped = false; // every one of them stopped by a signal
    // A thread of a process that is not stopped runs or waits to run (R), or
    // waits for the disk (D).
    bool waitingOnMachine = false;
    quint64 cpuTicks = 0; // user + system time, children waited for included
    quint64 ioBytes = 0;  // bytes read and written through any file, the same
};

// One look: when it was taken (any steady clock) and what it saw.
struct GroupLook {
    qint64 atMs = 0;
    GroupSample group;
    // Our side of the call still takes in a long reply: the server waits on us.
    bool ownSideWorking = false;
};

struct StallBounds {
    int idleMs = 0; // stopped, or asleep with no work
    int waitMs = -1; // waiting on the machine with no work; < 0: no bound of its own
};

enum class StallVerdict { Going, Hung, Late };

// What the looks so far come to, kept from look to look.
struct StallTrack {
    bool started = false;
    GroupSample last;
    qint64 workedAtMs = 0; // the last look that saw work (the first look counts)
    qint64 busyAtMs = 0;   // the last look that saw work or a wait on the machine
};

StallTrack observe(StallTrack track, const GroupLook& look);
StallVerdict judge(const StallTrack& track, qint64 nowMs, const StallBounds& bounds);
// The looks taken so far, oldest first, judged as at the last.
StallVerdict judgeLooks(const std::vector<GroupLook>& looks, const StallBounds& bounds);

} // namespace lo
