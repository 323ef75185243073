#include "data/overviewreader.h"

#include "dao.h"
#include "variant.h"

#include <QFile>
#include <QMetaObject>
#include <chrono>
#include <cmath>
#include <sys/stat.h>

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
    // finds what it reads in hand. The engine drops the pages on
    // its own once another connection has written the file; a file put in the place of
    // the one read (a restore) is opened anew.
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

void OverviewReader::run(Request request)
{
    try {
        read(request);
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

void OverviewReader::read(const Request &request)
{
    const DotazPrehledu &q = request.dotaz;
    dao::Database *db = connection(request);

    const bool byKey = q.Poradi.compare(QLatin1String("Inter"), Qt::CaseInsensitive) == 0;
    // Without the index of its order (a catalog from before the indexes, say) the records
    // are read as the engine sorts them. The overview never makes the index itself: that
    // sorts every record of the catalog and holds every workstation's write meanwhile.
    const bool noIndex = !IndexPrehleduSql(q.Poradi).isEmpty()
                         && !db->OpenRecordset(IndexPrehleduExistujeSql(q.Poradi), dao::dbOpenForwardOnly)->Fields(0).Value().toLong();

    const int fields = q.PocetSloupcu;
    const QString order = byKey ? QStringLiteral(" order by Inter") : QStringLiteral(" order by ") + q.Poradi + QStringLiteral(", Inter");
    // The order column is the first shown one, field 1: the last row's value there is
    // where the next page begins.
    const QString select = QStringLiteral("select ") + q.SeznamPoli + q.Odkud;
    const bool paged = noIndex || !sortsItself(*db, select + order);
    if (stopped())
        return;

    int done = 0;
    Batch batch;
    int want = request.prvniDavka;
    // With a limit the count comes after the last rows; without one, when asked, after the
    // first rows (unless they were all).
    bool counted = !q.Limit && !request.spocitej;
    const auto countAll = [&] {
        // A statement of its own, between pages or beside the one open.
        batch.total = int(db->OpenRecordset(q.Count, dao::dbOpenForwardOnly)->Fields(0).Value().toLong());
        counted = true;
    };
    QString lastValue;  // the order column's literal in the last row of a full page
    qint64 lastKey = 0;
    RadekPrehledu row;
    std::vector<int> types;  // the fields' types, as the first statement tells them
    // `last`: the last row a page asked for, whose order value the next page goes on from.
    const auto take = [&](dao::Recordset &rs, bool last) {
        const int count = std::min(fields, rs.FieldCount());
        if (types.empty())
            for (int i = 0; i < count; ++i)
                types.push_back(rs.Fields(i).Type());
        for (int i = 0; i < count; ++i)
            row.Bunka(rs, i, types[size_t(i)]);
        batch.rows << row.Hotovy();
        const dao::Recordset::Stored key = rs.StoredValue(0);
        lastKey = key.storage == dao::Recordset::StoredInteger ? key.integer
                  : key.storage == dao::Recordset::StoredNull  ? 0
                                                                : qint64(rs[0].toDouble());
        batch.keys << qint32(lastKey);
        if (last && !byKey)
            lastValue = literal(rs.StoredValue(1));
        ++done;
    };
    const auto send = [&](bool end) {
        if (end) {
            batch.rowsEnd = true;
            // With a limit the count comes after the last rows: with many records it takes
            // longer than reading the limit's rows, and the grid draws them meanwhile. The
            // rows were all there are when there is no limit.
            if (!counted && q.Limit) {
                post(std::move(batch));
                batch = Batch();
                countAll();
            }
        } else if (!counted && !q.Limit) {
            // The first rows show while the rest of the section is counted.
            post(std::move(batch));
            batch = Batch();
            countAll();
        }
        batch.end = end;
        post(std::move(batch));
        batch = Batch();
        want = request.davka;
    };

    if (!paged) {
        // One statement: the engine sorts before the first row; the rows are passed on
        // as they come.
        auto rs = db->OpenRecordset(select + order + (q.Limit ? QStringLiteral(" limit ") + QString::number(*q.Limit) : QString()),
                                    dao::dbOpenForwardOnly);
        for (; !rs->Eof(); rs->MoveNext()) {
            if (stopped())
                return;
            take(*rs, false);
            if (batch.rows.size() >= want)
                send(false);
        }
        rs.reset();
        send(true);
        return;
    }

    // `rows` of the query from `where` on, in one statement (all of them for -1). Passed on
    // as they come when `stream`: a statement the engine sorts for, that must not be
    // read again page by page.
    const auto readPage = [&](const QString &where, int rows, bool stream = false) {
        int got = 0;
        auto rs = db->OpenRecordset(select + where + order + QStringLiteral(" limit ") + QString::number(rows),
                                    dao::dbOpenForwardOnly);
        for (; !rs->Eof(); rs->MoveNext()) {
            if (stream && stopped())
                return got;
            take(*rs, got == rows - 1);
            ++got;
            if (stream && batch.rows.size() >= want)
                send(false);
        }
        return got;
    };
    // The rows after the last one read: within the records of its value first (by key),
    // then past that value.
    const auto readOn = [&](int rows) {
        if (byKey)
            return readPage(QStringLiteral(" AND Inter > ") + QString::number(lastKey), rows, rows < 0);
        int got = readPage(QStringLiteral(" AND ") + q.Poradi + QStringLiteral(" IS ") + lastValue + QStringLiteral(" AND Inter > ")
                               + QString::number(lastKey),
                           rows, rows < 0);
        if (rows < 0 || got < rows) {
            const QString past = lastValue == QLatin1String("NULL") ? QStringLiteral(" AND ") + q.Poradi + QStringLiteral(" IS NOT NULL")
                                                                    : QStringLiteral(" AND ") + q.Poradi + QStringLiteral(" > ") + lastValue;
            got += readPage(past, rows < 0 ? -1 : rows - got, rows < 0);
        }
        return got;
    };

    if (noIndex) {
        // The first screen (all the limit's rows, with a limit) from the engine's own sort
        // of the best few, then the rest in one statement.
        const int rows = q.Limit ? *q.Limit : want;
        const int got = readPage(QString(), rows, true);
        if (stopped())
            return;
        if (got < rows || q.Limit) {
            send(true);
            return;
        }
        if (!batch.rows.isEmpty())
            send(false);
        readOn(-1);
        if (stopped())
            return;
        send(true);
        return;
    }

    // Page by page: each page goes on from the last row of the one before.
    bool first = true;
    while (true) {
        const int room = q.Limit ? std::min(want, *q.Limit - done) : want;
        if (room <= 0)
            break;
        const int got = first ? readPage(QString(), room) : readOn(room);
        first = false;
        if (stopped())
            return;
        if (got < room)
            break;
        if (batch.rows.size() >= want)
            send(false);
    }
    send(true);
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
