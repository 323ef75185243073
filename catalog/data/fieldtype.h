#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// A field's type and alignment, and the one letter each is stored as (Definice.Typ,
// Definice.Zarovnani, the last letter of a Katalog column such as Pol3N) and handed to
// the table editor as. The code that reads or writes a letter goes through here.

enum class TypPole {
    Text,   // C
    Cislo,  // N
    Datum,  // D
};

enum class ZarovnaniPole {
    Vlevo,    // L
    NaStred,  // C
    Vpravo,   // R
};

// The largest magnitude a number field holds: a Single's, which a number keeps when its
// field becomes a text field and back.
inline constexpr double kNejvetsiCislo = 3.4028234663852886e38;

// Every type, in the order the catalog lists them.
inline constexpr TypPole kTypyPoli[] = {TypPole::Text, TypPole::Cislo, TypPole::Datum};

// The letter stored for a type ("C", "N", "D") or an alignment ("L", "C", "R").
QString Pismeno(TypPole typ);
QString Pismeno(ZarovnaniPole zarovnani);

// The type or alignment a stored letter stands for: only the capital letter itself, as
// written; anything else (empty, a small letter, blanks around it, a longer text, another
// letter) stands for none. A caller that takes a small letter too upper-cases first, and
// says what a field of no known type or alignment is to it.
std::optional<TypPole> TypPismene(QStringView pismeno);
std::optional<ZarovnaniPole> ZarovnaniPismene(QStringView pismeno);
