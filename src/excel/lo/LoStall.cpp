/*
 * Folds the looks at the server's process group, oldest first, into a track of when work, and when
 * work or a wait on the machine, was last seen, then judges the time since each against its bound.
 */
#include "LoStall.h"

namespace lo {

StallTrack observe(StallTrack track, const GroupLook& look)
{
    const GroupSample& now = look.group;
    // The first look counts as work. Changed counters in a group that is all stopped do not.
    const bool worked = !track.started || look.ownSideWorking
                        || (!now.allStopped && (now.cpuTicks != track.last.cpuTicks || now.ioBytes != track.last.ioBytes));
    if (worked)
        track.workedAtMs = look.atMs;
    // A wait on the machine moves only busyAtMs, so it can end as Late but never as Hung.
    if (worked || (!now.allStopped && now.waitingOnMachine))
        track.busyAtMs = look.atMs;
    track.started = true;
    track.last = now;
    return track;
}

StallVerdict judge(const StallTrack& track, qint64 nowMs, const StallBounds& bounds)
{
    if (!track.started)
        return StallVerdict::Going;
    // Hung is checked before Late: with idleMs 10000 and busyAtMs 0, a look at 10000 is Hung.
    if (nowMs - track.busyAtMs >= bounds.idleMs)
        return StallVerdict::Hung;
    if (bounds.waitMs >= 0 && nowMs - track.workedAtMs >= bounds.waitMs)
        return StallVerdict::Late;
    return StallVerdict::Going;
}

StallVerdict judgeLooks(const std::vector<GroupLook>& looks, const StallBounds& bounds)
{
    StallTrack track;
    for (const GroupLook& look : looks)
        track = observe(track, look);
    return looks.empty() ? StallVerdict::Going : judge(track, looks.back().atMs, bounds);
}

} // namespace lo
