#pragma once

#include <QString>
#include <optional>

namespace dao { class Database; }

// The catalog's own settings: the one row of S_Param. A catalog without the table, or
// whose row cannot be read, raises the engine's error.

// The data's version as the catalog holds it; empty where it holds none: no row, a Null,
// or no column Verze (a catalog older than the version mark).
QString NactiVerziDat(dao::Database &db);

// The catalog's password; an empty one for a Null (a fresh catalog has no password), none
// where S_Param has no row.
std::optional<QString> HesloKatalogu(dao::Database &db);
