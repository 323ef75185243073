#include "mainwindow/archivace.h"

#include "dao.h"
#include "common/Hlaska.h"
#include "common/errorreport.h"
#include "common/globals.h"
#include "data/currentoverview.h"
#include "common/translation.h"
#include "common/utility.h"
#include "data/archive.h"
#include "mainwindow/views.h"
#include "msgbox.h"
#include "vberror.h"

#include <QFile>

#include <optional>

namespace {

const QString kCatalogFile = QStringLiteral("QIRData.mdb");

QString backupFolder()
{
    return AppPath + QStringLiteral("zaloha/");
}

}  // namespace

void ZalohaNaDisk()
{
    const QString title = PrelozText(QStringLiteral("388,Záloha dat na disk"));
    if (MsgBox(PrelozText(QStringLiteral("252,Provést zálohu dat na disk?")), vbYesNo + vbQuestion, title) != vbYes)
        return;
    std::optional<VbError> failure;
    {
        const Busy busy(title + QStringLiteral("..."));
        try {
            if (!Db)
                throw VbError(dao::err::ObjectInvalid, QStringLiteral("Archivace"), QStringLiteral("No catalog is open."));
            ZalohujKatalog(*Db, backupFolder());
        } catch (const VbError &e) {
            failure = e;
        }
    }
    if (failure) {
        MsgBox(PrelozText(QStringLiteral("267,Při provádění zálohy došlo k chybě. Záloha nebyla provedena.")) + QLatin1Char('\n')
               + PrelozText(QStringLiteral("397,Zkontrolujte zda je na disku dostatek místa.")) + QLatin1Char('\n')
               + DuvodSelhani(*failure));
        return;
    }
    MsgBox(PrelozText(QStringLiteral("387,Záloha byla provedena na pevný disk do adresáře")) + QLatin1Char(' ') + backupFolder()
               + QLatin1Char('.'),
           vbInformation, title);
}

void ObnovaZDisku()
{
    const QString title = PrelozText(QStringLiteral("188,Obnova dat z disku"));
    if (MsgBox(PrelozText(QStringLiteral("251,Provést obnovu dat ze zálohy? Aktuální data budou přepsána.")), vbYesNo + vbQuestion,
               title)
        != vbYes)
        return;
    const QString folder = backupFolder();
    if (!Fso.FolderExists(folder)) {
        MsgBox(PrelozText(QStringLiteral("68,Disk neobsahuje adresář")) + QLatin1Char(' ') + folder + QLatin1Char(' ')
                   + PrelozText(QStringLiteral("3,se soubory zálohy.")),
               vbExclamation, title);
        return;
    }
    std::optional<VbError> failure;
    {
        Busy busy(title + QStringLiteral("..."));
        // The backup is copied and checked while the catalog in use stays open: a backup
        // that cannot be used changes nothing, not even the windows.
        QString prepared;
        try {
            if (!Db || !Ws)
                throw VbError(dao::err::ObjectInvalid, QStringLiteral("Archivace"), QStringLiteral("No catalog is open."));
            prepared = PripravObnovu(folder + kCatalogFile, Db->Name(), OSKAL_VERSION_MAJOR, OSKAL_VERSION_MINOR,
                                     busy.Part(0, 0.2));
        } catch (const VbError &e) {
            failure = e;
        }
        if (!failure) {
            // The views go while the catalog they show is open, so that the overview's
            // control stores its column widths there; they come back on the catalog
            // that is open afterwards. Another program's or workstation's write refuses
            // the restore before they go: they stay as they were, widths and all, and the
            // prepared copy goes at once.
            try {
                dao::Transaction zapis(*Ws);
                UnloadViews();
                zapis.Commit();
            } catch (const VbError &e) {
                failure = e;
                QFile::remove(prepared);
            }
            if (!failure) {
                try {
                    VymenKatalog(*Ws, Db, prepared, busy.Part(0.2, 1));
                } catch (const VbError &e) {
                    failure = e;
                }
                Prehled().OznamNovyKatalog();
            }
        }
    }
    if (failure) {
        MsgBox(PrelozText(QStringLiteral("266,Při obnově dat ze zálohy došlo k chybě. Obnova dat nebyla provedena.")) + QLatin1Char('\n')
               + PrelozText(QStringLiteral("398,Zkontrolujte zda žádný uživatel nepracuje v aplikaci.")) + QLatin1Char('\n')
               + DuvodSelhani(*failure));
        return;
    }
    MsgBox(PrelozText(QStringLiteral("189,Obnova dat z disku proběhla úspěšně.")), vbInformation, title);
}
