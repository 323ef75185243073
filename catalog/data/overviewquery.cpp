#include "data/overviewquery.h"

#include "dao.h"
#include "data/sqlliteral.h"
#include "variant.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

bool JePoleKatalogu(const QString &jmeno)
{
    static const QRegularExpression field(QStringLiteral("^Pol([1-9]|[12][0-9]|30)[CND]$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return field.match(jmeno).hasMatch();
}

std::vector<DefinicePole> NactiDefinice(dao::Database &db, qint32 sekce)
{
    auto records = db.OpenRecordset(QStringLiteral("select * from Definice where sekce=") + CSQL(sekce)
                                    + QStringLiteral(" order by poradi"));
    std::vector<DefinicePole> definitions;
    for (dao::Recordset &d = *records; !d.Eof(); d.MoveNext()) {
        const auto text = [&d](const char *name) {
            const Variant v = d[QLatin1String(name)];
            return v.IsNull() ? QString() : v.toString();
        };
        const auto flag = [&d](const char *name) {
            const Variant v = d[QLatin1String(name)];
            return !v.IsNull() && v.toBool();
        };
        definitions.push_back({text("Pol"), text("Typ"), text("Nazev"), text("Zarovnani"), flag("Zobraz"), flag("Popis")});
    }
    return definitions;
}

QString CteniPoli(const QString &seznamPoli)
{
    // The unary plus is no column: the value comes without its column's declared type.
    QStringList terms = seznamPoli.split(QLatin1Char(','));
    for (QString &term : terms) {
        const QString name = term.trimmed();
        if (JePoleKatalogu(name) && TypPismene(name.right(1).toUpper()) == TypPole::Cislo)
            term.replace(name, QLatin1Char('+') + name);
    }
    return terms.join(QLatin1Char(','));
}

DotazPrehledu SestavDotazPrehledu(qint32 sekce, const std::vector<DefinicePole> &definice, const QString &podminka,
                                  std::optional<qint32> limit)
{
    // The name goes into the statement as it stands: only a field of the catalog may
    // (definitions also come with catalog releases from outside).
    DotazPrehledu q;
    q.SeznamPoli = QStringLiteral("Inter");
    for (const DefinicePole &d : definice) {
        SloupecPrehledu column;
        const QString typ = d.Typ.toUpper();
        column.Typ = TypPismene(typ).value_or(TypPole::Cislo);
        column.Jmeno = d.Pol + typ;
        column.Titulek = d.Nazev;
        column.Zarovnani = d.Zarovnani.toUpper();
        const bool shown = d.Zobraz && JePoleKatalogu(column.Jmeno);
        // A description field that is not shown has no column of its own: the strip
        // stays empty rather than show the next column's value.
        if (d.Popis) {
            q.TitulekPopisu = column.Titulek;
            q.SloupecPopisu = shown ? int(q.Sloupce.size()) : -1;
        }
        if (shown) {
            q.SeznamPoli += QStringLiteral(", ") + column.Jmeno;
            q.Sloupce.push_back(column);
        }
    }
    q.PocetSloupcu = quint8(q.Sloupce.size());

    PrikazPrehledu &p = q.Prikaz;
    p.Pole = CteniPoli(q.SeznamPoli);
    p.Sekce = sekce;
    if (!podminka.trimmed().isEmpty())
        p.Podminka = podminka;
    // With no field shown there is no first column to order by: the records come by key.
    p.Poradi = q.Sloupce.size() > 1 ? q.Sloupce[1].Jmeno : QStringLiteral("Inter");
    // Under a limit the engine keeps only the first records of its sort instead of
    // sorting the whole section; the count still tells how many there are.
    if (limit)
        p.Limit = std::max(*limit, 1);
    return q;
}

QString PrikazPrehledu::kde() const
{
    // The section's filter comes first and the condition stands in parentheses after it:
    // a condition joined with "or" stays inside the section.
    QString where = QStringLiteral(" where sekce=") + CSQL(Sekce);
    if (!Podminka.isEmpty())
        where += QStringLiteral(" AND (") + Podminka + QLatin1Char(')');
    if (Zaznam)
        where += QStringLiteral(" AND Inter=") + QString::number(*Zaznam);
    if (DoKlice)
        where += QStringLiteral(" AND Inter <= ") + QString::number(*DoKlice);
    return where;
}

QString PrikazPrehledu::Select() const
{
    const bool byKey = Poradi.compare(QLatin1String("Inter"), Qt::CaseInsensitive) == 0;
    QString sql = QStringLiteral("select ") + Pole + QStringLiteral(" from Katalog") + kde();
    if (Od) {
        // Each part apart, so that the index of the order serves it: within the value by
        // key, past it by the value. A Null sorts first: past it is every value.
        if (byKey || !Od->Dalsi) {
            if (!byKey)
                sql += QStringLiteral(" AND ") + Poradi + QStringLiteral(" IS ") + Od->Hodnota;
            sql += QStringLiteral(" AND Inter > ") + QString::number(Od->Klic);
        } else if (Od->Hodnota == QLatin1String("NULL")) {
            sql += QStringLiteral(" AND ") + Poradi + QStringLiteral(" IS NOT NULL");
        } else {
            sql += QStringLiteral(" AND ") + Poradi + QStringLiteral(" > ") + Od->Hodnota;
        }
    }
    sql += QStringLiteral(" order by ") + Poradi;
    if (ShodaPodleKlice && !byKey)
        sql += QStringLiteral(", Inter");
    if (Limit)
        sql += QStringLiteral(" limit ") + QString::number(*Limit);
    return sql;
}

QString PrikazPrehledu::Count() const
{
    return QStringLiteral("select count(*) from Katalog") + kde();
}

QString IndexPrehleduSql(const QString &poradi)
{
    if (!JePoleKatalogu(poradi))
        return QString();
    // Named after its column, so that every section ordered by it shares it.
    return QStringLiteral("create index if not exists Katalog_Prehled_%1 on Katalog (Sekce, %1)").arg(poradi);
}

QString IndexPrehleduExistujeSql(const QString &poradi)
{
    // The engine's names are the same in any case; the definitions may spell the field either way.
    return QStringLiteral("select count(*) from sqlite_master where type='index' and lower(name)=")
           + CSQL(QStringLiteral("Katalog_Prehled_") + poradi).toLower();
}

QString TextCisla(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    const double magnitude = std::abs(value);
    QString text;
    if (magnitude >= 1e-7 && magnitude < 1e21) {
        text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    } else {
        const QString e = QString::number(value, 'e', QLocale::FloatingPointShortest);  // "1.5e+21"
        const qsizetype at = e.indexOf(QLatin1Char('e'));
        const int exponent = e.mid(at + 1).toInt();
        text = e.left(at) + QStringLiteral("E%1%2").arg(exponent < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                .arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
    }
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString TextBunky(const Variant &value)
{
    if (value.IsNull() || value.IsEmpty())
        return QString();
    QString text = value.VarType() == vbDouble ? TextCisla(value.toDouble()) : value.toString();
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

QString PolSloupce(const QString &jmeno)
{
    // The type letter follows the field's number.
    return jmeno.chopped(1);
}

QString ZrusZarovnaniPrehleduSql(qint32 sekce)
{
    return QStringLiteral("Update S_Grid set zarovnani='N' where gridname=")
           + CSQL(QStringLiteral("frmPrehled_Sekce") + QString::number(sekce));
}
