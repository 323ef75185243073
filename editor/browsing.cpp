// The grid's keyboard and mouse outside the editors: the seek by typing, Enter and Esc in
// browse mode, the start of an edit in update mode, double clicks, mouse releases and
// the events that report a change of the current cell.
#include "VarnexEditUni.h"

#include "grid.h"
#include "gridsorter.h"
#include "libroutines.h"
#include "system.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <algorithm>
#include <optional>

namespace {

constexpr int KeyBackspace = 8, KeyEnter = 13, KeyEsc = 27, KeySpace = 32, KeyDelete = 46;
constexpr int KeyArrowLeft = 37, KeyArrowUp = 38, KeyArrowRight = 39, KeyArrowDown = 40;
constexpr int KeyPageUp = 33, KeyPageDown = 34, KeyEnd = 35, KeyHome = 36;
constexpr int ShiftMask = 1, CtrlMask = 2, AltMask = 4;

// The next shown data row from `row` on in the direction of step; -1 when there is none.
int visibleRowFrom(const FlexGrid &grid, int row, int step)
{
    for (int r = row + step; r >= grid.FixedRows() && r < grid.Rows(); r += step)
        if (!grid.RowHidden(r))
            return r;
    return -1;
}

struct Cell {
    int row;
    int col;
};

// Where a moving key takes the cursor from the current cell: deleted rows and hidden
// columns (the key column among them) are stepped over, which the grid itself would land
// on. None for a key that moves nothing; a row or column of -1 where there is none.
std::optional<Cell> cellAfterKey(const FlexGrid &grid, int key, bool ctrl)
{
    const int row = grid.Row();
    const int col = grid.Col();
    // The first and the last shown column of a row, in the direction of step.
    const auto shownColumn = [&grid](int from, int step) {
        for (int c = from; c >= grid.FixedCols() && c < grid.Cols(); c += step)
            if (grid.ColWidth(c) >= 1)
                return c;
        return -1;
    };
    // A shown row at or beyond target in the direction of step, else the nearest one back.
    const auto shownRow = [&grid](int target, int step) {
        target = std::clamp(target, grid.FixedRows(), grid.Rows() - 1);
        if (!grid.RowHidden(target))
            return target;
        const int beyond = visibleRowFrom(grid, target, step);
        return beyond > 0 ? beyond : visibleRowFrom(grid, target, -step);
    };
    switch (key) {
    case KeyArrowUp:
    case KeyArrowDown:
        return Cell{visibleRowFrom(grid, row, key == KeyArrowUp ? -1 : 1), col};
    case KeyArrowLeft:
    case KeyArrowRight: {
        const int step = key == KeyArrowLeft ? -1 : 1;
        return Cell{row, shownColumn(col + step, step)};
    }
    case KeyPageUp:
    case KeyPageDown: {
        // A page is the span of the rows the view shows, as the grid counts it.
        int first = -1, last = -1;
        for (int r = grid.TopRow(); r < grid.Rows(); ++r) {
            if (grid.RowHidden(r))
                continue;
            if (!grid.RowIsVisible(r))
                break;
            if (first < 0)
                first = r;
            last = r;
        }
        const int page = std::max(1, last - first);
        const int step = key == KeyPageUp ? -1 : 1;
        return Cell{shownRow(row + step * page, step), col};
    }
    case KeyHome:
    case KeyEnd: {
        const int step = key == KeyHome ? 1 : -1;
        const int nextCol = shownColumn(step > 0 ? grid.FixedCols() : grid.Cols() - 1, step);
        return Cell{ctrl ? shownRow(step > 0 ? grid.FixedRows() : grid.Rows() - 1, step) : row, nextCol};
    }
    default:
        return std::nullopt;
    }
}

}  // namespace

void VarnexEditUni::connectGrid()
{
    connect(flg, &FlexGrid::KeyPress, this, [this](int &KeyAscii) { gridKeyTyped(char32_t(KeyAscii)); });
    connect(flg, &FlexGrid::KeyDown, this, &VarnexEditUni::gridKeyDown);
    connect(flg, &FlexGrid::DblClick, this, &VarnexEditUni::flg_DblClick);
    connect(flg, &FlexGrid::Click, this, &VarnexEditUni::gridClick);
    connect(flg, &FlexGrid::MouseUp, this, &VarnexEditUni::gridMouseUp);
    connect(flg, &FlexGrid::MouseDown, this, &VarnexEditUni::gridMouseDown);
    connect(flg, &FlexGrid::ContextMenuKey, this, &VarnexEditUni::gridContextMenuKey);
    // The marked cells take the control's colour from the start, not the system's until
    // the marking first changes.
    flg->setBackColorSel(0xC0C000);
    connect(flg, &FlexGrid::SelChange, this, [this] { flg->setBackColorSel(0xC0C000); });
    connect(flg, &FlexGrid::RowColChange, this, &VarnexEditUni::gridRowColChange);
    connect(flg, &FlexGrid::EnterCell, this, &VarnexEditUni::gridEnterCell);
    connect(flg, &FlexGrid::GotFocus, this, &VarnexEditUni::flg_GotFocus);
    connect(flg, &FlexGrid::LeaveCell, this, &VarnexEditUni::flg_LeaveCell);
    connect(flg, &FlexGrid::Scroll, this, [this] { CommitCellEdit(); });
    flg->view()->installEventFilter(this);
    txtEdit->installEventFilter(this);
    cmbEdit->installEventFilter(this);
    if (cmbEdit->lineEdit())
        cmbEdit->lineEdit()->installEventFilter(this);
}

int VarnexEditUni::shownColumnFrom(int col) const
{
    for (int c = std::max(col, 0); c < flg->Cols(); ++c)
        if (flg->ColWidth(c) >= 1)
            return c;
    return std::max(col, 0);
}

void VarnexEditUni::moveQuietly(int row, int col)
{
    {
        const QuietMoves quiet(m_report);
        flg->setRow(row);
        flg->setCol(col);
    }
    m_report.row = flg->Row();
    m_report.col = flg->Col();
}

void VarnexEditUni::moveCell(int row, int col)
{
    // One move, reported once, however many steps the grid takes for it.
    m_report.held = true;
    flg->setRow(row);
    flg->setCol(col);
    m_report.held = false;
    gridRowColChange();
    flg->ScrollIntoView(row, col);
}

void VarnexEditUni::moveToNextCell()
{
    const int row = flg->Row();
    const int col = flg->Col();
    for (int c = col + 1; c < flg->Cols(); ++c) {
        if (flg->ColWidth(c) >= 1) {
            moveCell(row, c);
            return;
        }
    }
    const int next = visibleRowFrom(*flg, row, 1);
    if (next > 0)
        moveCell(next, shownColumnFrom(m_FirstCol));
}

void VarnexEditUni::moveRowBy(int step)
{
    const int next = visibleRowFrom(*flg, flg->Row(), step);
    if (next > 0)
        moveCell(next, flg->Col());
}

// --- keys ---

void VarnexEditUni::flg_KeyPress(qint16 &KeyAscii)
{
    // A 16-bit key code above 0x7FFF arrives negative.
    gridKeyTyped(char32_t(quint16(KeyAscii)));
}

void VarnexEditUni::gridKeyTyped(char32_t KeyAscii)
{
    if (KeyAscii == KeyEsc) {
        if (m_Edited == 2)
            Q_EMIT Konec();
        return;
    }
    const int row = flg->Row();
    if (row == 0 || row >= flg->Rows() || rowHidden(row))
        return;
    const int col = flg->Col();
    // In update mode a hidden column (the key column) takes no editor: one there could
    // never be seen nor committed. The key moves on as from a column that cannot be edited.
    if (!isEditable(col) || (m_Edited == 1 && flg->ColWidth(col) < 1)) {
        flg->view()->setFocus();
        QCoreApplication::processEvents();
        moveToNextCell();
        return;
    }
    if (m_Edited == 1) {
        if (typeLetter(col) == QLatin1String("Z")) {
            if (KeyAscii == KeySpace)
                toggleCheck();
            else
                sys::Beep(0, 0);
        } else {
            StartCellEdit(isCodeListColumn(col) ? static_cast<QWidget *>(cmbEdit) : static_cast<QWidget *>(txtEdit),
                          KeyAscii);
        }
        return;
    }
    if (m_Edited != 2)
        return;
    const QString seek = lblSeek->text();
    if (KeyAscii == KeyEnter) {
        if (seek.isEmpty()) {
            Q_EMIT Vyber();
        } else {
            seekInSortColumn();
            lblSeek->hide();
        }
    } else if (KeyAscii == KeyBackspace) {
        if (!seek.trimmed().isEmpty()) {
            lblSeek->show();
            // The last character goes whole, both halves of a surrogate pair.
            lblSeek->setText(tabulix::LeftWhole(seek, seek.size() - 1));
        }
    } else {
        lblSeek->setText(seek + QString::fromUcs4(&KeyAscii, 1));
        lblSeek->show();
        // A seek longer than its place widens it; the filter text moves on.
        placeStrip();
    }
}

void VarnexEditUni::seekInSortColumn()
{
    const QString seek = lblSeek->text();
    const int col = m_sorter->column();
    flg->setRedraw(false);
    if (col >= 0 && col < flg->Cols()) {
        for (int r = 1; r < flg->Rows(); ++r) {
            // A deleted row is no answer: the cursor never lands on a row it cannot show.
            if (rowHidden(r))
                continue;
            if (flg->TextMatrix(r, col).left(seek.size()).compare(seek, Qt::CaseInsensitive) == 0) {
                const int c = flg->ColWidth(flg->Col()) >= 1 ? flg->Col() : shownColumnFrom(m_FirstCol);
                moveCell(r, c);
                QCoreApplication::processEvents();
                break;
            }
        }
    }
    sys::Beep(0, 0);
    lblSeek->setText(QString());
    flg->setRedraw(true);
}

void VarnexEditUni::gridKeyDown(int &KeyCode, int &Shift)
{
    if (m_Edited == 1 && KeyCode == KeyDelete) {
        Delete();
        return;
    }
    // F4 or Alt+Down on a code-list cell opens its box with the list down.
    constexpr int KeyF4 = 115;
    if (m_Edited == 1 && ((KeyCode == KeyF4 && Shift == 0) || (KeyCode == KeyArrowDown && Shift == AltMask))) {
        const int row = flg->Row();
        const int col = flg->Col();
        if (row >= flg->FixedRows() && row < flg->Rows() && !rowHidden(row) && isEditable(col)
            && isCodeListColumn(col) && flg->ColWidth(col) >= 1) {
            KeyCode = 0;
            StartCellEdit(cmbEdit, KeySpace);
            if (editOpen(true))
                cmbEdit->showPopup();
            return;
        }
    }
    if (flg->Rows() <= flg->FixedRows() || (Shift & AltMask) != 0)
        return;
    // Shift+Up and Shift+Down extend the marked rows, in every mode that marks rows, to
    // the next row shown: a deleted row takes no step of its own. The cursor stays.
    if ((Shift & ShiftMask) != 0) {
        if ((Shift & CtrlMask) != 0 || (KeyCode != KeyArrowUp && KeyCode != KeyArrowDown))
            return;
        const int next = visibleRowFrom(*flg, flg->RowSel(), KeyCode == KeyArrowUp ? -1 : 1);
        KeyCode = 0;
        if (next > 0) {
            flg->setRowSel(next);
            flg->ScrollIntoView(next, flg->ColSel());
        }
        return;
    }
    // The moving keys step over deleted rows and hidden columns; Shift with the other
    // keys extends the marked range as the grid does.
    const int row = flg->Row();
    const int col = flg->Col();
    const std::optional<Cell> next = cellAfterKey(*flg, KeyCode, (Shift & CtrlMask) != 0);
    if (!next)
        return;
    KeyCode = 0;
    if (next->row > 0 && next->col >= 0 && (next->row != row || next->col != col))
        moveCell(next->row, next->col);
    else
        flg->ScrollIntoView(row, col);
}

// --- mouse ---

void VarnexEditUni::flg_DblClick()
{
    if (m_Edited == 2) {
        const int r = flg->MouseRow();
        if (r >= 1 && r < flg->Rows() && !rowHidden(r))
            Q_EMIT DblClick();
        return;
    }
    if (m_Edited != 1)
        return;
    const int row = flg->Row();
    const int col = flg->Col();
    if (flg->MouseRow() == 0 || row == 0 || rowHidden(row) || !m_Atributy.Exists() || col > m_Atributy.UBound()
        || !isEditable(col))
        return;
    if (typeLetter(col) == QLatin1String("Z"))
        toggleCheck();
    else
        StartCellEdit(isCodeListColumn(col) ? static_cast<QWidget *>(cmbEdit) : static_cast<QWidget *>(txtEdit),
                      KeySpace);
}

void VarnexEditUni::gridMouseUp(int Button, int Shift, float x, float y)
{
    const int rows = flg->Rows();
    // Sizing a column by its header's border leaves the current cell where it was.
    if (rows > flg->FixedRows() && Button == 1 && flg->MouseRow() == 0 && !flg->MouseSized()) {
        const int first = visibleRowFrom(*flg, 0, 1) > 0 ? visibleRowFrom(*flg, 0, 1) : flg->FixedRows();
        const int col = flg->MouseCol() < flg->FixedCols() ? flg->FixedCols() : flg->Col();
        if (col < flg->Cols())
            moveCell(first, col);
    }
    if (Button == 2 && flg->MouseRow() >= 0 && flg->MouseRow() <= rows - 1)
        moveCell(flg->MouseRow(), flg->Col());
    qint16 button = qint16(Button);
    qint16 shift = qint16(Shift);
    Q_EMIT MouseUp(button, shift, x, y);
}

// --- the current cell ---

void VarnexEditUni::gridRowColChange()
{
    if (m_report.held)
        return;
    const int row = flg->Row();
    const int col = flg->Col();
    if (m_report.quiet > 0) {
        m_report.row = row;
        m_report.col = col;
        return;
    }
    if (row == m_report.row && col == m_report.col)
        return;
    const bool rowChanged = row != m_report.row;
    const bool colChanged = col != m_report.col;
    m_report.row = row;
    m_report.col = col;
    if (rowChanged && colChanged)
        Q_EMIT RowColChange();
    if (rowChanged)
        Q_EMIT RowChange();
    if (colChanged)
        Q_EMIT ColChange();
    if (m_Edited == 2)
        applyBrowseSelectionMode();
}

void VarnexEditUni::applyBrowseSelectionMode()
{
    int sum = 0;
    for (int c = 0; c < flg->Cols(); ++c)
        sum += flg->ColWidth(c);
    const bool fits = flg->width() * sys::TwipsPerPixel - 270 >= sum;
    const bool singleByHost = m_fillStyleByHost && flg->FillStyle() != flex::FillRepeat;
    flg->setSelectionMode(fits && !singleByHost ? flex::SelectionByRow : flex::SelectionFree);
}

void VarnexEditUni::gridEnterCell()
{
    if (m_Edited != 1)
        return;
    flg->setFocusRect(isEditable(flg->Col()) ? flex::FocusHeavy : flex::FocusNone);
}

void VarnexEditUni::flg_GotFocus()
{
    CommitCellEdit();
}

void VarnexEditUni::flg_LeaveCell()
{
    CommitCellEdit();
}
