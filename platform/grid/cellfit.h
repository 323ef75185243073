#pragma once

#include <QString>
#include <QStringView>

#include <functional>

// How a number that is wider than its place shows, on the screen and on paper alike: never
// cut to part of its digits, which a reader takes for another number, but as "#" across the
// place, as a spreadsheet shows it.
namespace flex {

// The text is a number as a cell shows one: a sign, digits (grouped by blanks, or by "."
// or "," in threes), a decimal part after "." or ",", an exponent.
bool isShownNumber(QStringView text);

// The number's text as it shows in a place `width` wide, `measure` giving a text's width
// in the same unit: the text when it fits, else as many "#" as fit.
QString fitNumber(const QString &text, double width, const std::function<double(const QString &)> &measure);

}  // namespace flex
