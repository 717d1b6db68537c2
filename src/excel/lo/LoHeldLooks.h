#pragma once
// How work on a path is waited for while looks given up are still held by
// their shares: a pure rule, from the held looks, the path the work's walk
// reached and the time, to the wait's verdict.
#include "LoStall.h"
#include "RunLooks.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

#include <sys/types.h>

namespace lo {

// How a look at a path is waited for while an earlier look on its share
// (see waitsBehind), given up, is still held there (`heldForMs` since that
// look began; < 0: none is). None held: as a server is, by `bounds`. One
// held: the share's silence is bounded once, from the held look's start:
// the look is given what is left of one stall time, and a moment at least,
// enough for a share that answers again; then given up whatever the machine
// does (`heldMs` from its own start), as its waits are the share's: a disk
// wait behind the held lookup is no sign of a busy machine, and a share
// silent that long is not waited on longer for one. A moment is over before
// the progress form would come: the look is told without it.
struct LookWait {
    StallBounds bounds;
    int heldMs = -1; // < 0: none held
};
LookWait lookWait(qint64 heldForMs, int stallMs);

// How long a look is given on a share that has held a look for the stall
// time: a sound share answers within it, and it is over before the progress
// form's moment, so that the form does not come for it only to give way to
// its message at once.
constexpr int kHeldLookMs = RunLooks::kSlowLookMs / 2;
// How long such a look is given while its process has not yet reached the
// share (runnable: a busy machine has not let it run), or while the machine
// is saturated (the share's own server may not have run): not held by the
// share, it may still answer. One made early in a command is told before
// the command's looks bring the form whatever holds it back.
constexpr int kHeldRunnableMs = 2 * RunLooks::kSlowLookMs;
static_assert(kHeldRunnableMs + RunLooks::kSlowLookMs <= RunLooks::kHeldBackMs);

// What a wait for work on a path makes of it `t` ms from its start while
// looks are held: waited for (with or without the progress form), given up,
// or from here waited for as a server is.
enum class HeldVerdict { Wait, WaitUnseen, GiveUp, AsServer };
// The work walks its path's links first, asking nothing of the held
// shares, then works, in one process and under one bound from its start:
// `heldMs` (lookWait) where the path as reached so far waits behind a held
// look, none where it does not; `walked`: the walk ended; `runnable`: its
// process waits for a processor, or the machine is saturated (see
// kHeldRunnableMs). Behind one it is
// given `heldMs`, longer only while `runnable`, up to kHeldRunnableMs, and
// told without the form where that is under the form's moment. Behind none
// once walked it is waited for as a server is; a walk still going after a
// moment (longer while runnable) is held elsewhere than on a held share, and
// is waited for so too. Till then the form is held back: the walk may yet
// reach a held share.
HeldVerdict heldVerdict(qint64 t, bool runnable, std::optional<int> heldMs, bool walked);

// A look given up whose process the kernel still holds: the share still
// holds its request, made at `path` (as its walk reached it) from `since`.
struct HeldLook {
    QString path;
    pid_t pid = 0;
    std::chrono::steady_clock::time_point since;
};

// How long a look at `path` (as reached) is given behind the held looks
// `held` (lookWait, counted from the one held longest) from `began`, its
// start; none where it waits behind none (waitsBehind, by `mountInfo`).
std::optional<int> heldMsBehind(const QString& path, const std::vector<HeldLook>& held, const QByteArray& mountInfo,
                                std::chrono::steady_clock::time_point began, int stallMs);

} // namespace lo
