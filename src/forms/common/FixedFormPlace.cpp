#include "FixedFormPlace.h"

#include "FixedFormFit.h"
#include "FrameExtra.h"
#include "PlaceRules.h"
#include "WindowOwner.h"
#include "WorkArea.h"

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
    const FixedFormFit fit = FitFixedForm(minClient + frame, w->frameGeometry(), wa);
    placeFrame(w, fit.topLeft, (fit.size - frame).expandedTo(QSize(0, 0)));
}

void centreOn(QWidget* w, const QSize& minClient, const QRect& wa)
{
    // Onto that monitor first, so the fit is to its work area.
    if (platform::workAreaOf(w->frameGeometry()) != wa)
        placeFrame(w, wa.topLeft(), w->size());
    fitTo(w, minClient, wa);
    const QSize outer = w->frameGeometry().size();
    placeFrame(w, PlaceRules::CentredInside(outer, wa), w->size());
}
} // namespace

void Fit(QWidget* w, const QSize& minClient)
{
    const QRect at = platform::workAreaOf(w->frameGeometry());
    // Opened for an owner on another monitor, it goes over to that one.
    if (WindowOwner::OwnerFor(w) && at != WindowOwner::OwnerWorkAreaLogical(w))
        return centreOn(w, minClient, WindowOwner::OwnerWorkAreaLogical(w));
    fitTo(w, minClient, at);
}

void Centre(QWidget* w, const QSize& minClient)
{
    centreOn(w, minClient, WindowOwner::OwnerWorkAreaLogical(w));
}

} // namespace FixedFormPlace
