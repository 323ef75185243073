/*
 * Turns caught exceptions into text for the user and shows it in message boxes. JeZamceno, the
 * single test for a locked catalog, compares a VbError's number with dao::err::Locked. The text
 * builders branch on it, so a lock reads the same whatever command failed and is shown with the
 * exclamation icon. Other VbErrors give their number and description, and any other exception
 * gives its what() decoded as local 8-bit text.
 */
#include "common/errorreport.h"

#include "common/translation.h"
#include "dao.h"
#include "msgbox.h"
#include "vberror.h"

bool JeZamceno(const std::exception &error)
{
    const auto *vb = dynamic_cast<const VbError *>(&error);
    return vb && vb->Number() == dao::err::Locked;
}

QString TextZamceno()
{
    return PrelozText(QStringLiteral("505,Katalog právě zapisuje jiný program nebo jiná stanice. Zkuste to prosím za chvíli znovu."));
}

QString TextChyby(const std::exception &error)
{
    const auto *vb = dynamic_cast<const VbError *>(&error);
    if (!vb)
        return PrelozText(QStringLiteral("321,Systémová chyba:")) + QLatin1Char(' ') + QString::fromLocal8Bit(error.what());
    // The lock message sits on its own line above the number.
    const QString busy = JeZamceno(error) ? TextZamceno() + QLatin1Char('\n') : QString();
    return busy + PrelozText(QStringLiteral("43,Číslo chyby:")) + QLatin1Char(' ') + QString::number(vb->Number())
           + QLatin1Char('\n') + vb->Description();
}

QString DuvodSelhani(const std::exception &error)
{
    if (JeZamceno(error))
        return TextZamceno();
    const auto *vb = dynamic_cast<const VbError *>(&error);
    return vb ? vb->Description() : QString::fromLocal8Bit(error.what());
}

QString TextSelhani(const std::exception &error, const QStringList &vlastni)
{
    if (JeZamceno(error))
        return TextChyby(error);
    // Example: vlastni {"A", "B"} gives "A\nB\n" and then the reason; an empty list gives the
    // reason alone.
    return (vlastni + QStringList{DuvodSelhani(error)}).join(QLatin1Char('\n'));
}

void ZobrazSelhani(const std::exception &error, const QString &title, const QStringList &vlastni, int styl)
{
    MsgBox(TextSelhani(error, vlastni), JeZamceno(error) ? vbExclamation : styl, title);
}

void ZobrazChybu(const std::exception &error, const QString &title)
{
    MsgBox(TextChyby(error), JeZamceno(error) ? vbExclamation : vbCritical,
           title.isEmpty() ? PrelozText(QStringLiteral("237,Oskal")) : title);
}
