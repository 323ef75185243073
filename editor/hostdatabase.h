#pragma once

#include <memory>

namespace dao { class Database; }

// The host's database as the control holds it. The host keeps ownership and may close,
// destroy or replace the database at any time (a restore does): the control watches its
// lifetime and leaves a database that has gone alone.
class HostDatabase
{
public:
    void set(dao::Database *db);
    // The database while it is alive and open, else null.
    dao::Database *get() const;

private:
    dao::Database *m_db = nullptr;
    std::weak_ptr<const void> m_life;  // expires when the host's database is destroyed
};
