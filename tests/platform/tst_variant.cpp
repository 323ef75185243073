// The runtime's value kinds: conversions, comparison, and the parsing of typed text.
#include "variant.h"
#include "vbdate.h"
#include "vberror.h"

#include <QRandomGenerator>
#include <QtTest>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>

// QTest columns and QFETCH need these types registered as meta-types.
Q_DECLARE_METATYPE(Variant)
Q_DECLARE_METATYPE(VbCompare)
Q_DECLARE_METATYPE(std::function<double(const Variant &)>)

char *toString(const Variant &v)
{
    // QTest calls this overload to print a Variant in a failed QCOMPARE, and it frees the result
    // with delete[], hence qstrdup. Converting to text throws VbError for Null and for objects
    // (see cstrRefuses), and the catch keeps the failure message printable.
    QString text;
    try {
        text = v.toString();
    } catch (const VbError &) {
        text = QStringLiteral("<no text>");
    }
    return qstrdup(qPrintable(QStringLiteral("VarType %1 '%2'").arg(int(v.VarType())).arg(text)));
}

namespace {

// The number of the VbError that f raises, 0 when it raises none.
int errorNumber(const std::function<void()> &f)
{
    // Only VbError is caught; any other exception leaves the test.
    try {
        f();
    } catch (const VbError &e) {
        return e.Number();
    }
    return 0;
}

using Conversion = std::function<double(const Variant &)>;
// Every conversion returns a double so that a single column can hold them all. cbool maps True to
// 1, not -1.
const Conversion cdbl = [](const Variant &v) { return v.toDouble(); };
const Conversion clng = [](const Variant &v) { return double(v.toLong()); };
const Conversion cint = [](const Variant &v) { return double(v.toInteger()); };
const Conversion cbyte = [](const Variant &v) { return double(v.toByte()); };
const Conversion csng = [](const Variant &v) { return double(v.toSingle()); };
const Conversion cbool = [](const Variant &v) { return v.toBool() ? 1.0 : 0.0; };

QDateTime at(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    // With UTC, each row names an exact date and time that no daylight-saving gap can shift.
    return QDateTime(QDate(y, m, d), QTime(h, mi, s), Qt::UTC);  // values carry no zone
}

}  // namespace

class TestVariant : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wideIntegersAndPointers()
    {
        static_assert(!std::is_constructible_v<Variant, int *>, "a pointer must not become a Boolean");
        // A qint64 becomes a Long when it fits in 32 bits and a Double otherwise; 2^40 =
        // 1099511627776 is kept exactly.
        QCOMPARE(Variant(qint64(5)).VarType(), vbLong);
        QCOMPARE(Variant(qint64(1) << 40).VarType(), vbDouble);
        QCOMPARE(Variant(qint64(1) << 40).toDouble(), 1099511627776.0);
    }

    void varType_data()
    {
        QTest::addColumn<Variant>("value");
        QTest::addColumn<int>("varType");
        // The expected VarType codes: a date with or without a time both give 7, and the object
        // row stores this test object.
        QTest::newRow("empty") << Variant() << 0;
        QTest::newRow("null") << Variant::Null() << 1;
        QTest::newRow("integer") << Variant(qint16(1)) << 2;
        QTest::newRow("long") << Variant(1) << 3;
        QTest::newRow("single") << Variant(1.0f) << 4;
        QTest::newRow("double") << Variant(1.0) << 5;
        QTest::newRow("currency") << Variant::fromCurrency(1) << 6;
        QTest::newRow("date") << Variant(QDate(2004, 3, 5)) << 7;
        QTest::newRow("datetime") << Variant(at(2004, 3, 5, 1)) << 7;
        QTest::newRow("string") << Variant("x") << 8;
        QTest::newRow("object") << Variant::fromObject(this) << 9;
        QTest::newRow("boolean") << Variant(false) << 11;
        QTest::newRow("decimal") << Variant::fromDecimal(1) << 14;
        QTest::newRow("byte") << Variant(quint8(1)) << 17;
    }
    void varType()
    {
        QFETCH(Variant, value);
        QFETCH(int, varType);
        QCOMPARE(int(value.VarType()), varType);
    }

    // CStr writes the regional (Czech) form.
    void cstr_data()
    {
        QTest::addColumn<Variant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("double comma") << Variant(1.5) << "1,5";
        QTest::newRow("double below one") << Variant(0.5) << "0,5";
        QTest::newRow("double negative") << Variant(-0.25) << "-0,25";
        // Doubles print at most 15 significant digits and singles 7, so 1/3 as a double gives
        // fifteen threes. Very large and very small values switch to E notation with a sign and at
        // least two exponent digits, as in 1,5E-07.
        QTest::newRow("double 15 digits") << Variant(1.0 / 3) << "0,333333333333333";
        QTest::newRow("double exponent") << Variant(1e20) << "1E+20";
        QTest::newRow("double small exponent") << Variant(1.5e-7) << "1,5E-07";
        QTest::newRow("single tenth") << Variant(0.1f) << "0,1";
        QTest::newRow("single 7 digits") << Variant(1.0f / 3) << "0,3333333";
        QTest::newRow("single large") << Variant(123456.7f) << "123456,7";
        QTest::newRow("long") << Variant(-3) << "-3";
        QTest::newRow("byte") << Variant(quint8(255)) << "255";
        // Currency keeps four decimals and rounds the fifth, so 1.23456 becomes 1,2346. Trailing
        // zeros are not printed: 1234.5 gives 1234,5.
        QTest::newRow("currency") << Variant::fromCurrency(1234.5) << "1234,5";
        QTest::newRow("currency negative") << Variant::fromCurrency(-0.0001) << "-0,0001";
        QTest::newRow("currency rounded") << Variant::fromCurrency(1.23456) << "1,2346";
        // Dates print as d.m.yyyy without padding. A time follows only when it is not midnight,
        // with the hour unpadded (6:00:05). A value under one day, such as 0.25, prints as a time
        // alone: a quarter of a day is 6:00:00.
        QTest::newRow("date midnight") << Variant(QDate(2004, 3, 5)) << "5.3.2004";
        QTest::newRow("date and time") << Variant(at(2004, 3, 5, 14, 7, 9)) << "5.3.2004 14:07:09";
        QTest::newRow("date morning") << Variant(at(2004, 12, 31, 6, 0, 5)) << "31.12.2004 6:00:05";
        QTest::newRow("time only") << Variant::fromDate(0.25) << "6:00:00";
        QTest::newRow("true") << Variant(true) << "True";
        QTest::newRow("false") << Variant(false) << "False";
        QTest::newRow("empty") << Variant() << "";
        QTest::newRow("string") << Variant("a,b") << "a,b";
    }
    void cstr()
    {
        QFETCH(Variant, value);
        QFETCH(QString, expected);
        QCOMPARE(value.toString(), expected);
    }

    void conversion_data()
    {
        QTest::addColumn<Variant>("value");
        QTest::addColumn<Conversion>("convert");
        QTest::addColumn<double>("expected");
        QTest::addColumn<int>("error");
        // Banker's rounding in the integer conversions.
        QTest::newRow("CLng 2.5") << Variant(2.5) << clng << 2.0 << 0;
        // Halves go to the even neighbour: 2.5 to 2, 3.5 to 4 and -2.5 to -2. 2.51 lies past the
        // half and goes to 3.
        QTest::newRow("CLng 3.5") << Variant(3.5) << clng << 4.0 << 0;
        QTest::newRow("CLng -2.5") << Variant(-2.5) << clng << -2.0 << 0;
        QTest::newRow("CLng 2.51") << Variant(2.51) << clng << 3.0 << 0;
        QTest::newRow("CInt 0.5") << Variant(0.5) << cint << 0.0 << 0;
        QTest::newRow("CInt 1.5") << Variant(1.5) << cint << 2.0 << 0;
        QTest::newRow("CByte 254.5") << Variant(254.5) << cbyte << 254.0 << 0;
        // Text is first read as a number in the regional form: "2,5" is 2.5, which rounds to 2.
        QTest::newRow("CLng text") << Variant("2,5") << clng << 2.0 << 0;
        QTest::newRow("CLng currency") << Variant::fromCurrency(3.5) << clng << 4.0 << 0;
        // True is -1, so CInt gives -1, and CByte overflows on it further down.
        QTest::newRow("CInt true") << Variant(true) << cint << -1.0 << 0;
        QTest::newRow("CLng empty") << Variant() << clng << 0.0 << 0;
        // Range limits, after rounding.
        QTest::newRow("CInt 32767.4") << Variant(32767.4) << cint << 32767.0 << 0;
        // The range is checked on the rounded value: 32767.5 rounds to 32768 and fails with error
        // 6, while -32768.5 rounds to the even -32768 and fits.
        QTest::newRow("CInt 32767.5") << Variant(32767.5) << cint << 0.0 << 6;
        QTest::newRow("CInt -32768.5") << Variant(-32768.5) << cint << -32768.0 << 0;
        QTest::newRow("CInt -32769") << Variant(-32769) << cint << 0.0 << 6;
        QTest::newRow("CLng 2^31") << Variant(2147483648.0) << clng << 0.0 << 6;
        QTest::newRow("CLng -2^31") << Variant(-2147483648.0) << clng << -2147483648.0 << 0;
        QTest::newRow("CByte 255.5") << Variant(255.5) << cbyte << 0.0 << 6;
        // -0.5 rounds to zero and fits in a byte; -0.6 rounds to -1 and does not.
        QTest::newRow("CByte -0.5") << Variant(-0.5) << cbyte << 0.0 << 0;
        QTest::newRow("CByte -0.6") << Variant(-0.6) << cbyte << 0.0 << 6;
        QTest::newRow("CByte true") << Variant(true) << cbyte << 0.0 << 6;
        // 1e39 lies beyond the largest single, which is about 3.4e38.
        QTest::newRow("CSng 1e39") << Variant(1e39) << csng << 0.0 << 6;
        // Typed text.
        QTest::newRow("CDbl grouped comma") << Variant("1 234,5") << cdbl << 1234.5 << 0;
        QTest::newRow("CDbl nbsp point") << Variant(QStringLiteral("1\u00a0234.5")) << cdbl << 1234.5 << 0;
        QTest::newRow("CDbl blanks sign") << Variant(" -0,25 ") << cdbl << -0.25 << 0;
        // Date text converts to its day number, 38051 for 5.3.2004, and a date at noon adds half a
        // day.
        QTest::newRow("CDbl date text") << Variant("5.3.2004") << cdbl << 38051.0 << 0;
        QTest::newRow("CDbl true") << Variant(true) << cdbl << -1.0 << 0;
        QTest::newRow("CDbl date") << Variant(at(2004, 3, 5, 12)) << cdbl << 38051.5 << 0;
        QTest::newRow("CBool text true") << Variant(" true ") << cbool << 1.0 << 0;
        QTest::newRow("CBool text zero") << Variant("0") << cbool << 0.0 << 0;
        QTest::newRow("CBool text number") << Variant("-1") << cbool << 1.0 << 0;
        // Null and what is no number.
        QTest::newRow("CDbl null") << Variant::Null() << cdbl << 0.0 << 94;
        QTest::newRow("CLng null") << Variant::Null() << clng << 0.0 << 94;
        QTest::newRow("CByte null") << Variant::Null() << cbyte << 0.0 << 94;
        QTest::newRow("CDbl letters") << Variant("abc") << cdbl << 0.0 << 13;
        QTest::newRow("CLng number and letters") << Variant("12abc") << clng << 0.0 << 13;
        QTest::newRow("CInt empty text") << Variant("") << cint << 0.0 << 13;
        QTest::newRow("CBool letters") << Variant("abc") << cbool << 0.0 << 13;
        QTest::newRow("CDbl object") << Variant::fromObject(this) << cdbl << 0.0 << 13;
    }
    void conversion()
    {
        QFETCH(Variant, value);
        QFETCH(Conversion, convert);
        QFETCH(double, expected);
        QFETCH(int, error);
        double result = 0;
        QCOMPARE(errorNumber([&] { result = convert(value); }), error);
        // The result is compared only when no error is expected, because a throwing conversion
        // leaves it at 0.
        if (!error)
            QCOMPARE(result, expected);
    }

    void cstrRefuses()
    {
        // Converting Null or an object to text raises the same numbers as the numeric conversions
        // do.
        QCOMPARE(errorNumber([] { Variant::Null().toString(); }), 94);
        QCOMPARE(errorNumber([this] { Variant::fromObject(this).toString(); }), 13);
    }

    void compare_data()
    {
        QTest::addColumn<Variant>("a");
        QTest::addColumn<Variant>("b");
        QTest::addColumn<bool>("textCompare");
        QTest::addColumn<VbCompare>("expected");
        // vbCompare compares two numbers numerically and two strings as text, so "2" sorts above
        // "10". Between a number and a string, the number is always the lesser, whatever its
        // value.
        QTest::newRow("numbers as numbers") << Variant(2) << Variant(10.0) << false << VbCompare::Less;
        QTest::newRow("texts as texts") << Variant("2") << Variant("10") << false << VbCompare::Greater;
        QTest::newRow("integer and single") << Variant(qint16(3)) << Variant(3.0f) << false << VbCompare::Equal;
        QTest::newRow("number below text") << Variant(1000) << Variant("1") << false << VbCompare::Less;
        QTest::newRow("text above number") << Variant("1") << Variant(1000) << false << VbCompare::Greater;
        // A date compares as its day number, and True compares as -1.
        QTest::newRow("date as number") << Variant(QDate(2004, 3, 5)) << Variant(38051.0) << false << VbCompare::Equal;
        QTest::newRow("true below zero") << Variant(true) << Variant(0) << false << VbCompare::Less;
        // Empty takes the kind of the other side: 0 against a number and "" against a string. Two
        // Empties are equal.
        QTest::newRow("empty as zero") << Variant() << Variant(0.0) << false << VbCompare::Equal;
        QTest::newRow("empty above negative") << Variant() << Variant(-1) << false << VbCompare::Greater;
        QTest::newRow("empty below number") << Variant(1) << Variant() << false << VbCompare::Greater;
        QTest::newRow("empty as blank text") << Variant() << Variant("") << false << VbCompare::Equal;
        QTest::newRow("empty below text") << Variant() << Variant("a") << false << VbCompare::Less;
        QTest::newRow("text above empty") << Variant("0") << Variant() << false << VbCompare::Greater;
        QTest::newRow("empty and empty") << Variant() << Variant() << false << VbCompare::Equal;
        // Binary comparison orders by character code, which puts lower case above upper case. Text
        // comparison ignores case, including for Czech letters.
        QTest::newRow("binary case") << Variant("abc") << Variant("ABC") << false << VbCompare::Greater;
        QTest::newRow("text case") << Variant("abc") << Variant("ABC") << true << VbCompare::Equal;
        QTest::newRow("text case czech") << Variant("čaj") << Variant("ČAJ") << true << VbCompare::Equal;
        // Null on either side gives Null instead of an order, even when the other side is Empty.
        QTest::newRow("null left") << Variant::Null() << Variant(1) << false << VbCompare::Null;
        QTest::newRow("null right") << Variant("a") << Variant::Null() << true << VbCompare::Null;
        QTest::newRow("null null") << Variant::Null() << Variant::Null() << false << VbCompare::Null;
        QTest::newRow("null empty") << Variant() << Variant::Null() << false << VbCompare::Null;
    }
    void compare()
    {
        QFETCH(Variant, a);
        QFETCH(Variant, b);
        QFETCH(bool, textCompare);
        QFETCH(VbCompare, expected);
        QCOMPARE(int(vbCompare(a, b, textCompare)), int(expected));
    }

    void parseNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("expected");
        // vbParseNumber accepts a comma or a point as the decimal separator, but not both in one
        // text. Blanks, no-break spaces and narrow no-break spaces may separate digit groups.
        QTest::newRow("comma") << "12,5" << true << 12.5;
        QTest::newRow("point") << "12.5" << true << 12.5;
        QTest::newRow("blank groups") << " 1 234 567,25 " << true << 1234567.25;
        QTest::newRow("nbsp groups") << QStringLiteral("1\u00a0234,5") << true << 1234.5;
        QTest::newRow("narrow nbsp") << QStringLiteral("1\u202f234") << true << 1234.0;
        QTest::newRow("negative") << "-3" << true << -3.0;
        QTest::newRow("leading point") << ",5" << true << 0.5;
        QTest::newRow("exponent") << "+1,5e3" << true << 1500.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks") << "   " << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("trailing letters") << "12abc" << false << 0.0;
        // With two different separators the text is refused; neither one is taken as grouping.
        QTest::newRow("two separators") << "1,234.5" << false << 0.0;
        QTest::newRow("point only") << "." << false << 0.0;
        QTest::newRow("sign only") << "-" << false << 0.0;
        QTest::newRow("hex") << "&H1F" << false << 0.0;
        QTest::newRow("trailing point") << "1." << true << 1.0;
        // A trailing line feed is accepted, but a carriage return is refused.
        QTest::newRow("line end") << "5\n" << true << 5.0;
        QTest::newRow("carriage return") << "5\r" << false << 0.0;
        QTest::newRow("negative zero") << "-0,0" << true << -0.0;
        // A value beyond the double range, or one that underflows to zero, is refused. A subnormal
        // such as 4.9e-324, and zero with a huge exponent, are accepted.
        QTest::newRow("beyond a double") << "1e400" << false << 0.0;
        QTest::newRow("below a double") << "1e-400" << false << 0.0;
        QTest::newRow("subnormal") << "4,9e-324" << true << 4.9e-324;
        QTest::newRow("zero, any exponent") << "0e999" << true << 0.0;
        // Eighty ones parse to the nearest double, about 1.11e79, with no limit on the number of
        // digits.
        QTest::newRow("long digits") << QString(80, QLatin1Char('1')) << true << 1.1111111111111111e79;
        // Only ASCII digits count as digits.
        QTest::newRow("arabic digit") << QStringLiteral("\u0663") << false << 0.0;
    }
    void parseNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, expected);
        // Three readings must agree: vbParseNumber, Variant::IsNumeric and vbParseNumberUtf8. The
        // UTF-8 reading must match to the bit, so losing the sign of -0,0 would fail even though
        // -0.0 == 0.0.
        const auto n = vbParseNumber(text);
        QCOMPARE(n.has_value(), valid);
        if (valid)
            QCOMPARE(*n, expected);
        QCOMPARE(Variant(text).IsNumeric(), valid);
        const QByteArray utf8 = text.toUtf8();
        const auto fast = vbParseNumberUtf8(utf8.constData(), utf8.size());
        QCOMPARE(fast.has_value(), valid);
        if (valid)
            QCOMPARE(std::bit_cast<quint64>(*fast), std::bit_cast<quint64>(*n));
    }

    // The reading of UTF-8 text answers as the reading of a QString for any text: random
    // ones of the characters a number is made of, with blanks, line ends and letters among
    // them, every answer compared to the last bit.
    void parseNumberUtf8AgreesEverywhere()
    {
        // Zero is listed several times so that it comes up more often. The characters outside
        // ASCII make the UTF-8 byte count differ from the QString length.
        const QString alphabet = QStringLiteral("0123456789000000+-.,eE \t\n\rx\u00a0\u202f\u0663");
        // The fixed seed makes every run test the same 200000 texts.
        QRandomGenerator random(53);
        for (int i = 0; i < 200000; ++i) {
            QString text;
            // Texts are 1 to 11 characters long, since the upper limit of bounded is exclusive.
            for (int k = int(random.bounded(1, 12)); k > 0; --k)
                text += alphabet[int(random.bounded(alphabet.size()))];
            const QByteArray utf8 = text.toUtf8();
            const auto expected = vbParseNumber(text);
            const auto fast = vbParseNumberUtf8(utf8.constData(), utf8.size());
            // QVERIFY2 prints the text on which the two readings disagree.
            QVERIFY2(fast.has_value() == expected.has_value()
                         && (!fast || std::bit_cast<quint64>(*fast) == std::bit_cast<quint64>(*expected)),
                     qPrintable(text));
        }
    }

    void parseDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");  // invalid: refused
        // Dates are read day first, with dots or slashes and optional blanks, or year first in ISO
        // form with a blank or a T before the time. Seconds are optional.
        QTest::newRow("d.m.yyyy") << "5.3.2004" << at(2004, 3, 5);
        QTest::newRow("dd.mm.yyyy spaced") << " 05. 03. 2004 " << at(2004, 3, 5);
        QTest::newRow("d.m.yyyy time") << "5.3.2004 7:08" << at(2004, 3, 5, 7, 8);
        QTest::newRow("d.m.yyyy seconds") << "5.3.2004 17:08:09" << at(2004, 3, 5, 17, 8, 9);
        QTest::newRow("dd/mm/yyyy") << "05/03/2004" << at(2004, 3, 5);
        QTest::newRow("iso") << "2004-03-05" << at(2004, 3, 5);
        QTest::newRow("iso time") << "2004-03-05 10:20:30" << at(2004, 3, 5, 10, 20, 30);
        QTest::newRow("iso T") << "2004-03-05T10:20" << at(2004, 3, 5, 10, 20);
        QTest::newRow("leap day") << "29.2.2024" << at(2024, 2, 29);
        // A two-digit year of 29 lands in the 2000s, while 30 lands in the 1900s.
        QTest::newRow("two-digit year 29") << "1.1.29" << at(2029, 1, 1);
        QTest::newRow("two-digit year 30") << "1.1.30" << at(1930, 1, 1);
        // Impossible days are refused in every form instead of rolling over into the next month.
        QTest::newRow("31 April") << "31.4.2026" << QDateTime();
        QTest::newRow("31 April slash") << "31/04/2026" << QDateTime();
        QTest::newRow("31 April iso") << "2026-04-31" << QDateTime();
        QTest::newRow("no leap day") << "29.2.2023" << QDateTime();
        QTest::newRow("month 13") << "1.13.2004" << QDateTime();
        QTest::newRow("hour 25") << "5.3.2004 25:00" << QDateTime();
        QTest::newRow("minute 60") << "2004-03-05 10:60" << QDateTime();
        // A bare number does not count as date text.
        QTest::newRow("number") << "38051" << QDateTime();
        QTest::newRow("words") << "yesterday" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
    }
    void parseDate()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const auto d = vbParseDate(text);
        QCOMPARE(d.has_value(), expected.isValid());
        if (d)
            QCOMPARE(std::pair(d->date(), d->time()), std::pair(expected.date(), expected.time()));
        // IsDate must agree with vbParseDate for every row.
        QCOMPARE(Variant(text).IsDate(), expected.isValid());
    }

    void val_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        // vbVal reads the longest leading number and skips blanks anywhere within it ("  1 2 3"
        // gives 123). It gives 0 when no number starts the text.
        QTest::newRow("trailing letters") << "12abc" << 12.0;
        QTest::newRow("inner blanks") << "  1 2 3" << 123.0;
        QTest::newRow("hex") << "&H1F" << 31.0;
        // &H and &O numbers take the narrowest width that holds the digits read, in two's
        // complement: &HFFFF fits in 16 bits and is -1, while &H10000 needs 32 bits and is 65536.
        QTest::newRow("hex integer wraps") << "&HFFFF" << -1.0;
        QTest::newRow("hex long") << "&H10000" << 65536.0;
        QTest::newRow("octal") << "&O17" << 15.0;
        QTest::newRow("hex stops at a non-digit") << "&H1G" << 1.0;
        QTest::newRow("hex lower case") << "&h1fz" << 31.0;
        QTest::newRow("octal") << "&O17" << 15.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("exponent") << "1.5e2" << 150.0;
        // D works as an exponent mark just like E. An exponent mark with no digits after it is
        // ignored.
        QTest::newRow("D exponent") << "1D2" << 100.0;
        QTest::newRow("dangling exponent") << "7e" << 7.0;
        QTest::newRow("negative") << "-12.5xyz" << -12.5;
        QTest::newRow("leading point") << ".5" << 0.5;
        // Only the point is a decimal separator here; a comma, a second point or a sign inside the
        // digits ends the number.
        QTest::newRow("comma ends") << "1,5" << 1.0;
        QTest::newRow("second point ends") << "1.2.3" << 1.2;
        QTest::newRow("sign inside ends") << "1-2" << 1.0;
        QTest::newRow("tab and newline") << "\t\n 42" << 42.0;
        // Hexadecimal and octal numbers longer than 64 bits end with the last digit that
        // fits, the width rule (16, 32, 64 bits, two's complement) applied to what was read.
        const auto digits = [](int count, char digit) { return QString(count, QLatin1Char(digit)); };
        QTest::newRow("16 hex digits") << "&H" + digits(16, 'F') << -1.0;
        // With 16 hex digits the top bit is the sign: 7 followed by F's is the largest int64, and
        // 8 followed by zeros is the least.
        QTest::newRow("16 hex digits, the top bit clear") << "&H7" + digits(15, 'F') << 9223372036854775807.0;
        QTest::newRow("16 hex digits, the top bit alone") << "&H8" + digits(15, '0') << -9223372036854775808.0;
        QTest::newRow("17 hex digits") << "&H" + digits(17, 'F') << -1.0;
        // A 17th digit would need 68 bits, so reading stops before it: the trailing 1 is dropped
        // and 0x123456789ABCDEF0 remains.
        QTest::newRow("17 hex digits, the last left over") << "&H123456789ABCDEF01" << double(0x123456789ABCDEF0LL);
        QTest::newRow("40 hex digits") << "&H" + digits(40, 'f') << -1.0;
        // Leading zeros add no bits, so thirty zeros followed by 12 is 0x12, which is 18.
        QTest::newRow("leading zeros take no room") << "&H" + digits(30, '0') + "12" << 18.0;
        // Sixteen octal sevens make 48 bits, more than 32, so the 64-bit width applies and 2^48 -
        // 1 stays positive; seventeen sevens give 2^51 - 1.
        QTest::newRow("16 octal digits") << "&O" + digits(16, '7') << 281474976710655.0;
        QTest::newRow("17 octal digits") << "&O" + digits(17, '7') << 2251799813685247.0;
        // A 1 followed by 21 sevens is 1 + 63 = 64 bits, all set, so the value is -1. A leading 2
        // needs 2 bits, which makes 65, so the last zero is left over and 2 * 8^20 = 2^61 remains.
        QTest::newRow("22 octal digits, all 64 bits") << "&O1" + digits(21, '7') << -1.0;
        QTest::newRow("22 octal digits, the last left over") << "&O2" + digits(21, '0') << 2305843009213693952.0;
        // Forty sevens stop after 21 (63 bits), because a 22nd would make 66 bits; the result is
        // 2^63 - 1.
        QTest::newRow("40 octal digits") << "&O" + digits(40, '7') << 9223372036854775807.0;
        // A prefix with no valid digit after it gives 0, even when blanks or a letter follow.
        QTest::newRow("&H alone") << "&H" << 0.0;
        QTest::newRow("&O alone") << "&O" << 0.0;
        QTest::newRow("&H and blanks") << "  &H  " << 0.0;
        QTest::newRow("& alone") << "&" << 0.0;
        QTest::newRow("&H and a letter") << "&HG1" << 0.0;
        // Beyond a double the runtime overflowed: Val gives 0, the checked Val nothing.
        // Too small a number is 0 to both.
        QTest::newRow("beyond a double") << "1e400" << qQNaN();
        QTest::newRow("beyond a double, negative") << "-1e400" << qQNaN();
        QTest::newRow("400 digits") << digits(400, '9') << qQNaN();
        QTest::newRow("beyond a double, with a decimal point") << "1.5e400" << qQNaN();
        QTest::newRow("too small") << "1e-400" << 0.0;
        QTest::newRow("too small, with a decimal point") << "2.5e-400" << 0.0;
        QTest::newRow("largest double") << "1.7976931348623157e308" << 1.7976931348623157e308;
    }
    void val()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        // A NaN in the expected column marks the rows that overflow a double.
        const bool overflows = qIsNaN(expected);
        QCOMPARE(vbVal(text), overflows ? 0.0 : expected);
        QCOMPARE(vbValChecked(text), overflows ? std::nullopt : std::optional<double>(expected));
    }

    void str_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("expected");
        // vbStr puts a blank before a non-negative number and a minus before a negative one, drops
        // the zero before the point, and prints at most the given number of significant digits.
        QTest::newRow("half") << 0.5 << 15 << " .5";
        QTest::newRow("negative half") << -0.5 << 15 << "-.5";
        QTest::newRow("negative integer") << -3.0 << 15 << "-3";
        QTest::newRow("zero") << 0.0 << 15 << " 0";
        QTest::newRow("plain") << 123.25 << 15 << " 123.25";
        QTest::newRow("large") << 1e20 << 15 << " 1E+20";
        QTest::newRow("negative large") << -1e20 << 15 << "-1E+20";
        QTest::newRow("small") << 1.5e-7 << 15 << " 1.5E-07";
        QTest::newRow("single tenth") << double(0.1f) << 7 << " .1";
        QTest::newRow("single third") << double(1.0f / 3) << 7 << " .3333333";
        // At 15 digits, the float nearest to 0.1 shows its error: .100000001490116.
        QTest::newRow("double tenth of single") << double(0.1f) << 15 << " .100000001490116";
    }
    void str()
    {
        QFETCH(double, value);
        QFETCH(int, digits);
        QFETCH(QString, expected);
        QCOMPARE(vbStr(value, digits), expected);
    }

    // Days since 30.12.1899; before it the fraction still counts forward from midnight.
    void oleDate_data()
    {
        QTest::addColumn<double>("ole");
        QTest::addColumn<QDateTime>("dateTime");
        QTest::newRow("epoch") << 0.0 << at(1899, 12, 30);
        QTest::newRow("next day") << 1.0 << at(1899, 12, 31);
        QTest::newRow("day before") << -1.0 << at(1899, 12, 29);
        // The whole part picks the day, and the fraction adds time forward from that day's
        // midnight. So -1.25 is 29.12.1899 plus a quarter day, 6:00, and -2.75 is 28.12 at 18:00.
        QTest::newRow("day before 6:00") << -1.25 << at(1899, 12, 29, 6);
        QTest::newRow("two days before 18:00") << -2.75 << at(1899, 12, 28, 18);
        QTest::newRow("1900 18:00") << 2.75 << at(1900, 1, 1, 18);
        QTest::newRow("2004 noon") << 38051.5 << at(2004, 3, 5, 12);
        QTest::newRow("seconds") << 38051.0 + (10 * 3600 + 20 * 60 + 30) / 86400.0 << at(2004, 3, 5, 10, 20, 30);
    }
    void oleDate()
    {
        QFETCH(double, ole);
        QFETCH(QDateTime, dateTime);
        // Each row is checked in both directions and through Variant, so the mapping must be exact
        // both ways.
        QCOMPARE(vbDateToDateTime(ole), dateTime);
        QCOMPARE(vbDateFromDateTime(dateTime), ole);
        QCOMPARE(Variant(dateTime).toDate(), ole);
        const QDateTime back = Variant::fromDate(ole).toDateTime();
        QCOMPARE(std::pair(back.date(), back.time()), std::pair(dateTime.date(), dateTime.time()));
    }

    // A time a hair before midnight rounds to the next day's midnight, on either side of
    // the epoch.
    void oleDateRoundsToNextDay_data()
    {
        QTest::addColumn<double>("ole");
        QTest::addColumn<QDateTime>("dateTime");
        // 0.9999999 of a day is about 86399.991 seconds, which rounds to 86400, so 1.9999999 lands
        // on midnight of day 2, 1.1.1900. Before the epoch, -1.9999999 counts forward from 29.12
        // and lands on the next midnight, 30.12.
        QTest::newRow("after epoch") << 1.9999999 << at(1900, 1, 1);
        QTest::newRow("before epoch") << -1.9999999 << at(1899, 12, 30);
        QTest::newRow("well before epoch") << -3.9999999 << at(1899, 12, 28);
    }
    void oleDateRoundsToNextDay()
    {
        QFETCH(double, ole);
        QFETCH(QDateTime, dateTime);
        QCOMPARE(vbDateToDateTime(ole), dateTime);
    }

    // A number beyond the calendar (another tool's 1e300, infinity, NaN) is no date, and
    // converts without undefined behaviour; the calendar's own edges still are dates.
    void oleDateBeyondTheCalendar_data()
    {
        QTest::addColumn<double>("ole");
        QTest::addColumn<QDateTime>("dateTime");  // invalid: no date
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("1e300") << 1e300 << QDateTime();
        QTest::newRow("-1e300") << -1e300 << QDateTime();
        QTest::newRow("inf") << inf << QDateTime();
        QTest::newRow("-inf") << -inf << QDateTime();
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << QDateTime();
        QTest::newRow("-1e10") << -1e10 << QDateTime();
        // -693593 is 1.1.1, and the day before it is refused. 1.1.1 at 23:59:59 is written with a
        // negative fraction that still counts forward from midnight.
        QTest::newRow("day before 1.1.1") << -693594.0 << QDateTime();
        QTest::newRow("1.1.1") << -693593.0 << at(1, 1, 1);
        QTest::newRow("1.1.1 23:59:59") << -693593.0 - 86399.0 / 86400.0 << at(1, 1, 1, 23, 59, 59);
        // The last second of 31.12.9999 is a date, but 2958465.9999999 rounds up to midnight of
        // 1.1.10000 and is refused.
        QTest::newRow("31.12.9999 23:59:59") << 2958465.0 + 86399.0 / 86400.0 << at(9999, 12, 31, 23, 59, 59);
        QTest::newRow("rounds up to 10000") << 2958465.9999999 << QDateTime();
        QTest::newRow("1.1.10000") << 2958466.0 << QDateTime();
    }
    void oleDateBeyondTheCalendar()
    {
        QFETCH(double, ole);
        QFETCH(QDateTime, dateTime);
        QCOMPARE(vbDateToDateTime(ole), dateTime);
        // vbJeDatum must give the same answer as whether vbDateToDateTime returns a valid value.
        QCOMPARE(vbJeDatum(ole), dateTime.isValid());
        // A value read from a date column: a date only within the calendar, else the number.
        const Variant v = Variant::fromDate(ole);
        QCOMPARE(v.VarType(), dateTime.isValid() ? vbDate : vbDouble);
        // Outside the calendar, the value prints as the double it holds.
        if (!dateTime.isValid())
            QCOMPARE(v.toString(), Variant(ole).toString());
    }

    void equality()
    {
        // operator== needs the same kind and the same value: a Long 1 differs from an Integer 1,
        // and a Single 1 from a Double 1. Text is compared with case. Null equals Null here,
        // unlike in vbCompare, while Empty does not equal Null.
        QVERIFY(Variant(1) == Variant(1));
        QVERIFY(!(Variant(1) == Variant(qint16(1))));  // same value, other kind
        QVERIFY(!(Variant(1.0f) == Variant(1.0)));
        QVERIFY(Variant::Null() == Variant::Null());
        QVERIFY(!(Variant() == Variant::Null()));
        QVERIFY(!(Variant("a") == Variant("A")));
    }
};

// These tests need no widgets, so QTEST_GUILESS_MAIN runs them without a widget application.
QTEST_GUILESS_MAIN(TestVariant)
#include "tst_variant.moc"
