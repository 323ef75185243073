#pragma once

#include <QString>

#include <initializer_list>

// The program's message texts in the current language: no window here, so that the
// catalog's data can word its errors too.

// A message literal ("240,Program již je spuštěn.") in the current language, or its
// Czech default where there is no translation. When the argument was a message, the
// caller's variable is left holding the Czech default text. A text whose first five
// characters hold no comma, or whose number is 0, is no message and comes back as it is;
// a comma there after something that is not a number raises a type mismatch.
QString PrelozText(QString &text);
QString PrelozText(const QString &text);

// The language whose texts are loaded for a language setting: 1 Czech, 2 English, 3
// Chinese (any other number).
int NactenyJazyk(const QString &jazyk);

// Texts joined into one line, one blank between each two, as a message puts a name
// between its texts: the blanks a text begins or ends with are not doubled at a join,
// and an empty text adds nothing.
QString SpojTexty(std::initializer_list<QString> texty);
