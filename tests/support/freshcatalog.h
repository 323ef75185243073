#pragma once

// A catalog file to start from: a writable copy of the fresh catalog of a program folder,
// with the statements a test needs run on it.

#include "dao.h"

#include <QFile>
#include <QString>
#include <QStringList>

namespace testsupport {

// Copies `folder`'s fresh catalog QIRData.upg to `target` (the folder's QIRData.mdb when
// none is given; a target that exists is kept), makes it writable and runs `statements`
// on it, each in a connection of its own that is closed again. False when no copy could
// be made.
[[nodiscard]] inline bool freshCatalog(const QString &folder, const QStringList &statements = {}, QString target = {})
{
    const QString dir = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    if (target.isEmpty())
        target = dir + QStringLiteral("QIRData.mdb");
    if (!QFile::exists(target) && !QFile::copy(dir + QStringLiteral("QIRData.upg"), target))
        return false;
    QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    if (!statements.isEmpty()) {
        dao::Workspace ws;
        auto db = ws.OpenDatabase(target);
        for (const QString &sql : statements)
            db->Execute(sql);
    }
    return true;
}

}  // namespace testsupport
