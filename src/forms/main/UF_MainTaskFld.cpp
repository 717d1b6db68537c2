/*
 * Helpers the two grid pages share, reached through free functions in MainTaskFld. The browse and
 * extract links live in one static Links object, built on first use from BrowseCommands and
 * rebuilt by ResetPageLinks, so tests can swap single members. The grid helpers set up the grid,
 * its minimum width, its Auto Size preference and its balloon hiding. The key filters check the
 * length first, then let TaskFieldRules map or refuse the key. UpdateDescriptions reads the task
 * field column, asks for confirmation, loads the field list if needed and writes one description
 * per row.
 */
#include "UF_MainTaskFld.h"

#include "Artwork.h"
#include "BalloonHint.h"
#include "StdDlg.h"
#include "TaskFieldRules.h"
#include "UF_Browse.h"
#include "UF_Main.h"
#include "Utils.h"
#include "zyGrid.h"
#include "zyModelPrefs.h"
#include "zyProcess.h"
#include "zySD.h"
#include "zyUIL.h"
#include "zyUP.h"
#include "zyColors.h"

#include <QEvent>
#include <algorithm>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QPointer>

namespace MainTaskFld {

namespace {

TzySD& ActiveSD() { return SDs->getItems(SDs->ActiveSD()); }

// Each lambda calls ActiveTaskSource when it runs, not when the links are built, so a later change
// of the active definition is still followed.
Links defaultLinks()
{
    Links l;
    l.BrowseTaskField = [](const QString& current, const QString& caption, int alignMode, const QString& itemName,
                           std::optional<QPoint> anchor) {
        return BrowseCommands::BrowseTaskField(BrowseCommands::ActiveTaskSource(), current, caption, alignMode,
                                               itemName, anchor);
    };
    l.BrowseTaskFieldValue = [](const QString& taskFld, const QString& fieldName, const QString& current,
                                std::optional<QPoint> anchor) {
        return BrowseCommands::BrowseTaskFieldValue(BrowseCommands::ActiveTaskSource(), taskFld, fieldName,
                                                    current, anchor);
    };
    l.TaskFieldChecksFail = [] { return BrowseCommands::TaskFieldChecksFail(BrowseCommands::ActiveTaskSource()); };
    // The source is read before RunBusy. The link returns false when there is no Process object.
    l.ExtractTaskFields = [] {
        const BrowseCommands::TaskSource s = BrowseCommands::ActiveTaskSource();
        return BrowseCommands::RunBusy([&] {
            return Process && Process->ExtractTaskFields(s.fileLabel, s.fileName, s.password, s.wsLabel, s.wsName,
                                                         s.rowLabel, s.headerRow);
        });
    };
    return l;
}

Links& storage()
{
    // Built on the first call. ResetPageLinks assigns fresh defaults here, so a member a test
    // replaced does not carry over to the next test.
    static Links links = defaultLinks();
    return links;
}

// Parented to the watched widget, so it is destroyed along with it. The balloon is held through a
// QPointer, so a balloon deleted first is simply skipped.
class ExitWatch : public QObject {
public:
    ExitWatch(QWidget* w, BalloonHint* balloon)
        : QObject(w)
        , m_balloon(balloon)
    {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut && m_balloon)
            m_balloon->HideHint();
        // The focus-out is passed on, not consumed, so the widget's own handling still runs.
        return QObject::eventFilter(watched, e);
    }

private:
    QPointer<BalloonHint> m_balloon;
};

} // namespace

void SetupPageGrid(TzyGrid* g, int cols, int rows, int defaultColWidth, int gutterKind, int gutterWidth)
{
    g->setColCount(cols);
    g->setRowCount(rows);
    g->setDefaultColWidth(defaultColWidth);
    g->setDefaultRowHeight(24);
    g->setHeaderHeight(21);
    g->setGutterKind(TGutterKind(gutterKind));
    g->setGutterWidth(gutterWidth);
    g->setMoveDown(false);
    g->setMoveWrap(mwGrid);
    g->setOptions(goAutoSizeLastCol | goResizeCol | goAutoSizeCol);
    g->setUnUsedColor(zyColor::clBtnFace());
    g->setShowPopUp(true);
    g->setPopUpCutText(QStringLiteral("Cut"));
    g->setPopUpCopyText(QStringLiteral("Copy"));
    g->setPopUpPasteText(QStringLiteral("Paste"));
    g->setPopUpClearText(QStringLiteral("Clear"));
    g->setGutterImagePicture(Artwork::IL_Main_2221(Artwork::IndicatorWarning));
}

QPushButton* InGridButton(QWidget* parent, const char* name)
{
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedWidth(26);
    b->setFocusPolicy(Qt::NoFocus);
    b->hide();
    return b;
}

void KeepColumnsInView(TzyGrid* grid, int lastCol)
{
    grid->AutoSizeGutter(true);
    // Frames on both sides. Example: gutter 30, frame 1, and two columns whose minimums are 40 and
    // 60 with a grid minimum of 60 give 30 + 2 + 60 + 60 = 152.
    int need = grid->GutterWidth() + 2 * grid->frameWidth();
    for (int c = 1; c <= lastCol; ++c)
        need += std::max(grid->getColMinWidths(c), grid->GridColMinWidth());
    if (grid->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        need += grid->verticalScrollBar()->sizeHint().width();
    grid->setMinimumWidth(need);
}

// The member pointer picks which preference the button controls. It is saved at once, and the
// columns are resized only when the button is down.
void AutoSizeClick(TzyGrid* grid, QToolButton* button, void (TzyUP::*store)(bool))
{
    (UP.get()->*store)(button->isChecked());
    UP->Save();
    if (button->isChecked())
        grid->AutoSizeCols(true);
}

// A column width set by hand releases the button and stores false.
void UserColWidthChanged(QToolButton* button, void (TzyUP::*store)(bool))
{
    button->setChecked(false);
    (UP.get()->*store)(false);
    UP->Save();
}

void HideBalloonOnExit(QWidget* w, BalloonHint* balloon) { new ExitWatch(w, balloon); }

Links& PageLinks() { return storage(); }
void ResetPageLinks() { storage() = defaultLinks(); }

QPoint CellAnchor(TzyGrid* grid, const QWidget* button)
{
    // The cell's rectangle in grid coordinates is converted to the viewport's client coordinates
    // before the screen mapping.
    const GridRect r = grid->GridToClient(grid->CellRect(grid->Col(), grid->Row()));
    // Below the row: the first pixel under the cell. Right of the in-grid
    // button, which the grid stands at the cell's right edge when it shows it.
    const int y = ScreenPointOf(grid->viewport(), QPoint(0, r.B)).y();
    // With the button shown, x is 4 pixels past its right edge; otherwise it is 4 pixels past the
    // cell's right edge.
    const int x = button && button->isVisible() ? ScreenPointOf(button, QPoint(button->width() + 4, 0)).x()
                                                : ScreenPointOf(grid->viewport(), QPoint(r.R + 4, 0)).x();
    return {x, y};
}

namespace {

// The grid gives the caret's rectangle on the screen; the frame's length
// check takes it in the viewport's coordinates.
void warnMaxLength(TUF_Main& f, TzyGrid* grid, QChar& key, const QRect& rectCell, bool& allowed, int maxLength)
{
    // Only the corner is mapped; the size carries over unchanged.
    const QRect local(grid->viewport()->mapFromGlobal(rectCell.topLeft()), rectCell.size());
    f.WarnMaxLengthSG(grid, key, maxLength, local, allowed);
}

} // namespace

void TextKey(TUF_Main& f, TzyGrid* grid, QChar& key, const QRect& rectCell, bool& allowed, const QString& buffer,
             int maxLength)
{
    // With an empty buffer there is no length check at all.
    if (!buffer.isEmpty())
        warnMaxLength(f, grid, key, rectCell, allowed, maxLength);
}

void TaskFldKey(TUF_Main& f, TzyGrid* grid, QChar& key, const QRect& rectCell, bool& allowed,
                const QString& buffer, int labelId)
{
    if (!buffer.isEmpty()) {
        // A task field holds at most 3 characters. If the length check nulled the key, the column
        // filter is not run.
        warnMaxLength(f, grid, key, rectCell, allowed, 3);
        if (key.isNull())
            return;
    }
    const TaskFieldRules::KeyVerdict v = TaskFieldRules::FilterColumnKey(key);
    // The verdict's key replaces the typed one, even when the key is refused.
    key = v.key;
    if (v.allowed)
        return;
    // On refusal the balloon at the cell names the field and the last column that the data source
    // file allows.
    allowed = false;
    const QString file = ActiveSD().SCF.GetDataSourceFile();
    f.BH_Main->ShowHint(rectCell,
                        TaskFieldRules::RefusedKeyBalloon(UIT(labelId), TaskFieldRules::LastColumn(file)));
}

void UpdateDescriptions(TzyGrid* grid, int taskFldCol, int descCol, const QString (&ids)[3])
{
    TzySD& sd = ActiveSD();
    Links& links = PageLinks();
    // With no field list loaded and a failed check, the function returns before any message is
    // shown.
    if (!sd.getFL_Loaded() && links.TaskFieldChecksFail())
        return;
    QStringList taskFlds;
    for (int r = 1; r <= grid->RowCount(); ++r)
        taskFlds << grid->getCells(taskFldCol, r);
    // The confirmation is asked only when at least one row names a task field.
    if (!TaskFieldRules::AnyTaskField(taskFlds)) {
        StdDlg::ShowMsg1(StdDlg::Warning, ids[0], {UIT(1137), QString(), UIT(1138)}, UIT(949), UIT(289),
                         StdDlg::mrClose, StdDlg::glClose);
        return;
    }
    if (StdDlg::ShowMsg2(StdDlg::Question, ids[1], {UIT(1042), QString(), UIT(1043)}, UIT(950), UIT(294),
                         StdDlg::mrYes, StdDlg::glYes, UIT(951), UIT(291), StdDlg::mrNo, StdDlg::glNo)
        == StdDlg::mrNo)
        return;
    // The list is extracted only when it is not loaded yet; a failed extraction leaves the grid
    // untouched.
    if (!sd.getFL_Loaded() && !links.ExtractTaskFields())
        return;
    TaskFieldRules::FieldList header;
    for (int i = 1; i <= sd.getFL_Count(); ++i)
        header.append({sd.getFL_TaskFld(i), sd.getFL_TaskFldDesc(i)});
    // The column limit comes from the model limits for the trimmed data source file name.
    const int maxCols = Model::LimitsFor(Utils::Trim(sd.SCF.GetDataSourceFile())).maxCols;
    const TaskFieldRules::DescUpdate u = TaskFieldRules::UpdateDescriptions(taskFlds, header, maxCols);
    // Grid rows start at 1 and descriptions at 0, so row r takes description r - 1.
    for (int r = 1; r <= grid->RowCount(); ++r)
        grid->setCells(descCol, r, u.descriptions.value(r - 1));
    StdDlg::ShowMsg1(StdDlg::Information, ids[2], TaskFieldRules::DescReportLines(u.counters), UIT(952), UIT(289),
                     StdDlg::mrClose, StdDlg::glClose);
    // Focus returns to the grid only when it is enabled.
    if (grid->Enabled())
        grid->setFocus();
}

} // namespace MainTaskFld
