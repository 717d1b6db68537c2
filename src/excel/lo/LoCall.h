#pragma once
// Calls to the spreadsheet server, run off the calling thread. The bridge to
// the server is thread-safe, so each call runs on a worker thread of the
// server's own while the caller waits in a local event loop: the windows keep
// repainting and the progress form's Cancel keeps answering. While a call is
// outstanding the server is watched: Cancel ends its process group (the call
// returns with the bridge's disposed error and the run unwinds with the
// silent abort), and a server that makes no progress for the stall time
// (stopped, or asleep, using no CPU time and reading and writing nothing
// anywhere in its process group) is ended and reported as not answering.
// One that waits on a busy machine (runnable, or waiting for the disk) is
// not hung: it is given the waiting time, and ended after it with no work at
// all as not answering in time (see LoStall.h).
// Honest long work keeps the server's CPU busy and is never cut off.
#include "LoStall.h"

#include <QString>

#include <sys/types.h>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace lo {

// How long a server may make no progress while a call is outstanding before
// it is taken as hung: the setter's value when set (tests), else the
// environment's ZOL_LO_STALL_MS, else 30 seconds.
int stallTimeoutMs();
void setStallTimeoutMs(int ms); // 0 restores the default
// How long a server that waits on the machine (see LoStall.h) may do no work
// at all during a call before it is given up as late: three stall times.
int waitingTimeoutMs();

// How long a server that is starting (its connection not up yet) may stand
// stopped, or asleep using no processor time and reading and writing
// nothing, before it is taken as hung. A start is work from end to end: a
// server held back by a loaded machine waits on it (runnable, or for the
// disk) and keeps the start's own bound however slowly it goes.
constexpr int kStartIdleMs = 5000;

// What the watch reads of a process.
struct ProcessSample {
    bool exists = false;
    char state = '?';     // R running, S sleeping, D disk wait, T stopped, Z zombie, ...
    pid_t group = 0;       // its process group
    quint64 cpuTicks = 0;  // user + system time, its own
    quint64 childTicks = 0; // user + system time of its children waited for
    quint64 startTime = 0; // clock ticks after boot: with the id, names the process for good
    quint64 flags = 0;     // the kernel's flags for it (PF_EXITING: on its way out)
};
ProcessSample sampleProcess(pid_t pid);
// Whether more threads are ready to run than there are `processors`, as
// `loadAvg` (the text of /proc/loadavg, the reader itself among the ready)
// tells: a server of the machine's own, a share's daemon among them, may
// then be waiting for a processor rather than not answering.
bool saturated(const char* loadAvg, int processors);
// The same of this machine now, the processors this process may use.
bool machineSaturated();
// The bytes a process has written so far, through any file (its pipes
// included); -1 when that cannot be read.
qint64 bytesWritten(pid_t pid);
// Whether the caller runs on the window's thread, whose waits handle the
// windows' events.
bool onWindowsThread();
// What the watch reads of a whole process group (see GroupSample): every
// process of the machine is looked at to find its members.
GroupSample sampleGroup(pid_t group);
// Whether a thread of a process of the group waits in the kernel where not
// even SIGKILL reaches it (state D: a file system that stopped answering).
bool heldInKernel(pid_t group);
// Whether a process has ended: for a child of ours, once it can be waited for
// (all its threads gone; it is left unreaped); for another, once it is gone
// or a zombie.
bool processEnded(pid_t pid);

// A process named for good: once a process has been reaped its id may be
// given to another, never with the same start time.
struct ProcessTag {
    pid_t pid = -1;
    quint64 startTime = 0;
};
// The tag of a process that exists, a zombie included; none (pid -1) otherwise.
ProcessTag tagProcess(pid_t pid);
// Whether the process a tag names has ended: gone, a zombie, or its id now
// names another process.
bool processEnded(const ProcessTag& process);

// What became of work on the user's files (or on the folders around them)
// that a share that stopped answering could hold for ever: Done when it
// returned, Failed when it raised, Stuck when its progress stood still for the
// stall time, Cancelled on the progress form's Cancel when honoured.
enum class FileWork { Done, Failed, Stuck, Cancelled };

class CallRunner {
public:
    CallRunner();
    ~CallRunner(); // waits for a call still running (the server is ended by then)
    CallRunner(const CallRunner&) = delete;
    CallRunner& operator=(const CallRunner&) = delete;

    enum class Cancel { Honoured, Ignored };
    // What the watch takes as progress: processor time used, or bytes read
    // or written, anywhere in the server's process group (see sampleGroup),
    // unless all of it stands stopped. A call: that, or our side still taking
    // in a long reply; stalled after the stall time, late after the waiting
    // time. A start: the server's work alone, as our side only looks for the
    // server's connection meanwhile; stalled after kStartIdleMs, and late at
    // the start's own bound. A group waiting on the machine is not stalled.
    enum class Watch { Call, Start };
    // Why the last call was cut short, if it was: the server made no
    // progress (Stalled), did not answer within `answerWithinMs` or, waiting
    // on the machine, did no work for the waiting time (Overran), Cancel was
    // pressed, or the give-up flag was set (GivenUp).
    enum class Verdict { None, Stalled, Overran, Cancelled, GivenUp };

    // Runs `call` on the worker while this thread waits, and passes on what
    // it raised. `server` is the process group watched (none when <= 0). A
    // cancel raises OperationAborted, a hung server XLError (NoAnswer), one
    // that overran XLError (NoAnswerInTime), each once the server is ended
    // and the call has returned. A call made while
    // another is outstanding (from an event handler of the wait) is refused
    // as Busy.
    // A server ended by the watch or a cancel that cannot die (a thread held
    // in the kernel by a file system that stopped answering) is let go within
    // about half a second; one that is only slow to die (a busy machine)
    // within ten seconds. The call raises as above, the worker is left blocked
    // in it with its own copy of the call, and every later call raises
    // NoAnswer at once.
    // `answerWithinMs` (>= 0) bounds the whole call, progress or not: for a
    // request a sound server answers at once, so that a server that does not
    // is given up in that time, not after the stall time.
    // The give-up flag (see setGiveUp) set meanwhile ends the server as a
    // cancel does, and raises OperationAborted.
    void run(pid_t server, const std::function<void()>& call, Cancel cancel = Cancel::Honoured,
             int answerWithinMs = -1, Watch watch = Watch::Call);
    // Whether a server was let go that way.
    bool abandoned() const { return m_abandoned; }
    Verdict lastVerdict() const { return m_verdict; }
    // A flag another thread sets to give up the calls of this runner (a
    // start in the background that is no longer wanted); none when null.
    // It must outlive the calls made while it is set.
    void setGiveUp(const std::atomic<bool>* flag) { m_giveUp = flag; }
    // The server's state when the watch or a cancel ended it ('D': waiting
    // for a file system).
    char stateAtVerdict() const { return m_stateAtVerdict; }

    template <class F>
    auto operator()(pid_t server, F&& f, Cancel cancel = Cancel::Honoured, int answerWithinMs = -1,
                    Watch watch = Watch::Call) -> decltype(f())
    {
        using R = decltype(f());
        if constexpr (std::is_void_v<R>) {
            run(server, std::function<void()>(std::forward<F>(f)), cancel, answerWithinMs, watch);
        } else {
            // Where a call let go would still put what it returns.
            auto result = std::make_shared<std::optional<R>>();
            run(server, [result, &f] { result->emplace(f()); }, cancel, answerWithinMs, watch);
            return std::move(**result);
        }
    }

private:
    struct Worker;
    std::unique_ptr<Worker> w;
    bool m_abandoned = false;
    char m_stateAtVerdict = '?';
    Verdict m_verdict = Verdict::None;
    const std::atomic<bool>* m_giveUp = nullptr;
};

} // namespace lo
