#include "data/fielddefinitions.h"

#include "common/messages.h"
#include "dao.h"
#include "data/overviewquery.h"
#include "data/sqlliteral.h"
#include "variant.h"
#include "vberror.h"

#include <QHash>
#include <QRegularExpression>
#include <set>

namespace {

QString text(dao::Recordset &rs, const char *name)
{
    const Variant v = rs[QLatin1String(name)];
    return v.IsNull() ? QString() : v.toString();
}

bool flag(dao::Recordset &rs, const char *name)
{
    const Variant v = rs[QLatin1String(name)];
    return !v.IsNull() && v.toBool();
}

std::vector<RadekDefinice> radky(int shown)
{
    std::vector<RadekDefinice> rows;
    for (int i = 1; i <= 30; ++i) {
        const QString pol = QStringLiteral("Pol") + QString::number(i);
        rows.push_back({pol, i <= shown, i == 1, pol, Pismeno(TypPole::Text), Pismeno(ZarovnaniPole::Vlevo)});
    }
    return rows;
}

// The Katalog column of a slot for a type.
QString sloupec(int pole, TypPole typ)
{
    return QStringLiteral("pol") + QString::number(pole) + Pismeno(typ).toLower();
}

// Whether a change is between the two types, in either direction.
bool mezi(TypPole a, TypPole b, TypPole x, TypPole y)
{
    return (a == x && b == y) || (a == y && b == x);
}

QString nejvetsiCislo()
{
    return QString::number(kNejvetsiCislo, 'g', 17);
}

// A column's value in the kind that both types of a change share, written the same way
// for either column, so that a value and its conversion compare equal: a number as the
// text of the double stored (as typed, every digit the overview shows), a date as the
// layer's ISO text. Null
// where the column holds no such value; a number and a date share no kind. One call of
// the layer's for each, which reads a value once however often a statement asks.
QString spolecna(const QString &column, TypPole a, TypPole b)
{
    if (mezi(a, b, TypPole::Cislo, TypPole::Text))
        return QStringLiteral("numbertext(%1, %2)").arg(column, nejvetsiCislo());
    if (mezi(a, b, TypPole::Datum, TypPole::Text))
        return QStringLiteral("isodate(%1)").arg(column);
    return QStringLiteral("null");
}

QString prazdna(const QString &o)
{
    return QStringLiteral("(%1 is null or trim(%1) = '')").arg(o);
}

// The SQL of one field's conversion: which values convert, whether the new column
// already holds a value's conversion, and the converted value.
struct Prevod {
    QString lze;       // the old column holds a value that converts
    QString stejna;    // the new column holds that value already, in its own form
    QString hodnota;   // the converted value, where it converts
};

Prevod prevod(const ZmenaTypu &z)
{
    const QString o = sloupec(z.Pole, z.Stary);
    const QString n = sloupec(z.Pole, z.Novy);
    const QString value = spolecna(o, z.Stary, z.Novy);
    Prevod p;
    p.lze = QStringLiteral("(not %1 and %2 is not null)").arg(prazdna(o), value);
    p.stejna = QStringLiteral("coalesce(%1 = %2, 0)").arg(spolecna(n, z.Stary, z.Novy), value);
    const auto je = [&z](TypPole stary, TypPole novy) { return z.Stary == stary && z.Novy == novy; };
    if (je(TypPole::Text, TypPole::Cislo))
        p.hodnota = QStringLiteral("numberupto(%1, %2)").arg(o, nejvetsiCislo());
    else if (je(TypPole::Text, TypPole::Datum) || je(TypPole::Cislo, TypPole::Text))
        p.hodnota = value;
    else if (je(TypPole::Datum, TypPole::Text))  // a date keeps its time when it has one
        p.hodnota = QStringLiteral("format(%1, case when substr(%1, 12) = '00:00:00' then 'dd/mm/yyyy' "
                                   "else 'dd/mm/yyyy hh:nn:ss' end)")
                        .arg(value);
    return p;
}

// The type that is neither of a change's two.
TypPole tretiTyp(const ZmenaTypu &z)
{
    for (const TypPole typ : kTypyPoli)
        if (z.Stary != typ && z.Novy != typ)
            return typ;
    return z.Stary;  // never: of three types two are taken at most
}

QString vlozDefinici(const char *tabulka, int poradi, const RadekDefinice &r, qint32 sekce)
{
    return QStringLiteral("Insert into %1 (poradi,pol, zobraz,vyber,detail,popis,nazev,typ,zarovnani,sekce) values (")
               .arg(QLatin1String(tabulka))
           + QStringList{CSQL(poradi), CSQL(r.Pol), CSQL(r.Zobraz), CSQL(true), CSQL(true), CSQL(r.Popis),
                         CSQL(r.Nazev), CSQL(r.Typ), CSQL(r.Zarovnani), CSQL(sekce)}
                 .join(QStringLiteral(", "))
           + QLatin1Char(')');
}

}  // namespace

std::vector<RadekDefinice> NactiUlozeneDefinice(dao::Database &db, qint32 sekce)
{
    std::vector<RadekDefinice> rows;
    auto rs = db.OpenRecordset(QStringLiteral("select * from vychozidefinice where sekce=") + CSQL(sekce)
                               + QStringLiteral(" order by poradi"));
    for (; !rs->Eof(); rs->MoveNext())
        rows.push_back({text(*rs, "pol"), flag(*rs, "zobraz"), flag(*rs, "popis"), text(*rs, "nazev").trimmed(),
                        text(*rs, "typ").trimmed(), text(*rs, "zarovnani").trimmed()});
    return rows;
}

std::vector<RadekDefinice> GenerovaneRadkyDefinice()
{
    return radky(20);
}

std::vector<RadekDefinice> VychoziRadkyDefinice()
{
    return radky(30);
}

int CisloPole(const QString &pol)
{
    static const QRegularExpression slot(QStringLiteral("^Pol([1-9]|[12][0-9]|30)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = slot.match(pol.trimmed());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

std::vector<ZmenaTypu> PlanKonverze(dao::Database &db, qint32 sekce, const std::vector<RadekDefinice> &radky)
{
    // Every stored type first: the save rewrites the rows in the grid's order, and a
    // field moved down would otherwise find its stored row gone.
    QHash<int, std::optional<TypPole>> stored;
    auto rs = db.OpenRecordset(QStringLiteral("select pol, typ from definice where sekce=") + CSQL(sekce)
                               + QStringLiteral(" order by poradi"));
    for (; !rs->Eof(); rs->MoveNext())
        if (const int pole = CisloPole(text(*rs, "pol")); pole && !stored.contains(pole))
            stored.insert(pole, TypPismene(text(*rs, "typ").trimmed().toUpper()));
    rs->Close();

    std::vector<ZmenaTypu> plan;
    std::set<int> seen;
    for (const RadekDefinice &r : radky) {
        const int pole = CisloPole(r.Pol);
        if (!pole || !stored.contains(pole) || !seen.insert(pole).second)
            continue;
        const std::optional<TypPole> stary = stored.value(pole);
        const std::optional<TypPole> novy = TypPismene(r.Typ.trimmed().toUpper());
        if (stary && novy && *stary != *novy)
            plan.push_back({pole, *stary, *novy, r.Nazev});
    }
    return plan;
}

namespace {

// The records a conversion touches: the section's, or one record of it.
QString zaznamySekce(qint32 sekce, std::optional<qint32> inter)
{
    QString where = QStringLiteral("sekce=") + CSQL(sekce);
    if (inter)
        where += QStringLiteral(" and inter=") + CSQL(*inter);
    return where;
}

}  // namespace

QStringList KonverzeSql(qint32 sekce, const ZmenaTypu &z, std::optional<qint32> inter)
{
    const Prevod p = prevod(z);
    const QString o = sloupec(z.Pole, z.Stary);
    const QString n = sloupec(z.Pole, z.Novy);
    const TypPole treti = tretiTyp(z);
    const QString t = sloupec(z.Pole, treti);
    // The new column shows nothing where the value does not convert; and where the old
    // column is empty while the new one holds a value that would convert into it, that
    // value is the form of one cleared since. A value that does not convert into the old
    // type stays: it is the one a type changed back brings back. (Where the new column is
    // empty, as it mostly is, the test ends at its first term.)
    const QString vyprazdnit = QStringLiteral("not %1 and ((not %2 and not %3) or (%2 and %4 is not null))")
                                   .arg(prazdna(n), prazdna(o), p.lze, spolecna(n, z.Stary, z.Novy));
    const QString zapsat = p.hodnota.isEmpty() ? QStringLiteral("0") : QStringLiteral("%1 and not %2").arg(p.lze, p.stejna);
    // The third column keeps only a form of the value shown now: anything else there is
    // from before an earlier change, and would come back with the next.
    const QString vyprazdnitTreti = QStringLiteral("not %1 and not %2 and not coalesce(%3 = %4, 0)")
                                        .arg(prazdna(t), prazdna(o), spolecna(t, z.Stary, treti), spolecna(o, z.Stary, treti));
    // One pass over the records for the three: the rows written in the new column and the
    // ones emptied there are apart (the value converts or not), and each test reads the
    // row as it was, so the order of the steps does not count.
    QStringList sql;
    sql << QStringLiteral("Update katalog set %1 = case when %2 then %3 when %4 then null else %1 end, "
                          "%5 = case when %6 then null else %5 end where %7 and (%4 or %2 or %6)")
               .arg(n, zapsat, p.hodnota.isEmpty() ? QStringLiteral("null") : p.hodnota, vyprazdnit, t, vyprazdnitTreti,
                    zaznamySekce(sekce, inter));
    return sql;
}

std::vector<DopadKonverze> DopadKonverzi(dao::Database &db, qint32 sekce, const std::vector<ZmenaTypu> &plan,
                                         std::optional<qint32> inter)
{
    std::vector<DopadKonverze> dopad;
    for (const ZmenaTypu &z : plan) {
        const Prevod p = prevod(z);
        auto rs = db.OpenRecordset(
            QStringLiteral("select count(case when not %1 and not %2 then 1 end), "
                           "count(case when %2 and not %3 and not %4 then 1 end) from katalog where %5")
                .arg(prazdna(sloupec(z.Pole, z.Stary)), p.lze, prazdna(sloupec(z.Pole, z.Novy)), p.stejna,
                     zaznamySekce(sekce, inter)),
            dao::dbOpenSnapshot);
        const auto count = [&](int i) { return qint64(rs->Fields(i).Value().toDouble()); };
        if (const DopadKonverze d{z, count(0), count(1)}; d.Neprevedene || d.Prepsane)
            dopad.push_back(d);
    }
    return dopad;
}

void OverNacteneDefinice(dao::Database &db, qint32 sekce, const std::vector<RadekDefinice> &nactene)
{
    if (NactiUlozeneDefinice(db, sekce) != nactene)
        throw VbError(
            dao::err::DataChanged, QStringLiteral("Oskal"),
            PrelozText(QStringLiteral("553,Definice sekce mezitím změnila jiná stanice nebo obnova dat. Nic nebylo uloženo; okno ukazuje definice, jak jsou uloženy.")));
}

void UlozDefiniceSekce(dao::Workspace &ws, dao::Database &db, qint32 sekce, const std::vector<RadekDefinice> &radky,
                       const PrubehIndexu &prubeh, const std::vector<RadekDefinice> *nactene)
{
    dao::Transaction trans(ws);
    if (nactene)
        OverNacteneDefinice(db, sekce, *nactene);
    // The types to convert from are the stored ones, read under the transaction's lock.
    const std::vector<ZmenaTypu> plan = PlanKonverze(db, sekce, radky);
    // Every row of the section goes: a stray row left beside the new ones would show its
    // field twice.
    for (const char *table : {"vychozidefinice", "definice"})
        db.Execute(QStringLiteral("Delete * from %1 where sekce=").arg(QLatin1String(table)) + CSQL(sekce));
    for (const ZmenaTypu &z : plan)
        for (const QString &sql : KonverzeSql(sekce, z))
            db.Execute(sql);
    for (size_t i = 0; i < radky.size(); ++i)
        for (const char *table : {"definice", "vychozidefinice"})
            db.Execute(vlozDefinici(table, int(i) + 1, radky[i], sekce));
    UpravIndexyPrehledu(db, sekce, prubeh);
    trans.Commit();
}

bool UlozeniZalozIndex(dao::Database &db, const std::vector<RadekDefinice> &radky)
{
    std::vector<DefinicePole> definice;
    for (const RadekDefinice &r : radky)
        definice.push_back({r.Pol, r.Typ, r.Nazev, r.Zarovnani, r.Zobraz, r.Popis});
    return ChybiIndexPrehledu(db, PoradiDefinic(definice));
}

bool KopieZalozIndex(dao::Database &db, qint32 zdroj)
{
    return UlozeniZalozIndex(db, NactiUlozeneDefinice(db, zdroj));
}

void ZkopirujDefinice(dao::Workspace &ws, dao::Database &db, qint32 zdroj, qint32 cil, const PrubehIndexu &prubeh)
{
    dao::Transaction trans(ws);
    // Left by the copy before, or never made: inside the transaction, so that a failed
    // copy keeps the one before too.
    try {
        db.Execute(QStringLiteral("Drop table tmpDefinice"));
    } catch (const VbError &) {
    }
    db.Execute(QStringLiteral("Select * into tmpDefinice from vychozidefinice where sekce=") + CSQL(zdroj));
    db.Execute(QStringLiteral("Update tmpDefinice set sekce=") + CSQL(cil));
    db.Execute(QStringLiteral("Delete * from vychozidefinice where sekce=") + CSQL(cil));
    db.Execute(QStringLiteral("Delete * from definice where sekce=") + CSQL(cil));
    db.Execute(QStringLiteral("Insert into vychozidefinice select * from tmpDefinice"));
    db.Execute(QStringLiteral("Insert into definice select * from tmpDefinice"));
    UpravIndexyPrehledu(db, cil, prubeh);
    trans.Commit();
}
