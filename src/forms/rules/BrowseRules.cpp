/*
 * Chooses the row a browse list preselects for the current value, with no widget involved.
 */
#include "BrowseRules.h"

#include "Utils.h"

namespace BrowseRules {

int PreselectRow(const QStringList& items, const QString& current, bool trimmed)
{
    const auto key = [trimmed](const QString& s) { return Utils::AsciiUpper(trimmed ? Utils::Trim(s) : s); };
    const QString wanted = key(current);
    int row = -1;
    // The loop does not stop at a match, so the last equal entry wins.
    for (int i = 0; i < items.size(); ++i)
        if (key(items[i]) == wanted)
            row = i;
    if (row < 0 && !items.isEmpty())
        row = 0;
    return row;
}

} // namespace BrowseRules
