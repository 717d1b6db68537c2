// Renders grids and rotated labels in several states to PNG files, for a
// person to look at: grid_gallery <output folder>.
#include "DarkPalette.h"
#include "zyGrid.h"
#include "zyVLabel.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <functional>

using namespace zyColor;

static QString outDir;

// Shows the widget and makes its window active, so that focus frames are drawn as in use. It then
// runs several event-loop rounds, so events posted while earlier ones are handled (layout, paint,
// focus) are done before the grab.
static void save(QWidget& w, const QString& name)
{
    w.show();
    QApplication::setActiveWindow(w.window());
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // Saves a PNG file: outDir /tmp/g with name 01_map_grid_focused gives
    // /tmp/g/01_map_grid_focused.png; the two-digit prefixes sort the files in the order they are
    // made.
    w.grab().save(outDir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

static void mapGrid()
{
    // Grid and controls are stack children declared after form, so they are destroyed first and
    // leave its child list, and form never deletes them a second time.
    QWidget form;
    form.resize(520, 260);
    TzyGrid g(&form);
    g.setGeometry(10, 10, 500, 240);
    g.setColCount(3);
    g.setRowCount(9);
    g.setDefaultColWidth(140);
    g.setDefaultRowHeight(24);
    g.setHeaderHeight(21);
    g.setGutterKind(gkString);
    g.setGutterWidth(160);
    g.setMoveDown(false);
    g.setOptions(goAutoSizeLastCol | goResizeCol | goAutoSizeCol);
    g.setUnUsedColor(clBtnFace());
    g.setHomeText(QStringLiteral(" Task Field Name "));
    g.setHeaderCellText(1, QStringLiteral(" Task Field "));
    g.setHeaderCellText(2, QStringLiteral(" Task Field Description "));
    g.setHeaderCellFontColor(1, clMaroon());
    const char* rows[] = {"Baseline Start Date", "Baseline Finish Date", "Baseline Hours", "Baseline Cost",
                          "Actual Start Date", "Actual Finish Date", "Actual Hours", "Actual Cost", "Progress"};
    // Rows count from 1, so row r takes rows[r - 1]; only the first two gutter cells are maroon.
    for (int r = 1; r <= 9; ++r) {
        g.setGutterCellText(r, QStringLiteral(" %1 ").arg(QLatin1String(rows[r - 1])));
        if (r <= 2)
            g.setGutterCellFontColor(r, clMaroon());
    }
    // setCells takes the column first, then the row: column 1 holds E and F, and column 2 holds
    // Start and Finish.
    g.setCells(1, 1, QStringLiteral("E"));
    g.setCells(2, 1, QStringLiteral("Start"));
    g.setCells(1, 2, QStringLiteral("F"));
    g.setCells(2, 2, QStringLiteral("Finish"));
    // Column 3 can be neither selected nor edited, and it is painted in the grid's disabled
    // colour.
    g.setColCanSelect(3, false);
    g.setColReadOnly(3, true);
    g.setColColor(3, g.DisabledColor());
    QPushButton browse(QStringLiteral("..."), &form);
    browse.resize(24, 20);
    // The button becomes column 1's editor. The first shot has column 1, row 2 current with the
    // grid focused; the second has column 2 current with focus moved to form.
    g.setColEditor(1, ceBBtn);
    g.setColEditorControl(1, &browse);
    g.MoveToCell(1, 2);
    g.setFocus();
    save(form, QStringLiteral("01_map_grid_focused"));
    g.MoveToCell(2, 2);
    form.setFocus();
    save(form, QStringLiteral("02_map_grid_unfocused_col2"));
}

static void filterGrid()
{
    QWidget form;
    form.resize(560, 200);
    TzyGrid g(&form);
    g.setGeometry(10, 10, 540, 180);
    g.setColCount(4);
    g.setRowCount(5);
    g.setDefaultColWidth(110);
    g.setDefaultRowHeight(26);
    g.setHeaderHeight(21);
    g.setGutterKind(gkNumber);
    g.setGutterWidth(40);
    g.setHomeText(QStringLiteral(" ID "));
    g.setShowRowIndicator(true);
    const char* heads[] = {" Task Field ", " Operator ", " Value ", " Logic "};
    for (int c = 1; c <= 4; ++c)
        g.setHeaderCellText(c, QLatin1String(heads[c - 1]));
    // The combo box becomes column 2's drop-down editor; the next shot has column 2, row 1
    // current.
    QComboBox ops(&form);
    ops.addItems({QStringLiteral("Please Select..."), QStringLiteral("Equals"), QStringLiteral("Not Equals")});
    ops.resize(100, 22);
    g.setColEditor(2, ceDDL);
    g.setColEditorControl(2, &ops);
    g.setCells(1, 1, QStringLiteral("C"));
    g.setCells(2, 1, QStringLiteral("equals"));
    g.setCells(3, 1, QStringLiteral("Civil works"));
    g.setCells(1, 2, QStringLiteral("D"));
    g.setCells(3, 2, QStringLiteral("right aligned"));
    g.setCellHorAlign(3, 2, haRight);
    g.setCells(4, 2, QStringLiteral("centred"));
    g.setCellHorAlign(4, 2, haCenter);
    g.MoveToCell(2, 1);
    save(form, QStringLiteral("03_filter_grid_combo_open"));
    g.MoveToCell(3, 3);
    g.setFocus();
    // Lets the focus change be handled first; sendEvent hands each key straight to the grid and
    // returns once it is handled, so the text is in place by save.
    QApplication::processEvents();
    for (QChar ch : QStringLiteral("Typing here")) {
        // Key code 0 with the character as the event text; "Typing here" sends eleven events to
        // column 3, row 3.
        QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(&g, &k);
    }
    save(form, QStringLiteral("04_filter_grid_typing"));
    g.MoveToCell(3, 1);
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(&g, &f2);
    save(form, QStringLiteral("05_filter_grid_f2_editor"));
}

static void summaryGrid()
{
    QWidget form;
    form.resize(520, 240);
    TzyGrid g(&form);
    g.setGeometry(10, 10, 500, 220);
    g.setColCount(4);
    g.setRowCount(7);
    g.setGutterKind(gkNone);
    g.setShowHeader(false);
    g.setGridReadOnly(true);
    g.setShowSelection(false);
    g.setCells(1, 1, QStringLiteral("Project Summary of a rather long project title"));
    // Joins columns 1 to 4 of row 1 into one title cell, then styles cell 1,1.
    g.MergeCells(1, 1, 4, 1);
    g.setCellColor(1, 1, clSkyBlue());
    g.setCellFontBold(1, 1, true);
    g.setCellHorAlign(1, 1, haCenter);
    const char* labels[] = {"Baseline", "Actual", "Target", "Variance", "Remaining"};
    for (int r = 2; r <= 6; ++r) {
        g.setCells(1, r, QLatin1String(labels[r - 2]));
        // Row 2 gives 2469.00 and 14 %, and row 5 gives 6172.50 and 35 %, the one made red below.
        g.setCells(2, r, QString::number(1234.5 * r, 'f', 2));
        g.setCellHorAlign(2, r, haRight);
        g.setCells(3, r, QStringLiteral("%1 %").arg(r * 7));
        g.setCellHorAlign(3, r, haRight);
    }
    g.setCellFontColor(3, 5, clRed());
    // A two-line CR LF text, then word wrap on and a height adjustment for row 2.
    g.setCells(4, 2, QStringLiteral("first line\r\nsecond line"));
    g.setRowWordWrap(2, true);
    g.AdjustRowHeight(2, false);
    g.setCells(1, 7, QStringLiteral("Notes"));
    // The note goes into the merge's first cell, 2,7.
    g.MergeCells(2, 7, 4, 7);
    g.setCells(2, 7, QStringLiteral("A merged note across three columns"));
    g.AutoSizeColsMerged(false);
    save(form, QStringLiteral("06_summary_grid_merged"));
}

static void stateGrids()
{
    QWidget form;
    form.resize(440, 220);
    TzyGrid g(&form);
    g.setGeometry(10, 10, 420, 200);
    g.setColCount(5);
    g.setRowCount(6);
    g.setAllowSelectCells(true);
    g.setColorAlternateRow(true);
    g.setAlternateRowColor(clMoneyGreen());
    g.setGutterKind(gkPointer);
    for (int c = 1; c <= 5; ++c)
        for (int r = 1; r <= 6; ++r)
            g.setCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
    // Red bottom and right lines on cell 2,2 show per-cell line colours.
    g.setCellGridLineBottomColor(2, 2, clRed());
    g.setCellGridLineRightColor(2, 2, clRed());
    // From column 2, row 3, two Shift+Right presses follow for the block-selection shot.
    g.MoveToCell(2, 3);
    g.setFocus();
    QApplication::processEvents();
    for (int i = 0; i < 2; ++i) {
        QKeyEvent k(QEvent::KeyPress, Qt::Key_Right, Qt::ShiftModifier);
        QApplication::sendEvent(&g, &k);
    }
    save(form, QStringLiteral("07_block_selection_alternate_rows"));
    g.setEnabled(false);
    save(form, QStringLiteral("08_disabled"));
}

static void bigGrid()
{
    QWidget form;
    form.resize(420, 260);
    TzyGrid g(&form);
    g.setGeometry(10, 10, 400, 240);
    g.setColCount(8);
    // Column 1 of each row reads "row N"; moving to column 3, row 50000 sets up the scrolled shot.
    g.setRowCount(100000);
    g.setGutterKind(gkNumber);
    g.setGutterWidth(56);
    for (int c = 1; c <= 8; ++c)
        g.setHeaderCellText(c, QStringLiteral("Col %1").arg(c));
    for (int r = 1; r <= 100000; r += 1)
        g.setCells(1, r, QStringLiteral("row %1").arg(r));
    g.MoveToCell(3, 50000);
    g.setFocus();
    save(form, QStringLiteral("09_big_grid_scrolled"));
}

static void labels()
{
    QWidget form;
    form.resize(200, 140);
    // Auto-fill with a white Window colour gives the labels a known ground.
    form.setAutoFillBackground(true);
    QPalette pal = form.palette();
    pal.setColor(QPalette::Window, clWhite());
    form.setPalette(pal);
    TzyVLabel a(&form), b(&form), c(&form);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    // The three labels share font and caption and differ only below: a auto-sizes, b is a fixed 20
    // × 120 centred box on sky blue, and c is disabled.
    for (TzyVLabel* l : {&a, &b, &c}) {
        l->setFont(f);
        l->setCaption(QStringLiteral(" Quantity Axis "));
    }
    a.move(10, 10);
    b.setAutoSize(false);
    b.setGeometry(60, 10, 20, 120);
    b.setAlignment(taCenter);
    b.setColor(clSkyBlue());
    c.move(120, 10);
    c.setEnabled(false);
    save(form, QStringLiteral("10_rotated_labels"));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Fixes style, palette and a 12-pixel font (pixel sizes ignore DPI) so they do not come from
    // the desktop.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    DarkPalette::ApplyIfAsked();
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(12);
    QApplication::setFont(f);
    outDir = QString::fromLocal8Bit(argv[1]); // always given (by_hand.cpp)
    // mkpath makes the folder and any missing parents; each scene's form is gone before the next
    // scene starts.
    QDir().mkpath(outDir);
    mapGrid();
    filterGrid();
    summaryGrid();
    stateGrids();
    bigGrid();
    labels();
    return 0;
}
