#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <utility>
#include <vector>

// The program's per-user settings: named texts under application "Oskal", section "INFO".
QString NactiInfo(const QString &key, const QString &defaultValue = QString());
void UlozInfo(const QString &key, const QString &value);
// Several settings in one write of the file.
void UlozInfo(const std::vector<std::pair<QString, QString>> &values);
// Removes a setting; a key that is not there is no failure.
void SmazInfo(const QString &key);

// Where a window was when it closed: the settings `<name>Left`, `<name>Top`, `<name>Width`
// and `<name>Height`, as the window saved them. A value that is missing, no number, or
// outside the room the window has (its corner outside `corners`, a size of nothing or
// larger than `largest`) is no place for the window: its default from `defaults` stands
// for it, as for a window that never closed. All in twips.
QRect NactiUmisteni(const QString &name, const QRect &defaults, const QRect &corners, const QSize &largest);
// The place a window leaves as it closes, for NactiUmisteni (twips), with any further
// settings of the window, in one write of the file.
void UlozUmisteni(const QString &name, const QRect &place, std::vector<std::pair<QString, QString>> more = {});
