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
#include "LoStall.h"
#include "RunLooks.h"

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

// Whether a look at `path` waits behind a held look at `heldPath` (both
// absolute, clean, and as the kernel reaches them: see heldMountPoints): a
// share that holds one request holds the next (the kernel takes the lookups
// of a folder in turn, and one held in a folder holds every look below it),
// so any look on the same file system does: at or below a mount of its
// device (`major:minor`) in `mountInfo` (the text of /proc/self/mountinfo),
// the mount taken by its point alone (the deepest that is the path or a
// folder above it), so that the share is asked nothing. With no mount told,
// the held path alone.
bool waitsBehind(const QString& path, const QString& heldPath, const QByteArray& mountInfo);

// The mount points (`mountInfo`, the text of /proc/self/mountinfo) of the
// file systems that hold the looks held at `heldPaths` (see waitsBehind):
// every mount of one of their devices, a bind of one of its folders too.
// A look's path is taken as the kernel reaches it, its links followed
// (platform::reachPath), without asking anything at or below one of them:
// a share behind a link is held as the share.
QByteArrayList heldMountPoints(const QStringList& heldPaths, const QByteArray& mountInfo);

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

// Looks at the user's folders, apart in the same way, while the caller goes
// on with its own work (the server writing into them): `look` runs in the
// copy again and again, a millisecond apart, until stop(), and keeps what it
// finds in `found`, memory both share. stop() waits for the copy only as
// long as a look takes: one the share holds is ended, the moment the kernel
// lets it go, and not waited for.
class LooksApart {
public:
    LooksApart(const std::function<void(std::atomic<qint64>& found)>& look, qint64 initial);
    ~LooksApart() { stop(); }
    LooksApart(const LooksApart&) = delete;
    LooksApart& operator=(const LooksApart&) = delete;
    // What the looks found; `initial` when none could be made.
    qint64 stop();

private:
    struct Shared;
    Shared* m_shared = nullptr;
    pid_t m_pid = -1;
    qint64 m_found;
};

} // namespace lo
