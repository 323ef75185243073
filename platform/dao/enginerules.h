#pragma once

// The old engine's rules on an SQLite connection, declared without SQLite's header so
// that the loadable extension, which must see SQLite through its own header, can call
// the very code the layer runs on every database it opens.

struct sqlite3;

namespace dao {

// The catalog's collation (jet::kCollationName) and the functions like (of two
// arguments: LIKE with ESCAPE stays SQLite's), format, val, str, and the conversions
// isnumeric, isdate, cdbl, csng and cdate. Beside them, each a test and a conversion in
// one call, for statements that convert many values:
// - numberupto(x, limit): cdbl(x) where isnumeric(x) and abs(cdbl(x)) <= limit, else Null;
// - numbertext(x, limit): trim(str(cdbl(x))) where the same holds, else Null;
// - isodate(x): cdate(x) where isdate(x), else Null.
// Gives SQLite's result code of the first registration that fails, else 0.
int registerEngineRules(sqlite3 *db);

}  // namespace dao
