#pragma once

#include "variant.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <vector>

namespace dao { class Database; class Workspace; }

// A record's attachments (rows of Obrazky) and their files in the folder img/.

// What a file is, by the last three letters of its name in any case: "jpg" and "gif" are
// pictures, "pdf" a PDF document, anything else another document.
enum class DruhSouboru { Obrazek, Pdf, Dokument };
DruhSouboru DruhPrilohy(const QString &soubor);

// A name that stands for one file inside img/: not empty, no folder part, not "." or "..".
// A stored name that is not bare never reaches the file system.
bool JeHolyNazev(const QString &soubor);
// The attachment's file in img/ of the program folder, found in any letter case when the
// name's own case is not there; empty when the name is not bare.
QString CestaPrilohy(const QString &appPath, const QString &soubor);

// What the database would take but the catalog does not: Poradi is a byte, Soubor and
// Popis hold 50 characters.
inline constexpr int kNejvyssiPoradi = 255;
inline constexpr int kDelkaSouboru = 50;
inline constexpr int kDelkaPopisu = 50;

struct Priloha {
    qint32 Poradi = 0;
    QString Soubor;
    QString Popis;
};

// The statements the attachment windows run, as the tests see them.
QString DotazPriloh(qint32 inter);                  // all of a record's, in Poradi order
QString DotazPrilohy(qint32 inter, qint32 poradi);  // one
QString DotazPoznamky(qint32 inter);

std::vector<Priloha> NactiPrilohy(dao::Database &db, qint32 inter);
std::optional<Priloha> NactiPrilohu(dao::Database &db, qint32 inter, qint32 poradi);
// The record's note, an empty text for Null; none when the record is not there.
std::optional<QString> NactiPoznamku(dao::Database &db, qint32 inter);

// The number a new attachment of the record takes: the highest + 1, 1 for the first.
qint32 DalsiPoradi(dao::Database &db, qint32 inter);
// How many attachments show the file that the name `soubor` finds in img/ of `appPath`
// (CestaPrilohy), the record's own included, leaving out attachment `poradi` of record
// `inter` (none for 0): those whose picture a replaced file changes.
int PocetDalsichPriloh(dao::Database &db, const QString &appPath, const QString &soubor, qint32 inter, qint32 poradi);

// A copy of the file `zdroj` made ready to take the place of `cil` in img/, a file of that
// name or none: written beside it under a temporary name, without the execute bits, and
// onto the disk, while img/ shows nothing of it. A folder marked read-only is not
// written. Raises a VbError saying why in the user's words: the chosen file gone or
// unreadable, the folder not writable, the disk full. A copy dropped unpublished is
// removed; one published but not kept gives `cil` back as it was.
class KopiePrilohy
{
public:
    KopiePrilohy(const QString &zdroj, const QString &cil);
    ~KopiePrilohy();
    KopiePrilohy(const KopiePrilohy &) = delete;
    KopiePrilohy &operator=(const KopiePrilohy &) = delete;

    // Renames the copy over `cil` and puts the rename on the disk, keeping the file it
    // replaces aside until Ponech. Raises as the copy does, `cil` as it was.
    void Zverejni();
    // The published copy stays; the replaced file goes.
    void Ponech();

private:
    struct Stav;
    std::unique_ptr<Stav> m;
};

// Checks what the database would take but the catalog does not: a bare name of at most
// 50 characters, a description of at most 50, and a number left for a new attachment.
// Raises a VbError saying which.
void OverPrilohu(dao::Database &db, qint32 inter, qint32 poradi, const QString &soubor, const QString &popis);

// Checks that the record is still there and, for an attachment the window loaded
// (`nactena`), that it is still as loaded; raises a VbError dao::err::DataChanged saying which
// otherwise. Another workstation's removal renumbers the record's attachments, so the
// number alone would name another one.
void OverStavPrilohy(dao::Database &db, qint32 inter, const std::optional<Priloha> &nactena);

// Writes the attachment the window loaded (`nactena`; none makes a new attachment,
// numbered after the highest) in one transaction that first checks OverStavPrilohy, and
// puts its file's `kopie`, when there is one, in img/ with it; returns its number. Raises a
// VbError, having changed nothing, img/ included, when a limit is exceeded, the attachment
// or the record changed meanwhile, the copy cannot take its place, or the database refuses.
qint32 UlozPrilohu(dao::Workspace &ws, dao::Database &db, qint32 inter, const std::optional<Priloha> &nactena,
                   const QString &soubor, const QString &popis, const QDateTime &now, KopiePrilohy *kopie = nullptr);
// Removes the attachment the window loaded and closes the gap, all or nothing, having
// checked OverStavPrilohy. The file stays in img/.
void OdeberPrilohu(dao::Workspace &ws, dao::Database &db, qint32 inter, const Priloha &nactena, const QDateTime &now);

// The record detail's query: the overview's columns (numbers as stored, CteniPoli) and
// the note of one record.
QString DotazDetailu(const QString &seznamPoli, qint32 inter);
// A record as that query reads it: the values of the columns `seznamPoli`, in their order,
// and its note. None when the record is not there. Nothing stays open: a statement left
// open would hold the catalog's read lock against the other workstations' saves.
struct RadekDetailu {
    std::vector<Variant> Pole;
    Variant Poznamka;
};
std::optional<RadekDetailu> NactiRadekDetailu(dao::Database &db, const QString &seznamPoli, qint32 inter);
