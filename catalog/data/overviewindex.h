#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

namespace dao { class Database; }
struct DefinicePole;

// The overview's indexes: one on Katalog (Sekce, <field>) for every field that a section
// shows first (IndexPrehleduSql). Along it the overview reads a section in its order page
// by page, neither sorting it nor holding the catalog's read lock for the whole read.
// Making one sorts every record of the catalog, seconds on a large one, and every other
// workstation's write waits for it meanwhile: so it is made where the user expects a long
// write and is told of it (the definitions' save, the conversion at start, the repair),
// never by an overview that shows a section.

// The field a section's overview is ordered by, when that order has an index of its own
// (the section's first shown field); none for a section ordered by key. Of a section's
// stored definitions, or of definitions in their order.
std::optional<QString> PoradiSekce(dao::Database &db, qint32 sekce);
std::optional<QString> PoradiDefinic(const std::vector<DefinicePole> &definice);
// Whether the catalog lacks the index of that order.
bool ChybiIndexPrehledu(dao::Database &db, const std::optional<QString> &poradi);

// How far the making of indexes is: the part done, 0 to 1.
using PrubehIndexu = std::function<void(double)>;

// Drops the overview's indexes that no section of the catalog is ordered by any more,
// then makes the ones that section `sekce` (every section, when none is given) is ordered
// by and that are missing. Runs inside the caller's transaction when there is one; a
// failure is passed on. `prubeh` is told how far the making is (at most once a percent),
// and only when there is an index to make; it must not use db.
void UpravIndexyPrehledu(dao::Database &db, std::optional<qint32> sekce, const PrubehIndexu &prubeh = {});

// The overview's indexes the catalog has, by name (Katalog_Prehled_Pol3C ...).
QStringList IndexyPrehledu(dao::Database &db);
