/*
 * Builds page 0, the files and project details page, on the tab sheet and defines TUF_Main's
 * page-0 protocol members. TUF_MainFiles lays out twelve edits with Browse, Open and Default
 * buttons and field indicators in one grid. It watches each edit through its event filter (key
 * presses, focus loss) and textChanged, and passes changes to the FilesPage rules (OnChange,
 * OnExit), which choose the definition caches to drop and the corrected texts. The Edits and
 * Images arrays, both in Edit order, are shared by the page struct and the protocol members.
 * LoadPage0 copies the active definition into the edits under Updating[0], SavePage0 normalises
 * the edits and writes them back, and UpdatePage0 refreshes the buttons, tips and indicators.
 */
#include "UF_MainFiles.h"

#include "Artwork.h"
#include "BalloonHint.h"
#include "BrowseCommands.h"
#include "EditKeys.h"
#include "FieldIndicator.h"
#include "FileDialogs.h"
#include "FormMetrics.h"
#include "HeadingPanel.h"
#include "HelpDocs.h"
#include "PageScroll.h"
#include "UF_Browse.h"
#include "UF_Main.h"
#include "Utils.h"
#include "zyAD.h"
#include "zyDV.h"
#include "zyOCP.h"
#include "zySD.h"
#include "zyUIL.h"
#include "zyUP.h"
#include "zyXL.h"

#include <QDir>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

using namespace FilesPage;

namespace {

// Passed to HelpDocs::OpenWithDesktop by FileOpen.
constexpr int kCloseDialogueHint = 1194; // "Close Dialogue."

// A small bit button with the theme's picture `theme`, else the style's.
QPushButton* SmallButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const char* theme = nullptr)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    // QIcon::fromTheme returns the style's icon when the theme has none by that name, so the
    // button always shows a picture.
    b->setIcon(theme ? QIcon::fromTheme(QLatin1String(theme), parent->style()->standardIcon(icon))
                     : parent->style()->standardIcon(icon));
    b->setAutoDefault(false);
    // Tab focus only, so clicking the button leaves the focus on the edit the user was typing in.
    b->setFocusPolicy(Qt::TabFocus);
    // The width is scaled from 26 and the height comes from FormMetrics, so every small button has
    // the same size whatever the screen scale.
    b->setFixedSize(FormMetrics::Scaled(26), FormMetrics::SmallBBtnHeight());
    return b;
}

} // namespace

TUF_MainFiles::TUF_MainFiles(TUF_Main& form, QWidget* sheet)
    : F(form)
    , TS_SCF(sheet)
{
    // Controls must exist with their designed names before the frame's set-up routines, which run
    // after every page constructor and find controls by name.
    Build();
    // A workbook read holds the whole main form busy and disabled; the
    // progress form, a window of its own, keeps its Cancel.
    BrowseCommands::SetBusyHook([this](bool busy) {
        // The hook passes a flag rather than a scope, so the busy state and the enabled state are
        // set from it directly, and nothing is restored as BusyScope would restore it.
        F.Busy = busy;
        F.setEnabled(!busy);
    });
}

TUF_MainFiles::~TUF_MainFiles()
{
    // An empty hook, so BrowseCommands no longer calls into a page that is being freed.
    BrowseCommands::SetBusyHook({});
}

void TUF_MainFiles::Build()
{
    // Controls go on the PageScroll's body, not on the sheet itself; EnablePage0 later skips the
    // scroller's own widgets.
    Scroll = new PageScroll(TS_SCF);
    QWidget* s = Scroll->Body();
    // Every helper gives the control its designed name, which SetupUIT, SetupHints and
    // SetupControls use to put texts and limits on it.
    const auto label = [s](const char* name) {
        auto* l = new QLabel(s);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const auto edit = [s](const char* name) {
        auto* e = new QLineEdit(s);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    const auto image = [s](const char* name) { return new FieldIndicator(s, QLatin1String(name)); };
    const auto heading = [s](const char* name) { return new HeadingPanel(s, QLatin1String(name)); };

    Pnl_SCF_DSF = heading("Pnl_SCF_DSF");
    Lbl_SCF_DSF_DrivePathFilenameExtn = label("Lbl_SCF_DSF_DrivePathFilenameExtn");
    TB_SCF_DSF_DrivePathFilenameExtn = edit("TB_SCF_DSF_DrivePathFilenameExtn");
    BBtn_SCF_DSF_DrivePathFilenameExtn_Browse = SmallButton(s, "BBtn_SCF_DSF_DrivePathFilenameExtn_Browse", QStyle::SP_DirOpenIcon);
    BBtn_SCF_DSF_DrivePathFilenameExtn_Open = SmallButton(s, "BBtn_SCF_DSF_DrivePathFilenameExtn_Open", QStyle::SP_FileIcon, "x-office-spreadsheet");
    Img_SCF_DSF_DrivePathFilenameExtn = image("Img_SCF_DSF_DrivePathFilenameExtn");
    Lbl_SCF_DSF_OpenPassword = label("Lbl_SCF_DSF_OpenPassword");
    TB_SCF_DSF_OpenPassword = edit("TB_SCF_DSF_OpenPassword");
    Lbl_SCF_DSF_TaskWS = label("Lbl_SCF_DSF_TaskWS");
    TB_SCF_DSF_TaskWS = edit("TB_SCF_DSF_TaskWS");
    BBtn_SCF_DSF_TaskWS_Browse = SmallButton(s, "BBtn_SCF_DSF_TaskWS_Browse", QStyle::SP_FileDialogListView);
    Img_SCF_DSF_TaskWS = image("Img_SCF_DSF_TaskWS");
    Lbl_SCF_DSF_THR = label("Lbl_SCF_DSF_THR");
    TB_SCF_DSF_THR = edit("TB_SCF_DSF_THR");
    Img_SCF_DSF_THR = image("Img_SCF_DSF_THR");

    Pnl_SCF_TF = heading("Pnl_SCF_TF");
    Lbl_SCF_TF_DrivePathFilenameExtn = label("Lbl_SCF_TF_DrivePathFilenameExtn");
    TB_SCF_TF_DrivePathFilenameExtn = edit("TB_SCF_TF_DrivePathFilenameExtn");
    // The templates place, as the Output File's default is the home place:
    // the template page itself is near white, faint on a light button.
    BBtn_SCF_TF_DrivePathFileNameExtn_Default = SmallButton(s, "BBtn_SCF_TF_DrivePathFileNameExtn_Default", QStyle::SP_DialogResetButton,
                                                            "folder-templates");
    BBtn_SCF_TF_DrivePathFilenameExtn_Browse = SmallButton(s, "BBtn_SCF_TF_DrivePathFilenameExtn_Browse", QStyle::SP_DirOpenIcon);
    BBtn_SCF_TF_DrivePathFilenameExtn_Open = SmallButton(s, "BBtn_SCF_TF_DrivePathFilenameExtn_Open", QStyle::SP_FileIcon, "x-office-spreadsheet");
    Img_SCF_TF_DrivePathFilenameExtn = image("Img_SCF_TF_DrivePathFilenameExtn");
    Lbl_SCF_TF_OpenPassword = label("Lbl_SCF_TF_OpenPassword");
    TB_SCF_TF_OpenPassword = edit("TB_SCF_TF_OpenPassword");
    Lbl_SCF_TF_ProjectSummaryWS = label("Lbl_SCF_TF_ProjectSummaryWS");
    TB_SCF_TF_ProjectSummaryWS = edit("TB_SCF_TF_ProjectSummaryWS");
    BBtn_SCF_TF_ProjectSummaryWS_Browse = SmallButton(s, "BBtn_SCF_TF_ProjectSummaryWS_Browse", QStyle::SP_FileDialogListView);
    Img_SCF_TF_ProjectSummaryWS = image("Img_SCF_TF_ProjectSummaryWS");
    Lbl_SCF_TF_ChartDataWS = label("Lbl_SCF_TF_ChartDataWS");
    TB_SCF_TF_ChartDataWS = edit("TB_SCF_TF_ChartDataWS");
    BBtn_SCF_TF_ChartDataWS_Browse = SmallButton(s, "BBtn_SCF_TF_ChartDataWS_Browse", QStyle::SP_FileDialogListView);
    Img_SCF_TF_ChartDataWS = image("Img_SCF_TF_ChartDataWS");

    Pnl_SCF_OF = heading("Pnl_SCF_OF");
    Lbl_SCF_OF_DrivePathFilenameExtn = label("Lbl_SCF_OF_DrivePathFilenameExtn");
    TB_SCF_OF_DrivePathFilenameExtn = edit("TB_SCF_OF_DrivePathFilenameExtn");
    BBtn_SCF_OF_DrivePathFileNameExtn_Default = SmallButton(s, "BBtn_SCF_OF_DrivePathFileNameExtn_Default", QStyle::SP_DialogResetButton,
                                                            "user-home");
    BBtn_SCF_OF_DrivePathFilenameExtn_Browse = SmallButton(s, "BBtn_SCF_OF_DrivePathFilenameExtn_Browse", QStyle::SP_DirOpenIcon);
    BBtn_SCF_OF_DrivePathFilenameExtn_Open = SmallButton(s, "BBtn_SCF_OF_DrivePathFilenameExtn_Open", QStyle::SP_FileIcon, "x-office-spreadsheet");
    Img_SCF_OF_DrivePathFilenameExtn = image("Img_SCF_OF_DrivePathFilenameExtn");

    Pnl_PD_T = heading("Pnl_PD_T");
    Lbl_PD_ProjectTitle = label("Lbl_PD_ProjectTitle");
    TB_PD_ProjectTitle = edit("TB_PD_ProjectTitle");
    Lbl_PD_ProjectNumber = label("Lbl_PD_ProjectNumber");
    TB_PD_ProjectNumber = edit("TB_PD_ProjectNumber");
    Lbl_PD_ProjectClient = label("Lbl_PD_ProjectClient");
    TB_PD_ProjectClient = edit("TB_PD_ProjectClient");

    // The note's text is not set here; the label is named so the frame's text tables can fill it.
    Pnl_SCF_Note = new QWidget(s);
    Pnl_SCF_Note->setObjectName(QStringLiteral("Pnl_SCF_Note"));
    Pnl_SCF_Note->setFixedHeight(FormMetrics::PanelHeight());
    Lbl_SCF_Note = new QLabel(Pnl_SCF_Note);
    Lbl_SCF_Note->setObjectName(QStringLiteral("Lbl_SCF_Note"));
    auto* noteLayout = new QHBoxLayout(Pnl_SCF_Note);
    noteLayout->setContentsMargins(8, 0, 8, 0);
    noteLayout->addWidget(Lbl_SCF_Note);
    noteLayout->addStretch(1);

    // The order must match the Edit enumeration: SetTexts writes t[i] into Edits[i], and LoadPage0
    // fills t by eDSF, eDSFPassword, eTaskWS, eTHR, eTF, eTFPassword, ePSWS, eCDWS, eOF, eTitle,
    // eNumber, eClient.
    Edits = {TB_SCF_DSF_DrivePathFilenameExtn, TB_SCF_DSF_OpenPassword, TB_SCF_DSF_TaskWS, TB_SCF_DSF_THR,
             TB_SCF_TF_DrivePathFilenameExtn,  TB_SCF_TF_OpenPassword,  TB_SCF_TF_ProjectSummaryWS,
             TB_SCF_TF_ChartDataWS,            TB_SCF_OF_DrivePathFilenameExtn, TB_PD_ProjectTitle,
             TB_PD_ProjectNumber,              TB_PD_ProjectClient};
    // The order must match the hints returned by IndicatorHints, which UpdatePage0Details applies
    // by index.
    Images = {Img_SCF_DSF_DrivePathFilenameExtn, Img_SCF_DSF_TaskWS,         Img_SCF_DSF_THR,
              Img_SCF_TF_DrivePathFilenameExtn,  Img_SCF_TF_ProjectSummaryWS, Img_SCF_TF_ChartDataWS,
              Img_SCF_OF_DrivePathFilenameExtn};
    TB_SCF_DSF_OpenPassword->setEchoMode(QLineEdit::Password);
    TB_SCF_TF_OpenPassword->setEchoMode(QLineEdit::Password);
    // The header row edit is narrow and fixed, and it sits with its indicator in a container of
    // its own, built below.
    TB_SCF_DSF_THR->setFixedWidth(FormMetrics::Scaled(64));

    // Columns: label | edit | Default | Browse | Open (or worksheet Browse) | indicator.
    // Rows are kept apart by gap rows of their own rather than the grid's
    // spacing: on a screen too low for the page the gaps give way down to
    // kLeastGap before the page scrolls, and no edit is squeezed.
    constexpr int kGap = 6, kLeastGap = 2;
    auto* grid = new QGridLayout;
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(0);
    // Column 1 takes all spare width. Column 5 keeps the indicator's width even in rows without an
    // indicator, so the edits line up.
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(5, Artwork::IndicatorWidth);
    int row = 0;
    // No gap goes before the first row. Example: heading at row 0, then a gap at row 1, then the
    // first file row at row 2. The spacer asks for kGap (6) and the row's minimum is kLeastGap
    // (2), so it can shrink from 6 down to 2.
    const auto gap = [&] {
        if (row == 0)
            return;
        grid->addItem(new QSpacerItem(0, kGap, QSizePolicy::Minimum, QSizePolicy::Preferred), row, 0);
        grid->setRowMinimumHeight(row, kLeastGap);
        ++row;
    };
    // Every control of a row centred on the row, so on its edit.
    const Qt::Alignment centred = Qt::AlignVCenter;
    // Without a Default button the edit spans columns 1 and 2, as in the Data Source File row, so
    // its right edge meets the Browse button in column 3.
    const auto fileRow = [&](QLabel* l, QLineEdit* e, QPushButton* dflt, QPushButton* browse, QPushButton* open,
                             FieldIndicator* img) {
        gap();
        grid->addWidget(l, row, 0);
        grid->addWidget(e, row, 1, 1, dflt ? 1 : 2, centred);
        if (dflt)
            grid->addWidget(dflt, row, 2, centred);
        grid->addWidget(browse, row, 3, centred);
        grid->addWidget(open, row, 4, centred);
        grid->addWidget(img, row, 5, Qt::AlignCenter);
        ++row;
    };
    // A span of 3 covers columns 1 to 3, so a worksheet Browse button lands in column 4 under the
    // Open buttons. A span of 5 covers up to the indicator column, for rows with neither a button
    // nor an indicator.
    const auto plainRow = [&](QLabel* l, QWidget* e, QPushButton* browse, FieldIndicator* img, int span) {
        gap();
        grid->addWidget(l, row, 0);
        grid->addWidget(e, row, 1, 1, span, centred);
        if (browse)
            grid->addWidget(browse, row, 4, centred);
        if (img)
            grid->addWidget(img, row, 5, Qt::AlignCenter);
        ++row;
    };
    const auto headingRow = [&](HeadingPanel* p) {
        gap();
        // A heading spans all six columns.
        grid->addWidget(p, row, 0, 1, 6);
        ++row;
    };
    // The header row edit and its indicator share one cell, so the indicator sits right after the
    // narrow edit instead of in column 5.
    auto* thr = new QWidget(s);
    auto* thrLayout = new QHBoxLayout(thr);
    thrLayout->setContentsMargins(0, 0, 0, 0);
    thrLayout->setSpacing(4);
    // Moved from the scroll body to the container before being added to its layout.
    TB_SCF_DSF_THR->setParent(thr);
    Img_SCF_DSF_THR->setParent(thr);
    thrLayout->addWidget(TB_SCF_DSF_THR);
    thrLayout->addWidget(Img_SCF_DSF_THR);
    thrLayout->addStretch(1);

    // Rows are added top to bottom in the order the row counter gives them.
    headingRow(Pnl_SCF_DSF);
    fileRow(Lbl_SCF_DSF_DrivePathFilenameExtn, TB_SCF_DSF_DrivePathFilenameExtn, nullptr,
            BBtn_SCF_DSF_DrivePathFilenameExtn_Browse, BBtn_SCF_DSF_DrivePathFilenameExtn_Open,
            Img_SCF_DSF_DrivePathFilenameExtn);
    plainRow(Lbl_SCF_DSF_OpenPassword, TB_SCF_DSF_OpenPassword, nullptr, nullptr, 3);
    plainRow(Lbl_SCF_DSF_TaskWS, TB_SCF_DSF_TaskWS, BBtn_SCF_DSF_TaskWS_Browse, Img_SCF_DSF_TaskWS, 3);
    plainRow(Lbl_SCF_DSF_THR, thr, nullptr, nullptr, 5);
    headingRow(Pnl_SCF_TF);
    fileRow(Lbl_SCF_TF_DrivePathFilenameExtn, TB_SCF_TF_DrivePathFilenameExtn,
            BBtn_SCF_TF_DrivePathFileNameExtn_Default, BBtn_SCF_TF_DrivePathFilenameExtn_Browse,
            BBtn_SCF_TF_DrivePathFilenameExtn_Open, Img_SCF_TF_DrivePathFilenameExtn);
    plainRow(Lbl_SCF_TF_OpenPassword, TB_SCF_TF_OpenPassword, nullptr, nullptr, 3);
    plainRow(Lbl_SCF_TF_ProjectSummaryWS, TB_SCF_TF_ProjectSummaryWS, BBtn_SCF_TF_ProjectSummaryWS_Browse,
             Img_SCF_TF_ProjectSummaryWS, 3);
    plainRow(Lbl_SCF_TF_ChartDataWS, TB_SCF_TF_ChartDataWS, BBtn_SCF_TF_ChartDataWS_Browse, Img_SCF_TF_ChartDataWS,
             3);
    headingRow(Pnl_SCF_OF);
    fileRow(Lbl_SCF_OF_DrivePathFilenameExtn, TB_SCF_OF_DrivePathFilenameExtn,
            BBtn_SCF_OF_DrivePathFileNameExtn_Default, BBtn_SCF_OF_DrivePathFilenameExtn_Browse,
            BBtn_SCF_OF_DrivePathFilenameExtn_Open, Img_SCF_OF_DrivePathFilenameExtn);
    headingRow(Pnl_PD_T);
    plainRow(Lbl_PD_ProjectTitle, TB_PD_ProjectTitle, nullptr, nullptr, 5);
    plainRow(Lbl_PD_ProjectNumber, TB_PD_ProjectNumber, nullptr, nullptr, 5);
    plainRow(Lbl_PD_ProjectClient, TB_PD_ProjectClient, nullptr, nullptr, 5);

    // The stretch pushes the note panel to the bottom of the page whenever the page is taller than
    // the grid.
    auto* v = new QVBoxLayout(s);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addLayout(grid);
    v->addStretch(1);
    v->addWidget(Pnl_SCF_Note);

    // Each edit reports to this page's eventFilter, and its textChanged is bound to its own index.
    // textChanged also fires on setText from code, which is why EditChange checks Updating[0].
    for (int i = 0; i < EditCount; ++i) {
        QLineEdit* e = Edits[size_t(i)];
        e->installEventFilter(this);
        QObject::connect(e, &QLineEdit::textChanged, this, [this, i] { EditChange(Edit(i)); });
    }
    // Connects a button's click to a member handler of this page.
    const auto click = [this](QPushButton* b, void (TUF_MainFiles::*handler)()) {
        QObject::connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    click(BBtn_SCF_DSF_DrivePathFilenameExtn_Browse, &TUF_MainFiles::BBtn_SCF_DSF_DrivePathFilenameExtn_BrowseClick);
    click(BBtn_SCF_DSF_DrivePathFilenameExtn_Open, &TUF_MainFiles::BBtn_SCF_DSF_DrivePathFilenameExtn_OpenClick);
    click(BBtn_SCF_DSF_TaskWS_Browse, &TUF_MainFiles::BBtn_SCF_DSF_TaskWS_BrowseClick);
    click(BBtn_SCF_TF_DrivePathFileNameExtn_Default, &TUF_MainFiles::BBtn_SCF_TF_DrivePathFileNameExtn_DefaultClick);
    click(BBtn_SCF_TF_DrivePathFilenameExtn_Browse, &TUF_MainFiles::BBtn_SCF_TF_DrivePathFilenameExtn_BrowseClick);
    click(BBtn_SCF_TF_DrivePathFilenameExtn_Open, &TUF_MainFiles::BBtn_SCF_TF_DrivePathFilenameExtn_OpenClick);
    click(BBtn_SCF_TF_ProjectSummaryWS_Browse, &TUF_MainFiles::BBtn_SCF_TF_ProjectSummaryWS_BrowseClick);
    click(BBtn_SCF_TF_ChartDataWS_Browse, &TUF_MainFiles::BBtn_SCF_TF_ChartDataWS_BrowseClick);
    click(BBtn_SCF_OF_DrivePathFileNameExtn_Default, &TUF_MainFiles::BBtn_SCF_OF_DrivePathFileNameExtn_DefaultClick);
    click(BBtn_SCF_OF_DrivePathFilenameExtn_Browse, &TUF_MainFiles::BBtn_SCF_OF_DrivePathFilenameExtn_BrowseClick);
    click(BBtn_SCF_OF_DrivePathFilenameExtn_Open, &TUF_MainFiles::BBtn_SCF_OF_DrivePathFilenameExtn_OpenClick);
}

// Returns -1 for any object that is not one of the edits, so eventFilter lets other objects'
// events pass untouched.
int TUF_MainFiles::IndexOf(const QObject* edit) const
{
    for (int i = 0; i < EditCount; ++i)
        if (Edits[size_t(i)] == edit)
            return i;
    return -1;
}

// A snapshot of all the edit texts in Edit order, used as the input of the FilesPage rules.
FilesPage::Texts TUF_MainFiles::PageTexts() const
{
    FilesPage::Texts t;
    for (int i = 0; i < EditCount; ++i)
        t[size_t(i)] = Edits[size_t(i)]->text();
    return t;
}

// Only edits whose text differs are set. Each setText empties that edit's undo history and fires
// textChanged, so unchanged edits keep both.
void TUF_MainFiles::SetTexts(const FilesPage::Texts& t)
{
    for (int i = 0; i < EditCount; ++i)
        if (Edits[size_t(i)]->text() != t[size_t(i)])
            Edits[size_t(i)]->setText(t[size_t(i)]);
}

// ---- keys ------------------------------------------------------------------

bool TUF_MainFiles::eventFilter(QObject* watched, QEvent* event)
{
    const int i = IndexOf(watched);
    if (i < 0)
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Enter and Ctrl+A are handled first, then the typed-character checks. A true result
        // swallows the key press.
        return EditKeyDown(Edit(i), k) || EditKeyPress(Edit(i), k);
    }
    if (event->type() == QEvent::FocusOut) {
        // Leaving the window or opening a menu is not leaving the edit.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus that leaves for another window or a popup comes back to the same edit, so EditExit
        // runs only on a real move to another control.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            EditExit(Edit(i));
    }
    return false;
}

bool TUF_MainFiles::EditKeyDown(Edit e, QKeyEvent* event)
{
    F.BH_Main->HideHint();
    // Enter and Return are always swallowed, even when EnterTarget gives the same edit, so neither
    // reaches any other control. Shift passes the reverse direction to EnterTarget.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const Edit to = EnterTarget(e, event->modifiers() & Qt::ShiftModifier);
        if (to != e)
            Edits[size_t(to)]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // Any other key: only Ctrl+A is taken, through KeyDownSelectAll.
    return F.KeyDownSelectAll(Edits[size_t(e)], event);
}

bool TUF_MainFiles::EditKeyPress(Edit e, QKeyEvent* event)
{
    // Only what the key types is filtered: editing keys and shortcuts pass.
    const QString typed = EditKeys::TypedText(event->key(), event->modifiers(), event->text());
    if (typed.isEmpty())
        return false;
    QLineEdit* edit = Edits[size_t(e)];
    // The length limit is tested on the whole event first, so a key at the limit is refused before
    // any character filter runs.
    if (F.WarnMaxLengthKey(edit, event, MaxLengthOf(e)))
        return true;
    // ValidateKey nulls a refused character, and one refused character swallows the whole key
    // press.
    for (QChar key : typed) {
        ValidateKey(edit, key, FilterOf(e));
        if (key.isNull())
            return true;
    }
    return false;
}

void TUF_MainFiles::ShowBalloon(QLineEdit* edit, const QString& text)
{
    F.ShowBalloonAtTextEnd(edit, text);
}

void TUF_MainFiles::ValidateKey(QObject* sender, QChar& key, KeyFilter filter)
{
    auto* edit = qobject_cast<QLineEdit*>(sender);
    // The key is left unchanged when the sender is not an edit, the edit is read-only, the key is
    // already null, or the filter accepts it.
    if (!edit || edit->isReadOnly() || key.isNull() || !Refuses(filter, key))
        return;
    key = QChar();
    int maxRows = 0;
    // Only the header row balloon needs a limit. The file name is trimmed before XL reads the
    // workbook format, and maxRows stays 0 for every other filter.
    if (filter == KeyFilter::HeaderRow) {
        // The range follows the Data Source File's format.
        XL->SetWorkbookFileName(Utils::Trim(TB_SCF_DSF_DrivePathFilenameExtn->text()));
        maxRows = XL->GetMaxRows();
    }
    ShowBalloon(edit, BalloonText(filter, maxRows));
}

// ---- change and exit -------------------------------------------------------

void TUF_MainFiles::ResetCaches(const CacheReset& r)
{
    TzySD& sd = ActiveDefinition();
    if (r.wsl1)
        sd.ResetWSL(wslDataSource);
    if (r.wsl2)
        sd.ResetWSL(wslTemplate);
    if (r.fieldList)
        sd.ResetFL();
    if (r.valueLists)
        sd.ResetVL();
}

void TUF_MainFiles::EditChange(Edit e)
{
    F.BH_Main->HideHint();
    // While code fills the page, changes are not treated as the user's.
    if (F.Updating[0])
        return;
    // OnChange decides from the edit alone which caches to drop and whether the page must be
    // updated.
    const CacheReset r = OnChange(e);
    ResetCaches(r);
    if (r.update)
        F.UpdatePage0();
}

void TUF_MainFiles::EditExit(Edit e)
{
    F.BH_Main->HideHint();
    QLineEdit* edit = Edits[size_t(e)];
    // For the file and worksheet edits, setting the same text again empties the undo history
    // before OnExit corrects the texts. The three project detail edits have it emptied after
    // OnExit.
    if (e != eTitle && e != eNumber && e != eClient)
        edit->setText(edit->text()); // empties the undo history
    const FilesPage::Texts before = PageTexts();
    // OnExit returns the corrected texts. Updating[0] is not set here, so each edit that SetTexts
    // changes fires EditChange and goes through OnChange as a user change would.
    const FilesPage::Texts after = OnExit(*DV, e, before, UP->GetDefaultXLExtnDot());
    SetTexts(after);
    if (e == eTitle || e == eNumber || e == eClient)
        edit->setText(edit->text());
}

// ---- file commands ---------------------------------------------------------

QLineEdit* TUF_MainFiles::FileEdit(FileKind k) const
{
    // Any kind other than DataSource and Template gets the Output File edit.
    return k == FileKind::DataSource ? TB_SCF_DSF_DrivePathFilenameExtn
           : k == FileKind::Template ? TB_SCF_TF_DrivePathFilenameExtn
                                     : TB_SCF_OF_DrivePathFilenameExtn;
}

void TUF_MainFiles::FileBrowse(FileKind k)
{
    F.BH_Main->HideHint();
    // If an edit had the focus, moving it to PC_Main fires that edit's focus loss, so EditExit
    // corrects its text before the dialogue reads it.
    F.FocusPages();
    QLineEdit* edit = FileEdit(k);
    const QString label = FieldLabel(k);
    const QString fileName = Utils::Trim(edit->text());
    const QString folder = Utils::Trim(Utils::ExtractFilePath(fileName));
    // The folder is the trimmed path part of the trimmed text. BrowseFolder gets its existence
    // along with the current folder, the application folder and, for Output only, the default
    // output folder.
    const bool folderExists = Utils::DirExists(FolderLabel(k), folder);
    forms::OpenFileRequest r;
    r.title = forms::DialogTitle(BrowseTitle(k));
    r.filter = forms::ExcelFileFilter();
    r.initialDir = BrowseFolder(k, folder, folderExists, QDir::currentPath(), TzyAD::GetAppFolder(),
                                k == FileKind::Output ? UP->GetDefaultOFFolder() : QString());
    // Only the Output File may name a workbook that does not exist yet.
    r.mustExist = k != FileKind::Output;
    // The current file is preselected only when it exists.
    if (!fileName.isEmpty() && Utils::FileExists(label, fileName, true))
        r.fileName = fileName;

    if (const std::optional<QString> picked = forms::fileDialogs().openFile(&F, r)) {
        QString chosen = *picked;
        // For a name without an extension, Output first takes the template's extension from
        // TemplateExtension, then DefaultExtension. When both give nothing, the name stays as
        // picked.
        if (Utils::GetFileExt(chosen, false).isEmpty()) {
            const QString extDot = UP->GetDefaultXLExtnDot();
            std::optional<QString> fixed;
            if (k == FileKind::Output)
                fixed = TemplateExtension(*DV, chosen, TB_SCF_TF_DrivePathFilenameExtn->text());
            if (!fixed)
                fixed = DefaultExtension(*DV, label, chosen, extDot);
            if (fixed)
                chosen = *fixed;
        }
        // A true result from the check ends the command with the edit unchanged, and the focus is
        // not restored.
        if (DV->ValidateExcelFile(label, chosen))
            return;
        // Another spelling of the same file changes nothing.
        if (!SameFile(chosen, fileName)) {
            CacheReset r;
            // The template's worksheet list is dropped before the text changes and the data source
            // caches after it. setText fires EditChange, and so OnChange, in between.
            if (k == FileKind::Template) {
                r.wsl2 = true;
                ResetCaches(r);
            }
            edit->setText(chosen);
            if (k == FileKind::DataSource) {
                r.wsl1 = r.fieldList = r.valueLists = true;
                ResetCaches(r);
            }
            F.UpdatePage0();
            // After a new template, the output file's extension is made to follow the template's,
            // but only when TemplateExtension returns a value.
            if (k == FileKind::Template)
                if (auto fixed = TemplateExtension(*DV, TB_SCF_OF_DrivePathFilenameExtn->text(), chosen))
                    TB_SCF_OF_DrivePathFilenameExtn->setText(*fixed);
        }
    }
    // The focus returns to the edit after a cancel, a success, or another spelling of the same
    // file.
    if (edit->isEnabled())
        edit->setFocus();
}

void TUF_MainFiles::FileOpen(FileKind k)
{
    F.BH_Main->HideHint();
    QLineEdit* edit = FileEdit(k);
    if (edit->isEnabled())
        edit->setFocus();
    const QString label = FieldLabel(k);
    const QString fileName = Utils::Trim(edit->text());
    // Each check returns true on failure, so the first check that fails stops the command before
    // anything is reset or opened.
    if (DV->ValidatePath(label, fileName) || DV->ValidateFileExists(label, fileName) || OCP->CheckFile(label, fileName))
        return;
    // Only the opened kind's caches are dropped: all three for the Data Source File, the
    // template's worksheet list for the Template File, none for the Output File.
    CacheReset r;
    r.wsl1 = r.fieldList = r.valueLists = k == FileKind::DataSource;
    r.wsl2 = k == FileKind::Template;
    ResetCaches(r);
    HelpDocs::OpenWithDesktop(QString(), label, fileName, HelpDocs::FileKind::Workbook, QString(), kCloseDialogueHint,
                              &F);
}

// The six file buttons differ only in the FileKind they pass.
void TUF_MainFiles::BBtn_SCF_DSF_DrivePathFilenameExtn_BrowseClick() { FileBrowse(FileKind::DataSource); }
void TUF_MainFiles::BBtn_SCF_TF_DrivePathFilenameExtn_BrowseClick() { FileBrowse(FileKind::Template); }
void TUF_MainFiles::BBtn_SCF_OF_DrivePathFilenameExtn_BrowseClick() { FileBrowse(FileKind::Output); }
void TUF_MainFiles::BBtn_SCF_DSF_DrivePathFilenameExtn_OpenClick() { FileOpen(FileKind::DataSource); }
void TUF_MainFiles::BBtn_SCF_TF_DrivePathFilenameExtn_OpenClick() { FileOpen(FileKind::Template); }
void TUF_MainFiles::BBtn_SCF_OF_DrivePathFilenameExtn_OpenClick() { FileOpen(FileKind::Output); }

void TUF_MainFiles::BBtn_SCF_TF_DrivePathFileNameExtn_DefaultClick()
{
    F.BH_Main->HideHint();
    F.FocusPages();
    // setText fires EditChange, so OnChange sees the new template like a typed one.
    TB_SCF_TF_DrivePathFilenameExtn->setText(UP->GetDefaultTemplateFile());
    F.UpdatePage0();
}

void TUF_MainFiles::BBtn_SCF_OF_DrivePathFileNameExtn_DefaultClick()
{
    F.BH_Main->HideHint();
    F.FocusPages();
    // The file name is kept and its folder replaced by the default. Example: with "/old/plan.xlsx"
    // the edit becomes the default folder followed by "plan.xlsx". An empty edit gets the folder
    // alone, and an edit holding only spaces gets the folder with an empty trimmed name.
    const QString text = TB_SCF_OF_DrivePathFilenameExtn->text();
    const QString name = Utils::Trim(Utils::ExtractFileName(text));
    const QString folder = UP->GetDefaultOFFolder();
    TB_SCF_OF_DrivePathFilenameExtn->setText(text.isEmpty() ? folder : folder + name);
    F.UpdatePage0();
}

// ---- worksheet commands ----------------------------------------------------

void TUF_MainFiles::WorksheetBrowse(int alignMode)
{
    F.BH_Main->HideHint();
    F.FocusPages();
    // Mode 1 is the data source Task worksheet, 2 the Project Summary worksheet and 3 (any other
    // value) the Chart Data worksheet. Modes 2 and 3 share the template file and its password.
    const bool source = alignMode == 1;
    QLineEdit* fileEdit = source ? TB_SCF_DSF_DrivePathFilenameExtn : TB_SCF_TF_DrivePathFilenameExtn;
    QLineEdit* pwdEdit = source ? TB_SCF_DSF_OpenPassword : TB_SCF_TF_OpenPassword;
    QLineEdit* wsEdit = alignMode == 1 ? TB_SCF_DSF_TaskWS
                        : alignMode == 2 ? TB_SCF_TF_ProjectSummaryWS
                                         : TB_SCF_TF_ChartDataWS;
    QPushButton* button = alignMode == 1 ? BBtn_SCF_DSF_TaskWS_Browse
                          : alignMode == 2 ? BBtn_SCF_TF_ProjectSummaryWS_Browse
                                           : BBtn_SCF_TF_ChartDataWS_Browse;
    const int itemId = alignMode == 1 ? 603 : alignMode == 2 ? 608 : 609;
    const BrowseCommands::WorksheetChoice c = BrowseCommands::BrowseWorksheet(
        UIT(source ? 600 : 605), Utils::Trim(fileEdit->text()), pwdEdit->text(), UIT(itemId),
        source ? wslDataSource : wslTemplate, alignMode, wsEdit->text(), BrowseAnchor(button, wsEdit, wsEdit->height()));
    // When BrowseCommands' checks fail, the command ends without touching the edit or the focus.
    if (!c.checksPassed)
        return;
    // Only a selection with a non-empty worksheet changes the edit. For a new Task worksheet the
    // field and value lists are dropped; the worksheet list belongs to the workbook and is kept.
    if (c.result == TUF_Browse::mrSelect && !c.ws.isEmpty()) {
        wsEdit->setText(c.ws);
        if (source) {
            CacheReset r;
            r.fieldList = r.valueLists = true;
            ResetCaches(r);
        }
        F.UpdatePage0();
    }
    // The worksheet edit gets the focus with its text selected, also after a cancel.
    if (wsEdit->isEnabled()) {
        wsEdit->setFocus();
        wsEdit->selectAll();
    }
}

void TUF_MainFiles::BBtn_SCF_DSF_TaskWS_BrowseClick() { WorksheetBrowse(1); }
void TUF_MainFiles::BBtn_SCF_TF_ProjectSummaryWS_BrowseClick() { WorksheetBrowse(2); }
void TUF_MainFiles::BBtn_SCF_TF_ChartDataWS_BrowseClick() { WorksheetBrowse(3); }

// ---- the page protocol -----------------------------------------------------

void TUF_Main::ClearPage0()
{
    // Updating[0] stops the clearing from running EditChange. All four caches are then dropped
    // together, since no file remains.
    Updating[0] = true;
    for (QLineEdit* e : Files->Edits)
        e->clear();
    TzySD& sd = ActiveDefinition();
    sd.ResetWSL(wslDataSource);
    sd.ResetWSL(wslTemplate);
    sd.ResetFL();
    sd.ResetVL();
    Updating[0] = false;
}

void TUF_Main::EnablePage0(bool enabled)
{
    PageEnabled[0] = enabled;
    // Disabling clears the edits and sets every indicator to the plain state with no hint.
    // Enabling loads nothing: LoadPage0 does that.
    if (!enabled) {
        ClearPage0();
        for (FieldIndicator* img : Files->Images)
            SetImgState(img, QString(), false);
    }
    // findChildren is recursive, so it reaches the header row container and its children as well.
    // Widgets the PageScroll reports as its own keep their state.
    const auto children = Files->TS_SCF->findChildren<QWidget*>();
    for (QWidget* w : children)
        if (!Files->Scroll->IsOwnPart(w))
            w->setEnabled(enabled);
}

void TUF_Main::LoadPage0()
{
    if (!PageEnabled[0])
        return;
    Updating[0] = true;
    TzySCF& scf = ActiveDefinition().SCF;
    // ForLoad normalises the three stored file names, and the definition is written only where a
    // name changed.
    const StoredFiles f = ForLoad(*DV, {scf.GetDataSourceFile(), scf.GetTemplateFile(), scf.GetOutputFile()},
                                  UP->GetDefaultXLExtnDot());
    if (f.dsf != scf.GetDataSourceFile())
        scf.SetDataSourceFile(f.dsf);
    if (f.tf != scf.GetTemplateFile())
        scf.SetTemplateFile(f.tf);
    if (f.of != scf.GetOutputFile())
        scf.SetOutputFile(f.of);
    const TzyPD& pd = ActiveDefinition().PD;
    FilesPage::Texts t;
    t[eDSF] = scf.GetDataSourceFile();
    t[eDSFPassword] = scf.GetDataSourceFileOpenPassword();
    t[eTaskWS] = scf.TaskWS;
    // The header row is shown as its number; 0, for example, shows as "0".
    t[eTHR] = QString::number(scf.TaskHeaderRow);
    t[eTF] = scf.GetTemplateFile();
    t[eTFPassword] = scf.GetTemplateFileOpenPassword();
    t[ePSWS] = scf.ProjectSummaryWS;
    t[eCDWS] = scf.ChartDataWS;
    t[eOF] = scf.GetOutputFile();
    t[eTitle] = pd.GetProjectTitle();
    t[eNumber] = pd.GetProjectNumber();
    t[eClient] = pd.GetProjectClient();
    Files->SetTexts(t);
    Updating[0] = false;
}

void TUF_Main::SavePage0()
{
    BH_Main->HideHint();
    if (!PageEnabled[0])
        return;
    Updating[0] = true;
    // ForSave's normalised texts are written back to the edits too, so the page shows what is
    // stored.
    const FilesPage::Texts t = ForSave(*DV, Files->PageTexts(), UP->GetDefaultXLExtnDot());
    Files->SetTexts(t);
    TzySCF& scf = ActiveDefinition().SCF;
    // Paths, the Task worksheet, the header row and the project details are trimmed. The passwords
    // and the Project Summary and Chart Data worksheet names are stored as the normalised texts
    // give them.
    scf.SetDataSourceFile(Utils::Trim(t[eDSF]));
    scf.SetDataSourceFileOpenPassword(t[eDSFPassword]);
    scf.SetTaskWS(Utils::Trim(t[eTaskWS]));
    scf.SetTaskHeaderRow(Utils::StrToIntBlankZero(Utils::Trim(t[eTHR])));
    scf.SetTemplateFile(Utils::Trim(t[eTF]));
    scf.SetTemplateFileOpenPassword(t[eTFPassword]);
    scf.SetProjectSummaryWS(t[ePSWS]);
    scf.SetChartDataWS(t[eCDWS]);
    scf.SetOutputFile(Utils::Trim(t[eOF]));
    TzyPD& pd = ActiveDefinition().PD;
    pd.SetProjectTitle(Utils::Trim(t[eTitle]));
    pd.SetProjectNumber(Utils::Trim(t[eNumber]));
    pd.SetProjectClient(Utils::Trim(t[eClient]));
    Updating[0] = false;
}

void TUF_Main::UpdatePage0()
{
    BH_Main->HideHint();
    if (!PageEnabled[0])
        return;
    TUF_MainFiles& p = *Files;
    // The tip is the id passed to UIT alone when the trimmed text is blank; otherwise it also
    // carries the text as typed, untrimmed.
    const auto withText = [](int id, const QString& text) {
        const QString t = Utils::Trim(text);
        return t.isEmpty() ? FormMetrics::Hint({UIT(id)}) : FormMetrics::Hint({UIT(id), text});
    };
    // Each Open button is enabled only while its edit's trimmed path is non-empty.
    p.BBtn_SCF_DSF_DrivePathFilenameExtn_Open->setEnabled(!Utils::Trim(p.TB_SCF_DSF_DrivePathFilenameExtn->text()).isEmpty());
    p.BBtn_SCF_TF_DrivePathFilenameExtn_Open->setEnabled(!Utils::Trim(p.TB_SCF_TF_DrivePathFilenameExtn->text()).isEmpty());
    p.BBtn_SCF_OF_DrivePathFilenameExtn_Open->setEnabled(!Utils::Trim(p.TB_SCF_OF_DrivePathFilenameExtn->text()).isEmpty());
    p.TB_SCF_DSF_DrivePathFilenameExtn->setToolTip(withText(755, p.TB_SCF_DSF_DrivePathFilenameExtn->text()));
    p.TB_SCF_TF_DrivePathFilenameExtn->setToolTip(withText(767, p.TB_SCF_TF_DrivePathFilenameExtn->text()));
    p.TB_SCF_OF_DrivePathFilenameExtn->setToolTip(withText(781, p.TB_SCF_OF_DrivePathFilenameExtn->text()));
    // The Default buttons' tips show the preference values they would put in the edit.
    p.BBtn_SCF_TF_DrivePathFileNameExtn_Default->setToolTip(withText(768, UP->GetDefaultTemplateFile()));
    p.BBtn_SCF_OF_DrivePathFileNameExtn_Default->setToolTip(withText(782, UP->GetDefaultOFFolder()));
    p.UpdatePage0Details();
}

void TUF_MainFiles::UpdatePage0Details()
{
    // IndicatorHints returns an optional hint per indicator. A value gives the warning state with
    // that text; no value gives the plain state with an empty hint.
    const auto hints = IndicatorHints(*DV, PageTexts());
    for (int i = 0; i < IndicatorCount; ++i)
        F.SetImgState(Images[size_t(i)], hints[size_t(i)].value_or(QString()), hints[size_t(i)].has_value());
}
