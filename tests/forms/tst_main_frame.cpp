// The main form's frame and page protocol: close prompt, commands, the
// second instance's answers, placement, the page switch, reset, the editing
// aids (maximum-length balloon, Ctrl+A, indicators) and the dialog keys of
// the filter grid's combo boxes.
#include "BalloonHint.h"
#include "FieldIndicator.h"
#include "FormsTestKit.h"
#include "StandInOpener.h"
#include "X11Keys.h"
#include "UF_Main.h"
#include "ZolStyle.h"
#include "zyGrid.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QHelpEvent>
#include <QStyle>
#include <QtTest>

namespace {

// Runs a function on every key press of one object; true swallows it.
class KeyFilter : public QObject {
public:
    using Fn = std::function<bool(QObject*, QKeyEvent*)>;
    // Parented to the target, so Qt deletes the filter together with the watched object and it
    // needs no other owner. It installs itself at once, so building it is the only call needed.
    KeyFilter(QObject* target, Fn fn) : QObject(target), m_fn(std::move(fn)) { target->installEventFilter(this); }

protected:
    // Only key presses reach the function, and its return value decides whether the press is
    // swallowed. Every other event returns false and goes on to the object unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            return m_fn(watched, static_cast<QKeyEvent*>(event));
        return false;
    }

private:
    // Called for every key press on the target. Whatever it captures by reference must outlive the
    // target: pageEdit's lambda holds the form, which owns the edit.
    Fn m_fn;
};

// An edit on page 0 wired the way the page wires its edits.
QLineEdit* pageEdit(TUF_Main& form, int maxLength)
{
    // Parented to the page widget TS_SCF, so the form deletes it with itself. It carries the
    // object name of one of the page's real edits.
    auto* edit = new QLineEdit(form.TS_SCF);
    edit->setObjectName(QStringLiteral("TB_SCF_DSF_TaskWS"));
    edit->setMaxLength(maxLength);
    edit->setGeometry(10, 10, 400, 24);
    edit->show();
    // Select-all is asked first, and the maximum-length check runs only for a key it did not take.
    // Either one returning true swallows the key before the edit sees it.
    new KeyFilter(edit, [&form, maxLength](QObject* o, QKeyEvent* e) {
        return form.KeyDownSelectAll(o, e) || form.WarnMaxLengthKey(o, e, maxLength);
    });
    return edit;
}

} // namespace

class TestMainFrame : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before any test function of the class and before any form is made.
    void initTestCase() { formskit::FixLook(); }

    void createsWithOneDefinitionOnPageZero()
    {
        // Declared before the form, so as a local it is destroyed after the form. Each test below
        // keeps this order.
        formskit::Globals g;
        TUF_Main form;
        // Building the form is enough to make it the global UF_Main; the test makes no other call.
        QCOMPARE(UF_Main, &form);
        QCOMPARE(form.CurrentPage, 0);
        QCOMPARE(form.PC_Main->currentIndex(), 0);
        // A new form starts on page 0 with exactly one definition, Process enabled, not busy and
        // all four pages enabled.
        QCOMPARE(SDs->Count(), 1);
        QVERIFY(form.BBtn_Process->isEnabled());
        QVERIFY(!form.Busy);
        QCOMPARE(form.PageEnabled, (std::array<bool, 4>{true, true, true, true}));
        QCOMPARE(form.windowTitle(), QStringLiteral(" Tarvo ZOL Lumo "));
    }

    // ---- closing ----

    void closePrompt_data()
    {
        // The columns are: whether the preference asks, the answer, the tick, and whether close()
        // succeeds. promptAfter is the preference after closing.
        QTest::addColumn<bool>("promptOnExit");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("promptAfter");
        QTest::newRow("no prompt") << false << 0 << false << true << false;
        QTest::newRow("yes") << true << int(StdDlg::mrYes) << false << true << true;
        QTest::newRow("no") << true << int(StdDlg::mrNo) << false << false << true;
        // A tick clears the preference whatever the answer. So this row keeps the form open, yet
        // it will not ask next time.
        QTest::newRow("no, ticked") << true << int(StdDlg::mrNo) << true << false << false;
        QTest::newRow("yes, ticked") << true << int(StdDlg::mrYes) << true << true << false;
    }
    void closePrompt()
    {
        QFETCH(bool, promptOnExit);
        QFETCH(int, answer);
        QFETCH(bool, ticked);
        QFETCH(bool, closes);
        QFETCH(bool, promptAfter);
        formskit::Globals g;
        UP->SetPromptOnExit(promptOnExit);
        formskit::Prompter prompter;
        prompter.answer = {answer, ticked};
        TUF_Main form;
        form.show();
        form.setGeometry(40, 50, 700, 650);
        // Taken after show and setGeometry because the record is compared with the frame
        // rectangle. The frame includes the window decoration, which the geometry set above does
        // not.
        const QRect frame = form.frameGeometry(); // what the record holds
        // QWidget::close returns whether the window actually closed, so a refused prompt shows up
        // here as false.
        QCOMPARE(form.close(), closes);
        QCOMPARE(UP->PromptOnExit(), promptAfter);
        // The prompt is asked only while the preference is on; with it off, closing goes through
        // with no request.
        QCOMPARE(int(prompter.requests.size()), promptOnExit ? 1 : 0);
        if (promptOnExit) {
            const StdDlg::Request& r = prompter.requests[0];
            QCOMPARE(r.msgId, QStringLiteral("MF001"));
            QCOMPARE(r.level, int(StdDlg::Question));
            QCOMPARE(r.lines, QStringList{"Do you wish to exit Tarvo ZOL Lumo?"});
            QCOMPARE(r.checkCaption, QStringLiteral("E&xit Tarvo ZOL Lumo without prompting."));
            // Only two buttons take part. The first slot is hidden, the second carries Yes and the
            // third carries No, each with its own hint.
            QVERIFY(!r.buttons[0].visible);
            QCOMPARE(r.buttons[1].modalResult, int(StdDlg::mrYes));
            QCOMPARE(r.buttons[1].hint, QStringLiteral("Exit Tarvo ZOL Lumo."));
            QCOMPARE(r.buttons[2].modalResult, int(StdDlg::mrNo));
            QCOMPARE(r.buttons[2].hint, QStringLiteral("Do not exit Tarvo ZOL Lumo."));
        }
        // The placement is written only when the form closes.
        const TzyWM& wm = WMs->getItems(wmMain);
        // A refused close is not checked here, since the record is only written when the form
        // closes.
        if (closes)
            QCOMPARE(QRect(wm.Left(), wm.Top(), wm.Width(), wm.Height()), frame);
    }

    // Exit saves the current page and loads nothing. The trace holds a single "save 2", and the
    // form is hidden afterwards.
    void exitCommandSavesThePageFirst()
    {
        formskit::Globals g;
        UP->SetPromptOnExit(false);
        TUF_Main form;
        form.show();
        form.GoToPage(2);
        QStringList seen;
        // Set after GoToPage, so the switch to page 2 is not recorded. Each protocol step is kept
        // as "reason page", for example "save 2".
        form.ProtocolTrace = [&](const char* r, int p) { seen << QStringLiteral("%1 %2").arg(r).arg(p); };
        form.MI_File_Exit->trigger();
        QCOMPARE(seen, QStringList{"save 2"});
        QVERIFY(!form.isVisible());
    }

    // ---- the page protocol ----

    void pageSwitchSavesThenLoads()
    {
        formskit::Globals g;
        TUF_Main form;
        QStringList seen;
        form.ProtocolTrace = [&](const char* r, int p) { seen << QStringLiteral("%1 %2").arg(r).arg(p); };
        // Changing the tab widget's index runs the same protocol as a click on the tab. The
        // leaving page is saved, then the entered page is loaded and updated, in that order.
        form.PC_Main->setCurrentIndex(1); // as a click on the tab does
        QCOMPARE(seen, QStringList({"save 0", "load 1", "update 1"}));
        QCOMPARE(form.CurrentPage, 1);
        seen.clear();
        form.GoToPage(3);
        QCOMPARE(seen, QStringList({"save 1", "load 3", "update 3"}));
        // The test checks both the tab index and CurrentPage, showing that the widget and the
        // form's own record agree.
        QCOMPARE(form.PC_Main->currentIndex(), 3);
        QCOMPARE(form.CurrentPage, 3);
    }

    // Ctrl+Tab and Ctrl+PgDn show the next page, Ctrl+Shift+Tab and
    // Ctrl+PgUp the previous one, round the four, whichever control has the
    // focus: an edit, the date picker, a grid, the tabs.
    void pageKeys_data()
    {
        // Wrap-around cases: Ctrl+PgUp on page 0 gives 3, Ctrl+PgDn on page 3 gives 0, and two
        // Ctrl+Tab from page 3 give 0 and then 1.
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("shown");
        const QString edit = QStringLiteral("TB_SCF_DSF_DrivePathFilenameExtn");
        const QString date = QStringLiteral("DTP_SCO_CutOffDate");
        QTest::newRow("edit, Ctrl+PgDn") << 0 << edit << "Ctrl+PgDn" << 1;
        QTest::newRow("edit, Ctrl+PgUp") << 0 << edit << "Ctrl+PgUp" << 3;
        QTest::newRow("edit, Ctrl+Tab") << 0 << edit << "Ctrl+Tab" << 1;
        QTest::newRow("date, Ctrl+Tab") << 1 << date << "Ctrl+Tab" << 2;
        QTest::newRow("date, Ctrl+Shift+Tab") << 1 << date << "Ctrl+Shift+Tab" << 0;
        QTest::newRow("date, Ctrl+PgDn") << 1 << date << "Ctrl+PgDn" << 2;
        QTest::newRow("date, Ctrl+PgUp") << 1 << date << "Ctrl+PgUp" << 0;
        QTest::newRow("map grid, Ctrl+PgDn") << 2 << "SG_DSM" << "Ctrl+PgDn" << 3;
        QTest::newRow("map grid, Ctrl+PgUp") << 2 << "SG_DSM" << "Ctrl+PgUp" << 1;
        QTest::newRow("filter grid, Ctrl+PgDn") << 3 << "SG_DSF" << "Ctrl+PgDn" << 0;
        QTest::newRow("filter grid, Ctrl+Tab twice") << 3 << "SG_DSF" << "Ctrl+Tab Ctrl+Tab" << 1;
        // An empty control name means the tab bar itself takes the focus.
        QTest::newRow("tabs, Ctrl+PgDn") << 2 << "" << "Ctrl+PgDn" << 3;
    }
    void pageKeys()
    {
        QFETCH(int, page);
        QFETCH(QString, control);
        QFETCH(QString, keys);
        QFETCH(int, shown);
        formskit::Globals g;
        TUF_Main form;
        // The date picker and the filter grid take the focus only in use.
        SDs->getItems(SDs->ActiveSD()).SCO.SetGenerateACT(true);
        SDs->getItems(SDs->ActiveSD()).DSF.SetEnabled(true);
        form.EnablePages(true);
        form.show();
        // The keys are played with no target widget, so the form is made active and the test waits
        // until it really is.
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.GoToPage(page);
        QWidget* w = control.isEmpty() ? form.PC_Main->tabBar() : form.findChild<QWidget*>(control);
        QVERIFY(w && w->isEnabled());
        w->setFocus();
        // The date picker may pass the focus to a child of its own, so focus on any descendant
        // also counts.
        QTRY_VERIFY(w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()));
        x11keys::play(keys);
        QCOMPARE(form.PC_Main->currentIndex(), shown);
        QCOMPARE(form.CurrentPage, shown);
    }

    // Coming back to the options page, the focus is on its first control,
    // not in the date picker it left.
    void backOnAPageTheFocusIsOnItsFirstControl()
    {
        formskit::Globals g;
        TUF_Main form;
        SDs->getItems(SDs->ActiveSD()).SCO.SetGenerateACT(true);
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.GoToPage(1);
        QWidget* date = form.findChild<QWidget*>(QStringLiteral("DTP_SCO_CutOffDate"));
        date->setFocus();
        QTRY_VERIFY(date->hasFocus() || date->isAncestorOf(QApplication::focusWidget()));
        x11keys::play(QStringLiteral("Ctrl+Tab"));
        QCOMPARE(form.CurrentPage, 2);
        x11keys::play(QStringLiteral("Ctrl+Shift+Tab"));
        QCOMPARE(form.CurrentPage, 1);
        // Coming back with Ctrl+Shift+Tab lands on CB_SCO_GenerateBL, the page's first control,
        // instead of the date picker that had the focus before.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("CB_SCO_GenerateBL"));
    }

    // Tab from the page tabs walks the page's own controls first; Process
    // comes after the last of them.
    void tabOrderPutsProcessAfterThePage()
    {
        formskit::Globals g;
        TUF_Main form;
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.PC_Main->tabBar()->setFocus();
        QTRY_VERIFY(form.PC_Main->tabBar()->hasFocus());
        QStringList walked;
        // The loop stops after 60 presses, so a focus chain that never reaches Process ends
        // instead of hanging. The checks after it then fail.
        for (int i = 0; i < 60 && QApplication::focusWidget() != form.BBtn_Process; ++i) {
            x11keys::play(QStringLiteral("Tab"));
            walked << QApplication::focusWidget()->objectName();
        }
        // If Tab never moved, walked is empty; this check catches that before first() and last()
        // are called.
        QVERIFY2(!walked.isEmpty(), "Tab moved nowhere");
        QCOMPARE(walked.first(), QStringLiteral("TB_SCF_DSF_DrivePathFilenameExtn"));
        QCOMPARE(walked.last(), QStringLiteral("BBtn_Process"));
        // Finding TB_PD_ProjectClient in the walk shows that the page's fields were visited. On
        // failure the whole walk is printed.
        QVERIFY2(walked.contains(QStringLiteral("TB_PD_ProjectClient")), qPrintable(walked.join(' ')));
    }

    void resetAskedFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("expected");
        // Declined, the reset only saves the current page and reloads nothing.
        QTest::newRow("declined") << int(StdDlg::mrNo) << QStringList{"save 2"};
        // The current page is reloaded, not page 0.
        QTest::newRow("accepted") << int(StdDlg::mrYes)
                                  << QStringList{"save 2", "clear -1", "enable -1", "load 2", "update 2"};
    }
    // Reset always asks DF001 first. Accepted, it clears and enables for page -1 and then reloads
    // page 2. The form stays on page 2 either way.
    void resetAskedFirst()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, expected);
        formskit::Globals g;
        formskit::Prompter prompter;
        prompter.answer = {answer, false};
        TUF_Main form;
        form.GoToPage(2);
        QStringList seen;
        form.ProtocolTrace = [&](const char* r, int p) { seen << QStringLiteral("%1 %2").arg(r).arg(p); };
        form.MI_File_Reset->trigger();
        QCOMPARE(int(prompter.requests.size()), 1);
        QCOMPARE(prompter.requests[0].msgId, QStringLiteral("DF001"));
        QCOMPARE(seen, expected);
        QCOMPARE(form.CurrentPage, 2);
    }

    void processButtonFollowsTheDefinitions()
    {
        formskit::Globals g;
        TUF_Main form;
        QVERIFY(form.BBtn_Process->isEnabled());
        // With every definition removed, RefreshPages disables Process and all four pages.
        SDs->Clear();
        form.RefreshPages();
        QVERIFY(!form.BBtn_Process->isEnabled());
        QCOMPARE(form.PageEnabled, (std::array<bool, 4>{false, false, false, false}));
    }

    // ---- editing aids ----

    void indicatorRedrawsOnlyOnChange()
    {
        formskit::Globals g;
        TUF_Main form;
        // A new indicator is 22 by 21 pixels and starts NotSet, before any state is given.
        auto* img = new FieldIndicator(form.TS_SCF, QStringLiteral("Img_Test"));
        QCOMPARE(img->Tag(), FieldIndicator::NotSet);
        QCOMPARE(img->size(), QSize(22, 21));
        form.SetImgState(img, QStringLiteral("First."), true);
        QCOMPARE(img->Tag(), FieldIndicator::WarningShown);
        QCOMPARE(img->toolTip(), QStringLiteral("First."));
        form.SetImgState(img, QStringLiteral("Second."), true);
        // Changing only the hint text keeps the picture: a second warning leaves the draw count at
        // 1. Moving to no warning draws again (2), and repeating no warning draws nothing more.
        QCOMPARE(img->DrawCount(), 1);
        QCOMPARE(img->toolTip(), QStringLiteral("Second."));
        form.SetImgState(img, QStringLiteral("ignored"), false);
        QCOMPARE(img->Tag(), FieldIndicator::NoWarningShown);
        QCOMPARE(img->DrawCount(), 2);
        // With no warning the text argument is ignored and the tooltip is emptied.
        QVERIFY(img->toolTip().isEmpty());
        form.SetImgState(img, QString(), false);
        QCOMPARE(img->DrawCount(), 2);
        // The two pictures differ.
        const QImage ok = img->pixmap().toImage();
        form.SetImgState(img, QStringLiteral("x"), true);
        // The pixmap for no warning is kept so it can be compared with the warning picture,
        // proving the two states look different.
        QVERIFY(img->pixmap().toImage() != ok);
        // Anything else is left alone.
        QLabel other;
        // A plain QLabel is not a FieldIndicator, so SetImgState leaves its tooltip empty.
        form.SetImgState(&other, QStringLiteral("x"), true);
        QVERIFY(other.toolTip().isEmpty());
    }

    void maxLengthBalloon_data()
    {
        // Printable keys, the blank included, are refused at the limit. Control and navigation
        // keys pass, so the user can still delete, move or leave the field.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::newRow("letter") << int(Qt::Key_X) << "x" << true;
        QTest::newRow("blank") << int(Qt::Key_Space) << " " << true;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << false;
        QTest::newRow("tab") << int(Qt::Key_Tab) << "\t" << false;
        QTest::newRow("enter") << int(Qt::Key_Return) << "\r" << false;
        QTest::newRow("esc") << int(Qt::Key_Escape) << "\x1b" << false;
        QTest::newRow("left") << int(Qt::Key_Left) << "" << false;
    }
    void maxLengthBalloon()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, refused);
        formskit::Globals g;
        TUF_Main form;
        form.show();
        form.GoToPage(0);
        // The text fills the limit of 31 exactly, so any printable key would overflow it.
        QLineEdit* edit = pageEdit(form, 31);
        edit->setText(QString(31, QLatin1Char('w')));
        // The event is handed straight to WarnMaxLengthKey, not sent. The edit's own handling
        // never runs, so the result is the method's alone.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        const bool swallowed = form.WarnMaxLengthKey(edit, &press, 31);
        QCOMPARE(swallowed, refused);
        QCOMPARE(form.BH_Main->IsShown(), refused);
        if (!refused)
            return;
        QCOMPARE(form.BH_Main->Description(), QStringLiteral("The maximum length for this Field is 31 characters."));
        // Under the end of the text, on the edit's bottom edge.
        const QPoint tip = form.BH_Main->TipPoint();
        QCOMPARE(tip.y(), edit->mapToGlobal(QPoint(0, edit->height())).y());
        QVERIFY(tip.x() > edit->mapToGlobal(QPoint(0, 0)).x() + edit->fontMetrics().horizontalAdvance(QString(25, QLatin1Char('w'))));
        QVERIFY(tip.x() <= edit->mapToGlobal(QPoint(edit->width(), 0)).x());
    }

    void balloonHidesAfterItsTimeOrAtTheNextKey()
    {
        formskit::Globals g;
        TUF_Main form;
        form.show();
        QLineEdit* edit = pageEdit(form, 5);
        edit->setText(QStringLiteral("abcde"));
        edit->setFocus();
        // Z at length 5 is swallowed and shows the balloon. Backspace hides it and still deletes,
        // leaving abcd. E then fills the text back to five without a balloon.
        QTest::keyClick(edit, Qt::Key_Z);
        QCOMPARE(edit->text(), QStringLiteral("abcde"));
        QVERIFY(form.BH_Main->IsShown());
        QTest::keyClick(edit, Qt::Key_Backspace);
        QVERIFY(!form.BH_Main->IsShown());
        QCOMPARE(edit->text(), QStringLiteral("abcd"));
        QTest::keyClick(edit, Qt::Key_E);
        // Timed from before the refused key: the hint's own time can only
        // have begun after it, however slowly the machine goes.
        QElapsedTimer t;
        // Started before F, so the measured time can only be longer than the balloon's own time.
        t.start();
        QTest::keyClick(edit, Qt::Key_F);
        QVERIFY(form.BH_Main->IsShown());
        QCOMPARE(form.BH_Main->HideAfter(), 2500);
        // QTRY keeps the event loop running for up to 60 s. The time that passed must be at least
        // HideAfter, 2500 ms.
        QTRY_VERIFY_WITH_TIMEOUT(!form.BH_Main->IsShown(), 60000);
        QVERIFY2(t.elapsed() >= form.BH_Main->HideAfter(), qPrintable(QString::number(t.elapsed())));
        // A click hides it too.
        QTest::keyClick(edit, Qt::Key_G);
        QVERIFY(form.BH_Main->IsShown());
        // A mouse click on the edit hides the balloon as well.
        QTest::mouseClick(edit, Qt::LeftButton);
        QVERIFY(!form.BH_Main->IsShown());
    }

    void readOnlyOrShortEditNeverWarns()
    {
        formskit::Globals g;
        TUF_Main form;
        QLineEdit* edit = pageEdit(form, 5);
        edit->setText(QStringLiteral("abcde"));
        edit->setReadOnly(true);
        QChar key = QLatin1Char('x');
        // A read-only edit at its limit is never refused, and the key passed by reference is left
        // as it was.
        QVERIFY(!form.WarnMaxLengthTB(edit, key, 5));
        QCOMPARE(key, QLatin1Char('x'));
        edit->setReadOnly(false);
        edit->setText(QStringLiteral("abcd"));
        // Four of five characters is below the limit, so nothing is refused and no balloon shows.
        QVERIFY(!form.WarnMaxLengthTB(edit, key, 5));
        QVERIFY(!form.BH_Main->IsShown());
        // Typing over a selection at the limit is refused as well.
        edit->setText(QStringLiteral("abcde"));
        edit->selectAll();
        QVERIFY(form.WarnMaxLengthTB(edit, key, 5));
        // A refusal clears the key passed by reference to a null QChar; that is how the caller
        // learns of it.
        QCOMPARE(key, QChar());
    }

    void gridCellAtItsLimitRefusesTheKey()
    {
        formskit::Globals g;
        TUF_Main form;
        form.show();
        auto* grid = new TzyGrid(form.TS_DSM);
        grid->setColCount(3);
        grid->setRowCount(9);
        grid->setGeometry(0, 0, 300, 200);
        grid->MoveToCell(1, 2);
        // The current cell holds 4 characters against a limit of 4, so the next key would overflow
        // it.
        grid->setCells(1, 2, QStringLiteral("1234"));
        QChar key = QLatin1Char('5');
        bool allowed = true;
        form.WarnMaxLengthSG(grid, key, 4, QRect(20, 30, 2, 16), allowed);
        QVERIFY(!allowed);
        QCOMPARE(key, QChar());
        QVERIFY(form.BH_Main->IsShown());
        // The tip is the cell rectangle's bottom-left, mapped from the viewport. Left 20 stays 20,
        // and top 30 plus height 16 gives y = 46.
        QCOMPARE(form.BH_Main->TipPoint(), grid->viewport()->mapToGlobal(QPoint(20, 46)));
        form.BH_Main->HideHint();
        grid->setCellReadOnly(1, 2, true);
        key = QLatin1Char('5');
        allowed = true;
        form.WarnMaxLengthSG(grid, key, 4, QRect(20, 30, 2, 16), allowed);
        // A read-only cell at its limit lets the key through: allowed stays true and no balloon
        // shows.
        QVERIFY(allowed);
        QVERIFY(!form.BH_Main->IsShown());
    }

    void ctrlASelectsAll()
    {
        formskit::Globals g;
        TUF_Main form;
        form.show();
        QLineEdit* edit = pageEdit(form, 31);
        edit->setText(QStringLiteral("Tasks"));
        edit->setCursorPosition(2);
        edit->setFocus();
        // Ctrl+A goes through pageEdit's filter. KeyDownSelectAll selects the whole text from a
        // caret in the middle and leaves the text unchanged.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(edit->selectedText(), QStringLiteral("Tasks"));
        QCOMPARE(edit->text(), QStringLiteral("Tasks"));
    }

    // ---- the filter grid's combo boxes ----

    void dialogKeysMoveInTheFilterGrid_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("moveOnReturn");
        QTest::addColumn<int>("expectedCol");
        // Every row starts at column 2. Tab goes to 3 and Shift+Tab to 1. Return goes right only
        // when the grid moves on Return; otherwise it stays at 2.
        QTest::newRow("tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << false << 3;
        QTest::newRow("shift+tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << false << 1;
        QTest::newRow("enter, moving") << int(Qt::Key_Return) << int(Qt::NoModifier) << true << 3;
        QTest::newRow("enter, staying") << int(Qt::Key_Return) << int(Qt::NoModifier) << false << 2;
    }
    void dialogKeysMoveInTheFilterGrid()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, moveOnReturn);
        QFETCH(int, expectedCol);
        formskit::Globals g;
        TUF_Main form;
        form.show();
        form.GoToPage(3);
        auto* grid = new TzyGrid(form.TS_DSF);
        grid->setObjectName(QStringLiteral("SG_DSF"));
        grid->setColCount(6);
        grid->setRowCount(5);
        grid->setGeometry(0, 0, 400, 200);
        grid->setMoveOnReturn(moveOnReturn);
        // The grid moves across rather than down and wraps over columns and rows. The key handled
        // in the combo box is passed on to this grid.
        grid->setMoveDown(false);
        grid->setMoveWrap(mwColsRows);
        grid->show();
        grid->MoveToCell(2, 1);
        auto* combo = new QComboBox(form.TS_DSF);
        // The combo box carries the filter grid's own combo name, which is what links its dialog
        // keys to SG_DSF.
        combo->setObjectName(QStringLiteral("DDL_DSF_AndFlag"));
        combo->addItems({"a", "b"});
        combo->show();
        combo->setFocus();
        QApplication::setActiveWindow(&form);
        QTRY_VERIFY(combo->hasFocus());
        QTest::keyClick(combo, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(grid->Col(), expectedCol);
        // The grid takes the focus only when the key moved it. Staying at column 2 leaves the
        // focus off the grid.
        QCOMPARE(grid->hasFocus(), expectedCol != 2);
    }

    // ---- a second instance ----

    void secondInstanceAnswers()
    {
        formskit::Globals g;
        TUF_Main form;
        form.show();
        // The second-instance answer is 121543 while the form is free. It is 313 while Busy is set
        // or a registered modal form is the active modal widget.
        QCOMPARE(form.WMCopyData(), 121543);
        form.Busy = true;
        QCOMPARE(form.WMCopyData(), 313);
        form.Busy = false;
        // A modal form is up (the About box, say).
        QDialog about;
        TUF_Main::RegisterModalForm(&about);
        about.setModal(true);
        about.show();
        QTRY_VERIFY(QApplication::activeModalWidget() == &about);
        QCOMPARE(form.WMCopyData(), 313);
        about.hide();
        TUF_Main::UnregisterModalForm(&about);
        // Once the dialog is hidden and unregistered, the answer goes back to 121543.
        QCOMPARE(form.WMCopyData(), 121543);
    }

    void minimisedFormIsRestoredWithinBounds()
    {
        formskit::Globals g;
        TUF_Main form;
        form.showMaximized();
        form.showMinimized();
        QVERIFY(form.isMinimized());
        // Minimising the maximised form remembers it was maximised.
        QVERIFY(WMs->getItems(wmMain).WasMaximised());
        QElapsedTimer t;
        t.start();
        QCOMPARE(form.WMCopyData(), 121543);
        QVERIFY(!form.isMinimized());
        QVERIFY(form.isMaximized());
        // The restore has to finish within kRestoreWaitMs plus one second of slack.
        QVERIFY(t.elapsed() < TUF_Main::kRestoreWaitMs + 1000);
    }

    // ---- commands ----

    void helpDocuments_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("msgId");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("hint");
        QTest::newRow("tutorial") << 0 << "MF013" << "Unable to find the following Tarvo ZOL Lumo Tutorial File."
                                  << "Close Dialogue.";
        QTest::newRow("user manual") << 1 << "MF012"
                                     << "Unable to find the following Tarvo ZOL Lumo User Manual File."
                                     << "Close Dialogue.";
        QTest::newRow("white paper") << 2 << "MF011" << "Unable to find the following White Paper PDF File."
                                     << "Close Dialogue.";
    }
    void helpDocuments()
    {
        QFETCH(int, which);
        QFETCH(QString, msgId);
        QFETCH(QString, firstLine);
        formskit::Globals g;
        formskit::Prompter prompter;
        prompter.answer = {StdDlg::mrClose, false};
        formskit::Shell shell;
        TUF_Main form;
        QTemporaryDir dir;
        // Points at the chosen document's path in the application data, so the test can aim it at
        // a file that does not exist yet and create it later.
        QString* file = which == 0 ? &AD->TutorialFile : which == 1 ? &AD->UserManualFile : &AD->WhitePaperFile;
        *file = dir.filePath(QStringLiteral("missing.pdf"));
        QAction* item = which == 0 ? form.MI_Help_Tutorial : which == 1 ? form.MI_Help_UserManual : form.MI_Help_WhitePaper;
        item->trigger();
        QVERIFY(shell.opened.isEmpty());
        // The warning is searched for by its id rather than taken as the first request, so other
        // requests from the form do not matter.
        const auto missing = std::find_if(prompter.requests.begin(), prompter.requests.end(),
                                          [&](const StdDlg::Request& r) { return r.msgId == msgId; });
        QVERIFY(missing != prompter.requests.end());
        QCOMPARE(missing->level, int(StdDlg::Warning));
        QCOMPARE(missing->lines.value(0), firstLine);
        QCOMPARE(missing->lines.value(2), *file);
        QCOMPARE(missing->lines.value(4), QStringLiteral("It may have been deleted, moved, renamed, or is no longer accessible."));
        QCOMPARE(missing->lines.value(6), QStringLiteral("Please re-install Tarvo ZOL Lumo to resolve this issue."));
        // Once it is there, the shell opens it.
        QFile f(*file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        prompter.requests.clear();
        item->trigger();
        // With the file present, the recording shell gets exactly that path and no message is
        // asked.
        QCOMPARE(shell.opened, QStringList{*file});
        QVERIFY(prompter.requests.empty());
    }

    // The desktop's opener is never waited for: while a stand-in xdg-open
    // waits (until the test lets it go) and then fails, a click on a tab
    // takes effect; the failure is reported when the opener ends, the
    // document named.
    void slowFailingOpenerLeavesTheWindowAnswering()
    {
        formskit::Globals g;
        formskit::Prompter prompter;
        prompter.answer = {StdDlg::mrClose, false};
        QTemporaryDir dir;
        AD->TutorialFile = dir.filePath(QStringLiteral("Tutorial.pdf"));
        // The document must exist; otherwise the missing-file warning comes instead of a call to
        // the opener.
        QFile doc(AD->TutorialFile);
        QVERIFY(doc.open(QIODevice::WriteOnly));
        doc.close();
        // The opener holds on until the test creates "go" (a minute at most,
        // so that a program that waits for it is seen to, and goes on).
        StandInOpener opener(QStringLiteral("i=0\n"
                                            "while [ ! -e \"${0%/*}/go\" ] && [ $i -lt 1200 ]; do\n"
                                            "  sleep 0.05; i=$((i+1))\n"
                                            "done\n"
                                            ": > \"${0%/*}/ended\"\nexit 4"));
        QVERIFY(opener.isValid());
        const QString ended = opener.filePath(QStringLiteral("ended"));
        const QString go = opener.filePath(QStringLiteral("go"));
        TUF_Main form; // the desktop's own shell
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QElapsedTimer clock;
        clock.start();
        form.MI_Help_Tutorial->trigger();
        // Kept only for the failure message, with the click's time.
        const qint64 helpMs = clock.elapsed();
        QTabBar* tabs = form.PC_Main->tabBar();
        const QPointF at = tabs->tabRect(1).center();
        // Press and release are posted, not sent, so they are handled only when the event loop
        // runs. The page changing proves the loop was free while the opener still waited.
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(tabs, new QMouseEvent(t, at, tabs->mapToGlobal(at), Qt::LeftButton,
                                                              t == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                                            : Qt::NoButton,
                                                              Qt::NoModifier));
        clock.restart();
        QTRY_COMPARE_WITH_TIMEOUT(form.CurrentPage, 1, 30000);
        const QString timing = QStringLiteral("Help took %1 ms, the click %2 ms").arg(helpMs).arg(clock.elapsed());
        // The opener's "ended" mark being absent proves the click was handled before the opener
        // finished.
        QVERIFY2(!QFile::exists(ended), qPrintable(timing + QStringLiteral(": the opener had ended")));
        QVERIFY2(prompter.requests.empty(), qPrintable(timing));
        qInfo().noquote() << timing;

        QFile release(go);
        QVERIFY(release.open(QIODevice::WriteOnly));
        release.close();
        // Once "go" exists the opener's loop ends within a poll step, marks "ended" and exits 4.
        // The report may take up to 120 s.
        QTRY_VERIFY_WITH_TIMEOUT(!prompter.requests.empty(), 120000);
        QVERIFY(QFile::exists(ended));
        QCOMPARE(prompter.requests.size(), size_t(1));
        const StdDlg::Request& r = prompter.requests.front();
        QCOMPARE(r.msgId, QStringLiteral("MF013"));
        QCOMPARE(r.level, int(StdDlg::Warning));
        QCOMPARE(r.lines.value(0), QStringLiteral("Unable to open the following Tutorial."));
        QCOMPARE(r.lines.value(2), AD->TutorialFile);
        // Exit code 4 gives the cause that no program could open the file or its program failed.
        QCOMPARE(r.lines.value(4), QStringLiteral("No program could open it, or the program for it failed."));
        // The report does not move the form off the page the click chose.
        QCOMPARE(form.CurrentPage, 1);
    }

    void shortcutKeysRunTheirCommands()
    {
        formskit::Globals g;
        formskit::Prompter prompter;
        prompter.answer = {StdDlg::mrNo, false};
        formskit::Shell shell;
        TUF_Main form;
        // The path does not exist, so F1 leads to the missing-manual warning MF012.
        AD->UserManualFile = QStringLiteral("/nonexistent/manual.pdf");
        form.show();
        QApplication::setActiveWindow(&form);
        QTRY_VERIFY(form.isActiveWindow());
        // The test expects Ctrl+R to bring the reset prompt DF001, which is answered No so the
        // form stays as it is.
        QTest::keyClick(&form, Qt::Key_R, Qt::ControlModifier);
        QTest::keyClick(&form, Qt::Key_F1);
        QStringList ids;
        for (const StdDlg::Request& r : prompter.requests)
            ids << r.msgId;
        // Checked with contains, so neither the order of the requests nor extra ones matter. The
        // ids are printed on failure.
        QVERIFY2(ids.contains(QStringLiteral("DF001")), qPrintable(ids.join(',')));
        QVERIFY2(ids.contains(QStringLiteral("MF012")), qPrintable(ids.join(',')));
    }

    void hintSettingsFollowThePreferences()
    {
        formskit::Globals g;
        UP->SetHintPause(1200);
        UP->SetHintHidePause(4000);
        TUF_Main form;
        // Preferences set before the form is built reach the style's tooltip delay (1200) and
        // HintControl's hide pause (4000).
        QCOMPARE(form.style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 1200);
        QCOMPARE(HintControl::Instance().HintHidePause(), 4000);
        QCOMPARE(form.style()->styleHint(QStyle::SH_UnderlineShortcut), 1);
        // With hints off, a control's tooltip event is swallowed.
        form.TBtn_ShowHints->click();
        QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), form.BBtn_Process->mapToGlobal(QPoint(2, 2)));
        // With hints switched off by their button, HintControl's filter returns true for a tooltip
        // event and so swallows it. The second click turns them back on.
        QVERIFY(HintControl::Instance().eventFilter(form.BBtn_Process, &tip));
        form.TBtn_ShowHints->click();
    }

    void optionsDialogOutcome_data()
    {
        QTest::addColumn<int>("result");
        QTest::newRow("ok") << 1;
        QTest::newRow("cancel") << 2;
    }
    void optionsDialogOutcome()
    {
        QFETCH(int, result);
        formskit::Globals g;
        TUF_Main form;
        QVERIFY(form.TBar_Main->toolButtonStyle() == Qt::ToolButtonTextBesideIcon);
        QStringList seen;
        form.ProtocolTrace = [&](const char* r, int p) { seen << QStringLiteral("%1 %2").arg(r).arg(p); };
        // Definition 1 gets an FL_Count of 2, so the OK path can be seen resetting it to 0.
        SDs->getItems(1).setFL_Count(2);
        // ShowOptions replaces running the dialog. It changes two preferences as a user would,
        // then returns 1 for OK or 2 for Cancel.
        TUF_Main::FormLinks().ShowOptions = [result] {
            UP->SetShowToolBarCaptions(false);
            UP->SetShowHints(false);
            return result;
        };
        form.MI_Tools_Options->trigger();
        // Cleared at once, so later tests run the options command without this function.
        TUF_Main::FormLinks().ShowOptions = nullptr;
        // On OK, the toolbar follows the caption preference (icons only), FL_Count drops to 0 and
        // page 0 is updated once. On Cancel, none of this happens.
        if (result == 1) {
            QCOMPARE(form.TBar_Main->toolButtonStyle(), Qt::ToolButtonIconOnly);
            QCOMPARE(SDs->getItems(1).getFL_Count(), 0);
            QCOMPARE(seen, QStringList{"update 0"});
        } else {
            QCOMPARE(form.TBar_Main->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
            QCOMPARE(SDs->getItems(1).getFL_Count(), 2);
            QVERIFY(seen.isEmpty());
        }
        // Hints are switched only by their own button.
        QVERIFY(HintControl::Instance().ShowHint());
    }

    void showHintsButtonSwitchesHints()
    {
        formskit::Globals g;
        TUF_Main form;
        // The button starts checked, and every click moves both UP's preference and HintControl
        // together.
        QVERIFY(form.TBtn_ShowHints->isChecked());
        form.TBtn_ShowHints->click();
        QVERIFY(!UP->ShowHints());
        QVERIFY(!HintControl::Instance().ShowHint());
        form.TBtn_ShowHints->click();
        QVERIFY(UP->ShowHints());
        QVERIFY(HintControl::Instance().ShowHint());
    }

    void aboutIsBusyWhileShown()
    {
        formskit::Globals g;
        TUF_Main form;
        bool busyInside = false;
        // Records Busy from inside the About command, so the check shows the form is marked busy
        // while the box is up.
        TUF_Main::FormLinks().ShowAbout = [&] { busyInside = form.Busy; };
        form.MI_Help_About->trigger();
        TUF_Main::FormLinks().ShowAbout = nullptr;
        QVERIFY(busyInside);
        // Busy is cleared once the About command returns.
        QVERIFY(!form.Busy);
    }

    void workbookReadDisablesTheFormUntilItEnds()
    {
        formskit::Globals g;
        TUF_Main form;
        try {
            // The scope marks the form busy and disabled for its lifetime. The throw shows that
            // unwinding the stack restores both.
            TUF_Main::WaitScope scope(form);
            QVERIFY(form.Busy);
            QVERIFY(!form.isEnabled());
            throw std::runtime_error("read failed");
        } catch (const std::exception&) {
        }
        QVERIFY(!form.Busy);
        QVERIFY(form.isEnabled());
    }

    void editActionsFollowTheFocusedEdit()
    {
        formskit::Globals g;
        TUF_Main form;
        form.show();
        QApplication::setActiveWindow(&form);
        QLineEdit* edit = pageEdit(form, 31);
        edit->setText(QStringLiteral("abc"));
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        // Cut is enabled only once the focused edit has a selection, and the toolbar button
        // follows the menu item.
        QVERIFY(!form.MI_Edit_Cut->isEnabled());
        edit->selectAll();
        QVERIFY(form.MI_Edit_Cut->isEnabled());
        QVERIFY(form.TBtn_Edit_Cut->isEnabled());
        form.MI_Edit_Cut->trigger();
        QCOMPARE(edit->text(), QString());
        QVERIFY(form.MI_Edit_Undo->isEnabled());
        // The undo offered after the cut is run from the toolbar button and brings back "abc".
        form.TBtn_Edit_Undo->click();
        QCOMPARE(edit->text(), QStringLiteral("abc"));
    }
};

// Builds the application object and runs every private slot in order; each _data function feeds
// the test of the same name.
QTEST_MAIN(TestMainFrame)
#include "tst_main_frame.moc"
