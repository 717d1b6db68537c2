/*
 * Implements the progress dialog that long operations drive through the IProgress calls. Each call
 * updates the recorded state (m_lines, counters, flags), marks the lowest changed line and calls
 * Changed. Changed either flushes to the widgets at once or arms a single-shot timer, so flushes
 * come at most about every kFlushIntervalMs. Show waits until a line exists, and both Cancel and
 * the close box only set the cancelled flag, leaving the operation to poll it. The form has a
 * fixed size, which it widens within the work area when a line does not fit.
 */
#include "UF_Progress.h"

#include "FormHooks.h"
#include "FormText.h"
#include "FrameExtra.h"
#include "FramePlace.h"
#include "Glyphs.h"
#include "StdDlg.h"
#include "TaskbarProgress.h"
#include "Utils.h"
#include "WindowOwner.h"
#include "zyAD.h"
#include "zyUIL.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>

// Created and deleted by ServiceForms::CreateServiceForms and FreeServiceForms.
TUF_Progress* UF_Progress = nullptr;

namespace {

// A dialog with a title and a close box (which asks the run to stop) and
// nothing else: no minimise or maximise for the manager to offer.
constexpr Qt::WindowFlags kFormFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// MinimumClientSize makes the list tall enough for this many rows.
constexpr int kListItems = 15;
// MinimumClientSize measures every text id from kFirstStepText to kLastStepText inclusive (75
// texts) to choose the starting width.
constexpr int kFirstStepText = 317;
constexpr int kLastStepText = 391;

// A bar whose range is empty would show the busy animation instead of 0.
void setBar(QProgressBar* bar, int position, int max)
{
    // Example: max 0 gives range 0..1; position 5 with max 3 shows 3; a negative position shows 0.
    const int m = std::max(1, max);
    if (bar->maximum() != m)
        bar->setRange(0, m);
    bar->setValue(std::clamp(position, 0, m));
}

} // namespace

TUF_Progress::TUF_Progress(std::unique_ptr<ITaskbarProgress> taskbar)
    : QDialog(nullptr, kFormFlags)
    , m_taskbar(taskbar ? std::move(taskbar) : std::make_unique<LauncherEntryProgress>())
{
    FormHooks::SplashStatus(FormText::Padded(UIT(26)));
    setModal(false);
    setSizeGripEnabled(false);

    QFont f = font();
    Utils::SetSystemFont(f);
    setFont(f);

    m_list = new QListWidget(this);
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Row height is measured on a sample item, which is removed again. If the style reports
    // nothing, the font height plus 2 is used instead.
    m_list->addItem(QStringLiteral("Xg"));
    m_itemHeight = m_list->sizeHintForRow(0);
    m_list->clear();
    if (m_itemHeight <= 0)
        m_itemHeight = m_list->fontMetrics().height() + 2;

    m_pbPanel = new QWidget(this);
    m_lblTotal = new QLabel(m_pbPanel);
    m_pbTotal = new QProgressBar(m_pbPanel);
    m_lblStep = new QLabel(m_pbPanel);
    m_pbStep = new QProgressBar(m_pbPanel);
    for (QProgressBar* bar : {m_pbTotal, m_pbStep}) {
        bar->setTextVisible(false);
        bar->setRange(0, 100);
        bar->setValue(0);
    }

    m_btnPanel = new QWidget(this);
    // Focus rests on the panel, and Cancel is neither default nor auto-default, so Enter or Space
    // typed during a run does not press it. Esc is handled in keyPressEvent.
    m_btnPanel->setFocusPolicy(Qt::StrongFocus);
    m_btnBevel = new QFrame(m_btnPanel);
    m_btnBevel->setFrameShape(QFrame::HLine);
    m_btnBevel->setFrameShadow(QFrame::Sunken);
    m_cancel = new QPushButton(m_btnPanel);
    m_cancel->setAutoDefault(false);
    m_cancel->setDefault(false);
    m_cancel->setIcon(QIcon(Glyphs::Button16(StdDlg::glCancel)));
    m_cancel->setIconSize(QSize(16, 16));
    connect(m_cancel, &QPushButton::clicked, this, &TUF_Progress::CancelClicked);

    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    // Panels 0–3 get fixed text widths in SetPanel. Panel 4 has stretch factor 1 and takes the
    // rest of the bar.
    for (int i = 0; i < 5; ++i) {
        m_panels[i] = new QLabel(m_status);
        m_panels[i]->setAlignment(Qt::AlignCenter);
        m_panels[i]->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        m_status->addWidget(m_panels[i], i == 4 ? 1 : 0);
    }

    m_flushTimer.setSingleShot(true);
    connect(&m_flushTimer, &QTimer::timeout, this, &TUF_Progress::FlushNow);

    // Texts and hints.
    m_lblStep->setText(FormText::Padded(UIT(247)));
    m_lblTotal->setText(FormText::Padded(UIT(248)));
    m_cancel->setText(FormText::Padded(UIT(249)));
    m_cancel->setToolTip(UIT(899) + QLatin1Char('\n') + UIT(900));
    SetPanel(0, FormText::Padded(UIT(250)));
    SetPanel(2, FormText::Padded(UIT(251)));

    // The panels must hold their texts before the sizing below, because MinimumClientSize measures
    // them. FlushNow fills panels 1 and 3.
    ResetProgress();
    FlushNow();
    SetSizes();
    FitToWorkArea();
    CentreOnScreen();

    // Kept at its logical size when the window manager moves it onto a
    // monitor of another scale, as every form.
    FramePlace::Of(this);
    // Installs this form as the progress display. The destructor removes it only while it is still
    // the installed one.
    Progress::setForm(this);
}

TUF_Progress::~TUF_Progress()
{
    if (&Progress::form() == this)
        Progress::setForm(nullptr);
}

// ---- the operations ------------------------------------------------------------

void TUF_Progress::ResetProgress()
{
    // The taskbar display is touched only when AD exists and reports IsWin7.
    if (AD && AD->IsWin7)
        m_taskbar->SetNoProgress();
    ResetDisplay();
}

void TUF_Progress::ResetDisplay()
{
    // Only positions, lines and the panel counter go back to zero. The bar maxima, m_totalSteps,
    // the caption and the cancelled flag are kept. m_listReset makes the next Flush clear the list
    // widget.
    m_lines.Clear();
    m_listReset = true;
    m_firstDirtyLine = -1;
    m_selectLine = -1;
    m_totalPos = 0;
    m_totalPanel = 0;
    m_stepVisible = false;
    m_stepPos = 0;
    Changed();
}

void TUF_Progress::SetCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void TUF_Progress::SetTotalSteps(int n)
{
    // Panel 3 shows n, and the total bar restarts from 0 out of n.
    m_totalSteps = n;
    m_totalPos = 0;
    m_totalMax = n;
    m_totalPanel = n;
    Changed();
}

void TUF_Progress::SetCancelled(bool value)
{
    // Calls no Changed, because the flag has no display of its own.
    m_cancelled = value;
}

void TUF_Progress::ShowStepProgress(bool visible)
{
    m_stepVisible = visible;
    Changed();
}

void TUF_Progress::AddStep(const QString& text)
{
    AddStepIdx(text);
}

int TUF_Progress::AddStepIdx(const QString& text)
{
    const int index = m_lines.AddStep(text);
    m_selectLine = index;
    MarkLine(index);
    if (AD && AD->IsWin7)
        m_taskbar->SetProgressValue(m_lines.CurrentStep(), m_totalSteps);
    // Each step advances the total bar by one, capped at m_totalMax. Example: with a maximum of 3,
    // the position stays 3 from the third step on. A negative maximum keeps it at 0.
    m_totalPos = std::min(m_totalPos + 1, std::max(0, m_totalMax));
    Changed();
    ShowIfAsked();
    return index;
}

void TUF_Progress::AddLine(const QString& text)
{
    // A plain line does not advance the total bar.
    m_selectLine = m_lines.AddLine(text);
    MarkLine(m_selectLine);
    Changed();
    ShowIfAsked();
}

void TUF_Progress::StartStepProgress(int max)
{
    m_stepPos = 0;
    m_stepMax = max;
    m_stepVisible = true;
    Changed();
}

void TUF_Progress::UpdateStepLine(const QString& text)
{
    // When m_lines rejects the update, nothing changes and the step position stays the same. The
    // updated line is taken to be the last one.
    if (!m_lines.UpdateStepLine(text))
        return;
    ++m_stepPos;
    MarkLine(m_lines.Count() - 1);
    Changed();
}

void TUF_Progress::AppendToLastLine(const QString& text)
{
    if (!m_lines.AppendToLastLine(text))
        return;
    MarkLine(m_lines.Count() - 1);
    Changed();
}

void TUF_Progress::AppendToLine(const QString& text, int index)
{
    if (!m_lines.AppendToLine(text, index))
        return;
    MarkLine(index);
    Changed();
}

void TUF_Progress::Show()
{
    // Shown before its first line the form would stand empty ("Step 0 of N")
    // while the operation starts: it comes with that line.
    m_showAsked = true;
    // With no lines yet, only the flag is set, and the next AddStep or AddLine shows the form.
    if (m_lines.Count() > 0)
        ShowIfAsked();
}

void TUF_Progress::ShowIfAsked()
{
    if (!m_showAsked)
        return;
    // The flag is cleared first, so only the first line after Show brings the form up.
    m_showAsked = false;
    show();
    // The pending first line is drawn at once instead of waiting for the flush timer.
    FlushNow();
}

void TUF_Progress::Close()
{
    m_showAsked = false;
    // Lets closeEvent tell this close apart from the user's close box.
    m_closingByCode = true;
    close();
    m_closingByCode = false;
}

QStringList TUF_Progress::Lines() const
{
    return m_lines.Lines();
}

void TUF_Progress::MarkLine(int index)
{
    // Keeps the lowest changed index. Example: marking 7 and then 3 leaves 3, so Flush rewrites
    // from row 3.
    if (m_firstDirtyLine < 0 || index < m_firstDirtyLine)
        m_firstDirtyLine = index;
}

// ---- coalescing ------------------------------------------------------------------

void TUF_Progress::Changed()
{
    m_dirty = true;
    // The first change, or any change 33 ms or more after the last flush, is shown at once.
    // Otherwise the timer fires for the rest of the interval. Example: 10 ms after a flush, it is
    // set to 23 ms.
    if (!m_sinceFlush.isValid() || m_sinceFlush.elapsed() >= kFlushIntervalMs) {
        Flush();
        return;
    }
    // A running timer is not restarted, so a steady stream of changes cannot keep postponing the
    // flush.
    if (!m_flushTimer.isActive())
        m_flushTimer.start(int(std::max<qint64>(1, kFlushIntervalMs - m_sinceFlush.elapsed())));
}

void TUF_Progress::FlushNow()
{
    if (m_dirty)
        Flush();
}

void TUF_Progress::Flush()
{
    m_dirty = false;
    m_flushTimer.stop();
    m_sinceFlush.restart();
    ++m_flushCount;

    if (m_listReset) {
        m_list->clear();
        m_listReset = false;
    }
    const QStringList& lines = m_lines.Lines();
    const int shown = m_list->count();
    const int total = int(lines.size());
    if (m_firstDirtyLine >= 0) {
        // Rows already in the widget are rewritten only where the text differs. New rows are
        // appended in one addItems call. Each changed line may then widen the form.
        for (int i = m_firstDirtyLine; i < std::min(shown, total); ++i) {
            QListWidgetItem* item = m_list->item(i);
            if (item->text() != lines.at(i))
                item->setText(lines.at(i));
        }
        if (total > shown)
            m_list->addItems(lines.mid(shown));
        for (int i = m_firstDirtyLine; i < total; ++i)
            FitText(lines.at(i));
        m_firstDirtyLine = -1;
    }
    if (m_selectLine >= 0 && m_selectLine < m_list->count()) {
        m_list->setCurrentRow(m_selectLine);
        m_list->scrollToItem(m_list->item(m_selectLine), QAbstractItemView::PositionAtTop);
        m_selectLine = -1;
    }

    setBar(m_pbTotal, m_totalPos, m_totalMax);
    setBar(m_pbStep, m_stepPos, m_stepMax);
    m_lblStep->setVisible(m_stepVisible);
    m_pbStep->setVisible(m_stepVisible);
    SetPanel(1, Panel(m_totalPos));
    SetPanel(3, Panel(m_totalPanel));

    // Painted now: an operation may not pump again for a while.
    if (isVisible()) {
        // Repainted directly rather than scheduled, because the operation may not return to the
        // event loop for a long time.
        m_list->viewport()->repaint();
        m_pbPanel->repaint();
        m_status->repaint();
    }
}

// ---- cancel, keys, activation, closing ---------------------------------------

void TUF_Progress::CancelClicked()
{
    // Only paint and timer events: a second click waits for its turn.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (m_btnPanel->isVisible())
        m_btnPanel->setFocus();
    // The cancel message goes to AD->Msgs once per showing, followed by an empty entry. showEvent
    // resets m_cancelLogged.
    if (!m_cancelLogged && AD)
        AD->Msgs << UIT(1066) << QString();
    m_cancelled = true;
    m_cancelLogged = true;
    // Cancel empties the display and the taskbar progress, while m_cancelled stays set for the
    // operation to read.
    ResetProgress();
    FlushNow();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TUF_Progress::keyPressEvent(QKeyEvent* e)
{
    // Only Esc without modifiers is taken. It is accepted even when Cancel is hidden or disabled,
    // so QDialog never handles it by rejecting and hiding the form.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        if (m_cancel->isVisible() && m_cancel->isEnabled())
            m_cancel->click();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TUF_Progress::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    WindowOwner::Own(this);
    // Shown for an owner on another monitor, it goes over to that one.
    if (FramePlace::Of(this).AwayFromOwner())
        CentreOnScreen();
    FormHooks::RestoreIfIconic();
    // A new showing logs a later cancel again.
    m_cancelLogged = false;
    if (m_btnPanel->isVisible())
        m_btnPanel->setFocus();
}

void TUF_Progress::closeEvent(QCloseEvent* e)
{
    // The user's close box asks the operation to stop, like Cancel; the
    // operation closes the form once it has abandoned itself. Hiding the form
    // and clearing the flag would leave a run going with no way to stop it.
    const bool byUser = !m_closingByCode && isVisible();
    if (byUser && !m_cancelled) {
        CancelClicked();
        e->ignore();
        return;
    }
    // A second close after Cancel closes, and the flag waits for the poll.
    if (!byUser)
        m_cancelled = false;
    // Off the screen before the display is reset: the emptied form would be
    // painted for a moment, between the last step and whatever comes next.
    hide();
    ResetProgress();
    FlushNow();
    e->accept();
    FormHooks::RestoreIfIconic();
}

void TUF_Progress::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    ArrangeControls();
}

// ---- sizes, positions, fit --------------------------------------------------------

QString TUF_Progress::Panel(int value)
{
    return Utils::Format(QStringLiteral(" %d "), {value});
}

void TUF_Progress::SetPanel(int index, const QString& text)
{
    QLabel* p = m_panels[index];
    // Skips unchanged text, so panels are not resized on every flush.
    if (p->text() == text)
        return;
    p->setText(text);
    // Panels 0–3 get the text width plus 10 px. Panel 4 is left to stretch.
    if (index < 4)
        p->setFixedWidth(p->fontMetrics().horizontalAdvance(text) + 10);
}

QString TUF_Progress::StatusPanel(int index) const
{
    // Indexes outside 0–4 give an empty string.
    return (index >= 0 && index < 5) ? m_panels[index]->text() : QString();
}

void TUF_Progress::SetSizes()
{
    // Bars are about 14/13 of the font height. Example: FontHeight 16 gives (224 + 6) / 13 = 17.
    const int barHeight = int((qint64(14) * FontHeight + 6) / 13);
    m_pbTotal->setFixedHeight(barHeight);
    m_pbStep->setFixedHeight(barHeight);
    m_lblTotal->adjustSize();
    m_lblStep->adjustSize();
    // Leaves 6 px above the total bar, between the two bars and below the step bar, matching the
    // offsets in ArrangeControls.
    m_pbPanel->setFixedHeight(barHeight + 12 + barHeight + 6);
    m_cancel->setFixedSize(Utils::ScaleWidth(80), FontHeight + BBtnPad);
    m_btnPanel->setFixedHeight(m_cancel->height() + 12);
    m_status->setFixedHeight(FontHeight + 8);
}

void TUF_Progress::ArrangeControls()
{
    const int w = width();
    // Stacks the status bar, button panel and bar panel up from the bottom. The list takes what is
    // left, or 0 height if the window is too short.
    int bottom = height() - m_status->height();
    m_status->setGeometry(0, bottom, w, m_status->height());
    bottom -= m_btnPanel->height();
    m_btnPanel->setGeometry(0, bottom, w, m_btnPanel->height());
    bottom -= m_pbPanel->height();
    m_pbPanel->setGeometry(0, bottom, w, m_pbPanel->height());
    m_list->setGeometry(0, 0, w, std::max(0, bottom));

    // Example: labels 60 and 70 px wide give barX = 86, and a 400 px form gives barW = 306.
    const int barX = 8 + std::max(m_lblTotal->width(), m_lblStep->width()) + 8;
    const int barW = std::max(0, w - 8 - barX);
    const int totalY = 6;
    const int stepY = totalY + m_pbTotal->height() + 6;
    m_pbTotal->setGeometry(barX, totalY, barW, m_pbTotal->height());
    m_pbStep->setGeometry(barX, stepY, barW, m_pbStep->height());
    m_lblTotal->move(8, totalY + (m_pbTotal->height() - m_lblTotal->height()) / 2);
    m_lblStep->move(8, stepY + (m_pbStep->height() - m_lblStep->height()) / 2);

    m_btnBevel->setGeometry(0, 0, w, 2);
    m_cancel->move(w - 8 - m_cancel->width(), (m_btnPanel->height() - m_cancel->height()) / 2);
}

QSize TUF_Progress::MinimumClientSize() const
{
    const int listFrame = std::max(4, 2 * m_list->frameWidth());
    const int h = kListItems * m_itemHeight + listFrame + m_pbPanel->height() + m_btnPanel->height()
        + m_status->height();

    const QFontMetrics fm(m_list->font());
    const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int w = Utils::GetCaptionWidth(windowTitle(), false, true);
    for (int id = kFirstStepText; id <= kLastStepText; ++id)
        w = std::max(w, fm.horizontalAdvance(QStringLiteral(" [888] ") + UIT(id) + QStringLiteral("8888888888"))
                            + listFrame + scroll);
    const int barDesign = Utils::ScaleWidth(100);
    w = std::max(w, m_lblTotal->width() + 16 + barDesign + 8);
    w = std::max(w, m_lblStep->width() + 16 + barDesign + 8);
    w = std::max(w, m_cancel->width() + 16);
    // Starts from the status bar height, then adds the widths of panels 0–3 as SetPanel sets them.
    // Panel 4 is not counted.
    int panels = m_status->height();
    for (int i = 0; i < 4; ++i)
        panels += m_panels[i]->fontMetrics().horizontalAdvance(m_panels[i]->text()) + 10;
    w = std::max(w, panels);
    return {w, h};
}

void TUF_Progress::FitToWorkArea()
{
    const QSize frame = FrameExtraLogical(this);
    const QRect to =
        FormPlaceRule::ResizedAbout(frameGeometry(), MinimumClientSize() + frame, FramePlace::WorkAreaLogicalOf(this));
    // The client size is the placed frame size minus the frame extras, never negative.
    // setFixedSize stops the user from resizing the form.
    setFixedSize((to.size() - frame).expandedTo(QSize(0, 0)));
    move(to.topLeft());
    ArrangeControls();
}

void TUF_Progress::CentreOnScreen()
{
    const QRect wa = FramePlace::OwnerWorkAreaLogical(this);
    const auto centre = [&] { move(FormPlaceRule::CentredOn(size() + FrameExtraLogical(this), wa).topLeft()); };
    // Over on that monitor first, so the fit is to its work area.
    centre();
    FitToWorkArea();
    centre();
}

void TUF_Progress::FitText(const QString& line)
{
    // The whole line is measured, step number included, so no line is cut.
    const QFontMetrics fm(m_list->font());
    // The needed width covers the text, the list frame (at least 4 px), a vertical scroll bar and
    // 4 px more.
    const int need = fm.horizontalAdvance(line) + std::max(4, 2 * m_list->frameWidth())
        + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    if (need <= width())
        return;
    const QSize frame = FrameExtraLogical(this);
    const QRect to = FormPlaceRule::ResizedAbout(frameGeometry(), QSize(need + frame.width(), frameGeometry().height()),
                                                 FramePlace::WorkAreaLogicalOf(this));
    const int w = to.width() - frame.width();
    // The form only grows: if the work area allows no more width than it has now, it stays as it
    // is. The height never changes.
    if (w <= width())
        return;
    setFixedSize(w, height());
    move(to.left(), y());
    ArrangeControls();
}
