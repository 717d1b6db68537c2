#include "FixedFormPlace.h"

#include "FixedFormFit.h"
#include "FrameExtra.h"
#include "PlaceRules.h"
#include "WindowOwner.h"
#include "WorkArea.h"
#include "X11Frame.h"

#include <QEvent>
#include <QTimer>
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

namespace {
class SizeKeeper : public QObject {
public:
    explicit SizeKeeper(QWidget* w) : QObject(w), m_form(w) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The toolkit has the new monitor before the geometry it reports
        // there: the size is looked at once both are in.
        if (o == m_form && e->type() == QEvent::ScreenChangeInternal && !m_queued) {
            m_queued = true;
            QMetaObject::invokeMethod(this, [this] { check(); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(o, e);
    }

private:
    void check()
    {
        m_queued = false;
        QWidget* w = m_form;
        const QSize fixed = w->minimumSize();
        // The program's own move kept the size.
        if (!w->isVisible() || fixed != w->maximumSize() || w->size() == fixed)
            return;
        // Under the user's hand it follows the pointer: fitted once dropped.
        if (X11Frame::PointerButtonHeld()) {
            m_queued = true;
            QTimer::singleShot(50, this, [this] { check(); });
            return;
        }
        // Sized again, the frame stays where it was dropped, on that monitor.
        const QPoint inset = w->geometry().topLeft() - w->frameGeometry().topLeft();
        const QSize frame = w->frameGeometry().size() - w->size() + fixed;
        const QRect kept = PlaceRules::KeptInside(QRect(w->frameGeometry().topLeft(), frame),
                                                  platform::workAreaOf(w->frameGeometry()));
        w->setGeometry(QRect(kept.topLeft() + inset, fixed));
    }

    QWidget* m_form;
    bool m_queued = false;
};
} // namespace

void KeepSize(QWidget* w)
{
    new SizeKeeper(w);
}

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
