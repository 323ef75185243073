/*
 * Implements FlexGrid as a QTableView over a GridModel, with two GridFixedPane widgets for the top
 * and left fixed bands and all its state kept in the State object d. Each property setter checks
 * its indices with checkRow/checkCol, which throw a VbError. It then changes the model, brings the
 * affected rows or columns into the view with syncRow/syncCol (or syncAllRows/syncAllCols) and
 * syncMargins, and ends with repaint. While Redraw is off, the model is deferred and view updates
 * stop. syncedRows and rowsNeedSync record which rows still need sizing; setRedraw(true) applies
 * them. Sizes are held in twips and converted through sys::toPixels/toTwips. Colors are BGR
 * integers, where a negative stored value means the palette color.
 */
#include "grid.h"

#include "gridstate.h"
#include "system.h"
#include "vberror.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace flex {

// The low byte is red, the next green, the third blue; for example, 0x0000FF gives pure red and
// 0xFF0000 pure blue. Bits above the third byte are ignored.
QColor bgrToColor(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// This is the inverse of bgrToColor, and alpha is dropped. For example, QColor(0, 128, 255) gives
// 0x00 | 0x8000 | 0xFF0000 = 0xFF8000.
int colorToBgr(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

// Maps the nine explicit codes to Qt flags. Any other code falls to the default: right-aligned
// when numeric, left-aligned otherwise, and always vertically centred.
Qt::Alignment alignmentFlags(int code, bool numeric)
{
    switch (code) {
    case AlignLeftTop: return Qt::AlignLeft | Qt::AlignTop;
    case AlignLeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
    case AlignLeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case AlignCenterTop: return Qt::AlignHCenter | Qt::AlignTop;
    case AlignCenterCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    case AlignCenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
    case AlignRightTop: return Qt::AlignRight | Qt::AlignTop;
    case AlignRightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case AlignRightBottom: return Qt::AlignRight | Qt::AlignBottom;
    default: return (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
}

} // namespace flex

namespace {

// Always throws, with the source "FlexGrid". Only ErrInvalidRow and ErrInvalidCol get their own
// text; any other number is reported as "Subscript out of range".
[[noreturn]] void gridError(int number)
{
    const char *text = number == flex::ErrInvalidRow ? "Invalid Row value"
        : number == flex::ErrInvalidCol              ? "Invalid Col value"
                                                     : "Subscript out of range";
    throw VbError(number, QStringLiteral("FlexGrid"), QString::fromLatin1(text));
}

} // namespace

// A valid row is 0..gridRows-1, so on a grid with no rows every index throws the given error
// number.
void FlexGrid::State::checkRow(int r, int err) const
{
    if (r < 0 || r >= model->gridRows())
        gridError(err);
}

void FlexGrid::State::checkCol(int c, int err) const
{
    if (c < 0 || c >= model->gridCols())
        gridError(err);
}

// The model and delegate must exist before the view is given them, and both panes take the view
// they draw beside. Focus is proxied to the view so keyboard input reaches the table.
FlexGrid::FlexGrid(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<State>())
{
    d->q = this;
    d->model = std::make_unique<GridModel>();
    d->delegate = std::make_unique<GridDelegate>(this);
    d->view = new GridView(this);
    d->view->setModel(d->model.get());
    d->view->setItemDelegate(d->delegate.get());
    d->topPane = new GridFixedPane(this, d->view);
    d->leftPane = new GridFixedPane(this, d->view);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->view);
    setFocusProxy(d->view);
    setFocusPolicy(Qt::StrongFocus);

    // Vertical scrolling moves the rows that the left fixed pane draws, so that pane is repainted;
    // horizontal scrolling does the same for the top pane. Both raise Scroll.
    connect(d->view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        d->leftPane->update();
        Q_EMIT Scroll();
    });
    connect(d->view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        d->topPane->update();
        Q_EMIT Scroll();
    });

    // A fresh grid as the old control came: 2 rows, 2 columns, one fixed of each.
    d->model->setGridCols(2);
    d->model->setGridRows(2);
    d->fixedRows = 1;
    d->fixedCols = 1;
    // The current cell and the selection end both start on (1,1), the first cell outside the fixed
    // bands.
    d->row = d->rowSel = 1;
    d->col = d->colSel = 1;
    // Default section sizes are held in twips and converted to pixels for the headers.
    d->view->verticalHeader()->setDefaultSectionSize(sys::toPixels(d->defaultRowHeight()));
    d->view->horizontalHeader()->setDefaultSectionSize(sys::toPixels(d->defaultColWidth));
    // Applies per-row and per-column sizes to the view once the counts and fixed bands are set.
    d->syncAllRows();
    d->syncAllCols();
}

FlexGrid::~FlexGrid()
{
    // The view goes before the model and delegate it points at.
    delete d->view;
    // changeEvent tests view for null, so a font change arriving during the rest of destruction
    // does nothing.
    d->view = nullptr;
}

QTableView *FlexGrid::view() const { return d->view; }
GridModel *FlexGrid::model() const { return d->model.get(); }

// --- Structure ---

int FlexGrid::Rows() const { return d->model->gridRows(); }

// Negative counts throw, and an unchanged count returns without touching anything.
void FlexGrid::setRows(int rows)
{
    if (rows < 0)
        gridError(flex::ErrSubscript);
    const int before = Rows();
    if (rows == before)
        return;
    d->model->setGridRows(rows);
    // Rows beyond the new count no longer exist, so they cannot count as synced.
    d->syncedRows = std::min(d->syncedRows, rows);
    // The sort buffer is released once the grid shrinks below a quarter of its capacity. For
    // example, with capacity 10000, shrinking to 2000 rows frees it.
    if (size_t(rows) < d->sortOrder.capacity() / 4)
        d->sortOrder = {};
    if (d->fixedRows > rows)
        d->fixedRows = rows;
    // New rows are sized at once only while drawing is on. syncedRows is extended only if it
    // already covered every previous row, so a gap of unsynced rows is never skipped.
    if (rows > before && d->redraw) {
        for (int r = before; r < rows; ++r)
            d->syncRow(r);
        if (d->syncedRows == before)
            d->syncedRows = rows;
    }
    // With 0 rows, both the selection end and the current row end at 0; Text() and the format
    // getters treat that as no cell.
    if (d->rowSel >= rows)
        d->rowSel = std::max(0, rows - 1);
    if (d->row >= rows)
        d->moveTo(std::max(0, rows - 1), d->col, true);
    d->syncMargins();
    d->repaint();
}

int FlexGrid::Cols() const { return d->model->gridCols(); }

// Unlike setRows, every new column is synced whether or not drawing is on.
void FlexGrid::setCols(int cols)
{
    if (cols < 0)
        gridError(flex::ErrSubscript);
    const int before = Cols();
    if (cols == before)
        return;
    d->model->setGridCols(cols);
    if (d->fixedCols > cols)
        d->fixedCols = cols;
    for (int c = before; c < cols; ++c)
        d->syncCol(c);
    if (d->colSel >= cols)
        d->colSel = std::max(0, cols - 1);
    if (d->col >= cols)
        d->moveTo(d->row, std::max(0, cols - 1), true);
    d->syncMargins();
    d->repaint();
}

int FlexGrid::FixedRows() const { return d->fixedRows; }

// The count may equal Rows, making every row fixed. Only rows whose band changed are resynced; for
// example, going from 1 to 3 resyncs rows 1 and 2, and rows the model has not yet published are
// skipped.
void FlexGrid::setFixedRows(int rows)
{
    if (rows < 0 || rows > Rows())
        gridError(flex::ErrSubscript);
    const int before = d->fixedRows;
    d->fixedRows = rows;
    for (int r = std::min(before, rows); r < std::max(before, rows) && r < d->model->publishedRows(); ++r)
        d->syncRow(r);
    d->syncMargins();
    d->repaint();
}

int FlexGrid::FixedCols() const { return d->fixedCols; }

void FlexGrid::setFixedCols(int cols)
{
    if (cols < 0 || cols > Cols())
        gridError(flex::ErrSubscript);
    const int before = d->fixedCols;
    d->fixedCols = cols;
    // Resyncs only the columns that moved between the fixed and scrolling bands.
    for (int c = std::min(before, cols); c < std::max(before, cols); ++c)
        d->syncCol(c);
    d->syncMargins();
    d->repaint();
}

// An index of -1 appends the row; otherwise the index must lie in 0..Rows, where Rows itself also
// appends.
void FlexGrid::AddItem(const QString &item, int index)
{
    const int rows = Rows();
    if (index == -1)
        index = rows;
    if (index < 0 || index > rows)
        gridError(flex::ErrSubscript);
    d->model->insertGridRow(index, item);
    // A row inserted inside the fixed band makes the band one row longer.
    if (index < d->fixedRows)
        ++d->fixedRows;
    if (index < d->syncedRows)
        ++d->syncedRows;   // the rows after it moved on with it
    // With drawing on, the new row is synced, and an append right after the synced rows extends
    // them. For example, with 5 synced rows, inserting at 5 makes syncedRows 6. With drawing off,
    // an insert among synced rows marks them for resync.
    if (d->redraw) {
        d->syncRow(index);
        if (index == d->syncedRows)
            ++d->syncedRows;
    } else if (index < d->syncedRows) {
        d->rowsNeedSync = true;
    }
    // The current cell stays on the row it was on.
    if (index <= d->row && d->row < rows)
        ++d->row;
    if (index <= d->rowSel && d->rowSel < rows)
        ++d->rowSel;
    if (index < d->fixedRows)
        d->syncMargins();
    d->repaint();
}

// Counters are adjusted in the same way as in AddItem, but in reverse.
void FlexGrid::RemoveItem(int index)
{
    d->checkRow(index);
    d->model->removeGridRow(index);
    if (index < d->syncedRows)
        --d->syncedRows;
    const int rows = Rows();
    const bool wasFixed = index < d->fixedRows;
    if (wasFixed)
        --d->fixedRows;
    // The selection end moves up when it lay below the removed row, or when it is now past the
    // end.
    if (d->rowSel > index || d->rowSel >= rows)
        d->rowSel = std::max(0, d->rowSel - 1);
    if (d->row > index)
        --d->row;
    if (d->row >= rows)
        d->moveTo(std::max(0, rows - 1), d->col, true);
    if (wasFixed)
        d->syncMargins();
    d->repaint();
}

// Only the model's cells are cleared; the row and column counts, the fixed bands and the current
// cell are not changed here.
void FlexGrid::Clear()
{
    d->model->clearCells();
    d->repaint();
}

void FlexGrid::ClearRow(int row)
{
    d->checkRow(row);
    d->model->clearRow(row);
    d->repaint();
}

// --- Current cell and selection ---

int FlexGrid::Row() const { return d->row; }

// An out-of-range row raises ErrInvalidRow rather than the subscript error. The column and the
// selection end are passed on unchanged.
void FlexGrid::setRow(int row)
{
    d->checkRow(row, flex::ErrInvalidRow);
    d->moveTo(row, d->col, false);
}

int FlexGrid::Col() const { return d->col; }

void FlexGrid::setCol(int col)
{
    d->checkCol(col, flex::ErrInvalidCol);
    d->moveTo(d->row, col, false);
}

int FlexGrid::RowSel() const { return d->rowSel; }

// Moves only the selection end; the current cell stays where it is.
void FlexGrid::setRowSel(int row)
{
    d->checkRow(row, flex::ErrInvalidRow);
    d->setSelection(row, d->colSel);
}

int FlexGrid::ColSel() const { return d->colSel; }

void FlexGrid::setColSel(int col)
{
    d->checkCol(col, flex::ErrInvalidCol);
    d->setSelection(d->rowSel, col);
}

int FlexGrid::TopRow() const { return d->firstVisibleRow(); }

// Rows waiting to be published are handed to the view first, so that a scroll position beyond them
// is reachable.
void FlexGrid::setTopRow(int row)
{
    d->checkRow(row);
    d->ensurePublished();
    // A fixed row clamps to the first scrolling row. If no scrolling row remains, the call does
    // nothing.
    if (row < d->fixedRows)
        row = d->fixedRows;
    if (row >= Rows())
        return;
    // Per-item scrolling counts the rows the view shows (fixed and hidden rows left out).
    QHeaderView *h = d->view->verticalHeader();
    // When the view hides no more rows than the fixed ones, the scroll value is simply the row
    // minus fixedRows; for example, row 10 with one fixed row scrolls to 9. Otherwise only the
    // shown rows before the target are counted.
    int value = row - d->fixedRows;
    if (h->hiddenSectionCount() > d->fixedRows) {   // hidden rows besides the fixed ones
        value = 0;
        for (int r = d->fixedRows; r < row; ++r)
            if (!h->isSectionHidden(r))
                ++value;
    }
    d->view->verticalScrollBar()->setValue(value);
}

int FlexGrid::LeftCol() const { return d->firstVisibleCol(); }

// Always counts the shown columns between the fixed band and the target, skipping hidden ones.
void FlexGrid::setLeftCol(int col)
{
    d->checkCol(col);
    if (col < d->fixedCols)
        col = d->fixedCols;
    if (col >= Cols())
        return;
    QHeaderView *h = d->view->horizontalHeader();
    int value = 0;
    for (int c = d->fixedCols; c < col; ++c)
        if (!h->isSectionHidden(c))
            ++value;
    d->view->horizontalScrollBar()->setValue(value);
}

// A fixed row is visible whenever its height is nonzero. A scrolling row must be published, have a
// height, and overlap the viewport below the fixed band. It is measured in the first scrolling
// column, or in column 0 when every column is fixed.
bool FlexGrid::RowIsVisible(int row) const
{
    d->checkRow(row);
    if (row < d->fixedRows)
        return d->rowPixels(row) > 0;
    if (row >= d->model->publishedRows() || d->rowPixels(row) == 0)
        return false;
    const QRect r = d->cellRect(row, d->fixedCols < Cols() ? d->fixedCols : 0);
    return r.top() < d->view->contentsRect().height() && r.bottom() >= d->fixedHeight();
}

// A column is visible when its left edge, shifted past the fixed band, lies before the right edge
// and its right edge lies past the fixed band.
bool FlexGrid::ColIsVisible(int col) const
{
    d->checkCol(col);
    if (col < d->fixedCols)
        return d->colPixels(col) > 0;
    if (d->colPixels(col) == 0)
        return false;
    const int x = d->fixedWidth() + d->view->columnViewportPosition(col);
    return x < d->view->contentsRect().width() && x + d->colPixels(col) > d->fixedWidth();
}

void FlexGrid::ScrollIntoView(int row, int col)
{
    d->checkRow(row);
    d->checkCol(col);
    // A scroll range that still waits for the event loop after a fill is settled first.
    d->ensurePublished();
    // Lays out the sections so their positions are current before the scroll target is worked out.
    d->view->doItemsLayout();
    d->scrollIntoView(row, col);
}

int FlexGrid::MouseRow() const { return d->mouseRow; }
int FlexGrid::MouseCol() const { return d->mouseCol; }
bool FlexGrid::MouseSized() const { return d->pressSized; }

// Returns the current cell's left edge in twips, measured after any pending rows are published.
int FlexGrid::CellLeft() const
{
    d->ensurePublished();
    return sys::toTwips(d->cellRect(d->row, d->col).left());
}

int FlexGrid::CellTop() const
{
    d->ensurePublished();
    return sys::toTwips(d->cellRect(d->row, d->col).top());
}

// Width and height come straight from the section sizes, so no publishing is needed.
int FlexGrid::CellWidth() const { return sys::toTwips(d->colPixels(d->col)); }
int FlexGrid::CellHeight() const { return sys::toTwips(d->rowPixels(d->row)); }

// --- Texts ---

QString FlexGrid::TextMatrix(int row, int col) const
{
    d->checkRow(row);
    d->checkCol(col);
    return d->model->cell(row, col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    d->checkRow(row);
    d->checkCol(col);
    d->model->setCell(row, col, text);
    // The bands are not the view's; merged neighbours may change with the text.
    if (row < d->fixedRows || col < d->fixedCols || d->mergeCells != flex::MergeNever)
        d->repaint();
}

// Returns an empty text when the current cell lies outside the grid, as after shrinking to zero
// rows or columns.
QString FlexGrid::Text() const
{
    if (d->row >= Rows() || d->col >= Cols())
        return {};
    return d->model->cell(d->row, d->col);
}

namespace {

// The cells a cell property acts on: the current cell, or the selection with FillRepeat.
template<class F>
void forTargetCells(const FlexGrid::State &s, int fillStyle, F &&f)
{
    // Nothing is done when there is no current cell. Any fill style other than FillRepeat acts on
    // the current cell alone.
    if (s.row >= s.model->gridRows() || s.col >= s.model->gridCols())
        return;
    if (fillStyle != flex::FillRepeat) {
        f(s.row, s.col);
        return;
    }
    int r1, c1, r2, c2;
    s.selectionRange(r1, c1, r2, c2);
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            f(r, c);
}

} // namespace

// With FillRepeat, every cell of the selection receives the same text.
void FlexGrid::setText(const QString &text)
{
    forTargetCells(*d, d->fillStyle, [&](int r, int c) { d->model->setCell(r, c, text); });
    d->repaint();
}

// --- Sizes ---

int FlexGrid::ColWidth(int col) const
{
    d->checkCol(col);
    return d->colWidthTwips(col);
}

// Widths below -1 raise the subscript error; -1 itself is accepted and stored as given.
void FlexGrid::setColWidth(int col, int twips)
{
    d->checkCol(col);
    if (twips < -1)
        gridError(flex::ErrSubscript);
    d->model->setColWidthValue(col, twips);
    d->syncCol(col);
    if (col < d->fixedCols)
        d->syncMargins();
    d->repaint();
}

int FlexGrid::RowHeight(int row) const
{
    d->checkRow(row);
    return d->rowHeightTwips(row);
}

// A row counts as hidden when its height is below HiddenBelowTwips, not only when it is 0.
bool FlexGrid::RowHidden(int row) const
{
    return RowHeight(row) < flex::HiddenBelowTwips;
}

void FlexGrid::setRowHeight(int row, int twips)
{
    d->checkRow(row);
    if (twips < -1)
        gridError(flex::ErrSubscript);
    // An unchanged height returns early, sparing a resync or a repaint.
    if (d->model->rowHeight(row) == twips)
        return;
    d->model->setRowHeightValue(row, twips);
    // Fixed rows are drawn by the pane, so their height changes the margins and needs a repaint
    // rather than a view resync.
    if (row < d->fixedRows) {
        d->syncMargins();
        d->repaint();
    } else if (d->redraw) {
        d->syncRow(row);
    } else if (row < d->syncedRows) {
        d->rowsNeedSync = true;   // a row appended since is sized when drawing comes on
    }
}

int FlexGrid::RowHeightMin() const { return d->rowHeightMin; }

// Every row may need a new height, so all rows are marked. They are synced now only while drawing
// is on, but the margins are updated either way.
void FlexGrid::setRowHeightMin(int twips)
{
    if (twips < 0)
        gridError(flex::ErrSubscript);
    d->rowHeightMin = twips;
    d->rowsNeedSync = true;
    if (d->redraw)
        d->syncAllRows();
    d->syncMargins();
}

int FlexGrid::AllowUserResizing() const { return d->allowUserResizing; }
// The setting is stored without a range check.
void FlexGrid::setAllowUserResizing(int setting) { d->allowUserResizing = setting; }

// --- Look ---

int FlexGrid::ColAlignment(int col) const
{
    d->checkCol(col);
    return d->model->colAlignment(col);
}

void FlexGrid::setColAlignment(int col, int code)
{
    d->checkCol(col);
    // Codes outside AlignLeftTop..AlignGeneral raise the subscript error.
    if (code < flex::AlignLeftTop || code > flex::AlignGeneral)
        gridError(flex::ErrSubscript);
    d->model->setColAlignment(col, code);
    d->repaint();
}

int FlexGrid::MergeCells() const { return d->mergeCells; }

void FlexGrid::setMergeCells(int setting)
{
    // Settings outside MergeNever..MergeRestrictAll raise the subscript error.
    if (setting < flex::MergeNever || setting > flex::MergeRestrictAll)
        gridError(flex::ErrSubscript);
    d->mergeCells = setting;
    d->repaint();
}

bool FlexGrid::MergeRow(int row) const
{
    d->checkRow(row);
    return d->model->rowMerge(row);
}

void FlexGrid::setMergeRow(int row, bool merge)
{
    d->checkRow(row);
    d->model->setRowMerge(row, merge);
    d->repaint();
}

bool FlexGrid::MergeCol(int col) const
{
    d->checkCol(col);
    return d->model->colMerge(col);
}

void FlexGrid::setMergeCol(int col, bool merge)
{
    d->checkCol(col);
    d->model->setColMerge(col, merge);
    d->repaint();
}

// Merging never crosses a band edge. A cell in the fixed rows spans only within rows
// 0..fixedRows-1, and a scrolling cell only within fixedRows..Rows-1; columns follow the same
// rule.
flex::CellSpan FlexGrid::mergedSpan(int row, int col) const
{
    d->checkRow(row);
    d->checkCol(col);
    const bool fixedRow = row < d->fixedRows;
    const bool fixedCol = col < d->fixedCols;
    return d->spanWithin(row, col, fixedRow ? 0 : d->fixedRows, fixedRow ? d->fixedRows - 1 : Rows() - 1,
                         fixedCol ? 0 : d->fixedCols, fixedCol ? d->fixedCols - 1 : Cols() - 1);
}

bool FlexGrid::WordWrap() const { return d->wordWrap; }

void FlexGrid::setWordWrap(bool wrap)
{
    d->wordWrap = wrap;
    d->repaint();
}

QFont FlexGrid::Font() const { return font(); }

int FlexGrid::FillStyle() const { return d->fillStyle; }
// The style is stored without a range check. Only FillRepeat changes what the cell setters act on.
void FlexGrid::setFillStyle(int style) { d->fillStyle = style; }

int FlexGrid::FocusRect() const { return d->focusRect; }

void FlexGrid::setFocusRect(int style)
{
    d->focusRect = style;
    d->repaint();
}

int FlexGrid::SelectionMode() const { return d->selectionMode; }

void FlexGrid::setSelectionMode(int mode)
{
    d->selectionMode = mode;
    d->repaint();
}

namespace {

// Converts the widget's palette color for the given role into the BGR integer that the color
// getters return.
int paletteBgr(const QWidget *w, QPalette::ColorRole role)
{
    return flex::colorToBgr(w->palette().color(role));
}

} // namespace

// A negative stored color means the palette role is used, so the getter reports the color actually
// drawn. GridColor has no such fallback.
int FlexGrid::BackColor() const { return d->backColor >= 0 ? d->backColor : paletteBgr(this, QPalette::Base); }
void FlexGrid::setBackColor(int bgr) { d->backColor = bgr; d->repaint(); }
int FlexGrid::ForeColor() const { return d->foreColor >= 0 ? d->foreColor : paletteBgr(this, QPalette::Text); }
void FlexGrid::setForeColor(int bgr) { d->foreColor = bgr; d->repaint(); }
int FlexGrid::BackColorFixed() const { return d->backColorFixed >= 0 ? d->backColorFixed : paletteBgr(this, QPalette::Button); }
void FlexGrid::setBackColorFixed(int bgr) { d->backColorFixed = bgr; d->repaint(); }
int FlexGrid::ForeColorFixed() const { return d->foreColorFixed >= 0 ? d->foreColorFixed : paletteBgr(this, QPalette::ButtonText); }
void FlexGrid::setForeColorFixed(int bgr) { d->foreColorFixed = bgr; d->repaint(); }
int FlexGrid::BackColorSel() const { return d->backColorSel >= 0 ? d->backColorSel : paletteBgr(this, QPalette::Highlight); }
void FlexGrid::setBackColorSel(int bgr) { d->backColorSel = bgr; d->repaint(); }
int FlexGrid::ForeColorSel() const { return d->foreColorSel >= 0 ? d->foreColorSel : paletteBgr(this, QPalette::HighlightedText); }
void FlexGrid::setForeColorSel(int bgr) { d->foreColorSel = bgr; d->repaint(); }
int FlexGrid::GridColor() const { return d->gridColor; }
void FlexGrid::setGridColor(int bgr) { d->gridColor = bgr; d->repaint(); }

// --- Cell formatting ---

namespace {

// Falls back to a shared default format when there is no current cell or the cell has no format of
// its own.
const GridCellFormat &currentFormat(const FlexGrid::State &s)
{
    static const GridCellFormat none;
    if (s.row >= s.model->gridRows() || s.col >= s.model->gridCols())
        return none;
    const GridCellFormat *f = s.model->format(s.row, s.col);
    return f ? *f : none;
}

} // namespace

namespace {

// Changes the formatting of the cells a cell property acts on.
template<class F>
void editTargetFormats(FlexGrid::State &s, F &&change)
{
    // Each target cell's format is edited in place through the model, followed by one repaint for
    // the whole batch.
    forTargetCells(s, s.fillStyle, [&](int r, int c) { s.model->editFormat(r, c, change); });
    s.repaint();
}

} // namespace

int FlexGrid::CellBackColor() const { return currentFormat(*d).backColor; }
void FlexGrid::setCellBackColor(int bgr) 
{
    editTargetFormats(*d, [&](GridCellFormat &f) { f.backColor = bgr; });
}
int FlexGrid::CellForeColor() const { return currentFormat(*d).foreColor; }
void FlexGrid::setCellForeColor(int bgr) 
{
    editTargetFormats(*d, [&](GridCellFormat &f) { f.foreColor = bgr; });
}
QPixmap FlexGrid::CellPicture() const { return currentFormat(*d).picture; }
void FlexGrid::setCellPicture(const QPixmap &picture) 
{
    editTargetFormats(*d, [&](GridCellFormat &f) { f.picture = picture; });
}
int FlexGrid::CellPictureAlignment() const { return currentFormat(*d).pictureAlignment; }
void FlexGrid::setCellPictureAlignment(int code) 
{
    editTargetFormats(*d, [&](GridCellFormat &f) { f.pictureAlignment = code; });
}

// An empty stored name means the widget's font family is used.
QString FlexGrid::CellFontName() const
{
    const QString &name = currentFormat(*d).fontName;
    return name.isEmpty() ? font().family() : name;
}

void FlexGrid::setCellFontName(const QString &name) 
{
    editTargetFormats(*d, [&](GridCellFormat &f) { f.fontName = name; });
}

double FlexGrid::CellFontSize() const
{
    // A size of 0 or less means the widget's point size is used.
    const double size = currentFormat(*d).fontSize;
    return size > 0 ? size : font().pointSizeF();
}

void FlexGrid::setCellFontSize(double points) 
{
    editTargetFormats(*d, [&](GridCellFormat &f) { f.fontSize = points; });
}

bool FlexGrid::CellFontBold() const
{
    // A negative value means the widget's own bold setting applies; 0 and 1 are set explicitly.
    const int bold = currentFormat(*d).bold;
    return bold < 0 ? font().bold() : bold != 0;
}

void FlexGrid::setCellFontBold(bool bold) 
{
    editTargetFormats(*d, [&](GridCellFormat &f) { f.bold = bold ? 1 : 0; });
}

// --- Drawing and sorting ---

bool FlexGrid::Redraw() const { return d->redraw; }

// Turning drawing on when it is already on still repaints, so the call can be used to refresh.
void FlexGrid::setRedraw(bool on)
{
    if (on == d->redraw) {
        if (on)
            d->repaint();
        return;
    }
    d->redraw = on;
    // Turning drawing off defers the model and stops view updates. Rows added while it is off are
    // sized when drawing comes back on.
    if (!on) {
        d->model->setDeferred(true);
        d->view->setUpdatesEnabled(false);
        return;
    }
    // Drawing again: rows appended from now on reach the view at once, also when none
    // came while drawing was off.
    d->model->setDeferred(false);
    // All rows are resynced before updates resume, so the view never shows unsized rows.
    d->syncAllRows();
    d->syncMargins();
    d->view->setUpdatesEnabled(true);
    d->repaint();
}

// Acts only while d and the view exist. A font change resets defRowTwips to -1, marks every row
// for resync and redoes the margins.
void FlexGrid::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange && d && d->view) {
        d->defRowTwips = -1;
        d->rowsNeedSync = true;
        d->syncAllRows();
        d->syncMargins();
        d->repaint();
    }
}
