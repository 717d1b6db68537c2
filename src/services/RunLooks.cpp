#include "RunLooks.h"

#include "Format.h"
#include "Progress.h"
#include "Utils.h"
#include "zyUIL.h"

#include <QHash>
#include <QTimer>

#include <optional>

namespace RunLooks {

namespace {

// How long a look may go on before the progress form comes up for it: a
// moment, so that a sound disk never shows it.
constexpr int kSlowLookMs = 250;

// What stands for the rest of the command: the outcomes by path, and the
// user's Cancel, which ends every look after it.
struct Kept {
    QHash<QString, platform::PathLook> byPath;
    bool cancelled = false;
};
std::optional<Kept> g_kept;

bool standsForCommand(const platform::PathLook& found)
{
    using Outcome = platform::PathLook::Outcome;
    return found.outcome == Outcome::Stuck || found.outcome == Outcome::Cancelled;
}

} // namespace

Scope::Scope() : m_outer(!g_kept)
{
    if (m_outer)
        g_kept.emplace();
}

Scope::~Scope()
{
    if (m_outer)
        g_kept.reset();
}

platform::PathLook look(const QString& path, const QString& label, Form form)
{
    if (!g_kept)
        return platform::fileAccess().look(path);
    using Outcome = platform::PathLook::Outcome;
    if (g_kept->cancelled)
        return {Outcome::Cancelled, 0};
    const QString k = Utils::AbsolutePath(path);
    if (const auto kept = g_kept->byPath.constFind(k); kept != g_kept->byPath.cend())
        return *kept;
    // The look waits handling the windows' events, so the timer fires
    // meanwhile; the form's Cancel ends the wait.
    QTimer slow;
    bool shown = false;
    if (form == Form::Raise) {
        slow.setSingleShot(true);
        QObject::connect(&slow, &QTimer::timeout, &slow, [&] {
            Progress::ShowOperation(UIT(252), 0);
            Progress::form().AddLine(
                Utils::Format(QStringLiteral("Waiting for the %s to answer..."), {label}));
            shown = true;
        });
        slow.start(kSlowLookMs);
    }
    platform::PathLook found = platform::fileAccess().look(path);
    slow.stop();
    // A Cancel pressed as the look answered is the user's all the same: the
    // form's closing would clear it.
    if (shown && Progress::form().Cancelled())
        found.outcome = Outcome::Cancelled;
    // Gone again before the questions or the report that follow.
    if (shown)
        Progress::CloseOperation();
    if (standsForCommand(found) && g_kept) {
        g_kept->byPath.insert(k, found);
        g_kept->cancelled = g_kept->cancelled || found.outcome == Outcome::Cancelled;
    }
    return found;
}

} // namespace RunLooks
