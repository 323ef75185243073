#include "data/selectedrecords.h"

#include "dao.h"
#include "data/selectioncondition.h"
#include "data/sqlliteral.h"

#include <QSet>

namespace {

// The section to move into, as the question named it: a section deleted meanwhile, and one
// made again under its number, are not the one confirmed.
struct Cil {
    qint32 sekce;
    Variant nazev;  // as stored: Null where the section has none
};

bool trva(dao::Database &db, const Cil &cil)
{
    return !db.OpenRecordset(QStringLiteral("select sekce from Sekce where sekce=") + CSQL(cil.sekce)
                             + (cil.nazev.IsNull() ? QStringLiteral(" and Nazev is null")
                                                   : QStringLiteral(" and Nazev=") + CSQL(cil.nazev)))
                ->Eof();
}

// Runs the statements in one transaction of ws, provided the selection holds none but the
// confirmed records and the target section, if any, is still the one confirmed: the rows
// the first one changed, or why nothing was written. The transaction is the writer's from
// its start, so that nothing joins the selection, and no section goes, between the checks
// and the statements.
VysledekVybranych inTransaction(dao::Workspace &ws, dao::Database &db, qint32 sekce, const QString &podminka,
                                const QList<qint32> &potvrzene, const QStringList &statements,
                                const std::optional<Cil> &cil = std::nullopt)
{
    dao::Transaction trans(ws);
    if (cil && !trva(db, *cil))
        return {VysledekVybranych::CilZrusen};
    const QList<qint32> now = KliceVybranych(db, sekce, podminka);
    const QSet<qint32> confirmed(potvrzene.begin(), potvrzene.end());
    for (const qint32 key : now)
        if (!confirmed.contains(key))
            return {VysledekVybranych::VyberZmenen};
    long affected = 0;
    for (qsizetype i = 0; i < statements.size(); ++i) {
        db.Execute(statements[i]);
        if (i == 0)
            affected = db.RecordsAffected();
    }
    trans.Commit();
    return {VysledekVybranych::Provedeno, affected};
}

}  // namespace

QString KliceVybranychSql(qint32 sekce, const QString &podminka)
{
    return QStringLiteral("select inter from katalog where ") + FiltrVyberu(sekce, podminka);
}

QList<qint32> KliceVybranych(dao::Database &db, qint32 sekce, const QString &podminka)
{
    QList<qint32> keys;
    auto rs = db.OpenRecordset(KliceVybranychSql(sekce, podminka), dao::dbOpenForwardOnly);
    for (; !rs->Eof(); rs->MoveNext())
        keys << rs->Fields(0).Value().toLong();
    return keys;
}

QStringList SmazaniVybranychSql(qint32 sekce, const QString &podminka)
{
    return {QStringLiteral("Delete * from katalog where ") + FiltrVyberu(sekce, podminka),
            QStringLiteral("Delete * from obrazky where inter not in (select inter from katalog)")};
}

QString PresunVybranychSql(qint32 sekce, qint32 cil, const QString &podminka)
{
    return QStringLiteral("Update katalog set sekce=") + CSQL(cil) + QStringLiteral(" where ") + FiltrVyberu(sekce, podminka);
}

VysledekVybranych SmazVybrane(dao::Workspace &ws, dao::Database &db, qint32 sekce, const QString &podminka,
                                const QList<qint32> &potvrzene)
{
    return inTransaction(ws, db, sekce, podminka, potvrzene, SmazaniVybranychSql(sekce, podminka));
}

VysledekVybranych PresunVybrane(dao::Workspace &ws, dao::Database &db, qint32 sekce, qint32 cil, const Variant &nazevCile,
                                const QString &podminka, const QList<qint32> &potvrzene)
{
    return inTransaction(ws, db, sekce, podminka, potvrzene, {PresunVybranychSql(sekce, cil, podminka)}, Cil{cil, nazevCile});
}

QStringList SmazaniZaznamuSql(qint32 inter)
{
    return {QStringLiteral("Delete * from katalog where inter=") + CSQL(inter),
            QStringLiteral("Delete * from obrazky where inter=") + CSQL(inter)};
}

long SmazZaznamy(dao::Workspace &ws, dao::Database &db, const QList<qint32> &inter)
{
    dao::Transaction trans(ws);
    long deleted = 0;
    for (const qint32 key : inter) {
        const QStringList statements = SmazaniZaznamuSql(key);
        db.Execute(statements[0]);
        deleted += db.RecordsAffected();
        db.Execute(statements[1]);
    }
    trans.Commit();
    return deleted;
}
