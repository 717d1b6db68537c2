// The S Curve Files page on the main form, with the spreadsheet layer on the
// in-memory server and the file dialogs and shell answered by fakes: the key
// filters and their balloons, the Enter walk, the exit rules, the file,
// Open and Default commands with the caches they keep or reset, the
// worksheet browse with Select, Refresh, Cancel and "UP015", the indicators,
// load and save.
#include "forms_testkit.h"

#include "FormsTestKit.h"
#include "X11Keys.h"

#include "BalloonHint.h"
#include "FieldIndicator.h"
#include "FileDialogs.h"
#include "Shell.h"
#include "UF_BrowseWS.h"
#include "UF_Main.h"
#include "UF_MainFiles.h"
#include "BrowseCommands.h"
#include "WorkArea.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using ftk::active;
using namespace FilesPage;

namespace {

// Installs itself as the program's file-dialog provider for as long as it lives, and removes
// itself when destroyed. As a member of the test object, it answers every dialog in every test.
struct FakeDialogs : forms::IFileDialogs {
    std::optional<QString> answer;
    QList<forms::OpenFileRequest> asked;
    FakeDialogs() { forms::setFileDialogs(this); }
    ~FakeDialogs() override { forms::setFileDialogs(nullptr); }
    // Records each open-file request in `asked`, so tests can check its title, preset name, folder
    // and mustExist. It then returns `answer`, which init empties before each test.
    std::optional<QString> openFile(QWidget*, const forms::OpenFileRequest& r) override
    {
        asked << r;
        return answer;
    }
    // Folder choosing always answers with an empty optional; no test here drives it.
    std::optional<QString> chooseFolder(QWidget*, const QString&, const QString&) override { return {}; }
};

// Marks worksheet lists 1 and 2 and the field list as loaded, each with one entry. Tests then see
// exactly which of the three caches an edit or command resets.
void fillCaches()
{
    TzySD& sd = active();
    for (int wsl : {1, 2}) {
        sd.setWSL_Count(wsl, 1);
        sd.setWSL_WS(wsl, 1, QStringLiteral("Tasks"));
        sd.setWSL_Loaded(wsl, true);
    }
    sd.setFL_Count(1);
    sd.setFL_TaskFld(1, QStringLiteral("A"));
    sd.setFL_Loaded(true);
}

} // namespace

class TstFilesPage : public QObject {
    Q_OBJECT
    std::unique_ptr<ftk::Globals> g;
    // Reset and rebuilt in init(), so no edit text, focus or indicator state carries from one test
    // to the next.
    std::unique_ptr<TUF_Main> form;
    FakeDialogs dialogs;
    formskit::Shell shell;
    QTemporaryDir tmp;
    QString plan, other;

    TUF_MainFiles& page() { return *form->Files; }
    // `Edit` values index the page's Edits array directly, so the enum order must match the order
    // the page fills that array.
    QLineEdit* edit(Edit e) { return page().Edits[size_t(e)]; }
    // Focus can arrive through window events after setFocus, so this waits until it is really
    // there. Exit rules and key filters only act on a focused edit.
    void focus(Edit e)
    {
        edit(e)->setFocus();
        QTRY_VERIFY(edit(e)->hasFocus());
    }
    // Focuses first so the key clicks pass through the edit's key filter as typed input would.
    void type(Edit e, const QString& text)
    {
        focus(e);
        QTest::keyClicks(edit(e), text);
    }
    BalloonHint& balloon() { return *form->BH_Main; }
    QString touch(const QString& name)
    {
        const QString path = tmp.path() + QLatin1Char('/') + name;
        ftk::StandInWorkbook(path);
        return path;
    }

    // Editing keys are never refused by a key filter, whatever text X11
    // gives them: one table per filter, the edit starting with `before`.
    void editingKeys()
    {
        QFETCH(int, edit);
        QFETCH(QString, before);
        QFETCH(QString, keys);
        QFETCH(QString, after);
        // `this->` is needed because the fetched local `edit` hides the member function of the
        // same name.
        QLineEdit* e = this->edit(Edit(edit));
        e->setText(before);
        focus(Edit(edit));
        // Plays the row's space-separated key names, including modifier combinations such as
        // Shift+End.
        x11keys::play(keys);
        QCOMPARE(e->text(), after);
        // The balloon's text goes into the failure message, so a refusal shows which balloon came
        // up.
        QVERIFY2(!balloon().IsShown(), qPrintable(balloon().Description()));
    }
    // One column set shared by the path, worksheet and header-row tables, so all three can use
    // editingKeys as their test body.
    void editingKeysColumns()
    {
        QTest::addColumn<int>("edit");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("after");
    }

private slots:
    // The work area is fixed at 1280×900 before any form is shown, so form fitting does not depend
    // on the real screen. The browse forms must exist before the worksheet Browse button is
    // clicked.
    void initTestCase()
    {
        g = std::make_unique<ftk::Globals>();
        platform::setWorkArea(QRect(0, 0, 1280, 900));
        plan = touch(QStringLiteral("plan.xlsx"));
        other = touch(QStringLiteral("other.xlsx"));
        BrowseCommands::CreateBrowseForms();
    }
    // Teardown runs in reverse of setup: the main form goes before the browse forms and the
    // globals it uses.
    void cleanupTestCase()
    {
        form.reset();
        BrowseCommands::FreeBrowseForms();
        platform::setWorkArea(std::nullopt);
        g.reset();
    }
    // The default extension xls set here is what exitRules expects on "/d/Tasks". The definition
    // names plan as the Data Source File and leaves the Template and Output Files empty.
    void init()
    {
        form.reset();
        UP->Reset();
        UP->SetDefaultXLExtn(TzyUP::xeXLS);
        form = std::make_unique<TUF_Main>();
        pfx::MakeDefinition({plan, QString(), QString()}, pfx::Options{});
        form->LoadPage0();
        form->UpdatePage0();
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // The fakes are cleared only after the form has loaded and shown, so dialogs, server calls
        // and shell opens from start-up are not counted against the test.
        g->dlg.seen.clear();
        g->office->files.clear();
        g->office->calls.clear();
        dialogs.asked.clear();
        dialogs.answer.reset();
        shell.opened.clear();
        shell.pending.clear();
        // A non-failing start code; openFailureNamesTheFile replaces it with the no-opener code
        // for its early-failure row.
        shell.result = 42;
        // Files are cleared first and plan is added back. It holds Summary as row 0 and Tasks as
        // row 1, which worksheetBrowse relies on when it selects row 1.
        FakeWorkbook& wb = g->office->addWorkbook(plan);
        wb.addSheet(QStringLiteral("Summary"));
        wb.addSheet(QStringLiteral("Tasks")).text("A1", "Task");
    }

    void keyFilters_data()
    {
        QTest::addColumn<int>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("balloonText"); // empty: no balloon
        QTest::newRow("file name takes POSIX characters") << int(eOF) << "/o/a?b:c\\d" << "/o/a?b:c\\d" << "";
        QTest::newRow("worksheet colon") << int(eTaskWS) << "Tasks:" << "Tasks"
                                         << "The following characters cannot be used:\n\\ / : * ? [ ]";
        QTest::newRow("worksheet bracket") << int(eCDWS) << "x[" << "x"
                                           << "The following characters cannot be used:\n\\ / : * ? [ ]";
        // The range shown follows plan's .xlsx format, not the xls default extension;
        // headerRowRangeOfXls shows the .xls range.
        QTest::newRow("header row letter, xlsx") << int(eTHR) << "12a" << "12"
                                                 << "Please enter a numeric value.\nValid Range: 1..1048575";
        QTest::newRow("passwords take anything") << int(eDSFPassword) << "*?:[" << "*?:[" << "";
    }
    void keyFilters()
    {
        QFETCH(int, edit);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, balloonText);
        // Cleared first so `kept` is only what the filter let through.
        this->edit(Edit(edit))->clear();
        type(Edit(edit), typed);
        QCOMPARE(this->edit(Edit(edit))->text(), kept);
        if (balloonText.isEmpty())
            QVERIFY(!balloon().IsShown());
        else {
            // QTRY because the balloon can appear after the key event returns.
            QTRY_VERIFY(balloon().IsShown());
            QCOMPARE(balloon().Description(), balloonText);
        }
    }

    void pathFilterKeys_data()
    {
        editingKeysColumns();
        // A 260-character starting text for the "full edit" row, checking Delete still works on an
        // edit filled that far.
        const QString full(260, QLatin1Char('p'));
        QTest::newRow("DSF Delete") << int(eDSF) << "abcd" << "Home Delete" << "bcd";
        QTest::newRow("TF Delete") << int(eTF) << "abcd" << "Home Right Delete" << "acd";
        QTest::newRow("OF Delete") << int(eOF) << "abcd" << "End Left Delete" << "abc";
        QTest::newRow("Backspace") << int(eDSF) << "abcd" << "End Backspace" << "abc";
        QTest::newRow("Shift+End, Delete") << int(eTF) << "abcd" << "Home Right Shift+End Delete" << "a";
        QTest::newRow("Shift+Delete cuts") << int(eOF) << "abcd" << "Home Shift+Right Shift+Delete" << "bcd";
        QTest::newRow("Ctrl+Delete") << int(eDSF) << "abcd" << "Home Ctrl+Delete" << "";
        QTest::newRow("Ctrl+Backspace") << int(eTF) << "abcd" << "End Ctrl+Backspace" << "";
        QTest::newRow("Ctrl+A, Delete") << int(eOF) << "abcd" << "Ctrl+A Delete" << "";
        // Ctrl+A selects "ab", Ctrl+C copies it, End drops the selection and Ctrl+V appends the
        // copy: "abab".
        QTest::newRow("copy and paste") << int(eDSF) << "ab" << "Ctrl+A Ctrl+C End Ctrl+V" << "abab";
        QTest::newRow("cut and undo") << int(eTF) << "ab" << "Ctrl+A Ctrl+X Ctrl+Z" << "ab";
        QTest::newRow("full edit, Delete") << int(eOF) << full << "Home Delete" << full.mid(1);
    }
    void pathFilterKeys() { editingKeys(); }
    void worksheetFilterKeys_data()
    {
        editingKeysColumns();
        QTest::newRow("Delete") << int(eTaskWS) << "Tasks" << "Home Delete" << "asks";
        QTest::newRow("Shift+Home, Delete") << int(ePSWS) << "Sum" << "End Shift+Home Delete" << "";
        QTest::newRow("Ctrl+A, Ctrl+X") << int(eCDWS) << "Chart" << "Ctrl+A Ctrl+X" << "";
    }
    void worksheetFilterKeys() { editingKeys(); }
    void headerRowFilterKeys_data()
    {
        editingKeysColumns();
        QTest::newRow("Delete") << int(eTHR) << "1234" << "Home Delete" << "234";
        QTest::newRow("Backspace") << int(eTHR) << "1234" << "End Backspace" << "123";
        // Trace: cursor after "12", Delete drops "3" giving "124". Left puts the cursor after "1",
        // and Delete drops "2" giving "14".
        QTest::newRow("arrows and Delete") << int(eTHR) << "1234" << "Home Right Right Delete Left Delete" << "14";
        // Shift+Left selects "4"; Shift+Home extends the selection to the whole text, so Delete
        // empties it.
        QTest::newRow("Shift+Home, Delete") << int(eTHR) << "1234" << "End Shift+Left Shift+Home Delete" << "";
        QTest::newRow("Ctrl+Delete") << int(eTHR) << "1234" << "Home Ctrl+Delete" << "";
        QTest::newRow("cut and undo") << int(eTHR) << "12" << "Ctrl+A Ctrl+X Ctrl+Z" << "12";
        QTest::newRow("full edit, Delete") << int(eTHR) << "1234567" << "End Left Delete" << "123456";
    }
    void headerRowFilterKeys() { editingKeys(); }

    // The header row's range follows the Data Source File's format.
    void headerRowRangeOfXls()
    {
        // An .xls Data Source File narrows the header row range to 1..65535.
        edit(eDSF)->setText(tmp.path() + "/old.xls");
        edit(eTHR)->clear();
        type(eTHR, "x");
        QTRY_VERIFY(balloon().IsShown());
        QCOMPARE(balloon().Description(), QStringLiteral("Please enter a numeric value.\nValid Range: 1..65535"));
        // The next key hides it.
        QTest::keyClick(edit(eTHR), Qt::Key_5);
        // A key the filter accepts hides the balloon, and the digit is kept.
        QVERIFY(!balloon().IsShown());
        QCOMPARE(edit(eTHR)->text(), QStringLiteral("5"));
    }

    // A full edit shows the maximum-length balloon instead of the filter's.
    void fullEditShowsTheLimit()
    {
        // The edit already holds 31 characters, so ":" gets the length balloon, not the
        // forbidden-character one.
        edit(eTaskWS)->setText(QString(31, QLatin1Char('w')));
        type(eTaskWS, ":");
        QTRY_VERIFY(balloon().IsShown());
        QCOMPARE(balloon().Description(), QStringLiteral("The maximum length for this Field is 31 characters."));
        QTest::keyClick(edit(eTaskWS), Qt::Key_Backspace);
        // Backspace is still taken at the limit: 31 characters become 30.
        QCOMPARE(edit(eTaskWS)->text().size(), 30);
    }

    void enterWalk()
    {
        // Return on the header row moves forward to the Template File, and Shift+Enter moves back.
        focus(eTHR);
        QTest::keyClick(edit(eTHR), Qt::Key_Return);
        QTRY_VERIFY(edit(eTF)->hasFocus());
        QTest::keyClick(edit(eTF), Qt::Key_Enter, Qt::ShiftModifier);
        QTRY_VERIFY(edit(eTHR)->hasFocus());
        focus(eClient);
        QTest::keyClick(edit(eClient), Qt::Key_Return);
        // Plain QVERIFY here, since focus must stay put: Return on Client and Shift+Return on the
        // Data Source File leave it where it is.
        QVERIFY(edit(eClient)->hasFocus());
        focus(eDSF);
        QTest::keyClick(edit(eDSF), Qt::Key_Return, Qt::ShiftModifier);
        QVERIFY(edit(eDSF)->hasFocus());
    }

    // Leaving an edit applies the extension rules; the Template File's
    // correction reaches the Output File at once.
    void exitRules()
    {
        // No extension: leaving the edit appends ".xls", the default set in init.
        edit(eDSF)->setText(QStringLiteral("/d/Tasks"));
        focus(eDSF);
        focus(eDSFPassword);
        QCOMPARE(edit(eDSF)->text(), QStringLiteral("/d/Tasks.xls"));
        edit(eTF)->setText(QStringLiteral("/t/T.xls"));
        edit(eOF)->setText(QStringLiteral("/o/Out.xls"));
        // The Template File is focused before its text changes to .xlsx. Leaving it then carries
        // the new extension to the Output File, which was .xls.
        focus(eTF);
        edit(eTF)->setText(QStringLiteral("/t/T.xlsx"));
        focus(eTFPassword);
        QCOMPARE(edit(eOF)->text(), QStringLiteral("/o/Out.xlsx"));
        // Leaving the title trims its spaces at both ends.
        edit(eTitle)->setText(QStringLiteral("  Harbour  "));
        focus(eTitle);
        focus(eNumber);
        QCOMPARE(edit(eTitle)->text(), QStringLiteral("Harbour"));
    }

    void changeResetsCaches()
    {
        fillCaches();
        // The draw count is taken first to show that password and title changes do not redraw the
        // Data Source File indicator.
        const int draws = page().Img_SCF_DSF_DrivePathFilenameExtn->DrawCount();
        edit(eDSFPassword)->setText(QStringLiteral("secret"));
        edit(eTitle)->setText(QStringLiteral("Harbour"));
        QVERIFY(active().getWSL_Loaded(1) && active().getWSL_Loaded(2) && active().getFL_Loaded());
        QCOMPARE(page().Img_SCF_DSF_DrivePathFilenameExtn->DrawCount(), draws);
        // A header row change resets only the field list. A Template File change resets only
        // worksheet list 2, and a Data Source File change resets list 1 and the field list.
        edit(eTHR)->setText(QStringLiteral("2"));
        QVERIFY(active().getWSL_Loaded(1) && !active().getFL_Loaded());
        fillCaches();
        edit(eTF)->setText(QStringLiteral("/t/New.xlsx"));
        QVERIFY(active().getWSL_Loaded(1) && !active().getWSL_Loaded(2) && active().getFL_Loaded());
        edit(eDSF)->setText(other);
        QVERIFY(!active().getWSL_Loaded(1) && !active().getFL_Loaded());
    }

    // The file dialog giving back the same file in another spelling keeps
    // the caches; another file resets them.
    void fileBrowse()
    {
        fillCaches();
        // The same file through "/./": the edit shows plan's plain spelling and the caches stay
        // loaded.
        dialogs.answer = tmp.path() + "/./plan.xlsx";
        page().BBtn_SCF_DSF_DrivePathFilenameExtn_Browse->click();
        QCOMPARE(dialogs.asked.size(), 1);
        const forms::OpenFileRequest r = dialogs.asked.first();
        QCOMPARE(r.title, QStringLiteral(" Select Excel Data Source File... "));
        // The dialog is preset with the edit's current file and opens in its folder, compared
        // canonically since spellings may differ.
        QCOMPARE(r.fileName, plan);
        QCOMPARE(QDir(r.initialDir).canonicalPath(), QDir(tmp.path()).canonicalPath());
        QVERIFY(r.mustExist);
        QCOMPARE(edit(eDSF)->text(), plan);
        QVERIFY(active().getWSL_Loaded(1) && active().getFL_Loaded());
        QCOMPARE(form->focusWidget(), edit(eDSF));

        // A different workbook resets list 1 and the field list, while list 2 is kept.
        dialogs.answer = other;
        page().BBtn_SCF_DSF_DrivePathFilenameExtn_Browse->click();
        QCOMPARE(edit(eDSF)->text(), other);
        QVERIFY(!active().getWSL_Loaded(1) && !active().getFL_Loaded());
        QVERIFY(active().getWSL_Loaded(2));

        // A name that is not a workbook is refused with its message.
        dialogs.answer = touch(QStringLiteral("notes.txt"));
        page().BBtn_SCF_DSF_DrivePathFilenameExtn_Browse->click();
        QCOMPARE(g->dlg.ids(), QStringList{"UDV016"});
        QCOMPARE(edit(eDSF)->text(), other);
    }

    // An Output File picked without extension takes the template's; the
    // dialog of a missing file opens in its folder without a preset name.
    void outputBrowse()
    {
        edit(eTF)->setText(QStringLiteral("/t/T.xlsx"));
        // The Output File names a file that does not exist, so the dialog gets no preset name and
        // opens in its folder with a trailing slash.
        edit(eOF)->setText(tmp.path() + "/missing.xlsx");
        dialogs.answer = tmp.path() + "/Report";
        page().BBtn_SCF_OF_DrivePathFilenameExtn_Browse->click();
        QCOMPARE(dialogs.asked.first().fileName, QString());
        QCOMPARE(dialogs.asked.first().initialDir, tmp.path() + "/");
        QVERIFY(!dialogs.asked.first().mustExist);
        // "Report" has no extension, so it takes the Template File's .xlsx.
        QCOMPARE(edit(eOF)->text(), tmp.path() + "/Report.xlsx");
    }

    // With the current folder the program folder, an empty Data Source File
    // opens the dialog in the program's Samples folder.
    void browseFallsBackToSamples()
    {
        const QString before = QDir::currentPath();
        QDir::setCurrent(TzyAD::GetAppFolder());
        edit(eDSF)->clear();
        page().BBtn_SCF_DSF_DrivePathFilenameExtn_Browse->click();
        page().BBtn_SCF_TF_DrivePathFilenameExtn_Browse->click();
        // The current folder is restored before the checks, so a failing QCOMPARE cannot leave it
        // changed for later tests.
        QDir::setCurrent(before);
        QCOMPARE(dialogs.asked.at(0).initialDir, Utils::IncludeTrailingSlash(TzyAD::GetAppFolder()) + "Samples/");
        // The Template File is empty in the definition made by init, so its dialog opens in the
        // Templates folder.
        QCOMPARE(dialogs.asked.at(1).initialDir, Utils::IncludeTrailingSlash(TzyAD::GetAppFolder()) + "Templates/");
    }

    // The workbook not opened: the user is told, the file named, whether
    // xdg-open is missing or the opener fails after it started, with the
    // advice to install a spreadsheet program.
    void openFailureNamesTheFile_data()
    {
        // `late` false: the shell reports no opener at once. True: the start succeeds and the
        // failure arrives afterwards through failLate.
        QTest::addColumn<bool>("late");
        QTest::addColumn<QStringList>("cause");
        const QString calc = QStringLiteral(
            "Please ensure a spreadsheet program is installed, such as the Debian package libreoffice-calc.");
        QTest::newRow("no xdg-open") << false
                                     << QStringList{QStringLiteral("The desktop's opener, xdg-open, was not found."),
                                                    QString(),
                                                    QStringLiteral("Please install the Debian package xdg-utils."),
                                                    QString(), calc};
        QTest::newRow("no program, after it started")
            << true << QStringList{QStringLiteral("No program to open it was found."), QString(), calc};
    }
    void openFailureNamesTheFile()
    {
        QFETCH(bool, late);
        QFETCH(QStringList, cause);
        // 42 is the same non-failing start code init sets.
        shell.result = late ? 42 : platform::kShellNoOpener;
        page().BBtn_SCF_DSF_DrivePathFilenameExtn_Open->click();
        QCOMPARE(shell.opened, QStringList{plan});
        if (late) {
            // When the opener fails late, nothing is shown until the failure is reported.
            QVERIFY(g->dlg.seen.isEmpty());
            shell.failLate(0);
        }
        QCOMPARE(g->dlg.seen.size(), 1);
        const StdDlg::Request& r = g->dlg.seen.first();
        QCOMPARE(r.level, int(StdDlg::Warning));
        // Expected: a heading line, a blank line, the file, a blank line, then the row's cause
        // lines.
        QCOMPARE(r.lines, (QStringList{QStringLiteral("Unable to open the following Data Source File."), QString(),
                                       plan, QString()}
                           + cause));
        QCOMPARE(r.buttons[2].modalResult, int(StdDlg::mrClose));
    }

    void openAndDefaults()
    {
        fillCaches();
        // Opening the Data Source File resets worksheet list 1 but keeps list 2.
        page().BBtn_SCF_DSF_DrivePathFilenameExtn_Open->click();
        QCOMPARE(shell.opened, QStringList{plan});
        QVERIFY(!active().getWSL_Loaded(1) && active().getWSL_Loaded(2));
        edit(eTF)->setText(tmp.path() + "/gone.xlsx");
        page().BBtn_SCF_TF_DrivePathFilenameExtn_Open->click();
        // A missing Template File gets UDV004 and the shell is not asked again; opened still holds
        // only plan.
        QCOMPARE(g->dlg.ids(), QStringList{"UDV004"});
        QCOMPARE(shell.opened.size(), 1);
        edit(eOF)->setText(QString());
        // The Output File's Open button is enabled only after UpdatePage0 has seen a non-empty
        // Output File.
        form->UpdatePage0();
        QVERIFY(!page().BBtn_SCF_OF_DrivePathFilenameExtn_Open->isEnabled());

        edit(eOF)->setText(QStringLiteral("/old/Report.xlsx"));
        // Default keeps the file name "Report.xlsx" and replaces its folder with the default
        // output folder. An empty edit gets the folder alone.
        page().BBtn_SCF_OF_DrivePathFileNameExtn_Default->click();
        QCOMPARE(edit(eOF)->text(), UP->GetDefaultOFFolder() + "Report.xlsx");
        edit(eOF)->clear();
        page().BBtn_SCF_OF_DrivePathFileNameExtn_Default->click();
        QCOMPARE(edit(eOF)->text(), UP->GetDefaultOFFolder());
        page().BBtn_SCF_TF_DrivePathFileNameExtn_Default->click();
        QCOMPARE(edit(eTF)->text(), UP->GetDefaultTemplateFile());
    }

    // The worksheet browse: the main form busy and disabled while the names
    // are read, Refresh reading them again, Select setting the edit.
    void worksheetBrowse()
    {
        QList<bool> enabledDuringRead;
        // Each progress step records whether the form was enabled and not busy. Both must be false
        // all through the read.
        g->progress.onStep = [&](int, const QString&) { enabledDuringRead << form->isEnabled() << !form->Busy; };
        edit(eTaskWS)->setText(QStringLiteral("summary"));
        fillCaches();
        // List 1 is unloaded so the browse must read the names. Two openWorkbook calls result: the
        // first read and Refresh.
        active().setWSL_Loaded(1, false);
        QStringList todo{"refresh", "select1"};
        // The browse form blocks inside click(), so the script runs from zero timers. The function
        // is held in a shared_ptr so each pending timer keeps it alive and it can re-arm itself.
        const auto step = std::make_shared<std::function<void()>>();
        *step = [&, step] {
            if (!UF_BrowseWS->isVisible()) {
                QTimer::singleShot(0, *step);
                return;
            }
            const QString a = todo.takeFirst();
            if (a == "refresh") {
                QCOMPARE(UF_BrowseWS->SelectedRow(), 0); // "summary" preselects Summary
                UF_BrowseWS->RefreshButton()->click();
            } else {
                UF_BrowseWS->SelectRow(1);
                UF_BrowseWS->SelectButton()->click();
            }
            if (!todo.isEmpty())
                QTimer::singleShot(0, *step);
        };
        QTimer::singleShot(0, *step);
        page().BBtn_SCF_DSF_TaskWS_Browse->click();
        // Cleared because the handler captures locals by reference that end with this test.
        g->progress.onStep = {};
        QCOMPARE(edit(eTaskWS)->text(), QStringLiteral("Tasks"));
        QCOMPARE(g->office->count("openWorkbook"), 2);
        QVERIFY(!enabledDuringRead.isEmpty() && !enabledDuringRead.contains(true));
        QVERIFY(form->isEnabled() && !form->Busy);
        // The task worksheet changed from "summary" to "Tasks", so the field list is reset.
        QVERIFY(!active().getFL_Loaded()); // the task worksheet changed
        QCOMPARE(form->focusWidget(), edit(eTaskWS));
        QCOMPARE(edit(eTaskWS)->selectedText(), QStringLiteral("Tasks"));
    }

    void worksheetBrowseCancelAndEmpty()
    {
        edit(eTaskWS)->setText(QStringLiteral("Tasks"));
        // The timer clicks Cancel once the modal browse runs; the edit keeps "Tasks".
        QTimer::singleShot(0, [] { UF_BrowseWS->CancelButton()->click(); });
        page().BBtn_SCF_DSF_TaskWS_Browse->click();
        QCOMPARE(edit(eTaskWS)->text(), QStringLiteral("Tasks"));

        active().ResetWSL(1);
        // With list 1 reset and the workbook emptied of sheets, the browse has no names to show.
        // It gives UP015 and leaves the form enabled.
        g->office->files[plan].sheets.clear();
        page().BBtn_SCF_DSF_TaskWS_Browse->click();
        QCOMPARE(g->dlg.ids(), QStringList{"UP015"});
        QCOMPARE(edit(eTaskWS)->text(), QStringLiteral("Tasks"));
        QVERIFY(form->isEnabled());
    }

    // A blank header row is flagged and stored as 0; a path typed with a
    // control character gets its indicator.
    void indicatorsLoadAndSave()
    {
        // A blank header row raises the warning indicator with the valid range as its hint.
        edit(eTHR)->setText(QString());
        QCOMPARE(page().Img_SCF_DSF_THR->Tag(), FieldIndicator::WarningShown);
        QCOMPARE(page().Img_SCF_DSF_THR->Hint(),
                 QStringLiteral("The Task Header Row is invalid.\nValid Range: 1..1048575"));
        // The control character \x01 in the path raises the Data Source File warning, and a clean
        // path clears it.
        edit(eDSF)->setText(tmp.path() + "/pl\x01n.xlsx");
        QCOMPARE(page().Img_SCF_DSF_DrivePathFilenameExtn->Tag(), FieldIndicator::WarningShown);
        edit(eDSF)->setText(plan);
        QCOMPARE(page().Img_SCF_DSF_DrivePathFilenameExtn->Tag(), FieldIndicator::NoWarningShown);

        // The Template File is saved trimmed, with the default .xls added; the blank header row is
        // saved as 0.
        edit(eTF)->setText(QStringLiteral(" /t/Report "));
        edit(eOF)->setText(QStringLiteral("/o/Out.xls"));
        form->SavePage0();
        const TzySCF& scf = active().SCF;
        QCOMPARE(scf.TaskHeaderRow, 0);
        QCOMPARE(scf.GetTemplateFile(), QStringLiteral("/t/Report.xls"));
        QCOMPARE(scf.GetOutputFile(), QStringLiteral("/o/Out.xls"));

        // A .csv Data Source File is turned into .xls on load, both in the edit and in the stored
        // definition.
        active().SCF.SetDataSourceFile(QStringLiteral("/d/Tasks.csv"));
        form->LoadPage0();
        QCOMPARE(edit(eDSF)->text(), QStringLiteral("/d/Tasks.xls"));
        QCOMPARE(active().SCF.GetDataSourceFile(), QStringLiteral("/d/Tasks.xls"));

        // Disabling the page empties and disables the edits and clears the indicators. The page is
        // enabled again afterwards.
        form->EnablePage0(false);
        QVERIFY(edit(eDSF)->text().isEmpty() && !edit(eDSF)->isEnabled());
        QCOMPARE(page().Img_SCF_DSF_THR->Tag(), FieldIndicator::NoWarningShown);
        form->EnablePage0(true);
    }
};

// QTEST_MAIN, unlike the appless form, builds the widget application the forms need.
QTEST_MAIN(TstFilesPage)
#include "tst_files_page.moc"
