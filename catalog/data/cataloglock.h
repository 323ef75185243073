#pragma once

namespace dao { class Database; }

// Another program's or workstation's hold on the catalog, met without standing still.

// How long a statement on `db` waits for another connection's lock, ms: what a
// connection of the catalog's own, reading beside it, is given to wait.
int ObvykleCekani(dao::Database &db);

// While it lives, a statement on `db` waits at most `ms` for another connection's lock
// instead of the connection's usual wait, so that a read that can be tried again later,
// or a command that can be refused, does not freeze the window; afterwards the usual wait
// holds again.
class KratkeCekani
{
public:
    KratkeCekani(dao::Database &db, int ms);
    ~KratkeCekani();
    KratkeCekani(const KratkeCekani &) = delete;
    KratkeCekani &operator=(const KratkeCekani &) = delete;

private:
    dao::Database &m_db;
    int m_obvykle;  // the usual wait, ms
};
