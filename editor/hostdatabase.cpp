/*
 * Hands out the host's database only while its watched lifetime lasts and it is open.
 */
#include "hostdatabase.h"

#include "dao.h"

void HostDatabase::set(dao::Database *db)
{
    m_db = db;
    m_life = db ? db->Lifetime() : std::weak_ptr<const void>();
}

dao::Database *HostDatabase::get() const
{
    if (!m_db || m_life.expired() || !m_db->IsOpen())
        return nullptr;
    return m_db;
}
