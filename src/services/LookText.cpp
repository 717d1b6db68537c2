/*
 * Builds three-paragraph share messages: a sentence with the label, the name alone, then a closing
 * line.
 */
#include "LookText.h"

#include "Format.h"
#include "PathCalls.h"

namespace LookText {

QStringList notAnswering(const QString& label, const QString& name)
{
    return {Utils::Format(QStringLiteral("The following %s stopped answering."), {label}), name,
            Utils::Format(QStringLiteral("The %s may be on a share that is not available."), {label})};
}

QStringList unreadable(const QString& label, const QString& name, int error)
{
    // The system's reason for `error`, decoded from the local encoding, with a period added.
    return {Utils::Format(QStringLiteral("The following %s cannot be read."), {label}), name,
            QString::fromLocal8Bit(platform::failureReason(error)) + QLatin1Char('.')};
}

} // namespace LookText
