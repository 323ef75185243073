#pragma once

#include "data/fieldtype.h"

#include <QString>
#include <optional>
#include <vector>

class Variant;
namespace dao { class Database; }

// The overview's query of a section: which of its fields show as columns, and the
// statements that read its records. The overview, the selection window, moving and
// deleting the selected records and the list print all build on it.

// One shown column of the overview, as the current section's field definitions give it.
struct SloupecPrehledu {
    QString Jmeno;      // the Katalog column: Pol3C, Pol5N, Pol8D ...
    QString Titulek;    // the definition's caption
    QString Zarovnani;  // the alignment's letter as stored (data/fieldtype.h): L, C or R
    // A letter the catalog does not know reads as a number, as every reader of the column
    // has taken it (a shown column's letter is one it knows: its name ends in it).
    TypPole Typ = TypPole::Cislo;
};

// One field definition of a section, as the Definice table holds it: its type and
// alignment as the letters stored (data/fieldtype.h).
struct DefinicePole {
    QString Pol;        // the field's number as stored ("3")
    QString Typ;        // C, N or D
    QString Nazev;      // the caption
    QString Zarovnani;  // L, C or R
    bool Zobraz = false;
    bool Popis = false;
};

// Whether a name is a field of the catalog, Pol1C to Pol30D (any case): only such a name
// may go into a statement as it stands.
bool JePoleKatalogu(const QString &jmeno);

// A section's definitions in their order.
std::vector<DefinicePole> NactiDefinice(dao::Database &db, qint32 sekce);

// A statement of a section's records, made from its parts: the fields read, the section,
// the selection's condition, the order, where a page begins, the limit. Its select and its
// count come from the same parts, so that each condition is written once.
struct PrikazPrehledu {
    // Where a page begins: after the record `Klic` whose value in the order column is
    // `Hodnota` (an SQL literal). The records of that same value with a higher key, or
    // (`Dalsi`) those of the values after it. In the order of the key alone, the records
    // of a higher key.
    struct Zacatek {
        QString Hodnota;
        qint64 Klic = 0;
        bool Dalsi = false;
    };

    QString Pole = QStringLiteral("Inter");  // the select list
    qint32 Sekce = 0;
    QString Podminka;  // the selection's condition; none when empty
    QString Poradi = QStringLiteral("Inter");  // the column the records come in the order of
    bool ShodaPodleKlice = false;  // records of the same value come in the order of their key
    std::optional<Zacatek> Od;     // none: from the first record
    std::optional<qint32> Zaznam;  // that record alone
    std::optional<qint64> DoKlice; // the records up to this key (inclusive) alone
    std::optional<qint32> Limit;   // at most this many records; none for all

    // The records, in the order, from the page's start, under the limit.
    QString Select() const;
    // How many records the section and the condition (and the record) select, whatever
    // the page and the limit.
    QString Count() const;

private:
    QString kde() const;
};

struct DotazPrehledu {
    // The shown columns 1..n (entry 0 stays empty), as SloupcePrehledu holds them.
    std::vector<SloupecPrehledu> Sloupce{1};
    QString SeznamPoli;      // "Inter, Pol1C, ..."
    quint8 PocetSloupcu = 0; // n + 1
    // The description field: its column (-1 when it is not shown) and its caption
    // (none when the section names no description field).
    int SloupecPopisu = -1;
    std::optional<QString> TitulekPopisu;
    // The statement's parts, the reader's pages are made of; its Select() and Count() are
    // the whole query's statements.
    PrikazPrehledu Prikaz;
};

// The select list that reads the fields of `seznamPoli` ("Inter, Pol1C, Pol2N, ..."): a
// number field as the value stored, never through its column's single precision, so that
// 16777217 or a decimal the user typed come back whole ("Inter, Pol1C, +Pol2N, ...").
// The names stay the columns' own for ORDER BY and WHERE, which an index then serves.
QString CteniPoli(const QString &seznamPoli);

// The query for a section's records meeting `podminka` (an SQL condition, or empty for
// all), at most `limit` of them (at least 1) when a limit is given. A definition whose
// field is not one of the catalog's never reaches the statement.
DotazPrehledu SestavDotazPrehledu(qint32 sekce, const std::vector<DefinicePole> &definice,
                                  const QString &podminka = QString(), std::optional<qint32> limit = std::nullopt);

// The index that serves the overview's order for every section that shows `poradi`
// first: the section's records by that column, one read with no sort (data/overviewindex.h
// says where it is made); none for Inter, the table's own order.
QString IndexPrehleduSql(const QString &poradi);
// Whether that index is there: a count of 1 or 0.
QString IndexPrehleduExistujeSql(const QString &poradi);

// The column headers of a section's overview. A column is tied to the definition of its
// own field, by the field's number (Pol), so that a hidden field before it changes
// nothing. `jmeno` is the column's Katalog name (Pol3C).
QString PolSloupce(const QString &jmeno);
// After a section's definitions change, every stored overview layout of the section (all
// users) takes its columns' alignments from the definitions again.
QString ZrusZarovnaniPrehleduSql(qint32 sekce);

// The text a record's field shows in the overview and the edit window: the value in the
// regional form, a Null as nothing. A tab would split the row string, so it shows as a
// blank.
QString TextBunky(const Variant &value);
// A number in the regional form and in full: every digit the stored double needs to be
// read back as itself, a decimal comma, no grouping, no exponent from 1E-7 to below
// 1E+21 (beyond, "1,5E+21").
QString TextCisla(double value);
