#include "cellfit.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace flex {

bool isShownNumber(QStringView text)
{
    // The integer part grouped in threes by one separator throughout, or plain digits.
    static const QRegularExpression number(QStringLiteral(
        R"(^\s*[+-]?(?=[.,]?\d)(?:\d{1,3}([ \x{00a0}\x{202f}.,])\d{3}(?:\1\d{3})*|\d*)(?:[.,]\d+)?(?:[eE][+-]?\d+)?\s*$)"));
    return number.match(text).hasMatch();
}

QString fitNumber(const QString &text, double width, const std::function<double(const QString &)> &measure)
{
    if (measure(text) <= width)
        return text;
    const double hash = measure(QStringLiteral("#"));
    return hash > 0 ? QString(qsizetype(std::max(0.0, std::floor(width / hash))), QLatin1Char('#')) : QString();
}

}  // namespace flex
