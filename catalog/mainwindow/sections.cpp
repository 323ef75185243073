// The sections in the main window: the two section submenus, the commands that need a
// current section, and switching the section.
#include "mainwindow/frmMain.h"

#include "common/errorreport.h"
#include "data/cataloglock.h"
#include "data/sections.h"
#include "data/sqlliteral.h"
#include "overview/frmPrehled.h"
#include "mainwindow/views.h"
#include "setup/frmSekce.h"
#include "common/globals.h"
#include "data/currentoverview.h"
#include "common/utility.h"
#include "common/translation.h"
#include "dao.h"
#include "msgbox.h"
#include "variant.h"
#include "vberror.h"

#include <QLabel>
#include <QMenu>

#include <optional>

namespace {

// How long a section switch waits for another's write before it is refused: long enough
// for a record saved elsewhere, too short to be felt.
constexpr int kCekaniNaZapis = 250;
// How long the Katalog menu, as it opens, waits to read the sections anew.
constexpr int kCekaniNaMenu = 100;
// The property of a section's menu item that holds the section's name as written.
constexpr const char *kNazevSekce = "nazevSekce";

}  // namespace

QString frmMain::NazevSekce(const QAction &item)
{
    return item.property(kNazevSekce).toString();
}

std::vector<frmMain::PolozkaSekce> frmMain::polozkySekci() const
{
    // By name, so that the menu does not follow the order the rows were added in.
    std::vector<PolozkaSekce> list;
    for (const RadekSekce &section : SeznamSekci(*Db)) {
        const Variant &number = section.Sekce;
        const Variant &title = section.Nazev;
        list.push_back({number.toString(),
                        title.IsNull() || title.toString().isEmpty()
                            ? PrelozText(QStringLiteral("300,Sekce")) + QLatin1Char(' ') + number.toString()
                            : title.toString(),
                        SekceMaDefinice(*Db, number)});
    }
    return list;
}

bool frmMain::fillSectionMenu(QMenu *menu, std::vector<QAction *> &items, const QString &name,
                              const std::vector<PolozkaSekce> &sections)
{
    while (items.size() > 1) {
        delete items.back();
        items.pop_back();
    }
    if (sections.empty()) {
        menu->setEnabled(false);
        return false;
    }
    menu->setEnabled(true);
    for (int i = 0; i < int(sections.size()); ++i) {
        if (i > 0) {
            items.push_back(menu->addAction(QString()));
            items.back()->setObjectName(name);
            if (&items == &mnuSekceX)
                prikaz(items.back(), [this, i] { mnuSekceX_Click(i); });
            else
                prikaz(items.back(), [this, i] { mnuSekceM_Click(i); });
        }
        QAction *action = items[size_t(i)];
        const PolozkaSekce &section = sections[size_t(i)];
        // An "&" of the name is a character of it, not an access key.
        action->setText(QString(section.Nazev).replace(QLatin1Char('&'), QStringLiteral("&&")));
        action->setProperty(kNazevSekce, section.Nazev);
        // A section's name is the user's text, never a message to translate.
        action->setProperty("userText", true);
        action->setData(section.Cislo);
        action->setEnabled(section.Definice);
    }
    return true;
}

void frmMain::ObnovMenuSekci()
{
    // Another workstation may have added, renamed or removed a section since the menus
    // were read; unchanged, they stay as they are. A catalog that cannot be read now keeps
    // the menus it had.
    if (!Db)
        return;
    ignoreErrors([this] {
        // A menu opening never waits out another's long write.
        const KratkeCekani cekani(*Db, kCekaniNaMenu);
        std::vector<PolozkaSekce> sections = polozkySekci();
        if (sections == m_sekce)
            return;
        m_sekce = std::move(sections);
        fillSectionMenu(mnuSekce, mnuSekceX, QStringLiteral("mnuSekceX"), m_sekce);
        fillSectionMenu(mnuMoveAll, mnuSekceM, QStringLiteral("mnuSekceM"), m_sekce);
    });
}

void frmMain::NactiSekce()
{
    m_sekce = polozkySekci();
    const bool any = fillSectionMenu(mnuSekce, mnuSekceX, QStringLiteral("mnuSekceX"), m_sekce);
    fillSectionMenu(mnuMoveAll, mnuSekceM, QStringLiteral("mnuSekceM"), m_sekce);
    // With no section, or when the current one is gone, nothing may stay current: new
    // records would go into a section that does not exist.
    const std::optional<qint32> current = AktualniSekce();
    bool currentGone = false;
    if (any && current) {
        currentGone = true;
        for (QAction *action : mnuSekceX)
            if (action->data().toString() == QString::number(*current)) {
                currentGone = false;
                // The section may have been renamed meanwhile.
                NastavAktualniSekci(current, NazevSekce(*action).toUpper());
            }
    }
    if (!any || currentGone) {
        NastavAktualniSekci(std::nullopt, QString());
        UnloadViews();
        if (currentGone)
            NastavMenu();
    }
}

void frmMain::NastavMenu()
{
    const std::optional<qint32> current = AktualniSekce();
    const bool section = current.has_value();
    for (QAction *command : {mnuNew, mnuCopy, mnuUpdate, mnuDelete, mnuDeleteAll, mnuNahled, mnuNahledAdd, mnuExport,
                             mnuImport, mnuZobrazPrehled, mnuZobrazNahled, mnuZobrazVyber})
        command->setEnabled(section);
}

void frmMain::mnuSekceX_Click(int Index)
{
    if (Index < 0 || Index >= int(mnuSekceX.size()))
        return;
    QAction *chosen = mnuSekceX[size_t(Index)];
    {
        // The overview stores its layout as it goes (the width the user has just dragged
        // among it), so the switch first takes the catalog for writing. Where another
        // program or workstation holds it, the switch is refused at once and the section
        // shown stays as it was, its layout still in the grid for a later write, rather
        // than the window standing still and the new section coming up empty.
        std::optional<dao::Transaction> zapis;
        try {
            const KratkeCekani cekani(*Db, kCekaniNaZapis);
            zapis.emplace(*Ws);
        } catch (const VbError &e) {
            if (JeZamceno(e))
                throw;  // for the command to tell
            // A catalog that cannot be written at all shows its sections all the same.
        }
        NastavAktualniSekci(chosen->data().toInt(), NazevSekce(*chosen).toUpper());
        UnloadViews();
        if (zapis)
            ignoreErrors([&zapis] { zapis->Commit(); });
    }
    NastavMenu();
    // The views come in turns of their own; a section chosen meanwhile takes their place.
    ZobrazPohledyPostupne(PoStavbePohledu);
}

void frmMain::mnuNastSekce_Click()
{
    frmSekce::Form().Zobraz();
    NactiSekce();
    NastavMenu();
}

bool frmMain::mnuNastKatalog_BezSekci()
{
    if (JsouSekce(*Db))
        return false;
    MsgBox(PrelozText(QStringLiteral("169,Nejsou definovány žádné sekce. Nadefinujte sekce a akci opakujte.")), vbInformation,
           PrelozText(QStringLiteral("56,Definice položek katalogu")));
    frmSekce::Form().Zobraz();
    NactiSekce();
    return true;
}
