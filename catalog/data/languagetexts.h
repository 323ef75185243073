#pragma once

#include <QString>

class MessageList;

// The message texts of the language database (Lang.mdb, table Jazyky).

// Fills the list from table Jazyky of the language database, in ascending id order, with
// the texts of the language given (1 Czech, 2 English, any other number Chinese; the
// English text where the language's is Null). A row whose id came before is skipped.
// Any failure stops the reading and keeps what was read so far; it is not reported,
// since the Czech defaults stand in for whatever is missing.
void NactiPreklady(const QString &languageDatabase, const QString &jazyk, MessageList &list);
