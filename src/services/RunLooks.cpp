#include "RunLooks.h"

#include "Format.h"
#include "Progress.h"
#include "zyUIL.h"

#include <QDir>
#include <QHash>
#include <QTimer>

#include <optional>

namespace RunLooks {

namespace {

// How long a look may go on before the progress form comes up for it: a
// moment, so that a sound disk never shows it.
constexpr int kSlowLookMs = 250;

// The outcomes that stand for the rest of the command, by path.
std::optional<QHash<QString, platform::PathLook>> g_kept;

QString key(const QString& path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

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
    const QString k = key(path);
    if (const auto kept = g_kept->constFind(k); kept != g_kept->cend())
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
    const platform::PathLook found = platform::fileAccess().look(path);
    slow.stop();
    // Gone again before the questions or the report that follow.
    if (shown)
        Progress::CloseOperation();
    if (standsForCommand(found) && g_kept)
        g_kept->insert(k, found);
    return found;
}

} // namespace RunLooks
