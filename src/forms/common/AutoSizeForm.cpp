#include "AutoSizeForm.h"

#include "FramePlace.h"
#include "Glyphs.h"
#include "ScreenPixels.h"
#include "WorkArea.h"
#include "zyUP.h"
#include "zyWM.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QWindowStateChangeEvent>

TAutoSizeForm::TAutoSizeForm(QWidget* owner, int wmIndex, PrefGetter pref, PrefSetter setPref)
    // A window of its own that stays above the form that owns it, not above
    // other programs.
    : QDialog(owner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                         | Qt::WindowCloseButtonHint | Qt::WindowTitleHint)
    , m_wmIndex(wmIndex)
    , m_pref(pref)
    , m_setPref(setPref)
{
    setSizeGripEnabled(false);
    m_sbtnAutoSize = NewBBtn(this, "SBtn_AutoSize", -1);
    m_sbtnAutoSize->setCheckable(true);
    connect(m_sbtnAutoSize, &QPushButton::clicked, this, &TAutoSizeForm::SBtn_AutoSizeClick);
    // Sized before its frame was known, the form fits again with the real
    // one (and again when the frame changes, as after a restore).
    Place().onDecorated = [this] {
        // The frame where it was put (a record carried across scales with a
        // frame counted on decided again for the real one); Auto Size fits
        // from there in the same request, so no client area of the old
        // thickness's size is ever asked for on the way.
        FramePlace& place = Place();
        const QRect wanted = place.Redecided().value_or(place.Asked());
        if (m_sbtnAutoSize->isEnabled() && m_sbtnAutoSize->isChecked()) {
            m_fitFrom = wanted;
            AutoSize();
            m_fitFrom = QRect();
        } else {
            ByCode([&] { PlaceFrame(wanted); });
        }
    };
    // Dropped on a monitor of another scale: the program's fit, not the
    // user's sizing against Auto Size.
    Place().onScaleChanged = [this](const QRect& frame) { ByCode([&] { PlaceFrame(frame); }); };
}

QPushButton* TAutoSizeForm::NewBBtn(QWidget* panel, const char* name, int glyph)
{
    auto* b = new QPushButton(panel);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setDefault(false);
    if (glyph >= 0) {
        b->setIcon(QIcon(Glyphs::Button16(glyph)));
        b->setIconSize(QSize(16, 16));
    }
    return b;
}

TzyWM& TAutoSizeForm::Record() const
{
    return WMs->getItems(m_wmIndex);
}

FramePlace& TAutoSizeForm::Place() const
{
    return FramePlace::Of(const_cast<TAutoSizeForm*>(this));
}

void TAutoSizeForm::SetAutoSizeDown(bool down)
{
    m_updating = true;
    m_sbtnAutoSize->setChecked(down);
    m_updating = false;
}

void TAutoSizeForm::InitPlacement(int defaultWidth, int defaultHeight)
{
    TzyWM& wm = Record();
    // The record holds the frame's bounds, in the screen's pixels.
    const QSize dflt = platform::toScreen(QSize(defaultWidth, defaultHeight), devicePixelRatioF());
    wm.SetDefaultHeight(dflt.height());
    wm.SetDefaultWidth(dflt.width());
    ByCode([&] { Place().ApplyRecord(wm); });
    WMs->SaveItem(m_wmIndex);
    SetAutoSizeDown(UP && (*UP.*m_pref)());
}

void TAutoSizeForm::CentreOnWorkArea(const QRect& wa)
{
    const QSize outer = Place().Outer(size());
    ByCode([&] { PlaceFrame(FormPlaceRule::CentredOn(outer, wa)); });
}

void TAutoSizeForm::ActivatePlacement()
{
    TzyWM& wm = Record();
    FramePlace& place = Place();
    // A maximise that waits for the window manager's frame counts already.
    if ((isMaximized() || place.MaximisePending()) && wm.WindowSize() == 0) {
        place.CancelMaximise();
        ByCode([&] { setWindowState(windowState() & ~Qt::WindowMaximized); });
        CentreOnWorkArea(place.WorkArea());
    }
    // Made before its owner was on the screen, a form with no place of its
    // own yet goes over to its owner's monitor, centred there.
    if (!wm.HasPosition() && !wm.FormPositionReset() && !isMaximized() && !place.MaximisePending()
        && place.AwayFromOwner())
        ByCode([&] { place.ApplyRecord(wm, false); });
    m_sbtnAutoSize->setEnabled(!isMaximized() && !place.MaximisePending());
    SetAutoSizeDown(UP && (*UP.*m_pref)());
    if (m_sbtnAutoSize->isEnabled() && m_sbtnAutoSize->isChecked())
        AutoSize();
    if (wm.FormPositionReset()) {
        // The places were reset: on the primary monitor, as at a first start.
        ByCode([&] { place.ApplyRecord(wm, false); });
        WMs->SaveItem(m_wmIndex);
    }
}

void TAutoSizeForm::StorePlacement()
{
    Place().StoreRecord(Record());
    WMs->SaveItem(m_wmIndex);
    if (UP) {
        (*UP.*m_setPref)(m_sbtnAutoSize->isChecked());
        UP->Save();
    }
}

void TAutoSizeForm::SetMinClientSize(const QSize& min)
{
    ByCode([&] { setMinimumSize(min); });
    m_autoWidth = min.width();
    m_autoHeight = min.height();
}

void TAutoSizeForm::FitClientSize(const QSize& wanted)
{
    // Restored from maximised, the window may still stand at its maximised
    // bounds: the fit starts from where the form was before.
    const FramePlace& place = Place();
    const QRect from = m_fitFrom.isValid()       ? m_fitFrom
        : m_restoring && place.LastNormal().isValid() ? place.LastNormal()
                                                       : place.Frame();
    // In the screen's pixels, as the frame is.
    const FormPlaceRule::Fitted r = FormPlaceRule::FitToContent(from, place.Outer(wanted), place.Outer(minimumSize()),
                                                               FramePlace::WorkAreaOf(from));
    const QSize client = place.InnerLogical(r.frame.size());
    const QSize min = place.InnerLogical(r.minimum);
    ByCode([&] {
        if (min.width() < minimumWidth() || min.height() < minimumHeight())
            setMinimumSize(min.boundedTo(minimumSize()));
        PlaceFrame(r.frame);
    });
    m_autoWidth = client.width();
    m_autoHeight = client.height();
}

void TAutoSizeForm::PlaceFrame(const QRect& frame)
{
    Place().Set(frame);
}

void TAutoSizeForm::SBtn_AutoSizeClick()
{
    if (m_updating)
        return;
    if (m_sbtnAutoSize->isChecked())
        AutoSize();
}

void TAutoSizeForm::UserSizing()
{
    SetAutoSizeDown(false);
    if (UP) {
        (*UP.*m_setPref)(false);
        UP->Save();
    }
}

void TAutoSizeForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        if (QPushButton* close = CloseButton(); close && close->isVisible() && close->isEnabled())
            close->click();
        e->accept();
        return;
    }
    // Enter presses no button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TAutoSizeForm::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange)
        return;
    const auto old = static_cast<QWindowStateChangeEvent*>(e)->oldState();
    if (isMaximized()) {
        m_sbtnAutoSize->setEnabled(false);
    } else if (old & Qt::WindowMaximized) {
        m_sbtnAutoSize->setEnabled(true);
        m_restoring = true;
        if (m_sbtnAutoSize->isChecked())
            AutoSize();
        else
            ByCode([&] { Place().RestoreNormal(); });
        m_restoring = false;
    }
}

void TAutoSizeForm::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    AlignBBtns();
    // Only the user dragging a border sizes the form against Auto Size: the
    // window manager framing the form, or answering late under load, does not.
    if (!m_codeGeometry && isVisible() && !isMaximized() && !isMinimized() && Place().UserSized())
        UserSizing();
}

void TAutoSizeForm::moveEvent(QMoveEvent* e)
{
    QDialog::moveEvent(e);
    const FramePlace& place = Place();
    if (m_codeGeometry || !isVisible() || isMaximized() || isMinimized() || !place.Settled() || place.OwnPosition())
        return;
    // Only the user's own drag weighs against Auto Size (the frame keeper
    // keeps where the form stands in the normal state).
    if (!place.UserMoved() || !m_sbtnAutoSize->isChecked())
        return;
    if (width() < m_autoWidth || height() < m_autoHeight)
        SetAutoSizeDown(false);
}

void TAutoSizeForm::done(int r)
{
    if (isVisible())
        FormCloseQuery();
    QDialog::done(r);
}

void TAutoSizeForm::closeEvent(QCloseEvent* e)
{
    // The close box closes as the Close button does.
    e->accept();
    if (isVisible())
        done(11);
}
