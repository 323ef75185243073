/*
 * Builds one column condition in two forms, an SQL condition and a report formula, from a field
 * name, a type letter (C, N, D, L or Z), an operator from SelectionOperators and the typed value.
 * Text values become literals through CSQL. The SQL form wraps LIKE pattern characters in brackets
 * so they match themselves, and the formula form compares lower-cased text. Any input that cannot
 * form a condition yields nullopt, never an error.
 */
#include "selection.h"

#include "cellentry.h"
#include "libroutines.h"
#include "vberror.h"

#include <QDate>

namespace tabulix {

namespace {

// The value as LIKE must read it to match it as typed: each pattern character in a
// bracket of its own.
QString likeLiteral(const QString &value)
{
    // Bracketing escapes each of *, ?, # and [ on its own, so "a*b" becomes "a[*]b".
    QString out;
    out.reserve(value.size() + 8);
    for (const QChar c : value) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('['))
            out += QLatin1Char('[') + c + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

QString text(const QString &value)
{
    return CSQL(Variant(value));
}

}  // namespace

const QStringList &SelectionOperators()
{
    static const QStringList operators{QStringLiteral("="),  QStringLiteral(">"),  QStringLiteral("<"),
                                       QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>"),
                                       QStringLiteral("*")};
    return operators;
}

std::optional<SelectionPart> BuildSelectionPart(const QString &field, const QString &type, const QString &given,
                                                const QString &value)
{
    // An operator outside the offered list, or a blank field name, gives no condition.
    if (!SelectionOperators().contains(given) || field.trimmed().isEmpty())
        return std::nullopt;
    QString op = given;
    const bool blank = value.trimmed().isEmpty();
    // The report formula names the column in braces, while the SQL form uses the bare field name.
    const QString f = QLatin1Char('{') + field + QLatin1Char('}');
    const QString t = type.toUpper();
    if (t == QLatin1String("C")) {
        // For a value like "ab?", the SQL pattern is *ab[?]*. The formula keeps the raw *ab?* and
        // lower-cases both sides.
        if (op == QLatin1String("*") && !blank) {
            const QString pattern = QLatin1Char('*') + value + QLatin1Char('*');
            return SelectionPart{field + QStringLiteral(" like ") + text(QLatin1Char('*') + likeLiteral(value) + QLatin1Char('*')),
                                 QStringLiteral("LowerCase(") + f + QStringLiteral(") like LowerCase(") + text(pattern)
                                     + QLatin1Char(')'),
                                 op};
        }
        // An equality on text is a prefix match: "Nov" selects every text that begins with Nov.
        if (op == QLatin1String("=") && !blank) {
            return SelectionPart{field + QStringLiteral(" like ") + text(likeLiteral(value) + QLatin1Char('*')),
                                 QStringLiteral("LowerCase(") + f + QStringLiteral(") like LowerCase(")
                                     + text(value + QLatin1Char('*')) + QLatin1Char(')'),
                                 op};
        }
        // A blank value with "contains" falls back to equality, and the returned op records that
        // change.
        if (op == QLatin1String("*"))
            op = QStringLiteral("=");
        return SelectionPart{field + op + text(value),
                             QStringLiteral("LowerCase(") + f + QLatin1Char(')') + op + QStringLiteral("LowerCase(")
                                 + text(value) + QLatin1Char(')'),
                             op};
    }
    // Contains has a meaning only for texts: on numbers and dates it would build
    // arithmetic, on check marks nothing sensible.
    if (op == QLatin1String("*"))
        return std::nullopt;
    if (t == QLatin1String("N")) {
        QString n;
        try {
            // A value that CSQL rejects as a number throws VbError, and that is turned into a
            // refusal.
            n = CSQL(Variant(value), true);
        } catch (const VbError &) {
            return std::nullopt;
        }
        return SelectionPart{field + op + n, f + op + n, op};
    }
    if (t == QLatin1String("D")) {
        const std::optional<QDate> entered = dateEntry(value);
        if (!entered || !entered->isValid())
            return std::nullopt;
        const QDate day = *entered;
        // The SQL form compares eight-digit year-month-day strings, whose text order is date
        // order. The formula form builds a date() from the same day.
        return SelectionPart{QStringLiteral("format(") + field + QStringLiteral(",\"yyyymmdd\")") + op
                                 + text(day.toString(QStringLiteral("yyyyMMdd"))),
                             f + op + QStringLiteral("date(") + day.toString(QStringLiteral("yyyy,MM,dd")) + QLatin1Char(')'),
                             op};
    }
    if (t == QLatin1String("L") || t == QLatin1String("Z")) {
        // Only "A", in either case, means True; any other value, blank included, means False.
        const QString b = value.toUpper() == QLatin1String("A") ? QStringLiteral("True") : QStringLiteral("False");
        return SelectionPart{field + op + b, f + op + b, op};
    }
    // A type letter outside C, N, D, L and Z gives no condition.
    return std::nullopt;
}

}  // namespace tabulix
