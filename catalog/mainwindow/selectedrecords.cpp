// Moving and deleting the selected records: the records of the current section that the
// overview's selection shows, all of them when no selection is in force.
#include "mainwindow/frmMain.h"

#include "common/Hlaska.h"
#include "common/errorreport.h"
#include "common/globals.h"
#include "common/translation.h"
#include "common/utility.h"
#include "data/currentoverview.h"
#include "data/sections.h"
#include "data/selectedrecords.h"
#include "msgbox.h"
#include "records/frmVyber.h"
#include "vberror.h"
#include "waitcursor.h"

#include <QAction>
#include <QPointer>
#include <algorithm>
#include <functional>

namespace {

// What the commands work on: the current section and the overview's condition. Without
// an overview there is no selection to read, and the commands refuse, saying why, rather
// than take the whole section behind the user's back.
struct Vybrane {
    qint32 sekce = 0;
    QString podminka;
};

std::optional<Vybrane> vybrane(const QString &title)
{
    const std::optional<qint32> section = AktualniSekce();
    if (!section) {
        Pipni(400, 150);
        return std::nullopt;
    }
    if (!PrehledOtevren()) {
        const QString why = QStringLiteral(
            "515,Přehled je zavřený, a proto neplatí žádný výběr. Otevřete přehled (Zobrazit, Přehled) a příkaz opakujte.");
        MsgBox(PrelozText(why), vbExclamation, title);
        return std::nullopt;
    }
    return Vybrane{*section, Prehled().Podminka()};
}

void cilZrusen(const QString &title)
{
    MsgBox(PrelozText(QStringLiteral(
               "610,Sekce, do které se záznamy přesouvají, mezitím byla zrušena nebo přejmenována. Nic nebylo změněno.")),
           vbOKOnly | vbExclamation, title);
}

using Prubeh = std::function<void(qint64 done, qint64 count)>;

// A command on the selected records: the keys confirmed, and how far it is reported to.
using Prikaz = std::function<VysledekVybranych(const QList<qint32> &, const Prubeh &)>;

// The hourglass, and the wait window from a task's first report of how far it is on: a
// task done in one step shows no window.
class Cekani
{
public:
    explicit Cekani(const QString &text) : m_text(text) {}
    Prubeh prubeh()
    {
        return [this](qint64 done, qint64 count) {
            if (!m_busy) {
                m_busy.emplace(m_text);
                m_part = m_busy->Part(0, 1);
            }
            m_part(done, count);
        };
    }

private:
    WaitCursor m_cursor;
    QString m_text;
    std::optional<Busy> m_busy;
    Prubeh m_part;
};

// Asks the question with the count of the selected records and, on Yes, runs the command
// on the records counted. The count and the command, where they take more than a step,
// show the wait window with how far they are, the window painted meanwhile. Where the selection meanwhile holds a record the count did not
// (another workstation added it or edited it into the selection), the command writes
// nothing: the user is told and asked again with the new count. The count is the
// statement's, not the grid's rows (the overview may list fewer under its record limit).
// Whether the command ran.
bool potvrdAProved(const Vybrane &v, const QString &title, int style, const std::function<QString(qint32)> &question,
                   const Prikaz &command)
{
    QString told;
    for (;;) {
        QList<qint32> keys;
        try {
            Cekani counting(title + QStringLiteral("..."));
            keys = KliceVybranych(*Db, v.sekce, v.podminka, counting.prubeh());
        } catch (const VbError &e) {
            ZobrazSelhani(e, title);
            return false;
        }
        if (MsgBox(told + question(qint32(keys.size())), style, title) != vbYes)
            return false;
        VysledekVybranych result;
        try {
            Cekani running(title + QStringLiteral("..."));
            result = command(keys, running.prubeh());
        } catch (const VbError &e) {
            ZobrazSelhani(e, title);
            return false;
        }
        switch (result.stav) {
        case VysledekVybranych::Provedeno:
            return true;
        case VysledekVybranych::CilZrusen:
            cilZrusen(title);
            return false;
        case VysledekVybranych::VyberZmenen:
            break;
        }
        told = PrelozText(QStringLiteral(
                   "560,Vybrané záznamy mezitím změnila jiná stanice: výběr nyní zahrnuje i záznamy, které počet neobsahoval. Nic nebylo změněno."))
               + QStringLiteral("\r\n\r\n");
    }
}

// Afterwards the overview shows the whole section again with no condition in force,
// whether or not the selection window is open.
void zrusVyber()
{
    if (frmVyber *selection = frmVyber::Loaded())
        selection->cmdZrusVyber_Click();
    else
        Prehled().ZobrazVyber(QString(), QString());
    Prehled().ZrusPodminku();
}

// A selection still loading decides what the selected records are: a command asked for
// meanwhile runs (`znovu`) once it has loaded, never on the condition it replaces, and
// not at all when it found nothing or failed (the user has been told why).
bool cekaNaVyber(frmMain *main, const std::function<void()> &znovu)
{
    if (!Prehled().VyberCeka())
        return false;
    Prehled().PoVyberu(main, znovu);
    return true;
}

}  // namespace

void frmMain::mnuDeleteAll_Click()
{
    if (cekaNaVyber(this, [this] { mnuDeleteAll_Click(); }))
        return;
    const QString title = PrelozText(QStringLiteral("293,Rušení záznamů"));
    const std::optional<Vybrane> v = vybrane(title);
    if (!v)
        return;
    const auto question = [](qint32 count) {
        return PrelozText(QStringLiteral("306,Smazat vybrané záznamy?")) + QStringLiteral("\r\n")
               + PrelozText(QStringLiteral("219,Počet záznamů ")) + QString::number(count);
    };
    if (!potvrdAProved(*v, title, vbYesNo | vbExclamation, question,
                       [&v](const QList<qint32> &keys, const Prubeh &progress) {
                           return SmazVybrane(*Ws, *Db, v->sekce, v->podminka, keys, progress);
                       }))
        return;
    Prehled().OznamZmenu(AktualniPrehled::Zmena::Smazan, 0);
    zrusVyber();
}

void frmMain::mnuSekceM_Click(int Index)
{
    if (Index < 0 || Index >= int(mnuSekceM.size()))
        return;
    QAction *chosen = mnuSekceM[size_t(Index)];
    // The item by itself: the section menus may be made anew meanwhile.
    const auto znovu = [this, item = QPointer<QAction>(chosen)] {
        const auto it = std::find(mnuSekceM.begin(), mnuSekceM.end(), item.data());
        if (item && it != mnuSekceM.end())
            mnuSekceM_Click(int(it - mnuSekceM.begin()));
    };
    if (cekaNaVyber(this, znovu))
        return;
    const QString title = PrelozText(QStringLiteral("262,Přesun záznamů do jiné sekce"));
    const qint32 target = chosen->data().toInt();
    const std::optional<qint32> section = AktualniSekce();
    if (section && *section == target) {
        MsgBox(PrelozText(QStringLiteral("261,Přesun do stejné sekce nemá význam")), vbInformation | vbOKOnly, title);
        return;
    }
    const std::optional<Vybrane> v = vybrane(title);
    if (!v)
        return;
    const QString name = NazevSekce(*chosen);
    // The move checks that the section is still the one named here, by its name as stored.
    std::optional<Variant> stored;
    try {
        stored = UlozenyNazevSekce(*Db, target);
    } catch (const VbError &e) {
        ZobrazSelhani(e, title);
        return;
    }
    if (!stored) {
        cilZrusen(title);
        return;
    }
    const auto question = [&name](qint32 count) {
        return PrelozText(QStringLiteral("264,Přesunout vybrané záznamy do sekce '")) + name + QStringLiteral("' ?\r\n")
               + PrelozText(QStringLiteral("219,Počet záznamů ")) + QString::number(count) + QStringLiteral("\r\n\r\n")
               + PrelozText(QStringLiteral("230,Pozor! Pokud má sekce do níž přesunujete záznamy jinou definici, mohou být některá data ztracena."));
    };
    if (!potvrdAProved(*v, title, vbYesNo | vbInformation, question,
                       [&v, target, &stored](const QList<qint32> &keys, const Prubeh &progress) {
                           return PresunVybrane(*Ws, *Db, v->sekce, target, *stored, v->podminka, keys, progress);
                       }))
        return;
    Prehled().OznamZmenu(AktualniPrehled::Zmena::Presunut, 0);
    zrusVyber();
}
