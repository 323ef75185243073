/*
 * Reads the single settings row of S_Param, for the data version or the password, each through its
 * own fresh select of all columns.
 */
#include "data/catalogparam.h"

#include "dao.h"
#include "variant.h"
#include "vberror.h"

#include <memory>

namespace {

std::unique_ptr<dao::Recordset> radek(dao::Database &db)
{
    return db.OpenRecordset(QStringLiteral("select * from S_Param"));
}

}  // namespace

QString NactiVerziDat(dao::Database &db)
{
    auto param = radek(db);
    if (param->Eof())
        return QString();
    Variant verze;
    // A missing Verze column raises from Fields; such an older catalog reads as having no version.
    try {
        verze = param->Fields(QStringLiteral("Verze")).Value();
    } catch (const VbError &) {
        return QString();
    }
    return verze.IsNull() ? QString() : verze.toString();
}

std::optional<QString> HesloKatalogu(dao::Database &db)
{
    auto param = radek(db);
    if (param->Eof())
        return std::nullopt;
    const Variant heslo = param->Fields(QStringLiteral("Heslo")).Value();
    return heslo.IsNull() ? QString() : heslo.toString();
}
