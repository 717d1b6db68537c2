#include "LoSpare.h"

#include "LoTempFolder.h"
#include "LoProfile.h"
#include "LoWait.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>
#include <thread>

namespace lo {

namespace {

// Profiles whose servers were let go while they still stood.
struct HeldByLetGo {
    std::mutex mutex;
    std::vector<std::pair<ProcessTag, ProfileHold>> held;

    void prune()
    {
        std::lock_guard lock(mutex);
        std::erase_if(held, [](const auto& h) { return processEnded(h.first); });
    }
};

HeldByLetGo& heldByLetGo()
{
    static HeldByLetGo h;
    return h;
}

} // namespace

void ProfileHold::releaseWhenEnded(ProfileHold hold, ProcessTag server)
{
    // A kill is carried out in milliseconds unless the kernel holds the
    // process; that one keeps its profile (the wait is short: a quit or a
    // new start waits on it).
    waitUntil([&] { return processEnded(server); }, 200, CallRunner::Cancel::Ignored, 5);
    if (processEnded(server)) {
        // A profile of its own is a folder of hundreds of files.
        besideWindows([freed = std::move(hold)]() mutable { freed = {}; });
        return;
    }
    auto& h = heldByLetGo();
    std::lock_guard lock(h.mutex);
    h.held.emplace_back(server, std::move(hold));
}

void endServer(std::unique_ptr<Office>& office, ProfileHold& profile)
{
    const ProcessTag server = office ? office->standing() : ProcessTag{};
    office.reset(); // kills what still runs, or lets it go
    ProfileHold::releaseWhenEnded(std::exchange(profile, {}), server);
}

StartedOffice& StartedOffice::operator=(StartedOffice&& other)
{
    if (this != &other) {
        end();
        profile = std::move(other.profile);
        office = std::move(other.office);
    }
    return *this;
}

ProfileHold ProfileHold::choose(const QString& profileDir)
{
    // Two persistent folders serve a running server and the spare beside it;
    // a second server on one profile would hand its work over to the first.
    ProfileHold h;
    QDir().mkpath(QFileInfo(profileDir).absolutePath());
    for (const QString& dir : {profileDir, profileDir + QStringLiteral("-2")}) {
        auto lock = std::make_unique<QLockFile>(dir + QStringLiteral(".lock"));
        // A lock left by a program that died frees the folder, not a server
        // of that program still standing on it.
        if (lock->tryLock(0) && !profileInUse(dir)) {
            h.dir = dir;
            h.lock = std::move(lock);
            return h;
        }
    }
    return h;
}

ProfileHold ProfileHold::acquire(const QString& profileDir, bool honourCancel, const std::atomic<bool>* giveUp)
{
    // The look at every process's command line waits on any process busy
    // with its memory (a server starting, or one killed giving it back), and
    // the profiles freed meanwhile are removed: both beside the window's
    // thread, with the windows alive. A temporary one is made apart, from
    // here, where its wait answers the caller's Cancel.
    ProfileHold h = besideWindows([&profileDir] {
        heldByLetGo().prune();
        return choose(profileDir);
    });
    if (!h.dir.isEmpty())
        return h;
    h.temp = OurTempFolder::make(QStringLiteral("profile"), honourCancel, giveUp);
    if (!h.temp.isValid())
        throw tempFolderRefused(h.temp.error());
    h.dir = h.temp.path();
    return h;
}

bool SpareKeeper::enabledByDefault()
{
    return qEnvironmentVariable("ZOL_SPARE_SERVER") != QLatin1String("0");
}

struct SpareKeeper::State {
    enum Phase { Idle, Wanted, Starting, Ready, Failed };

    OfficeOptions options;
    std::mutex mutex;
    std::condition_variable changed;
    Phase phase = Idle;
    bool stop = false;
    bool finished = false; // the keeper's thread has left run()
    // Gives up the start under way (see Office::start): set at the keeper's
    // end, or by a take() that waited for the start's whole bound.
    std::atomic<bool> abandon{false};
    StartedOffice spare;
    std::thread worker;

    bool settled() const { return phase != Wanted && phase != Starting; }

    void run()
    {
        std::unique_lock lock(mutex);
        const auto leave = qScopeGuard([&] {
            finished = true;
            changed.notify_all();
        });
        for (;;) {
            changed.wait(lock, [&] { return stop || phase == Wanted; });
            if (stop)
                return;
            phase = Starting;
            abandon = false;
            lock.unlock();
            StartedOffice s;
            bool ok = true;
            try {
                s.profile = ProfileHold::acquire(options.profileDir, false, &abandon);
                OfficeOptions o = options;
                o.profileDir = s.profile.dir;
                o.abandon = &abandon;
                s.office = std::make_unique<Office>(o);
                s.office->start();
            } catch (...) {
                ok = false; // start() has ended the process, or let it go
                s.end();
            }
            lock.lock();
            if (ok)
                spare = std::move(s);
            phase = ok ? Ready : Failed;
            changed.notify_all();
        }
    }
};

SpareKeeper::SpareKeeper(OfficeOptions options) : d(std::make_shared<State>())
{
    d->options = std::move(options);
    d->worker = std::thread([state = d] { state->run(); });
}

void SpareKeeper::beginEnd()
{
    std::lock_guard lock(d->mutex);
    d->stop = true;
    d->abandon = true;
    d->changed.notify_all();
}

SpareKeeper::~SpareKeeper()
{
    beginEnd();
    std::unique_lock lock(d->mutex);
    const bool finished = d->changed.wait_for(lock, std::chrono::milliseconds(kEndMs), [&] { return d->finished; });
    StartedOffice spare = std::exchange(d->spare, {});
    lock.unlock();
    if (finished)
        d->worker.join();
    else
        d->worker.detach();
    spare.end();
}

void SpareKeeper::prepare()
{
    std::lock_guard lock(d->mutex);
    if (d->phase == State::Idle || d->phase == State::Failed) {
        d->phase = State::Wanted;
        d->changed.notify_all();
    }
}

StartedOffice SpareKeeper::take()
{
    // A start under way is waited for as calls are: the windows stay alive
    // and Cancel answers at once (the spare goes on starting for a later
    // start). The start gives up a server that stops making progress, as a
    // call does, or that does not answer within its bound, and then settles
    // as failed; this wait holds to that bound too, whatever holds the start.
    const auto settled = [&] {
        std::lock_guard lock(d->mutex);
        return d->settled();
    };
    if (!waitUntil(settled, d->options.connectTimeoutMs, CallRunner::Cancel::Honoured)) {
        {
            std::lock_guard lock(d->mutex);
            if (!d->settled())
                d->abandon = true;
        }
        waitUntil(settled, kEndMs, CallRunner::Cancel::Ignored);
    }
    std::unique_lock lock(d->mutex);
    if (!d->settled())
        return {}; // still ending: it settles as failed by itself
    StartedOffice s = std::exchange(d->spare, {});
    d->phase = State::Idle;
    lock.unlock();
    // A spare that was ready answers in milliseconds; one that does not in
    // a few seconds (stopped, or hung while it waited) is not waited for
    // as long as a server at work would be: it is ended (or let go and put
    // on record when it cannot die) and the caller starts a fresh server.
    // A Cancel meanwhile ends it the same way, as `s` goes.
    if (s.office && !s.office->answers(CallRunner::Cancel::Honoured, kAnswerMs)) {
        s.end();
        return {};
    }
    return s;
}

int SpareKeeper::readyPid()
{
    std::lock_guard lock(d->mutex);
    return d->phase == State::Ready && d->spare.office && d->spare.office->running() ? int(d->spare.office->pid())
                                                                                     : -1;
}

bool SpareKeeper::waitReady(int ms)
{
    std::unique_lock lock(d->mutex);
    d->changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return d->settled(); });
    return d->phase == State::Ready;
}

} // namespace lo
