/*
 * Runs a modal browse dialog: a single-selection list fed from a BrowseColumns cache through
 * BrowseModel, an optional description panel, a button bar with Auto Size and Auto Align toggles
 * plus Refresh, Select and Cancel, and a status bar with one label per status text. Build must run
 * before Fill and ShowModal. Fill loads the rows; ShowModal returns mrCancel at once for an empty
 * list. done stores the placement record and the toggle preferences, then empties the model.
 * Geometry goes through the FramePlace keeper in screen pixels: SetMinSize, AutoSize and AutoAlign
 * work frame rectangles out with FormPlaceRule and set them through ByCode, while resizes and
 * moves made by the user switch the toggles off. Updating marks toggle changes made by code, and
 * the click handlers return while it is set.
 */
#include "UF_Browse.h"

#include "FormHooks.h"
#include "FormPlaceRule.h"
#include "FormText.h"
#include "FramePlace.h"
#include "Glyphs.h"
#include "ScreenPixels.h"
#include "StdDlg.h"
#include "UF_Progress.h"
#include "Utils.h"
#include "zyAD.h"
#include "zySD.h"
#include "zyUIL.h"
#include "zyUP.h"
#include "zyWM.h"

#include <QAbstractTableModel>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

QString Padded(const QString& s)
{
    return FormText::Padded(s);
}

// The list's rows: the cache's cells, padded, read when drawn.
class BrowseModel : public QAbstractTableModel {
public:
    explicit BrowseModel(BrowseColumns& c, QObject* parent) : QAbstractTableModel(parent), m_c(c) {}
    void Reload(bool empty)
    {
        beginResetModel();
        m_empty = empty;
        m_titles = m_c.Titles();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat table: no item has children.
        return parent.isValid() || m_empty ? 0 : m_c.RowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_titles.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only the display role is answered; line feeds become spaces so each cell stays on one
        // line.
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return Padded(Utils::LineFeedsToSpaces(m_c.Cell(index.row(), index.column())));
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        // Sections past the copied titles, and vertical headers, give no data.
        if (o != Qt::Horizontal || role != Qt::DisplayRole || section >= m_titles.size())
            return {};
        return Padded(m_titles[section]);
    }

private:
    BrowseColumns& m_c;
    QStringList m_titles;
    bool m_empty = true;
};

// Rows one line high, texts single-line and never elided (the columns are
// fitted to their texts with room to spare).
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The height is fixed at FontHeight + 3, the same row height that ContentSize and
        // SetMinSize count on.
        return {QStyledItemDelegate::sizeHint(option, index).width(), FontHeight + 3};
    }
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->textElideMode = Qt::ElideNone;
        option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
};

QPushButton* MakeButton(QWidget* parent, const QString& caption, int glyph, bool toggle)
{
    auto* b = new QPushButton(Padded(caption), parent);
    // Neither auto-default nor default, so no button is pressed by Enter; keyPressEvent swallows
    // Enter as well.
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setCheckable(toggle);
    // A negative glyph leaves the button without an icon.
    if (glyph >= 0)
        b->setIcon(QIcon(Glyphs::Button16(glyph)));
    return b;
}

QString Hint(int first, int second, const QString& item)
{
    // Both texts are formatted with the item name. The second is added on a new line only when its
    // id is positive, so Hint(a, 0, name) gives a single line.
    QString s = Utils::Format(UIT(first), {item});
    if (second > 0)
        s += QLatin1Char('\n') + Utils::Format(UIT(second), {item});
    return s;
}

} // namespace

TzySD& ActiveDefinition()
{
    return SDs->getItems(SDs->ActiveSD());
}

// The widgets are made later, in Build; here only the window flags, the keeper's callbacks and the
// splash status are set.
TUF_Browse::TUF_Browse(std::unique_ptr<BrowseColumns> columns, const BrowseTexts& texts, const BrowsePrefs& prefs,
                       int wmIndex, QWidget* parent)
    : QDialog(parent), m_texts(texts), m_columns(std::move(columns)), m_prefs(prefs), m_wmIndex(wmIndex)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    // Placed before its frame was known, the dialog is fitted again once the
    // window manager has framed it.
    Place().onDecorated = [this] { FrameKnown(); };
    // Dropped on a monitor of another scale: the program's fit, not the user's sizing.
    Place().onScaleChanged = [this](const QRect& frame) { SetFormRect(frame); };
    FormHooks::SplashStatus(Padded(UIT(texts.splash)));
}

TUF_Browse::~TUF_Browse() = default;

// Each preference is a getter or setter member pointer in m_prefs, called on the UP object.
bool TUF_Browse::AutoSizePref() const { return (*UP.*m_prefs.autoSize)(); }
bool TUF_Browse::AutoAlignPref() const { return (*UP.*m_prefs.autoAlign)(); }
void TUF_Browse::SetAutoSizePref(bool down) { (*UP.*m_prefs.setAutoSize)(down); }
void TUF_Browse::SetAutoAlignPref(bool down) { (*UP.*m_prefs.setAutoAlign)(down); }

void TUF_Browse::Build(QWidget* descPanel)
{
    QFont font = this->font();
    Utils::SetSystemFont(font);
    setFont(font);

    // The model wraps the cache that the dialog owns and is parented to the dialog.
    m_model = new BrowseModel(*m_columns, this);
    m_list = new QTreeView(this);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new RowDelegate(m_list));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setItemsExpandable(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionsMovable(false);
    m_list->header()->setHighlightSections(false);
    m_list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_list->header()->setFixedHeight(FontHeight + 8);
    // A double-click selects only when a row is actually selected.
    connect(m_list, &QTreeView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid() && SelectedRow() >= 0)
            SelectClick();
    });

    m_descPanel = descPanel;

    m_buttonBar = new QWidget(this);
    m_sbAutoSize = MakeButton(m_buttonBar, UIT(m_texts.autoSize), -1, true);
    m_sbAutoAlign = MakeButton(m_buttonBar, UIT(m_texts.autoAlign), -1, true);
    m_bbRefresh = MakeButton(m_buttonBar, UIT(m_texts.refresh), StdDlg::glRetry, false);
    m_bbSelect = MakeButton(m_buttonBar, UIT(m_texts.select), StdDlg::glOk, false);
    m_bbCancel = MakeButton(m_buttonBar, UIT(m_texts.cancel), StdDlg::glCancel, false);
    const int bw = Utils::ScaleWidth(80);
    for (QPushButton* b : {m_sbAutoSize, m_sbAutoAlign, m_bbRefresh, m_bbSelect, m_bbCancel}) {
        b->setMinimumWidth(bw);
        // The toggles get the SBtnPad height, and the other buttons the BBtnPad height.
        b->setFixedHeight(FontHeight + (b->isCheckable() ? SBtnPad : BBtnPad));
    }
    auto* bar = new QHBoxLayout(m_buttonBar);
    bar->setContentsMargins(8, 6, 8, 6);
    bar->setSpacing(8);
    bar->addWidget(m_sbAutoSize);
    bar->addWidget(m_sbAutoAlign);
    bar->addWidget(m_bbRefresh);
    // The stretch pushes Select and Cancel to the right end of the bar.
    bar->addStretch(1);
    bar->addWidget(m_bbSelect);
    bar->addWidget(m_bbCancel);
    connect(m_sbAutoSize, &QPushButton::clicked, this, [this] { AutoSizeClick(); });
    connect(m_sbAutoAlign, &QPushButton::clicked, this, [this] { AutoAlignClick(); });
    // Aligned, the dialog stands where its anchor puts it: the window
    // manager's own moves are undone.
    connect(m_sbAutoAlign, &QPushButton::toggled, this, [this](bool down) { Place().keepPlace = down; });
    connect(m_bbRefresh, &QPushButton::clicked, this, [this] { RefreshClick(); });
    connect(m_bbSelect, &QPushButton::clicked, this, [this] { SelectClick(); });
    connect(m_bbCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    m_sbAutoSize->setToolTip(UIT(m_texts.autoSizeHint));
    m_sbAutoAlign->setToolTip(UIT(m_texts.autoAlignHint));
    m_bbRefresh->setToolTip(Hint(m_texts.refreshHint, m_texts.refreshShortcut, QString()));
    // Item hints start with an empty item name until a caller supplies one.
    SetItemHints(QString());

    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    m_status->setFixedHeight(FontHeight + 8);
    // The number of status panels is fixed here by the cache's status texts at build time; Fill
    // only rewrites their texts.
    const int panels = int(m_columns->StatusTexts().size());
    for (int i = 0; i < panels; ++i) {
        auto* l = new QLabel(m_status);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::StyledPanel);
        m_status->addWidget(l);
        m_panels << l;
    }

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(m_list, 1);
    if (m_descPanel)
        v->addWidget(m_descPanel);
    v->addWidget(m_buttonBar);
    v->addWidget(m_status);

    // The placement record with its defaults, applied with its size; the
    // record holds the frame's bounds, in the screen's pixels.
    TzyWM& wm = WMs->getItems(m_wmIndex);
    // The default size is turned into screen pixels with the dialog's device pixel ratio, because
    // the record holds screen pixels.
    const QSize dflt = platform::toScreen(WMDefaultSize(m_wmIndex), devicePixelRatioF());
    wm.SetDefaultWidth(dflt.width());
    wm.SetDefaultHeight(dflt.height());
    // The minimum size is set before the record is applied, so the applied frame is not smaller
    // than it.
    SetMinSize();
    // Carried across scales with a frame counted on, it is decided again
    // once the manager has framed the dialog, should it still stand there.
    ByCode([&] { Place().ApplyRecord(wm); });
    WMs->SaveItem(m_wmIndex);
    Updating = true;
    // Setting the Align toggle also fires toggled, so the keeper's keepPlace follows the stored
    // preference. setChecked does not emit clicked.
    m_sbAutoSize->setChecked(AutoSizePref());
    m_sbAutoAlign->setChecked(AutoAlignPref());
    Updating = false;
}

// The list, Select and Cancel hints are formatted with the given item name.
void TUF_Browse::SetItemHints(const QString& itemName)
{
    m_list->setToolTip(Hint(m_texts.listHint, m_texts.listShortcut, itemName));
    m_bbSelect->setToolTip(Hint(m_texts.selectHint, m_texts.selectShortcut, itemName));
    m_bbCancel->setToolTip(Hint(m_texts.cancelHint, m_texts.cancelShortcut, itemName));
}

void TUF_Browse::Fill(int row)
{
    // The list is reloaded as non-empty; the row to select is chosen after the reload, because the
    // reload resets the selection.
    static_cast<BrowseModel*>(m_model)->Reload(false);
    SelectRow(row);
    const QStringList status = m_columns->StatusTexts();
    for (int i = 0; i < m_panels.size(); ++i)
        m_panels[i]->setText(Padded(status.value(i)));
    AutoSizeCols();
    AutoSizeSBPanels();
}

int TUF_Browse::SelectedRow() const
{
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    // Returns -1 when nothing is selected; with single selection, at most one row is.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TUF_Browse::SelectRow(int row)
{
    // A row out of range, including -1, clears the selection instead of selecting.
    if (row < 0 || row >= m_model->rowCount()) {
        m_list->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex i = m_model->index(row, 0);
    // The row becomes current and is selected as a whole, replacing any earlier selection.
    m_list->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QString TUF_Browse::StatusPanel(int index) const
{
    return index >= 0 && index < m_panels.size() ? m_panels[index]->text() : QString();
}

QStringList TUF_Browse::HeaderTitles() const
{
    QStringList out;
    for (int c = 0; c < m_model->columnCount(); ++c)
        out << m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return out;
}

int TUF_Browse::ColumnWidth(int col) const
{
    return m_list->header()->sectionSize(col);
}

void TUF_Browse::CalcAlignPos(std::optional<QPoint> anchor)
{
    // No control to go under: the corner of the owner's monitor.
    // (None for a dialog of no owner: the primary's.)
    const QRect wa = FramePlace::WorkAreaOf(FramePlace::OwnerWorkAreaScreen(this));
    // With no anchor, the top-right corner of the owner's monitor's work area: a work area of (0,
    // 0, 1920 x 1040) gives (1920, 0), one past its right edge.
    const QPoint p = anchor.value_or(QPoint(wa.x() + wa.width(), wa.y()));
    m_anchorX = p.x();
    m_anchorY = p.y();
}

QPoint ScreenPointOf(const QWidget* w, const QPoint& local)
{
    const QWidget* top = w->window();
    const QWindow* window = top->windowHandle();
    // A window not made yet stands on no monitor of its own.
    return window ? platform::toScreen(w->mapTo(top, local), *window) : platform::toScreen(w->mapToGlobal(local));
}

QPoint BrowseAnchor(const QWidget* button, const QWidget* below, int belowY)
{
    // x is 4 px right of the button's right edge: a button 80 px wide gives local x 84. y is
    // belowY down the other widget.
    const int x = ScreenPointOf(button, QPoint(button->width() + 4, 0)).x();
    const int y = ScreenPointOf(below, QPoint(0, belowY)).y();
    return {x, y};
}

void TUF_Browse::AutoSizeCols()
{
    const QFontMetrics hfm(m_list->header()->font());
    const QFontMetrics lfm(m_list->font());
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // Each column is as wide as the widest of its header text and all its cell texts, plus 12
        // px: a 60 px header and a 100 px widest cell give 112.
        int w = hfm.horizontalAdvance(m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + 12;
        for (int r = 0; r < m_model->rowCount(); ++r)
            w = std::max(w, lfm.horizontalAdvance(m_model->index(r, c).data().toString()) + 12);
        m_list->header()->resizeSection(c, w);
    }
    m_list->viewport()->update();
}

void TUF_Browse::AutoSizeSBPanels()
{
    for (QLabel* l : m_panels)
        l->setFixedWidth(l->fontMetrics().horizontalAdvance(l->text()) + 10);
}

// The frame's keeper: the frame, its thickness and the sizes round it count
// the screen's pixels.
FramePlace& TUF_Browse::Place() const
{
    // The keeper is looked up on the dialog itself; const is cast away so the const methods can
    // reach it.
    return FramePlace::Of(const_cast<TUF_Browse*>(this));
}

QSize TUF_Browse::OuterThere(const QSize& client) const
{
    // Before the Align toggle exists, or while it is off, the keeper turns the client size into a
    // frame size directly.
    if (!m_sbAutoAlign || !m_sbAutoAlign->isChecked())
        return Place().Outer(client);
    FormPlaceRule::Form f;
    f.thickness = Place().Margins();
    f.clientLogical = client;
    // Aligned, the frame size is the one the dialog would have when placed beside the anchor,
    // across all screens, so it counts the thickness there.
    return FormPlaceRule::Beside(Anchor(), FramePlace::Screens(), f).frameScreen.size();
}

QRect TUF_Browse::FormRect() const
{
    return Place().Frame();
}

void TUF_Browse::SetFormRect(const QRect& outer)
{
    ByCode([&] { Place().Set(outer); });
}

void TUF_Browse::FrameKnown()
{
    ByCode([&] {
        SetMinSize();
        // Once the frame is known, the minimum is worked out again with real margins. The keeper's
        // redecided frame is used if there is one, or else the frame first asked for; then the
        // toggles that are on fit the dialog again.
        SetFormRect(Place().Redecided().value_or(Place().Asked()));
        if (m_sbAutoSize->isChecked())
            AutoSize();
        if (m_sbAutoAlign->isChecked())
            AutoAlign();
    });
}

bool TUF_Browse::UserGeometry(bool position) const
{
    // Nothing counts as the user's while the dialog is inactive, being placed by code, hidden,
    // maximised or minimised.
    if (!m_active || m_codeGeometry || !isVisible() || isMaximized() || isMinimized())
        return false;
    // The window manager places and frames the window it maps, and may move
    // it again when its hints change; only the user drags it.
    return position ? Place().UserMoved() : Place().UserSized();
}

// The bottom panels and the button row at their laid-out heights.
QSize TUF_Browse::ContentSize() const
{
    int bottom = m_buttonBar->sizeHint().height() + m_status->height();
    if (m_descPanel)
        bottom += m_descPanel->sizeHint().height();
    const int itemHeight = FontHeight + 3;
    // Rows times FontHeight + 3, plus 4, with room for at least three rows: with FontHeight 16,
    // ten rows give 194 and one row gives 61.
    int listHeight = itemHeight * m_model->rowCount() + 4;
    listHeight = std::max(listHeight, 3 * itemHeight + 4);
    const int height = m_list->header()->height() + listHeight + bottom;

    int cols = 0;
    for (int c = 0; c < m_model->columnCount(); ++c)
        cols += m_list->header()->sectionSize(c);
    // The status bar's height is added to the panels' widths when the width is worked out.
    int panels = m_status->height();
    for (QLabel* l : m_panels)
        panels += l->width();
    const int width = std::max({Utils::GetCaptionWidth(windowTitle(), false, true), cols + 4,
                                m_buttonBar->minimumSizeHint().width(), panels});
    return QSize(width, height);
}

void TUF_Browse::SetMinSize()
{
    const int itemHeight = FontHeight + 3;
    int bottom = m_buttonBar->sizeHint().height() + m_status->height();
    if (m_descPanel)
        bottom += m_descPanel->sizeHint().height();
    // The client must fit the header, three rows and the bottom panels.
    const int h = std::max(0, m_list->header()->height() + 3 * itemHeight + 4 + bottom);
    const int w = std::max(0, m_buttonBar->minimumSizeHint().width());
    // m_minSize is the frame in screen pixels, while the widget's own minimum stays the logical
    // client size.
    m_minSize = OuterThere(QSize(w, h));
    setMinimumSize(QSize(w, h));
    // The auto size starts at the minimum until AutoSize works out a larger one.
    m_autoWidth = m_minSize.width();
    m_autoHeight = m_minSize.height();
}

void TUF_Browse::AutoSize()
{
    AutoSizeCols();
    AutoSizeSBPanels();
    // Aligned, the dialog is fitted on the anchor's monitor, where Auto
    // Align then puts it.
    const bool aligned = m_sbAutoAlign->isChecked();
    // The rule weighs the current frame, the frame the content needs, the minimum and the work
    // area, and does not offer maximising.
    const FormPlaceRule::Fitted r =
        FormPlaceRule::FitToContent(FormRect(), OuterThere(ContentSize()), m_minSize,
                                    aligned ? AlignArea() : Place().WorkArea(), FormPlaceRule::Maximise::NotOffered);
    // If the rule changed the minimum, the widget's minimum is converted back into a logical
    // client size: on the align area when aligned, or with an empty rectangle otherwise.
    if (r.minimum != m_minSize) {
        m_minSize = r.minimum;
        setMinimumSize(Place().InnerLogical(m_minSize, aligned ? AlignArea() : QRect()));
    }
    m_autoWidth = r.frame.width();
    m_autoHeight = r.frame.height();
    // Aligned, the frame is not set here; the callers run AutoAlign right after, and it uses
    // m_autoWidth and m_autoHeight.
    if (!aligned)
        SetFormRect(r.frame);
}

QRect TUF_Browse::AlignArea() const
{
    // The form's top-right corner goes at the anchor: the pixel left of it
    // is the form's, on the control's monitor.
    const QPoint a = Anchor();
    return FramePlace::WorkAreaOf(QRect(a - QPoint(1, 0), QSize(1, 1)));
}

void TUF_Browse::AutoAlign()
{
    // With Auto Size off, no size is passed and the rule keeps the dialog's size within the
    // minimum.
    const std::optional<QSize> autoSize =
        m_sbAutoSize->isChecked() ? std::optional(QSize(m_autoWidth, m_autoHeight)) : std::nullopt;
    SetFormRect(FormPlaceRule::Aligned(FormRect(), Anchor(), autoSize, m_minSize, AlignArea()));
}

int TUF_Browse::ShowModal()
{
    FormHooks::RestoreIfIconic();
    if (UF_Progress)
        UF_Progress->Close();
    // An empty list closes again at once: never shown.
    if (m_model->rowCount() == 0)
        return mrCancel;
    // The result is the code passed to done: mrSelect, mrCancel or mrRefresh.
    return exec();
}

void TUF_Browse::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    // Set so that the resizes and moves made below are not taken as the user's.
    m_codeGeometry = true;
    // With nothing selected, the first row is selected; the list is never empty here, because
    // ShowModal returns early for an empty list.
    if (SelectedRow() < 0)
        SelectRow(0);
    Updating = true;
    // ActivateExtra runs before the toggles are read back from the preferences.
    ActivateExtra();
    m_sbAutoSize->setChecked(AutoSizePref());
    m_sbAutoAlign->setChecked(AutoAlignPref());
    Updating = false;
    // Order matters: minimum size, then auto size, then the record's position, then alignment,
    // each using the sizes before it.
    SetMinSize();
    if (m_sbAutoSize->isChecked())
        AutoSize();
    TzyWM& wm = WMs->getItems(m_wmIndex);
    // The places were reset: centred on the primary monitor, as at a first
    // start. Made before its owner was on the screen, a dialog with no place
    // of its own yet goes over to its owner's monitor, centred there.
    const bool reset = wm.FormPositionReset();
    if (reset || (!wm.HasPosition() && Place().AwayFromOwner()))
        ByCode([&] { Place().ApplyRecord(wm, false); });
    // The record is saved only after a reset, so the reset places are written back.
    if (reset)
        WMs->SaveItem(m_wmIndex);
    if (m_sbAutoAlign->isChecked())
        AutoAlign();
    m_codeGeometry = true;
    if (SelectedRow() >= 0)
        m_list->scrollTo(m_model->index(SelectedRow(), 0), QAbstractItemView::PositionAtTop);
    raise();
    activateWindow();
    if (m_list->isEnabled())
        m_list->setFocus();
    m_codeGeometry = false;
    // Only from here on can moves and resizes count as the user's.
    m_active = true;
}

void TUF_Browse::SelectClick()
{
    const int row = SelectedRow();
    // With nothing selected, Select does nothing and the dialog stays open.
    if (row < 0)
        return;
    // The choice is stored before the dialog closes with mrSelect.
    StoreChoice(row);
    done(mrSelect);
}

void TUF_Browse::CancelClick()
{
    ClearChoice();
    done(mrCancel);
}

void TUF_Browse::RefreshClick()
{
    // The loaded data is cleared and the dialog closes with mrRefresh.
    ClearLoaded();
    if (m_list->isEnabled())
        m_list->setFocus();
    done(mrRefresh);
}

void TUF_Browse::AutoSizeClick()
{
    // Returns while Updating is set, or when the toggle was switched off: switching off keeps the
    // current size.
    if (Updating || !m_sbAutoSize->isChecked())
        return;
    AutoSize();
    if (m_sbAutoAlign->isChecked())
        AutoAlign();
}

void TUF_Browse::AutoAlignClick()
{
    // Switching Align off leaves the dialog where it is.
    if (Updating || !m_sbAutoAlign->isChecked())
        return;
    AutoAlign();
}

void TUF_Browse::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Escape goes through the Cancel button, so ClearChoice runs, unlike the close box.
        m_bbCancel->click();
        return;
    }
    // Enter presses no button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Accepted here, Enter never reaches QDialog's own handling.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// The close box closes without the Cancel logic: the value fields stay.
void TUF_Browse::closeEvent(QCloseEvent* e)
{
    e->accept();
    // done runs only while the dialog is visible.
    if (isVisible())
        done(mrCancel);
}

// A user's drag of a border switches both toggles off and keeps Auto Size off.
void TUF_Browse::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (!UserGeometry(false))
        return;
    Updating = true;
    m_sbAutoSize->setChecked(false);
    m_sbAutoAlign->setChecked(false);
    Updating = false;
    // Only the Auto Size preference is saved at once; Auto Align is written out when done runs.
    SetAutoSizePref(false);
    UP->Save();
}

// A user's move switches Auto Align off, and Auto Size too when the dialog is
// smaller than its auto size.
void TUF_Browse::moveEvent(QMoveEvent* e)
{
    QDialog::moveEvent(e);
    if (!UserGeometry(true))
        return;
    Updating = true;
    m_sbAutoAlign->setChecked(false);
    const QRect f = FormRect();
    // Auto Size stays on unless the frame is now smaller than the auto size: with an auto width of
    // 500, a frame 480 wide turns it off.
    if (m_sbAutoSize->isChecked() && (f.width() < m_autoWidth || f.height() < m_autoHeight))
        m_sbAutoSize->setChecked(false);
    Updating = false;
}

void TUF_Browse::done(int r)
{
    // Only the first done after a show stores the record and the preferences; m_active is cleared
    // so a later call skips this.
    if (m_active) {
        m_active = false;
        Place().StoreRecord(WMs->getItems(m_wmIndex));
        WMs->SaveItem(m_wmIndex);
        SetAutoSizePref(m_sbAutoSize->isChecked());
        SetAutoAlignPref(m_sbAutoAlign->isChecked());
        UP->Save();
    }
    // The model is emptied so the closed dialog holds no rows; Fill reloads it before the next
    // show.
    static_cast<BrowseModel*>(m_model)->Reload(true);
    QDialog::done(r);
}
