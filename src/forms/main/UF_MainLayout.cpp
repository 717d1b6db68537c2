// Sizes from the font's metrics, the minimum size and the fit to the work
// area. The frame's relations (the Process button 8 pixels from the right,
// the panels' heights) are held by layouts; the pages lay out their own
// contents the same way, so a resize needs no arithmetic of its own.
#include "UF_Main.h"

#include "FramePlace.h"
#include "FormMetrics.h"
#include "HeadingPanel.h"
#include "ScreenPixels.h"
#include "UF_MainFilter.h"
#include "UF_MainMap.h"
#include "WorkArea.h"
#include "zyAD.h"
#include "zyGrid.h"
#include "zyWM.h"

#include <QComboBox>
#include <QLayout>
#include <algorithm>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

void TUF_Main::SetupSizes()
{
    BBtn_Process->setFixedSize(FormMetrics::Scaled(80), FormMetrics::BBtnHeight());
    // The panel: the button and 12 pixels (6 above, 6 below, the top line
    // included in the upper six).
    Pnl_Main_BBtn->setFixedHeight(BBtn_Process->height() + 12);
    if (QLayout* l = Pnl_Main_BBtn->layout())
        if (auto* row = l->itemAt(1) ? l->itemAt(1)->layout() : nullptr)
            row->setContentsMargins(0, 6 - Bvl_Main_BBtn->sizeHint().height(), 8, 6);
    for (HeadingPanel* p : findChildren<HeadingPanel*>())
        p->UpdateSizes();
    for (TzyGrid* g : {Map->SG_DSM, Filter->SG_DSF}) {
        g->setHeaderHeight(FontHeight + 8);
        g->setDefaultRowHeight(FontHeight + 11);
    }
    // The in-grid lists sit inside their row: 3 pixels under its top, clear
    // of the line to the next row.
    for (QComboBox* cb : {Filter->DDL_DSF_AndFlag, Filter->DDL_DSF_FilterOperator})
        cb->setFixedHeight(Filter->SG_DSF->DefaultRowHeight() - 4);
}

void TUF_Main::SetupPositions()
{
    ArrangeRight(false);
}

void TUF_Main::ArrangeRight(bool /*resizeEdits*/)
{
    // The Process button's place and the right-hand column of the pages
    // follow from their layouts; only a pending re-layout is forced here so
    // the positions are current when a caller reads them.
    if (QLayout* l = Pnl_Main_BBtn->layout())
        l->activate();
}

void TUF_Main::SetupConstraints()
{
    // The tab bar takes its height from its captions' font (the style adds
    // its own padding, at least the designed 8 pixels).
    // Metrics are final only once the style has polished every control, and
    // the layouts must forget what they measured before the pages were built.
    ensurePolished();
    for (QLayout* l : findChildren<QLayout*>())
        l->invalidate();
    PC_Main->updateGeometry();
    if (QLayout* l = layout())
        l->activate();
    // What the pages' layouts need below the menu and the toolbar, and never
    // so narrow that the menu bar or the toolbar would wrap or a tab hide.
    QSize need = QMainWindow::minimumSizeHint();
    need.setWidth(std::max({need.width(), menuBar()->sizeHint().width(), TBar_Main->sizeHint().width(),
                            PC_Main->tabBar()->sizeHint().width()}));
    const int menuHeight = menuBar()->heightForWidth(need.width()) > 0 ? menuBar()->heightForWidth(need.width())
                                                                       : menuBar()->sizeHint().height();
    need.setHeight(qMax(need.height(), menuHeight + TBar_Main->sizeHint().height()
                                           + centralWidget()->minimumSizeHint().height()));
    setMinimumSize(need);
    m_layoutMinimum = need;
    if (WMs) {
        // The record counts the screen's pixels.
        TzyWM& wm = WMs->getItems(wmMain);
        const QSize screen = platform::toScreen(need, devicePixelRatioF());
        wm.SetDefaultWidth(screen.width());
        wm.SetDefaultHeight(screen.height());
    }
}

void TUF_Main::FitToWorkArea()
{
    // Before the window manager has framed the form its frame is guessed:
    // the fit starts from where the frame was put.
    const FramePlace& frame = FramePlace::Of(this);
    const bool framed = frame.Decorated();
    const QRect from = frame.Asked().isValid() && !framed ? frame.Asked() : frame.Frame();
    FitFrame(from);
    m_unframedFrom = framed ? QRect() : from;
    m_unframedFit = framed ? QRect() : frame.Wanted();
}

void TUF_Main::FitFrame(const QRect& from, bool raiseMinimum)
{
    WorkAreaHeight = FramePlace::WorkAreaOf(from).height();
    WorkAreaWidth = FramePlace::WorkAreaOf(from).width();
    // The whole frame, title bar included, goes on the work area. Once the
    // window manager has framed the form, the client area placed with a
    // guessed thickness has the wrong size: the fit starts again from the
    // frame that was wanted.
    FramePlace& place = FramePlace::Of(this);
    if (!place.onDecorated) {
        // The fit below also records a maximised form's normal frame.
        place.fitWhileMaximised = true;
        place.onDecorated = [this] {
            // Fitted for a frame counted on, the form is fitted again from
            // where that fit started, so the real frame alone decides, as
            // long as nothing has moved it since.
            FramePlace& p = FramePlace::Of(this);
            const bool first = m_unframedFrom.isValid() && !p.Settled() && p.Wanted() == m_unframedFit;
            // A record carried across scales is decided again for the
            // real frame: its size never rests on the one counted on.
            const std::optional<QRect> again = p.Redecided(true);
            const QRect from = !first ? p.Asked() : again.value_or(m_unframedFrom);
            m_unframedFrom = m_unframedFit = QRect();
            FitFrame(from, !p.Settled());
        };
    }
    // Moved onto a monitor of another scale, the form keeps its logical
    // size there, and the minimum its layout needs on that monitor.
    if (!place.onScaleChanged)
        place.onScaleChanged = [this](const QRect& frame) { FitFrame(frame, true); };
    // The minimum from what the layout needs: one cut to the work area for
    // a thicker frame than the real one would stay too low.
    // All in the screen's pixels, as the frame is, and by the scale of the
    // monitor it goes on, whichever the toolkit has it on for the moment.
    const QRect wa = place.WorkAreaOf(from);
    const QSize need = place.Outer(m_layoutMinimum.isValid() ? m_layoutMinimum : minimumSize(), wa);
    const FormPlaceRule::Fitted fit = FormPlaceRule::FitToMinimum(from, need, wa);
    const QSize minimum = place.InnerLogical(fit.minimum, wa);
    // A thickness seen on a settled form may be the first report of a
    // maximise (xfwm4 publishes the maximised frame's before it marks the
    // window): a minimum raised for it leaves the restored frame no room,
    // and the manager keeps the form maximised.
    const QSize newMinimum = raiseMinimum ? minimum : minimum.boundedTo(minimumSize());
    // Maximised, a minimum above the form's size would have the toolkit
    // resize the window, and so restore it: it is raised at the restore.
    place.Life().Fitted(place.FittingMaximised(), newMinimum);
    setMinimumSize(place.FittingMaximised() ? newMinimum.boundedTo(size()) : newMinimum);
    if (place.FittingMaximised() || (!isMaximized() && !isMinimized()))
        place.Set(fit.frame);
    ArrangeRight(true);
}
