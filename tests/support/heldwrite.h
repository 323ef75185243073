#pragma once

// Another workstation's write on a catalog file: a connection of its own, in a thread of
// its own, that writes in a transaction and holds it open for a while before it commits.

#include "dao.h"
#include "vberror.h"

#include <QSemaphore>
#include <QString>
#include <QThread>

#include <optional>
#include <thread>

namespace testsupport {

class HeldWrite
{
public:
    // Returns once the write is made and held; it is committed holdMs later.
    HeldWrite(const QString &path, const QString &sql, int holdMs)
    {
        m_thread = std::thread([this, path, sql, holdMs] {
            bool held = false;
            try {
                dao::Workspace ws;
                auto db = ws.OpenDatabase(path);
                dao::Transaction trans(ws);
                db->Execute(sql);
                held = m_wasHeld = true;
                m_held.release();
                QThread::msleep(holdMs);
                trans.Commit();
            } catch (const VbError &e) {
                m_failure = e;
                if (!held)
                    m_held.release();
            }
        });
        m_held.acquire();
    }
    ~HeldWrite() { Join(); }
    HeldWrite(const HeldWrite &) = delete;
    HeldWrite &operator=(const HeldWrite &) = delete;

    // Whether the write was made and held (read before Join: set before the constructor returns).
    bool Held() const { return m_wasHeld; }
    // Waits until the write is committed (or failed): its failure, if any.
    const std::optional<VbError> &Join()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_failure;
    }

private:
    QSemaphore m_held;
    bool m_wasHeld = false;
    std::optional<VbError> m_failure;
    std::thread m_thread;
};

}  // namespace testsupport
