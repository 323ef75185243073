#pragma once

#include "data/fieldtype.h"
#include "data/overviewindex.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace dao { class Database; class Workspace; }

// A section's field definitions as the definitions window edits them: reading the rows,
// saving them into Definice and VychoziDefinice with the conversion of the stored values
// of every field whose type changes, copying them to another section, and the default rows.

// One definition row in its order; the row's position gives its Poradi. The type and
// the alignment are the letters as stored (data/fieldtype.h), so that a row read and
// saved again keeps what it held.
struct RadekDefinice {
    QString Pol;        // the field slot, "Pol1" to "Pol30"
    bool Zobraz = false;
    bool Popis = false;
    QString Nazev;
    QString Typ;        // C, N or D
    QString Zarovnani;  // L, C or R
    bool operator==(const RadekDefinice &) const = default;
};

// A section's definitions as last saved (VychoziDefinice) in their order, with the
// caption, type and alignment trimmed; empty when the section has none.
std::vector<RadekDefinice> NactiUlozeneDefinice(dao::Database &db, qint32 sekce);

// The rows of a section that has no saved definitions yet: fields 1 to 20 shown.
std::vector<RadekDefinice> GenerovaneRadkyDefinice();
// The default rows: every field shown, field 1 the description field, caption "Pol"
// and the slot number, text, left.
std::vector<RadekDefinice> VychoziRadkyDefinice();

// The slot number of a field ("Pol12" gives 12); 0 when it is no slot of the catalog.
int CisloPole(const QString &pol);

// A field whose type changes with a save: its slot, its stored and new types and the
// caption it is saved with.
struct ZmenaTypu {
    int Pole = 0;
    TypPole Stary = TypPole::Text;
    TypPole Novy = TypPole::Text;
    QString Nazev;
};

// The fields whose type differs from the type stored in Definice, the stored types all
// read before any row is rewritten (a moved field keeps its slot and is converted too).
// The letters are read in either case; a field whose stored or new letter is none of the
// catalog's converts nothing.
std::vector<ZmenaTypu> PlanKonverze(dao::Database &db, qint32 sekce, const std::vector<RadekDefinice> &radky);

// The statements that convert one field's values of the section into the column of its
// new type. After them each record shows the value it showed before, converted, or
// nothing where it does not convert; a value from before an earlier change never shows.
// A value that converts is written only where the new column does not hold it already
// (in its own form, "2,5" for 2.5); a value that does not convert stays in the old
// column, and the new one is emptied. So a type changed back shows every record's last
// value: the one the user typed, or the one that could not convert on the way.
// Given `inter`, the statements convert that record's value alone.
QStringList KonverzeSql(qint32 sekce, const ZmenaTypu &zmena, std::optional<qint32> inter = std::nullopt);

// What the conversion of one field would do to the section's stored values.
struct DopadKonverze {
    ZmenaTypu Zmena;
    qint64 Neprevedene = 0;  // values that do not convert: kept in the old column, their records show nothing
    qint64 Prepsane = 0;     // values of the new column that converted ones replace
};
// The fields of the plan whose conversion leaves values behind or replaces any, in the
// plan's order. Given `inter`, of that record's values alone.
std::vector<DopadKonverze> DopadKonverzi(dao::Database &db, qint32 sekce, const std::vector<ZmenaTypu> &plan,
                                         std::optional<qint32> inter = std::nullopt);

// Writes the rows as the section's definitions into both tables and converts the values
// of every field whose type changed, in one transaction of ws: a failure leaves every
// table as it was and is passed on. The overview's indexes follow in the same transaction
// (UpravIndexyPrehledu): the one of the section's order is made if missing, with
// `prubeh` told how far that is, and one no section is ordered by any more goes.
// Given the definitions the window loaded (`nactene`), raises dao::err::DataChanged and
// writes nothing when the stored ones are no longer those: another workstation or a
// restore changed them, and a save would undo that unseen.
void UlozDefiniceSekce(dao::Workspace &ws, dao::Database &db, qint32 sekce, const std::vector<RadekDefinice> &radky,
                       const PrubehIndexu &prubeh = {}, const std::vector<RadekDefinice> *nactene = nullptr);
// Raises dao::err::DataChanged unless the section's stored definitions are `nactene`.
void OverNacteneDefinice(dao::Database &db, qint32 sekce, const std::vector<RadekDefinice> &nactene);

// Whether saving the rows as a section's definitions makes an index of the overview (the
// one of their order, when the catalog lacks it), or a copy of section zdroj's saved
// definitions does: seconds on a large catalog, which the window tells the user of.
bool UlozeniZalozIndex(dao::Database &db, const std::vector<RadekDefinice> &radky);
bool KopieZalozIndex(dao::Database &db, qint32 zdroj);

// Makes the saved definitions of section zdroj those of section cil, in both tables,
// through the scratch table tmpDefinice, in one transaction of ws: a failure leaves
// every table as it was and is passed on. The overview's indexes follow as with a save.
void ZkopirujDefinice(dao::Workspace &ws, dao::Database &db, qint32 zdroj, qint32 cil, const PrubehIndexu &prubeh = {});
