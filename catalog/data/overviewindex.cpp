#include "data/overviewindex.h"

#include "dao.h"
#include "data/cataloglock.h"
#include "data/overviewquery.h"
#include "data/sqlliteral.h"
#include "variant.h"

#include <algorithm>

namespace {

const QString kPrefix = QStringLiteral("Katalog_Prehled_");

// The engine's steps for one record of an index it makes (reading it, sorting it in,
// writing it to the index), counted on catalogs of every size: how far the making is.
constexpr double kStepsPerRecord = 10.0;
// The engine reports every so many steps.
constexpr int kStepsPerReport = 1000;

bool contains(const QStringList &names, const QString &name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

QStringList orders(dao::Database &db, std::optional<qint32> sekce)
{
    QList<qint32> sections;
    if (sekce) {
        sections << *sekce;
    } else {
        // A section without definitions shows its records by key, with no index.
        auto rs = db.OpenRecordset(QStringLiteral("select distinct Sekce from Definice where Sekce is not null"), dao::dbOpenForwardOnly);
        for (; !rs->Eof(); rs->MoveNext())
            sections << qint32((*rs)[0].toLong());
    }
    QStringList fields;
    for (const qint32 section : std::as_const(sections))
        if (const std::optional<QString> field = PoradiSekce(db, section); field && !contains(fields, *field))
            fields << *field;
    return fields;
}

}  // namespace

std::optional<QString> PoradiSekce(dao::Database &db, qint32 sekce)
{
    return PoradiDefinic(NactiDefinice(db, sekce));
}

std::optional<QString> PoradiDefinic(const std::vector<DefinicePole> &definice)
{
    const QString order = SestavDotazPrehledu(0, definice).Prikaz.Poradi;
    if (IndexPrehleduSql(order).isEmpty())
        return std::nullopt;
    return order;
}

bool ChybiIndexPrehledu(dao::Database &db, const std::optional<QString> &poradi)
{
    return poradi && !contains(IndexyPrehledu(db), kPrefix + *poradi);
}

QStringList IndexyPrehledu(dao::Database &db)
{
    QStringList names;
    auto rs = db.OpenRecordset(QStringLiteral("select name from sqlite_master where type='index' and lower(substr(name, 1, %1)) = %2")
                                   .arg(kPrefix.size())
                                   .arg(CSQL(kPrefix.toLower())),
                               dao::dbOpenForwardOnly);
    for (; !rs->Eof(); rs->MoveNext())
        names << (*rs)[0].toString();
    return names;
}

void UpravIndexyPrehledu(dao::Database &db, std::optional<qint32> sekce, const PrubehIndexu &prubeh)
{
    const QStringList existing = IndexyPrehledu(db);
    // Every section's order keeps its index, whichever section is saved.
    const QStringList kept = orders(db, std::nullopt);
    for (const QString &name : existing)
        if (!contains(kept, name.mid(kPrefix.size())))
            db.Execute(QStringLiteral("drop index [%1]").arg(name));

    QStringList missing;
    for (const QString &field : sekce ? orders(db, sekce) : kept)
        if (!contains(existing, kPrefix + field))
            missing << field;
    if (missing.isEmpty())
        return;

    std::optional<int> busyMs;
    if (prubeh) {
        const double records = db.OpenRecordset(QStringLiteral("select count(*) from Katalog"), dao::dbOpenForwardOnly)->Fields(0).Value().toDouble();
        const double steps = std::max(1.0, records * kStepsPerRecord * double(missing.size()) / kStepsPerReport);
        busyMs = ObvykleCekani(db);
        prubeh(0);
        // The engine asks on its way through the statement: each question is a step of the
        // estimate. Telling is all it does; it never stops the statement.
        db.StopWhen(
            [&prubeh, steps, reports = 0.0, told = 0]() mutable {
                const int percent = int(std::min(99.0, 100.0 * ++reports / steps));
                if (percent != told) {
                    told = percent;
                    prubeh(percent / 100.0);
                }
                return false;
            },
            *busyMs);
    }
    try {
        for (const QString &field : std::as_const(missing))
            db.Execute(IndexPrehleduSql(field));
    } catch (...) {
        if (busyMs)
            db.StopWhen({}, *busyMs);
        throw;
    }
    if (busyMs) {
        db.StopWhen({}, *busyMs);
        prubeh(1);
    }
}
