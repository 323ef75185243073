#include "data/cataloglock.h"

#include "dao.h"

int ObvykleCekani(dao::Database &db)
{
    return int(db.OpenRecordset(QStringLiteral("pragma busy_timeout"), dao::dbOpenForwardOnly)->Fields(0).Value().toLong());
}

KratkeCekani::KratkeCekani(dao::Database &db, int ms) : m_db(db), m_obvykle(ObvykleCekani(db))
{
    m_db.StopWhen({}, ms);
}

KratkeCekani::~KratkeCekani()
{
    // Skipped once the connection is closed.
    if (m_db.IsOpen())
        m_db.StopWhen({}, m_obvykle);
}
