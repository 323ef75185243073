/*
 * Reads the rows of an SQLite query into an in-memory store and lets callers move over them, read
 * fields as Variants typed by the columns' declarations, and add, edit or delete records of one
 * table. RowStore is a bump allocator: rows go into blocks of cells with one type byte per cell,
 * texts into length-prefixed chunks, all carved from large aligned regions that are freed
 * together. Recordset fills the store one row at a time through fetchRow as navigation reaches new
 * rows, and reads every row on MoveLast; a forward-only recordset keeps only the current row.
 * Store column 0 of each row is a head cell holding the row id and a deletion mark, and the fields
 * sit in columns 1 to width. AddNew or Edit, then setValue, collect changes, and Update writes
 * them and copies edited values back into the cached row.
 */
#include "dao_engine.h"
#include "vbdate.h"


#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace dao {

using namespace detail;

// ================================================================ RowStore

namespace {

// Region unit for small reads; kHugePage becomes both the unit and the alignment once a read grows
// large.
constexpr size_t kSmallRegion = 256 * 1024;
constexpr size_t kHugePage = 2 * 1024 * 1024;

}  // namespace

// Regions come from posix_memalign and must be released with free, so the unique_ptrs in m_regions
// use this deleter.
void Recordset::RowStore::Free::operator()(char *p) const
{
    std::free(p);
}

char *Recordset::RowStore::take(size_t bytes)
{
    // Rounds up to a multiple of 16 so every piece keeps the region's 16-byte alignment: a 20-byte
    // request takes 32.
    bytes = (bytes + 15) & ~size_t(15);
    // Space left in the current region is abandoned when a request does not fit; it comes back
    // only when the region itself is freed.
    if (m_regions.empty() || m_regionSize - m_regionUsed < bytes) {
        // Once a read holds some megabytes it takes its memory in huge pages where the
        // kernel has them: a million rows are faulted in a few hundred times, not some
        // hundred thousand, which is most of what keeping them costs.
        const bool large = m_regionBytes >= 2 * kHugePage;
        // Once regions taken since the last clear total at least 4 MiB, the unit is a 2 MiB huge
        // page; before that it is 256 KiB.
        const size_t unit = large ? kHugePage : kSmallRegion;
        // The request is rounded up to whole units, never less than one: with small units a 300
        // KiB request takes 512 KiB and a 100-byte one 256 KiB.
        const size_t size = (std::max(bytes, unit) + unit - 1) / unit * unit;
        void *p = nullptr;
        // Huge-page regions are aligned to 2 MiB so the kernel can map them with huge pages; a
        // failure surfaces as std::bad_alloc, as from operator new.
        if (posix_memalign(&p, large ? kHugePage : 16, size) != 0)
            throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        // Only advice: its result is ignored, and the region works either way.
        if (large)
            madvise(p, size, MADV_HUGEPAGE);
#endif
        m_regions.emplace_back(static_cast<char *>(p));
        m_regionSize = size;
        m_regionUsed = 0;
        m_regionBytes += size;
    }
    char *at = m_regions.back().get() + m_regionUsed;
    m_regionUsed += bytes;
    return at;
}

size_t Recordset::RowStore::appendRow()
{
    // A new block is needed exactly when the row count reaches the capacity of the blocks held;
    // with kBlockRows rows per block, row kBlockRows*n opens block n.
    if (m_rows / kBlockRows == m_blocks.size()) {
        const size_t cells = kBlockRows * m_stride;
        // One allocation per block: the cells first, then one type byte per cell behind them.
        char *memory = take(cells * (sizeof(Cell) + 1));
        m_blocks.push_back({reinterpret_cast<Cell *>(memory), reinterpret_cast<quint8 *>(memory + cells * sizeof(Cell))});
    }
    // Returns the new row's index; its cells are not initialised here, and fetchRow writes each
    // one.
    return m_rows++;
}

void Recordset::RowStore::storeText(Cell &cell, const char *text, size_t length)
{
    // Each text is kept as a 4-byte length followed by its bytes, with no terminator; "abc" takes
    // 7 bytes.
    const size_t needed = sizeof(quint32) + length;
    if (m_chunks.empty() || m_chunkSize - m_chunkUsed < needed) {
        // A text longer than a whole chunk gets its own heap buffer; because m_chunkSize then
        // equals its size, the next text starts a fresh chunk.
        if (needed > kChunkBytes) {
            m_long.push_back(std::make_unique_for_overwrite<char[]>(needed));
            m_chunks.push_back(m_long.back().get());
            m_chunkSize = needed;
        } else {
            m_chunks.push_back(take(kChunkBytes));
            m_chunkSize = kChunkBytes;
        }
        m_chunkUsed = 0;
    }
    char *at = m_chunks.back() + m_chunkUsed;
    const quint32 n = quint32(length);
    // memcpy, because the offset need not be aligned for a quint32.
    std::memcpy(at, &n, sizeof n);
    if (length)
        std::memcpy(at + sizeof n, text, length);
    // The cell keeps a chunk index and offset rather than a pointer; text() turns them back into
    // an address.
    cell.text.chunk = quint32(m_chunks.size() - 1);
    cell.text.offset = quint32(m_chunkUsed);
    m_chunkUsed += needed;
}

QByteArrayView Recordset::RowStore::text(const Cell &cell) const
{
    const char *at = m_chunks[cell.text.chunk] + cell.text.offset;
    quint32 n;
    std::memcpy(&n, at, sizeof n);
    // The view points into store memory and is no copy, so it is only good until clear().
    return QByteArrayView(at + sizeof n, qsizetype(n));
}

void Recordset::RowStore::clear()
{
    // Blocks and chunks only point into regions or m_long, so dropping them releases nothing by
    // itself; regions beyond the first are freed by their deleters.
    m_rows = 0;
    m_blocks.clear();
    m_chunks.clear();
    m_long.clear();
    m_chunkUsed = m_chunkSize = 0;
    if (m_regions.size() > 1)
        m_regions.resize(1);
    // The first region is kept and refilled from its start, so a forward-only read reuses the same
    // memory for each row.
    if (!m_regions.empty()) {
        m_regionUsed = 0;
        m_regionBytes = m_regionSize;
    }
}

// ================================================================ Recordset

namespace {

// A value in the type of the column it is written to; an empty text in a column that holds
// no text is Null. A value that cannot take the type raises the old engine's 3421.
Variant toColumnType(const Variant &v, const FieldInfo &field)
{
    // Both Null and Empty write NULL.
    if (v.IsNull() || v.IsEmpty())
        return Variant::Null();
    const bool text = field.type == dbText || field.type == dbChar || field.type == dbMemo;
    // Type 0 marks a column with no known declared type, where even a blank string passes through.
    // Example: "  " into a Long column becomes Null, into a Text column stays "  ".
    if (v.IsString() && !text && field.type != 0 && v.stringValue().trimmed().isEmpty())
        return Variant::Null();
    try {
        switch (field.type) {
        case dbBoolean: return Variant(v.toBool());
        case dbByte: return Variant(v.toByte());
        case dbInteger: return Variant(v.toInteger());
        case dbLong: return Variant(int(v.toLong()));
        case dbSingle: return Variant(v.toSingle());
        case dbDouble: case dbFloat: case dbDecimal: case dbNumeric: return Variant(v.toDouble());
        case dbCurrency: return Variant::fromCurrency(v.toCurrency());
        // A number beyond the calendar stays the number it is (Variant::fromDate).
        case dbDate: return Variant::fromDate(v.toDate());
        case dbText: case dbChar: case dbMemo: return Variant(v.toString());
        // Columns of any other type, type 0 included, keep the value as given.
        default: return v;
        }
    } catch (const VbError &e) {
        // The conversion's own VbError is replaced by a ConversionError that names the field,
        // keeping the original description.
        raise(err::ConversionError, kRecordset,
              QStringLiteral("Data type conversion error (%1): %2").arg(field.name, e.Description()));
    }
}

}  // namespace

Recordset::Recordset(Database *db, sqlite3_stmt *stmt, int firstColumn, QString table, bool forwardOnly)
    : m_db(db), m_stmt(stmt), m_firstColumn(firstColumn), m_table(std::move(table)),
      m_sql(QString::fromUtf8(sqlite3_sql(stmt))), m_forwardOnly(forwardOnly)
{
    // Only columns from firstColumn on become fields; when firstColumn is nonzero, fetchRow keeps
    // column 0 as the row's id.
    const int count = sqlite3_column_count(stmt);
    for (int i = firstColumn; i < count; ++i) {
        const char *decl = sqlite3_column_decltype(stmt, i);
        FieldInfo f = fieldFromDeclaration(QString::fromUtf8(sqlite3_column_name(stmt, i)),
                                           decl ? QString::fromUtf8(decl) : QString());
        // Keys are lower-cased, so field lookup by name ignores case.
        m_byName.insert(f.name.toLower(), int(m_fields.size()));
        m_fields.push_back(std::move(f));
    }
    // Store columns run from 0 to m_width, column 0 being the head cell ahead of the fields.
    m_width = m_fields.size();
    m_store.setWidth(m_width);
    // Registration comes before the first fetch, so the catch below must undo it.
    m_db->m_recordsets.push_back(this);
    // Like the old engine, a new recordset stands on its first record; a failure to read
    // it (a locked or damaged file) is the opening's failure.
    try {
        fetchRow();
    } catch (...) {
        // A constructor that throws never runs the destructor, so the registration and the
        // statement are undone here by hand before rethrowing.
        auto &list = m_db->m_recordsets;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        m_db = nullptr;
        m_closed = true;
        throw;
    }
}

Recordset::~Recordset()
{
    Close();
}

namespace {

// The statement without a trailing ORDER BY of its own (outside brackets and quotes),
// which cannot change how many rows it gives but would make the engine sort them all.
// A LIMIT after it keeps the statement whole.
QString withoutTrailingOrder(const QString &sql)
{
    // depth counts open brackets; order holds the start of the last ORDER BY seen at depth 0, or
    // -1 if there is none.
    qsizetype depth = 0, order = -1;
    bool limit = false;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // Inside a quote everything up to the matching closer is skipped; a doubled quote as in
        // 'it''s' just ends and reopens it.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        // Square brackets quote names and are closed by ]; ' and " close themselves.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('['))
            quote = c == QLatin1Char('[') ? QLatin1Char(']') : c;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && (i == 0 || !sql[i - 1].isLetterOrNumber())) {
            // Keywords count only at depth 0 and at a word start, and must end at a
            // non-alphanumeric or the end of the text, so "orders" or "border" do not match.
            const auto word = [&sql](qsizetype at, QLatin1String w) {
                return QStringView(sql).mid(at).startsWith(w, Qt::CaseInsensitive)
                       && (at + w.size() >= sql.size() || !sql[at + w.size()].isLetterOrNumber());
            };
            // ORDER must be followed by at least one whitespace character and then BY.
            if (word(i, QLatin1String("order"))) {
                qsizetype j = i + 5;
                while (j < sql.size() && sql[j].isSpace())
                    ++j;
                if (j > i + 5 && word(j, QLatin1String("by")))
                    order = i;
            } else if (order >= 0 && word(i, QLatin1String("limit"))) {
                // Removing the ORDER BY ahead of a LIMIT would change which rows the limit keeps,
                // so the statement is then returned whole.
                limit = true;
            }
        }
    }
    // Example: "SELECT * FROM t ORDER BY a" gives "SELECT * FROM t ", while "SELECT * FROM (SELECT
    // * FROM t ORDER BY a)" is unchanged because that ORDER is at depth 1.
    return order >= 0 && !limit ? sql.left(order) : sql;
}

}  // namespace

int Recordset::QueryRowCount() const
{
    checkOpen();
    // Counts by running the statement again inside count(*), independent of how many rows this
    // recordset has fetched or where it stands.
    sqlite3_stmt *stmt = prepareOne(m_db->handle(), QStringLiteral("SELECT count(*) FROM (%1)").arg(withoutTrailingOrder(m_sql)),
                                    kRecordset);
    StatementGuard guard{stmt};
    if (sqlite3_step(stmt) != SQLITE_ROW)
        raise(err::General, kRecordset, QString::fromUtf8(sqlite3_errmsg(m_db->handle())));
    return int(sqlite3_column_int64(stmt, 0));
}

void Recordset::Close()
{
    // A second call finds m_stmt and m_db already null and only sets m_closed again.
    finish();
    if (m_db) {
        auto &list = m_db->m_recordsets;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        m_db = nullptr;
    }
    m_closed = true;
}

void Recordset::finish()
{
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

bool Recordset::fetchRow()
{
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    // The statement is finalized at the end, so later calls return false without stepping it
    // again.
    if (rc == SQLITE_DONE) {
        finish();
        return false;
    }
    if (rc != SQLITE_ROW) {
        // The message is taken before finish() finalizes the statement.
        sqlite3 *db = sqlite3_db_handle(m_stmt);
        const QString text = QString::fromUtf8(sqlite3_errmsg(db));
        finish();
        // The low byte of an extended result code is its primary code, so SQLITE_BUSY_SNAPSHOT
        // also reports Locked.
        raise((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED ? err::Locked : err::General, kRecordset, text);
    }
    const size_t row = m_store.appendRow();
    CellRef head = m_store.at(row, 0);
    // Head cell: type 0 here, set to 1 by Delete; its integer is the statement's column 0 when
    // fields start after it, else 0.
    head.type = 0;
    head.cell.i = m_firstColumn ? sqlite3_column_int64(m_stmt, 0) : 0;
    for (size_t i = 0; i < m_width; ++i) {
        const int column = int(i) + m_firstColumn;
        // CellRef carries references into the store, so assigning cell and type writes the stored
        // row.
        auto [cell, type] = m_store.at(row, i + 1);
        type = quint8(sqlite3_column_type(m_stmt, column));
        switch (type) {
        case SQLITE_INTEGER: cell.i = sqlite3_column_int64(m_stmt, column); break;
        case SQLITE_FLOAT: cell.d = sqlite3_column_double(m_stmt, column); break;
        case SQLITE_NULL: break;
        // Text and blob values both land here and are kept as text; sqlite3_column_text is called
        // before sqlite3_column_bytes so the byte count is that of the UTF-8 text, as SQLite
        // requires.
        default: {
            const char *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
            type = SQLITE_TEXT;
            m_store.storeText(cell, text, size_t(sqlite3_column_bytes(m_stmt, column)));
        }
        }
    }
    return true;
}

void Recordset::fetchAll()
{
    // Reads every remaining row into the store; afterwards the statement is finalized.
    while (fetchRow()) {
    }
}

void Recordset::checkOpen() const
{
    if (m_closed)
        raise(err::ObjectInvalid, kRecordset, QStringLiteral("Object invalid or no longer set."));
}

void Recordset::checkCurrent() const
{
    checkOpen();
    // Eof and Bof are checked before the deletion mark, so a position outside the rows reports no
    // current record.
    if (Eof() || Bof())
        noCurrentRecord();
    if (isDeleted(m_pos))
        raise(err::RecordDeleted, kRecordset, QStringLiteral("Record is deleted."));
}

// Moves m_pos by step over deleted rows, fetching another row whenever the position passes the
// fetched ones; it stops on a row not deleted, at -1 going back, or at rowCount() when nothing is
// left going forward.
void Recordset::skipDeleted(int step)
{
    while (m_pos >= 0) {
        if (m_pos >= rowCount() && !fetchRow())
            return;
        if (!isDeleted(m_pos))
            return;
        m_pos += step;
    }
}

void Recordset::MoveFirst()
{
    checkOpen();
    // Moving drops any AddNew or Edit in progress, as the other Move methods also do.
    CancelUpdate();
    // The constructor already fetched the first row, so a zero count means the query gave no rows,
    // or a forward-only read is spent.
    if (rowCount() == 0)
        noCurrentRecord();
    m_pos = 0;
    skipDeleted(1);
}

void Recordset::MoveNext()
{
    checkOpen();
    // The Eof check comes before CancelUpdate, so a failed move keeps pending edits.
    if (Eof())
        noCurrentRecord();
    CancelUpdate();
    if (m_forwardOnly) {
        // The record left behind is dropped: only the current one is kept.
        m_store.clear();
        // The newly fetched row becomes row 0 of the emptied store; at the end nothing is fetched
        // and rowCount() stays 0.
        m_pos = 0;
        fetchRow();
        return;
    }
    // Fetched rows stay in the store, so MovePrevious can return to them without the database.
    ++m_pos;
    skipDeleted(1);
}

void Recordset::MovePrevious()
{
    checkOpen();
    if (Bof())
        noCurrentRecord();
    CancelUpdate();
    // May reach -1, which skipDeleted leaves as it is.
    --m_pos;
    skipDeleted(-1);
}

void Recordset::MoveLast()
{
    checkOpen();
    CancelUpdate();
    // The whole result is read into the store first, so MoveLast costs a full read.
    fetchAll();
    if (rowCount() == 0)
        noCurrentRecord();
    m_pos = rowCount() - 1;
    skipDeleted(-1);
}

int Recordset::indexOf(const QString &name) const
{
    const auto it = m_byName.constFind(name.toLower());
    if (it == m_byName.constEnd())
        itemNotFound(kRecordset);
    return *it;
}

Field Recordset::Fields(int index)
{
    checkOpen();
    if (index < 0 || index >= FieldCount())
        itemNotFound(kRecordset);
    // The Field points into m_fields and keeps the recordset and the index.
    return Field(&m_fields[size_t(index)], this, index);
}

Field Recordset::Fields(const QString &name)
{
    checkOpen();
    const int index = indexOf(name);
    return Field(&m_fields[size_t(index)], this, index);
}

Variant Recordset::value(int index) const
{
    if (index < 0 || index >= FieldCount())
        itemNotFound(kRecordset);
    // Pending values win while editing; an unset field reads as Null during AddNew without needing
    // a current record, while during Edit it falls through to the stored row.
    if (m_editMode != EditMode::None && m_dirty[size_t(index)])
        return m_editValues[size_t(index)];
    if (m_editMode == EditMode::Add)
        return Variant::Null();
    checkCurrent();
    // Field index plus one, since store column 0 is the head cell.
    const size_t row = size_t(m_pos), column = size_t(index) + 1;
    return cellValue(m_store.cell(row, column), m_store.type(row, column), m_fields[size_t(index)].type);
}

void Recordset::StoredValues(std::vector<Stored> &values) const
{
    // The asserts let the stored type byte be copied straight into storage.
    static_assert(StoredInteger == SQLITE_INTEGER && StoredReal == SQLITE_FLOAT && StoredText == SQLITE_TEXT
                  && StoredNull == SQLITE_NULL);
    checkCurrent();
    values.resize(m_width);
    const size_t row = size_t(m_pos);
    for (size_t i = 0; i < m_width; ++i) {
        const Cell &cell = m_store.cell(row, i + 1);
        // Each slot is reset, so nothing from an earlier call survives.
        Stored &v = values[i] = Stored();
        v.storage = m_store.type(row, i + 1);
        switch (v.storage) {
        case SQLITE_INTEGER: v.integer = cell.i; break;
        case SQLITE_FLOAT: v.real = cell.d; break;
        case SQLITE_NULL: break;
        default: v.text = m_store.text(cell);
        }
    }
}

// Turns a stored value back into a Variant by its storage class and the column's declared type.
Variant Recordset::cellValue(const Cell &cell, quint8 storage, int type) const
{
    switch (storage) {
    case SQLITE_NULL:
        return Variant::Null();
    case SQLITE_INTEGER:
        switch (type) {
        case dbBoolean: return Variant(cell.i != 0);  // any non-zero value is Yes
        case dbByte:
            // Out-of-range values fall through to the generic case: 300 in a Byte column reads as
            // Long 300, 40000 in an Integer column as Long 40000.
            if (cell.i >= 0 && cell.i <= 255)
                return Variant(quint8(cell.i));
            break;
        case dbInteger:
            if (cell.i >= INT16_MIN && cell.i <= INT16_MAX)
                return Variant(qint16(cell.i));
            break;
        case dbSingle: return Variant(float(cell.i));
        case dbDouble: case dbFloat: return Variant(double(cell.i));
        case dbDecimal: case dbNumeric: return Variant::fromDecimal(double(cell.i));
        case dbCurrency: return Variant::fromCurrency(double(cell.i));
        case dbDate: return Variant::fromDate(double(cell.i));
        case dbText: case dbChar: case dbMemo: return QString::number(cell.i);
        default: break;
        }
        // Without a matching declared type an integer is a Long when it fits in 32 bits, else a
        // Double: 5000000000 reads as a Double.
        if (cell.i >= INT32_MIN && cell.i <= INT32_MAX)
            return Variant(int(cell.i));
        return Variant(double(cell.i));
    case SQLITE_FLOAT:
        switch (type) {
        case dbBoolean: return Variant(cell.d != 0);
        case dbSingle: return Variant(float(cell.d));  // single columns read back single
        case dbCurrency: return Variant::fromCurrency(cell.d);
        case dbDecimal: case dbNumeric: return Variant::fromDecimal(cell.d);
        case dbDate: return Variant::fromDate(cell.d);
        // At 15 significant digits 0.1 reads back as "0.1" rather than a 17-digit form.
        case dbText: case dbChar: case dbMemo: return QString::number(cell.d, 'g', 15);
        default: return Variant(cell.d);
        }
    default: {
        const QByteArrayView stored = m_store.text(cell);
        const char *text = stored.data();
        const int length = int(stored.size());
        // A date column tries ISO text checked by vbJeDatum first, then the general date parser;
        // blank text is Null and unparsable text stays a string.
        if (type == dbDate) {
            if (const auto d = isoDate(text, length); d && vbJeDatum(*d))
                return Variant::fromDate(*d);
            const QString s = QString::fromUtf8(text, length);
            if (s.trimmed().isEmpty())
                return Variant::Null();
            if (const auto parsed = vbParseDate(s))
                return Variant(*parsed);
            return s;
        }
        QString s = QString::fromUtf8(text, length);
        // Text in a Yes/No column converts through Variant::toBool; text it rejects comes back
        // unchanged.
        if (type == dbBoolean) {
            const Variant v(s);
            try {
                return Variant(v.toBool());
            } catch (const VbError &) {
                return s;
            }
        }
        // Text in any other column stays text, even in a number column.
        return s;
    }
    }
}

// Mirrors a value written by Update into the cached row, in the storage classes cellValue reads
// back.
void Recordset::storeCell(CellRef ref, const Variant &v)
{
    Cell &cell = ref.cell;
    switch (v.VarType()) {
    case vbEmpty: case vbNull: ref.type = SQLITE_NULL; break;
    case vbBoolean: ref.type = SQLITE_INTEGER; cell.i = v.toBool() ? 1 : 0; break;
    case vbInteger: case vbLong: case vbByte: ref.type = SQLITE_INTEGER; cell.i = v.toLong(); break;
    case vbString: case vbDate: {
        // Dates are kept as ISO text, the form cellValue tries first.
        const QByteArray u = v.VarType() == vbDate ? isoText(v.toDate()).toUtf8() : v.stringValue().toUtf8();
        ref.type = SQLITE_TEXT;
        // The new text is appended; the old text's bytes stay in its chunk until the store is
        // cleared.
        m_store.storeText(cell, u.constData(), size_t(u.size()));
        break;
    }
    // Every other type, Single, Double and Currency among them, is kept as a float.
    default: ref.type = SQLITE_FLOAT; cell.d = v.toDouble(); break;
    }
}

void Recordset::setValue(int index, const Variant &v)
{
    checkOpen();
    if (m_editMode == EditMode::None)
        raise(err::UpdateWithoutEdit, kRecordset, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    if (index < 0 || index >= FieldCount())
        itemNotFound(kRecordset);
    // Values are kept as given; conversion to the column's type happens only in Update.
    m_editValues[size_t(index)] = v;
    m_dirty[size_t(index)] = true;
}

void Recordset::AddNew()
{
    checkOpen();
    if (!Updatable())
        raise(err::ReadOnly, kRecordset, QStringLiteral("Cannot update. Database or object is read-only."));
    m_editMode = EditMode::Add;
    // Fields start Null and unmarked; only marked ones go into the INSERT.
    m_editValues.assign(m_width, Variant::Null());
    m_dirty.assign(m_width, false);
}

void Recordset::Edit()
{
    // Unlike AddNew, Edit needs a current record that is not deleted.
    checkCurrent();
    if (!Updatable())
        raise(err::ReadOnly, kRecordset, QStringLiteral("Cannot update. Database or object is read-only."));
    m_editMode = EditMode::Edit;
    // Placeholders only; value() reads just the marked ones.
    m_editValues.assign(m_width, Variant());
    m_dirty.assign(m_width, false);
}

void Recordset::CancelUpdate()
{
    // Called by every Move method and after a successful Update; it needs no open recordset.
    m_editMode = EditMode::None;
    m_editValues.clear();
    m_dirty.clear();
}

void Recordset::Update()
{
    checkOpen();
    if (m_editMode == EditMode::None)
        raise(err::UpdateWithoutEdit, kRecordset, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    sqlite3 *db = m_db->handle();
    m_db->finishReads();
    std::vector<size_t> changed;
    for (size_t i = 0; i < m_width; ++i)
        if (m_dirty[i])
            changed.push_back(i);
    // An Edit with nothing changed writes nothing and just ends the edit, whereas an AddNew with
    // nothing set still inserts a row.
    if (changed.empty() && m_editMode == EditMode::Edit) {
        CancelUpdate();
        return;
    }
    QString sql;
    if (m_editMode == EditMode::Add) {
        QStringList names, marks;
        for (size_t i : changed) {
            names << quoted(m_fields[i].name);
            marks << QStringLiteral("?");
        }
        // With no field set, the new row takes its table's defaults.
        sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(m_table))
                              : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(quoted(m_table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    } else {
        QStringList sets;
        // Only changed columns are set, their placeholders in change order, with the row id bound
        // last.
        for (size_t i : changed)
            sets << quoted(m_fields[i].name) + QStringLiteral("=?");
        // The row id comes back: a changed key column changes it too.
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_=? RETURNING _rowid_")
                  .arg(quoted(m_table), sets.join(QLatin1Char(',')));
    }
    // Values take the column's type on the way in, as they did in the old engine
    // ("1,5" into a number column is the number 1.5, not a text).
    std::vector<Variant> values;
    for (size_t i : changed)
        values.push_back(toColumnType(m_editValues[i], m_fields[i]));
    sqlite3_stmt *stmt = prepareOne(db, sql, kRecordset);
    StatementGuard guard{stmt};
    int param = 1;
    for (const Variant &v : values)
        bindVariant(stmt, param++, v);
    // param now follows the last value: with two changes it is 3, the WHERE placeholder.
    if (m_editMode == EditMode::Edit)
        sqlite3_bind_int64(stmt, param, rowidAt(m_pos));
    int rc = sqlite3_step(stmt);
    if (m_editMode == EditMode::Edit) {
        if (rc == SQLITE_DONE)  // the row is gone behind the recordset: nothing was saved
            raise(err::RecordDeleted, kRecordset, QStringLiteral("Record is deleted."));
        // The new row id goes into the head cell before the second step, which is expected to
        // report DONE.
        if (rc == SQLITE_ROW) {
            rowidAt(m_pos) = sqlite3_column_int64(stmt, 0);
            rc = sqlite3_step(stmt);
        }
    }
    if (rc != SQLITE_DONE)
        raiseEngine(db, rc, kRecordset);
    // AddNew adds nothing to the fetched rows; the new record exists only in the table.
    if (m_editMode == EditMode::Edit)
        for (size_t k = 0; k < changed.size(); ++k)
            storeCell(fieldAt(m_pos, changed[k]), values[k]);
    CancelUpdate();
}

void Recordset::Delete()
{
    checkCurrent();
    if (!Updatable())
        raise(err::ReadOnly, kRecordset, QStringLiteral("Cannot update. Database or object is read-only."));
    sqlite3 *db = m_db->handle();
    m_db->finishReads();
    // Deletes by the row id held in the current row's head cell.
    sqlite3_stmt *stmt = prepareOne(db, QStringLiteral("DELETE FROM %1 WHERE _rowid_=?").arg(quoted(m_table)), kRecordset);
    StatementGuard guard{stmt};
    sqlite3_bind_int64(stmt, 1, rowidAt(m_pos));
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE)
        raiseEngine(db, rc, kRecordset);
    // The mark is set before the change count is checked, so a row already absent from the table
    // is marked deleted here as well as reported.
    m_store.at(size_t(m_pos), 0).type = 1;
    if (sqlite3_changes(db) != 1)
        raise(err::RecordDeleted, kRecordset, QStringLiteral("Record is deleted."));
}

}  // namespace dao
