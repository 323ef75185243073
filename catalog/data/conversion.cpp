/*
 * Converts an older catalog database to the current table layout and keeps a safety copy of it to
 * return to. ZalohujData copies the catalog into a private temporary folder whose name is derived
 * from the catalog's path. ObnovZalohu writes that copy back over the catalog and reopens it, and
 * SmazZalohu and SmazZalohyKatalogu remove copies. PrevedKatalog runs the conversion in one
 * transaction: it settles tables left by an interrupted run, then calls PrejmenujTabulky and
 * VytvorTabulky, and for each table of SeznamTabulek adds the columns only its "_old" table has,
 * copies the rows and drops the old table. It then fixes the key counter and rewrites the old
 * format's words.
 */
#include "data/conversion.h"

#include "common/messages.h"
#include "dao.h"
#include "data/archive.h"
#include "data/fieldtype.h"
#include "data/schema.h"
#include "data/sqlliteral.h"
#include "jetsql.h"
#include "vberror.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <unistd.h>

namespace {

// Passed as the source of every VbError raised here.
const QString kSource = QStringLiteral("Konverze");

QString oldName(const QString &name)
{
    // Trimmed first, so "Katalog " and "Katalog" both give "Katalog_old".
    return name.trimmed() + QStringLiteral("_old");
}

QString bracketed(const QString &name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

bool isText(int type)
{
    return type == dao::dbText || type == dao::dbChar;
}

long rowCount(dao::Database &db, const QString &table)
{
    return db.OpenRecordset(QStringLiteral("select count(*) from ") + bracketed(table))->Fields(0).Value().toLong();
}

struct Column {
    QString name;
    QString declared;
};

// The old table's columns with their declarations as written, which the table
// definitions do not keep.
std::vector<Column> declaredColumns(dao::Database &db, const QString &table)
{
    std::vector<Column> columns;
    // The declared type text is kept so that PridejNezname can add a missing column with exactly
    // the declaration the old table used.
    auto info = db.OpenRecordset(QStringLiteral("pragma table_info(") + bracketed(table) + QLatin1Char(')'), dao::dbOpenSnapshot);
    for (; !info->Eof(); info->MoveNext())
        columns.push_back({info->Fields(QStringLiteral("name")).Value().toString(),
                           info->Fields(QStringLiteral("type")).Value().toString()});
    return columns;
}

// Which catalog a safety copy belongs to, in its folder's name: the file the catalog is,
// wherever a link to it lies.
QString znackaKatalogu(const QString &catalog)
{
    const QFileInfo file(catalog);
    // canonicalFilePath is empty when the file does not exist; the absolute path then stands in,
    // so a tag can still be made.
    const QString path = file.canonicalFilePath().isEmpty() ? file.absoluteFilePath() : file.canonicalFilePath();
    // The first 12 hex digits of the SHA-1 of the path. The same catalog always gives the same
    // tag, which the pattern in SmazZalohyKatalogu relies on.
    return QString::fromLatin1(QCryptographicHash::hash(QFile::encodeName(path), QCryptographicHash::Sha1).toHex().left(12));
}

}  // namespace

QString ZalohujData(const QString &catalog, const QString &temp)
{
    // A folder of a name nobody can foresee, open to this user alone: no other user can
    // put a file in the copy's place or read the catalog from it.
    if (temp.isEmpty() || !QFileInfo(temp).isDir())
        throw VbError(vberr::PathNotFound, kSource, QStringLiteral("The temporary folder cannot be found (TMPDIR)."));
    // QTemporaryDir replaces the trailing XXXXXX with six random letters or digits, which is the
    // form the pattern in SmazZalohyKatalogu matches.
    QTemporaryDir folder(temp + QStringLiteral("/Oskal-konverze-") + znackaKatalogu(catalog) + QStringLiteral("-XXXXXX"));
    if (!folder.isValid())
        throw VbError(vberr::PathFileAccessError, kSource,
                      folder.errorString() + QStringLiteral(" (") + temp + QLatin1Char(')'));
    // The folder must outlive this function: the caller gets the copy's path and later removes it
    // with SmazZalohu.
    folder.setAutoRemove(false);
    const QString copy = folder.filePath(QStringLiteral("QIRData.mdb"));
    try {
        dao::CopyDatabase(catalog, copy);
    } catch (const VbError &) {
        // A failed copy leaves no folder behind, so there is no path to hand back.
        QDir(folder.path()).removeRecursively();
        throw;
    }
    return copy;
}

void SmazZalohu(const QString &copy)
{
    if (copy.isEmpty())
        return;
    QFile::remove(copy);
    // rmdir removes only an empty folder, so a folder still holding, say, a journal file stays.
    QDir().rmdir(QFileInfo(copy).absolutePath());
}

void SmazZalohyKatalogu(const QString &catalog, const QString &temp)
{
    if (temp.isEmpty())
        return;
    // Anchored at both ends, so a folder of another catalog whose tag merely contains this one
    // does not match.
    const QRegularExpression name(QStringLiteral("^Oskal-konverze-") + znackaKatalogu(catalog) + QStringLiteral("-[A-Za-z0-9]{6}$"));
    const QStringList ours{QStringLiteral("QIRData.mdb"), QStringLiteral("QIRData.mdb-journal")};
    for (const QFileInfo &folder : QDir(temp).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        // Only this user's own folder, as ZalohujData makes it, that holds nothing but
        // the copy: the temporary folder is everybody's.
        if (!name.match(folder.fileName()).hasMatch() || folder.isSymLink() || folder.ownerId() != ::getuid())
            continue;
        // Hidden and system entries are listed too, so any stray file makes the folder be skipped
        // below.
        const QFileInfoList files = QDir(folder.filePath()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // all_of is true for an empty list, so an empty folder of this catalog is removed as well.
        if (!std::all_of(files.begin(), files.end(),
                         [&](const QFileInfo &f) { return ours.contains(f.fileName()) && f.isFile() && !f.isSymLink(); }))
            continue;
        for (const QFileInfo &f : files)
            QFile::remove(f.filePath());
        QDir().rmdir(folder.filePath());
    }
}

void ObnovZalohu(dao::Workspace &ws, std::unique_ptr<dao::Database> &db, const QString &copy)
{
    // Read before the reset, because the name is gone once the database is closed.
    const QString catalog = db->Name();
    // Closes the catalog so that its file can be overwritten.
    db.reset();
    try {
        // Into the file the catalog is, wherever a link leads to it.
        dao::OverwriteDatabase(copy, catalog);
    } catch (const VbError &) {
        // A failed overwrite still tries to leave the caller an open catalog. If reopening fails
        // too, db stays empty and the overwrite's error is the one rethrown.
        try {
            db = ws.OpenDatabase(catalog);
        } catch (const VbError &) {
        }
        throw;
    }
    db = ws.OpenDatabase(catalog);
}

bool TabulkaExistuje(dao::Database &db, const QString &name)
{
    try {
        // Indexing throws ItemNotFound for a missing table; any other error is taken to mean the
        // table exists.
        db.TableDefs()[name].Name();
    } catch (const VbError &e) {
        return e.Number() != dao::err::ItemNotFound;
    }
    return true;
}

bool PoleExistuje(dao::Database &db, const QString &table, const QString &column)
{
    try {
        db.TableDefs()[table].Fields(column).Name();
    } catch (const VbError &e) {
        return e.Number() != dao::err::ItemNotFound;
    }
    return true;
}

void UklidPrerusenyPrevod(dao::Database &db)
{
    // Refreshed so the definitions match the tables as they stand in the file.
    db.TableDefs().Refresh();
    for (const QString &name : SeznamTabulek()) {
        if (!TabulkaExistuje(db, oldName(name)) || !TabulkaExistuje(db, name))
            continue;
        // With rows on both sides there is no telling which holds the data, so the conversion
        // stops. Example: Katalog with 0 rows beside Katalog_old with 500 drops Katalog and goes
        // on.
        if (rowCount(db, name) > 0 && rowCount(db, oldName(name)) > 0)
            throw VbError(dao::err::DatabaseExists, kSource,
                          PrelozText(QStringLiteral("478,Data obsahují tabulku z přerušeného převodu dat a vedle ní tabulku téhož jména s daty:"))
                              + QLatin1Char(' ') + oldName(name) + QStringLiteral(", ") + name);
        // An empty table beside the old one is what the cut-short run made: the old one
        // holds the data.
        if (rowCount(db, name) == 0)
            db.Execute(QStringLiteral("DROP TABLE ") + bracketed(name));
        else
            db.Execute(QStringLiteral("DROP TABLE ") + bracketed(oldName(name)));
    }
    db.TableDefs().Refresh();
}

void PridejNezname(dao::Database &db, const QString &name)
{
    if (!TabulkaExistuje(db, oldName(name)))
        return;
    dao::TableDef &old = db.TableDefs()[oldName(name)];
    bool added = false;
    // Each column the old table declares but the new one lacks is added under its old declaration.
    // For instance an old Poznamka column missing from Katalog becomes a new Poznamka column of
    // the same declared type.
    for (const Column &column : declaredColumns(db, oldName(name))) {
        if (PoleExistuje(db, name, column.name))
            continue;
        // Its texts sort and compare as every text column of the catalog does.
        const bool text = isText(old.Fields(column.name).Type()) || old.Fields(column.name).Type() == dao::dbMemo;
        db.Execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3%4")
                       .arg(bracketed(name), bracketed(column.name), column.declared,
                            text ? QStringLiteral(" COLLATE ") + QLatin1String(jet::kCollationName) : QString()));
        added = true;
    }
    // The refresh lets PoleExistuje and PovolPrazdneTexty see the added columns.
    if (added)
        db.TableDefs().Refresh();
}

void PovolPrazdneTexty(dao::Database &db, const QString &name)
{
    dao::TableDef &table = db.TableDefs()[name];
    // Without an old table, every text column of the new table accepts empty text.
    if (!TabulkaExistuje(db, oldName(name))) {
        for (int i = 0; i < table.FieldCount(); ++i)
            if (isText(table.Fields(i).Type()))
                table.Fields(i).SetAllowZeroLength(true);
        return;
    }
    dao::TableDef &old = db.TableDefs()[oldName(name)];
    // Only true settings are carried over; a column that the new schema allows zero length is
    // never turned back.
    for (int i = 0; i < old.FieldCount(); ++i)
        if (old.Fields(i).AllowZeroLength() && PoleExistuje(db, name, old.Fields(i).Name()))
            table.Fields(old.Fields(i).Name()).SetAllowZeroLength(true);
    // Fields at positions past the old table's count are treated as new. Example: with 10 old and
    // 12 new fields, positions 10 and 11 are checked for text.
    for (int i = old.FieldCount(); i < table.FieldCount(); ++i)
        if (isText(table.Fields(i).Type()))
            table.Fields(i).SetAllowZeroLength(true);
}

void PrevedData(dao::Database &db, const QString &name)
{
    const QString old = oldName(name);
    if (!TabulkaExistuje(db, old))
        return;  // the data have no such table: the new one stays empty
    dao::TableDef &table = db.TableDefs()[name.trimmed()];
    QStringList columns, required;
    for (int i = 0; i < table.FieldCount(); ++i) {
        const dao::Field field = table.Fields(i);
        if (!PoleExistuje(db, old, field.Name()))
            continue;  // new in this version: empty in every copied row
        columns << bracketed(field.Name());
        if (field.Required())
            required << bracketed(field.Name()) + QStringLiteral(" is null");
    }
    // Records without a key take new ones after the highest, instead of being left out.
    if (name.trimmed().compare(QLatin1String("Katalog"), Qt::CaseInsensitive) == 0 && PoleExistuje(db, old, QStringLiteral("Inter"))) {
        // The row id identifies keyless rows, which have no other key to update them by.
        auto keyless = db.OpenRecordset(QStringLiteral("select _rowid_ from ") + bracketed(old) + QStringLiteral(" where Inter is null"),
                                        dao::dbOpenSnapshot);
        if (!keyless->Eof()) {
            // Example: with max(Inter) = 120 and two keyless rows, they get 121 and 122.
            qint64 next = db.OpenRecordset(QStringLiteral("select max(Inter) from ") + bracketed(old))->Fields(0).Value().toDouble();
            for (keyless->MoveFirst(); !keyless->Eof(); keyless->MoveNext())
                db.Execute(QStringLiteral("update %1 set Inter=%2 where _rowid_=%3")
                               .arg(bracketed(old)).arg(++next).arg(keyless->Fields(0).Value().toDouble(), 0, 'f', 0));
        }
    }
    const QString list = columns.join(QLatin1Char(','));
    const QString condition = required.join(QStringLiteral(" or "));
    // condition is an OR of "is null" tests, one for each required column copied; it is empty when
    // no column is required.
    if (!condition.isEmpty()) {
        // Rows that the new table's required columns refuse are kept apart, not lost.
        if (db.OpenRecordset(QStringLiteral("select count(*) from %1 where %2").arg(bracketed(old), condition))->Fields(0).Value().toLong() > 0)
            db.Execute(QStringLiteral("SELECT * INTO %1 FROM %2 WHERE %3")
                           .arg(bracketed(name.trimmed() + QStringLiteral("_nezarazeno")), bracketed(old), condition));
    }
    // With no shared columns nothing is copied, yet the old table is still dropped below.
    if (!list.isEmpty())
        db.Execute(QStringLiteral("INSERT INTO %1(%2) SELECT %2 FROM %3").arg(bracketed(name.trimmed()), list, bracketed(old))
                   + (condition.isEmpty() ? QString() : QStringLiteral(" WHERE NOT (") + condition + QLatin1Char(')')));
    db.Execute(QStringLiteral("DROP TABLE ") + bracketed(old));
}

void NastavCitac(dao::Database &db)
{
    // A Katalog with no rows gives Null, counted as 0.
    const Variant highest = db.OpenRecordset(QStringLiteral("SELECT max(inter) as MI FROM katalog"))->Fields(QStringLiteral("MI")).Value();
    const double mi = highest.IsNull() ? 0 : highest.toDouble();
    auto param = db.OpenRecordset(QStringLiteral("Select inter from s_param"));
    if (param->Eof())
        return;
    const Variant counter = param->Fields(QStringLiteral("inter")).Value();
    // Closed before the update below writes the same table.
    param->Close();
    // A Null counter would give the next record no key at all.
    if (counter.IsNull() || counter.toDouble() < mi)
        db.Execute(QStringLiteral("Update s_param set inter=") + CSQL(Variant(mi)));
}

void PrevedKatalog(dao::Workspace &ws, dao::Database &db, qint16 dataMajor, const QString &programVersion, bool *rolledBack)
{
    if (rolledBack)
        *rolledBack = false;
    bool undone = false;
    try {
        // Left by an error, the transaction is rolled back as its block ends, before the
        // error is handled below; `undone` tells whether that rollback succeeded.
        dao::Transaction trans(ws, &undone);
        UklidPrerusenyPrevod(db);
        // The list is read before any table is moved aside.
        const QStringList tables = SeznamTabulek();
        PrejmenujTabulky(db);
        // The refreshes let the calls that follow see the tables as renamed and as created.
        db.TableDefs().Refresh();
        VytvorTabulky(db);
        db.TableDefs().Refresh();
        // Columns are added and zero-length text allowed for all tables before any row is copied.
        // PrevedData then lists the added columns, and empty texts in old rows are accepted.
        for (const QString &name : tables)
            PridejNezname(db, name);
        for (const QString &name : tables)
            PovolPrazdneTexty(db, name);
        for (const QString &name : tables)
            PrevedData(db, name);
        // Runs after the copy, because it reads the keys Katalog now holds.
        NastavCitac(db);
        if (dataMajor < 3) {
            for (const char *table : {"definice", "vychozidefinice"}) {
                const QString t = QLatin1String(table);
                // The words of the old format become the letters stored since.
                const auto set = [&](const char *column, const QString &letter, const char *word) {
                    db.Execute(QStringLiteral("update %1 set %2=%3 where %2=%4")
                                   .arg(t, QLatin1String(column), CSQL(Variant(letter)),
                                        CSQL(Variant(QString::fromUtf8(word)))));
                };
                set("zarovnani", Pismeno(ZarovnaniPole::Vlevo), "Vlevo");
                set("zarovnani", Pismeno(ZarovnaniPole::NaStred), "Na střed");
                set("zarovnani", Pismeno(ZarovnaniPole::Vpravo), "Vpravo");
                set("typ", Pismeno(TypPole::Text), "Text");
                set("typ", Pismeno(TypPole::Cislo), "Číslo");
                set("typ", Pismeno(TypPole::Datum), "Datum");
            }
        }
        db.Execute(QStringLiteral("UPDATE S_Param SET Verze = ") + CSQL(Variant(programVersion)));
        trans.Commit();
    } catch (const VbError &) {
        if (rolledBack)
            *rolledBack = undone;
        // The definitions are reread so they match the rolled-back tables before the error reaches
        // the caller.
        db.TableDefs().Refresh();
        throw;
    }
}
