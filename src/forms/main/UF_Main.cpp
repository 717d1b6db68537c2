/*
 * Builds and runs the program's main window. FormCreate lays out the menus, the toolbar, the
 * tabbed pages and the Process button, and hands each of the four tab sheets to its own page
 * object. It then applies the stored placement, sizes and preferences, and only at the end
 * publishes the form through UF_Main, the restore hook and WindowOwner; the destructor takes these
 * back and frees the page objects. An application-wide event filter turns page keys and Tab or
 * Enter in two filter combos into page and grid moves. WMCopyData lets a second start bring
 * forward either a registered modal form or this form.
 */
#include "UF_Main.h"
#include "FramePlace.h"
#include "KeyStore.h"

#include "Artwork.h"
#include "BalloonHint.h"
#include "EditActions.h"
#include "FormHooks.h"
#include "FormMetrics.h"
#include "FormText.h"
#include "HelpDocs.h"
#include "StdDlg.h"
#include "UF_MainFiles.h"
#include "UF_MainFilter.h"
#include "UF_MainMap.h"
#include "UF_MainOptions.h"
#include "UF_MainProcess.h"
#include "UF_MainTexts.h"
#include "Utils.h"
#include "WindowOwner.h"
#include "ZolStyle.h"
#include "zyAD.h"
#include "zyGrid.h"
#include "zyDF.h"
#include "zySD.h"
#include "zyUIL.h"
#include "zyUP.h"
#include "zyWM.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QFrame>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>
#include <utility>

// Set only at the end of FormCreate, once the form is whole. The destructor clears it only while
// it still points at this form.
TUF_Main* UF_Main = nullptr;

namespace {

// Forms held through QPointer read as null once destroyed, so a form that is gone without
// unregistering is skipped in ActivateModalForm and dropped at the next register or unregister.
std::vector<QPointer<QWidget>>& modalForms()
{
    static std::vector<QPointer<QWidget>> forms;
    return forms;
}

// A sunken horizontal rule, used above the tabs and above the Process button row.
QFrame* topLine(QWidget* parent, const QString& name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

} // namespace

// A function-local static, so the hooks exist before any form does. Callers test each hook for
// emptiness before calling it, so an unset hook means the command does nothing.
TUF_Main::Hooks& TUF_Main::FormLinks()
{
    static Hooks hooks;
    return hooks;
}

void TUF_Main::RegisterModalForm(QWidget* form)
{
    // Unregistering first keeps each form in the list at most once, now at its end, and prunes
    // dead entries along the way.
    UnregisterModalForm(form);
    modalForms().emplace_back(form);
}

void TUF_Main::UnregisterModalForm(QWidget* form)
{
    auto& v = modalForms();
    // One pass removes both the given form and every entry whose form has already been destroyed.
    v.erase(std::remove_if(v.begin(), v.end(), [form](const QPointer<QWidget>& p) { return !p || p == form; }),
            v.end());
}

TUF_Main::TUF_Main(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("UF_Main"));
    FormCreate();
}

TUF_Main::~TUF_Main()
{
    // FormDestroy: nothing may hand over to a form that is going away. The
    // global objects are freed by start-up once every form has gone.
    Busy = true;
    FormHooks::SetRestoreIfIconic(nullptr);
    WindowOwner::SetMainForm(nullptr);
    if (UF_Main == this)
        UF_Main = nullptr;
    // The page objects are freed in the reverse order of their making in BuildPages, ProcessCmd
    // first.
    ProcessCmd.reset();
    Filter.reset();
    Map.reset();
    Options.reset();
    Files.reset();
}

void TUF_Main::FormCreate()
{
    FormHooks::SplashStatus(FormText::Padded(UIT(18)));
    BusyScope busy(*this);
    // Install picks the icon theme when the desktop names none, so it must run before the
    // QIcon::fromTheme calls in BuildMenus, BuildToolBar and BuildPages.
    ZolLook::Install();
    setWindowIcon(Artwork::ProgramIcon());

    // Made before BuildMenus, because the Edit menu takes its Cut, Copy, Paste and Undo actions
    // from it.
    AL_Main = new EditActions(this);
    BH_Main = new BalloonHint(this);
    BH_Main->SetHideAfter(2500);

    BuildMenus();
    BuildToolBar();

    Pnl_TS = new QWidget(this);
    Pnl_TS->setObjectName(QStringLiteral("Pnl_TS"));
    auto* ts = new QVBoxLayout(Pnl_TS);
    ts->setContentsMargins(0, 0, 0, 0);
    ts->setSpacing(0);
    Bvl_Main_T = topLine(Pnl_TS, QStringLiteral("Bvl_Main_T"));
    ts->addWidget(Bvl_Main_T);
    PC_Main = new QTabWidget(Pnl_TS);
    PC_Main->setObjectName(QStringLiteral("PC_Main"));
    PC_Main->setDocumentMode(true);
    // Four pixels of space above and below the tabs. The stretch factor of 1 gives the tabs all
    // spare height, so the button panel keeps its own height.
    ts->addSpacing(4);
    ts->addWidget(PC_Main, 1);
    ts->addSpacing(4);
    Pnl_Main_BBtn = new QWidget(Pnl_TS);
    Pnl_Main_BBtn->setObjectName(QStringLiteral("Pnl_Main_BBtn"));
    auto* bb = new QVBoxLayout(Pnl_Main_BBtn);
    bb->setContentsMargins(0, 0, 0, 0);
    bb->setSpacing(0);
    Bvl_Main_BBtn = topLine(Pnl_Main_BBtn, QStringLiteral("Bvl_Main_BBtn"));
    bb->addWidget(Bvl_Main_BBtn);
    auto* row = new QHBoxLayout();
    // The Process button sits 8 pixels from the right edge, centred in the
    // panel's 12 pixels of margin.
    row->setContentsMargins(0, 4, 8, 4);
    row->addStretch(1);
    BBtn_Process = new QPushButton(Pnl_Main_BBtn);
    BBtn_Process->setObjectName(QStringLiteral("BBtn_Process"));
    BBtn_Process->setIcon(QIcon::fromTheme(QStringLiteral("system-run")));
    row->addWidget(BBtn_Process);
    bb->addLayout(row);
    ts->addWidget(Pnl_Main_BBtn);
    setCentralWidget(Pnl_TS);

    BuildPages();
    // Tab order: the page tabs, the page's own controls, then Process (the
    // pages are built after it). Only a control that takes the focus can
    // be put before another.
    QWidget* last = nullptr;
    // Walks the window's focus chain from the form back round to it and keeps the last widget that
    // can take focus. NoFocus widgets, such as the toolbar buttons, are never picked.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (w->focusPolicy() != Qt::NoFocus)
            last = w;
    // If Process is already last, the order needs nothing; otherwise Tab from the last page
    // control now reaches Process.
    if (last && last != BBtn_Process)
        setTabOrder(last, BBtn_Process);

    // Placement record 1 with the designed size as its default.
    if (WMs) {
        // The defaults match the resize below, so a placement record with nothing stored still
        // gives the designed 620 by 610.
        TzyWM& wm = WMs->getItems(wmMain);
        wm.SetDefaultHeight(610);
        wm.SetDefaultWidth(620);
    }
    resize(620, 610);
    // The first start fills a small screen's work area: the frame to come
    // must fit it from the first map on.
    FramePlace::Of(this).CountOnFrame();
    // Placement comes after the frame count, and the applied record is saved straight away.
    ApplyPlacement();
    if (WMs)
        WMs->SaveItem(wmMain);

    // The toolbar's captions count in the minimum width.
    ApplyPreferences();
    SetupUIT();
    SetupHints();
    SetupControls();
    SetupSizes();
    SetupPositions();
    // The previews' legends and the grids' columns take their sizes before
    // the minimum size is computed from what the pages need.
    SetupPreview();
    SetupSG_DSM();
    SetupSG_DSF();
    SetupConstraints();
    // Fitting comes after SetupConstraints, once the minimum size the pages need is known.
    FitToWorkArea();

    // A second pass after the setup steps leaves the toolbar button styles and widths, and the
    // hint settings, as the preferences give them.
    ApplyPreferences();
    KeyboardCues = true; // access keys are always underlined (ZolStyle)

    CurrentPage = 0;
    {
        // The signal is blocked here and only connected afterwards, so choosing the first tab
        // during construction never runs PC_MainChange.
        const QSignalBlocker block(PC_Main);
        PC_Main->setCurrentIndex(0);
    }
    connect(PC_Main, &QTabWidget::currentChanged, this, [this](int) { PC_MainChange(); });

    connect(BBtn_Process, &QPushButton::clicked, this, [this] { XferData(); });

    if (SDs && DF)
        ResetSD(false);
    ClearPages();
    RefreshPages();

    // Another application coming to the front takes the balloon away.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Only leaving the active state hides the balloon; becoming active does nothing here.
        if (state != Qt::ApplicationActive)
            BH_Main->HideHint();
    });
    UpdateCaption();
    // Filtering at application level lets eventFilter see key presses before the focused control
    // handles them.
    qApp->installEventFilter(this);
    UF_Main = this;
    // Cleared again in the destructor, so other code never calls into a form that is going away.
    FormHooks::SetRestoreIfIconic([this] { RestoreIfIconic(); });
    WindowOwner::SetMainForm(this);
}

void TUF_Main::BuildMenus()
{
    // Makes a named action in the given menu. A null icon name leaves the action without a
    // picture.
    auto action = [this](QMenu* menu, const char* name, const char* icon) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        if (icon)
            a->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
        menu->addAction(a);
        return a;
    };
    // The menu's own action gets the menu's name plus "_Action", so it can be found by name as
    // well.
    auto menu = [this](const char* name) {
        auto* m = new QMenu(this);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("_Action"));
        return m;
    };
    QMenuBar* bar = menuBar();
    MT_File = menu("MT_File");
    MI_File_Reset = action(MT_File, "MI_File_Reset", "view-refresh");
    MI_File_Reset->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    MT_File->addSeparator();
    MI_File_Exit = action(MT_File, "MI_File_Exit", "application-exit");
    bar->addMenu(MT_File);

    MT_Edit = menu("MT_Edit");
    // These actions belong to AL_Main; here they are only named, given icons and added. The same
    // objects drive the toolbar's linked buttons.
    MI_Edit_Cut = AL_Main->EditCut();
    MI_Edit_Copy = AL_Main->EditCopy();
    MI_Edit_Paste = AL_Main->EditPaste();
    MI_Edit_Undo = AL_Main->EditUndo();
    MI_Edit_Cut->setObjectName(QStringLiteral("MI_Edit_Cut"));
    MI_Edit_Copy->setObjectName(QStringLiteral("MI_Edit_Copy"));
    MI_Edit_Paste->setObjectName(QStringLiteral("MI_Edit_Paste"));
    MI_Edit_Undo->setObjectName(QStringLiteral("MI_Edit_Undo"));
    MI_Edit_Cut->setIcon(QIcon::fromTheme(QStringLiteral("edit-cut")));
    MI_Edit_Copy->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy")));
    MI_Edit_Paste->setIcon(QIcon::fromTheme(QStringLiteral("edit-paste")));
    MI_Edit_Undo->setIcon(QIcon::fromTheme(QStringLiteral("edit-undo")));
    MT_Edit->addAction(MI_Edit_Cut);
    MT_Edit->addAction(MI_Edit_Copy);
    MT_Edit->addAction(MI_Edit_Paste);
    MT_Edit->addSeparator();
    MT_Edit->addAction(MI_Edit_Undo);
    bar->addMenu(MT_Edit);

    MT_Tools = menu("MT_Tools");
    MI_Tools_Options = action(MT_Tools, "MI_Tools_Options", "preferences-system");
    bar->addMenu(MT_Tools);

    // The separator is where the style puts the rest of the bar at the right.
    bar->addSeparator();
    MT_Help = menu("MT_Help");
    MI_Help_Tutorial = action(MT_Help, "MI_Help_Tutorial", "help-contents");
    MI_Help_UserManual = action(MT_Help, "MI_Help_UserManual", "help-browser");
    MI_Help_UserManual->setShortcut(QKeySequence(Qt::Key_F1));
    MT_Help->addSeparator();
    MI_Help_WhitePaper = action(MT_Help, "MI_Help_WhitePaper", "x-office-document");
    MT_Help->addSeparator();
    MI_Help_About = action(MT_Help, "MI_Help_About", "help-about");
    bar->addMenu(MT_Help);

    connect(MI_File_Reset, &QAction::triggered, this, &TUF_Main::MI_File_ResetClick);
    connect(MI_File_Exit, &QAction::triggered, this, &TUF_Main::MI_File_ExitClick);
    connect(MI_Tools_Options, &QAction::triggered, this, &TUF_Main::MI_Tools_OptionsClick);
    connect(MI_Help_Tutorial, &QAction::triggered, this, &TUF_Main::MI_Help_TutorialClick);
    connect(MI_Help_UserManual, &QAction::triggered, this, &TUF_Main::MI_Help_UserManualClick);
    connect(MI_Help_WhitePaper, &QAction::triggered, this, &TUF_Main::MI_Help_WhitePaperClick);
    connect(MI_Help_About, &QAction::triggered, this, &TUF_Main::MI_Help_AboutClick);
    // The edit commands hide the balloon first, as every menu command does.
    for (QAction* a : {MI_Edit_Cut, MI_Edit_Copy, MI_Edit_Paste, MI_Edit_Undo})
        connect(a, &QAction::triggered, this, [this] { BH_Main->HideHint(); }, Qt::DirectConnection);
}

void TUF_Main::BuildToolBar()
{
    TBar_Main = new QToolBar(this);
    TBar_Main->setObjectName(QStringLiteral("TBar_Main"));
    TBar_Main->setMovable(false);
    TBar_Main->setFloatable(false);
    TBar_Main->setIconSize(QSize(16, 16));
    // The toggle action is hidden and the window's context menu is switched off. Together with the
    // fixed, non-floating bar, this leaves the user no way to hide or move the toolbar.
    TBar_Main->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    addToolBar(Qt::TopToolBarArea, TBar_Main);
    auto button = [this](const char* name, const QIcon& icon) {
        auto* b = new QToolButton(TBar_Main);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(icon);
        b->setAutoRaise(true);
        // Toolbar buttons never take the focus from the page controls, and the tab-order loop in
        // FormCreate passes over them.
        b->setFocusPolicy(Qt::NoFocus);
        TBar_Main->addWidget(b);
        return b;
    };
    // A toolbar button mirrors its action's enabled state and triggers it.
    auto linked = [&button](const char* name, QAction* a) {
        QToolButton* b = button(name, a->icon());
        b->setEnabled(a->isEnabled());
        // QAction::changed fires on any change to the action, so the button re-reads only the
        // enabled state. A click triggers the action itself, so the action's own handlers,
        // including the balloon hiding, run as they do from the menu.
        QObject::connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
        QObject::connect(b, &QToolButton::clicked, a, &QAction::trigger);
        return b;
    };
    // Not linked: it shares only the icon, and its handler focuses the pages instead of hiding the
    // balloon.
    TBtn_File_Reset = button("TBtn_File_Reset", MI_File_Reset->icon());
    TBar_Main->addSeparator();
    TBtn_Edit_Cut = linked("TBtn_Edit_Cut", MI_Edit_Cut);
    TBtn_Edit_Copy = linked("TBtn_Edit_Copy", MI_Edit_Copy);
    TBtn_Edit_Paste = linked("TBtn_Edit_Paste", MI_Edit_Paste);
    TBar_Main->addSeparator();
    TBtn_Edit_Undo = linked("TBtn_Edit_Undo", MI_Edit_Undo);
    TBar_Main->addSeparator();
    TBtn_ShowHints = button("TBtn_ShowHints", QIcon::fromTheme(QStringLiteral("dialog-information")));
    // Its checked state is set from the preferences in ApplyPreferences.
    TBtn_ShowHints->setCheckable(true);
    connect(TBtn_File_Reset, &QToolButton::clicked, this, &TUF_Main::TBtn_File_ResetClick);
    connect(TBtn_ShowHints, &QToolButton::clicked, this, &TUF_Main::TBtn_ShowHintsClick);
}

void TUF_Main::BuildPages()
{
    // The sheet is created without a parent; addTab takes it over. Every tab starts with an empty
    // caption.
    auto sheet = [this](const char* name) {
        auto* w = new QWidget();
        w->setObjectName(QString::fromLatin1(name));
        PC_Main->addTab(w, QString());
        return w;
    };
    TS_SCF = sheet("TS_SCF");
    TS_SCO = sheet("TS_SCO");
    TS_DSM = sheet("TS_DSM");
    TS_DSF = sheet("TS_DSF");
    // Tab indexes follow the order of creation: 0 is TS_SCF, 1 is TS_SCO, 2 is TS_DSM and 3 is
    // TS_DSF.
    PC_Main->setTabIcon(0, QIcon::fromTheme(QStringLiteral("document-open")));
    PC_Main->setTabIcon(1, QIcon::fromTheme(QStringLiteral("preferences-system")));
    PC_Main->setTabIcon(2, QIcon::fromTheme(QStringLiteral("x-office-spreadsheet")));
    PC_Main->setTabIcon(3, QIcon::fromTheme(QStringLiteral("edit-find")));
    Files = std::make_unique<TUF_MainFiles>(*this, TS_SCF);
    Options = std::make_unique<TUF_MainOptions>(*this, TS_SCO);
    Map = std::make_unique<TUF_MainMap>(*this, TS_DSM);
    Filter = std::make_unique<TUF_MainFilter>(*this, TS_DSF);
    // ProcessCmd gets the form but no sheet of its own.
    ProcessCmd = std::make_unique<TUF_MainProcess>(*this);
}

void TUF_Main::ApplyPlacement()
{
    if (!WMs)
        return;
    // The record holds the frame's bounds, title bar and borders included,
    // in the screen's pixels. The main form has no owner: with no place of
    // its own, the primary's.
    FramePlace::Of(this).ApplyRecord(WMs->getItems(wmMain));
}

void TUF_Main::ApplyPreferences()
{
    // With no user preferences, captions are shown.
    const bool captions = UP ? UP->ShowToolBarCaptions() : true;
    TBar_Main->setToolButtonStyle(captions ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    for (QToolButton* b : {TBtn_File_Reset, TBtn_Edit_Cut, TBtn_Edit_Copy, TBtn_Edit_Paste, TBtn_Edit_Undo,
                           TBtn_ShowHints}) {
        b->setToolButtonStyle(TBar_Main->toolButtonStyle());
        // With captions, each button is at least 86 pixels wide; without them, no minimum applies.
        b->setMinimumWidth(captions ? 86 : 0);
    }
    HintControl& hints = HintControl::Instance();
    // Without UP, HintControl keeps its built-in settings: hints on, a 500 pause and a 2500 hide
    // pause.
    if (UP) {
        TBtn_ShowHints->setChecked(UP->ShowHints());
        hints.SetHintPause(UP->HintPause());
        hints.SetHintHidePause(UP->HintHidePause());
        hints.SetShowHint(UP->ShowHints());
    }
}

// ---- activation, caption, close -------------------------------------------

void TUF_Main::FormActivate()
{
    BusyScope busy(*this);
    FocusPages();
    UpdateCaption();
}

void TUF_Main::FocusPages()
{
    // The focus moves only when the pages can take it and it is not already on the tab widget or
    // inside it, so a focused page control keeps the focus.
    if (PC_Main->isEnabled() && PC_Main->isVisible() && !PC_Main->hasFocus() && !PC_Main->isAncestorOf(focusWidget()))
        PC_Main->setFocus(Qt::OtherFocusReason);
}

void TUF_Main::UpdateCaption()
{
    setWindowTitle(FormText::Padded(TzyAD::ProductName()));
}

bool TUF_Main::FormCloseQuery()
{
    if (UP && UP->PromptOnExit()) {
        const QString product = TzyAD::ProductName();
        const StdDlg::Answer a = StdDlg::ShowMsg3(
            StdDlg::Question, QStringLiteral("MF001"), {Utils::Format(UIT(1038), {product})},
            Utils::Format(UIT(287), {product}), StdDlg::Button{},
            StdDlg::Button{true, Utils::Format(UIT(955), {product}), UIT(294), StdDlg::mrYes, StdDlg::glYes},
            StdDlg::Button{true, Utils::Format(UIT(956), {product}), UIT(291), StdDlg::mrNo, StdDlg::glNo});
        // A ticked box switches the prompt off for later exits. The change is saved even when the
        // answer is No.
        UP->SetPromptOnExit(!a.checked);
        UP->Save();
        // Only No stops the close; any other result lets it go on.
        if (a.modalResult == StdDlg::mrNo)
            return false;
    }
    if (WMs) {
        // The place the program's end leaves the form at is kept for the
        // next start: the program's own, which a settings file that cannot
        // be read drops without another box (the start told what follows).
        platform::KeyStoreWrites place(platform::WritesOf::Program);
        FramePlace::Of(this).StoreRecord(WMs->getItems(wmMain));
        WMs->SaveItem(wmMain);
        place.commit();
    }
    return true;
}

void TUF_Main::closeEvent(QCloseEvent* event)
{
    // Disabled for a run or a workbook read, the form cannot be closed, as
    // File > Exit cannot be chosen then: the title bar's close box does
    // nothing and the work goes on.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    // A close refused in the exit prompt leaves the form as it was, balloon included.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    BH_Main->HideHint();
    event->accept();
    QCoreApplication::processEvents();
}

// ---- commands ---------------------------------------------------------------

void TUF_Main::MI_File_ResetClick()
{
    BH_Main->HideHint();
    ResetSD(true);
}

void TUF_Main::TBtn_File_ResetClick()
{
    FocusPages();
    ResetSD(true);
}

void TUF_Main::MI_File_ExitClick()
{
    BH_Main->HideHint();
    // The current page is saved before close asks anything, so a No in the exit prompt leaves the
    // page saved and the form open.
    SavePage(CurrentPage);
    close();
}

void TUF_Main::MI_Tools_OptionsClick()
{
    BH_Main->HideHint();
    // With no Options hook set, the command does nothing more after hiding the balloon.
    if (!FormLinks().ShowOptions)
        return;
    // Only a result of 1 applies the new preferences; any other result leaves everything as it
    // was.
    if (FormLinks().ShowOptions() != 1)
        return;
    {
        // ApplyPreferences also sets the hint switch from UP, so the current switch is read first
        // and put back afterwards.
        const bool showHint = HintControl::Instance().ShowHint();
        ApplyPreferences();
        // The Options dialog does not switch hints on or off.
        HintControl::Instance().SetShowHint(showHint);
        if (UP)
            TBtn_ShowHints->setChecked(UP->ShowHints());
        // Captions on or off change what the toolbar needs.
        SetupConstraints();
        FitToWorkArea();
    }
    // The items are numbered from 1 to Count.
    if (SDs)
        for (int i = 1; i <= SDs->Count(); ++i)
            SDs->getItems(i).ResetFL();
    UpdatePage(CurrentPage);
}

void TUF_Main::MI_Help_TutorialClick()
{
    BH_Main->HideHint();
    OpenTutorial();
}

void TUF_Main::MI_Help_UserManualClick()
{
    BH_Main->HideHint();
    OpenUserManual();
}

void TUF_Main::MI_Help_WhitePaperClick()
{
    BH_Main->HideHint();
    OpenWhitePaper();
}

void TUF_Main::MI_Help_AboutClick()
{
    BH_Main->HideHint();
    BusyScope busy(*this);
    if (FormLinks().ShowAbout)
        FormLinks().ShowAbout();
    UpdateCaption();
}

void TUF_Main::TBtn_ShowHintsClick()
{
    if (!UP)
        return;
    // The button's new check state becomes the setting. It is saved first, then handed to
    // HintControl, which hides any tooltip on screen when hints go off.
    UP->SetShowHints(TBtn_ShowHints->isChecked());
    UP->Save();
    HintControl::Instance().SetShowHint(UP->ShowHints());
}

void TUF_Main::OpenTutorial()
{
    // When Open returns false, the focus is put back on the pages.
    if (!HelpDocs::Open(HelpDocs::Tutorial, this))
        FocusPages();
}

void TUF_Main::OpenUserManual()
{
    if (!HelpDocs::Open(HelpDocs::UserManual, this))
        FocusPages();
}

void TUF_Main::OpenWhitePaper()
{
    if (!HelpDocs::Open(HelpDocs::WhitePaper, this))
        FocusPages();
}

// ---- the second instance ----------------------------------------------------

int TUF_Main::WMCopyData()
{
    // One value is returned when a modal form was brought forward instead, or the form is busy;
    // the other when this form itself came to the front.
    if (ActivateModalForm() || Busy)
        return 313;
    RestoreIfIconic();
    if (isHidden())
        show();
    raise();
    activateWindow();
    FocusPages();
    return 121543;
}

bool TUF_Main::ActivateModalForm()
{
    // The active modal widget wins over the active window. With neither, or with this form active,
    // there is nothing to bring forward.
    QWidget* active = QApplication::activeModalWidget();
    if (!active)
        active = QApplication::activeWindow();
    if (!active || active == this)
        return false;
    // A registered form takes precedence; entries whose forms are destroyed are skipped.
    for (const QPointer<QWidget>& form : modalForms()) {
        if (form && form == active) {
            RestoreIfIconic();
            form->raise();
            form->activateWindow();
            return true;
        }
    }
    // A modal box of its own (the standard dialog's nested boxes, a file
    // dialog) counts too: the main form cannot take the hand-over then.
    if (QApplication::activeModalWidget()) {
        RestoreIfIconic();
        active->raise();
        active->activateWindow();
        return true;
    }
    return false;
}

void TUF_Main::RestoreIfIconic()
{
    // A window that is not minimised is left alone, so callers can use this freely.
    if (!isMinimized())
        return;
    raise();
    activateWindow();
    showNormal();
    // WasMaximised is recorded in changeEvent at the moment of minimising.
    if (WMs && WMs->getItems(wmMain).WasMaximised())
        showMaximized();
    // The window system may take a moment; wait for it, but not for ever (a
    // window manager that refuses the restore must not hang the program).
    QDeadlineTimer deadline(kRestoreWaitMs);
    // Pumps events with waits of up to 20 ms until the window leaves the minimised state or the
    // deadline passes.
    while (isMinimized() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

// ---- window events ------------------------------------------------------------

void TUF_Main::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        auto* e = static_cast<QWindowStateChangeEvent*>(event);
        // Minimising remembers whether the form was maximised, so it comes
        // back the way it was.
        if (isMinimized() && !(e->oldState() & Qt::WindowMinimized) && WMs)
            WMs->getItems(wmMain).SetWasMaximised(bool(e->oldState() & Qt::WindowMaximized));
        // Restored, the form goes back where it stood before it was
        // maximised, whatever the window manager kept of it.
        if ((e->oldState() & Qt::WindowMaximized) && !isMaximized() && !isMinimized()) {
            // An invalid size means there is no minimum to put back; a valid one is set before the
            // frame is restored.
            if (const QSize m = FramePlace::Of(this).Life().TakeMinimumAtRestore(); m.isValid())
                setMinimumSize(m);
            FramePlace::Of(this).RestoreNormal();
        }
    } else if (event->type() == QEvent::ActivationChange) {
        // Gaining activation refocuses the pages and refreshes the caption; losing it hides the
        // balloon.
        if (isActiveWindow())
            FormActivate();
        else
            BH_Main->HideHint();
    }
    QMainWindow::changeEvent(event);
}

void TUF_Main::moveEvent(QMoveEvent* event)
{
    BH_Main->HideHint();
    QMainWindow::moveEvent(event);
}

void TUF_Main::resizeEvent(QResizeEvent* event)
{
    BH_Main->HideHint();
    QMainWindow::resizeEvent(event);
    // Arranging after the base handler means the new size is already in place.
    ArrangeRight(true);
}

bool TUF_Main::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate)
        BH_Main->HideHint();
    return QMainWindow::event(event);
}

bool TUF_Main::eventFilter(QObject* watched, QEvent* event)
{
    // An ignored key press passes on to the parent widgets, and each step passes this filter
    // again. Accepting the press only while it is at the focus widget means each press is judged
    // once.
    if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) {
        auto* w = qobject_cast<QWidget*>(watched);
        // PageKey goes first. Ctrl with Tab or Page keys switches pages even inside the filter
        // combos, which CMDialogKey would reject anyway because Ctrl is down.
        if (w && w->window() == this
            && (PageKey(static_cast<QKeyEvent*>(event)) || CMDialogKey(static_cast<QKeyEvent*>(event))))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TUF_Main::CMDialogKey(QKeyEvent* event)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    // The combo box or its line edit.
    QWidget* control = focus;
    // Walks up from the focused widget, which may be the combo's line edit, until it reaches one
    // of the two filter combos by name or reaches the form.
    while (control && control->objectName() != QLatin1String("DDL_DSF_AndFlag")
           && control->objectName() != QLatin1String("DDL_DSF_FilterOperator") && control != this)
        control = control->parentWidget();
    if (!control || control == this)
        return false;
    const int key = event->key();
    const bool isTab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    const bool isEnter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Plain Tab, Shift+Tab and Enter are taken; any Ctrl or Alt leaves the key to the control.
    if ((!isTab && !isEnter) || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // Backtab, or Tab with Shift held, moves backwards; everything else moves forwards.
    const bool forward = key != Qt::Key_Backtab && !(event->modifiers() & Qt::ShiftModifier);
    auto* grid = findChild<TzyGrid*>(QStringLiteral("SG_DSF"));
    if (!grid)
        return false;
    // Enter hands over only when the grid moves on Return; Tab always hands over.
    if (isEnter && !grid->MoveOnReturn())
        return false;
    // With the grid disabled, the key is still consumed and the focus stays where it was.
    if (grid->isEnabled()) {
        grid->setFocus(Qt::TabFocusReason);
        if (forward)
            grid->MoveNext();
        else
            grid->MovePrev();
    }
    return true;
}

bool TUF_Main::PageKey(QKeyEvent* event)
{
    // The keypad flag is dropped, so the keypad's Page keys count like the main ones.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Tab:
        // Ctrl+Tab gives +1 and Ctrl+Shift+Tab gives -1. Some systems deliver Shift+Tab as
        // Backtab, which the next case catches.
        step = mods == ctrl ? 1 : mods == ctrlShift ? -1 : 0;
        break;
    case Qt::Key_Backtab:
        step = mods == ctrl || mods == ctrlShift ? -1 : 0;
        break;
    case Qt::Key_PageDown:
        step = mods == ctrl ? 1 : 0;
        break;
    case Qt::Key_PageUp:
        step = mods == ctrl ? -1 : 0;
        break;
    default:
        break;
    }
    const int count = PC_Main->count();
    if (step == 0 || !PC_Main->isEnabled() || count < 2)
        return false;
    // Adding count keeps the sum non-negative so the page wraps. With 4 pages, page 0 and a step
    // of -1 give (0 - 1 + 4) % 4 = 3; page 3 and a step of +1 give 0.
    PC_Main->setCurrentIndex((PC_Main->currentIndex() + step + count) % count);
    return true;
}

