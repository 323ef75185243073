/*
 * Translates numbered message literals through the loaded translations and joins message parts;
 * the const PrelozText works on a copy, so its caller's text stays unchanged.
 */
#include "common/messages.h"

#include "common/globals.h"
#include "messagelist.h"
#include "variant.h"

QString PrelozText(QString &text)
{
    // Searching only five characters keeps "240,Program…" a message (number 240), while a comma
    // further on is plain text.
    const qsizetype comma = text.left(5).indexOf(QLatin1Char(','));
    if (comma < 0)
        return text;
    const qint16 number = Variant(text.left(comma)).toInteger();
    if (number == 0)
        return text;
    text = text.mid(comma + 1);
    return MessageText(Preklady.get(), number, text);
}

QString SpojTexty(std::initializer_list<QString> texty)
{
    QString line;
    for (const QString &text : texty) {
        const QString part = text.trimmed();
        if (part.isEmpty())
            continue;
        if (!line.isEmpty())
            line += QLatin1Char(' ');
        line += part;
    }
    return line;
}

QString PrelozText(const QString &text)
{
    QString copy = text;
    return PrelozText(copy);
}

int NactenyJazyk(const QString &jazyk)
{
    const double number = vbVal(jazyk);
    // Any number other than 1 or 2 loads Chinese.
    return number == 1 ? 1 : number == 2 ? 2 : 3;
}
