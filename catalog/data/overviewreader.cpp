#include "data/overviewreader.h"

#include "dao.h"
#include "variant.h"

#include <QDate>
#include <QFile>
#include <QMetaObject>
#include <QStringDecoder>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <thread>

namespace {

// Batches posted and not yet told, at most: a reader faster than the window that shows
// its rows waits, rather than pile the whole read up in memory.
constexpr int kMaxInFlight = 3;

// A value as an SQL literal, as the engine's quote() writes it, that compares with the
// column as the value itself does.
QString literal(const dao::Recordset::Stored &v)
{
    switch (v.storage) {
    case dao::Recordset::StoredNull: return QStringLiteral("NULL");
    case dao::Recordset::StoredInteger: return QString::number(v.integer);
    case dao::Recordset::StoredReal:
        if (!std::isfinite(v.real))
            return v.real > 0 ? QStringLiteral("9e999") : QStringLiteral("-9e999");
        return QString::number(v.real, 'g', 17);  // every digit the value has
    default: {
        QString text = QString::fromUtf8(v.text);
        text.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    }
    }
}

bool sortsItself(dao::Database &db, const QString &sql)
{
    for (const QString &step : db.QueryPlan(sql))
        if (step.contains(QLatin1String("TEMP B-TREE")))
            return true;
    return false;
}

// Digits written from `at` on, at least `width` of them; where they end.
char16_t *cislice(char16_t *at, qint64 value, int width = 1)
{
    if (value < 0)
        *at++ = u'-';
    quint64 u = value < 0 ? 0 - quint64(value) : quint64(value);
    int n = 1;
    for (quint64 v = u; v >= 10; v /= 10)
        ++n;
    n = std::max(n, width);
    for (int i = n - 1; i >= 0; --i, u /= 10)
        at[i] = char16_t(u'0' + u % 10);
    return at + n;
}

// A date as the catalog stores it, "yyyy-mm-dd" or "yyyy-mm-dd hh:nn:ss", in the regional
// form (Variant's: d.m.yyyy, and h:nn:ss when the time is not midnight), for the years
// from 1900 on, written from `out` on (room for 32); where it ends, or nothing for any
// other text.
char16_t *datum(char16_t *out, QByteArrayView text)
{
    const qsizetype n = text.size();
    const char *s = text.data();
    const auto digits = [s](int at, int count) {
        int value = 0;
        for (int i = at; i < at + count; ++i) {
            if (s[i] < '0' || s[i] > '9')
                return -1;
            value = value * 10 + (s[i] - '0');
        }
        return value;
    };
    if ((n != 10 && n != 19) || s[4] != '-' || s[7] != '-')
        return nullptr;
    const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    if (year < 1900 || !QDate::isValid(year, month, day))
        return nullptr;
    int hour = 0, minute = 0, second = 0;
    if (n == 19) {
        if (s[10] != ' ' || s[13] != ':' || s[16] != ':')
            return nullptr;
        hour = digits(11, 2);
        minute = digits(14, 2);
        second = digits(17, 2);
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
            return nullptr;
    }
    char16_t *p = cislice(out, day);
    *p++ = u'.';
    p = cislice(p, month);
    *p++ = u'.';
    p = cislice(p, year, 4);
    if (hour || minute || second) {
        *p++ = u' ';
        p = cislice(p, hour);
        *p++ = u':';
        p = cislice(p, minute, 2);
        *p++ = u':';
        p = cislice(p, second, 2);
    }
    return p;
}

// The overview's rows of the records of one query: each field's text as TextBunky gives it
// (without a Variant where the value needs none, as a read of many rows must), a tab after
// each, and the state column's "X" last.
class RadkyPrehledu
{
public:
    // The row of the current record of rs, of its first `fields` fields.
    QString radek(dao::Recordset &rs, int fields)
    {
        if (m_types.empty())
            for (int i = 0; i < rs.FieldCount(); ++i)
                m_types.push_back(rs.Fields(i).Type());
        rs.StoredValues(m_values);
        for (int i = 0; i < fields && i < int(m_values.size()); ++i)
            bunka(rs, i);
        *misto(1) = u'X';
        const QString row(reinterpret_cast<const QChar *>(m_text.data()), m_size + 1);
        m_size = 0;
        return row;
    }
    // Field i of the record the last row was made of, as the engine holds it.
    const dao::Recordset::Stored &hodnota(int i) const { return m_values[size_t(i)]; }

private:
    void bunka(const dao::Recordset &rs, int field);
    // Room for n more characters at the end.
    char16_t *misto(qsizetype n)
    {
        if (m_size + n > qsizetype(m_text.size()))
            m_text.resize(size_t(std::max(m_size + n, qsizetype(m_text.size()) * 2)));
        return m_text.data() + m_size;
    }
    void pridej(const QString &text)
    {
        std::copy_n(reinterpret_cast<const char16_t *>(text.constData()), text.size(), misto(text.size()));
        m_size += text.size();
    }

    std::vector<int> m_types;  // the fields' types (DataTypeEnum), as the first record tells them
    std::vector<dao::Recordset::Stored> m_values;
    std::vector<char16_t> m_text;
    qsizetype m_size = 0;
};

void RadkyPrehledu::bunka(const dao::Recordset &rs, int field)
{
    const dao::Recordset::Stored &v = m_values[size_t(field)];
    const int type = m_types[size_t(field)];
    if (v.storage == dao::Recordset::StoredNull) {
        // nothing
    } else if (v.storage == dao::Recordset::StoredText && (type == dao::dbText || type == dao::dbMemo || type == dao::dbChar)) {
        // The text as stored; a tab as a blank. Never more characters than bytes.
        const qsizetype bytes = v.text.size();
        char16_t *const begin = misto(bytes);
        char16_t *out = begin;
        const auto *in = reinterpret_cast<const unsigned char *>(v.text.data());
        qsizetype i = 0;
        // ASCII and the two-byte letters (Czech ones among them) here; from anything else
        // on, the decoder.
        while (i < bytes) {
            if (in[i] < 0x80) {
                *out++ = char16_t(in[i++]);
            } else if (in[i] >= 0xC2 && in[i] <= 0xDF && i + 1 < bytes && (in[i + 1] & 0xC0) == 0x80) {
                *out++ = char16_t(((in[i] & 0x1F) << 6) | (in[i + 1] & 0x3F));
                i += 2;
            } else {
                out = reinterpret_cast<char16_t *>(QStringDecoder(QStringDecoder::Utf8)
                                                       .appendToBuffer(reinterpret_cast<QChar *>(out), v.text.sliced(i)));
                break;
            }
        }
        if (std::memchr(in, '\t', size_t(bytes)))
            std::replace(begin, out, u'\t', u' ');
        m_size += out - begin;
    } else if (v.storage == dao::Recordset::StoredInteger
               && ((type == dao::dbLong && v.integer >= INT32_MIN && v.integer <= INT32_MAX)
                   || (type == dao::dbSingle && v.integer > -10000000 && v.integer < 10000000))) {
        // A whole number that a Long holds, or a Single holds exactly and shows in full
        // (below 10,000,000): its digits.
        char16_t *const begin = misto(24);
        m_size += cislice(begin, v.integer) - begin;
    } else if (type == dao::dbSingle && v.storage == dao::Recordset::StoredReal) {
        // A single column's number reads back single (Recordset's rule).
        pridej(Variant(float(v.real)).toString());
    } else if (type == 0 && v.storage == dao::Recordset::StoredInteger && v.integer > -(1LL << 53) && v.integer < (1LL << 53)) {
        // A number field read as stored (no declared type): every digit, as a double
        // holds it.
        char16_t *const begin = misto(24);
        m_size += cislice(begin, v.integer) - begin;
    } else if (type == 0 && v.storage == dao::Recordset::StoredReal) {
        pridej(TextCisla(v.real));
    } else if (char16_t *const end = type == dao::dbDate && v.storage == dao::Recordset::StoredText ? datum(misto(32), v.text) : nullptr) {
        m_size = end - m_text.data();
    } else {
        pridej(TextBunky(rs[field]));
    }
    *misto(1) = u'\t';
    ++m_size;
}

// A key another tool stored as a number with a fraction, beyond any integer, or NaN: its
// whole part where a key can hold it, else 0 (as for no key).
qint64 celyKlic(double key)
{
    return std::isfinite(key) && std::abs(key) < 9.2e18 ? qint64(key) : 0;
}

}  // namespace

OverviewReader::OverviewReader(QObject *parent) : QObject(parent) {}

OverviewReader::~OverviewReader()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        m_pending.reset();
    }
    m_wanted = m_wanted + 1;
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void OverviewReader::cancel()
{
    m_reading = false;
    {
        std::lock_guard lock(m_mutex);
        m_pending.reset();
        m_wanted = m_wanted + 1;
    }
    m_wake.notify_all();
}

void OverviewReader::start(const Request &request)
{
    m_reading = true;
    {
        std::lock_guard lock(m_mutex);
        m_wanted = m_wanted + 1;
        m_pending = request;
    }
    m_wake.notify_all();
    // One thread for every read of the window: its connection, its memory and its
    // pages are in hand for the next read, and starting a read never waits for it.
    if (!m_thread.joinable())
        m_thread = std::thread([this] { work(); });
}

void OverviewReader::work()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_quit || m_pending; });
        if (m_quit)
            return;
        const Request request = std::move(*m_pending);
        m_pending.reset();
        m_job = m_wanted;
        lock.unlock();
        run(request);
        lock.lock();
    }
}

dao::Database *OverviewReader::connection(const Request &request)
{
    // Kept from one read to the next, and its pages with it: a small section read again
    // finds what it reads in hand. The engine drops the pages on its own once another
    // connection has written the file; a file put in the place of the one read (a
    // restore) is opened anew.
    struct stat file {};
    const bool found = ::stat(QFile::encodeName(request.soubor).constData(), &file) == 0;
    if (m_db && (request.soubor != m_path || !found || file.st_dev != m_device || file.st_ino != m_inode))
        dropConnection();
    if (!m_db) {
        m_workspace = std::make_unique<dao::Workspace>();
        // Only the worker uses it (and the owner once the worker has gone).
        m_db = m_workspace->OpenDatabase(request.soubor, false, false, QString(), true);
        // The engine's own few megabytes of pages: a section read in its order reaches
        // the records all over the file, which a larger cache would not hold either, and
        // its pages, spread over more memory, only make every other step slower.
        m_db->Execute(QStringLiteral("pragma cache_size=-2048"));
        m_path = request.soubor;
        m_device = found ? file.st_dev : 0;
        m_inode = found ? file.st_ino : 0;
    }
    m_db->StopWhen([this] { return stopped(); }, request.busyMs);
    return m_db.get();
}

void OverviewReader::dropConnection()
{
    m_db.reset();
    m_workspace.reset();
}

// One read of the overview's records, in the worker: the way it goes (one statement, page
// by page along the index of the order, or without that index), its pages, and the
// batches it hands over.
class OverviewReader::Reading
{
public:
    Reading(OverviewReader &reader, dao::Database &db, const Request &request)
        : m_reader(reader), m_db(db), m_request(request), m_q(request.dotaz),
          m_byKey(m_q.Prikaz.Poradi.compare(QLatin1String("Inter"), Qt::CaseInsensitive) == 0),
          m_want(request.prvniDavka),
          // With a limit the count comes after the last rows; without one, when asked,
          // after the first rows (unless they were all).
          m_counted(!m_q.Prikaz.Limit && !request.spocitej)
    {
    }

    void run()
    {
        if (m_request.jenPocet) {
            countAll();
            m_batch.end = true;
            m_reader.post(std::move(m_batch));
            return;
        }
        const Way how = way();
        if (stopped())
            return;
        switch (how) {
        case Way::Sorted: readSorted(); break;
        case Way::Paged:
            // Under a condition the rows are the count: counting them apart would weigh
            // the condition on every record of the section a second time.
            if (!m_q.Prikaz.Limit && !m_q.Prikaz.Podminka.isEmpty())
                m_counted = true;
            readPaged();
            break;
        }
    }

private:
    enum class Way { Sorted, Paged };

    // Records of the table, at most, that one statement of a sorted read goes through,
    // and records it looks up by their place in the order.
    static constexpr int kUsek = 16384;
    static constexpr int kStrana = 1000;

    // The statement of the query in its whole order, ties by key: what every page is cut
    // from.
    PrikazPrehledu statement() const
    {
        PrikazPrehledu p = m_q.Prikaz;
        p.ShodaPodleKlice = true;
        p.Limit.reset();
        return p;
    }

    Way way()
    {
        // Without the index of its order (a catalog from before the indexes, say), or
        // under a condition the engine serves by another index, the engine sorts before
        // the first row, and a page would sort all over again. The overview never makes
        // the index itself: that sorts every record of the catalog and holds every
        // workstation's write meanwhile.
        const QString &order = m_q.Prikaz.Poradi;
        const bool indexed = IndexPrehleduSql(order).isEmpty()
                             || m_db.OpenRecordset(IndexPrehleduExistujeSql(order), dao::dbOpenForwardOnly)->Fields(0).Value().toLong();
        return indexed && !sortsItself(m_db, statement().Select()) ? Way::Paged : Way::Sorted;
    }

    // The whole query sorted apart from the catalog, so that no statement holds its read
    // lock for longer than a stretch of the table takes: the order values and keys of the
    // records, a stretch of the table at a time, into a table of the connection's own
    // (that no other connection waits for); the first screen from the best few of them;
    // their whole order (the limit's best, under a limit); then the rest of the rows by
    // that order, a page at a time. The count is the keys': with the first rows, or under
    // a limit after the last. A record deleted meanwhile is left out; one changed shows as
    // it is now, where it stood.
    void readSorted()
    {
        m_db.Execute(QStringLiteral("create temp table if not exists oskal_poradi (hodnota, klic)"));
        m_db.Execute(QStringLiteral("create temp table if not exists oskal_pozice (klic)"));
        m_db.Execute(QStringLiteral("delete from temp.oskal_poradi"));
        m_db.Execute(QStringLiteral("delete from temp.oskal_pozice"));
        int total = 0;
        PrikazPrehledu usek = m_q.Prikaz;
        usek.Pole = m_q.Prikaz.Poradi + QStringLiteral(", Inter");
        usek.Poradi = QStringLiteral("Inter");
        usek.Limit.reset();
        usek.Od = PrikazPrehledu::Zacatek{QString(), std::numeric_limits<qint64>::min(), false};
        do {
            if (stopped())
                return;
            // The stretch ends at the kUsek-th record of the table after the last one.
            usek.DoKlice.reset();
            nechZapsat();
            auto konec = m_db.OpenRecordset(QStringLiteral("select Inter from Katalog where Inter > %1 order by Inter "
                                                           "limit 1 offset %2")
                                                .arg(usek.Od->Klic)
                                                .arg(kUsek - 1),
                                            dao::dbOpenForwardOnly);
            if (!konec->Eof())
                usek.DoKlice = konec->Fields(0).Value().toLong();
            konec.reset();
            nechZapsat();
            m_db.Execute(QStringLiteral("insert into temp.oskal_poradi (hodnota, klic) ") + usek.Select());
            total += int(m_db.RecordsAffected());
            if (usek.DoKlice)
                usek.Od->Klic = *usek.DoKlice;
        } while (usek.DoKlice);
        if (stopped())
            return;
        const std::optional<qint32> &limit = m_q.Prikaz.Limit;
        if (limit) {
            m_pocet = total;
        } else if (!m_counted) {
            m_batch.total = total;
            m_counted = true;
        }
        // Sorted as the column sorts its own values.
        const QString order = QStringLiteral("order by hodnota collate %1, klic")
                                  .arg(m_db.Collation(QStringLiteral("Katalog"), m_q.Prikaz.Poradi));
        // The first screen from the engine's sort of the best few, while the rest waits;
        // each sort a statement on the connection's own table alone, that holds no lock
        // of the catalog's.
        const QString page = QStringLiteral("select %1, oskal_pozice.rowid from temp.oskal_pozice cross join Katalog "
                                            "on Katalog.Inter = oskal_pozice.klic where oskal_pozice.rowid > %2 "
                                            "order by oskal_pozice.rowid limit %3")
                                 .arg(m_q.Prikaz.Pole);
        const int first = limit ? std::min(m_want, *limit) : m_want;
        m_db.Execute(QStringLiteral("insert into temp.oskal_pozice (klic) select klic from temp.oskal_poradi %1 limit %2")
                         .arg(order)
                         .arg(first));
        readRows(page.arg(0).arg(first));
        if (stopped())
            return;
        if (std::min(total, limit.value_or(total)) <= first) {
            send(true);
            return;
        }
        send(false);
        m_db.Execute(QStringLiteral("delete from temp.oskal_pozice"));
        m_db.Execute(QStringLiteral("insert into temp.oskal_pozice (klic) select klic from temp.oskal_poradi ") + order
                     + (limit ? QStringLiteral(" limit %1").arg(*limit) : QString()));
        m_db.Execute(QStringLiteral("delete from temp.oskal_poradi"));
        qint64 at = first;  // the last position read
        while (true) {
            // Each record of a page is a look-up of its own in the catalog: a batch is
            // read in statements of a few, each over before the next begins.
            const int room = std::min(m_want - int(m_batch.rows.size()), kStrana);
            const int got = readRows(page.arg(at).arg(room), &at);
            if (stopped())
                return;
            if (got < room)
                break;
            if (m_batch.rows.size() >= m_want)
                send(false);
        }
        send(true);
    }

    // The rows of one statement into the batch: how many. `at` takes the position, the
    // statement's last column, of the last.
    int readRows(const QString &sql, qint64 *at = nullptr)
    {
        nechZapsat();
        int got = 0;
        auto rs = m_db.OpenRecordset(sql, dao::dbOpenForwardOnly);
        for (; !rs->Eof(); rs->MoveNext()) {
            take(*rs, false);
            if (at)
                *at = m_rows.hodnota(rs->FieldCount() - 1).integer;
            ++got;
        }
        return got;
    }

    // Page by page: each page goes on from the last row of the one before.
    void readPaged()
    {
        const std::optional<qint32> &limit = m_q.Prikaz.Limit;
        bool first = true;
        while (true) {
            const int room = limit ? std::min(m_want, *limit - m_done) : m_want;
            if (room <= 0)
                break;
            const int got = first ? readPage(std::nullopt, room) : readOn(room);
            first = false;
            if (stopped())
                return;
            if (got < room)
                break;
            if (m_batch.rows.size() >= m_want)
                send(false);
        }
        send(true);
    }

    // `rows` of the query from `from` on, in one statement.
    int readPage(const std::optional<PrikazPrehledu::Zacatek> &from, int rows)
    {
        PrikazPrehledu p = statement();
        p.Od = from;
        p.Limit = rows;
        nechZapsat();
        int got = 0;
        auto rs = m_db.OpenRecordset(p.Select(), dao::dbOpenForwardOnly);
        for (; !rs->Eof(); rs->MoveNext()) {
            take(*rs, got == rows - 1);
            ++got;
        }
        return got;
    }

    // `rows` after the last one read: within the records of its value first (by key),
    // then past that value.
    int readOn(int rows)
    {
        PrikazPrehledu::Zacatek from{m_lastValue, m_lastKey, false};
        int got = readPage(from, rows);
        if (!m_byKey && got < rows) {
            from.Dalsi = true;
            got += readPage(from, rows - got);
        }
        return got;
    }

    // The current record of `rs` into the batch. `last`: the last row a page asked for,
    // whose order value the next page goes on from. The order column is the first shown
    // one, field 1.
    void take(dao::Recordset &rs, bool last)
    {
        m_batch.rows << m_rows.radek(rs, m_q.PocetSloupcu);
        const dao::Recordset::Stored &key = m_rows.hodnota(0);
        m_lastKey = key.storage == dao::Recordset::StoredInteger ? key.integer
                    : key.storage == dao::Recordset::StoredNull  ? 0
                                                                  : celyKlic(rs[0].toDouble());
        m_batch.keys << qint32(m_lastKey);
        if (last && !m_byKey)
            m_lastValue = literal(m_rows.hodnota(1));
        ++m_done;
    }

    // The batch to the window; `end` after the last row.
    void send(bool end)
    {
        if (end) {
            m_batch.rowsEnd = true;
            // With a limit the count comes after the last rows: with many records it takes
            // longer than reading the limit's rows, and the grid draws them meanwhile. The
            // rows were all there are when there is no limit.
            if (!m_counted && m_q.Prikaz.Limit) {
                m_reader.post(std::exchange(m_batch, Batch()));
                countAll();
            }
        } else if (!m_counted && !m_q.Prikaz.Limit) {
            // The first rows show while the rest of the section is counted.
            m_reader.post(std::exchange(m_batch, Batch()));
            countAll();
        }
        m_batch.end = end;
        m_reader.post(std::exchange(m_batch, Batch()));
        m_want = m_request.davka;
    }

    // A statement of its own, between pages or beside the one open.
    void countAll()
    {
        if (!m_pocet)
            nechZapsat();
        m_batch.total = m_pocet ? *m_pocet
                                : int(m_db.OpenRecordset(m_q.Prikaz.Count(), dao::dbOpenForwardOnly)->Fields(0).Value().toLong());
        m_counted = true;
    }

    bool stopped() const { return m_reader.stopped(); }

    // A write of this program waits for no statement of ours: the engine would let each of
    // our statements take the file ahead of it, one after the other, for as long as the
    // read lasts. The next statement waits for the write instead.
    void nechZapsat() const
    {
        while (dao::ZapisujeSe() && !stopped())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    OverviewReader &m_reader;
    dao::Database &m_db;
    const Request &m_request;
    const DotazPrehledu &m_q;
    const bool m_byKey;
    Batch m_batch;
    int m_want;       // rows of the batch under way
    int m_done = 0;   // rows read
    bool m_counted;
    std::optional<int> m_pocet;  // the count, where the read made it on its way
    QString m_lastValue;  // the order column's literal in the last row of a full page
    qint64 m_lastKey = 0;
    RadkyPrehledu m_rows;
};

void OverviewReader::run(const Request &request)
{
    try {
        Reading(*this, *connection(request), request).run();
    } catch (const VbError &e) {
        if (!stopped()) {
            // Whatever went wrong, the next read starts on a connection of its own.
            dropConnection();
            Batch failure;
            failure.error = e;
            post(std::move(failure));
        }
    }
}

void OverviewReader::post(Batch batch)
{
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_inFlight < kMaxInFlight || stopped(); });
        if (stopped())
            return;
        ++m_inFlight;
    }
    const quint64 generation = m_job;
    QMetaObject::invokeMethod(
        this, [this, generation, batch = std::move(batch)] { deliver(generation, batch); }, Qt::QueuedConnection);
}

void OverviewReader::hold(bool on)
{
    m_holding = on;
    if (on)
        return;
    // Said at once, ahead of what the worker has posted since: a few batches at most, as
    // the worker has no more in flight.
    const auto held = std::exchange(m_held, {});
    for (const auto &[generation, batch] : held)
        deliver(generation, batch);
}

void OverviewReader::deliver(quint64 generation, const Batch &batch)
{
    if (m_holding) {
        m_held.emplace_back(generation, batch);
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        --m_inFlight;
    }
    m_wake.notify_all();
    if (generation != m_wanted)
        return;  // a read dropped since
    if (batch.error) {
        m_reading = false;
        Q_EMIT failed(*batch.error);
        return;
    }
    if (!batch.rows.isEmpty())
        Q_EMIT rowsRead(batch.rows, batch.keys);
    if (generation != m_wanted)
        return;  // a listener started another read
    if (batch.rowsEnd)
        Q_EMIT rowsEnded();
    if (generation != m_wanted)
        return;
    if (batch.total)
        Q_EMIT counted(*batch.total);
    if (generation != m_wanted)
        return;
    if (batch.end) {
        m_reading = false;
        Q_EMIT finished();
    }
}
