/*
 * Maps each type and alignment to its stored letter with a switch, and back again by trying every
 * value's letter in turn, so the two directions cannot disagree.
 */
#include "data/fieldtype.h"

QString Pismeno(TypPole typ)
{
    switch (typ) {
    case TypPole::Text: return QStringLiteral("C");
    case TypPole::Cislo: return QStringLiteral("N");
    case TypPole::Datum: return QStringLiteral("D");
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return QString();
}

QString Pismeno(ZarovnaniPole zarovnani)
{
    switch (zarovnani) {
    case ZarovnaniPole::Vlevo: return QStringLiteral("L");
    case ZarovnaniPole::NaStred: return QStringLiteral("C");
    case ZarovnaniPole::Vpravo: return QStringLiteral("R");
    }
    return QString();
}

std::optional<TypPole> TypPismene(QStringView pismeno)
{
    for (const TypPole typ : kTypyPoli)
        if (pismeno == Pismeno(typ))
            return typ;
    return std::nullopt;
}

std::optional<ZarovnaniPole> ZarovnaniPismene(QStringView pismeno)
{
    // "C" is both Text's and NaStred's letter; each lookup searches only its own enum.
    for (const ZarovnaniPole zarovnani : {ZarovnaniPole::Vlevo, ZarovnaniPole::NaStred, ZarovnaniPole::Vpravo})
        if (pismeno == Pismeno(zarovnani))
            return zarovnani;
    return std::nullopt;
}
