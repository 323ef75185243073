#include "variant.h"
#include "vbdate.h"

#include "vberror.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

const QString kSource = QStringLiteral("Variant");

[[noreturn]] void raise(int number, const char *text)
{
    throw VbError(number, kSource, QString::fromLatin1(text));
}

[[noreturn]] void typeMismatch() { raise(vberr::TypeMismatch, "Type mismatch"); }
[[noreturn]] void invalidNull() { raise(vberr::InvalidUseOfNull, "Invalid use of Null"); }
[[noreturn]] void overflow() { raise(vberr::Overflow, "Overflow"); }

const QDate kEpoch(1899, 12, 30);
constexpr qint64 kCurrencyScale = 10000;

// The runtime rounds halves to the even neighbour when it turns a number into an integer.
double roundHalfEven(double v)
{
    return std::nearbyint(v);  // the default rounding mode is to nearest, ties to even
}

template <typename T>
T checkedInteger(double v)
{
    if (!std::isfinite(v))
        overflow();
    const double r = roundHalfEven(v);
    if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max()))
        overflow();
    return T(r);
}

// QString::number(v, 'g', digits) of a Single's value (digits 7) or a Double's (15), made
// faster for a list of many numbers. The shortest digits that read back as the same
// Single or Double are the ones Qt rounds to, when there are no more than `digits` of
// them and the type keeps more than `digits` digits where the value lies: every other
// text of that many digits is then further off than the type's own step, and no value
// lies halfway between two (which Qt and the standard library would round apart). A
// Double keeps them but very near 0 (below its normal range); a Single between 0.01 and
// 10,000,000. Anything else goes to Qt.
QString gText(double v, int digits)
{
    const double a = std::abs(v);
    char buf[64];
    std::to_chars_result r{};
    if (digits == 15 && std::isnormal(v))
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    else if (digits == 7 && a >= 0.01 && a < 1e7 && double(float(v)) == v)
        r = std::to_chars(buf, buf + sizeof buf, float(v), std::chars_format::scientific);
    else
        return QString::number(v, 'g', digits);
    // d[.ddd]e[+-]xx: the significant digits and the exponent.
    const char *p = buf;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char significant[20];
    int count = 0;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.') {
            if (count == int(sizeof significant))
                return QString::number(v, 'g', digits);
            significant[count++] = *p;
        }
    if (count > digits || p == r.ptr)
        return QString::number(v, 'g', digits);
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), r.ptr, exponent);
    // Laid out as %g lays it: plain from 10^-4 up to 10^digits, else with an exponent.
    char out[64];
    int n = 0;
    if (negative)
        out[n++] = '-';
    if (exponent < -4 || exponent >= digits) {
        out[n++] = significant[0];
        if (count > 1) {
            out[n++] = '.';
            for (int i = 1; i < count; ++i)
                out[n++] = significant[i];
        }
        out[n++] = 'e';
        out[n++] = exponent < 0 ? '-' : '+';
        const int e = std::abs(exponent);
        if (e >= 100)
            out[n++] = char('0' + e / 100);
        out[n++] = char('0' + e / 10 % 10);
        out[n++] = char('0' + e % 10);
    } else if (exponent < 0) {
        out[n++] = '0';
        out[n++] = '.';
        for (int i = -1; i > exponent; --i)
            out[n++] = '0';
        for (int i = 0; i < count; ++i)
            out[n++] = significant[i];
    } else {
        for (int i = 0; i <= exponent; ++i)
            out[n++] = i < count ? significant[i] : '0';
        if (count > exponent + 1) {
            out[n++] = '.';
            for (int i = exponent + 1; i < count; ++i)
                out[n++] = significant[i];
        }
    }
    return QString::fromLatin1(out, n);
}

// Shortest decimal text of v with at most `digits` significant digits: the runtime's
// own choice between plain and exponent form, with the exponent written E+nn.
QString numberText(double v, int digits, QChar decimalPoint, bool zeroBeforePoint)
{
    if (v == 0)
        return QStringLiteral("0");
    QString s = gText(v, digits);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    if (e < 0 && zeroBeforePoint) {
        // The common case, in the one string made: a list of many numbers is written here.
        s.replace(QLatin1Char('.'), decimalPoint);
        return s;
    }
    QString mantissa = e < 0 ? s : s.left(e);
    QString exponent;
    if (e >= 0) {
        const int ex = s.mid(e + 1).toInt();
        exponent = QStringLiteral("E%1%2").arg(ex < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                       .arg(std::abs(ex), 2, 10, QLatin1Char('0'));
    }
    if (!zeroBeforePoint) {
        if (mantissa.startsWith(QLatin1String("0.")))
            mantissa.remove(0, 1);
        else if (mantissa.startsWith(QLatin1String("-0.")))
            mantissa.remove(1, 1);
    }
    mantissa.replace(QLatin1Char('.'), decimalPoint);
    return mantissa + exponent;
}

QString currencyText(qint64 scaled, QChar decimalPoint, bool zeroBeforePoint)
{
    const bool negative = scaled < 0;
    const quint64 a = negative ? quint64(-(scaled + 1)) + 1 : quint64(scaled);
    QString whole = QString::number(a / kCurrencyScale);
    QString frac = QStringLiteral("%1").arg(a % kCurrencyScale, 4, 10, QLatin1Char('0'));
    while (frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    if (!frac.isEmpty() && whole == QLatin1String("0") && !zeroBeforePoint)
        whole.clear();
    QString s = negative ? QStringLiteral("-") : QString();
    s += whole;
    if (!frac.isEmpty())
        s += decimalPoint + frac;
    return s;
}

// The program's regional conventions are those of its Czech users.
const QChar kRegionalDecimal = QLatin1Char(',');

// The day and the time of a number of the calendar (vbJeDatum), to the second.
std::pair<QDate, QTime> denACas(double ole)
{
    const double day = std::trunc(ole);
    int seconds = int(std::lround(std::abs(ole - day) * 86400.0));
    QDate date = kEpoch.addDays(qint64(day));
    if (seconds >= 86400) {
        // The time counts forward on both sides of the epoch, so a full day is the next day.
        seconds -= 86400;
        date = date.addDays(1);
    }
    return {date, QTime(0, 0).addSecs(seconds)};
}

QString regionalDateText(double ole)
{
    // A number beyond the calendar shows as the number it is.
    if (!vbJeDatum(ole))
        return numberText(ole, 15, kRegionalDecimal, true);
    // Without a QDateTime, which a list of many dates cannot afford.
    const auto [date, t] = denACas(ole);
    const bool hasDate = std::trunc(ole) != 0;
    const bool hasTime = t != QTime(0, 0);
    // Put together by hand: a list of many dates is written here, and the calendar's
    // pattern formatter is many times slower.
    char16_t text[40];
    int n = 0;
    const auto put = [&](int value, int width) {
        char16_t digits[12];
        int k = 0;
        const bool negative = value < 0;
        unsigned u = negative ? 0u - unsigned(value) : unsigned(value);
        do {
            digits[k++] = char16_t(u'0' + u % 10);
            u /= 10;
        } while (u);
        if (negative)
            text[n++] = u'-';
        for (int pad = k; pad < width; ++pad)
            text[n++] = u'0';
        while (k)
            text[n++] = digits[--k];
    };
    if (hasDate || !hasTime) {
        int year = 0, month = 0, day = 0;
        date.getDate(&year, &month, &day);
        put(day, 1);
        text[n++] = u'.';
        put(month, 1);
        text[n++] = u'.';
        put(year, 4);
    }
    if (hasTime) {
        if (n)
            text[n++] = u' ';
        put(t.hour(), 1);
        text[n++] = u':';
        put(t.minute(), 2);
        text[n++] = u':';
        put(t.second(), 2);
    }
    return QString(reinterpret_cast<const QChar *>(text), n);
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F) || c == QLatin1Char('\t');
}

}  // namespace

Variant::Variant(qint64 v)
{
    if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max()) {
        m_kind = vbLong;
        m_i = v;
    } else {
        m_kind = vbDouble;
        m_d = double(v);
    }
}

Variant::Variant(const QDateTime &dt) : m_kind(vbDate), m_d(vbDateFromDateTime(dt)) {}

Variant::Variant(QDate d) : m_kind(vbDate), m_d(vbDateFromDateTime(QDateTime(d, QTime(0, 0), Qt::UTC))) {}

Variant Variant::fromCurrency(double value)
{
    Variant v;
    v.m_kind = vbCurrency;
    const double scaled = roundHalfEven(value * kCurrencyScale);
    if (!std::isfinite(scaled) || std::abs(scaled) > 9.2e18)
        overflow();
    v.m_i = qint64(scaled);
    return v;
}

Variant Variant::fromDecimal(double value)
{
    Variant v;
    v.m_kind = vbDecimal;
    v.m_d = value;
    return v;
}

Variant Variant::fromDate(double oleDate)
{
    // A number another tool stored beyond the calendar is no date: it stays the number,
    // as a text that is no date stays a text.
    if (!vbJeDatum(oleDate))
        return Variant(oleDate);
    Variant v;
    v.m_kind = vbDate;
    v.m_d = oleDate;
    return v;
}

Variant Variant::fromObject(const void *object)
{
    Variant v;
    v.m_kind = vbObject;
    v.m_obj = object;
    return v;
}

bool Variant::IsNumberKind() const noexcept
{
    switch (m_kind) {
    case vbInteger: case vbLong: case vbSingle: case vbDouble:
    case vbCurrency: case vbDecimal: case vbByte:
        return true;
    default:
        return false;
    }
}

bool Variant::IsNumeric() const
{
    if (IsNumberKind() || m_kind == vbBoolean || m_kind == vbEmpty)
        return true;
    if (m_kind == vbString)
        return vbParseNumber(m_s).has_value();
    return false;
}

bool Variant::IsDate() const
{
    if (m_kind == vbDate)
        return true;
    if (m_kind == vbString)
        return vbParseDate(m_s).has_value();
    return false;
}

double Variant::numberValue() const
{
    switch (m_kind) {
    case vbBoolean: return m_i ? -1.0 : 0.0;
    case vbInteger: case vbLong: case vbByte: return double(m_i);
    case vbCurrency: return double(m_i) / kCurrencyScale;
    case vbSingle: case vbDouble: case vbDecimal: case vbDate: return m_d;
    default: return 0.0;
    }
}

QString Variant::toString() const
{
    switch (m_kind) {
    case vbEmpty: return QString();
    case vbNull: invalidNull();
    case vbString: return m_s;
    case vbBoolean: return m_i ? QStringLiteral("True") : QStringLiteral("False");
    case vbInteger: case vbLong: case vbByte: return QString::number(m_i);
    case vbSingle: return numberText(m_d, 7, kRegionalDecimal, true);
    case vbDouble: case vbDecimal: return numberText(m_d, 15, kRegionalDecimal, true);
    case vbCurrency: return currencyText(m_i, kRegionalDecimal, true);
    case vbDate: return regionalDateText(m_d);
    default: typeMismatch();
    }
}

double Variant::toDouble() const
{
    switch (m_kind) {
    case vbEmpty: return 0.0;
    case vbNull: invalidNull();
    case vbString: {
        if (auto n = vbParseNumber(m_s))
            return *n;
        if (auto d = vbParseDate(m_s))
            return vbDateFromDateTime(*d);
        typeMismatch();
    }
    case vbObject: case vbError: typeMismatch();
    default: return numberValue();
    }
}

qint32 Variant::toLong() const { return checkedInteger<qint32>(toDouble()); }
qint16 Variant::toInteger() const { return checkedInteger<qint16>(toDouble()); }
quint8 Variant::toByte() const { return checkedInteger<quint8>(toDouble()); }

float Variant::toSingle() const
{
    const double d = toDouble();
    if (std::isfinite(d) && std::abs(d) > double(std::numeric_limits<float>::max()))
        overflow();
    return float(d);
}

double Variant::toCurrency() const
{
    if (m_kind == vbCurrency)
        return double(m_i) / kCurrencyScale;
    return double(fromCurrency(toDouble()).m_i) / kCurrencyScale;
}

bool Variant::toBool() const
{
    if (m_kind == vbString) {
        const QString t = m_s.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        if (auto n = vbParseNumber(t))
            return *n != 0;
        typeMismatch();
    }
    return toDouble() != 0;
}

double Variant::toDate() const
{
    switch (m_kind) {
    case vbDate: return m_d;
    case vbNull: invalidNull();
    case vbString: {
        if (auto d = vbParseDate(m_s))
            return vbDateFromDateTime(*d);
        if (auto n = vbParseNumber(m_s))
            return *n;
        typeMismatch();
    }
    case vbObject: case vbError: typeMismatch();
    default: return toDouble();
    }
}

QDateTime Variant::toDateTime() const { return vbDateToDateTime(toDate()); }

bool operator==(const Variant &a, const Variant &b)
{
    if (a.m_kind != b.m_kind)
        return false;
    switch (a.m_kind) {
    case vbEmpty: case vbNull: return true;
    case vbString: return a.m_s == b.m_s;
    case vbObject: return a.m_obj == b.m_obj;
    case vbSingle: case vbDouble: case vbDecimal: case vbDate: return a.m_d == b.m_d;
    default: return a.m_i == b.m_i;
    }
}

VbCompare vbCompare(const Variant &a, const Variant &b, bool textCompare)
{
    if (a.IsNull() || b.IsNull())
        return VbCompare::Null;
    const auto sign = [](auto x) { return x < 0 ? VbCompare::Less : x > 0 ? VbCompare::Greater : VbCompare::Equal; };
    const bool aText = a.IsString(), bText = b.IsString();
    if (aText && bText)
        return sign(QString::compare(a.stringValue(), b.stringValue(),
                                     textCompare ? Qt::CaseInsensitive : Qt::CaseSensitive));
    if (a.IsEmpty() && b.IsEmpty())
        return VbCompare::Equal;
    // Empty takes the other side's kind: "" beside a text, 0 beside a number.
    if (aText && b.IsEmpty())
        return a.stringValue().isEmpty() ? VbCompare::Equal : VbCompare::Greater;
    if (bText && a.IsEmpty())
        return b.stringValue().isEmpty() ? VbCompare::Equal : VbCompare::Less;
    if (aText)
        return VbCompare::Greater;  // a number is less than a text
    if (bText)
        return VbCompare::Less;
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? VbCompare::Less : x > y ? VbCompare::Greater : VbCompare::Equal;
}

double vbDateFromDateTime(const QDateTime &dt)
{
    const qint64 days = kEpoch.daysTo(dt.date());
    const double fraction = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the fraction still counts forward from midnight: -1.25 is 29.12.1899 6:00.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

bool vbJeDatum(double oleDate)
{
    // Before the epoch the time counts forward from the day's midnight, so the first day
    // reaches down to -693593.99...; at the other end a time that rounds up to the next
    // day's midnight is already past 9999.
    return std::isfinite(oleDate) && oleDate > -693594.0 && oleDate < 2958466.0 - 0.5 / 86400.0;
}

QDateTime vbDateToDateTime(double oleDate)
{
    if (!vbJeDatum(oleDate))
        return QDateTime();
    const auto [date, time] = denACas(oleDate);
    // A date value is a calendar date and time with no zone: kept in UTC, so that no
    // local clock change can make an hour of it invalid.
    return QDateTime(date, time, Qt::UTC);
}

std::optional<double> vbParseNumber(const QString &text)
{
    QString t;
    t.reserve(text.size());
    for (QChar c : text) {
        if (isBlank(c))
            continue;  // blanks and the grouping spaces that Czech numbers carry
        t += c == QLatin1Char(',') ? QLatin1Char('.') : c;
    }
    if (t.isEmpty())
        return std::nullopt;
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!re.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<double> vbParseNumberUtf8(const char *text, qsizetype size)
{
    // The text without its blanks, a comma made a point, as vbParseNumber reads it.
    char t[64];
    int k = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == ' ' || c == '\t')
            continue;
        if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == ',' || c == 'e' || c == 'E') {
            if (k == int(sizeof t))
                return vbParseNumber(QString::fromUtf8(text, size));
            t[k++] = c == ',' ? '.' : char(c);
        } else if (c < 0x20 || c >= 0x7f) {
            // Other blanks, line ends the pattern lets through, digits of other scripts.
            return vbParseNumber(QString::fromUtf8(text, size));
        } else {
            return std::nullopt;  // a letter or a mark no number holds
        }
    }
    // ^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$
    int i = 0;
    const auto digits = [&] {
        const int start = i;
        while (i < k && t[i] >= '0' && t[i] <= '9')
            ++i;
        return i - start;
    };
    if (i < k && (t[i] == '+' || t[i] == '-'))
        ++i;
    const int sign = i;
    const int whole = digits();
    const bool point = i < k && t[i] == '.';
    if (point)
        ++i;
    const int fraction = digits();
    if (whole == 0 && (!point || fraction == 0))
        return std::nullopt;
    const int mantissaEnd = i;
    if (i < k && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < k && (t[i] == '+' || t[i] == '-'))
            ++i;
        if (digits() == 0)
            return std::nullopt;
    }
    if (i != k)
        return std::nullopt;
    double v = 0;
    const char *first = t + (t[0] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, t + k, v);
    // Both readings round correctly; where the value is no plain number (beyond the
    // range, too small, subnormal) the runtime's own rule decides.
    const bool zeroDigits = std::all_of(t + sign, t + mantissaEnd, [](char c) { return c == '0' || c == '.'; });
    if (ec != std::errc() || end != t + k || !(std::isnormal(v) || (v == 0 && zeroDigits)))
        return vbParseNumber(QString::fromUtf8(text, size));
    return v;
}

std::optional<QDateTime> vbParseDate(const QString &text)
{
    static const QRegularExpression dayFirst(QStringLiteral(
        "^\\s*(\\d{1,2})\\s*[./]\\s*(\\d{1,2})\\s*[./]\\s*(\\d{1,4})"
        "(?:[\\sT]+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
    static const QRegularExpression iso(QStringLiteral(
        "^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[\\sT]+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.\\d+)?)?)?\\s*$"));
    int y, m, d;
    QRegularExpressionMatch match = dayFirst.match(text);
    if (match.hasMatch()) {
        d = match.captured(1).toInt();
        m = match.captured(2).toInt();
        y = match.captured(3).toInt();
        if (match.captured(3).size() <= 2)
            y += y < 30 ? 2000 : 1900;  // the runtime's two-digit year window
    } else {
        match = iso.match(text);
        if (!match.hasMatch())
            return std::nullopt;
        y = match.captured(1).toInt();
        m = match.captured(2).toInt();
        d = match.captured(3).toInt();
    }
    const QDate date(y, m, d);
    if (!date.isValid())
        return std::nullopt;
    QTime time(0, 0);
    if (!match.captured(4).isEmpty()) {
        time = QTime(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
        if (!time.isValid())
            return std::nullopt;
    }
    return QDateTime(date, time, Qt::UTC);
}

namespace {

double valOf(const QString &text, bool &overflow)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto skipBlanks = [&] {
        while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')
                         || text[i] == QLatin1Char('\n') || text[i] == QLatin1Char('\r')))
            ++i;
    };
    skipBlanks();
    if (i + 1 < n && text[i] == QLatin1Char('&')) {
        const QChar radixChar = text[i + 1].toUpper();
        const int radix = radixChar == QLatin1Char('H') ? 16 : radixChar == QLatin1Char('O') ? 8 : 0;
        if (radix) {
            i += 2;
            // The digits are read while their value fits 64 bits; the first one that would
            // not ends the number as any other character does. Val finds a number at the
            // start of any text and raises no error, and its callers (settings, the data's
            // version, the engine's val()) count on that: a literal too long gives the value
            // of its digits that fit.
            constexpr quint64 most = std::numeric_limits<quint64>::max();
            quint64 v = 0;
            for (; i < n; ++i) {
                const char16_t c = text[i].toUpper().unicode();
                const int digit = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
                if (digit < 0 || digit >= radix || v > (most - quint64(digit)) / quint64(radix))
                    break;
                v = v * quint64(radix) + quint64(digit);
            }
            // Like the runtime's literals: what fits 16 bits is an Integer, 32 bits a Long,
            // 64 bits a LongLong, each in two's complement, so "&HFFFF" is -1.
            if (v <= 0xFFFF)
                return double(qint16(quint16(v)));
            if (v <= 0xFFFFFFFFULL)
                return double(qint32(quint32(v)));
            return double(qint64(v));
        }
    }
    // Blanks inside the number are skipped, as the runtime did ("1 2 3" is 123).
    QString t;
    bool seenDigit = false, seenPoint = false, seenExp = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        if (c.isDigit() && c.unicode() < 128) {
            seenDigit = true;
            t += c;
        } else if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && (t.isEmpty() || t.endsWith(QLatin1Char('e')))) {
            t += c;
        } else if (c == QLatin1Char('.') && !seenPoint && !seenExp) {
            seenPoint = true;
            t += c;
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E') || c == QLatin1Char('d') || c == QLatin1Char('D'))
                   && seenDigit && !seenExp) {
            seenExp = true;
            t += QLatin1Char('e');
        } else {
            break;
        }
    }
    while (!t.isEmpty() && !t.back().isDigit() && t.back() != QLatin1Char('.'))
        t.chop(1);  // a dangling sign or exponent mark adds nothing
    if (t.endsWith(QLatin1Char('e')))
        t.chop(1);
    bool ok = false;
    const double v = t.toDouble(&ok);
    // The conversion of the digits read fails only for a number too large or too small:
    // too small wants a negative exponent, and is 0 as before; the rest is an overflow.
    if (!ok && !t.isEmpty()) {
        const qsizetype e = t.indexOf(QLatin1Char('e'));
        overflow = e < 0 || t.mid(e + 1, 1) != QLatin1String("-");
    }
    return ok ? v : 0.0;
}

}  // namespace

double vbVal(const QString &text)
{
    bool overflow = false;
    return valOf(text, overflow);
}

std::optional<double> vbValChecked(const QString &text)
{
    bool overflow = false;
    const double v = valOf(text, overflow);
    if (overflow)
        return std::nullopt;
    return v;
}

QString vbStr(double value, int significantDigits)
{
    const QString s = numberText(value, significantDigits, QLatin1Char('.'), false);
    return value < 0 ? s : QLatin1Char(' ') + s;
}
