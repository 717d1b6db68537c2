#pragma once
// Carries out the placement rule's fit of a fixed-size form (About,
// Options; FormPlaceRule::ResizedAbout and CentredOn, on the monitor the
// rule names): the window's client is sized and moved so that its frame
// lands where the rule says. The frame is known once the window has been shown; before that
// it counts as none.
#include <QSize>

class QWidget;

namespace FixedFormPlace {

// Its minimum client size cut to the work area of the monitor it stands
// on, centred where it was; standing on another monitor than its owner,
// centred on the owner's.
void Fit(QWidget* w, const QSize& minClient);
// Fitted, then centred on the work area of its owner's monitor (the
// primary's when it has none).
void Centre(QWidget* w, const QSize& minClient);

} // namespace FixedFormPlace
