// The Options dialog with fakes for the store, the messages and the file
// dialogs: what it shows from the preferences, what Close saves and refuses,
// what Cancel and the close box put back, the key filters of its two boxes,
// and the reset of the six placement records.
#include "BalloonHint.h"
#include "FieldIndicator.h"
#include "FileDialogs.h"
#include "FormsTestEnv.h"
#include "KeyStore.h"
#include "REG_Utils.h"
#include "Shell.h"
#include "StdDlg.h"
#include "X11Keys.h"
#include "OptionsAboutForms.h"
#include "FormPlaceRule.h"
#include "UF_Main.h"
#include "UF_Options.h"
#include "ZolStyle.h"
#include "zyUPValidate.h"
#include "zyWM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using platform::RegValue;
using platform::RootKey;
using platform::ValueType;

// The per-user store in memory; every write is counted.
struct MemoryStore : platform::IKeyStore {
    // Each value is kept under id(key, name), so a single hash holds the values of every key; the
    // root key passed to the methods below is never looked at.
    QHash<QString, RegValue> values;
    // Counted only by write(); setString and setDWord insert directly, so a test can seed the
    // store and still expect a count of 0 until the dialog saves.
    int writes = 0;
    // Joins key and name with '|', e.g. key "K" and name "N" give "K|N", the form keyExists and
    // read rely on.
    static QString id(const QString& key, const QString& name) { return key + QLatin1Char('|') + name; }
    // A key exists only when at least one stored id starts with that key followed by '|'; a key
    // that holds no values reads as missing, and the scan goes through every stored value.
    bool keyExists(RootKey, const QString& key) override
    {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (it.key().startsWith(key + QLatin1Char('|')))
                return true;
        return false;
    }
    // An id never stored gives a default-constructed RegValue from QHash::value, the case
    // badStoreOpensValidated leaves for most names.
    RegValue read(RootKey, const QString& key, const QString& name) override { return values.value(id(key, name)); }
    void write(RootKey, const QString& key, const QString& name, const RegValue& v) override
    {
        // Each call counts, including one that stores the same value again, so a count of 0 means
        // the dialog called write() not once.
        ++writes;
        values.insert(id(key, name), v);
    }
    // Seeds a string under the preferences' own key without counting a write; it needs UP, which
    // initTestCase creates.
    void setString(const QString& name, const QString& v)
    {
        values.insert(id(UP->RegKey, name), RegValue{ValueType::String, v, 0});
    }
    // Seeds a DWord the same way, with the string part left empty.
    void setDWord(const QString& name, quint32 v)
    {
        values.insert(id(UP->RegKey, name), RegValue{ValueType::DWord, QString(), v});
    }
};

// Answers each message from a queue (the rightmost button when it runs dry)
// and records it.
struct ScriptedPrompter : StdDlg::IPrompter {
    // Every message in the order it was asked, for ids() and for checks on its level and lines.
    QList<StdDlg::Request> requests;
    // Taken from the front one per message, so {mrYes, mrClose} answers the first message Yes and
    // the second Close.
    QList<int> answers;
    StdDlg::Answer prompt(const StdDlg::Request& r) override
    {
        requests << r;
        // With the queue empty the answer is the modal result of buttons[2], the rightmost button.
        const int a = answers.isEmpty() ? r.buttons[2].modalResult : answers.takeFirst();
        return {a, false};
    }
    // The message ids in the order they were asked, so one comparison checks both which messages
    // came and how many.
    QStringList ids() const
    {
        QStringList out;
        for (const auto& r : requests)
            out << r.msgId;
        return out;
    }
};

// Hands back whatever the test preset; init resets both optionals, so a dialog opened without a
// preset returns no path.
struct FakeFileDialogs : forms::IFileDialogs {
    std::optional<QString> file, folder;
    // Counts calls to both kinds of dialog.
    int opened = 0;
    // Lets folderChooserStartsWhereTheFolderIs check where the chooser opened.
    QString folderStart; // where the last folder chooser opened
    std::optional<QString> openFile(QWidget*, const forms::OpenFileRequest&) override
    {
        ++opened;
        return file;
    }
    std::optional<QString> chooseFolder(QWidget*, const QString&, const QString& initialDir) override
    {
        ++opened;
        folderStart = initialDir;
        return folder;
    }
};

// A user's choice in a list: the list changes and says so as a user's does.
void choose(QComboBox* c, int index)
{
    // setCurrentIndex alone emits currentIndexChanged but never activated, which Qt emits only on
    // a user's choice; emitting it here reaches handlers wired to the user's choice.
    c->setCurrentIndex(index);
    emit c->activated(index);
}

// Sends a lone KeyPress straight to the widget, with no release and no focus routing, so a control
// character that keyClicks cannot type still reaches the key filter; Key_unknown leaves only the
// text for the filter to judge.
void typeChar(QWidget* w, const QString& text, int key = Qt::Key_unknown)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

} // namespace

// A single dialog is built in initTestCase and reused; init hides it and puts the preferences, the
// fakes and the hint timings back before each test.
class TestOptionsForm : public QObject {
    Q_OBJECT
    MemoryStore store;
    ScriptedPrompter prompter;
    FakeFileDialogs dialogs;
    QTemporaryDir dir;
    // Built once after UP and WMs exist, and destroyed in cleanupTestCase before the fakes are
    // removed.
    std::unique_ptr<TUF_Options> dlg;
    // A copy of the shipped template inside dir, used wherever a valid Other template is needed.
    QString realTemplate;

    // Opens the dialog as the main form does.
    void open()
    {
        // The snapshot comes first and apart from show(), since editsOutliveAMinimise expects a
        // show by the window system after a minimise to keep the user's edits rather than reload
        // the preferences.
        dlg->SnapshotUP();
        dlg->show();
        // Waits until the window is mapped, so the clicks and keys that follow reach a visible
        // dialog.
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    }

    // Moves every preference the dialog shows away from its default; showsThePreferences reads
    // back xeXLS as extension index 1, tfOther as template index 4 and ofOther as folder index 3.
    void setNonDefaults(TzyUP& up)
    {
        up.SetAutoSizeDSM(false);
        up.SetAutoAlignBrowseWS(false);
        up.SetImportTaskFldDesc(false);
        up.SetShowHints(false);
        up.SetShowToolBarCaptions(false);
        up.SetPromptOnProcess(false);
        up.SetPromptOnExit(false);
        up.SetPromptOnCreateOFFolder(false);
        up.SetPromptOnOverwriteOF(false);
        up.SetHintPause(1200);
        up.SetHintHidePause(4000);
        up.SetDefaultXLExtn(TzyUP::xeXLS);
        up.SetImportTaskFldValueCount(1);
        up.SetDefaultTFDDLItemIndex(TzyUP::tfOther);
        // Needs realTemplate and dir, both ready from initTestCase, so the Other paths check clean
        // and no warning picture is shown.
        up.SetDefaultTFOther(realTemplate);
        up.SetDefaultOFFolderDDLItemIndex(TzyUP::ofOther);
        up.SetDefaultOFFolderOther(dir.path());
    }

    // All 25 preferences, as text, to compare two states.
    static QStringList state(const TzyUP& up)
    {
        // Numbers and paths in a fixed order, bools as "0" or "1", so comparing two lists compares
        // all 25 preferences, e.g. state(*UP) against state(TzyUP()) for the defaults.
        return {QString::number(up.AutoAlignBrowseFld()), QString::number(up.AutoAlignBrowseVal()),
                QString::number(up.AutoAlignBrowseWS()), QString::number(up.AutoSizeBrowseFld()),
                QString::number(up.AutoSizeBrowseVal()), QString::number(up.AutoSizeBrowseWS()),
                QString::number(up.AutoSizeCfgErr()), QString::number(up.AutoSizeSummary()),
                QString::number(up.AutoSizeDSM()), QString::number(up.AutoSizeDSF()),
                QString::number(up.DefaultTFDDLItemIndex()), up.GetDefaultTFOther(),
                QString::number(up.DefaultOFFolderDDLItemIndex()), up.GetDefaultOFFolderOther(),
                QString::number(up.DefaultXLExtn()), QString::number(up.HintHidePause()),
                QString::number(up.HintPause()), QString::number(up.ImportTaskFldDesc()),
                QString::number(up.ImportTaskFldValueCount()), QString::number(up.ShowToolBarCaptions()),
                QString::number(up.ShowHints()), QString::number(up.PromptOnCreateOFFolder()),
                QString::number(up.PromptOnOverwriteOF()), QString::number(up.PromptOnProcess()),
                QString::number(up.PromptOnExit())};
    }

private slots:
    void initTestCase()
    {
        // The fakes are installed before UP, WMs and the dialog are created, so any store access
        // they make from the start goes to MemoryStore.
        FormsTestEnv::Init();
        platform::setKeyStore(&store);
        StdDlg::setPrompter(&prompter);
        forms::setFileDialogs(&dialogs);
        UP = std::make_unique<TzyUP>();
        WMs = std::make_unique<TzyWMs>();
        // Adds placement records until HighIndex() reaches wmCount, so every record index the
        // dialog and resetSizesMarksTheSixRecords use exists.
        while (WMs->HighIndex() < wmCount)
            WMs->Add();
        realTemplate = dir.filePath(QStringLiteral("mine.xlsx"));
        // With ZOL_SOURCE_DIR unset the source path starts at "/resources" and the copy fails;
        // QFile::copy also refuses an existing destination, so this runs once per run.
        QVERIFY(QFile::copy(qEnvironmentVariable("ZOL_SOURCE_DIR")
                                + QStringLiteral("/resources/templates/Tarvo_ZOL_Lumo_Template.xlsx"),
                            realTemplate));
        dlg = std::make_unique<TUF_Options>();
    }

    void cleanupTestCase()
    {
        // The dialog goes first, while the fakes it may still reach are installed.
        dlg.reset();
        forms::setFileDialogs(nullptr);
        StdDlg::setPrompter(nullptr);
        platform::setKeyStore(nullptr);
    }

    void init()
    {
        // A test that ends with the dialog open or half-edited leaves nothing behind: it is hidden
        // before the preferences are reset.
        dlg->hide();
        // Defaults again: a hint pause of 500 and a hide pause of 2500, the values later tests
        // expect after a Cancel.
        UP->Reset();
        store.values.clear();
        store.writes = 0;
        prompter.requests.clear();
        prompter.answers.clear();
        dialogs.file.reset();
        dialogs.folder.reset();
        dialogs.opened = 0;
        // HintControl is global and a previewed delay changes it at once, so it is brought back in
        // line with the defaults too.
        HintControl::Instance().SetHintPause(UP->HintPause());
        HintControl::Instance().SetHintHidePause(UP->HintHidePause());
    }

    void showsThePreferences()
    {
        setNonDefaults(*UP);
        open();
        QCOMPARE(dlg->HintPauseList()->currentText(), QStringLiteral("1200"));
        QCOMPARE(dlg->HintHidePauseList()->currentText(), QStringLiteral("4000"));
        QCOMPARE(dlg->XLExtnList()->currentIndex(), 1);
        QCOMPARE(dlg->SampleCountList()->currentText(), QStringLiteral("1"));
        QCOMPARE(dlg->TemplateList()->currentIndex(), 4);
        QCOMPARE(dlg->TemplateEdit()->text(), realTemplate);
        QVERIFY(!dlg->TemplateEdit()->isReadOnly());
        QVERIFY(dlg->TemplateBrowseButton()->isEnabled());
        QCOMPARE(dlg->FolderList()->currentIndex(), 3);
        // The dialog shows the Other folder with a trailing '/' added to the stored path.
        QCOMPARE(dlg->FolderEdit()->text(), dir.path() + QLatin1Char('/'));
        QVERIFY(!dlg->ShowToolBarCaptionsBox()->isChecked());
        QVERIFY(!dlg->PromptOnExitBox()->isChecked());
        QCOMPARE(dlg->TemplateImage()->Tag(), FieldIndicator::NoWarningShown);
        QCOMPARE(dlg->FolderImage()->Tag(), FieldIndicator::NoWarningShown);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Tarvo ZOL Lumo: Options"));
        // The dialog is placed wholly inside the screen's work area.
        QVERIFY(platform::workArea().contains(dlg->frameGeometry()));
    }

    void listChoicesFillTheBoxes()
    {
        open();
        // With nothing set the template list stands on Auto: its box is read-only, Browse is off
        // and Open is on.
        QCOMPARE(dlg->TemplateList()->currentIndex(), int(TzyUP::tfAuto));
        QVERIFY(dlg->TemplateEdit()->isReadOnly());
        QVERIFY(!dlg->TemplateBrowseButton()->isEnabled());
        QVERIFY(dlg->TemplateOpenButton()->isEnabled());
        const QString autoTemplate = dlg->TemplateEdit()->text();
        QVERIFY(autoTemplate.endsWith(QStringLiteral("Templates/Tarvo_ZOL_Lumo_Template.xlsx")));
        // Other while Auto is stored: the Auto template, to edit.
        choose(dlg->TemplateList(), 4);
        QCOMPARE(dlg->TemplateEdit()->text(), autoTemplate);
        QVERIFY(!dlg->TemplateEdit()->isReadOnly());
        QVERIFY(dlg->TemplateBrowseButton()->isEnabled());
        // Index 0 empties the box and turns Open off, having no file to open.
        choose(dlg->TemplateList(), 0);
        QCOMPARE(dlg->TemplateEdit()->text(), QString());
        QVERIFY(!dlg->TemplateOpenButton()->isEnabled());
        choose(dlg->FolderList(), 0);
        QCOMPARE(dlg->FolderEdit()->text(), QString());
        choose(dlg->FolderList(), 3);
        QVERIFY(!dlg->FolderEdit()->isReadOnly());
        QVERIFY(dlg->FolderBrowseButton()->isEnabled());
        // Cancel, so none of these choices reach the preferences.
        dlg->CancelButton()->click();
    }

    // A stored delay that is no item shows the nearest one; Close saves it.
    void hintDelayRounding()
    {
        // Neither value is an item of its list; the dialog shows 500 and 3000 instead.
        UP->SetHintPause(550);
        UP->SetHintHidePause(3100);
        open();
        QCOMPARE(dlg->HintPauseList()->currentText(), QStringLiteral("500"));
        QCOMPARE(dlg->HintHidePauseList()->currentText(), QStringLiteral("3000"));
        dlg->CloseButton()->click();
        // Close gives result 1; Cancel and the close box give 2, as the tests below check.
        QCOMPARE(dlg->result(), 1);
        QCOMPARE(UP->HintPause(), 500);
        QCOMPARE(UP->HintHidePause(), 3000);
    }

    // Choosing a delay tries it at once; Cancel and the close box put it back.
    void hintDelayPreviewAndRestore_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("cancel") << false;
        QTest::newRow("close box") << true;
    }

    void hintDelayPreviewAndRestore()
    {
        QFETCH(bool, closeBox);
        open();
        // Index 20 of the pause list is 2000 and index 0 of the hide list is 1000; both reach
        // HintControl before any button is pressed.
        choose(dlg->HintPauseList(), 20);
        choose(dlg->HintHidePauseList(), 0);
        QCOMPARE(HintControl::Instance().HintPause(), 2000);
        QCOMPARE(HintControl::Instance().HintHidePause(), 1000);
        if (closeBox)
            dlg->close();
        else
            dlg->CancelButton()->click();
        // Either way out restores HintControl to the defaults 500 and 2500 and writes nothing.
        QCOMPARE(dlg->result(), 2);
        QCOMPARE(HintControl::Instance().HintPause(), 500);
        QCOMPARE(HintControl::Instance().HintHidePause(), 2500);
        QCOMPARE(UP->HintPause(), 500);
        QCOMPARE(store.writes, 0);
    }

    // After Reset, Cancel or the close box puts every preference back, and
    // nothing reaches the store.
    void resetThenCancel_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("cancel") << false;
        QTest::newRow("close box") << true;
    }

    void resetThenCancel()
    {
        QFETCH(bool, closeBox);
        setNonDefaults(*UP);
        const QStringList before = state(*UP);
        open();
        // Yes confirms the reset asked by OF006, Close dismisses OF007 that follows it.
        prompter.answers = {StdDlg::mrYes, StdDlg::mrClose};
        dlg->ResetButton()->click();
        QCOMPARE(prompter.ids(), (QStringList{QStringLiteral("OF006"), QStringLiteral("OF007")}));
        // The reset applies to the preferences at once, and the dialog's controls show the
        // defaults.
        QCOMPARE(state(*UP), state(TzyUP()));
        QCOMPARE(dlg->HintPauseList()->currentText(), QStringLiteral("500"));
        QCOMPARE(dlg->TemplateList()->currentIndex(), int(TzyUP::tfAuto));
        QVERIFY(dlg->PromptOnExitBox()->isChecked());
        // Escape takes the Cancel path, the second row the close box; both undo the reset.
        if (closeBox)
            dlg->close();
        else
            QTest::keyClick(dlg.get(), Qt::Key_Escape);
        QCOMPARE(dlg->result(), 2);
        QVERIFY(!dlg->isVisible());
        // Every preference is back as before open, and the reset itself wrote nothing to the
        // store.
        QCOMPARE(state(*UP), before);
        QCOMPARE(store.writes, 0);
    }

    void resetAnsweredNoChangesNothing()
    {
        setNonDefaults(*UP);
        const QStringList before = state(*UP);
        open();
        // No to OF006 ends it: OF007 never comes and nothing changes.
        prompter.answers = {StdDlg::mrNo};
        dlg->ResetButton()->click();
        QCOMPARE(prompter.ids(), QStringList{QStringLiteral("OF006")});
        QCOMPARE(state(*UP), before);
        QCOMPARE(dlg->HintPauseList()->currentText(), QStringLiteral("1200"));
        dlg->CancelButton()->click();
    }

    void closeSavesTheEdits()
    {
        open();
        dlg->PromptOnExitBox()->click();
        // Index 0 of the pause list is 0, index 5 of the sample list is 5 and index 2 of the
        // extension list is xeXLSX, as read back after Close.
        choose(dlg->HintPauseList(), 0);
        choose(dlg->SampleCountList(), 5);
        choose(dlg->XLExtnList(), 2);
        choose(dlg->TemplateList(), 4);
        dlg->TemplateEdit()->setText(realTemplate);
        choose(dlg->FolderList(), 3);
        dlg->FolderEdit()->setText(dir.path());
        dlg->CloseButton()->click();
        QCOMPARE(dlg->result(), 1);
        // Valid edits close without any message.
        QVERIFY(prompter.requests.isEmpty());
        QCOMPARE(UP->PromptOnExit(), false);
        QCOMPARE(UP->HintPause(), 0);
        QCOMPARE(UP->ImportTaskFldValueCount(), 5);
        QCOMPARE(UP->DefaultXLExtn(), int(TzyUP::xeXLSX));
        QCOMPARE(UP->DefaultTFDDLItemIndex(), int(TzyUP::tfOther));
        QCOMPARE(UP->GetDefaultTFOther(), realTemplate);
        // Saved with the trailing '/' the dialog adds to the folder.
        QCOMPARE(UP->GetDefaultOFFolderOther(), dir.path() + QLatin1Char('/'));
        QVERIFY(store.writes > 0);
        // REG_Utils reads through the installed MemoryStore, so this checks what Close actually
        // wrote.
        QCOMPARE(REG_Utils::ReadString(RootKey::CurrentUser, UP->RegKey, QStringLiteral("DefaultTFOther"), QString()),
                 realTemplate);
    }

    // Minimised and brought back (the window system shows it again), the
    // dialog keeps what the user changed in it: only the program's own
    // opening loads the preferences.
    void editsOutliveAMinimise()
    {
        // Taken first so the check works whatever the current default is.
        const bool promptOnExit = UP->PromptOnExit();
        open();
        dlg->PromptOnExitBox()->click();
        choose(dlg->SampleCountList(), 5);
        // Minimise and restore make the window system hide and show the dialog again.
        dlg->showMinimized();
        dlg->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        QCOMPARE(dlg->PromptOnExitBox()->isChecked(), !promptOnExit);
        QCOMPARE(dlg->SampleCountList()->currentIndex(), 5);
        dlg->CloseButton()->click();
        QCOMPARE(UP->PromptOnExit(), !promptOnExit);
        QCOMPARE(UP->ImportTaskFldValueCount(), 5);
    }

    // An Other template that is no workbook, or missing, or badly named,
    // marks its picture and blocks Close with "OF008"; nothing is written.
    void badTemplateBlocksClose_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("text file") << QStringLiteral("@notes.txt");
        QTest::newRow("missing") << QStringLiteral("/no/such/place/t.xlsx");
        QTest::newRow("not a workbook") << QStringLiteral("@fake.xlsx");
    }

    void badTemplateBlocksClose()
    {
        QFETCH(QString, name);
        // Rows marked '@' create a plain text file of that name in dir; the "missing" row keeps
        // its absolute path to no file.
        if (name.startsWith(QLatin1Char('@'))) {
            const QString path = dir.filePath(name.mid(1));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("plain text");
            name = path;
        }
        open();
        choose(dlg->TemplateList(), 4);
        dlg->TemplateEdit()->setText(name);
        // The error is found as the text is set, before Close.
        QVERIFY(dlg->TemplateError());
        QCOMPARE(dlg->TemplateImage()->Tag(), FieldIndicator::WarningShown);
        // The warning picture's hint is the text quoted in the message below.
        const QString error = dlg->TemplateImage()->Hint();
        QVERIFY(!error.isEmpty());
        dlg->CloseButton()->click();
        QVERIFY(dlg->isVisible());
        QCOMPARE(prompter.ids(), QStringList{QStringLiteral("OF008")});
        const StdDlg::Request& r = prompter.requests.first();
        QCOMPARE(r.level, int(StdDlg::Warning));
        // Header, blank, the error, blank, footer: the five lines of the single-error message.
        QCOMPARE(r.lines, (QStringList{QStringLiteral("Please correct the following error."), QString(), error,
                                       QString(), QStringLiteral("Unable to save Options.")}));
        QCOMPARE(store.writes, 0);
        // A fault of a box whose list is not on Other never blocks.
        choose(dlg->TemplateList(), 1);
        QCOMPARE(dlg->TemplateImage()->Tag(), FieldIndicator::NoWarningShown);
        dlg->CancelButton()->click();
    }

    void bothOthersInvalid()
    {
        open();
        choose(dlg->TemplateList(), 4);
        dlg->TemplateEdit()->setText(QStringLiteral("/tmp/report.txt"));
        choose(dlg->FolderList(), 3);
        // An empty Other folder is itself an error.
        dlg->FolderEdit()->setText(QString());
        QVERIFY(dlg->FolderError());
        dlg->CloseButton()->click();
        // With two errors a different message, OF010, lists them numbered [1] and [2] with blank
        // lines between, seven lines in all.
        QCOMPARE(prompter.ids(), QStringList{QStringLiteral("OF010")});
        const QStringList lines = prompter.requests.first().lines;
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines[0], QStringLiteral("Please correct the following errors."));
        QCOMPARE(lines[2], QStringLiteral("[1] ") + dlg->TemplateImage()->Hint());
        QCOMPARE(lines[4], QStringLiteral("[2] ") + dlg->FolderImage()->Hint());
        QCOMPARE(lines[6], QStringLiteral("Unable to save Options."));
        QVERIFY(dlg->isVisible());
        QCOMPARE(store.writes, 0);
        dlg->CancelButton()->click();
    }

    // A store of wrong types and values out of range opens with the
    // validated values.
    void badStoreOpensValidated()
    {
        // Wrong types and out-of-range values; after Load and validation the dialog shows 500,
        // 5000, Auto, 5, the first extension and PromptOnExit checked.
        store.setString(QStringLiteral("HintPause"), QStringLiteral("soon"));
        store.setDWord(QStringLiteral("HintHidePause"), 99999);
        store.setDWord(QStringLiteral("DefaultTFDDLItemIndex"), 9);
        store.setDWord(QStringLiteral("DefaultOFFolderDDLItemIndex"), 3);
        store.setString(QStringLiteral("DefaultOFFolderOther"), QString());
        store.setDWord(QStringLiteral("ImportTaskFldValueCount"), 17);
        store.setString(QStringLiteral("DefaultXLExtn"), QStringLiteral("ods"));
        store.setString(QStringLiteral("PromptOnExit"), QStringLiteral("maybe"));
        UP->Load();
        ValidateUserPreferences(*UP);
        // Drops any message raised by loading or validation, so the check after open sees only the
        // dialog's own.
        prompter.requests.clear();
        open();
        QCOMPARE(dlg->HintPauseList()->currentText(), QStringLiteral("500"));
        QCOMPARE(dlg->HintHidePauseList()->currentText(), QStringLiteral("5000"));
        QCOMPARE(dlg->TemplateList()->currentIndex(), int(TzyUP::tfAuto));
        QCOMPARE(dlg->SampleCountList()->currentText(), QStringLiteral("5"));
        QCOMPARE(dlg->XLExtnList()->currentIndex(), 0);
        QVERIFY(dlg->PromptOnExitBox()->isChecked());
        QVERIFY(prompter.requests.isEmpty());
        dlg->CancelButton()->click();
    }

    void keyFilters_data()
    {
        QTest::addColumn<bool>("templateBox");
        QTest::addColumn<int>("limit");
        // Each box's length limit: 260 for the template, 248 for the folder.
        QTest::newRow("template") << true << 260;
        QTest::newRow("folder") << false << 248;
    }

    void keyFilters()
    {
        QFETCH(bool, templateBox);
        QFETCH(int, limit);
        open();
        // Other (4 for the template, 3 for the folder) makes the box editable.
        choose(templateBox ? dlg->TemplateList() : dlg->FolderList(), templateBox ? 4 : 3);
        QLineEdit* edit = templateBox ? dlg->TemplateEdit() : dlg->FolderEdit();
        edit->setFocus();

        // POSIX names: "?" and "/" are fine, a control character is not.
        edit->setText(QStringLiteral("/data/"));
        // The cursor goes to the end so the typed characters are appended.
        edit->setCursorPosition(edit->text().size());
        QTest::keyClicks(edit, QStringLiteral("a?b"));
        QCOMPARE(edit->text(), QStringLiteral("/data/a?b"));
        QVERIFY(!dlg->Balloon()->IsShown());
        // Control character 0x01 is refused, the text stays and the balloon names the characters
        // that cannot be used.
        typeChar(edit, QString(QChar(0x01)));
        QCOMPARE(edit->text(), QStringLiteral("/data/a?b"));
        QVERIFY(dlg->Balloon()->IsShown());
        QVERIFY(dlg->Balloon()->Description().startsWith(QStringLiteral("The following characters cannot be used:")));
        // Backspace passes the filter, hides the balloon and removes the 'b'.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QVERIFY(!dlg->Balloon()->IsShown());
        QCOMPARE(edit->text(), QStringLiteral("/data/a?"));

        // At the limit a further character is refused; Backspace still works.
        edit->setText(QLatin1Char('/') + QString(limit - 1, QLatin1Char('x')));
        edit->setCursorPosition(edit->text().size());
        // Y is refused at the limit, the length stays and the balloon gives the maximum.
        QTest::keyClick(edit, Qt::Key_Y);
        QCOMPARE(edit->text().size(), limit);
        QVERIFY(dlg->Balloon()->IsShown());
        QCOMPARE(dlg->Balloon()->Description(),
                 QStringLiteral("The maximum length for this Field is %1 characters.").arg(limit));
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text().size(), limit - 1);

        // Ctrl+A selects the whole text.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(edit->selectedText(), edit->text());

        // Enter in the template box moves on to the folder list.
        if (templateBox) {
            // Return in the template box moves focus to the folder list and leaves the dialog
            // open.
            QTest::keyClick(edit, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), dlg->FolderList());
            QVERIFY(dlg->isVisible());
        }

        // A read-only box at its limit never shows the balloon.
        choose(templateBox ? dlg->TemplateList() : dlg->FolderList(), 0);
        edit->setText(QString(limit, QLatin1Char('x')));
        dlg->Balloon()->HideHint();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Z);
        QVERIFY(!dlg->Balloon()->IsShown());
        dlg->CancelButton()->click();
    }

    // Editing keys pass the key filter of both boxes, at their limit too,
    // with the text X11 gives them.
    void editingKeys_data()
    {
        QTest::addColumn<bool>("templateBox");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("after");
        // Both full texts sit exactly at the limits above: 260 and 248 characters.
        const QString fullTemplate = QLatin1Char('/') + QString(259, QLatin1Char('t'));
        const QString fullFolder = QLatin1Char('/') + QString(247, QLatin1Char('f'));
        // Home then Delete removes the leading '/': "/ab" becomes "ab".
        QTest::newRow("template Delete") << true << "/ab" << "Home Delete" << "ab";
        // Home, Right, Delete removes the 'a': "/ab/" becomes "/b/".
        QTest::newRow("folder Delete") << false << "/ab/" << "Home Right Delete" << "/b/";
        QTest::newRow("Backspace") << true << "/ab" << "End Backspace" << "/a";
        QTest::newRow("Shift+Home, Delete") << false << "/ab/" << "End Shift+Home Delete" << "";
        QTest::newRow("Ctrl+Delete") << true << "/ab" << "Home Right Ctrl+Delete" << "/";
        // Cut empties the box and undo puts "/ab/" back.
        QTest::newRow("cut and undo") << false << "/ab/" << "Ctrl+A Ctrl+X Ctrl+Z" << "/ab/";
        // Copy "/a" and paste it at the end: "/a/a".
        QTest::newRow("copy and paste") << true << "/a" << "Ctrl+A Ctrl+C End Ctrl+V" << "/a/a";
        QTest::newRow("full template, Delete") << true << fullTemplate << "Home Delete" << fullTemplate.mid(1);
        QTest::newRow("full folder, cut") << false << fullFolder << "Home Shift+Right Shift+Delete" << fullFolder.mid(1);
        // Undo after a Backspace at the limit restores the full text, so undo is not refused as an
        // over-long insert.
        QTest::newRow("full folder, Ctrl+Z") << false << fullFolder << "End Backspace Ctrl+Z" << fullFolder;
    }
    void editingKeys()
    {
        QFETCH(bool, templateBox);
        QFETCH(QString, before);
        QFETCH(QString, keys);
        QFETCH(QString, after);
        open();
        // The guard cancels the dialog even when a failed check returns early.
        const auto close = qScopeGuard([this] { dlg->CancelButton()->click(); });
        choose(templateBox ? dlg->TemplateList() : dlg->FolderList(), templateBox ? 4 : 3);
        QLineEdit* edit = templateBox ? dlg->TemplateEdit() : dlg->FolderEdit();
        edit->setText(before);
        edit->setFocus();
        // Focus can arrive only after the event loop turns; QTRY_VERIFY waits, so the played keys
        // reach this box.
        QTRY_VERIFY(edit->hasFocus());
        x11keys::play(keys);
        QCOMPARE(edit->text(), after);
        QVERIFY2(!dlg->Balloon()->IsShown(), qPrintable(dlg->Balloon()->Description()));
    }

    void leavingABoxTrimsIt()
    {
        open();
        choose(dlg->FolderList(), 3);
        dlg->FolderEdit()->setFocus();
        dlg->FolderEdit()->setText(QStringLiteral("  /data/out/  "));
        // Moving focus away trims leading and trailing spaces from the box.
        dlg->HintPauseList()->setFocus();
        QCOMPARE(dlg->FolderEdit()->text(), QStringLiteral("/data/out/"));
        dlg->CancelButton()->click();
    }

    void browseForTheTemplate()
    {
        open();
        choose(dlg->TemplateList(), 4);
        // A file that is not a workbook is refused with the check's message.
        dialogs.file = dir.filePath(QStringLiteral("chosen.txt"));
        dlg->TemplateBrowseButton()->click();
        QCOMPARE(prompter.ids(), QStringList{QStringLiteral("UDV016")});
        QVERIFY(dlg->TemplateEdit()->text() != *dialogs.file);
        // A workbook is taken.
        dialogs.file = realTemplate;
        dlg->TemplateBrowseButton()->click();
        QCOMPARE(dlg->TemplateEdit()->text(), realTemplate);
        QVERIFY(!dlg->TemplateError());
        // The folder browser's choice replaces the folder box.
        choose(dlg->FolderList(), 3);
        dialogs.folder = dir.path();
        dlg->FolderBrowseButton()->click();
        // The chosen folder gains the trailing '/' the box always shows.
        QCOMPARE(dlg->FolderEdit()->text(), dir.path() + QLatin1Char('/'));
        dlg->CancelButton()->click();
    }

    // The folder chooser opens in the folder the box names when it is
    // there, else in the user's home: a new user's Documents folder may not
    // exist, and the folder the program was started from means nothing to
    // them.
    void folderChooserStartsWhereTheFolderIs_data()
    {
        QTest::addColumn<QString>("folder"); // under the test's folder; empty: the home's Documents
        QTest::addColumn<bool>("there");
        QTest::newRow("a folder that is there") << "out" << true;
        QTest::newRow("a folder that is not") << "missing" << false;
        QTest::newRow("Documents, where the home has none") << QString() << false;
    }
    void folderChooserStartsWhereTheFolderIs()
    {
        QFETCH(QString, folder);
        QFETCH(bool, there);
        const QString home = QDir::homePath();
        // The current folder and the home must differ, or a start in either could not be told
        // apart.
        QVERIFY(QDir::currentPath() != home);
        // The home must lack Documents for the third row to test the missing case.
        QVERIFY2(!QFileInfo::exists(home + "/Documents"), "the test's home has a Documents folder");
        open();
        choose(dlg->FolderList(), 3);
        // An empty row means home's Documents, which never exists here, so the chooser must start
        // at home.
        const QString path = folder.isEmpty() ? home + "/Documents" : dir.filePath(folder);
        if (there)
            QVERIFY(QDir().mkpath(path));
        dlg->FolderEdit()->setText(path + u'/');
        // The box's text after the dialog's own trailing '/', the exact start expected when the
        // folder exists.
        const QString shown = dlg->FolderEdit()->text();
        dlg->FolderBrowseButton()->click();
        QCOMPARE(dialogs.opened, 1);
        // An existing folder opens the chooser at the box's text; a missing one opens it at home.
        QCOMPARE(dialogs.folderStart, there ? shown : home);
        dlg->CancelButton()->click();
    }

    // Open hands a good template to the shell; an opener that fails after
    // it started is reported, the template named; a missing one is reported
    // by its check and goes nowhere.
    void openTheTemplate()
    {
        struct RecordingShell : platform::IShell {
            QStringList opened;
            platform::OpenFailed failed;
            int open(const QString& file, const QString&, const QString&, int, QObject* context,
                     platform::OpenFailed onFailure) override
            {
                opened << file;
                // The failure callback is kept only when the dialog supplies a context, as it does
                // for a report that comes after the start.
                if (context)
                    failed = std::move(onFailure);
                return 42;
            }
        } shell;
        platform::setShell(&shell);
        open();
        choose(dlg->TemplateList(), 4);
        dlg->TemplateEdit()->setText(realTemplate);
        QVERIFY(dlg->TemplateOpenButton()->isEnabled());
        dlg->TemplateOpenButton()->click();
        QCOMPARE(shell.opened, QStringList{realTemplate});
        QVERIFY(prompter.requests.isEmpty());
        // Nothing is reported at the start; the kept callback is the only path to the warning.
        QVERIFY(shell.failed);
        // Calling it as a later failure brings one warning naming the template and asking for a
        // spreadsheet program.
        shell.failed(platform::OpenerFailure::NoProgramOrFailed);
        QCOMPARE(prompter.requests.size(), 1);
        QCOMPARE(prompter.requests.first().level, int(StdDlg::Warning));
        QCOMPARE(prompter.requests.first().lines,
                 (QStringList{QStringLiteral("Unable to open the following Default Template File."), QString(),
                              realTemplate, QString(),
                              QStringLiteral("No program could open it, or the program for it failed."), QString(),
                              QStringLiteral("Please ensure a spreadsheet program is installed, such as the Debian "
                                             "package libreoffice-calc.")}));
        prompter.requests.clear();

        // A missing file is stopped by the check, UDV004, and the shell is not called a second
        // time.
        dlg->TemplateEdit()->setText(dir.filePath(QStringLiteral("gone.xlsx")));
        dlg->TemplateOpenButton()->click();
        QCOMPARE(shell.opened.size(), 1);
        QCOMPARE(prompter.ids(), QStringList{QStringLiteral("UDV004")});
        // The shell is removed before leaving, so later tests cannot reach the local one.
        platform::setShell(nullptr);
        dlg->CancelButton()->click();
    }

    // The six records get their default sizes, centred, marked for
    // re-centring (the main form excepted), and are saved at once with the
    // automatic sizing switched on; Cancel afterwards keeps that.
    void resetSizesMarksTheSixRecords()
    {
        // Every record is moved off its defaults: left 3, top 4, 50 wider and 40 taller,
        // WindowSize 1 and not marked for re-centring.
        for (int i = wmMain; i <= wmSummary; ++i) {
            TzyWM& wm = WMs->getItems(i);
            const QSize d = WMDefaultSize(i);
            // The summary form has not been made yet: its record has no defaults.
            wm.SetDefaultWidth(i == wmSummary ? 0 : d.width());
            wm.SetDefaultHeight(i == wmSummary ? 0 : d.height());
            wm.SetLeft(3);
            wm.SetTop(4);
            wm.SetWidth(d.width() + 50);
            wm.SetHeight(d.height() + 40);
            wm.SetWindowSize(1);
            wm.SetFormPositionReset(false);
        }
        UP->SetAutoSizeSummary(false);
        UP->SetAutoAlignBrowseVal(false);
        UP->SetPromptOnExit(false);
        QList<int> applied;
        // Records each index applied and checks that the size handed over is that form's default.
        dlg->SetPlacementApplier([&](int index, const FormPlacement& p) {
            applied << index;
            QCOMPARE(p.bounds.size(), WMDefaultSize(index));
        });
        open();

        // No to OF001 changes no record and writes nothing.
        prompter.answers = {StdDlg::mrNo};
        dlg->ResetSizesButton()->click();
        QCOMPARE(WMs->getItems(wmSummary).Left(), 3);
        QCOMPARE(store.writes, 0);

        prompter.requests.clear();
        // Yes to OF001 resets; Close dismisses OF002 that follows it.
        prompter.answers = {StdDlg::mrYes, StdDlg::mrClose};
        dlg->ResetSizesButton()->click();
        QCOMPARE(prompter.ids(), (QStringList{QStringLiteral("OF001"), QStringLiteral("OF002")}));
        QCOMPARE(applied, (QList<int>{1, 2, 3, 4, 5, 6}));
        const QRect wa = platform::workArea();
        for (int i = wmMain; i <= wmSummary; ++i) {
            const TzyWM& wm = WMs->getItems(i);
            const QSize d = WMDefaultSize(i);
            QCOMPARE(QSize(wm.Width(), wm.Height()), d);
            QCOMPARE(wm.WindowSize(), 0);
            // Each record is marked for re-centring except the main form's.
            QCOMPARE(wm.FormPositionReset(), i != wmMain);
            // The position is the default size centred on the work area.
            QCOMPARE(QPoint(wm.Left(), wm.Top()), FormPlaceRule::CentredOn(d, wa).topLeft());
            QVERIFY(wa.contains(QRect(wm.Left(), wm.Top(), wm.Width(), wm.Height())));
            // Saved at once.
            QCOMPARE(REG_Utils::ReadInteger(RootKey::CurrentUser, WMs->ItemKey(i), QStringLiteral("Width"), -1),
                     d.width());
        }
        // The reset also switches on the summary's automatic sizing and the value browser's
        // alignment.
        QVERIFY(UP->AutoSizeSummary());
        QVERIFY(UP->AutoAlignBrowseVal());
        QVERIFY(platform::workArea().contains(dlg->frameGeometry()));

        // Cancel keeps what the reset saved: the switches stay on, and PromptOnExit keeps the
        // false it had before open.
        dlg->CancelButton()->click();
        QVERIFY(UP->AutoSizeSummary());
        QVERIFY(UP->AutoAlignBrowseVal());
        QCOMPARE(UP->PromptOnExit(), false);
        // The store follows the preferences back.
        QCOMPARE(REG_Utils::ReadBool(RootKey::CurrentUser, UP->RegKey, QStringLiteral("PromptOnExit"), true), false);
        QCOMPARE(REG_Utils::ReadBool(RootKey::CurrentUser, UP->RegKey, QStringLiteral("AutoSizeSummary"), false), true);
        // Clears the applier, whose lambda holds a reference to the local list that is about to
        // go.
        dlg->SetPlacementApplier({});
    }

    // Start-up's link: Tools > Options shows the dialog with a fresh
    // snapshot and gives its result.
    void linkedToTheMainForm()
    {
        // Creating the form sets UF_Options and the main form's ShowOptions link; freeing it
        // clears both.
        OptionsAboutForms::CreateOptionsForm();
        QVERIFY(UF_Options);
        QVERIFY(TUF_Main::FormLinks().ShowOptions);
        UP->SetHintPause(300);
        // Queued with a zero delay, so the choice and Cancel run while ShowOptions waits for the
        // dialog to close.
        QTimer::singleShot(0, UF_Options, [] {
            choose(UF_Options->HintPauseList(), 0);
            UF_Options->CancelButton()->click();
        });
        // Cancel gives 2, and the previewed pause of index 0 goes back to 300 in both the
        // preferences and HintControl.
        QCOMPARE(TUF_Main::FormLinks().ShowOptions(), 2);
        QCOMPARE(UP->HintPause(), 300);
        QCOMPARE(HintControl::Instance().HintPause(), 300);
        OptionsAboutForms::FreeOptionsForm();
        QVERIFY(!UF_Options);
        QVERIFY(!TUF_Main::FormLinks().ShowOptions);
    }
};

QTEST_MAIN(TestOptionsForm)
#include "tst_options_form.moc"
