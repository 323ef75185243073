#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Variant;

namespace dao { class Database; class Workspace; }

// Moving and deleting the selected records: the records of a section meeting the
// selection condition (all of the section's for an empty or blank one). Each command is
// one transaction; a failure rolls the whole of it back and is passed on.
//
// A command acts on the records the user confirmed, not on whatever matches when it
// runs: the question counts the selection's keys, and the command, in its transaction,
// writes nothing when the selection holds a record beyond them now (another workstation
// added it, or edited it so that it matches). A confirmed record gone meanwhile (deleted,
// moved away, or edited out of the selection) is no hindrance: the command takes the rest.
//
// A command goes through the section a part at a time, in its one transaction, and tells
// `progress` (done of count) between the parts: a caller on the window's thread keeps
// the window painted there.

// What a command did: the records it deleted or moved, or why it wrote nothing.
struct VysledekVybranych {
    enum Stav {
        Provedeno,
        VyberZmenen,  // the selection holds a record beyond those confirmed now
        CilZrusen,    // the section to move into is gone, or no longer the one named
    };
    Stav stav = Provedeno;
    long pocet = 0;
};

// The keys of the selected records, which the question counts, in the order of the keys,
// read a part at a time as the commands go (see above). The statements take, with
// `klice` (a bound on Inter), the selected records of that part of the keys alone.
QString KliceVybranychSql(qint32 sekce, const QString &podminka, const QString &klice = {});
QList<qint32> KliceVybranych(dao::Database &db, qint32 sekce, const QString &podminka,
                             const std::function<void(qint64 done, qint64 count)> &progress = {});
// The records, then every attachment row whose record is gone (in any section, those
// orphaned earlier too).
QStringList SmazaniVybranychSql(qint32 sekce, const QString &podminka, const QString &klice = {});
// The records into section `cil`; their attachments follow them by their key.
QString PresunVybranychSql(qint32 sekce, qint32 cil, const QString &podminka, const QString &klice = {});

VysledekVybranych SmazVybrane(dao::Workspace &ws, dao::Database &db, qint32 sekce, const QString &podminka,
                              const QList<qint32> &potvrzene,
                              const std::function<void(qint64 done, qint64 count)> &progress = {});
// One record of the overview and its attachment rows; the files stay in the folder.
QStringList SmazaniZaznamuSql(qint32 inter);
// Deletes the records `inter` so, all in one transaction: either all of them go or, on a
// failure, none. The number of records deleted.
long SmazZaznamy(dao::Workspace &ws, dao::Database &db, const QList<qint32> &inter);
// The records into section `cil`, whose stored name was `nazevCile` when the question named
// it; nothing moves when it is gone (a record of no section no menu reaches) or no longer
// bears that name (deleted and made again, or renamed: not what the user confirmed).
VysledekVybranych PresunVybrane(dao::Workspace &ws, dao::Database &db, qint32 sekce, qint32 cil, const Variant &nazevCile,
                                const QString &podminka, const QList<qint32> &potvrzene,
                                const std::function<void(qint64 done, qint64 count)> &progress = {});
