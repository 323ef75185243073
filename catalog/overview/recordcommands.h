#pragma once

#include <QtGlobal>
#include <optional>

// The commands on the overview's current record. Each is the item of the grid's record
// menu that gives it, by that item's index in the control's menu (3 and 6 are
// separators); the main window's record commands give the same.
enum class PrikazZaznamu : qint16 {
    Aktualizace = 0,   // edit the record
    Kopie = 1,         // edit a copy of it, after asking
    Smazat = 2,        // delete the current or the marked rows
    ZmenitNahled = 4,  // change the preview's attachment
    PridatNahled = 5,  // add an attachment
    TiskDetailu = 7,   // print the record's detail, the preview's attachment its photo
};

// The command of the record menu's item `index`; none for a separator or an item the
// overview did not make.
constexpr std::optional<PrikazZaznamu> prikazMenuZaznamu(qint16 index)
{
    switch (PrikazZaznamu(index)) {
    case PrikazZaznamu::Aktualizace:
    case PrikazZaznamu::Kopie:
    case PrikazZaznamu::Smazat:
    case PrikazZaznamu::ZmenitNahled:
    case PrikazZaznamu::PridatNahled:
    case PrikazZaznamu::TiskDetailu:
        return PrikazZaznamu(index);
    }
    return std::nullopt;
}
