#pragma once
// The browse dialogs' logic that needs no widget: which row a current value
// preselects. Where Auto Size and Auto Align put a dialog is the placement
// rule's (FormPlaceRule::FitToContent and Aligned).
#include <QStringList>

namespace BrowseRules {

// The row `current` selects: the last entry equal to it ignoring the case of
// a..z (both trimmed first when `trimmed`), else row 0 of a list that is not
// empty; -1 for an empty list.
int PreselectRow(const QStringList& items, const QString& current, bool trimmed);

} // namespace BrowseRules
