#include "data/selectedrecords.h"

#include "dao.h"
#include "data/selectioncondition.h"
#include "data/sqlliteral.h"

#include <QSet>

#include <optional>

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

// The section's filter; for a part of the keys, with the section's term kept off the
// overview's indexes (each begins with it), which would make every part read the whole
// section.
QString filtr(qint32 sekce, const QString &podminka, const QString &klice)
{
    return klice.isEmpty() ? FiltrVyberu(sekce, podminka) : klice + QStringLiteral(" AND +") + FiltrVyberu(sekce, podminka);
}

// The records a step takes, by their key: about as many as a step's statements get
// through well within a screen refresh or two, so that the window is painted between
// steps however large the section.
constexpr qint64 kKrok = 5000;

// The keys of a table of `column`'s values (an integer key the table is stored by) from
// `od`, exclusive, to `po`, inclusive; no bound where absent.
QString usek(const QString &column, std::optional<qint64> od, std::optional<qint64> po)
{
    QStringList bounds;
    if (od)
        bounds << column + QStringLiteral(">") + QString::number(*od);
    if (po)
        bounds << column + QStringLiteral("<=") + QString::number(*po);
    return bounds.isEmpty() ? QStringLiteral("1=1") : bounds.join(QStringLiteral(" AND "));
}

// Walks the whole of a table by `column` in steps of kKrok rows, `step` given each
// step's part, until a step answers false; between steps `progress` hears how far by
// key. The table as it is at each step: what a step deleted does not count towards the
// next.
void poKrocich(dao::Database &db, const QString &table, const QString &column, const std::function<bool(const QString &)> &step,
               const dao::Progress &progress)
{
    const QString from = QStringLiteral(" from ") + table;
    qint64 first = 0, last = 0;
    {
        auto rs = db.OpenRecordset(QStringLiteral("select min(") + column + QStringLiteral("), max(") + column
                                       + QStringLiteral(")") + from,
                                   dao::dbOpenForwardOnly);
        // Null for an empty table: one step then, with nothing to report.
        if (!rs->Fields(0).Value().IsNull()) {
            first = rs->Fields(0).Value().toLong();
            last = rs->Fields(1).Value().toLong();
        }
    }
    std::optional<qint64> od;
    for (;;) {
        std::optional<qint64> po;
        {
            auto rs = db.OpenRecordset(QStringLiteral("select ") + column + from + QStringLiteral(" where ")
                                           + usek(column, od, std::nullopt) + QStringLiteral(" order by ") + column
                                           + QStringLiteral(" limit 1 offset ") + QString::number(kKrok - 1),
                                       dao::dbOpenForwardOnly);
            if (!rs->Eof())
                po = rs->Fields(0).Value().toLong();
        }
        if (!step(usek(column, od, po)) || !po)
            return;
        if (progress)
            progress(*po - first, last - first);
        od = po;
    }
}

// Runs `statement` (for a part of the keys) on the selected records in one transaction of ws,
// step by step through the section, provided the selection holds none but the confirmed
// records and the target section, if any, is still the one confirmed: the rows changed,
// or why nothing was written. A step finding a record beyond those confirmed leaves the
// transaction, taking back the steps before it. The transaction is the writer's from its
// start, so that nothing joins the selection, and no section goes, meanwhile. Then, with
// `sirotci`, every attachment row whose record is gone, in steps too.
VysledekVybranych inTransaction(dao::Workspace &ws, dao::Database &db, qint32 sekce, const QString &podminka,
                                const QList<qint32> &potvrzene, const std::function<QString(const QString &)> &statement, bool sirotci,
                                const dao::Progress &progress, const std::optional<Cil> &cil = std::nullopt)
{
    dao::Transaction trans(ws);
    if (cil && !trva(db, *cil))
        return {VysledekVybranych::CilZrusen};
    const QSet<qint32> confirmed(potvrzene.begin(), potvrzene.end());
    // The records take the most of the time, the attachment rows the rest.
    const auto part = [&progress](double from, double to) -> dao::Progress {
        if (!progress)
            return {};
        return [&progress, from, to](qint64 done, qint64 count) {
            const double fraction = from + (to - from) * (count > 0 ? double(done) / double(count) : 1.0);
            progress(qint64(fraction * 1000), 1000);
        };
    };
    bool changed = false;
    long affected = 0;
    poKrocich(
        db, QStringLiteral("katalog"), QStringLiteral("Inter"),
        [&](const QString &keys) {
            auto rs = db.OpenRecordset(KliceVybranychSql(sekce, podminka, keys), dao::dbOpenForwardOnly);
            for (; !rs->Eof(); rs->MoveNext())
                if (!confirmed.contains(qint32(rs->Fields(0).Value().toLong()))) {
                    changed = true;
                    return false;
                }
            rs.reset();
            db.Execute(statement(keys));
            affected += db.RecordsAffected();
            return true;
        },
        part(0, sirotci ? 0.9 : 1));
    if (changed)
        return {VysledekVybranych::VyberZmenen};
    if (sirotci)
        poKrocich(
            db, QStringLiteral("obrazky"), QStringLiteral("_rowid_"),
            [&](const QString &rows) {
                db.Execute(SmazaniVybranychSql(sekce, podminka).back() + QStringLiteral(" AND ") + rows);
                return true;
            },
            part(0.9, 1));
    trans.Commit();
    return {VysledekVybranych::Provedeno, affected};
}

}  // namespace

QString KliceVybranychSql(qint32 sekce, const QString &podminka, const QString &klice)
{
    return QStringLiteral("select inter from katalog where ") + filtr(sekce, podminka, klice);
}

QList<qint32> KliceVybranych(dao::Database &db, qint32 sekce, const QString &podminka, const dao::Progress &progress)
{
    QList<qint32> keys;
    poKrocich(
        db, QStringLiteral("katalog"), QStringLiteral("Inter"),
        [&](const QString &part) {
            auto rs = db.OpenRecordset(KliceVybranychSql(sekce, podminka, part), dao::dbOpenForwardOnly);
            for (; !rs->Eof(); rs->MoveNext())
                keys << rs->Fields(0).Value().toLong();
            return true;
        },
        progress);
    return keys;
}

QStringList SmazaniVybranychSql(qint32 sekce, const QString &podminka, const QString &klice)
{
    return {QStringLiteral("Delete * from katalog where ") + filtr(sekce, podminka, klice),
            QStringLiteral("Delete * from obrazky where inter not in (select inter from katalog)")};
}

QString PresunVybranychSql(qint32 sekce, qint32 cil, const QString &podminka, const QString &klice)
{
    return QStringLiteral("Update katalog set sekce=") + CSQL(cil) + QStringLiteral(" where ") + filtr(sekce, podminka, klice);
}

VysledekVybranych SmazVybrane(dao::Workspace &ws, dao::Database &db, qint32 sekce, const QString &podminka,
                                const QList<qint32> &potvrzene, const dao::Progress &progress)
{
    return inTransaction(ws, db, sekce, podminka, potvrzene, [&](const QString &keys) { return SmazaniVybranychSql(sekce, podminka, keys).front(); }, true, progress);
}

VysledekVybranych PresunVybrane(dao::Workspace &ws, dao::Database &db, qint32 sekce, qint32 cil, const Variant &nazevCile,
                                const QString &podminka, const QList<qint32> &potvrzene, const dao::Progress &progress)
{
    return inTransaction(ws, db, sekce, podminka, potvrzene, [&](const QString &keys) { return PresunVybranychSql(sekce, cil, podminka, keys); }, false, progress,
                         Cil{cil, nazevCile});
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
