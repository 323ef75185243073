#pragma once

#include "data/fieldtype.h"
#include "data/overviewquery.h"
#include "variant.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace dao { class Database; class Workspace; }

// A record of the edit window written into Katalog, and the entry rules of its boxes.

// The date rule of a box that is left: a bare day (under 3 characters) is that day of
// `today`'s month; the text is then rewritten as d.m.yyyy; what is no valid date gives
// the empty text.
QString UpravDatum(const QString &text, const QDate &today);
// The old runtime's number rule, as the application settings keep the record limit:
// commas become points, the leading number is taken (an empty text or no number gives
// 0) and written with a decimal point and 15 digits at most.
QString UpravCislo(const QString &text);
// The number rule of an edit window's box that is left: the number read as UpravCislo
// reads it, written in full in the regional form the overview shows (TextCisla: "12,5",
// "0,5"), so that a number typed is stored as typed.
QString UpravCisloPole(const QString &text);
// Whether a box's number is one a number field holds (kNejvetsiCislo at most, and not
// beyond a double as typed): the number rule keeps the text of one that is not, and the
// save refuses it, rather than store another number.
bool CisloVRozsahuPole(const QString &text);

// The note as the box holds it, written in the line ends of the note it was given: the
// box knows only LF, and a note stored with CR LF keeps them, where the user typed and
// where not. A note given with none (or none given) is written as the box holds it.
QString PoznamkaKUlozeni(const QString &vBoxu, const std::optional<Variant> &dana);

// One field box: its Katalog column (Pol3C ...), its field's type and the text it holds.
struct PoleZaznamu {
    QString Jmeno;
    TypPole Typ = TypPole::Text;
    QString Text;
    // The value stored when the window read the record (none for a new record's box).
    std::optional<Variant> Dana = std::nullopt;
    // The user changed the value: only such a field of an edited record is written. An
    // unchanged box with a value given is written as that value (a copy's time of day,
    // a number's every digit).
    bool Zmeneno = true;
};

// A record's row as stored: every column but its key and section (the fields the window
// does not show too), numbers as stored.
using CelyRadek = std::vector<std::pair<QString, Variant>>;
// The row of record `inter`; none when it is gone.
std::optional<CelyRadek> NactiCelyRadek(dao::Database &db, qint32 inter);

struct UkladanyZaznam {
    qint32 Klic = 0;     // Inter of the record edited; 0 for a new one
    bool Kopie = false;  // every save creates a record
    // The section a created record goes into; for an edited one, the section the window
    // shows it in (0: unknown).
    qint32 Sekce = 0;
    std::vector<PoleZaznamu> Pole;
    QString Poznamka;
    // The note as stored when the window read it, and whether the user changed it.
    std::optional<Variant> DanaPoznamka = std::nullopt;
    bool PoznamkaZmenena = true;
    // An edited record as the window read it, and the section's definitions then: a
    // record another workstation deleted meanwhile that the user stores again is rebuilt
    // from them, with the window's values on top.
    CelyRadek Radek = {};
    std::vector<DefinicePole> Definice = {};
};

// The literal a box is stored as: the value it was given, as it stands (a time of day
// too, every digit of a number), when the user left it unchanged; else its text: a
// number by the number rule (never the raw text), a date as a date or null when empty
// or unreadable, a text quoted.
QString HodnotaPole(const PoleZaznamu &pole, const QDate &today);

// What stands in the way of saving an edited record: the record is gone (deleted by
// another workstation, or not in a restored catalog), or fields it would write (by their
// place in Pole) and the note no longer hold the values the window read; with the values
// they hold now.
struct StretZaznamu {
    bool Smazan = false;
    std::vector<std::pair<size_t, Variant>> Pole;
    std::optional<Variant> Poznamka;
};
// The user's choice: write what the window holds, keep what is stored (a gone record
// stays gone), or go back to the window with nothing written.
enum class VolbaStretu { Moje, Jejich, Zpet };

struct VysledekUlozeni {
    enum Stav {
        Ulozen,    // written (perhaps only some fields: see below)
        Zpet,      // the user went back to the window: nothing written
        Smazan,    // the record is gone and stays so: nothing written
        BezSekce,  // the section is gone: nothing written
        JinaSekce, // the record is in another section now (Sekce): nothing written
    };
    Stav Stav = Ulozen;
    qint32 Klic = 0;  // the record written to
    qint32 Sekce = 0; // JinaSekce: the section the record is in
    // The window's fields (by place) whose definition in the section no longer is theirs
    // (another type, or none): none of them is written. Nezapsana: those of them the
    // save would have written.
    std::vector<size_t> JinaDefinice;
    std::vector<size_t> Nezapsana;
    // A record stored again: the captions of the fields the window does not show whose
    // value did not convert into their new type (it stays where it was, as a conversion
    // of definitions leaves it).
    QStringList NeprevedeneSkryte;
    // Once saved: each field (by place) as it is stored now, whether the save wrote it,
    // and the note likewise.
    std::vector<Variant> Ulozene;
    std::vector<bool> Zapsano;
    Variant UlozenaPoznamka;
    bool PoznamkaZapsana = false;
};

// Writes the record in a transaction of `ws`: in creating mode (no key, or a copy) it
// takes the next key and inserts a blank record of the section first and writes every
// field; an edited record gets only the fields and the note the user changed. The
// section must exist, an edited record still be in the window's section, and each
// field's definition be the one the window was built for. A record stored again after
// another workstation deleted it is rebuilt from the row the window read, the window's
// values written over it, and every field whose type changed meanwhile converted as the
// change converted the section's.
// Where an edited record is gone or a field to write no longer holds the value the
// window read, nothing is written and `rozhodni` is asked with no transaction open
// (nothing of the catalog held while the user thinks); the save then checks once more in
// a new transaction, asking again should the stored values have moved again. Without
// `rozhodni` such a save raises dao::err::NoCurrentRecord (gone) or DataChanged (changed).
// Writes the update time with anything written. A failure rolls everything back (the counter too) and raises
// the engine's error.
VysledekUlozeni UlozZaznamDoKatalogu(dao::Workspace &ws, dao::Database &db, const UkladanyZaznam &zaznam,
                                     const QDateTime &now,
                                     const std::function<VolbaStretu(const StretZaznamu &)> &rozhodni = {});

// The next free record key: the counter of S_Param, but never one that a record holds
// already (a counter that is Null or fell behind the keys).
qint32 DalsiKlic(dao::Database &db);
