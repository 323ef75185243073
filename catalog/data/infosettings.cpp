/*
 * Reads and writes per-user settings under one fixed application and section, and stores a
 * window's place as four numbers under keys built from its name. Saving puts the place and any
 * further settings into a single write. Reading checks each of the four numbers against its bounds
 * and falls back to the default for that number alone.
 */
#include "data/infosettings.h"
#include "vberror.h"

#include "settings.h"
#include "variant.h"

#include <cmath>

namespace {
const QString kApp = QStringLiteral("Oskal");
const QString kSection = QStringLiteral("INFO");
}  // namespace

QString NactiInfo(const QString &key, const QString &defaultValue)
{
    return GetSetting(kApp, kSection, key, defaultValue);
}

void UlozInfo(const QString &key, const QString &value)
{
    SaveSetting(kApp, kSection, key, value);
}

void UlozInfo(const std::vector<std::pair<QString, QString>> &values)
{
    SaveSettings(kApp, kSection, values);
}

void UlozUmisteni(const QString &name, const QRect &place, std::vector<std::pair<QString, QString>> more)
{
    // Put ahead of the caller's entries so that one SaveSettings call writes all of them.
    more.insert(more.begin(), {{name + QStringLiteral("Top"), QString::number(place.top())},
                               {name + QStringLiteral("Left"), QString::number(place.left())},
                               {name + QStringLiteral("Width"), QString::number(place.width())},
                               {name + QStringLiteral("Height"), QString::number(place.height())}});
    UlozInfo(more);
}

void SmazInfo(const QString &key)
{
    // Only VbError is swallowed; any other exception passes on.
    try {
        DeleteSetting(kApp, kSection, key);
    } catch (const VbError &) {
        // a settings file that cannot be written: the key stays, and nothing else depends on it
    }
}

QRect NactiUmisteni(const QString &name, const QRect &defaults, const QRect &corners, const QSize &largest)
{
    // Compared as read, before any conversion: a number of any size (1e30) is simply out.
    const auto stored = [&name](const char *part, int defaultValue, double least, double most) {
        const std::optional<double> value = vbParseNumber(NactiInfo(name + QLatin1String(part)));
        // Each part falls back alone: a stored Width of "812.6" with a largest width of 9000 gives
        // 813, while "0" is below 1 and gives the default width, even when Left and Top are kept.
        return value && *value >= least && *value <= most ? int(std::lround(*value)) : defaultValue;
    };
    return QRect(stored("Left", defaults.left(), corners.left(), corners.right()),
                 stored("Top", defaults.top(), corners.top(), corners.bottom()),
                 stored("Width", defaults.width(), 1, largest.width()),
                 stored("Height", defaults.height(), 1, largest.height()));
}
