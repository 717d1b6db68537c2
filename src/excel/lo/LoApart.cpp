#include "LoApart.h"

#include "LoLeftProcesses.h"
#include "LoMounts.h"
#include "LoSharedMemory.h"
#include "LoWait.h"
#include "LoWorkProcess.h"
#include "PathCalls.h"
#include "Progress.h"
#include "RunLooks.h"
#include "SpecialFolders.h"
#include "Utils.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace lo {

namespace {

// How long work is waited for before the windows' events are handled.
constexpr qint64 kQuickMs = 20;

// Where work given up is remembered as held: the path as given (none where
// empty), and the path it reaches where that is known already.
struct HeldPlace {
    QString path;
    std::optional<QString> reached;
};

QString reachedNow(const QString& path);

// How work is waited for while looks are held (see heldVerdict), asked at
// each look at it; none: as a server is.
using HeldRule = std::function<HeldVerdict(const Started& started, qint64 t, bool runnable)>;

HeldRule heldFor(int heldMs)
{
    return [heldMs](const Started&, qint64 t, bool runnable) { return heldVerdict(t, runnable, heldMs, true); };
}

// The path a walk reached (`walked`, as the kernel gave it); `orElse` where
// none was told.
QString reachedPath(const QByteArray& walked, const QString& orElse)
{
    return walked.isEmpty() ? orElse : QDir::cleanPath(QFile::decodeName(walked));
}

// The process of work given up, ended (the moment the kernel lets it go)
// or left to finish as `left` says, and remembered as held at `heldAt` from
// `since` where given: at the path its walk reached where it made one.
void leaveGivenUp(const Started& started, LeftWork left, const HeldPlace& heldAt,
                  std::chrono::steady_clock::time_point since)
{
    if (left == LeftWork::Ended)
        ::kill(started.pid, SIGKILL);
    leave(started.pid);
    if (heldAt.path.isEmpty())
        return;
    // What the walk reached before the share held it stands for the path:
    // the share holds the next walk there too.
    const QString reached = started.walk ? reachedPath(started.walk().reached, heldAt.path)
                            : heldAt.reached ? *heldAt.reached
                                             : reachedNow(heldAt.path);
    fileHeld({reached, started.pid, since});
}

// The wait for one piece of work apart, from its start to its outcome, in
// the steps each look at it takes: the caller's give-up, the user's Cancel,
// the held looks' verdict, and the stall bound.
class ApartWait {
public:
    // `clock` runs from the work's start, for every bound of its wait.
    ApartWait(const Started& started, const QElapsedTimer& clock, const StallBounds& bounds, bool honourCancel,
              const HeldRule& held, const std::function<bool(quint64 progress)>& cancelEnds,
              const std::atomic<bool>* giveUp)
        : m_started(started), m_clock(clock), m_bounds(bounds), m_honourCancel(honourCancel), m_held(held),
          m_cancelEnds(cancelEnds), m_giveUp(giveUp), m_asServer(!held)
    {
    }

    // Waits until the work ends or is given up.
    void wait()
    {
        // Quick work is waited for as it is, without the windows' events.
        while (!endedNow() && m_clock.elapsed() < kQuickMs) {
            take();
            ::usleep(1000);
        }
        if (!m_ended)
            waitUntil([this] { return over(); }, -1, CallRunner::Cancel::Ignored, 10);
        m_unseen.reset();
    }

    // What came of the work; given up, its process is ended or left as
    // `left` says, and remembered as held at `heldAt` from `since`, unless
    // the caller gave it up (it goes on without it; that says nothing of
    // the share).
    ApartResult outcome(LeftWork left, const HeldPlace& heldAt, std::chrono::steady_clock::time_point since) const
    {
        ApartResult r;
        if (m_ended) {
            // Ended before it handed its answer over (killed from outside,
            // or its output refused): it failed, and says no more than that.
            const std::optional<int> answer = m_started.answer();
            r.outcome = answer == 0 ? FileWork::Done : FileWork::Failed;
            r.error = answer.value_or(platform::kNoAnswer);
        } else {
            r.outcome = m_cancelled ? FileWork::Cancelled : FileWork::Stuck;
            leaveGivenUp(m_started, left, m_givenUpByCaller ? HeldPlace{} : heldAt, since);
        }
        r.progress = m_started.progress();
        r.pid = m_started.pid;
        return r;
    }

private:
    // Whether the process has ended (and been reaped).
    bool endedNow()
    {
        int status = 0;
        m_ended = m_ended || ::waitpid(m_started.pid, &status, WNOHANG) == m_started.pid;
        return m_ended;
    }
    // What the work handed over so far is taken in, so that it never waits
    // on a full pipe.
    void take() const
    {
        if (m_started.take)
            m_started.take();
    }

    bool over()
    {
        take();
        if (endedNow())
            return true;
        if (m_giveUp && m_giveUp->load()) {
            m_cancelled = m_givenUpByCaller = true;
            return true;
        }
        if (cancelledByUser()) {
            m_cancelled = true;
            return true;
        }
        const qint64 t = m_clock.elapsed();
        const ProcessSample p = sampleProcess(m_started.pid);
        if (!m_asServer) {
            if (const std::optional<bool> decided = heldSays(t, p))
                return *decided;
        }
        return stalled(t, p);
    }

    // A Cancel pressed is the wait's end, whatever bound the same look
    // would find passed (the windows' events held back on a busy machine
    // bring both at once); but not where the work's progress says it must
    // be waited for.
    bool cancelledByUser() const
    {
        return m_honourCancel && Progress::form().Cancelled()
               && (!m_cancelEnds || m_cancelEnds(m_started.progress()));
    }

    // While looks are held, the held rule decides: over, or not yet; none
    // where it hands the work to the stall bound, as a server's.
    std::optional<bool> heldSays(qint64 t, const ProcessSample& p)
    {
        // A look asleep on a saturated machine may be waiting for the
        // share's own server, itself waiting for a processor.
        switch (m_held(m_started, t, p.state == 'R' || machineSaturated())) {
        case HeldVerdict::GiveUp:
            return true;
        case HeldVerdict::WaitUnseen:
            // Work told within a moment or so whatever comes (behind a
            // held look) is told without the progress form, the windows'
            // events handled all the same: a command's looks on such a
            // share follow one another, and waits with no events would
            // together freeze the windows past the form's moment.
            if (!m_unseen && onWindowsThread())
                m_unseen.emplace();
            return false;
        case HeldVerdict::Wait:
            m_unseen.reset();
            return false;
        case HeldVerdict::AsServer:
            m_asServer = true;
            m_unseen.reset();
            return std::nullopt;
        }
        return std::nullopt;
    }

    // The process is judged as a server is: its progress is its work, and
    // while it waits for the disk or for a processor (a saturated machine)
    // it is not stuck, up to the waiting bound.
    bool stalled(qint64 t, const ProcessSample& p)
    {
        GroupLook look;
        look.atMs = t;
        look.group.processes = p.exists ? 1 : 0;
        look.group.allStopped = p.state == 'T' || p.state == 't';
        look.group.waitingOnMachine = p.state == 'R' || p.state == 'D';
        look.group.ioBytes = m_started.progress();
        m_track = observe(m_track, look);
        return judge(m_track, look.atMs, m_bounds) != StallVerdict::Going;
    }

    const Started& m_started;
    const QElapsedTimer m_clock;
    const StallBounds m_bounds;
    const bool m_honourCancel;
    const HeldRule& m_held;
    const std::function<bool(quint64 progress)>& m_cancelEnds;
    const std::atomic<bool>* const m_giveUp;
    StallTrack m_track;
    bool m_asServer;
    bool m_ended = false; // the process has ended (and been reaped)
    bool m_cancelled = false;
    bool m_givenUpByCaller = false;
    std::optional<RunLooks::FormHeldBack> m_unseen;
};

// Work given up whose process the kernel may still hold, remembered as held
// at `heldAt` from `since`, at the path its walk reached where it made one;
// not where it was given up by `giveUp`, which says the caller goes on
// without it, not that it is held. While looks are held it is waited for as
// `held` says.
ApartResult workApart(const std::function<Started()>& start, const StallBounds& bounds, bool honourCancel,
                      LeftWork left, const HeldRule& held, const std::function<bool(quint64 progress)>& cancelEnds,
                      const HeldPlace& heldAt, const std::atomic<bool>* giveUp = nullptr)
{
    // Work given up before it began is not begun.
    if (giveUp && giveUp->load())
        return {FileWork::Cancelled};
    // One moment, the work's start, for every bound of its wait.
    const auto since = std::chrono::steady_clock::now();
    QElapsedTimer clock;
    clock.start();
    reapLeft();
    const Started started = start();
    if (started.pid < 0)
        return {FileWork::Failed, started.error};
    ApartWait wait(started, clock, bounds, honourCancel, held, cancelEnds, giveUp);
    wait.wait();
    return wait.outcome(left, heldAt, since);
}

} // namespace

ApartResult fileWorkApart(const std::function<int(std::atomic<quint64>& progress)>& work, int stallMs,
                          bool honourCancel, LeftWork left, const std::function<bool(quint64 progress)>& cancelEnds,
                          const QString& heldAt, const std::atomic<bool>* giveUp)
{
    return workApart([&] { return forkWork(work); }, {stallMs, 3 * stallMs}, honourCancel, left, {}, cancelEnds,
                     {heldAt.isEmpty() ? heldAt : Utils::AbsolutePath(heldAt), std::nullopt}, giveUp);
}

namespace {

QStringList heldPaths(const std::vector<HeldLook>& held)
{
    QStringList paths;
    for (const HeldLook& h : held)
        paths << h.path;
    return paths;
}

// The path `path` reaches, walked apart as a look is (platform::reachPath),
// so that a file system that stopped answering holds the walk and not the
// program, asking nothing at or below the mount points `held`: given a
// moment, longer while the walk is runnable; then what it reached by then.
// The path as given where no walk could be made.
QString reachedApart(const QString& path, const QByteArrayList& held)
{
    const WalkFirst walk{QFile::encodeName(path), held};
    // What the walk told, read once its wait ended, whatever ended it.
    std::function<Walk()> walked;
    workApart(
        [&] {
            Started s;
            if (const QString program = platform::pathLookProgram(); !program.isEmpty())
                s = spawnReach(QFile::encodeName(program), walk);
            if (s.pid < 0)
                s = forkWork([](std::atomic<quint64>&) { return 0; }, walk);
            walked = s.walk;
            return s;
        },
        {kHeldLookMs, kHeldRunnableMs}, false, LeftWork::Ended, heldFor(kHeldLookMs), {}, {});
    return reachedPath(walked ? walked().reached : QByteArray(), path);
}

// The path `path` reaches now, asking none of the file systems that hold
// the looks held now.
QString reachedNow(const QString& path)
{
    return reachedApart(path, heldMountPoints(heldPaths(heldNow()), mountInfoNow()));
}

// Work on the user's `path`, started by `start` with the walk of the path's
// links to make first, waited for as a look is, as `how` says: while looks
// are held, the walk and the work under one bound (heldVerdict), decided by
// the path as the walk reaches it.
ApartResult pathApart(const QString& path, const std::function<Started(const WalkFirst&)>& start,
                      const PathWait& how = {})
{
    const auto began = std::chrono::steady_clock::now();
    const QString where = Utils::AbsolutePath(path);
    const std::vector<HeldLook> held = heldNow();
    const QByteArray mountInfo = held.empty() ? QByteArray() : mountInfoNow();
    // Made with no look held too: a look given up is remembered at the path
    // its walk reached, with no walk of its own to wait for then.
    const WalkFirst walk{QFile::encodeName(where), heldMountPoints(heldPaths(held), mountInfo)};
    const int stallMs = how.stallMs < 0 ? stallTimeoutMs() : how.stallMs;
    const int heldStallMs = how.heldStallMs < 0 ? stallMs : how.heldStallMs;
    HeldRule rule;
    if (!held.empty())
        rule = [&, at = QString(), heldMs = std::optional<int>()](const Started& s, qint64 t,
                                                                   bool runnable) mutable {
            const Walk w = s.walk ? s.walk() : Walk{{}, true};
            if (const QString reached = reachedPath(w.reached, where); reached != at) {
                at = reached;
                heldMs = heldMsBehind(at, held, mountInfo, began, heldStallMs);
            }
            return heldVerdict(t, runnable, heldMs, w.done);
        };
    return workApart([&] { return start(walk); }, {stallMs, 3 * stallMs}, how.honourCancel, how.left, rule, {},
                     {where, std::nullopt}, how.giveUp);
}

} // namespace

ApartResult pathWorkApart(const QString& path, const std::function<int(std::atomic<quint64>& progress)>& work,
                          const PathWait& how)
{
    return pathApart(path, [&](const WalkFirst& walk) { return forkWork(work, walk); }, how);
}

namespace {

// `call` made apart, by the executable made for it, or where that cannot be
// started, in a copy of this process; what it found handed back.
platform::PathLook pathLookApart(const QString& path, platform::PathCall call)
{
    using Outcome = platform::PathLook::Outcome;
    const QByteArray name = QFile::encodeName(path);
    static_assert(std::is_trivially_copyable_v<platform::PathLook>);
    const std::shared_ptr<platform::PathLook> found = makeShared<platform::PathLook>();
    if (!found)
        return {Outcome::Failed, errno};
    const ApartResult r = pathApart(path, [&](const WalkFirst& walk) {
        if (const QString program = platform::pathLookProgram(); !program.isEmpty()) {
            Started spawned = spawnPathCall(QFile::encodeName(program), call, name, walk, found.get());
            if (spawned.pid > 0)
                return spawned;
        }
        return forkWork(
            [&](std::atomic<quint64>&) {
                *found = platform::runPathCall(call, name.constData());
                return 0;
            },
            walk);
    });
    platform::PathLook look;
    switch (r.outcome) {
    case FileWork::Done:
        look = *found;
        break;
    case FileWork::Failed: // the look's process could not be made, or was killed
        look = {Outcome::Failed, r.error};
        break;
    case FileWork::Stuck:
        look.outcome = Outcome::Stuck;
        break;
    case FileWork::Cancelled:
        look.outcome = Outcome::Cancelled;
        break;
    }
    return look;
}

} // namespace

platform::PathLook lookApart(const QString& path)
{
    return pathLookApart(path, platform::PathCall::Look);
}

platform::PathLook makeFolderApart(const QString& path)
{
    return pathLookApart(path, platform::PathCall::MakeFolder);
}

} // namespace lo
