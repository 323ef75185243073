/*
 * Keeps the grid's cells as a Qt table model. Each row's cell texts sit in one string with the end
 * offset of every cell. Rows live in a block store and are reached through m_order, which maps
 * display positions to store places. Freed places are reused and later packed away. Formats sit in
 * a hash keyed by row id and column, so they follow a row when it moves. While deferred, rows
 * appended past m_published stay unannounced, and setDeferred(false) publishes them in one
 * insertion.
 */
#include "gridmodel.h"

#include "grid.h"

#include <QFont>
#include <QLocale>
#include <QThreadPool>

#include <algorithm>

namespace {

// Rows dropped at once from this many on are freed on a worker.
constexpr int BulkRows = 4096;

}  // namespace

GridModel::GridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

GridModel::~GridModel()
{
    // The store is moved out: a large one is freed on the thread pool, and a smaller one is freed
    // here when the by-value parameter goes out of scope.
    freeElsewhere(std::move(m_store));
}

quint32 GridModel::place(RowData row)
{
    // The most recently released place is reused first: after releasing 5 and then 9, the next row
    // goes to place 9.
    if (!m_free.empty()) {
        const quint32 at = m_free.back();
        m_free.pop_back();
        m_store[at] = std::move(row);
        return at;
    }
    m_store.push_back(std::move(row));
    return quint32(m_store.size() - 1);
}

void GridModel::release(quint32 at)
{
    // Resetting drops the row's text, ends, height and formatting flag at once, so callers must
    // read those before releasing.
    m_store[at] = RowData();
    m_free.push_back(at);
}

void GridModel::dropRowsFrom(int first)
{
    // The kept rows are moved into a fresh store in display order, so their places become
    // 0..first-1. The hidden count is rebuilt from these rows alone.
    RowStore kept;
    m_hiddenRows = 0;
    for (int i = 0; i < first; ++i) {
        quint32 &place = m_order[size_t(i)];
        m_hiddenRows += hidden(m_store[place].height);
        kept.push_back(std::move(m_store[place]));
        place = kept.size() - 1;
    }
    m_order.resize(size_t(first));
    m_order.shrink_to_fit();
    // The spare order and the free list name places in the old store, which is about to go, so
    // they are emptied.
    m_orderSpare = {};
    m_free.clear();
    m_free.shrink_to_fit();
    freeElsewhere(std::move(m_store));
    m_store = std::move(kept);
}

void GridModel::freeElsewhere(RowStore store)
{
    // A worker may free rows: their texts' shared counts are atomic, and the pixmaps that
    // must stay on this thread are kept apart, in m_formats. A few rows go here.
    QThreadPool *pool = store.size() >= quint32(BulkRows) ? QThreadPool::globalInstance() : nullptr;
    // At 4096 rows or more, a heap copy owns the rows and the pool task deletes it. Below that,
    // nothing happens here, and the parameter frees the rows on this thread when the function
    // returns.
    if (pool) {
        auto *old = new RowStore(std::move(store));
        pool->start([old] { delete old; });
    }
}

void GridModel::packIfSparse()
{
    // Packs only with at least 1024 free places, and no fewer free places than rows in use: 1500
    // free with 1000 rows packs, while 1500 free with 2000 rows does not. After packing, each
    // place equals its display position.
    if (m_free.size() < 1024 || m_free.size() < m_order.size())
        return;
    RowStore packed;
    for (quint32 &at : m_order) {
        packed.push_back(std::move(m_store[at]));
        at = packed.size() - 1;
    }
    m_store = std::move(packed);
    m_free.clear();
    m_free.shrink_to_fit();
}

GridModel::RowData GridModel::makeRow(const QString &tabJoined)
{
    RowData row;
    row.id = m_nextId++;
    // With no columns, the row gets a fresh id but keeps no text.
    if (m_cols == 0)
        return row;
    // The text is kept as given (shared, not copied); only the cell ends are found.
    row.ends.reserve(size_t(m_cols));
    const QChar *s = tabJoined.constData();
    const qsizetype n = tabJoined.size();
    // At most m_cols tab ends are recorded, and the string's end closes the last cell if tabs run
    // short. With m_cols 2, "a\tb\tc" gives ends [1,3], so the tail "\tc" is stored but never
    // read. With m_cols 3, "a\tb" gives [1,3], and cell 2 reads empty.
    for (qsizetype i = 0; i < n; ++i) {
        if (s[i] == QLatin1Char('\t')) {
            row.ends.push_back(quint32(i));
            if (int(row.ends.size()) == m_cols)
                break;
        }
    }
    if (int(row.ends.size()) < m_cols)
        row.ends.push_back(quint32(n));
    if (!tabJoined.isEmpty())
        row.text = tabJoined;
    return row;
}

void GridModel::setGridRows(int rows)
{
    const int now = gridRows();
    if (rows != now)
        ++m_changes;
    if (rows > now) {
        // Rows grown while deferred are stored but neither announced nor counted in m_published.
        const bool announce = !m_deferred;
        if (announce)
            beginInsertRows({}, now, rows - 1);
        m_order.reserve(size_t(rows));
        for (int i = now; i < rows; ++i) {
            RowData r;
            r.id = m_nextId++;
            m_order.push_back(place(std::move(r)));
        }
        if (announce) {
            m_published = rows;
            endInsertRows();
        }
    } else if (rows < now) {
        // Formats go first, while at(i) still reaches the rows being dropped.
        if (!m_formats.isEmpty())
            for (int i = rows; i < now; ++i)
                dropFormats(at(i));
        const bool announce = rows < m_published;
        if (announce)
            beginRemoveRows({}, rows, m_published - 1);
        // The bulk path is taken when at least 4096 rows go and no more stay than go: 10000 to
        // 3000 rebuilds, while 10000 to 6000 releases the rows one by one.
        if (now - rows >= BulkRows && rows <= now - rows) {
            dropRowsFrom(rows);
        } else {
            for (int i = rows; i < now; ++i) {
                m_hiddenRows -= hidden(at(i).height);
                release(m_order[size_t(i)]);
            }
            m_order.resize(size_t(rows));
            packIfSparse();
        }
        if (announce) {
            m_published = rows;
            endRemoveRows();
        }
    }
}

void GridModel::setGridCols(int cols)
{
    const int now = m_cols;
    if (cols == now)
        return;
    ++m_changes;
    // Growing needs no row changes, since cells past a row's ends read empty.
    if (cols > now) {
        beginInsertColumns({}, now, cols - 1);
        m_cols = cols;
        m_colData.resize(size_t(cols));
        endInsertColumns();
        return;
    }
    beginRemoveColumns({}, cols, now - 1);
    m_cols = cols;
    m_colData.resize(size_t(cols));
    // Cut every row at the new last column, so that growing again shows empty cells.
    m_store.forEach([cols](RowData &r) {
        if (int(r.ends.size()) > cols) {
            r.ends.resize(size_t(cols));
            // Truncating at the last kept end drops the separator and everything after it: ends
            // [1,3,5] cut to two columns leave ends [1,3] and text of length 3. The low 32 bits of
            // a format key are its column.
            r.text.truncate(cols == 0 ? 0 : qsizetype(r.ends.back()));
        }
    });
    for (auto it = m_formats.begin(); it != m_formats.end();) {
        if (int(quint32(it.key())) >= cols)
            it = m_formats.erase(it);
        else
            ++it;
    }
    endRemoveColumns();
}

QStringView GridModel::cellView(int row, int col) const
{
    const RowData &r = at(row);
    if (size_t(col) >= r.ends.size())
        return {};
    // A cell starts just past the previous cell's separator. With text "a\tb" and ends [1,3],
    // column 1 runs from 2 to 3 and reads "b".
    const qsizetype start = col == 0 ? 0 : qsizetype(r.ends[size_t(col) - 1]) + 1;
    const qsizetype end = qsizetype(r.ends[size_t(col)]);
    return QStringView(r.text).mid(start, end - start);
}

void GridModel::setCell(int row, int col, const QString &text)
{
    RowData &r = at(row);
    if (size_t(col) >= r.ends.size()) {
        // Writing an empty text past the ends changes nothing, since those cells already read
        // empty.
        if (text.isEmpty())
            return;
        ++m_changes;
        // Reach the column with empty cells first.
        if (!r.ends.empty()) {
            // Any unread tail past the last end is cut before padding. Text "a" with ends [1],
            // given "x" in column 3, becomes "a\t\t\tx" with ends [1,2,3,5].
            r.text.truncate(qsizetype(r.ends.back()));
        }
        while (size_t(col) > r.ends.size()) {
            if (!r.ends.empty())
                r.text.append(QLatin1Char('\t'));
            r.ends.push_back(quint32(r.text.size()));
        }
        if (!r.ends.empty())
            r.text.append(QLatin1Char('\t'));
        r.text.append(text);
        r.ends.push_back(quint32(r.text.size()));
    } else {
        const qsizetype start = col == 0 ? 0 : qsizetype(r.ends[size_t(col) - 1]) + 1;
        const qsizetype end = qsizetype(r.ends[size_t(col)]);
        if (QStringView(r.text).mid(start, end - start) == text)
            return;
        ++m_changes;
        // Only this cell's text is replaced, and this end and every later end shift by the length
        // difference.
        r.text.replace(start, end - start, text);
        const qint64 delta = text.size() - (end - start);
        for (size_t c = size_t(col); c < r.ends.size(); ++c)
            r.ends[c] = quint32(qint64(r.ends[c]) + delta);
    }
    cellChanged(row, col);
}

void GridModel::insertGridRow(int index, const QString &tabJoined)
{
    RowData r = makeRow(tabJoined);
    ++m_changes;
    // Appending while deferred stays out of the views' sight until publish().
    const bool announce = index < m_published || !m_deferred;
    if (announce)
        beginInsertRows({}, index, index);
    // Formats are keyed by row id, so shifting positions here leaves them attached to their rows.
    m_order.insert(m_order.begin() + index, place(std::move(r)));
    if (announce) {
        ++m_published;
        endInsertRows();
    }
}

void GridModel::removeGridRow(int index)
{
    // Formats and the hidden count are read before release() resets the row.
    dropFormats(at(index));
    m_hiddenRows -= hidden(at(index).height);
    ++m_changes;
    const bool announce = index < m_published;
    if (announce)
        beginRemoveRows({}, index, index);
    release(m_order[size_t(index)]);
    m_order.erase(m_order.begin() + index);
    packIfSparse();
    if (announce) {
        --m_published;
        endRemoveRows();
    }
}

void GridModel::clearCells()
{
    ++m_changes;
    // Every stored place is walked, free ones included. Ids, heights and merge flags stay.
    m_store.forEach([](RowData &r) {
        r.text.clear();
        r.ends.clear();
        r.hasFormat = false;
    });
    m_formats.clear();
    if (m_published > 0 && m_cols > 0)
        Q_EMIT dataChanged(index(0, 0), index(m_published - 1, m_cols - 1));
}

void GridModel::clearRow(int row)
{
    RowData &r = at(row);
    dropFormats(r);
    ++m_changes;
    r.text.clear();
    r.ends.clear();
    r.hasFormat = false;
    if (row < m_published && m_cols > 0 && !m_deferred)
        Q_EMIT dataChanged(index(row, 0), index(row, m_cols - 1));
    else if (m_deferred)
        m_changedWhileDeferred = true;
}

void GridModel::setColAlignment(int col, int code)
{
    m_colData[size_t(col)].alignment = code;
    if (m_deferred)
        m_changedWhileDeferred = true;
    else if (m_published > 0)
        Q_EMIT dataChanged(index(0, col), index(m_published - 1, col), {Qt::TextAlignmentRole});
}

const GridCellFormat *GridModel::format(int row, int col) const
{
    const RowData &r = at(row);
    // The flag lets rows without formatting skip the hash lookup. A row whose formats were removed
    // may keep the flag, and the lookup then returns nullptr.
    if (!r.hasFormat)
        return nullptr;
    auto it = m_formats.constFind(formatKey(r.id, col));
    return it == m_formats.cend() ? nullptr : &it.value();
}

GridCellFormat GridModel::takeFormat(int row, int col)
{
    const RowData &r = at(row);
    if (!r.hasFormat)
        return {};
    // Taking removes the entry, so formatting that editFormat leaves empty never returns to the
    // hash.
    return m_formats.take(formatKey(r.id, col));
}

void GridModel::putFormat(int row, int col, GridCellFormat f)
{
    RowData &r = at(row);
    if (!f.isEmpty()) {
        m_formats.insert(formatKey(r.id, col), std::move(f));
        r.hasFormat = true;
    }
    // Signalled even for empty formatting, because takeFormat may just have removed it.
    cellChanged(row, col);
}

void GridModel::dropFormats(const RowData &row)
{
    if (!row.hasFormat)
        return;
    for (int c = 0; c < m_cols; ++c)
        m_formats.remove(formatKey(row.id, c));
}

void GridModel::cellChanged(int row, int col)
{
    // While deferred, only a flag is set. setDeferred(false) turns it into one dataChanged.
    if (m_deferred) {
        m_changedWhileDeferred = true;
        return;
    }
    if (row < m_published) {
        const QModelIndex i = index(row, col);
        Q_EMIT dataChanged(i, i);
    }
}

void GridModel::setDeferred(bool on)
{
    if (on == m_deferred)
        return;
    m_deferred = on;
    if (on)
        return;
    const int wasPublished = m_published;
    const int all = gridRows();
    // Rows stored past m_published arrive in one insertion. The later dataChanged covers only rows
    // published before, since newly inserted rows need none.
    if (all > m_published) {
        beginInsertRows({}, m_published, all - 1);
        m_published = all;
        endInsertRows();
    }
    if (m_changedWhileDeferred && wasPublished > 0 && m_cols > 0)
        Q_EMIT dataChanged(index(0, 0), index(wasPublished - 1, m_cols - 1));
    m_changedWhileDeferred = false;
}

void GridModel::reorderRows(int first, const std::vector<int> &order)
{
    // Leaving the deferred state first publishes every row the order may move, and the state is
    // restored at the end.
    const bool deferred = m_deferred;
    if (deferred)
        setDeferred(false);
    ++m_changes;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The rows stay where they are stored; only their places change hands, written into
    // the order kept from the sort before.
    std::vector<quint32> &next = m_orderSpare;
    next.resize(m_order.size());
    // The prefix and suffix keep their places, and the middle takes places from the old order.
    // With first 2 and order [3,2], next[2] is m_order[3] and next[3] is m_order[2].
    std::copy(m_order.begin(), m_order.begin() + first, next.begin());
    for (size_t i = 0; i < order.size(); ++i)
        next[size_t(first) + i] = m_order[size_t(order[i])];
    std::copy(m_order.begin() + first + qsizetype(order.size()), m_order.end(), next.begin() + first + qsizetype(order.size()));
    m_order.swap(next);
    // The views hold a few rows (the current one, hidden ones): those few are looked for
    // in the order, many are mapped at once.
    const QModelIndexList persistent = persistentIndexList();
    std::vector<int> newIndexOf;
    const auto newIndex = [&](int r) {
        // With eight or fewer persistent indexes, each is searched for in order. With more, an
        // inverse map is built once. It assumes order permutes first..first+size-1: order [3,2] at
        // first 2 maps old row 3 to 2.
        if (persistent.size() <= 8)
            return first + int(std::find(order.begin(), order.end(), r) - order.begin());
        if (newIndexOf.empty()) {
            newIndexOf.resize(order.size());
            for (size_t i = 0; i < order.size(); ++i)
                newIndexOf[size_t(order[i] - first)] = first + int(i);
        }
        return newIndexOf[size_t(r - first)];
    };
    QModelIndexList to;
    to.reserve(persistent.size());
    for (const QModelIndex &p : persistent) {
        const int r = p.row();
        // Persistent indexes outside the reordered range keep their rows.
        const bool inside = r >= first && r < first + int(order.size());
        to.append(inside ? index(newIndex(r), p.column()) : p);
    }
    changePersistentIndexList(persistent, to);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    if (deferred)
        setDeferred(true);
}

void GridModel::columnTexts(int col, int first, int last, QString &text, std::vector<quint32> &ends) const
{
    for (int i = first; i <= last; ++i) {
        // Ends are offsets in the whole text, so text that is already non-empty shifts them by its
        // starting length.
        text += cellView(i, col);
        ends.push_back(quint32(text.size()));
    }
}

bool GridModel::isNumber(QStringView text, double *value)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    // The current locale is tried before the C locale, so a comma decimal or a point decimal is
    // read. The value is written only on success.
    double v = QLocale().toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    if (ok && value)
        *value = v;
    return ok;
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    // Only published rows are reported, which keeps deferred appended rows out of the views.
    return parent.isValid() ? 0 : m_published;
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cellView(row, col).toString();
    case Qt::TextAlignmentRole: {
        const int code = m_colData[size_t(col)].alignment;
        // General alignment passes whether the cell reads as a number, so numbers and text can
        // align differently.
        const bool numeric = code == flex::AlignGeneral && isNumber(cellView(row, col));
        return QVariant::fromValue(flex::alignmentFlags(code, numeric));
    }
    default:
        break;
    }
    // Colour and picture roles come only from the cell's own formatting, and a zero colour yields
    // no value.
    const GridCellFormat *f = format(row, col);
    if (!f)
        return {};
    switch (role) {
    case Qt::BackgroundRole:
        return f->backColor ? QVariant(flex::bgrToColor(f->backColor)) : QVariant();
    case Qt::ForegroundRole:
        return f->foreColor ? QVariant(flex::bgrToColor(f->foreColor)) : QVariant();
    case Qt::DecorationRole:
        return f->picture.isNull() ? QVariant() : QVariant(f->picture);
    default:
        return {};
    }
}
