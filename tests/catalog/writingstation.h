#pragma once

// Another workstation on the same catalog file that saves a record every so often, on a
// thread and a connection of its own with the program's usual wait for a lock, and keeps
// what became of each save.

#include "dao.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace testsupport {

class WritingStation
{
public:
    // Saves record `key` of the catalog at `path` every `every`, from now until it goes.
    WritingStation(const QString &path, qint32 key, std::chrono::milliseconds every = std::chrono::milliseconds(500))
        : m_thread([this, path, key, every] { run(path, key, every); })
    {
    }
    ~WritingStation() { stop(); }
    WritingStation(const WritingStation &) = delete;
    WritingStation &operator=(const WritingStation &) = delete;

    // From now on the saves count (those begun before do not).
    void count() { m_counting = true; }
    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    // The saves that counted, the failures among them (the engine's texts), and the
    // longest any of them took.
    int saves() const { return m_saves; }
    QStringList failures() const
    {
        std::lock_guard lock(m_mutex);
        return m_failures;
    }
    qint64 longestMs() const { return m_longestMs; }

private:
    void run(const QString &path, qint32 key, std::chrono::milliseconds every)
    {
        dao::Workspace ws;
        std::unique_ptr<dao::Database> db;
        try {
            db = ws.OpenDatabase(path);
        } catch (const VbError &e) {
            std::lock_guard lock(m_mutex);
            m_failures << e.Description();
            return;
        }
        for (int n = 1;; ++n) {
            const bool counting = m_counting;
            const auto begun = std::chrono::steady_clock::now();
            QString failure;
            try {
                db->Execute(QStringLiteral("update Katalog set Pol5c = 'Uloženo %1' where Inter = %2").arg(n).arg(key));
            } catch (const VbError &e) {
                failure = e.Description();
            }
            const qint64 took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begun).count();
            std::unique_lock lock(m_mutex);
            if (counting) {
                ++m_saves;
                m_longestMs = std::max<qint64>(m_longestMs, took);
                if (!failure.isEmpty())
                    m_failures << failure;
            }
            if (m_wake.wait_for(lock, every, [this] { return m_stop; }))
                return;
        }
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::atomic<bool> m_counting{false};
    std::atomic<int> m_saves{0};
    std::atomic<qint64> m_longestMs{0};
    QStringList m_failures;
    std::thread m_thread;  // last: starts once the rest is there
};

}  // namespace testsupport
