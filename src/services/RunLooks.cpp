#include "RunLooks.h"

#include "Format.h"
#include "Progress.h"
#include "Utils.h"
#include "zyUIL.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

namespace RunLooks {

namespace {

// The progress form's line of a look that goes on.
constexpr int kWaitingText = 1164;
// How often a look whose form is held back asks again whether it still is.
constexpr int kHeldBackLookMs = 20;

// What stands for the rest of the command: the outcomes by path, the user's
// Cancel, which ends every look after it, whose the progress form is, and
// the command's start, from which the form's moment counts.
struct Kept {
    QHash<QString, platform::PathLook> byPath;
    bool cancelled = false;
    enum class FormUp { None, Looks, Run } form = FormUp::None;
    QElapsedTimer since;
};
std::optional<Kept> g_kept;
int g_heldBack = 0; // the FormHeldBack standing

bool standsForCommand(const platform::PathLook& found)
{
    using Outcome = platform::PathLook::Outcome;
    return found.outcome == Outcome::Stuck || found.outcome == Outcome::Cancelled;
}

// `work` at `path` as one of the command's looks: a kept outcome given back
// at once; the form raised once it goes on a moment, where no form is up; an
// outcome the share did not answer kept.
platform::PathLook watched(const QString& path, const QString& label,
                           const std::function<platform::PathLook()>& work)
{
    if (!g_kept)
        return work();
    using Outcome = platform::PathLook::Outcome;
    if (g_kept->cancelled)
        return {Outcome::Cancelled, 0};
    const QString k = Utils::AbsolutePath(path);
    if (const auto kept = g_kept->byPath.constFind(k); kept != g_kept->byPath.cend())
        return *kept;
    // The look waits handling the windows' events, so the timer fires
    // meanwhile; the form's Cancel ends the wait.
    QTimer slow;
    slow.setSingleShot(true);
    QObject::connect(&slow, &QTimer::timeout, &slow, [&] {
        if (!g_kept || g_kept->form == Kept::FormUp::Run)
            return;
        // Held back while the look may yet be told at once: should it go on
        // once that is over, the form comes then.
        if (g_heldBack > 0 && g_kept->since.elapsed() < kHeldBackMs) {
            slow.start(kHeldBackLookMs);
            return;
        }
        if (g_kept->form == Kept::FormUp::None) {
            Progress::ShowOperation(UIT(252), 0);
            g_kept->form = Kept::FormUp::Looks;
        }
        Progress::form().AddLine(Utils::Format(UIT(kWaitingText), {label}));
    });
    slow.start(g_kept->form == Kept::FormUp::None ? formDueInMs(g_kept->since.elapsed()) : kSlowLookMs);
    platform::PathLook found = work();
    slow.stop();
    // A Cancel pressed as the look answered is the user's all the same.
    if (g_kept && g_kept->form == Kept::FormUp::Looks && Progress::form().Cancelled())
        found.outcome = Outcome::Cancelled;
    if (standsForCommand(found) && g_kept) {
        g_kept->byPath.insert(k, found);
        g_kept->cancelled = g_kept->cancelled || found.outcome == Outcome::Cancelled;
    }
    return found;
}

} // namespace

int formDueInMs(qint64 commandMs)
{
    return int(std::clamp<qint64>(kSlowLookMs - commandMs, 0, kSlowLookMs));
}

FormHeldBack::FormHeldBack()
{
    ++g_heldBack;
}

FormHeldBack::~FormHeldBack()
{
    --g_heldBack;
}

Scope::Scope() : m_outer(!g_kept)
{
    if (m_outer) {
        g_kept.emplace();
        g_kept->since.start();
    }
}

Scope::~Scope()
{
    if (!m_outer)
        return;
    giveWay();
    g_kept.reset();
}

platform::PathLook look(const QString& path, const QString& label)
{
    return watched(path, label, [&] { return platform::fileAccess().look(path); });
}

platform::PathLook makeFolder(const QString& path, const QString& label)
{
    return watched(path, label, [&] { return platform::fileAccess().makeFolder(path); });
}

bool isLocked(const QString& file, const QString& label)
{
    using Outcome = platform::PathLook::Outcome;
    // The access's answer and raises, carried as a look's outcome.
    bool locked = false;
    std::string unanswered = "The file system stopped answering.";
    const platform::PathLook found = watched(file, label, [&] {
        platform::PathLook r;
        try {
            locked = platform::fileAccess().isLocked(file);
        } catch (const platform::FileNotAnswering& e) {
            unanswered = e.what();
            r.outcome = Outcome::Stuck;
        } catch (const OperationAborted&) {
            r.outcome = Outcome::Cancelled;
        }
        return r;
    });
    if (found.outcome == Outcome::Cancelled)
        throw OperationAborted();
    if (found.outcome == Outcome::Stuck)
        throw platform::FileNotAnswering(unanswered);
    return locked;
}

bool Cancelled()
{
    return g_kept && g_kept->cancelled;
}

void runForm(bool up)
{
    if (!g_kept)
        return;
    // A Cancel pressed on the looks' form is kept: the run's form clears it.
    if (up && g_kept->form == Kept::FormUp::Looks && Progress::form().Cancelled())
        g_kept->cancelled = true;
    g_kept->form = up ? Kept::FormUp::Run : Kept::FormUp::None;
}

void giveWay()
{
    if (!g_kept || g_kept->form != Kept::FormUp::Looks)
        return;
    if (Progress::form().Cancelled())
        g_kept->cancelled = true;
    g_kept->form = Kept::FormUp::None;
    Progress::CloseOperation();
}

} // namespace RunLooks
