// The main form's texts, hints and layout: the caption and hint tables
// walked control by control, the name contract the pages rely on, the
// frame's relations at its minimum size and larger, a larger font, a small
// work area.
#include "FormsTestKit.h"
#include "HeadingPanel.h"
#include "FieldIndicator.h"
#include "FramePlace.h"
#include "UF_Main.h"
#include "UF_MainFilter.h"
#include "UF_MainMap.h"
#include "UF_MainOptions.h"
#include "UF_MainTexts.h"
#include "UF_MainFiles.h"
#include "UF_Options.h"
#include "PageScroll.h"
#include "zyGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontInfo>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The text a row must show, built from the text table and the blank rules.
QString expected(const MainTexts::CaptionEntry& e)
{
    using K = MainTexts::Kind;
    // With no text id the text stays empty, so a padded row then expects only its blanks: two
    // spaces for the default kind, three for a heading.
    const QString t = e.textId ? UIT(e.textId) : QString();
    switch (e.kind) {
    case K::Bare:
    case K::ComboItem: return t;
    // Every "%s" in the text is replaced by the product name; a text without "%s" comes back
    // unchanged.
    case K::BareProduct: return QString(t).replace(QStringLiteral("%s"), QStringLiteral("Tarvo ZOL Lumo"));
    // A heading gets two leading blanks and one trailing, so "Data Source File Settings" becomes "
    // Data Source File Settings ", which the page test checks on the panel caption.
    case K::Heading: return QStringLiteral("  ") + t + QStringLiteral(" ");
    case K::GridHeader:
    // Grid header and gutter cells keep an empty text empty instead of padding it to two blanks;
    // the page test expects an empty fourth header cell.
    case K::GridGutter: return t.isEmpty() ? QString() : QStringLiteral(" ") + t + QStringLiteral(" ");
    // Every other kind is padded with one blank on each side, e.g. "Show Hints" becomes " Show
    // Hints ".
    default: return QStringLiteral(" ") + t + QStringLiteral(" ");
    }
}

// The prefixes decide which rows count as the frame's. captionTableWalk expects 26 of them, and
// frameHintsOnControls checks only these.
bool isFrameControl(const QString& name)
{
    return name.startsWith(QLatin1String("MT_")) || name.startsWith(QLatin1String("MI_"))
        || name.startsWith(QLatin1String("TBtn_")) || name == QLatin1String("BBtn_Process")
        || name.startsWith(QLatin1String("TS_"));
}

// The main form at its default size (its minimum) on a large work area,
// showing `page`.
struct AtDefaultSize {
    // Declared first, so it is built before the work area and the form and destroyed after them,
    // because members are destroyed in reverse order.
    formskit::Globals g;
    // A work area far larger than any minimum keeps the form's minimum unlowered;
    // smallWorkAreaLowersTheMinimum shows that a small one lowers it.
    formskit::WorkArea wa{QRect(0, 0, 3000, 2000)};
    std::unique_ptr<TUF_Main> form;
    // `prepare` runs after the form is built but before the pages are enabled and shown, so data
    // it adds is on the page when it first appears.
    explicit AtDefaultSize(int page, const std::function<void()>& prepare = {})
    {
        form = std::make_unique<TUF_Main>();
        if (prepare)
            prepare();
        form->EnablePages(true);
        // Resizing to the minimum makes the minimum the default size the page tests look at.
        form->resize(form->minimumSize());
        form->show();
        form->GoToPage(page);
        // Processing events lets the layouts settle before any geometry is read.
        QCoreApplication::processEvents();
    }
};

// The controls under `top` shown lower than their natural height: a fixed
// one's, else its size hint's.
QStringList Squeezed(QWidget* top)
{
    QStringList out;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        // Hidden controls and names without an underscore are skipped, which leaves out unnamed
        // and inner children.
        if (!w->isVisibleTo(top) || !w->objectName().contains(QLatin1Char('_')))
            continue;
        // A spin box's or list's own edit is sized by its owner, a grid's
        // editors by their cells.
        if (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget()))
            continue;
        // The centre is taken in global coordinates so it can be tested against every grid,
        // whatever parent chain lies between.
        const QPoint centre = w->mapToGlobal(w->rect().center());
        const QList<TzyGrid*> grids = top->findChildren<TzyGrid*>();
        // A control whose centre lies inside a visible grid counts as a cell editor and is not
        // checked.
        if (std::any_of(grids.begin(), grids.end(), [&](const TzyGrid* g) {
                return g->isVisibleTo(top) && g->rect().contains(g->mapFromGlobal(centre));
            }))
            continue;
        // Only edits, buttons, lists, spin boxes and labels are measured; other widgets are left
        // alone.
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QComboBox*>(w)
            && !qobject_cast<QAbstractSpinBox*>(w) && !qobject_cast<QLabel*>(w))
            continue;
        // The natural height is the fixed height when minimum equals maximum, else the height for
        // the current width (e.g. a wrapping label), else the size hint. A control fixed at 23 and
        // shown 18 high gives "name 18 of 23".
        const int natural = w->minimumHeight() == w->maximumHeight() ? w->minimumHeight()
            : w->hasHeightForWidth()                               ? w->heightForWidth(w->width())
                                                                   : w->sizeHint().height();
        if (w->height() < natural)
            out << QStringLiteral("%1 %2 of %3").arg(w->objectName()).arg(w->height()).arg(natural);
    }
    return out;
}

// Named controls of a page that stand over one another: a layout given less
// than its minimum lays its rows over each other.
QStringList Overlapping(QWidget* top)
{
    // The filter matches Squeezed's except for the grid check, so editors inside grid cells are
    // compared here too.
    QList<QWidget*> shown;
    for (QWidget* w : top->findChildren<QWidget*>())
        if (w->isVisibleTo(top) && w->objectName().contains(QLatin1Char('_'))
            && (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)
                || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w))
            && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) && !qobject_cast<QComboBox*>(w->parentWidget()))
            shown << w;
    // The rectangle runs from the mapped top-left corner with the widget's own size, which puts
    // every control in one coordinate space.
    const auto global = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    QStringList out;
    // Each unordered pair is tested once (j > i); a parent and its child are skipped because they
    // naturally share area.
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            if (!shown[i]->isAncestorOf(shown[j]) && !shown[j]->isAncestorOf(shown[i])
                && global(shown[i]).intersects(global(shown[j])))
                out << shown[i]->objectName() + QStringLiteral(" over ") + shown[j]->objectName();
    return out;
}

// Right edge in the form's coordinates.
int rightIn(const QWidget* w, const QWidget* form)
{
    // Mapping (width, 0) gives one past the last pixel column, so a value equal to the form's
    // width means the widget ends exactly at the form's right edge.
    return w->mapTo(form, QPoint(w->width(), 0)).x();
}

} // namespace

class TestMainLayout : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every other slot. The slots that change the look call FixLook again before
    // they finish.
    void initTestCase() { formskit::FixLook(); }

    // Every row of the caption table names a control of the form, and that
    // control shows the row's text.
    void captionTableWalk()
    {
        // Built before the form, so the form sees the globals for its whole life.
        formskit::Globals g;
        TUF_Main form;
        int frameRows = 0;
        QStringList missing;
        // Missing names are gathered and reported together instead of stopping at the first.
        for (const MainTexts::CaptionEntry& e : MainTexts::Captions()) {
            const QString name = QString::fromLatin1(e.control);
            QObject* control = form.findChild<QObject*>(name);
            // Counted before the null check, so a frame row whose control is missing still counts
            // toward the 26 and also appears in the missing list.
            if (isFrameControl(name))
                ++frameRows;
            if (!control) {
                missing << name;
                continue;
            }
            // QCOMPARE returns from the slot at the first mismatch, so the rows after it go
            // unchecked.
            QCOMPARE(MainTexts::ShownCaption(control, e), expected(e));
        }
        QCOMPARE(frameRows, 26);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
        // Spot checks of the finished texts: the product name put in for "%s" with its mnemonic
        // and ellipsis, a bare menu title, and padded button and tab texts.
        QCOMPARE(form.MI_Help_About->text(), QStringLiteral("&About Tarvo ZOL Lumo..."));
        QCOMPARE(form.MT_Help->title(), QStringLiteral("&Help"));
        QCOMPARE(form.TBtn_ShowHints->text(), QStringLiteral(" Show Hints "));
        // Tab 3 is the filter page, the same page the layout tests reach with GoToPage(3).
        QCOMPARE(form.PC_Main->tabText(3), QStringLiteral(" Data Source Filter "));
        QCOMPARE(form.BBtn_Process->text(), QStringLiteral(" &Process "));
    }

    void hintTable_data()
    {
        // An empty shortcut means none is passed to HintText.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("hint");
        // Even with an empty shortcut the expected text ends in "Shortcut: (Ctrl+R)", so HintText
        // yields that line without being given the shortcut.
        QTest::newRow("reset") << "TBtn_File_Reset" << ""
                               << "Reset ZOL Definition Data to default values.\r\nShortcut: (Ctrl+R)";
        QTest::newRow("cut") << "TBtn_Edit_Cut" << "Ctrl+X"
                             << "Cut the selected text to the Clipboard.\r\nShortcut: (Ctrl+X)";
        QTest::newRow("undo") << "TBtn_Edit_Undo" << "Ctrl+Z" << "Undo the last change.\r\nShortcut: (Ctrl+Z)";
        // HintText joins the lines with "\r\n"; the tooltips on the controls use "\n" only, as
        // frameHintsOnControls checks.
        QTest::newRow("header row") << "TB_SCF_DSF_THR" << ""
                                    << "Enter the Task Header Row.\r\n"
                                       "This is the row in the Task Worksheet containing the Task Field Descriptions.\r\n"
                                       "Valid Range (.xls Data Source File): 1..65535\r\n"
                                       "Valid Range (.xlsx Data Source File): 1..1048575";
        QTest::newRow("task worksheet") << "TB_SCF_DSF_TaskWS" << ""
                                        << "Enter the Task Worksheet Name.\r\n"
                                           "The Task Worksheet contains the Task Data to be processed.\r\n"
                                           "Maximum Length: 31 characters.";
        QTest::newRow("project title") << "TB_PD_ProjectTitle" << ""
                                       << "Enter the Project Title.\r\nMaximum Length: 255 characters.";
        QTest::newRow("process") << "BBtn_Process" << "" << "Process the ZOL Definition.\r\nShortcut: (Alt-P)";
    }
    void hintTable()
    {
        QFETCH(QString, control);
        QFETCH(QString, shortcut);
        QFETCH(QString, hint);
        formskit::Globals g;
        // A name absent from the table fails the QVERIFY below and ends that data row.
        const auto& rows = MainTexts::Hints();
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const MainTexts::HintEntry& e) { return control == QLatin1String(e.control); });
        QVERIFY(row != rows.end());
        QCOMPARE(MainTexts::HintText(*row, shortcut), hint);
    }

    // The frame's hints are on its controls, shortcut lines completed from
    // the actions, one line per text on screen.
    void frameHintsOnControls()
    {
        formskit::Globals g;
        TUF_Main form;
        // Only frame controls are checked here; the page controls' hints are checked in
        // pageControlsTakeTheirTextsByName.
        for (const MainTexts::HintEntry& e : MainTexts::Hints()) {
            const QString name = QString::fromLatin1(e.control);
            if (!isFrameControl(name))
                continue;
            auto* w = form.findChild<QWidget*>(name);
            QVERIFY2(w, qPrintable(name));
            // A tooltip may hold no "\r", and its newline count must be the table's line count
            // less one, so two lines give exactly one "\n".
            QVERIFY(!w->toolTip().contains(QLatin1Char('\r')));
            QCOMPARE(w->toolTip().count(QLatin1Char('\n')), int(e.lines.size()) - 1);
        }
        // The copy button's tooltip has two lines joined by a single "\n", the shortcut line
        // included.
        QCOMPARE(form.TBtn_Edit_Copy->toolTip(), QStringLiteral("Copy the selected text to the Clipboard.\nShortcut: (Ctrl+C)"));
    }

    // A page names its controls; the frame's set-up puts the texts, hints,
    // limits and the required colour on them.
    void pageControlsTakeTheirTextsByName()
    {
        formskit::Globals g;
        TUF_Main form;
        // Page 0 builds these itself; the others are made here.
        auto* label = form.TS_SCF->findChild<QLabel*>(QStringLiteral("Lbl_SCF_DSF_TaskWS"));
        auto* note = form.TS_SCF->findChild<QLabel*>(QStringLiteral("Lbl_SCF_Note"));
        auto* panel = form.TS_SCF->findChild<HeadingPanel*>(QStringLiteral("Pnl_SCF_DSF"));
        auto* edit = form.TS_SCF->findChild<QLineEdit*>(QStringLiteral("TB_SCF_DSF_TaskWS"));
        QVERIFY(label && note && panel && edit);
        // These controls are made under the page sheets with the names the set-ups look for,
        // before the set-ups run, because the set-ups reach controls by name.
        auto* check = new QCheckBox(form.TS_SCO);
        check->setObjectName(QStringLiteral("CB_SCO_GenerateBL"));
        auto* grid = new TzyGrid(form.TS_DSM);
        grid->setObjectName(QStringLiteral("SG_DSM"));
        // Three columns and nine rows give the header cells and the gutter cell 9 that the checks
        // below read.
        grid->setColCount(3);
        grid->setRowCount(9);
        auto* ops = new QComboBox(form.TS_DSF);
        ops->setObjectName(QStringLiteral("DDL_DSF_FilterOperator"));
        // The stale item shows the set-up replaces the list's items: a count of 15 rather than 16
        // means it was not kept.
        ops->addItem(QStringLiteral("stale"));
        // All three set-ups run, in this order, before any result is read.
        form.SetupUIT();
        form.SetupHints();
        form.SetupControls();

        QCOMPARE(label->text(), QStringLiteral(" Task Worksheet "));
        // The required label gets the colour 0x800000; the note on the same page must not.
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0x80, 0x00, 0x00));
        QVERIFY(note->palette().color(QPalette::WindowText) != QColor(0x80, 0x00, 0x00));
        QCOMPARE(panel->Caption(), QStringLiteral("  Data Source File Settings "));
        // 31, which matches the WS rule in maxLengthTableMatchesTheEdits.
        QCOMPARE(edit->maxLength(), 31);
        QCOMPARE(edit->toolTip(), QStringLiteral("Enter the Task Worksheet Name.\nThe Task Worksheet contains the Task Data "
                                                 "to be processed.\nMaximum Length: 31 characters."));
        QCOMPARE(check->text(), QStringLiteral(" Generate &Baseline Data "));
        QCOMPARE(grid->HomeText(), QStringLiteral(" Task Field Name "));
        QCOMPARE(grid->getHeaderCellText(1), QStringLiteral(" Task Field "));
        QCOMPARE(grid->getHeaderCellText(3), QString());
        QCOMPARE(grid->getGutterCellText(9), QStringLiteral(" % Complete "));
        // Fifteen items: the placeholder at index 0, then the operators from "Equals" at 1 to
        // "Does Not Contain" at 14, with the placeholder selected.
        QCOMPARE(ops->count(), 15);
        QCOMPARE(ops->itemText(0), QStringLiteral("Please Select..."));
        QCOMPARE(ops->itemText(1), QStringLiteral("Equals"));
        QCOMPARE(ops->itemText(14), QStringLiteral("Does Not Contain"));
        QCOMPARE(ops->currentIndex(), 0);
    }

    void maxLengthTableMatchesTheEdits_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("maxLength");
        // One data row per table entry, named after its control.
        for (const MainTexts::MaxLengthEntry& e : MainTexts::MaxLengths())
            QTest::newRow(e.control) << QString::fromLatin1(e.control) << e.maxLength;
    }
    void maxLengthTableMatchesTheEdits()
    {
        QFETCH(QString, edit);
        QFETCH(int, maxLength);
        // Suffixes pick the limit: DrivePathFilenameExtn gives 260, WS gives 31, THR gives 7,
        // anything else 255. "TB_SCF_DSF_TaskWS" gives 31 and "TB_PD_ProjectTitle" 255. Seven
        // digits hold the header row's upper bound 1048575.
        const int want = edit.endsWith(QLatin1String("DrivePathFilenameExtn")) ? 260
            : edit.endsWith(QLatin1String("WS"))                             ? 31
            : edit.endsWith(QLatin1String("THR"))                            ? 7
                                                                             : 255;
        QCOMPARE(maxLength, want);
    }

    // ---- layout ----

    void frameRelationsAtMinimumAndLarger_data()
    {
        // Each layout check runs once at the minimum size and once at one and a half times it.
        QTest::addColumn<double>("scale");
        QTest::newRow("minimum") << 1.0;
        QTest::newRow("one and a half") << 1.5;
    }
    void frameRelationsAtMinimumAndLarger()
    {
        QFETCH(double, scale);
        formskit::Globals g;
        formskit::WorkArea wa(QRect(0, 0, 3000, 2000));
        TUF_Main form;
        // A heading panel with an indicator is added to the filter sheet, so the indicator's place
        // can be measured.
        auto* panel = new HeadingPanel(form.TS_DSF, QStringLiteral("Pnl_DSF_T"));
        FieldIndicator* img = panel->Indicator(QStringLiteral("Img_DSF_T"));
        // The stretch below keeps the panel at its own height, at the top of the sheet.
        auto* l = new QVBoxLayout(form.TS_DSF);
        l->addWidget(panel);
        l->addStretch(1);
        // The constraints are set before showing, so the minimum read below is the real one.
        form.SetupConstraints();
        form.show();
        form.GoToPage(3);
        const QSize min = form.minimumSize();
        // The int conversion truncates; a minimum of 801x601 at 1.5 gives 1201x901.
        form.resize(QSize(int(min.width() * scale), int(min.height() * scale)));
        QCoreApplication::processEvents();
        // Called after events are processed, so it works from the new size.
        form.ArrangeRight(true);
        // The Process button 8 pixels from the right edge, inside its panel.
        QCOMPARE(rightIn(form.BBtn_Process, &form), form.width() - 8);
        QVERIFY(form.BBtn_Process->geometry().bottom() < form.Pnl_Main_BBtn->height());
        // A 25-pixel button gives a 37-pixel panel: 12 pixels of padding in all.
        QCOMPARE(form.Pnl_Main_BBtn->height(), form.BBtn_Process->height() + 12);
        // The panel's lower edge maps to the form's height, so the panel reaches the form's
        // bottom.
        QCOMPARE(form.Pnl_Main_BBtn->mapTo(&form, QPoint(0, form.Pnl_Main_BBtn->height())).y(), form.height());
        // A heading's indicator at its right edge, centred in it.
        QCOMPARE(img->geometry().right() + 1, panel->width() - 8);
        // One pixel of slack allows for integer rounding when the heights are odd.
        QVERIFY(qAbs((img->geometry().center().y()) - panel->height() / 2) <= 1);
        // The pages fill the room between the toolbar and the button panel.
        QVERIFY(form.PC_Main->geometry().bottom() < form.Pnl_Main_BBtn->geometry().top());
        QVERIFY(form.menuBar()->geometry().bottom() < form.TBar_Main->geometry().top());
    }

    // ---- the pages at the default size ----

    // Both previews' legends show every caption whole: "Cut Off Date" ends
    // inside the form.
    void legendsShowWholeCaptions_data()
    {
        QTest::addColumn<bool>("histogram");
        QTest::newRow("S curve") << false;
        QTest::newRow("histogram") << true;
    }
    void legendsShowWholeCaptions()
    {
        QFETCH(bool, histogram);
        // Page 1 holds the options with both previews.
        AtDefaultSize x(1);
        const TUF_MainOptions::Preview& p = histogram ? x.form->Options->HG : x.form->Options->SC;
        QList<QLabel*> labels{p.legend};
        // The legend and every entry label are checked alike.
        for (QLabel* l : p.entryLabel)
            labels << l;
        for (QLabel* l : labels) {
            // At least its size hint wide means the text is not clipped.
            QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->text()));
            QVERIFY2(rightIn(l, x.form.get()) <= x.form->width(),
                     qPrintable(QStringLiteral("%1 ends at %2 of %3")
                                    .arg(l->text())
                                    .arg(rightIn(l, x.form.get()))
                                    .arg(x.form->width())));
        }
    }

    // The filter grid shows the Task Field Value column, its browse button
    // included, after Auto Size; the operator list stays inside its row.
    void filterGridInView()
    {
        // Runs before the pages are enabled, so the three filter rows already exist when page 3 is
        // first shown.
        AtDefaultSize x(3, [] {
            TzyDSF& dsf = SDs->getItems(SDs->ActiveSD()).DSF;
            dsf.SetEnabled(true);
            // Three rows, each with the same description and value, so every column has text for
            // Auto Size to fit.
            for (const char* tf : {"A", "B", "C"}) {
                TzyDSFx& r = dsf.getItems(dsf.Add());
                r.SetTaskFld(QString::fromLatin1(tf));
                r.SetTaskFldDesc(QStringLiteral("Discipline"));
                r.SetTaskFldValue(QStringLiteral("Civil"));
            }
        });
        TUF_MainFilter& p = *x.form->Filter;
        TzyGrid* g = p.SG_DSF;
        // A click toggles, so it is made only when the button is off; clicking a checked one would
        // turn Auto Size off.
        if (!p.SBtn_DSF_AutoSize->isChecked())
            QTest::mouseClick(p.SBtn_DSF_AutoSize, Qt::LeftButton);
        QVERIFY(p.SBtn_DSF_AutoSize->isChecked());
        // Events are processed after the move, so the grid settles before the cell is measured.
        g->MoveToCell(5, 2);
        QCoreApplication::processEvents();
        // GridToClient gives viewport coordinates; L ≥ 0 and R ≤ the viewport width mean the whole
        // cell is visible across.
        const GridRect value = g->GridToClient(g->CellRect(5, 2));
        QVERIFY2(value.L >= 0 && value.R <= g->viewport()->width(),
                 qPrintable(QStringLiteral("%1..%2 of %3").arg(value.L).arg(value.R).arg(g->viewport()->width())));
        QVERIFY(p.BBtn_DSF_TaskFldValue_Browse->isVisible());
        // The button's corner is taken to global and back into the viewport, so both sit in the
        // same coordinates.
        const QPoint button = g->viewport()->mapFromGlobal(p.BBtn_DSF_TaskFldValue_Browse->mapToGlobal(QPoint(0, 0)));
        QVERIFY(button.x() + p.BBtn_DSF_TaskFldValue_Browse->width() <= g->viewport()->width());

        // The operator cell; the list must lie between the row's top T and bottom B.
        g->MoveToCell(4, 2);
        QComboBox* list = p.DDL_DSF_FilterOperator;
        QVERIFY(list->isVisible());
        const GridRect cell = g->GridToClient(g->CellRect(4, 2));
        const QPoint top = g->viewport()->mapFromGlobal(list->mapToGlobal(QPoint(0, 0)));
        QVERIFY2(top.y() >= cell.T && top.y() + list->height() <= cell.B,
                 qPrintable(QStringLiteral("list %1..%2, row %3..%4")
                                .arg(top.y()).arg(top.y() + list->height()).arg(cell.T).arg(cell.B)));
    }

    // The command buttons of the map and filter pages where the layout puts
    // them: Update Task Field Descriptions 8 pixels right of Auto Size, the
    // seven filter commands side by side, Auto Size 6 pixels below them.
    void commandButtonsAsLaidDown()
    {
        // Page 2 is the map page, measured first at the default size.
        AtDefaultSize x(2);
        TUF_MainMap& m = *x.form->Map;
        // right() + 1 is one past Auto Size, so the extra 8 is the gap: Auto Size ending at 99
        // puts Update at 108.
        QCOMPARE(m.BBtn_DSM_UpdateTaskFldDesc->geometry().left(), m.SBtn_DSM_AutoSize->geometry().right() + 1 + 8);
        x.form->GoToPage(3);
        QCoreApplication::processEvents();
        TUF_MainFilter& f = *x.form->Filter;
        const QList<QWidget*> row{f.SBtn_DSF_Enable, f.BBtn_DSF_Insert,  f.BBtn_DSF_Delete, f.BBtn_DSF_MoveUp,
                                  f.BBtn_DSF_MoveDown, f.BBtn_DSF_Refresh, f.BBtn_DSF_Clear};
        // Each button starts one past the previous one's right edge, so the row has no gaps.
        for (int i = 1; i < row.size(); ++i)
            QVERIFY2(row[i]->geometry().left() == row[i - 1]->geometry().right() + 1,
                     qPrintable(row[i]->objectName()));
        // Auto Size starts 6 pixels below the command row, and Update lines up with its top, 8
        // pixels to its right.
        QCOMPARE(f.SBtn_DSF_AutoSize->geometry().top(), f.SBtn_DSF_Enable->geometry().bottom() + 1 + 6);
        QCOMPARE(f.BBtn_DSF_UpdateTaskFldDesc->geometry().top(), f.SBtn_DSF_AutoSize->geometry().top());
        QCOMPARE(f.BBtn_DSF_UpdateTaskFldDesc->geometry().left(), f.SBtn_DSF_AutoSize->geometry().right() + 1 + 8);
    }

    void helpMenuSitsAtTheRight()
    {
        formskit::Globals g;
        TUF_Main form;
        // Shown first, so the menu bar has laid out its actions before actionGeometry is read.
        form.show();
        QMenuBar* bar = form.menuBar();
        const QRect help = bar->actionGeometry(form.MT_Help->menuAction());
        const QRect tools = bar->actionGeometry(form.MT_Tools->menuAction());
        // Help ends within 12 pixels of the bar's right edge and starts more than 100 pixels past
        // Tools, which keeps it apart at the right.
        QVERIFY(help.right() >= bar->width() - 12);
        QVERIFY(help.left() > tools.right() + 100);
    }

    // Each form lives in its own scope, so it is destroyed before the look changes.
    void sizesFollowTheFont()
    {
        formskit::Globals g;
        QSize small, large;
        int smallButton = 0, largeButton = 0;
        {
            formskit::FixLook(9);
            TUF_Main form;
            small = form.minimumSize();
            smallButton = form.BBtn_Process->height();
            // The button height follows the font: font height plus BBtnPad.
            QCOMPARE(smallButton, FontHeight + BBtnPad);
            QCOMPARE(form.BBtn_Process->width(), Utils::ScaleWidth(80));
            // The stored default size for the main window equals the form's minimum, the same
            // default size AtDefaultSize uses.
            QCOMPARE(WMs->getItems(wmMain).DefaultWidth(), small.width());
            QCOMPARE(WMs->getItems(wmMain).DefaultHeight(), small.height());
        }
        {
            formskit::FixLook(16);
            TUF_Main form;
            large = form.minimumSize();
            largeButton = form.BBtn_Process->height();
        }
        // Sets back the 9-point look for the slots that follow.
        formskit::FixLook(9);
        QVERIFY(largeButton > smallButton);
        QVERIFY2(large.height() > small.height(), qPrintable(QStringLiteral("%1 %2").arg(large.height()).arg(small.height())));
        // The width may stay the same, hence ≥ rather than >.
        QVERIFY(large.width() >= small.width());
    }

    // On a screen too low for the pages, with DejaVu Sans and with Noto
    // Sans (Debian's desktop font, taller lines), every control keeps its
    // natural height and page 0's labels and buttons stay centred on their
    // edits: the gaps give way, then the page scrolls.
    void controlsKeepTheirHeight_data()
    {
        QTest::addColumn<QString>("fontFile");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("points");
        // Two fonts × two screens give four 9-point rows; with the 11-point row below, five in
        // all.
        for (const char* font : {"truetype/dejavu/DejaVuSans.ttf", "truetype/noto/NotoSans-Regular.ttf"})
            for (const QSize screen : {QSize(800, 560), QSize(1280, 1024)})
                QTest::addRow("%s %dx%d", QFileInfo(QLatin1String(font)).baseName().toLatin1().constData(),
                              screen.width(), screen.height())
                    << QString::fromLatin1(font) << screen << 9;
        // A desktop whose font is larger (a GTK theme's 11 points).
        QTest::addRow("NotoSans 11pt 800x560") << QStringLiteral("truetype/noto/NotoSans-Regular.ttf") << QSize(800, 560)
                                               << 11;
    }
    void controlsKeepTheirHeight()
    {
        QFETCH(QString, fontFile);
        QFETCH(QSize, screen);
        QFETCH(int, points);
        // An empty family means the font file was not found, and the row fails with the install
        // hint.
        const QString family = formskit::AddFont(fontFile);
        QVERIFY2(!family.isEmpty(), qPrintable(fontFile + QStringLiteral(" is not installed (scripts/install-deps.sh)")));
        formskit::FixLook(points, family);
        // The destructor runs on every exit from the slot, including a failed check's early
        // return, so later slots get the default look back.
        struct Restore {
            ~Restore() { formskit::FixLook(); }
        } restore;
        // Confirms the application font really resolved to the added family.
        QCOMPARE(QFontInfo(QApplication::font()).family(), family);
        formskit::Globals g;
        formskit::WorkArea wa(QRect(QPoint(0, 0), screen));

        TUF_Main form;
        form.EnablePages(true);
        form.show();
        QCoreApplication::processEvents();
        // frameGeometry includes the title bar, so the whole window must fit the screen height.
        QVERIFY(form.frameGeometry().height() <= screen.height());
        // Pages 0 to 3 are checked one after another, each after events settle.
        for (int page = 0; page < 4; ++page) {
            form.GoToPage(page);
            QCoreApplication::processEvents();
            QWidget* sheet = form.PC_Main->currentWidget();
            const QStringList squeezed = Squeezed(sheet);
            QVERIFY2(squeezed.isEmpty(), qPrintable(QStringLiteral("page %1: ").arg(page) + squeezed.join(QStringLiteral(", "))));
            const QStringList over = Overlapping(sheet);
            QVERIFY2(over.isEmpty(), qPrintable(QStringLiteral("page %1: ").arg(page) + over.join(QStringLiteral(", "))));
        }

        // Page 0: each row's label and buttons centred on its edit.
        form.GoToPage(0);
        QCoreApplication::processEvents();
        const TUF_MainFiles& p = *form.Files;
        // Each pair is a label or button and the edit on whose row it sits.
        const QList<QPair<QWidget*, QLineEdit*>> pairs{
            {p.Lbl_SCF_DSF_DrivePathFilenameExtn, p.TB_SCF_DSF_DrivePathFilenameExtn},
            {p.BBtn_SCF_DSF_DrivePathFilenameExtn_Browse, p.TB_SCF_DSF_DrivePathFilenameExtn},
            {p.BBtn_SCF_DSF_DrivePathFilenameExtn_Open, p.TB_SCF_DSF_DrivePathFilenameExtn},
            {p.Lbl_SCF_DSF_OpenPassword, p.TB_SCF_DSF_OpenPassword},
            {p.Lbl_SCF_DSF_TaskWS, p.TB_SCF_DSF_TaskWS},
            {p.BBtn_SCF_DSF_TaskWS_Browse, p.TB_SCF_DSF_TaskWS},
            {p.Lbl_SCF_DSF_THR, p.TB_SCF_DSF_THR},
            {p.Lbl_SCF_TF_DrivePathFilenameExtn, p.TB_SCF_TF_DrivePathFilenameExtn},
            {p.BBtn_SCF_TF_DrivePathFileNameExtn_Default, p.TB_SCF_TF_DrivePathFilenameExtn},
            {p.BBtn_SCF_TF_DrivePathFilenameExtn_Browse, p.TB_SCF_TF_DrivePathFilenameExtn},
            {p.BBtn_SCF_TF_DrivePathFilenameExtn_Open, p.TB_SCF_TF_DrivePathFilenameExtn},
            {p.Lbl_SCF_TF_OpenPassword, p.TB_SCF_TF_OpenPassword},
            {p.Lbl_SCF_TF_ProjectSummaryWS, p.TB_SCF_TF_ProjectSummaryWS},
            {p.BBtn_SCF_TF_ProjectSummaryWS_Browse, p.TB_SCF_TF_ProjectSummaryWS},
            {p.Lbl_SCF_TF_ChartDataWS, p.TB_SCF_TF_ChartDataWS},
            {p.BBtn_SCF_TF_ChartDataWS_Browse, p.TB_SCF_TF_ChartDataWS},
            {p.Lbl_SCF_OF_DrivePathFilenameExtn, p.TB_SCF_OF_DrivePathFilenameExtn},
            {p.BBtn_SCF_OF_DrivePathFileNameExtn_Default, p.TB_SCF_OF_DrivePathFilenameExtn},
            {p.BBtn_SCF_OF_DrivePathFilenameExtn_Browse, p.TB_SCF_OF_DrivePathFilenameExtn},
            {p.BBtn_SCF_OF_DrivePathFilenameExtn_Open, p.TB_SCF_OF_DrivePathFilenameExtn},
            {p.Lbl_PD_ProjectTitle, p.TB_PD_ProjectTitle},
            {p.Lbl_PD_ProjectNumber, p.TB_PD_ProjectNumber},
            {p.Lbl_PD_ProjectClient, p.TB_PD_ProjectClient}};
        for (const auto& [w, edit] : pairs) {
            // Both centres are taken in form coordinates; a difference of up to one pixel is
            // allowed.
            const int wy = w->mapTo(&form, w->rect().center()).y(), ey = edit->mapTo(&form, edit->rect().center()).y();
            QVERIFY2(qAbs(wy - ey) <= 1, qPrintable(QStringLiteral("%1 at %2, %3 at %4")
                                                        .arg(w->objectName()).arg(wy).arg(edit->objectName()).arg(ey)));
        }
        // The gaps keep at least two pixels, and at the designed size six.
        const int gap = p.TB_SCF_DSF_OpenPassword->mapTo(&form, QPoint()).y()
            - p.TB_SCF_DSF_DrivePathFilenameExtn->mapTo(&form, QPoint(0, p.TB_SCF_DSF_DrivePathFilenameExtn->height())).y();
        QVERIFY2(gap >= 2, qPrintable(QString::number(gap)));
        // Only the 1280x1024 rows have room for the full 6-pixel gap.
        if (screen.height() >= 1000)
            QVERIFY2(gap >= 6, qPrintable(QString::number(gap)));
        // Whatever does not fit is reached by scrolling the page.
        const QScrollBar* bar = p.Scroll->verticalScrollBar();
        // The reach is the viewport height plus the scroll range: a 300-pixel viewport with
        // maximum 120 reaches a 420-pixel body. With the bar hidden it is the viewport alone.
        const int reach = p.Scroll->viewport()->height() + (bar->isVisible() ? bar->maximum() : 0);
        QVERIFY2(p.Scroll->Body()->height() <= reach,
                 qPrintable(QStringLiteral("%1 of %2").arg(p.Scroll->Body()->height()).arg(reach)));
        // An edit the code gives the focus to (Enter from the one above) is
        // scrolled into view, the first one again on the way back.
        form.activateWindow();
        // The slot fails here if the form never becomes active, because the focus checks need an
        // active window.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The last edit first and then the first, so the page must scroll down and then back up.
        for (QLineEdit* e : {p.TB_PD_ProjectClient, p.TB_SCF_DSF_DrivePathFilenameExtn}) {
            e->setFocus(Qt::OtherFocusReason);
            QCoreApplication::processEvents();
            // The edit's rectangle in viewport coordinates, which must lie wholly inside the
            // viewport.
            const QRect shown(e->mapTo(p.Scroll->viewport(), QPoint(0, 0)), e->size());
            QVERIFY2(p.Scroll->viewport()->rect().contains(shown), qPrintable(e->objectName() + QStringLiteral(" at %1,%2 %3x%4 in %5x%6").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height()).arg(p.Scroll->viewport()->width()).arg(p.Scroll->viewport()->height())));
        }

        // The Options form on the same screen.
        TUF_Options options;
        // Called before showing; only Squeezed is applied to the whole form, and no overlap check
        // is made.
        options.SnapshotUP();
        options.show();
        QCoreApplication::processEvents();
        const QStringList squeezed = Squeezed(&options);
        QVERIFY2(squeezed.isEmpty(), qPrintable(QStringLiteral("Options: ") + squeezed.join(QStringLiteral(", "))));
        options.hide();
    }

    void smallWorkAreaLowersTheMinimum()
    {
        formskit::Globals g;
        TUF_Main probe;
        // The probe gives the minimum on the default work area, before the small one is set.
        const QSize min = probe.minimumSize();
        // A work area 40 pixels narrower and 30 lower than that minimum, placed at (10, 20).
        formskit::WorkArea wa(QRect(10, 20, min.width() - 40, min.height() - 30));
        TUF_Main form;
        // The frame, title bar included, fills the work area; its minimum
        // stays a pixel below it, so a window manager still offers to
        // maximise the form.
        const QSize frame = FramePlace::Of(&form).FrameExtraScreen();
        // The minimum plus the frame is one pixel less each way: a 900x700 minimum gives an
        // 860x670 work area and 859x669 here.
        QCOMPARE(form.minimumSize() + frame, QSize(min.width() - 41, min.height() - 31));
        // The wanted size is the whole work area, so the form starts maximal.
        QCOMPARE(FramePlace::Of(&form).Wanted().size(), QSize(min.width() - 40, min.height() - 30));
        // The form records the work area's size; its origin does not enter these values.
        QCOMPARE(form.WorkAreaWidth, min.width() - 40);
        QCOMPARE(form.WorkAreaHeight, min.height() - 30);
    }
};

// QTEST_MAIN creates the application and runs the slots; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestMainLayout)
#include "tst_main_layout.moc"
