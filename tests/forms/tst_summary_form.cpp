// The summary form: its grid built from the report layout tables and filled
// by the run's summary steps, Auto Size against a chosen work area, the
// clipboard copy, the two Open buttons through the shell, and its placement
// record and preference.
#include "DarkPalette.h"
#include "FormsTestKit.h"
#include "ProcessFormsEnv.h"
#include "SummarySample.h"
#include "UF_Summary.h"
#include "zyGrid.h"
#include "zyUIL.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace zyRpt;

// One summary form serves every slot. init hides it and clears the shell's and prompter's records,
// so each slot sees only its own effects.
class TstSummaryForm : public QObject {
    Q_OBJECT

    MemoryProgress m_progress;
    // The shell records the files it was asked to open and can be told to fail, now or later. The
    // prompter records each dialog request instead of showing it.
    std::unique_ptr<formskit::Shell> m_shell;
    std::unique_ptr<formskit::Prompter> m_prompter;
    std::unique_ptr<TUF_Summary> m_form;

    TzyGrid& grid() { return *m_form->SG_ProjectSummary(); }

private slots:
    // Progress reports go to an in-memory form, and the pump does nothing, so filling the grid
    // processes no events. The shell and prompter exist before the form is built.
    void initTestCase()
    {
        ProcessFormsEnv::Init();
        Progress::setForm(&m_progress);
        Progress::setPump([] {});
        m_shell = std::make_unique<formskit::Shell>();
        m_prompter = std::make_unique<formskit::Prompter>();
        m_form = std::make_unique<TUF_Summary>();
    }
    // The form is destroyed before the shell and prompter it may use. The progress form is cleared
    // because m_progress goes away with this object.
    void cleanupTestCase()
    {
        m_form.reset();
        m_shell.reset();
        m_prompter.reset();
        Progress::setForm(nullptr);
    }
    void init()
    {
        m_form->hide();
        // A slot may change the work area; each one starts again from the kit's standard one.
        platform::setWorkArea(FormsTestEnv::kWorkArea);
        m_shell->opened.clear();
        m_prompter->requests.clear();
    }

    // Every header and value entry of the layout tables is checked against its cell. Heading-row
    // text is kept as it is, and other text gets a blank on each side. A merged entry's cell is
    // the top-left of a span MergeToCol − Col columns wide.
    void gridFromLayoutTables()
    {
        TzyGrid& g = grid();
        QCOMPARE(g.ColCount(), TUF_Summary::kCols);
        QCOMPARE(g.RowCount(), TUF_Summary::kRows);
        QVERIFY(g.GridReadOnly());
        QVERIFY(!g.ShowHeader());
        QCOMPARE(g.GutterKind(), gkNone);
        // The tables count from 1.
        for (int i = 1; i <= RHs_PS->Count(); ++i) {
            const TzyRH& rh = RHs_PS->getItems(i);
            const QString at = rh.CellRef();
            QCOMPARE(g.getCellColor(rh.Col(), rh.Row()), TUF_Summary::ReportColor(rh.CellColor()));
            QCOMPARE(g.getCellFontColor(rh.Col(), rh.Row()), TUF_Summary::ReportColor(rh.FontColor()));
            QCOMPARE(g.getCellFontBold(rh.Col(), rh.Row()), rh.FontBold());
            QCOMPARE(int(g.getCellHorAlign(rh.Col(), rh.Row())), int(rh.HorAlign()));
            const QString text = rh.Row() == TUF_Summary::kHeadingRow ? rh.Text() : " " + rh.Text() + " ";
            QVERIFY2(g.getCells(rh.Col(), rh.Row()) == text, qPrintable(at));
            if (rh.Merge()) {
                QVERIFY2(g.getCellMergedState(rh.Col(), rh.Row()) == cmsTopLeft, qPrintable(at));
                QCOMPARE(g.getCellMergeCols(rh.Col(), rh.Row()), rh.MergeToCol() - rh.Col());
            }
        }
        // Value cells carry their ellipsis rules and the colour of their top grid line from the
        // table.
        for (int i = 1; i <= RFs_PS->Count(); ++i) {
            const TzyRF& rf = RFs_PS->getItems(i);
            QCOMPARE(g.getCellEllipsifyPath(rf.Col(), rf.Row()), rf.EllipsifyPath());
            QCOMPARE(g.getCellEllipsifyText(rf.Col(), rf.Row()), rf.EllipsifyText());
            QCOMPARE(g.getCellGridLineTopColor(rf.Col(), rf.Row()), TUF_Summary::ReportColor(rf.GridLineTopColor()));
            if (rf.Merge())
                QVERIFY2(g.getCellMergedState(rf.Col(), rf.Row()) == cmsTopLeft, qPrintable(rf.CellRef()));
        }
        // The title spans A1:E1 and the project title B3:G3.
        QCOMPARE(g.getCellMergedState(2, 1), cmsMerged);
        // B3:G3 runs from column 2 to column 7, a span of 7 − 2 = 5.
        QCOMPARE(g.getCellMergeCols(2, 3), 5);
        // The two-line headings wrap in a row made tall enough for them.
        QVERIFY(g.getCellWordWrap(1, TUF_Summary::kHeadingRow));
        // The heading row must be taller than the default for its wrapped two-line text to show.
        QVERIFY(g.getRowHeights(TUF_Summary::kHeadingRow) > g.DefaultRowHeight());
    }

    // The one tab carries its picture, as the main form's tabs do.
    void tabHasItsPicture()
    {
        auto* tabs = m_form->findChild<QTabWidget*>(QStringLiteral("PC_Summary"));
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 1);
        const QIcon icon = tabs->tabIcon(0);
        QVERIFY(!icon.isNull());
        // A non-null icon could still render nothing, so a 16 × 16 pixmap is drawn too.
        QVERIFY(!icon.pixmap(16, 16).isNull());
    }

    // Fixed report colours map to their RGB values. System colours follow the current palette:
    // window to Base, button face to Button, window text to Text.
    void reportColours_data()
    {
        QTest::addColumn<uint>("report");
        QTest::addColumn<QColor>("screen");
        QTest::newRow("red") << uint(clRed) << QColor(255, 0, 0);
        QTest::newRow("title green") << uint(clTitleGreen) << QColor(0x33, 0x99, 0x66);
        QTest::newRow("baseline blue") << uint(clBaselineBlue) << QColor(0x33, 0x66, 0xFF);
        QTest::newRow("window") << uint(clWindow) << QGuiApplication::palette().color(QPalette::Base);
        QTest::newRow("button face") << uint(clBtnFace) << QGuiApplication::palette().color(QPalette::Button);
        QTest::newRow("window text") << uint(clWindowText) << QGuiApplication::palette().color(QPalette::Text);
    }
    void reportColours()
    {
        QFETCH(uint, report);
        QTEST(TUF_Summary::ReportColor(report), "screen");
    }

    // A cell's text and fill on screen from the report's pair, under the
    // light and a dark palette: the report's fills kept, text made to read.
    void cellLook_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<uint>("font");
        QTest::addColumn<uint>("fill");
        QTest::addColumn<QColor>("screenFont");
        QTest::addColumn<QColor>("screenFill");
        // The light case is the style's standard palette.
        const QPalette light = QApplication::style()->standardPalette();
        const QPalette dark = DarkPalette::Make();
        const QColor white(255, 255, 255), black(0, 0, 0), red(255, 0, 0);
        // The report's own pair is its picture, in either palette.
        QTest::newRow("title, light") << false << uint(clWhite) << uint(clTitleGreen) << white << QColor(0x33, 0x99, 0x66);
        QTest::newRow("title, dark") << true << uint(clWhite) << uint(clTitleGreen) << white << QColor(0x33, 0x99, 0x66);
        QTest::newRow("red figure on white, dark") << true << uint(clRed) << uint(clWhite) << red << white;
        // The palette's text on a white field: black wherever white would vanish.
        QTest::newRow("field, light") << false << uint(clWindowText) << uint(clWhite) << light.color(QPalette::Text) << white;
        // On a white field under the dark palette, the palette's light text would vanish, so black
        // is expected instead.
        QTest::newRow("field, dark") << true << uint(clWindowText) << uint(clWhite) << black << white;
        // A label on the button face takes the palette's text and fill.
        QTest::newRow("label, light") << false << uint(clBlack) << uint(clBtnFace) << black << light.color(QPalette::Button);
        QTest::newRow("label, dark") << true << uint(clBlack) << uint(clBtnFace) << dark.color(QPalette::Text)
                                     << dark.color(QPalette::Button);
        // No data: red on the button face, still red where it reads.
        QTest::newRow("no data, light") << false << uint(clRed) << uint(clBtnFace) << red << light.color(QPalette::Button);
        // Red on the dark button face is lightened to stay readable.
        QTest::newRow("no data, dark") << true << uint(clRed) << uint(clBtnFace) << QColor(0xFF, 0x6E, 0x6E)
                                       << dark.color(QPalette::Button);
    }
    void cellLook()
    {
        QFETCH(bool, dark);
        QFETCH(uint, font);
        QFETCH(uint, fill);
        // The palette is restored before the compares, because a failing QTEST returns at once and
        // would otherwise leave the dark palette for later slots.
        const QPalette before = QApplication::palette();
        QApplication::setPalette(dark ? DarkPalette::Make() : QApplication::style()->standardPalette());
        const TUF_Summary::CellLook look = TUF_Summary::ReportCellLook(font, fill);
        QApplication::setPalette(before);
        QTEST(look.font, "screenFont");
        QTEST(look.fill, "screenFill");
    }

    void runFillsGrid()
    {
        // Filling with the sample reports 1, and the Open Output File button becomes visible on
        // the form.
        QCOMPARE(SummarySample::Fill(*m_form), 1);
        QVERIFY(m_form->BBtn_OpenOF()->isVisibleTo(m_form.get()));
        TzyGrid& g = grid();
        QCOMPARE(g.getCells(2, 3), QStringLiteral(" Pump Station 4 "));
        QCOMPARE(g.getCells(7, 1), QStringLiteral(" 01-Apr-2014 "));
        // Target is not generated: its cells are "N/A" on the button face;
        // the positive slippage and growth figures are red.
        int notShown = 0;
        for (int i = 1; i <= RFs_PS->Count(); ++i) {
            const TzyRF& rf = RFs_PS->getItems(i);
            // Only cells without a value are checked here.
            if (rf.ValueState() == vsValue)
                continue;
            ++notShown;
            // No-data cells are red and other value-less cells black, both on the palette's button
            // face.
            QCOMPARE(g.getCellFontColor(rf.Col(), rf.Row()),
                     rf.ValueState() == vsNoData ? QColor(255, 0, 0) : QColor(0, 0, 0));
            QCOMPARE(g.getCellColor(rf.Col(), rf.Row()), QGuiApplication::palette().color(QPalette::Button));
        }
        QVERIFY(notShown > 0);
        int red = 0;
        for (int r = 1; r <= TUF_Summary::kRows; ++r)
            for (int c = 1; c <= TUF_Summary::kCols; ++c)
                red += g.getCellFontColor(c, r) == QColor(255, 0, 0) && g.getCells(c, r).trimmed() != "No Data";
        QVERIFY(red > 0);
        // Columns B..G share one width.
        for (int c = 3; c <= 7; ++c)
            QCOMPARE(g.getColWidths(c), g.getColWidths(2));
    }

    void copyToClipboard()
    {
        SummarySample::Fill(*m_form);
        // The clipboard is seeded first so the test shows the copy replaced it.
        QGuiApplication::clipboard()->setText(QStringLiteral("what was there"));
        m_form->BBtn_CopyClick();
        const QString text = QGuiApplication::clipboard()->text();
        const auto lines = TzyGrid::ParseClipboardText(text);
        // The copy holds 27 rows of 7 fields, each equal to its grid cell's text, padding
        // included.
        QCOMPARE(int(lines.size()), 27);
        for (int r = 0; r < 27; ++r) {
            QCOMPARE(lines[size_t(r)].size(), 7);
            for (int c = 0; c < 7; ++c)
                QCOMPARE(lines[size_t(r)][c], grid().getCells(c + 1, r + 1));
        }
        // Rows end in CR LF, the last one too.
        QVERIFY(text.endsWith(QStringLiteral("\r\n")));
        // The headings hold a line break: quoted, so they stay one field.
        const QString heading = grid().getCells(2, TUF_Summary::kHeadingRow);
        QVERIFY(heading.contains(QLatin1Char('\n')));
        // The heading's line break is kept inside quotes, so the parser reads it as one field.
        QVERIFY(text.contains(TzyGrid::QuoteField(heading)));
        QVERIFY(TzyGrid::QuoteField(heading).startsWith(QLatin1Char('"')));
    }

    void autoSizeShowsWholeGrid()
    {
        SummarySample::Fill(*m_form);
        // A work area large enough for the whole grid.
        platform::setWorkArea(QRect(0, 0, 1600, 1200));
        UP->SetAutoSizeSummary(true);
        m_form->show();
        QVERIFY(m_form->SBtn_AutoSize()->isChecked());
        const QRect frame = m_form->frameGeometry();
        QVERIFY(QRect(0, 0, 1600, 1200).contains(frame));
        // The form takes its computed Auto Size width, and neither scroll range is left.
        QCOMPARE(m_form->AutoWidth(), m_form->width());
        QCOMPARE(grid().MaxScrollX(), 0);
        QCOMPARE(grid().MaxScrollY(), 0);
        // Every column and row is on show.
        QVERIFY(grid().viewport()->width() >= grid().CalcGridWidth() - 4);
        QVERIFY(grid().viewport()->height() >= grid().CalcGridHeight() - 4);
    }

    void autoSizeOnSmallScreen()
    {
        SummarySample::Fill(*m_form);
        const QRect wa(0, 0, 700, 360);
        // A work area too small for the grid: the form is held to its full height and the grid
        // scrolls.
        platform::setWorkArea(wa);
        UP->SetAutoSizeSummary(true);
        m_form->show();
        QVERIFY(wa.contains(m_form->frameGeometry()));
        QCOMPARE(m_form->frameGeometry().height(), wa.height());
        QVERIFY(grid().MaxScrollY() > 0); // the grid scrolls
    }

    void userSizingSwitchesAutoSizeOff()
    {
        UP->SetAutoSizeSummary(true);
        m_form->show();
        QVERIFY(m_form->SBtn_AutoSize()->isChecked());
        // A resize while Auto Size is on switches both the button and the saved preference off.
        m_form->resize(m_form->width() - 40, m_form->height() - 20); // the user drags a border
        QVERIFY(!m_form->SBtn_AutoSize()->isChecked());
        QVERIFY(!UP->AutoSizeSummary());
        // Pressing it again fits the form once more.
        m_form->SBtn_AutoSize()->click();
        QVERIFY(m_form->SBtn_AutoSize()->isChecked());
        QCOMPARE(m_form->width(), m_form->AutoWidth());
    }

    void maximisingDisablesAutoSize()
    {
        m_form->show();
        m_form->showMaximized();
        // The window state may change only after events are processed, so the check waits for it.
        QTRY_VERIFY(m_form->isMaximized());
        QVERIFY(!m_form->SBtn_AutoSize()->isEnabled());
        m_form->showNormal();
        QTRY_VERIFY(!m_form->isMaximized());
        QVERIFY(m_form->SBtn_AutoSize()->isEnabled());
    }

    // Turning Auto Size on and then closing must store the preference and the form's placement
    // where fresh objects can load them.
    void closingStoresPlacementAndPreference()
    {
        UP->SetAutoSizeSummary(false);
        m_form->show();
        m_form->SBtn_AutoSize()->click(); // down
        const int result = [&] {
            // Queued before exec so the Escape arrives inside exec's own event loop and ends it.
            QTimer::singleShot(0, m_form.get(), [this] {
                QTest::keyClick(m_form.get(), Qt::Key_Escape);
            });
            return m_form->exec();
        }();
        // Closing with Escape returns 11.
        QCOMPARE(result, 11);
        QVERIFY(UP->AutoSizeSummary());
        TzyUP stored;
        stored.Load();
        QVERIFY(stored.AutoSizeSummary());
        TzyWMs records;
        // Items are added until HighIndex reaches 6, and only then are the records loaded.
        while (records.HighIndex() < 6)
            records.Add();
        records.Load();
        // The record holds the frame's bounds.
        QCOMPARE(records.getItems(wmSummary).Width(), m_form->frameGeometry().width());
        QCOMPARE(records.getItems(wmSummary).Height(), m_form->frameGeometry().height());
        QCOMPARE(records.getItems(wmSummary).WindowSize(), 0);
    }

    void openFiles()
    {
        QTemporaryDir dir;
        const QString dsf = dir.filePath("schedule.xlsx");
        const QString of = dir.filePath("out.xlsx");
        TzySD& sd = SDs->getItems(SDs->ActiveSD());
        sd.SCF.SetDataSourceFile(dsf);
        sd.SCF.SetOutputFile(of);

        // Missing: its check's message, nothing opened.
        sd.setWSL_Loaded(wslDataSource, true);
        // Neither file exists yet: the shell gets nothing, one dialog request is made, and the
        // flag is left as it was.
        m_form->BBtn_OpenDSFClick();
        QCOMPARE(m_shell->opened, QStringList());
        QCOMPARE(int(m_prompter->requests.size()), 1);
        QVERIFY(sd.getWSL_Loaded(wslDataSource));

        // Creates both files empty so the opens can go ahead.
        for (const QString& f : {dsf, of}) {
            QFile file(f);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        m_form->BBtn_OpenOFClick();
        QCOMPARE(m_shell->opened, QStringList{of});
        QVERIFY(sd.getWSL_Loaded(wslDataSource)); // the Output File empties no list
        m_form->BBtn_OpenDSFClick();
        QCOMPARE(m_shell->opened, (QStringList{of, dsf}));
        QVERIFY(!sd.getWSL_Loaded(wslDataSource)); // the user may change the workbook
        QCOMPARE(int(m_prompter->requests.size()), 1);

        // No opener: said so, the file named, xdg-utils and a spreadsheet
        // program advised; the form stays.
        const QString calc = QStringLiteral(
            "Please ensure a spreadsheet program is installed, such as the Debian package libreoffice-calc.");
        // The shell's next open reports no opener. The result is set to 42 right after, so the
        // later opens do not fail this way.
        m_shell->result = platform::kShellNoOpener;
        m_form->BBtn_OpenOFClick();
        m_shell->result = 42;
        QCOMPARE(int(m_prompter->requests.size()), 2);
        const StdDlg::Request& r = m_prompter->requests.back();
        QCOMPARE(r.level, int(StdDlg::Warning));
        QCOMPARE(r.lines, (QStringList{QStringLiteral("Unable to open the following Output File."), QString(), of,
                                       QString(), QStringLiteral("The desktop's opener, xdg-open, was not found."),
                                       QString(), QStringLiteral("Please install the Debian package xdg-utils."),
                                       QString(), calc}));
        // The dialog's third button is shown and closes it.
        QVERIFY(r.buttons[2].visible);
        QCOMPARE(r.buttons[2].modalResult, int(StdDlg::mrClose));

        // An opener that started and fails later, as a desktop's own opener
        // does when no program opens the file: said so then, the file named,
        // a spreadsheet program advised.
        m_form->BBtn_OpenDSFClick();
        // The open is only pending, so no dialog appears yet. Failing the latest pending open
        // later produces the third request.
        QCOMPARE(int(m_prompter->requests.size()), 2);
        m_shell->failLate(m_shell->pending.size() - 1, platform::OpenerFailure::NoProgramOrFailed);
        QCOMPARE(int(m_prompter->requests.size()), 3);
        QCOMPARE(m_prompter->requests.back().lines,
                 (QStringList{QStringLiteral("Unable to open the following Data Source File."), QString(), dsf,
                              QString(), QStringLiteral("No program could open it, or the program for it failed."),
                              QString(), calc}));
    }

    // A summary given an owner is still its own window, parented to the owner, without the
    // stay-on-top flag.
    void ownedWithoutStayingOnTop()
    {
        QWidget owner;
        TUF_Summary form(&owner);
        QVERIFY(form.isWindow());
        QCOMPARE(form.parentWidget(), &owner);
        QVERIFY(!(form.windowFlags() & Qt::WindowStaysOnTopHint));
    }
};

// Creates the application object that the widgets and the clipboard need.
QTEST_MAIN(TstSummaryForm)
#include "tst_summary_form.moc"
