#include "FixedFormPlace.h"

#include "FrameExtra.h"
#include "FramePlace.h"

#include <QWidget>

namespace FixedFormPlace {
namespace {
// Moves the window so its frame's top-left corner is `frameTopLeft`.
void placeFrame(QWidget* w, const QPoint& frameTopLeft, const QSize& client)
{
    const QPoint inset = w->geometry().topLeft() - w->frameGeometry().topLeft();
    w->setFixedSize(client);
    w->setGeometry(QRect(frameTopLeft + inset, client));
}

void fitTo(QWidget* w, const QSize& minClient, const QRect& wa)
{
    const QSize frame = FrameExtraLogical(w);
    const QRect to = FormPlaceRule::ResizedAbout(w->frameGeometry(), minClient + frame, wa);
    placeFrame(w, to.topLeft(), (to.size() - frame).expandedTo(QSize(0, 0)));
}

void centreOn(QWidget* w, const QSize& minClient, const QRect& wa)
{
    // Onto that monitor first, so the fit is to its work area.
    if (FramePlace::WorkAreaLogicalOf(w) != wa)
        placeFrame(w, wa.topLeft(), w->size());
    fitTo(w, minClient, wa);
    placeFrame(w, FormPlaceRule::CentredOn(w->frameGeometry().size(), wa).topLeft(), w->size());
}
} // namespace

void Fit(QWidget* w, const QSize& minClient)
{
    // Opened for an owner on another monitor, it goes over to that one.
    if (FramePlace::Of(w).AwayFromOwner())
        return centreOn(w, minClient, FramePlace::OwnerWorkAreaLogical(w));
    fitTo(w, minClient, FramePlace::WorkAreaLogicalOf(w));
}

void Centre(QWidget* w, const QSize& minClient)
{
    centreOn(w, minClient, FramePlace::OwnerWorkAreaLogical(w));
}

} // namespace FixedFormPlace
