#include "data/listreader.h"

#include "dao.h"
#include "variant.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMetaObject>
#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/stat.h>

namespace {

// The first part is a screen's worth of items, so that the list shows something at once;
// later parts are larger, and go at least this often while items come.
constexpr int kFirstPart = 32;
constexpr int kPart = 4096;
constexpr int kPartMs = 100;

std::mutex g_hookMutex;
std::function<void(int)> g_hook;

struct FileId {
    quint64 device = 0, inode = 0;
    bool operator==(const FileId &) const = default;
};

std::optional<FileId> fileId(const QString &path)
{
    struct stat file {};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0)
        return std::nullopt;
    return FileId{quint64(file.st_dev), quint64(file.st_ino)};
}

}  // namespace

// What the window's reader and the reads it started share: a read goes on in its thread
// after the reader has gone, and then only closes its connection.
struct ListReader::State {
    std::mutex mutex;
    std::condition_variable changed;
    // The read wanted now: each start and cancel counts one on, and a read under way stops
    // once it is not the one wanted.
    std::atomic<quint64> wanted{0};
    // Guarded by mutex:
    QObject *receiver = nullptr;  // the reader, while it lives
    QStringList items;            // read and not taken yet
    bool end = false;
    std::optional<VbError> error;
    bool told = false;            // a ready() is on its way
    // The connection between reads: a list opened again finds the catalog's pages in
    // hand. A file put in the place of the one it has open (a restore) is opened anew.
    std::unique_ptr<dao::Workspace> workspace;
    std::unique_ptr<dao::Database> db;
    FileId file;

    void run(const Request &request, quint64 generation);
    // Hands items to the reader; false once the read has been dropped.
    bool hand(QStringList &part, quint64 generation, bool last, std::optional<VbError> failure = std::nullopt);
};

ListReader::ListReader(QObject *parent) : QObject(parent), m_state(std::make_shared<State>())
{
    m_state->receiver = this;
}

ListReader::~ListReader()
{
    const std::lock_guard lock(m_state->mutex);
    m_state->receiver = nullptr;
    ++m_state->wanted;
}

void ListReader::setPartHook(std::function<void(int)> hook)
{
    const std::lock_guard lock(g_hookMutex);
    g_hook = std::move(hook);
}

void ListReader::start(Request request)
{
    quint64 generation = 0;
    {
        const std::lock_guard lock(m_state->mutex);
        generation = ++m_state->wanted;
        m_state->items.clear();
        m_state->end = false;
        m_state->error.reset();
        m_state->told = false;
    }
    m_reading = true;
    QThreadPool::globalInstance()->start([state = m_state, request = std::move(request), generation] { state->run(request, generation); });
}

void ListReader::cancel()
{
    m_reading = false;
    const std::lock_guard lock(m_state->mutex);
    ++m_state->wanted;
    m_state->items.clear();
    m_state->end = false;
    m_state->error.reset();
}

bool ListReader::waitEnd(int ms)
{
    std::unique_lock lock(m_state->mutex);
    return m_state->changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_state->end; });
}

ListReader::Part ListReader::take()
{
    Part part;
    {
        const std::lock_guard lock(m_state->mutex);
        part.items = std::exchange(m_state->items, {});
        part.end = std::exchange(m_state->end, false);
        part.error = std::exchange(m_state->error, std::nullopt);
        m_state->told = false;
    }
    if (part.end)
        m_reading = false;
    return part;
}

void ListReader::notify()
{
    Q_EMIT ready();
}

bool ListReader::State::hand(QStringList &part, quint64 generation, bool last, std::optional<VbError> failure)
{
    std::function<void(int)> hook;
    {
        const std::lock_guard lock(g_hookMutex);
        hook = g_hook;
    }
    if (hook)
        hook(int(part.size()));
    {
        const std::lock_guard lock(mutex);
        if (wanted != generation)
            return false;
        items += part;
        end = last;
        error = std::move(failure);
        if (receiver && !told) {
            told = true;
            // Posted while the reader cannot go: it waits for this lock to go.
            auto *reader = static_cast<ListReader *>(receiver);
            QMetaObject::invokeMethod(reader, [reader] { reader->notify(); }, Qt::QueuedConnection);
        }
    }
    part.clear();
    changed.notify_all();
    return true;
}

void ListReader::State::run(const Request &request, quint64 generation)
{
    const auto stopped = [this, generation] { return wanted.load(std::memory_order_relaxed) != generation; };
    if (stopped())
        return;
    std::unique_ptr<dao::Workspace> ownWorkspace;
    std::unique_ptr<dao::Database> own;
    const std::optional<FileId> id = fileId(request.soubor);
    {
        // The kept connection, when it is of the file the read is about; a read that
        // finds it in use by another (one dropped that has not ended yet) opens its own.
        const std::lock_guard lock(mutex);
        if (db && id && db->Name() == request.soubor && file == *id) {
            own = std::move(db);
            ownWorkspace = std::move(workspace);
        }
    }
    // The connection goes back for the next read, unless a failure dropped it or another
    // read has put its own back meanwhile.
    const auto giveBack = [&] {
        if (!own)
            return;
        own->StopWhen({}, request.busyMs);
        const std::lock_guard lock(mutex);
        if (!db && receiver && id) {
            db = std::move(own);
            workspace = std::move(ownWorkspace);
            file = *id;
        }
    };
    QStringList part;
    try {
        if (!own) {
            ownWorkspace = std::make_unique<dao::Workspace>();
            own = ownWorkspace->OpenDatabase(request.soubor);
        }
        own->StopWhen(stopped, request.busyMs);
        auto rs = own->OpenRecordset(request.sql, dao::dbOpenForwardOnly);
        int want = kFirstPart;
        QElapsedTimer since;
        since.start();
        for (; !rs->Eof(); rs->MoveNext()) {
            part << request.text((*rs)[0]);
            if (part.size() >= want || (since.elapsed() >= kPartMs && !part.isEmpty())) {
                if (!hand(part, generation, false))
                    break;
                want = kPart;
                since.restart();
            }
        }
        rs.reset();
        if (!stopped())
            hand(part, generation, true);
    } catch (const VbError &e) {
        if (!stopped()) {
            // Whatever went wrong, the next read starts on a connection of its own.
            own.reset();
            ownWorkspace.reset();
            part.clear();
            hand(part, generation, true, e);
        }
    }
    giveBack();
}
