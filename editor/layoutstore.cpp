/*
 * Reads and writes one user's column layouts for a grid in the S_Grid table, where a row is keyed
 * by grid name, login and column name. Each query builds its condition from values passed through
 * CSQL. read gives one column's caption, alignment and width, and writeWidth stores only a width,
 * inserting the row when it is missing. readAll lists the user's rows by their Tridit order, and
 * replaceAll rewrites them all under one transaction. Fields that cannot be read come back as
 * Null, so reads do not fail.
 */
#include "layoutstore.h"

#include "dao.h"
#include "libroutines.h"
#include "vberror.h"

using tabulix::CSQL;

namespace {

// Grid, login and column together pick at most one layout row.
QString keyCondition(const QString &grid, const QString &user, const QString &column)
{
    return QStringLiteral(" where gridname=") + CSQL(grid) + QStringLiteral(" and login=") + CSQL(user)
           + QStringLiteral(" and colname=") + CSQL(column);
}

std::unique_ptr<dao::Recordset> openRow(dao::Database &db, const QString &grid, const QString &user, const QString &column)
{
    return db.OpenRecordset(QStringLiteral("select * from S_Grid") + keyCondition(grid, user, column), dao::dbOpenDynaset);
}

// One field of the row, or Null where the table has no such field.
Variant field(dao::Recordset &rs, const char *name)
{
    try {
        // Unlike the direct Fields call in writeWidth, a VbError here is swallowed.
        return rs.Fields(QLatin1String(name)).Value();
    } catch (const VbError &) {
        return Variant::Null();
    }
}

}  // namespace

namespace layoutstore {

std::optional<Layout> read(dao::Database &db, const QString &grid, const QString &user, const QString &column)
{
    auto rs = openRow(db, grid, user, column);
    // An existing row always yields a Layout, even when none of its fields is usable.
    if (rs->Eof())
        return std::nullopt;
    Layout layout;
    // Only string values count; the caption is trimmed, the alignment kept as stored.
    if (const Variant caption = field(*rs, "Nazev"); caption.IsString())
        layout.caption = caption.stringValue().trimmed();
    if (const Variant align = field(*rs, "Zarovnani"); align.IsString())
        layout.align = QString(align.stringValue());
    // A Null or Empty width leaves layout.width as it was.
    if (const Variant width = field(*rs, "ColWidth"); !width.IsNull() && !width.IsEmpty()) {
        try {
            layout.width = width.toLong();
        } catch (const VbError &) {
            // a width that is no number: the column keeps the host's
        }
    }
    return layout;
}

void writeWidth(dao::Database &db, const QString &grid, const QString &user, const QString &column, int position,
                const Variant &align, int width)
{
    // Alignment "S" stores width 0 whatever is asked, e.g. width 120 with "S" writes 0.
    const bool system = align.IsString() && align.stringValue() == QLatin1String("S");
    auto rs = openRow(db, grid, user, column);
    if (rs->Eof()) {
        // Released before Execute, so no cursor of this function is open on the table while the
        // insert runs.
        rs.reset();
        // A new row gets position as its Tridit and an empty caption.
        db.Execute(QStringLiteral("Insert into s_grid (tridit, nazev, zarovnani, colwidth, colname, gridname, login) "
                                  "values (")
                   + CSQL(position) + QStringLiteral(", '', ") + CSQL(align) + QStringLiteral(", ")
                   + CSQL(system ? 0 : width) + QStringLiteral(", ") + CSQL(column) + QStringLiteral(", ") + CSQL(grid)
                   + QStringLiteral(", ") + CSQL(user) + QStringLiteral(")"));
        return;
    }
    const Variant stored = rs->Fields(QStringLiteral("ColWidth")).Value();
    rs.reset();
    const bool storedNumber = !stored.IsNull() && !stored.IsEmpty();
    const int storedWidth = storedNumber ? stored.toLong() : 0;
    const int wanted = system ? 0 : width;
    // Writes only when the width is missing or differs; stored 80 and wanted 80 write nothing.
    if (!storedNumber || storedWidth != wanted)
        db.Execute(QStringLiteral("Update s_grid set colwidth=") + CSQL(wanted) + keyCondition(grid, user, column));
}

std::vector<Row> readAll(dao::Database &db, const QString &grid, const QString &user)
{
    auto rs = db.OpenRecordset(QStringLiteral("select * from S_Grid where gridname=") + CSQL(grid) + QStringLiteral(" and login=")
                               + CSQL(user) + QStringLiteral(" Order by Tridit"));
    std::vector<Row> rows;
    // Null and Empty both become an empty string; widths come back as text.
    const auto text = [](const Variant &v) { return v.IsNull() || v.IsEmpty() ? QString() : v.toString(); };
    for (; !rs->Eof(); rs->MoveNext()) {
        Row row;
        row.column = text(field(*rs, "ColName"));
        row.width = text(field(*rs, "ColWidth"));
        row.caption = text(field(*rs, "Nazev"));
        // Only Null leaves align unset; an Empty value still gives a string.
        if (const Variant align = field(*rs, "Zarovnani"); !align.IsNull())
            row.align = align.toString();
        rows.push_back(row);
    }
    return rows;
}

void replaceAll(dao::Database &db, const QString &grid, const QString &user, const std::vector<Row> &rows)
{
    // Inside a host's transaction it nests.
    dao::Transaction trans(db);
    // All of the user's rows go first, then each is inserted with Tridit 0, 1, 2… in vector order,
    // so readAll returns them in that same order.
    db.Execute(QStringLiteral("Delete * from s_grid  where gridname=") + CSQL(grid) + QStringLiteral(" and login=") + CSQL(user));
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row &row = rows[i];
        // An unset align is written as Null.
        db.Execute(QStringLiteral("Insert into s_grid (tridit, nazev, zarovnani, colwidth, colname, gridname, login) values (")
                   + CSQL(qint32(i)) + QStringLiteral(", ") + CSQL(row.caption) + QStringLiteral(", ")
                   + CSQL(row.align ? Variant(*row.align) : Variant::Null()) + QStringLiteral(", ") + CSQL(row.width)
                   + QStringLiteral(", ") + CSQL(row.column) + QStringLiteral(", ") + CSQL(grid) + QStringLiteral(", ")
                   + CSQL(user) + QStringLiteral(")"));
    }
    // An Execute that throws leaves before this commit.
    trans.Commit();
}

}  // namespace layoutstore
