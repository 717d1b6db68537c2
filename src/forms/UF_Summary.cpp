/*
 * Builds the read-only project summary form: a tab holding a grid whose merges, alignment, borders
 * and colours come from the RHs_PS and RFs_PS collections, a bevel above it and a button panel
 * below. The run writes into the grid through GridAdapter, which routes colour calls through the
 * form so each cell's report colours are remembered and turned into screen colours readable on the
 * palette. The constructor creates the widgets, sets up the grid, then the texts, hints, cells,
 * sizes, button positions, minimum size and placement, in that order. ArrangeControls and
 * AlignBBtns place the controls. Chrome and ButtonRowWidth feed SetMinSize and AutoSize. The two
 * open buttons check the active definition's files before handing them to the desktop.
 */
#include "UF_Summary.h"

#include "AutoFit.h"
#include "FormHooks.h"
#include "FormText.h"
#include "HelpDocs.h"
#include "Progress.h"
#include "StdDlg.h"
#include "Utils.h"
#include "ZolStyle.h"
#include "zyAD.h"
#include "zyColors.h"
#include "zyDV.h"
#include "zyGrid.h"
#include "zyOCP.h"
#include "zyReadable.h"
#include "zyRF.h"
#include "zyRH.h"
#include "zySD.h"
#include "zyUIL.h"
#include "zyUP.h"
#include "zyWM.h"

#include <QFrame>
#include <QGuiApplication>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

// Set only at the end of the constructor, so it never points at a half-built form; the destructor
// clears it.
TUF_Summary* UF_Summary = nullptr;

namespace {

constexpr int kCloseDialogueHint = 1194; // "Close Dialogue."

// Any report alignment other than left or right, whatever it is, shows centred.
THorAlign GridAlign(zyRpt::THorAlign a)
{
    switch (a) {
    case zyRpt::THorAlign::haLeft: return haLeft;
    case zyRpt::THorAlign::haRight: return haRight;
    default: return haCenter;
    }
}

// A second id of 0 gives only the first text; otherwise the two texts go on separate lines.
QString Hint(int first, int second = 0)
{
    return second ? UIT(first) + QLatin1Char('\n') + UIT(second) : UIT(first);
}

// The summary grid as the run sees it.
class GridAdapter : public ISummaryGrid {
public:
    // Font and fill colours go through the form rather than straight to the grid, so that the
    // per-cell record in m_reportColors stays in step with what the grid shows; every other call
    // passes straight to the grid.
    GridAdapter(TUF_Summary& form, TzyGrid& g) : m_form(form), m_g(g) {}
    void setCells(int col, int row, const QString& text) override { m_g.setCells(col, row, text); }
    void setCellFontColor(int col, int row, zyRpt::TColor c) override { m_form.SetReportFontColor(col, row, c); }
    void setCellColor(int col, int row, zyRpt::TColor c) override { m_form.SetReportFillColor(col, row, c); }
    void AutoSizeColsMerged(bool includeHeader) override { m_g.AutoSizeColsMerged(includeHeader); }
    int getColWidths(int col) override { return m_g.getColWidths(col); }
    void setColWidths(int col, int width) override { m_g.setColWidths(col, width); }

private:
    TUF_Summary& m_form;
    TzyGrid& m_g;
};

} // namespace

// A system colour is picked by its index: 5 gives the window colour, 15 the button face, and any
// other index the window text colour.
QColor TUF_Summary::ReportColor(zyRpt::TColor c)
{
    if (zyRpt::IsSystemColor(c)) {
        switch (zyRpt::SystemColorIndex(c)) {
        case 5: return zyColor::clWindow();
        case 15: return zyColor::clBtnFace();
        default: return zyColor::clWindowText();
        }
    }
    // A plain colour holds red in the low byte, then green, then blue: 0x00FF8000 gives QColor(0,
    // 128, 255).
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

TUF_Summary::CellLook TUF_Summary::ReportCellLook(zyRpt::TColor font, zyRpt::TColor fill)
{
    const QColor fillColor = ReportColor(fill);
    const QColor fontColor = ReportColor(font);
    // Two plain colours are the report's own picture and are returned untouched.
    if (!zyRpt::IsSystemColor(font) && !zyRpt::IsSystemColor(fill))
        return {fontColor, fillColor};
    const QPalette palette = QGuiApplication::palette();
    // A neutral text colour is matched against the palette's Text role; a coloured one keeps no
    // role, so it keeps its hue while it is made to read on the fill.
    const QPalette::ColorRole role = zyReadable::IsNeutral(fontColor) ? QPalette::Text : QPalette::NoRole;
    return {zyReadable::Readable(fontColor, fillColor, palette, zyReadable::kText, role), fillColor};
}

void TUF_Summary::SetReportColors(int col, int row, zyRpt::TColor font, zyRpt::TColor fill)
{
    // The report values are stored before the screen colours are worked out, so a later font-only
    // or fill-only change can find the other half.
    m_reportColors[{col, row}] = {font, fill};
    const CellLook look = ReportCellLook(font, fill);
    m_grid->setCellFontColor(col, row, look.font);
    m_grid->setCellColor(col, row, look.fill);
}

void TUF_Summary::SetReportFontColor(int col, int row, zyRpt::TColor font)
{
    const auto it = m_reportColors.find({col, row});
    // A cell never coloured before takes clWindow as its fill.
    SetReportColors(col, row, font, it != m_reportColors.end() ? it->second.second : zyRpt::clWindow);
}

void TUF_Summary::SetReportFillColor(int col, int row, zyRpt::TColor fill)
{
    const auto it = m_reportColors.find({col, row});
    // A cell never coloured before takes clWindowText as its text colour. For example, a first
    // fill-only call on a cell pairs the new fill with clWindowText.
    SetReportColors(col, row, it != m_reportColors.end() ? it->second.first : zyRpt::clWindowText, fill);
}

TUF_Summary::TUF_Summary(QWidget* owner)
    : TAutoSizeForm(owner, wmSummary, &TzyUP::AutoSizeSummary, &TzyUP::SetAutoSizeSummary)
{
    // The splash's status line is updated before any widget is made.
    FormHooks::SplashStatus(FormText::Padded(UIT(29)));
    setObjectName(QStringLiteral("UF_Summary"));
    QFont f = font();
    Utils::SetSystemFont(f);
    setFont(f);

    m_bevel = new QFrame(this);
    m_bevel->setFrameShape(QFrame::HLine);
    m_bevel->setFrameShadow(QFrame::Sunken);
    m_pc = new QTabWidget(this);
    m_pc->setObjectName(QStringLiteral("PC_Summary"));
    m_pc->setDocumentMode(true);
    m_page = new QWidget(m_pc);
    m_page->setObjectName(QStringLiteral("TS_ProjectSummary"));
    auto* pageLayout = new QVBoxLayout(m_page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    m_grid = new TzyGrid(m_page);
    m_grid->setObjectName(QStringLiteral("SG_ProjectSummary"));
    pageLayout->addWidget(m_grid);
    m_pc->addTab(m_page, QString());
    // The tab's picture, from the icon theme like the main form's tabs.
    ZolLook::Install();
    m_pc->setTabIcon(0, QIcon::fromTheme(QStringLiteral("x-office-spreadsheet")));

    m_panel = new QWidget(this);
    // The base class's Auto Size button is moved into the panel so it is laid out with the other
    // buttons.
    SBtn_AutoSize()->setParent(m_panel);
    m_copy = NewBBtn(m_panel, "BBtn_Copy", -1);
    m_openDSF = NewBBtn(m_panel, "BBtn_OpenDSF", -1);
    m_openOF = NewBBtn(m_panel, "BBtn_OpenOF", -1);
    m_close = NewBBtn(m_panel, "BBtn_Close", StdDlg::glClose);
    connect(m_copy, &QPushButton::clicked, this, &TUF_Summary::BBtn_CopyClick);
    connect(m_openDSF, &QPushButton::clicked, this, &TUF_Summary::BBtn_OpenDSFClick);
    connect(m_openOF, &QPushButton::clicked, this, &TUF_Summary::BBtn_OpenOFClick);
    // Close ends the dialog with mrClose rather than a plain reject.
    connect(m_close, &QPushButton::clicked, this, [this] { done(StdDlg::mrClose); });

    // A fixed 7 x 27 grid with no header, gutter or selection, so it shows exactly the report's
    // cells.
    m_grid->setColCount(kCols);
    m_grid->setRowCount(kRows);
    m_grid->setDefaultColWidth(110);
    m_grid->setGridReadOnly(true);
    m_grid->setGutterKind(gkNone);
    m_grid->setGutterWidth(0);
    m_grid->setHeaderHeight(0);
    m_grid->setShowHeader(false);
    m_grid->setShowSelection(false);
    m_grid->setUnUsedColor(zyColor::clBtnFace());
    m_grid->setShowPopUp(true);
    // The adapter holds references to this form and its grid. Both live as long as the form that
    // owns the adapter.
    m_adapter = std::make_unique<GridAdapter>(*this, *m_grid);

    // SetupLayout must come before ArrangeControls and SetMinSize: both read the panel height that
    // SetupLayout fixes.
    SetupUIT();
    SetupHints();
    BuildGrid();
    SetupLayout();
    ArrangeControls();
    SetMinSize();
    InitPlacement(800, 600);
    UF_Summary = this;
}

TUF_Summary::~TUF_Summary()
{
    if (UF_Summary == this)
        UF_Summary = nullptr;
}

void TUF_Summary::SetupUIT()
{
    m_pc->setTabText(0, FormText::Padded(UIT(295)));
    SBtn_AutoSize()->setText(FormText::Padded(UIT(296)));
    m_copy->setText(FormText::Padded(UIT(297)));
    m_openDSF->setText(FormText::Padded(UIT(298)));
    m_openOF->setText(FormText::Padded(UIT(299)));
    m_close->setText(FormText::Padded(UIT(300)));
}

void TUF_Summary::SetupHints()
{
    // The Copy button's hint is set in FormActivate instead, each time the form is shown.
    SBtn_AutoSize()->setToolTip(Hint(1005));
    m_openDSF->setToolTip(Hint(1008, 1009));
    m_openOF->setToolTip(Hint(1010, 1011));
    m_close->setToolTip(Hint(1012, 1013));
}

void TUF_Summary::BuildGrid()
{
    TzyGrid& g = *m_grid;
    // Applies one report cell's merge, ellipsis, bold, border colours and alignment to the grid.
    // Text and fill are not touched here.
    auto look = [&](const zyRpt::TzyRptCell& c) {
        if (c.Merge())
            g.MergeCells(c.Col(), c.Row(), c.MergeToCol(), c.MergeToRow());
        g.setCellEllipsifyPath(c.Col(), c.Row(), c.EllipsifyPath());
        g.setCellEllipsifyText(c.Col(), c.Row(), c.EllipsifyText());
        g.setCellFontBold(c.Col(), c.Row(), c.FontBold());
        g.setCellGridLineTopColor(c.Col(), c.Row(), ReportColor(c.GridLineTopColor()));
        g.setCellGridLineLeftColor(c.Col(), c.Row(), ReportColor(c.GridLineLeftColor()));
        g.setCellGridLineBottomColor(c.Col(), c.Row(), ReportColor(c.GridLineBottomColor()));
        g.setCellGridLineRightColor(c.Col(), c.Row(), ReportColor(c.GridLineRightColor()));
        g.setCellHorAlign(c.Col(), c.Row(), GridAlign(c.HorAlign()));
    };
    if (RHs_PS) {
        // The collections are indexed from 1 through Count inclusive.
        for (int i = 1; i <= RHs_PS->Count(); ++i) {
            const TzyRH& rh = RHs_PS->getItems(i);
            look(rh);
            SetReportColors(rh.Col(), rh.Row(), rh.FontColor(), rh.CellColor());
            // The heading row keeps its text as it stands because it wraps onto two lines; every
            // other cell is padded.
            g.setCells(rh.Col(), rh.Row(), rh.Row() == kHeadingRow ? rh.Text() : FormText::Padded(rh.Text()));
        }
    }
    // Format cells only shape the grid; the run writes their text and colours later through the
    // adapter.
    if (RFs_PS) {
        for (int i = 1; i <= RFs_PS->Count(); ++i)
            look(RFs_PS->getItems(i));
    }
}

void TUF_Summary::SetupLayout()
{
    m_grid->setDefaultRowHeight(FontHeight + 4);
    m_grid->setRowWordWrap(kHeadingRow, true);
    // The heading row wraps, and its height is adjusted to fit the wrapped text.
    m_grid->AdjustRowHeight(kHeadingRow, false);
    SBtn_AutoSize()->setFixedSize(Utils::ScaleWidth(80), FontHeight + SBtnPad);
    const int h = FontHeight + BBtnPad;
    m_copy->setFixedSize(Utils::ScaleWidth(130), h);
    m_openDSF->setFixedSize(Utils::ScaleWidth(150), h);
    m_openOF->setFixedSize(Utils::ScaleWidth(130), h);
    m_close->setFixedSize(Utils::ScaleWidth(80), h);
    // The panel is 12 px taller than Close, which leaves 6 px above and below a centred button.
    m_panel->setFixedHeight(m_close->height() + 12);
}

void TUF_Summary::ArrangeControls()
{
    const int panelH = m_panel->height();
    // Vertically centres a button in the panel: with a 40 px panel and a 28 px button, the button
    // sits at y = 6.
    auto centred = [panelH](QWidget* w) { return (panelH - w->height()) / 2; };
    int x = 8;
    // The four left buttons go from x = 8 with an 8 px gap. Close is placed on the right by
    // AlignBBtns.
    for (QPushButton* b : {SBtn_AutoSize(), m_copy, m_openDSF, m_openOF}) {
        b->move(x, centred(b));
        x += b->width() + 8;
    }
    AlignBBtns();
}

void TUF_Summary::AlignBBtns()
{
    // Returns at once if called before the constructor has made the panel.
    if (!m_panel)
        return;
    const int w = width();
    const int panelH = m_panel->height();
    m_bevel->setGeometry(0, 0, w, 4);
    m_panel->setGeometry(0, height() - panelH, w, panelH);
    // The tab widget starts below the 4 px bevel and a 2 px gap, and stops 4 px above the panel.
    // For an 800 x 600 form with a 40 px panel, it is 550 px high; the height is clamped at 0 on
    // tiny forms.
    m_pc->setGeometry(0, 4 + 2, w, std::max(0, height() - panelH - 4 - 2 - 4));
    // Close keeps an 8 px margin from the form's right edge whatever the width.
    m_close->move(w - 8 - m_close->width(), (panelH - m_close->height()) / 2);
}

int TUF_Summary::TabHeight() const
{
    // The tab bar's preferred height, as its current font and icon give it.
    return m_pc->tabBar()->sizeHint().height();
}

int TUF_Summary::ButtonRowWidth() const
{
    const int widths[] = {m_copy->width(), m_openDSF->width(), m_openOF->width(), m_close->width()};
    return AutoFit::ButtonRowWidth(SBtn_AutoSize()->width(), widths, 4);
}

QSize TUF_Summary::Chrome() const
{
    // Bevel, tab bar, the space around the page and the button row.
    const int h = 4 + 2 + TabHeight() + 4 + m_panel->height();
    // The vertical parts are the same 4 + 2 + 4 gaps that AlignBBtns leaves around the tab widget,
    // so chrome plus grid height gives a client size with no scrolling.
    return {8, h};
}

void TUF_Summary::SetMinSize()
{
    const QSize chrome = Chrome();
    // Room for three grid rows: with a FontHeight of 16 and a chrome height of 80, the minimum
    // height is 80 + 3 * 20 + 4 = 144.
    SetMinClientSize({ButtonRowWidth(), chrome.height() + 3 * (FontHeight + 4) + 4});
}

void TUF_Summary::AutoSize()
{
    // Scroll bars are turned off while the grid is measured, so that CalcGridWidth and
    // CalcGridHeight leave out their space. They are turned back on after the fit.
    m_grid->setScrollBarKind(ssNone);
    const QSize chrome = Chrome();
    const int h = chrome.height() + m_grid->CalcGridHeight();
    int w = Utils::GetCaptionWidth(windowTitle(), true, true);
    // The width is the widest of the caption, the grid plus chrome, and the button row.
    w = std::max(w, m_grid->CalcGridWidth() + chrome.width());
    w = std::max(w, ButtonRowWidth());
    FitClientSize({w, h});
    m_grid->setScrollBarKind(ssBoth);
    AlignBBtns();
}

void TUF_Summary::UpdateCaption()
{
    setWindowTitle(FormText::Padded(TzyAD::ProductName()));
}

void TUF_Summary::showEvent(QShowEvent* e)
{
    TAutoSizeForm::showEvent(e);
    // Only a show made by the program runs FormActivate; a spontaneous one from the window system
    // does not.
    if (!e->spontaneous())
        FormActivate();
}

void TUF_Summary::FormActivate()
{
    FormHooks::RestoreIfIconic();
    // Closes the progress form so it does not stay over the summary.
    Progress::form().Close();
    UpdateCaption();
    m_pc->setCurrentIndex(0);
    m_copy->setToolTip(Hint(1006, 1007));
    ActivatePlacement();
    raise();
    activateWindow();
    if (m_pc->isEnabled())
        m_pc->setFocus();
}

void TUF_Summary::ShowOpenOutputFile()
{
    m_openOF->setVisible(true);
}

void TUF_Summary::BBtn_CopyClick()
{
    if (m_pc->isEnabled())
        m_pc->setFocus();
    // Focus moves to the tabs first, away from whatever button was pressed.
    m_grid->CopyGridToClipboard();
}

void TUF_Summary::OpenFile(int labelId, const QString& file, bool resetLists)
{
    if (m_pc->isEnabled())
        m_pc->setFocus();
    const QString label = UIT(labelId);
    // Each check returns true when it fails and stops the open. They run in this order: path, then
    // existence, then the OCP check when OCP exists.
    if (DV->ValidatePath(label, file) || DV->ValidateFileExists(label, file) || (OCP && OCP->CheckFile(label, file)))
        return;
    if (resetLists) {
        // The user may change the workbook while it is open.
        TzySD& sd = SDs->getItems(SDs->ActiveSD());
        sd.ResetWSL(wslDataSource);
        sd.ResetFL();
        sd.ResetVL();
    }
    // A desktop without a program for the file says so instead of nothing.
    HelpDocs::OpenWithDesktop(QString(), label, file, HelpDocs::FileKind::Workbook, QString(), kCloseDialogueHint,
                              this);
}

void TUF_Summary::BBtn_OpenDSFClick()
{
    // The data source file, trimmed; its lists on the active definition are reset before opening.
    OpenFile(600, Utils::Trim(SDs->getItems(SDs->ActiveSD()).SCF.GetDataSourceFile()), true);
}

void TUF_Summary::BBtn_OpenOFClick()
{
    // The output file, trimmed; the lists stay as they are.
    OpenFile(610, Utils::Trim(SDs->getItems(SDs->ActiveSD()).SCF.GetOutputFile()), false);
}
