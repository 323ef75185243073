#include "startup/startsection.h"

#include "data/infosettings.h"
#include "data/sections.h"
#include "common/globals.h"
#include "data/currentoverview.h"
#include "mainwindow/frmMain.h"
#include "setup/frmSekce.h"
#include "msgbox.h"
#include "common/translation.h"
#include "variant.h"

namespace {

void makeCurrent(const RadekSekce &section)
{
    NastavAktualniSekci(section.Sekce.IsNull() ? std::nullopt : std::optional<qint32>(section.Sekce.toLong()),
                        section.Nazev.toString().toUpper());
}

// The first section by name made current; false when the catalog has none.
bool makeFirstCurrent()
{
    const std::vector<RadekSekce> byName = SeznamSekci(*Db);
    if (byName.empty())
        return false;
    makeCurrent(byName.front());
    return true;
}

}  // namespace

void NastavSekci()
{
    frmMain *main = frmMain::Loaded();
    if (!main)
        return;
    // A setting that is no number is as good as a section that is gone: the first section
    // by name is taken.
    if (const std::optional<RadekSekce> remembered = SekceCisla(*Db, NactiInfo(QStringLiteral("Sekce"), QStringLiteral("0")))) {
        makeCurrent(*remembered);
        return;
    }
    if (makeFirstCurrent())
        return;
    NastavAktualniSekci(std::nullopt, QString());
    main->NastavMenu();
    MsgBox(PrelozText(QStringLiteral("173,Není navedena žádná sekce. Naveďte novou sekci a proveďte nastavení katalogu.")),
           vbInformation, PrelozText(QStringLiteral("408,Zobrazení přehledu")));
    frmSekce::Form().Zobraz();
    frmMain *still = frmMain::Loaded();
    if (!still)
        return;
    still->NactiSekce();
    // A section made just now starts the catalog as a stored one does: the first by name
    // is current, and start-up goes on to show its overview.
    if (makeFirstCurrent())
        still->NastavMenu();
}
