// TzyGrid: type-over editing, the F2 editor and the editor controls shown
// over the current cell.
#include "zyGrid.h"
#include "zyReadable.h"

#include "Utils.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

// ---- editor controls -----------------------------------------------------------------

void TzyGrid::ShowCellEditor(int col, int row)
{
    // A disabled grid shows no editor control at all.
    if (!m_enabled)
        return;
    // A true result from CheckIndex ends the call. The column is checked against 0..m_colCount and
    // the row against 0..m_rowCount.
    if (Utils::CheckIndex(col, 0, m_colCount, QStringLiteral("zyGrid.ShowCellEditor"))
        || Utils::CheckIndex(row, 0, m_rowCount, QStringLiteral("zyGrid.ShowCellEditor")))
        return;
    Cell& x = cell(col, row);
    // Plain cells have no control to place.
    if (x.editor == ceNormal)
        return;
    const GridRect cr = GridToClient(CellRect(col, row));
    // When the cell is scrolled out of the visible cell area, every editor except the current
    // cell's is hidden. Then this cell's own control is hidden too.
    if (!cr.meets(m_visibleCellRect)) {
        HideCellEditors(false);
        HideCellEditor(col, row);
        return;
    }
    const int L = cr.L, T = cr.T, R = cr.R, B = cr.B;
    QWidget* w = x.editorControl;
    if (!w)
        return;
    // Controls of the form sit in the grid's parent: place them by the
    // client area's position there.
    QPoint g(0, 0);
    // The tool button (ceSBtn) is placed in viewport coordinates with no offset. Every other
    // control is shifted by g into its parent's coordinates.
    if (x.editor != ceSBtn && w->parentWidget())
        g = w->parentWidget()->mapFromGlobal(viewport()->mapToGlobal(QPoint(0, 0)));
    const int W = w->width(), H = w->height();
    switch (x.editor) {
    case ceBtn:
    case ceBBtn:
        if (qobject_cast<QPushButton*>(w)) {
            // The button is aligned to the cell's right edge, and ceBtn sits one pixel further
            // left. Example: R=200, W=20, ceBtn gives x = g.x()+179, with top T+4 and height
            // B-T-4.
            w->setGeometry(g.x() + R - (x.editor == ceBtn ? 1 : 0) - W, g.y() + T + 4, W, B - T - 4);
            w->show();
            w->raise();
        }
        break;
    case ceDD:
    case ceDDL: {
        auto* cb = qobject_cast<QComboBox*>(w);
        // A read-only cell never gets its drop-down shown.
        if (!cb || x.readOnly)
            break;
        const bool dd = x.editor == ceDD;
        // ceDD is an editable combo that takes the cell text as edit text. ceDDL only picks from
        // its items.
        cb->setEditable(dd);
        int top = g.y() + T + 3;
        // Example with T=10, B=40, H=20 and vaCenter: a ceDDL goes to g.y()+10+(40-20-10)/2+3 =
        // g.y()+18. A ceDD goes three pixels higher.
        if (x.verAlign == vaCenter)
            top = g.y() + T + (B - H - T) / 2 + (dd ? 0 : 3);
        else if (x.verAlign == vaBottom)
            top = g.y() + B - H;
        cb->setGeometry(g.x() + L + (dd ? 3 : 5), top, R - L - 5, H);
        if (dd) {
            cb->setEditText(x.text);
        } else {
            // The list first falls back to item 0. An empty cell then takes that item's text and
            // index.
            if (cb->count() > 0)
                cb->setCurrentIndex(0);
            if (x.text.isEmpty()) {
                x.text = cb->currentText();
                x.ddlItemIndex = cb->currentIndex();
            }
            // Matching ignores surrounding spaces and ASCII case, so " abc" selects the item
            // "ABC". If nothing matches, the combo shows item 0 while x.text and ddlItemIndex keep
            // their values.
            const QString want = Utils::AsciiUpper(Utils::Trim(x.text));
            for (int i = 0; i < cb->count(); ++i)
                if (Utils::AsciiUpper(Utils::Trim(cb->itemText(i))) == want) {
                    cb->setCurrentIndex(i);
                    x.ddlItemIndex = i;
                    break;
                }
        }
        cb->show();
        cb->raise();
        // Only combos set editorVisible. PaintCell then fills the cell with the button face and
        // draws no text under the control.
        x.editorVisible = true;
        if (cb->lineEdit())
            cb->lineEdit()->selectAll();
        if (cb->isEnabled())
            cb->setFocus();
        break;
    }
    case ceSBtn:
        if (auto* sb = qobject_cast<QToolButton*>(w)) {
            sb->setChecked(x.sBtnDown);
            // The tool button is inset two pixels from the cell's right, top and bottom edges.
            sb->setGeometry(R - 2 - W, T + 2, W, B - T - 4);
            sb->show();
            sb->raise();
        }
        break;
    default:
        break;
    }
}

void TzyGrid::HideCellEditor(int col, int row)
{
    Cell& x = cell(col, row);
    QWidget* w = x.editorControl;
    if (!w)
        return;
    // Buttons are only hidden. A combo also clears editorVisible, so the cell's text is painted
    // again.
    if (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w)) {
        w->hide();
    } else if (qobject_cast<QComboBox*>(w)) {
        w->hide();
        x.editorVisible = false;
    }
}

void TzyGrid::HideCellEditors(bool all)
{
    // Index 0 (the fixed header row and gutter column) is included. The loops are also bounded by
    // the sizes actually held in m_cells.
    for (int c = 0; c <= m_colCount && c < int(m_cells.size()); ++c) {
        auto& column = m_cells[c];
        for (int r = 0; r <= m_rowCount && r < int(column.size()); ++r) {
            if (column[r].editor == ceNormal || !column[r].editorControl)
                continue;
            // With all false, the current cell keeps its editor.
            if (!all && c == m_col && r == m_row)
                continue;
            HideCellEditor(c, r);
        }
    }
}

bool TzyGrid::ColHasEditors(int col) const
{
    // Starts at row 1, so the header row is never counted. RowHasEditors likewise starts at column
    // 1.
    for (int r = 1; r <= m_rowCount; ++r)
        if (cell(col, r).editor != ceNormal)
            return true;
    return false;
}

bool TzyGrid::RowHasEditors(int row) const
{
    for (int c = 1; c <= m_colCount; ++c)
        if (cell(c, row).editor != ceNormal)
            return true;
    return false;
}

// ---- type-over -------------------------------------------------------------------------

void TzyGrid::RepaintCellText(int col, int row, QPoint& caret, bool typing)
{
    // The caret stays at (-1,-1) when nothing is measured.
    caret = QPoint(-1, -1);
    const Cell& x = cell(col, row);
    // A cell covered by another cell's merge has no text of its own to draw.
    if (x.merged == cmsMerged)
        return;
    const GridRect R = GridToClient(blockRect(col, row));
    if (!R.meets(m_visibleCellRect))
        return;
    // This is the same 4/2-pixel inset that paintCellBody uses, so the caret lines up with the
    // painted text.
    const GridRect inner{R.L + 4, R.T + 2, R.R - 4, R.B - 2};
    const QString text = x.editorVisible ? QString() : x.text;
    // With a null painter, DrawCellText only computes the caret position. The actual drawing
    // happens on the repaint requested below.
    caret = DrawCellText(nullptr, typing, inner, text, CalcTextWidth(text, col, row), col, row);
    invalidateRect(R);
}

void TzyGrid::EndTyping()
{
    // Cells are repainted only when a caret was on screen to remove.
    if (m_caretShown)
        InvalidateCells();
    m_caretShown = false;
    m_typing = false;
    // Ending type-over also closes any open F2 editor.
    if (m_f2Editor)
        m_f2Editor->CloseEditor();
}

void TzyGrid::BeginTyping()
{
    m_caretShown = true;
    m_typing = true;
    InvalidateCells();
}

bool TzyGrid::KeyPress(QChar key)
{
    // Type-over needs at least one data cell, and the current cell must be a data cell.
    if (!m_enabled || m_colCount < 1 || m_rowCount < 1 || m_col < 1 || m_row < 1)
        return false;
    if (cell(m_col, m_row).readOnly)
        return false;
    const ushort code = key.unicode();
    // Writes the buffer into the cell and brings the cell into view. It then measures where the
    // caret ends, and BeginTyping sets the flags and repaints.
    auto typeOn = [this] {
        InternalSetCell(m_col, m_row, m_typeBuffer, true);
        ScrollInView(m_col, m_row);
        QPoint caret;
        RepaintCellText(m_col, m_row, caret, true);
        m_caretPos = caret;
        BeginTyping();
    };
    if (code == 8) {
        // The cell's text is saved on the first keystroke only, so Escape can restore it.
        if (m_typeBuffer.isEmpty() && m_savedText.isEmpty())
            m_savedText = cell(m_col, m_row).text;
        EndTyping();
        // EndTyping clears m_typing, so it is set again before the buffer changes.
        m_typing = true;
        // chop on an empty buffer does nothing, and the empty buffer is still written, which
        // clears the cell.
        m_typeBuffer.chop(1);
        typeOn();
        return true;
    }
    if (code == 27) {
        // Escape is passed on unless type-over is active. When it is, the saved text goes back
        // into the cell.
        if (!m_caretShown)
            return false;
        EndTyping();
        InternalSetCell(m_col, m_row, m_savedText, true);
        CurrentCellChanged(m_col, m_row);
        return true;
    }
    // Control characters type nothing (X11 gives the Delete key U+007F).
    if (code < 32 || code == 127 || code > 255)
        return false;
    if (m_typeBuffer.isEmpty() && m_savedText.isEmpty())
        m_savedText = cell(m_col, m_row).text;
    bool allowed = true;
    const GridRect cr = GridToClient(CellRect(m_col, m_row));
    // The caret's screen position is used, falling back to the cell's left edge when no caret is
    // known. The rectangle handed to OnFilterChar is the row height tall and ends at the cell
    // bottom.
    const QPoint s = viewport()->mapToGlobal(QPoint(m_caretPos.x() >= 0 ? m_caretPos.x() : cr.L, cr.B));
    QChar k = key;
    emit OnFilterChar(m_col, m_row, k, QRect(QPoint(s.x(), s.y() - m_rows[m_row].height), QSize(0, m_rows[m_row].height)),
                      allowed, m_typeBuffer);
    const Cell& x = cell(m_col, m_row);
    // Example: maxLength 3 with cell text "abc" and a non-empty buffer refuses a further
    // character. The first character is always taken, because it replaces the old text.
    if (!m_typeBuffer.isEmpty() && x.text.size() == x.maxLength)
        allowed = false;
    // A refused character still counts as handled, so the key goes no further.
    if (!allowed)
        return true;
    EndTyping();
    m_typing = true;
    m_typeBuffer.append(k);
    typeOn();
    return true;
}

// ---- the F2 editor -------------------------------------------------------------------

TF2Editor::TF2Editor(TzyGrid* grid)
    : QLineEdit(grid->viewport())
    , Grid(grid)
{
    // The editor lives in the grid's viewport. It is parked off-screen and hidden until ShowAt
    // places it.
    setFrame(false);
    setGeometry(-200, -200, 0, 0);
    hide();
    // Every edit is written straight through to the target cell.
    connect(this, &QLineEdit::textChanged, this, &TF2Editor::Change);
}

void TF2Editor::SetAlignment(THorAlign value)
{
    if (value == EditAlign)
        return;
    EditAlign = value;
    setAlignment(value == haLeft ? Qt::AlignLeft : value == haCenter ? Qt::AlignHCenter : Qt::AlignRight);
}

void TF2Editor::Change(const QString& text)
{
    // Text is written only while the target is a data cell (both indexes at least 1).
    if (EditCol >= 1 && EditRow >= 1)
        Grid->InternalSetCell(EditCol, EditRow, text, true);
}

void TF2Editor::ShowAt(int col, int row)
{
    TzyGrid* g = Grid;
    g->InvalidateCells();
    // The type-over caret is hidden while the line edit has the text.
    g->m_caretShown = false;
    EditCol = col;
    EditRow = row;
    QPalette pal = palette();
    // The background is either the fixed F2 colour or the colour the cell is painted with. The
    // text colour is then made readable on that background.
    const QColor base = g->m_useF2EditorColor ? QColor(g->m_f2EditorColor) : g->GetCellPaintColor(col, row);
    pal.setColor(QPalette::Base, base);
    pal.setColor(QPalette::Text, zyReadable::Readable(g->palette().color(QPalette::Text), base, g->palette(), zyReadable::kText));
    setPalette(pal);
    // Alignment comes from the column, not from the cell.
    SetAlignment(g->m_cols[col].horAlign);
    // EditCol and EditRow are set before this call, so the textChanged signal it raises writes the
    // cell's own text back to the same cell.
    setText(g->cell(col, row).text);
    g->m_savedText = text();
    setFont(g->cellFont(col, row));
    const TzyGrid::Cell& x = g->cell(col, row);
    // For a covered cell, the palette and text are set but the editor is neither placed nor shown.
    if (x.merged == cmsMerged)
        return;
    GridRect R = g->GridToClient(g->blockRect(col, row));
    if (EditAlign == haRight)
        R.R += 1;
    const GridRect inner{R.L + 4, R.T + 2, R.R - 4, R.B - 2};
    int width = inner.R - inner.L;
    QWidget* w = x.editorControl;
    // A button editor keeps its own strip at the right, so the line edit is narrowed by the
    // button's width.
    if (w && ((x.editor == ceBtn || x.editor == ceBBtn) && qobject_cast<QPushButton*>(w)))
        width -= w->width();
    if (w && x.editor == ceSBtn && qobject_cast<QToolButton*>(w))
        width -= w->width();
    // The height is one line of text in the cell's font.
    const int h = g->CalcTextHeight(QStringLiteral("gM"), col, row);
    int top = inner.T - 1;
    if (x.verAlign == vaCenter)
        top = inner.T + (inner.B - inner.T - h) / 2;
    else if (x.verAlign == vaBottom)
        top = inner.B - h + 1;
    // A maxLength of 0 or less means 32767 characters.
    setMaxLength(x.maxLength > 0 ? x.maxLength : 32767);
    setGeometry(inner.L, top, std::max(0, width), h);
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

void TF2Editor::CloseEditor()
{
    if (isVisible()) {
        // Focus is handed back to the grid before hiding. Otherwise hiding the focused editor
        // would let Qt pass focus to some other widget.
        if (hasFocus())
            Grid->setFocus(Qt::OtherFocusReason);
        hide();
    }
    Grid->m_f2Editing = false;
    Grid->m_typing = false;
    Grid->InvalidateCells();
}

bool TF2Editor::KeyDown(int key, Qt::KeyboardModifiers mods)
{
    const bool shift = mods & Qt::ShiftModifier;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Tab and Enter leave for the next cell, with Shift for the previous one;
    // Enter also closes the editor.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || enter) {
        // Only Enter closes the editor here; Tab leaves it as it is.
        if (enter)
            CloseEditor();
        if (Grid->Enabled()) {
            Grid->setFocus(Qt::OtherFocusReason);
            if (key == Qt::Key_Backtab || shift)
                Grid->MovePrev();
            else
                Grid->MoveNext();
        }
        // Tab, Backtab and Enter are reported as handled even when the grid is disabled.
        return true;
    }
    if (key == Qt::Key_F2) {
        CloseEditor();
        if (Grid->Enabled())
            Grid->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

bool TF2Editor::event(QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Tab and Backtab are taken here because QWidget::event would otherwise use them to move
        // focus before keyPressEvent sees them.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            KeyDown(k->key(), k->modifiers());
            e->accept();
            return true;
        }
    } else if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        // Accepting the ShortcutOverride keeps these keys from firing shortcuts, so they reach
        // keyPressEvent instead.
        case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_F2: case Qt::Key_Escape:
        case Qt::Key_Tab: case Qt::Key_Backtab:
            e->accept();
            return true;
        default:
            break;
        }
    }
    return QLineEdit::event(e);
}

void TF2Editor::keyPressEvent(QKeyEvent* e)
{
    if (KeyDown(e->key(), e->modifiers())) {
        e->accept();
        return;
    }
    const QString t = e->text();
    if (e->key() == Qt::Key_Escape) {
        // setText raises textChanged, so the saved text is written back to the cell as well.
        setText(Grid->m_savedText);
        CloseEditor();
        Grid->m_savedText.clear();
        if (Grid->Enabled())
            Grid->setFocus(Qt::OtherFocusReason);
        e->accept();
        return;
    }
    // Only printable characters typed without Ctrl or Alt pass through OnFilterChar.
    if (t.size() == 1 && t.at(0).unicode() >= 32 && t.at(0).unicode() != 127
        && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        bool allowed = true;
        const GridRect R = Grid->GridToClient(Grid->CellRect(EditCol, EditRow));
        int x = R.L;
        // When the cursor is past the start, the caret's x position in the viewport is used
        // instead of the cell's left edge.
        if (cursorPosition() > 0)
            x = pos().x() + cursorRect().left();
        const QPoint s = Grid->viewport()->mapToGlobal(QPoint(x, R.B));
        const int h = Grid->m_rows[Grid->Row() >= 1 ? Grid->Row() : EditRow].height;
        QChar key = t.at(0);
        // With text selected the buffer is empty, because the keystroke replaces the selection.
        const QString buffer = hasSelectedText() ? QString() : text();
        emit Grid->OnFilterChar(EditCol, EditRow, key, QRect(QPoint(s.x(), s.y() - h), QSize(0, h)), allowed, buffer);
        if (!allowed) {
            e->accept();
            return;
        }
        // When the filter changed the character, a copy of the event carrying the new text is
        // passed to QLineEdit instead of the original.
        if (key != t.at(0)) {
            QKeyEvent changed(e->type(), e->key(), e->modifiers(), QString(key));
            QLineEdit::keyPressEvent(&changed);
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void TF2Editor::focusOutEvent(QFocusEvent* e)
{
    // Losing focus ends the edit state but leaves the editor visible.
    QLineEdit::focusOutEvent(e);
    Grid->m_f2Editing = false;
    Grid->m_typing = false;
    Grid->InvalidateCells();
}
