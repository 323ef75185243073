// Whether two databases hold the same: first told from the files' pages where they can
// tell it, which is quick, then row by row.
#include "dao_engine.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace dao {

using namespace detail;

namespace {

// A statement of one connection; finalised with it.
struct Statement {
    sqlite3_stmt *stmt = nullptr;
    Statement(sqlite3 *db, const QString &sql)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK)
            raise(numberOf(sqlite3_errcode(db)), kEngine, QString::fromUtf8(sqlite3_errmsg(db)));
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    bool step(sqlite3 *db) const
    {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            raise(numberOf(rc), kEngine, QString::fromUtf8(sqlite3_errmsg(db)));
        return rc == SQLITE_ROW;
    }
};

bool sameValue(sqlite3_stmt *a, sqlite3_stmt *b, int column)
{
    const int type = sqlite3_column_type(a, column);
    if (type != sqlite3_column_type(b, column))
        return false;
    switch (type) {
    case SQLITE_NULL:
        return true;
    case SQLITE_INTEGER:
        return sqlite3_column_int64(a, column) == sqlite3_column_int64(b, column);
    case SQLITE_FLOAT: {
        const double x = sqlite3_column_double(a, column), y = sqlite3_column_double(b, column);
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default: {
        const void *x = type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_column_text(a, column)) : sqlite3_column_blob(a, column);
        const void *y = type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_column_text(b, column)) : sqlite3_column_blob(b, column);
        const int size = sqlite3_column_bytes(a, column);
        return size == sqlite3_column_bytes(b, column) && (size == 0 || std::memcmp(x, y, size_t(size)) == 0);
    }
    }
}

// Both statements give the same rows, column by column.
bool sameRows(sqlite3 *da, const Statement &a, sqlite3 *db, const Statement &b)
{
    const int columns = sqlite3_column_count(a.stmt);
    if (columns != sqlite3_column_count(b.stmt))
        return false;
    for (;;) {
        const bool rowA = a.step(da), rowB = b.step(db);
        if (rowA != rowB)
            return false;
        if (!rowA)
            return true;
        for (int i = 0; i < columns; ++i)
            if (!sameValue(a.stmt, b.stmt, i))
                return false;
    }
}

QString quotedName(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// A connection with a read transaction: what it reads is one committed state.
struct Reading {
    QString file;
    sqlite3 *db;
    explicit Reading(const QString &path) : file(path), db(openSource(path))
    {
        try {
            Statement(db, QStringLiteral("BEGIN")).step(db);
            Statement(db, QStringLiteral("SELECT count(*) FROM sqlite_master")).step(db);
        } catch (const VbError &) {
            sqlite3_close_v2(db);
            throw;
        }
    }
    ~Reading() { sqlite3_close_v2(db); }
    Reading(const Reading &) = delete;
    Reading &operator=(const Reading &) = delete;
};


// ---------------------------------------------------------------- told by the pages

// A database file's pages, read a block at a time.
class PageReader
{
public:
    PageReader(const QString &path, qint64 pageSize) : m_file(path), m_pageSize(pageSize)
    {
        m_ok = m_file.open(QIODevice::ReadOnly);
        m_pages = m_ok ? m_file.size() / pageSize : 0;
    }
    bool ok() const { return m_ok; }
    qint64 pages() const { return m_pages; }
    // Pages first .. first + count - 1 (from 0), as many of them as the file has.
    bool read(qint64 first, qint64 count, QByteArray &into)
    {
        const qint64 n = std::max<qint64>(0, std::min(count, m_pages - first));
        into.resize(n * m_pageSize);
        return n == 0 || (m_file.seek(first * m_pageSize) && m_file.read(into.data(), into.size()) == into.size());
    }

private:
    QFile m_file;
    qint64 m_pageSize;
    qint64 m_pages = 0;
    bool m_ok = false;
};

qint64 pragmaNumber(sqlite3 *db, const char *name)
{
    const Statement s(db, QStringLiteral("PRAGMA ") + QLatin1String(name));
    return s.step(db) ? sqlite3_column_int64(s.stmt, 0) : -1;
}

// Two pages alike. Page 1 begins with the file's header, whose counters every commit and
// every copy writes anew (the change counter, the page count, the free list, the schema
// cookie, the writer's version); they are left out.
bool samePage(const char *x, const char *y, qint64 size, qint64 page)
{
    if (page != 1)
        return std::memcmp(x, y, size_t(size)) == 0;
    return std::memcmp(x, y, 24) == 0 && std::memcmp(x + 44, y + 44, 92 - 44) == 0
           && std::memcmp(x + 100, y + 100, size_t(size) - 100) == 0;
}

// The pages (numbered from 1) in which the two files differ; nothing where the files
// cannot be compared so: pages of other sizes, a write-ahead log, a file not read.
std::optional<std::vector<qint64>> differingPages(const Reading &a, const Reading &b, qint64 pageSize,
                                                  const Progress &progress)
{
    if (pageSize <= 0 || pageSize != pragmaNumber(b.db, "page_size"))
        return std::nullopt;
    PageReader ra(a.file, pageSize), rb(b.file, pageSize);
    if (!ra.ok() || !rb.ok() || ra.pages() == 0 || rb.pages() == 0)
        return std::nullopt;
    constexpr qint64 kBlock = 256;
    std::vector<qint64> pages;
    QByteArray x, y;
    const qint64 count = std::max(ra.pages(), rb.pages());
    for (qint64 first = 0; first < count; first += kBlock) {
        if (!ra.read(first, kBlock, x) || !rb.read(first, kBlock, y))
            return std::nullopt;
        // The file format's versions at 18 and 19: 2 is a write-ahead log, whose file
        // alone is not the database.
        if (first == 0 && (x.at(18) == 2 || y.at(18) == 2))
            return std::nullopt;
        for (qint64 i = 0; i < std::min(kBlock, count - first); ++i) {
            const qint64 at = i * pageSize;
            if (at + pageSize > x.size() || at + pageSize > y.size()
                || !samePage(x.constData() + at, y.constData() + at, pageSize, first + i + 1))
                pages.push_back(first + i + 1);
        }
        if (progress)
            progress(std::min(first + kBlock, count), count);
    }
    return pages;
}

// A variable-length integer of the file format at p, at most 9 bytes and never past end;
// its bytes counted in n (0 when it runs past end).
qint64 varint(const uchar *p, const uchar *end, int &n)
{
    quint64 v = 0;
    for (int i = 0; i < 9; ++i) {
        if (p + i >= end)
            break;
        if (i == 8) {
            n = 9;
            return qint64((v << 8) | p[i]);
        }
        v = (v << 7) | (p[i] & 0x7f);
        if (!(p[i] & 0x80)) {
            n = i + 1;
            return qint64(v);
        }
    }
    n = 0;
    return 0;
}

// The first and the last row id of a table's leaf page; nothing for any other page.
std::optional<std::pair<qint64, qint64>> rowIds(const QByteArray &page, qint64 number)
{
    const auto *p = reinterpret_cast<const uchar *>(page.constData());
    const uchar *end = p + page.size();
    const qint64 header = number == 1 ? 100 : 0;
    if (page.size() < header + 8 || p[header] != 13)  // 13: a leaf of a table with row ids
        return std::nullopt;
    const int cells = (p[header + 3] << 8) | p[header + 4];
    if (cells == 0 || header + 8 + 2 * cells > page.size())
        return std::nullopt;
    const auto rowIdOf = [&](int cell) -> std::optional<qint64> {
        const int offset = (p[header + 8 + 2 * cell] << 8) | p[header + 9 + 2 * cell];
        if (offset >= page.size())
            return std::nullopt;
        const uchar *c = p + offset;
        int n = 0;
        varint(c, end, n);  // the size of the row's values
        if (n == 0)
            return std::nullopt;
        const qint64 id = varint(c + n, end, n);
        return n == 0 ? std::nullopt : std::optional<qint64>(id);
    };
    const auto first = rowIdOf(0), last = rowIdOf(cells - 1);
    if (!first || !last || *first > *last)
        return std::nullopt;
    return std::make_pair(*first, *last);
}

enum class Pages { Same, Differ, Unknown };

// What the files' pages tell, the schemas being the same already. Where no page of
// anything but the tables left out differs, the content is the same; that is so after a
// copy, however often the tables left out were written since. Where a table's pages
// differ, its rows on those pages are compared first: where content differs, it differs
// there. Anything else (the same rows laid out otherwise, a compacted file) is left to
// the comparison row by row.
Pages byPages(const Reading &a, const Reading &b, const QSet<QString> &leftOut, const Progress &progress)
{
    try {
        const qint64 pageSize = pragmaNumber(a.db, "page_size");
        const std::optional<std::vector<qint64>> differing = differingPages(a, b, pageSize, progress);
        if (!differing)
            return Pages::Unknown;
        if (differing->empty())
            return Pages::Same;
        // What each differing page of a holds, by the engine's own account of its pages.
        QHash<QString, QString> tableOf;  // an object's name, lower case, to its table's
        QSet<QString> rowIdTables;
        const Statement objects(a.db, QStringLiteral("SELECT name, tbl_name, type, sql FROM sqlite_master"));
        while (objects.step(a.db)) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(objects.stmt, 0)));
            const QString table = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(objects.stmt, 1)));
            tableOf.insert(name.toLower(), table);
            const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(objects.stmt, 3)));
            if (qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(objects.stmt, 2)), "table") == 0
                && !sql.contains(QLatin1String("without rowid"), Qt::CaseInsensitive))
                rowIdTables.insert(name.toLower());
        }
        const std::unordered_set<qint64> wanted(differing->begin(), differing->end());
        std::vector<std::pair<qint64, QString>> tableLeaves;  // differing leaf pages of tables with row ids
        bool onlyLeftOut = true;
        const Statement pages(a.db, QStringLiteral("SELECT name, pageno, pagetype FROM dbstat"));
        while (pages.step(a.db)) {
            const qint64 number = sqlite3_column_int64(pages.stmt, 1);
            if (!wanted.count(number))
                continue;
            const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(pages.stmt, 0)));
            const QString table = tableOf.value(name.toLower(), name);  // the schema's own pages are its own
            if (leftOut.contains(table.toLower()))
                continue;
            onlyLeftOut = false;
            if (rowIdTables.contains(name.toLower())
                && qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(pages.stmt, 2)), "leaf") == 0)
                tableLeaves.emplace_back(number, table);
        }
        if (onlyLeftOut)
            return Pages::Same;
        // A few pages are enough to find a changed row; a file laid out anew differs on
        // every page and is compared row by row all the same.
        constexpr size_t kPagesLooked = 32;
        PageReader reader(a.file, pageSize);
        QByteArray page;
        for (size_t i = 0; i < std::min(kPagesLooked, tableLeaves.size()); ++i) {
            if (!reader.read(tableLeaves[i].first - 1, 1, page))
                break;
            const auto range = rowIds(page, tableLeaves[i].first);
            if (!range)
                continue;
            const QString rows = QStringLiteral("SELECT _rowid_, * FROM %1 WHERE _rowid_ BETWEEN %2 AND %3 ORDER BY _rowid_")
                                     .arg(quotedName(tableLeaves[i].second))
                                     .arg(range->first)
                                     .arg(range->second);
            if (!sameRows(a.db, Statement(a.db, rows), b.db, Statement(b.db, rows)))
                return Pages::Differ;
        }
    } catch (const VbError &) {
        // The pages cannot tell (the engine without its page statistics, say): the rows will.
    }
    return Pages::Unknown;
}

}  // namespace

bool SameContent(const QString &a, const QString &b, const QStringList &except, const Progress &progress)
{
    const Reading ra(a), rb(b);
    QStringList left;
    for (const QString &name : except)
        left << QLatin1Char('\'') + name.toLower().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    const QString schema = QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master")
                           + (left.isEmpty() ? QString() : QStringLiteral(" WHERE lower(tbl_name) NOT IN (") + left.join(QLatin1Char(',')) + QLatin1Char(')'))
                           + QStringLiteral(" ORDER BY type, name");
    if (!sameRows(ra.db, Statement(ra.db, schema), rb.db, Statement(rb.db, schema)))
        return false;
    QSet<QString> leftOut;
    for (const QString &name : except)
        leftOut.insert(name.toLower());
    switch (byPages(ra, rb, leftOut, progress)) {
    case Pages::Same:
        return true;
    case Pages::Differ:
        return false;
    case Pages::Unknown:
        break;
    }
    const Statement tables(ra.db, QStringLiteral("SELECT name FROM (") + schema + QStringLiteral(") WHERE type='table'"));
    while (tables.step(ra.db)) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(tables.stmt, 0)));
        // By row id where the table has one; a table without keeps its key's order.
        QString rows = QStringLiteral("SELECT _rowid_, * FROM ") + quotedName(name) + QStringLiteral(" ORDER BY _rowid_");
        try {
            Statement probe(ra.db, rows);
        } catch (const VbError &) {
            rows = QStringLiteral("SELECT * FROM ") + quotedName(name);
        }
        if (!sameRows(ra.db, Statement(ra.db, rows), rb.db, Statement(rb.db, rows)))
            return false;
    }
    return true;
}

}  // namespace dao
