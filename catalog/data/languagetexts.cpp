#include "data/languagetexts.h"

#include "common/messages.h"
#include "dao.h"
#include "messagelist.h"
#include "variant.h"
#include "vberror.h"

void NactiPreklady(const QString &languageDatabase, const QString &jazyk, MessageList &list)
{
    const int number = NactenyJazyk(jazyk);
    const QString column = number == 1 ? QStringLiteral("zaklad") : number == 2 ? QStringLiteral("us") : QStringLiteral("chi");
    try {
        dao::Workspace ws(QStringLiteral("admin"));
        auto db = ws.OpenDatabase(languageDatabase, false, false, QStringLiteral(";pwd="));
        auto rs = db->OpenRecordset(
            QStringLiteral("Select id, us, %1 as popis From Jazyky Order by id").arg(column));
        for (; !rs->Eof(); rs->MoveNext()) {
            const Variant popis = (*rs)[QStringLiteral("popis")];
            const Variant us = (*rs)[QStringLiteral("us")];
            // A row with neither text gives an empty entry, so that its Czech default shows.
            const QString text = !popis.IsNull() ? popis.toString() : us.IsNull() ? QString() : us.toString();
            list.add((*rs)[QStringLiteral("id")].toString(), text);
        }
    } catch (const VbError &) {
        // What was read stays; the rest shows its Czech defaults.
    }
}
