/*
 * Asks whether to repair the system database. On yes, it runs OpravKatalog on the catalog file
 * beside the program, using the global workspace and database, and shows progress in a wait
 * message. It then reports either failure, with the error's number and description, or success.
 */
#include "startup/oprava.h"

#include "common/Hlaska.h"
#include "common/globals.h"
#include "common/translation.h"
#include "data/repair.h"
#include "msgbox.h"
#include "vberror.h"

#include <optional>

void OpravDatabazi()
{
    if (MsgBox(PrelozText(QStringLiteral("203,Opravit systémovou databázi?")), vbYesNo) != vbYes)
        return;
    // The error is kept rather than reported at once, so the wait message is gone before the
    // message box appears.
    std::optional<VbError> failure;
    {
        Hlaska wait;
        wait.Ukaz();
        try {
            OpravKatalog(AppPath + QStringLiteral("QIRData.mdb"), Ws, Db, [&wait](double part) {
                wait.Prubeh(PrelozText(QStringLiteral("600,Probíhá příprava řazení přehledu...")), part);
            });
        } catch (const VbError &e) {
            failure = e;
        }
    }
    // A failure of a file copy is told too, not only the engine's.
    if (failure) {
        MsgBox(PrelozText(QStringLiteral("200,Oprava neúšpěšná!")) + QLatin1Char('\n') + PrelozText(QStringLiteral("43,Číslo chyby:"))
               + QLatin1Char(' ') + QString::number(failure->Number()) + QLatin1Char('\n') + failure->Description());
        return;
    }
    MsgBox(PrelozText(QStringLiteral("201,Oprava systémové databáze proběhla v pořádku!")));
}
