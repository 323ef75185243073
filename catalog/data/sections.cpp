/*
 * Manages the catalog's sections and the rows that belong to them, building SQL by concatenation
 * with every number and text turned into a literal by CSQL. VlozSekci chains the parts:
 * VolneCisloSekce picks the number, then inside one transaction the old S_Grid layouts for that
 * number are deleted, VlozVychoziDefinice writes 30 definitions, the Sekce row goes in, and the
 * overview indexes are brought in line. SmazSekci undoes a section under the same transaction
 * rule. Most other functions are single queries that answer by whether the recordset is at Eof.
 */
#include "data/sections.h"

#include "dao.h"
#include "data/fielddefinitions.h"
#include "data/fieldtype.h"
#include "data/overviewindex.h"
#include "data/overviewquery.h"
#include "data/sqlliteral.h"
#include "jetsql.h"
#include "variant.h"
#include "vberror.h"

namespace {

QString number(qint32 value)
{
    // Wrapping the value as an int Variant makes CSQL render it as a number literal.
    return CSQL(Variant(int(value)));
}

}  // namespace

qint32 VolneCisloSekce(dao::Database &db)
{
    // Records whose section is gone keep their number taken: a new section under it would
    // show them as its own.
    auto sections = db.OpenRecordset(
        QStringLiteral("select sekce from sekce union select sekce from katalog order by sekce"));
    // The union arrives sorted, so the loop only moves upward; used numbers 0,1,2,4 move the
    // candidate from 1 to 2 to 3, then 4 > 3 stops it, giving 3. An empty result gives 1.
    qint32 candidate = 1;
    for (; !sections->Eof(); sections->MoveNext()) {
        const Variant used = (*sections)[QStringLiteral("sekce")];
        // A Null number occupies nothing.
        if (used.IsNull())
            continue;
        if (used.toLong() > candidate)
            break;
        // Only a number that is the candidate itself moves it on: a row below it (0, or
        // a number stored twice) takes nothing away.
        if (used.toLong() == candidate)
            ++candidate;
    }
    return candidate;
}

void VlozVychoziDefinice(dao::Database &db, qint32 sekce)
{
    // Clearing both tables first means a reused number never ends up with two sets of definition
    // rows.
    db.Execute(QStringLiteral("Delete * from vychozidefinice where sekce=") + number(sekce));
    db.Execute(QStringLiteral("Delete * from definice where sekce=") + number(sekce));
    for (int k = 1; k <= 30; ++k) {
        // The same literal serves as both the field name and its caption.
        const QString pol = CSQL(Variant(QStringLiteral("Pol%1").arg(k)));
        // Zobraz, Vyber and Detail are true for every field, while Popis is true only for k=1.
        const QString values = QStringLiteral(" (poradi,pol, zobraz,vyber,detail,popis,nazev,typ,zarovnani,sekce) values (")
                               + number(k) + QStringLiteral(", ") + pol + QStringLiteral(", ")
                               + CSQL(Variant(true)) + QStringLiteral(", ") + CSQL(Variant(true)) + QStringLiteral(", ")
                               + CSQL(Variant(true)) + QStringLiteral(", ") + CSQL(Variant(k == 1)) + QStringLiteral(", ")
                               + pol + QStringLiteral(", ") + CSQL(Variant(Pismeno(TypPole::Text))) + QStringLiteral(", ")
                               + CSQL(Variant(Pismeno(ZarovnaniPole::Vlevo))) + QStringLiteral(", ") + number(sekce)
                               + QLatin1Char(')');
        // Both tables get identical rows, so Definice starts out equal to the defaults.
        db.Execute(QStringLiteral("Insert into vychozidefinice") + values);
        db.Execute(QStringLiteral("Insert into definice") + values);
    }
}

qint32 VlozSekci(dao::Workspace &ws, dao::Database &db, const QString &nazev, const std::function<void(double)> &prubeh)
{
    const qint32 sekce = VolneCisloSekce(db);
    // A section is written whole or not at all, so that a failed save leaves no
    // definitions without their section, nor a section without its definitions.
    dao::Transaction trans(ws);
    // The overview of a section that had this number kept its users' column layouts;
        // they would give the new section's columns the old captions and widths.
    db.Execute(QStringLiteral("Delete * from S_Grid where gridname=")
               + CSQL(Variant(QStringLiteral("frmPrehled_Sekce") + QString::number(sekce))));
    VlozVychoziDefinice(db, sekce);
    db.Execute(QStringLiteral("Insert into Sekce (sekce, nazev) values (") + number(sekce) + QStringLiteral(", ")
               + CSQL(Variant(nazev)) + QLatin1Char(')'));
    // This runs before Commit, so an exception from it also leaves no section behind.
    UpravIndexyPrehledu(db, sekce, prubeh);
    trans.Commit();
    return sekce;
}

bool NovaSekceZalozIndex(dao::Database &db)
{
    // Asks using the default definition rows, since those are what a new section would have.
    return UlozeniZalozIndex(db, VychoziRadkyDefinice());
}

void PrejmenujSekci(dao::Database &db, qint32 sekce, const QString &nazev)
{
    db.Execute(QStringLiteral("Update Sekce set nazev=") + CSQL(Variant(nazev)) + QStringLiteral(" where sekce=")
               + number(sekce));
}

bool SmazSekci(dao::Workspace &ws, dao::Database &db, qint32 sekce)
{
    dao::Transaction trans(ws);
    // Returning here skips Commit, and nothing has been removed at this point.
    if (SekceMaZaznamy(db, sekce))
        return false;
    // The definitions go before the Sekce row.
    db.Execute(QStringLiteral("delete from definice where sekce=") + number(sekce));
    db.Execute(QStringLiteral("delete from vychozidefinice where sekce=") + number(sekce));
    db.Execute(QStringLiteral("delete from Sekce  where sekce=") + number(sekce));
    trans.Commit();
    return true;
}

void ZrusZarovnaniPrehledu(dao::Database &db, qint32 sekce)
{
    db.Execute(ZrusZarovnaniPrehleduSql(sekce));
}

std::optional<VychoziHlavicka> NactiVychoziHlavicku(dao::Database &db, qint32 sekce, const QString &jmeno)
{
    auto row = db.OpenRecordset(QStringLiteral("select * from vychozidefinice where sekce=") + number(sekce)
                                + QStringLiteral(" AND pol=") + CSQL(PolSloupce(jmeno)));
    if (row->Eof())
        return std::nullopt;
    const auto text = [&row](const char *name) {
        const Variant value = (*row)[QString::fromLatin1(name)];
        // A Null field becomes an empty string.
        return value.IsNull() ? QString() : value.toString();
    };
    return VychoziHlavicka{text("nazev"), text("zarovnani")};
}

bool UlozHlavicku(dao::Database &db, qint32 sekce, const QString &jmeno, const QString &nazev, const QString &zarovnani)
{
    db.Execute(QStringLiteral("Update definice set nazev=") + CSQL(nazev) + QStringLiteral(", zarovnani=") + CSQL(zarovnani)
               + QStringLiteral(" where sekce=") + number(sekce) + QStringLiteral(" AND pol=") + CSQL(PolSloupce(jmeno)));
    // Zero affected rows means no definition matched this section and pol.
    return db.RecordsAffected() > 0;
}

bool SekceMaZaznamy(dao::Database &db, qint32 sekce)
{
    // LIMIT 1 is enough because only whether a record exists matters.
    return !db.OpenRecordset(QStringLiteral("select inter from katalog where sekce=") + number(sekce)
                             + QStringLiteral(" limit 1"))->Eof();
}

bool SekceExistuje(dao::Database &db, qint32 sekce)
{
    return !db.OpenRecordset(QStringLiteral("select sekce from Sekce where sekce=") + number(sekce))->Eof();
}

std::optional<Variant> UlozenyNazevSekce(dao::Database &db, qint32 sekce)
{
    auto rs = db.OpenRecordset(QStringLiteral("select Nazev from Sekce where sekce=") + number(sekce));
    if (rs->Eof())
        return std::nullopt;
    // Column 0 is Nazev, returned as stored, Null included.
    return (*rs)[0];
}

std::vector<RadekSekce> SeznamSekci(dao::Database &db)
{
    std::vector<RadekSekce> sekce;
    for (auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Sekce ORDER BY Nazev")); !rs->Eof(); rs->MoveNext())
        sekce.push_back({(*rs)[QStringLiteral("Sekce")], (*rs)[QStringLiteral("Nazev")]});
    return sekce;
}

std::optional<RadekSekce> SekceCisla(dao::Database &db, const QString &cislo)
{
    // The text reaches the statement only as a number.
    QString number;
    try {
        // A text that CSQL either rejects by raising or renders as empty yields no section, so no
        // raw text ever reaches the statement.
        number = CSQL(Variant(cislo), true);
    } catch (const VbError &) {
        return std::nullopt;
    }
    if (number.isEmpty())
        return std::nullopt;
    auto rs = db.OpenRecordset(QStringLiteral("select * from Sekce where sekce=") + number);
    if (rs->Eof())
        return std::nullopt;
    return RadekSekce{(*rs)[QStringLiteral("Sekce")], (*rs)[QStringLiteral("Nazev")]};
}

bool JsouSekce(dao::Database &db)
{
    return !db.OpenRecordset(QStringLiteral("select * from sekce"))->Eof();
}

bool SekceMaDefinice(dao::Database &db, const Variant &sekce)
{
    return !db.OpenRecordset(QStringLiteral("select * from Definice where sekce=") + CSQL(sekce))->Eof();
}

std::optional<NerozlisenyNazev> NerozlisitelnyNazev(const std::vector<QString> &nazvy)
{
    // Each trimmed name is compared with every earlier one, and the result reports the index of
    // the later name. For {"A", " a "} it gives Stejny at 1, because the collation ignores case.
    for (size_t i = 0; i < nazvy.size(); ++i) {
        const QString name = nazvy[i].trimmed();
        // The empty check comes first, so for {"x", "  "} the answer is Prazdny at 1.
        if (name.isEmpty())
            return NerozlisenyNazev{NerozlisenyNazev::Prazdny, i};
        for (size_t j = 0; j < i; ++j)
            if (jet::collate(name, nazvy[j].trimmed()) == 0)
                return NerozlisenyNazev{NerozlisenyNazev::Stejny, i};
    }
    // This covers an empty list as well.
    return std::nullopt;
}
