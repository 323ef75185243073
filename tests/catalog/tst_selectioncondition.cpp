// The selection condition without any window: the grammar of a row, the
// condition of all rows, its readable text, its checks, and what the conditions select
// when the database runs them.
#include "catalogfixture.h"
#include "data/selectioncondition.h"
#include "variant.h"

#include <QtTest>

using testsupport::scalar;

namespace {

// Three rows as the selection window has them for the test section: Název (text,
// Pol1C), Cena (number, Pol2N) and Vydáno (date, Pol3D).
std::vector<RadekVyberu> rows(const QString &text, const QString &number, const QString &date)
{
    // The rows come in the order text, number, date, so a refusal's row number is 1 for the text
    // row, 2 for the number row and 3 for the date row, as in "343@2" or "97@3".
    return {{text, TypPole::Text, QStringLiteral("Pol1C")},
            {number, TypPole::Cislo, QStringLiteral("Pol2N")},
            {date, TypPole::Datum, QStringLiteral("Pol3D")}};
}

// The first column is empty, so that c[1] to c[3] line up with the row numbers 1 to 3 used in
// listQuery and listValues.
std::vector<SloupecPrehledu> columns()
{
    return {{},
            {QStringLiteral("Pol1C"), QStringLiteral("Název"), QStringLiteral("L"), TypPole::Text},
            {QStringLiteral("Pol2N"), QStringLiteral("Cena"), QStringLiteral("R"), TypPole::Cislo},
            {QStringLiteral("Pol3D"), QStringLiteral("Vydáno"), QStringLiteral("C"), TypPole::Datum}};
}

// A refusal as one text: "343@1 ,,", "342@2", "97@3"; empty for none.
QString refusal(const std::optional<ChybaVyberu> &c)
{
    // No refusal gives the empty string, which is what the data rows expect when a condition is
    // accepted.
    if (!c)
        return QString();
    // Zdvojeni maps to 343 and Konvence to 342; any other reason maps to 97.
    const char *code = c->Duvod == ChybaVyberu::Zdvojeni ? "343" : c->Duvod == ChybaVyberu::Konvence ? "342" : "97";
    QString text = QLatin1String(code) + QLatin1Char('@') + QString::number(c->Radek);
    // Only the doubled-pair check fills Dvojice; the 342 and 97 rows expect no suffix, for example
    // "342@2".
    if (!c->Dvojice.isEmpty())
        text += QLatin1Char(' ') + c->Dvojice;
    return text;
}

// What the window does: the check first, the build only when it passes.
QString build(const std::vector<RadekVyberu> &r, QString *refused, int leftOut = 0)
{
    // The doubled-pair check runs before any building, so a doubled pair yields no condition at
    // all: "a,,b" gives an empty condition and "343@1 ,,".
    if (const auto doubled = KontrolujVyraz(r)) {
        *refused = refusal(doubled);
        return QString();
    }
    // SestavPodminku can return a partial condition and a refusal together. For "a", "1*2*3",
    // "1.5.2000" it returns "Katalog.pol1c in ('a')" and "342@2".
    const PodminkaVyberu p = SestavPodminku(r, leftOut);
    *refused = refusal(p.Chyba);
    return p.Podminka;
}

// P is the format argument that every date expression carries, so date conditions compare
// eight-digit text.
const QString P = QStringLiteral(", \"yyyymmdd\"");

}  // namespace

// init and cleanup give each test function, and each of its data rows, a fresh catalog folder.
class TestSelectionCondition : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::CatalogFolder> m_folder;

    // Section 1: texts with Czech letters, apostrophes and pattern characters, numbers
    // with and without decimals, dates with and without a time; section 2 a neighbour.
    static void records()
    {
        // Keys 1 to 10 belong to section 1. Keys 20 and 21 belong to section 2 and must never be
        // selected, because selected() filters on section 1. Record 7 stores the hostile text as a
        // literal and record 8 stores "abc%".
        testsupport::insertRows(QStringLiteral("Katalog"), QStringLiteral("Inter, Pol1c, Pol2n, Pol3d, Sekce"),
                                {"1, 'Čaj', 10, '2000-05-01 00:00:00', 1",
                                 "2, 'čajovna', 300, '2000-12-31 14:30:00', 1",
                                 "3, 'Káva', 1.5, '2001-01-01 00:00:00', 1",
                                 "4, 'O''Brien', 0, null, 1",
                                 "5, '', null, '1999-12-31 00:00:00', 1",
                                 "6, null, 301, null, 1",
                                 "7, 'x'') OR 1=1 OR (''', 5, null, 1",
                                 "8, 'abc%', 9.99, '2000-06-15 00:00:00', 1",
                                 "9, 'chata', -2, null, 1",
                                 "10, 'hrad', 100, null, 1",
                                 "20, 'Čaj', 10, '2000-05-01 00:00:00', 2",
                                 "21, 'zzz', 1, null, 2"});
    }

    // Runs the condition behind the filter for section 1 and returns the Inter keys as text. The
    // callers then sort these as strings, so "10" comes before "2".
    static QStringList selected(const QString &condition)
    {
        auto rs = Db->OpenRecordset(QStringLiteral("select Inter from Katalog where ") + FiltrVyberu(1, condition)
                                    + QStringLiteral(" order by Inter"));
        QStringList keys;
        for (; !rs->Eof(); rs->MoveNext())
            keys << rs->Fields(0).Value().toString();
        return keys;
    }

private Q_SLOTS:
    void init() { m_folder = std::make_unique<testsupport::CatalogFolder>(); }
    void cleanup() { m_folder.reset(); }

    // The grammar of a row, its examples and its edge cases, and where terms as literals
    // change the outcome (hostile and malformed terms).
    void grammar_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("refused");
        // f3 is the date field formatted as eight digits, so 1.5.2000 becomes '20000501' and is
        // compared as text.
        const QString f3 = QStringLiteral("format(Katalog.pol3d") + P + QLatin1Char(')');

        QTest::newRow("all rows empty") << "" << "" << "" << "" << "";
        QTest::newRow("rows of blanks contribute nothing") << "   " << " " << "  " << "" << "";
        // Each row's condition is joined with " AND " in row order. A number range gets its own
        // brackets, while "abc*" becomes a like term without brackets.
        QTest::newRow("the Part's example") << "abc*" << "10*300" << ""
            << "Katalog.pol1c like 'abc*' AND (Katalog.pol2n>=10 AND Katalog.pol2n<=300)" << "";
        QTest::newRow("text list") << "a, b" << "" << "" << "Katalog.pol1c in ('a', 'b')" << "";
        QTest::newRow("three rows in row order") << "a" << "5" << "1.5.2000"
            << "Katalog.pol1c in ('a') AND Katalog.pol2n in (5) AND " + f3 + " in ('20000501')" << "";

        // filled and empty
        QTest::newRow("filled text, blanks around") << " * " << "" << ""
            << "(Katalog.pol1c <>'' and Katalog.pol1c is not null )" << "";
        // A filled or empty number or date is compared with 0; a filled or empty text row is
        // compared with ''. The surrounding blanks of "*" and "_" do not matter.
        QTest::newRow("filled number") << "" << "*" << "" << "(Katalog.pol2n <> 0 and Katalog.pol2n is not null )" << "";
        QTest::newRow("filled date") << "" << "" << "*" << "(Katalog.pol3d <> 0 and Katalog.pol3d is not null )" << "";
        QTest::newRow("empty text") << "_" << "" << "" << "(Katalog.pol1c = '' or Katalog.pol1c is null )" << "";
        QTest::newRow("empty number") << "" << " _ " << "" << "(Katalog.pol2n = 0 or Katalog.pol2n is null )" << "";
        QTest::newRow("empty date") << "" << "" << "_" << "(Katalog.pol3d = 0 or Katalog.pol3d is null )" << "";

        // the check of doubled characters, before anything is built
        QTest::newRow("two asterisks side by side") << "**" << "" << "" << "" << "343@1 **";
        QTest::newRow(",,") << "a,,b" << "" << "" << "" << "343@1 ,,";
        QTest::newRow("1..5 in a number row") << "" << "1..5" << "" << "" << "343@2 ..";
        QTest::newRow("%%") << "a%%" << "" << "" << "" << "343@1 %%";
        QTest::newRow("__") << "" << "" << "__" << "" << "343@3 __";
        // "a..b,,c" holds ".." before ",," but ",," is reported, so the pairs are tried in a fixed
        // order of their own, not in the order they appear in the text.
        QTest::newRow("pairs tried in their order") << "a..b,,c" << "" << "" << "" << "343@1 ,,";
        // Rows are checked in order, so the number row's ".." is reported before the date row's
        // "**".
        QTest::newRow("the first row with a pair") << "a" << "1..2" << "**" << "" << "343@2 ..";

        // lists and the first empty item
        QTest::newRow("a leading comma: nothing") << ",a" << "" << "" << "" << "";
        // The first blank item ends the list, so "b" after it is dropped.
        QTest::newRow("a blank item ends the row") << "a, ,b" << "" << "" << "Katalog.pol1c in ('a')" << "";
        QTest::newRow("a trailing comma") << "a," << "" << "" << "Katalog.pol1c in ('a')" << "";
        // The blanks around number items are trimmed and the items are rejoined with ", ".
        QTest::newRow("number list") << "" << "1, 2.5,-3" << "" << "Katalog.pol2n in (1, 2.5, -3)" << "";
        // A comma always splits the list, so "*10,5" becomes the bound "*10" and the value 5,
        // joined with or in brackets.
        QTest::newRow("a decimal comma splits the term") << "" << "*10,5" << ""
            << "(Katalog.pol2n<=10 or Katalog.pol2n in (5))" << "";

        // like terms
        QTest::newRow("abc% is a like term") << "abc%" << "" << "" << "Katalog.pol1c like ('abc%')" << "";
        // Like terms and plain values are combined with or from the left: the like terms first,
        // each new one wrapping the previous ones in brackets, then the in list.
        QTest::newRow("x%, y") << "x%, y" << "" << "" << "(Katalog.pol1c like ('x%') or Katalog.pol1c in ('y'))" << "";
        QTest::newRow("x%, z%, y") << "x%, z%, y" << "" << ""
            << "((Katalog.pol1c like ('x%') or Katalog.pol1c like ('z%')) or Katalog.pol1c in ('y'))" << "";

        // asterisk terms of a text row
        QTest::newRow("wildcard at the start") << "*abc" << "" << "" << "Katalog.pol1c like '*abc'" << "";
        QTest::newRow("an asterisk alone in a list") << "*, a" << "" << ""
            << "(Katalog.pol1c like '*' or Katalog.pol1c in ('a'))" << "";
        QTest::newRow("contains") << "*abc*" << "" << "" << "(Katalog.pol1c like '*abc*')" << "";
        QTest::newRow("contains keeps inner asterisks") << "*a*b*" << "" << "" << "(Katalog.pol1c like '*a*b*')" << "";
        // An asterisk between two texts makes a range. Its sides are cut at the asterisk without
        // trimming, so "a * b" gives 'a ' and ' b'.
        QTest::newRow("text range") << "a*b" << "" << "" << "(Katalog.pol1c>='a' AND Katalog.pol1c<='b')" << "";
        QTest::newRow("text range keeps its blanks") << "a * b" << "" << ""
            << "(Katalog.pol1c>='a ' AND Katalog.pol1c<=' b')" << "";
        QTest::newRow("two like terms in one pair of brackets") << "a*, *b" << "" << ""
            << "(Katalog.pol1c like 'a*' or Katalog.pol1c like '*b')" << "";
        QTest::newRow("a like term and a range") << "a*, c*d" << "" << ""
            << "(Katalog.pol1c like 'a*' or (Katalog.pol1c>='c' AND Katalog.pol1c<='d'))" << "";
        // Two asterisks that do not fit a like term or a range are refused with 342, and nothing
        // is built.
        QTest::newRow("1*2*3 in a text row") << "1*2*3" << "" << "" << "" << "342@1";

        // asterisk terms of a number row
        QTest::newRow("number up to") << "" << "*300" << "" << "Katalog.pol2n<=300" << "";
        QTest::newRow("number from") << "" << "10*" << "" << "Katalog.pol2n>=10" << "";
        // The blanks are kept here too, which leaves two spaces before AND.
        QTest::newRow("number range keeps its blanks") << "" << "10 * 300" << ""
            << "(Katalog.pol2n>=10  AND Katalog.pol2n<= 300)" << "";
        QTest::newRow("*5* in a number row") << "" << "*5*" << "" << "" << "342@2";
        QTest::newRow("1*2*3 in a number row") << "" << "1*2*3" << "" << "" << "342@2";

        // date rows, through the layer's format
        QTest::newRow("date value") << "" << "" << "1.5.2000" << f3 + " in ('20000501')" << "";
        QTest::newRow("date list of two forms") << "" << "" << "1.5.2000, 2000-12-31"
            << f3 + " in ('20000501', '20001231')" << "";
        // Date bounds keep their typed form and go through format on both sides instead of
        // becoming digits.
        QTest::newRow("date up to") << "" << "" << "*31.12.2000" << f3 + " <= format('31.12.2000'" + P + ")" << "";
        QTest::newRow("date from") << "" << "" << "1.1.2000*" << f3 + " >= format('1.1.2000'" + P + ")" << "";
        QTest::newRow("date range") << "" << "" << "1.1.2000*31.12.2000"
            << "(" + f3 + " >= format('1.1.2000'" + P + ") AND " + f3 + " <= format('31.12.2000'" + P + "))" << "";
        QTest::newRow("1*2*3 in a date row") << "" << "" << "1*2*3" << "" << "342@3";

        // building stops at a malformed term; the rows before it stay
        QTest::newRow("malformed: the rows before stay") << "a" << "1*2*3" << "1.5.2000" << "Katalog.pol1c in ('a')"
                                                         << "342@2";
        // The number row's "x" alone would give 97@2, but the malformed date row that follows
        // decides the refusal: 342@3.
        QTest::newRow("malformed wins over a value before it") << "a" << "x" << "1*2*3" << "Katalog.pol1c in ('a')"
                                                               << "342@3";

        // Terms only as literals: written as they were typed, these broke open the
        // statement (a,b,c unquoted, 5% and the empty bound of "*" a syntax error, a
        // date that is none compared as text); they are refused (97) and their row is
        // left out, the other rows kept.
        QTest::newRow("letters in a number row") << "" << "a,b,c" << "" << "" << "97@2";
        QTest::newRow("5% in a number row") << "" << "5%" << "" << "" << "97@2";
        QTest::newRow("the empty bound of a lone asterisk") << "" << "*, 5" << "" << "" << "97@2";
        QTest::newRow("a number range with a letter") << "" << "1*b" << "" << "" << "97@2";
        QTest::newRow("a date that is none") << "" << "" << "abc" << "" << "97@3";
        QTest::newRow("a date range that is none") << "" << "" << "a*b" << "" << "97@3";
        // Unlike 342, a 97 row is skipped and building goes on, so the date row after it stays.
        QTest::newRow("a bad value keeps the other rows") << "a" << "x" << "1.5.2000"
            << "Katalog.pol1c in ('a') AND " + f3 + " in ('20000501')" << "97@2";
        // Both rows are bad, so the first bad row is named and no condition is left.
        QTest::newRow("the first bad row is named") << "" << "x" << "y" << "" << "97@2";

        // hostile and careless texts: apostrophes doubled, so that each stays one literal
        QTest::newRow("an apostrophe") << "O'Brien" << "" << "" << "Katalog.pol1c in ('O''Brien')" << "";
        QTest::newRow("hostile text") << "x') OR 1=1 OR ('" << "" << ""
            << "Katalog.pol1c in ('x'') OR 1=1 OR (''')" << "";
        QTest::newRow("hostile like") << "x' OR 'a'='a*" << "" << "" << "Katalog.pol1c like 'x'' OR ''a''=''a*'" << "";
        QTest::newRow("hostile like term") << "x%') OR (1=1" << "" << "" << "Katalog.pol1c like ('x%'') OR (1=1')" << "";
        // The range is split at its asterisk and each side is quoted with its apostrophes doubled,
        // so the text after the asterisk stays inside the upper bound.
        QTest::newRow("hostile range") << "a'*') OR 1=1 OR ('" << "" << ""
            << "(Katalog.pol1c>='a''' AND Katalog.pol1c<=''') OR 1=1 OR (''')" << "";
        // Number and date terms are not quoted, so anything beyond a number or a date is refused
        // instead of written.
        QTest::newRow("hostile number") << "" << "1) OR (1=1" << "" << "" << "97@2";
        QTest::newRow("hostile number bound") << "" << "*1 OR 1=1" << "" << "" << "97@2";
        QTest::newRow("hostile date") << "" << "" << "1.1.2000') OR ('1" << "" << "97@3";
        QTest::newRow("hostile date bound") << "" << "" << "*1.1.2000', \"yyyymmdd\") OR (1=1" << "" << "97@3";
    }
    void grammar()
    {
        QFETCH(QString, text);
        QFETCH(QString, number);
        QFETCH(QString, date);
        QFETCH(QString, condition);
        QFETCH(QString, refused);
        QString actual;
        // The condition is built through build(), as the window builds it, so the doubled-pair
        // check applies.
        QCOMPARE(build(rows(text, number, date), &actual), condition);
        QCOMPARE(actual, refused);
    }

    // The row whose list is being filled never contributes, whatever it holds.
    void rowLeftOut_data()
    {
        // leftOut is a row number from 1 to 3; 0 leaves no row out.
        QTest::addColumn<int>("leftOut");
        QTest::addColumn<QString>("condition");
        QTest::newRow("none") << 0 << "Katalog.pol1c in ('a') AND Katalog.pol2n in (5)";
        QTest::newRow("the text row") << 1 << "Katalog.pol2n in (5)";
        QTest::newRow("the number row") << 2 << "Katalog.pol1c in ('a')";
        // Leaving out the malformed date row also removes its refusal, so the other two rows are
        // both built.
        QTest::newRow("the malformed date row") << 3 << "Katalog.pol1c in ('a') AND Katalog.pol2n in (5)";
    }
    void rowLeftOut()
    {
        QFETCH(int, leftOut);
        QFETCH(QString, condition);
        // SestavPodminku is called directly, without the doubled-pair check.
        const PodminkaVyberu p = SestavPodminku(rows(QStringLiteral("a"), QStringLiteral("5"), QStringLiteral("1*2*3")), leftOut);
        QCOMPARE(p.Podminka, condition);
        // A refusal is present exactly when the malformed row 3 takes part.
        QCOMPARE(p.Chyba.has_value(), leftOut != 3);
    }

    // A column that is no field of the catalog never reaches the statement.
    void foreignColumn()
    {
        // Only the third column reaches the condition. The column text with a statement appended
        // and "Pol31C" are dropped without a refusal.
        const std::vector<RadekVyberu> r{{QStringLiteral("a"), TypPole::Text, QStringLiteral("Pol1C; drop table Katalog")},
                                         {QStringLiteral("b"), TypPole::Text, QStringLiteral("Pol31C")},
                                         {QStringLiteral("c"), TypPole::Text, QStringLiteral("pol30c")}};
        QCOMPARE(SestavPodminku(r).Podminka, QStringLiteral("Katalog.pol30c in ('c')"));
    }

    void readableText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("readable");
        // Field names are replaced by the column captions, "like" becomes "je" and " AND " becomes
        // " a ", an in list reads "=" followed by its items, and brackets and quotes go away.
        QTest::newRow("the Part's example") << "abc*" << "10*300" << "" << "Název je abc* a Cena>=10 a Cena<=300";
        QTest::newRow("a text list") << "a, b" << "" << "" << "Název=a, b";
        // A date value shows the eight digits the condition holds, not the form that was typed.
        QTest::newRow("a date value shows its digits") << "" << "" << "1.5.2000" << "Vydáno=20000501";
        QTest::newRow("a date range") << "" << "" << "1.1.2000*31.12.2000" << "Vydáno >= 1.1.2000 a Vydáno <= 31.12.2000";
        // The lowercase "and" of a filled condition is not translated; the "''" is removed, which
        // leaves "<> and".
        QTest::newRow("filled: the lower-case and stays") << "*" << "" << "" << "Název <> and Název is not null ";
        QTest::newRow("empty number") << "" << "_" << "" << "Cena = 0 or Cena is null ";
        QTest::newRow("like and list") << "x%, y" << "" << "" << "Název je x% or Název=y";
        QTest::newRow("an apostrophe goes") << "O'Brien" << "" << "" << "Název=OBrien";
    }
    void readableText()
    {
        QFETCH(QString, text);
        QFETCH(QString, number);
        QFETCH(QString, date);
        QFETCH(QString, readable);
        // CitelnyText needs the columns to map field names to captions; the empty first column is
        // passed as well.
        QCOMPARE(CitelnyText(SestavPodminku(rows(text, number, date)).Podminka, columns()), readable);
    }

    void pocetVyskytu_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sought");
        QTest::addColumn<int>("count");
        QTest::newRow("none") << "abc" << "%" << 0;
        QTest::newRow("two") << "a%b%" << "%" << 2;
        // Hits are counted overlapping: "%%%" holds "%%" at two positions.
        QTest::newRow("overlapping hits count") << "%%%" << "%%" << 2;
        QTest::newRow("exact case") << "aA" << "a" << 1;
        // An empty search text counts 0 hits.
        QTest::newRow("nothing sought") << "abc" << "" << 0;
    }
    void pocetVyskytu()
    {
        QFETCH(QString, text);
        QFETCH(QString, sought);
        QFETCH(int, count);
        QCOMPARE(PocetVyskytu(text, sought), count);
    }

    // The section's filter with the condition in brackets; blanks are no condition.
    void filter()
    {
        QCOMPARE(FiltrVyberu(3, QString()), QStringLiteral("sekce=3"));
        // A condition of blanks counts as none, so only the section filter remains.
        QCOMPARE(FiltrVyberu(3, QStringLiteral("   ")), QStringLiteral("sekce=3"));
        QCOMPARE(FiltrVyberu(3, QStringLiteral("a or b")), QStringLiteral("sekce=3 AND (a or b)"));
    }

    void listQuery()
    {
        const std::vector<SloupecPrehledu> c = columns();
        // With no condition, the list query selects the distinct values of the field of that
        // section, ordered by the same field.
        QCOMPARE(DotazSeznamuVyberu(1, c[1], QString()),
                 QStringLiteral("select distinct Pol1C as vyber from Katalog Where sekce=1 order by Pol1C"));
        // A date column in the default form is selected and ordered through format, and the
        // condition is added in brackets after AND.
        QCOMPARE(DotazSeznamuVyberu(2, c[3], QStringLiteral("Katalog.pol2n in (5)")),
                 QStringLiteral("select distinct format(Pol3D, \"yyyymmdd\") as vyber from Katalog Where sekce=2 AND "
                                "(Katalog.pol2n in (5)) order by format(Pol3D, \"yyyymmdd\")"));
        // The edit window's: the whole section, a date as it is stored.
        QCOMPARE(DotazSeznamuVyberu(3, c[3], QString(), DatumSeznamu::Ulozene),
                 QStringLiteral("select distinct Pol3D as vyber from Katalog Where sekce=3 order by Pol3D"));
        // A number as it is stored, not in its column's single precision.
        QCOMPARE(DotazSeznamuVyberu(3, c[2], QStringLiteral(" "), DatumSeznamu::Ulozene),
                 QStringLiteral("select distinct +Pol2N as vyber from Katalog Where sekce=3 order by +Pol2N"));
    }

    void listItems_data()
    {
        QTest::addColumn<Variant>("value");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("item");
        // Date digits become day.month.year without leading zeros, so 20000501 becomes 1.5.2000.
        QTest::newRow("a date's digits") << Variant(QStringLiteral("20000501")) << "D" << "1.5.2000";
        QTest::newRow("a date without leading zeros") << Variant(QStringLiteral("19991231")) << "D" << "31.12.1999";
        // A Null or empty date gives an empty item.
        QTest::newRow("a missing date") << Variant::Null() << "D" << "";
        QTest::newRow("an empty date") << Variant(QString()) << "D" << "";
        QTest::newRow("a text") << Variant(QStringLiteral("Čaj, zelený")) << "C" << "Čaj, zelený";
        QTest::newRow("a missing text") << Variant::Null() << "C" << "";
        // A number is shown with a point, and a whole value without decimals: 300.0 becomes "300".
        QTest::newRow("a decimal number with a point") << Variant(1.5f) << "N" << "1.5";
        QTest::newRow("a whole number") << Variant(300.0f) << "N" << "300";
    }
    void listItems()
    {
        QFETCH(Variant, value);
        QFETCH(QString, type);
        QFETCH(QString, item);
        // TypPismene turns the letters D, C and N into a field type. Its result is dereferenced,
        // so only known letters are used here.
        QCOMPARE(PolozkaSeznamuVyberu(value, *TypPismene(type)), item);
    }

    // What the conditions select when the layer runs them behind the section's filter.
    void selects_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QStringList>("keys");
        // With no condition, the keys 1 to 10 of section 1 are returned, sorted as strings.
        QTest::newRow("everything") << "" << "" << "" << QStringList{"1", "10", "2", "3", "4", "5", "6", "7", "8", "9"};
        // The database compares Czech letters without regard to case, so "čaj*" matches both "Čaj"
        // and "čajovna".
        QTest::newRow("Czech letters in any case, wildcard") << "čaj*" << "" << "" << QStringList{"1", "2"};
        QTest::newRow("Czech capital in a list") << "ČAJ" << "" << "" << QStringList{"1"};
        QTest::newRow("contains, any case") << "*AJ*" << "" << "" << QStringList{"1", "2"};
        // Under Czech order "ch" sorts after "h", so the range from h to i takes "chata" (9) as
        // well as "hrad" (10).
        QTest::newRow("a Czech range: ch after h") << "h*i" << "" << "" << QStringList{"10", "9"};
        QTest::newRow("an apostrophe matches itself") << "o'brien" << "" << "" << QStringList{"4"};
        QTest::newRow("the hostile text is one literal") << "x') OR 1=1 OR ('" << "" << "" << QStringList{"7"};
        // The like term "abc%" matches only record 8, whose text contains the percent sign itself.
        QTest::newRow("% matches itself") << "abc%" << "" << "" << QStringList{"8"};
        // Filled text leaves out record 5 ('') and record 6 (null).
        QTest::newRow("filled text") << "*" << "" << "" << QStringList{"1", "10", "2", "3", "4", "7", "8", "9"};
        QTest::newRow("empty text") << "_" << "" << "" << QStringList{"5", "6"};
        QTest::newRow("number range") << "" << "10*300" << "" << QStringList{"1", "10", "2"};
        // Up to 1.5 takes 1.5 (record 3), 0 (record 4) and -2 (record 9); record 5's null number
        // is left out.
        QTest::newRow("number up to, negative and decimals") << "" << "*1.5" << "" << QStringList{"3", "4", "9"};
        QTest::newRow("number list") << "" << "1.5, 5" << "" << QStringList{"3", "7"};
        QTest::newRow("filled number") << "" << "*" << "" << QStringList{"1", "10", "2", "3", "6", "7", "8", "9"};
        QTest::newRow("empty number") << "" << "_" << "" << QStringList{"4", "5"};
        // Record 2 holds 14:30 on 31.12.2000. Its formatted digits keep only the day, so it
        // matches.
        QTest::newRow("a date with a time is that day") << "" << "" << "31.12.2000" << QStringList{"2"};
        QTest::newRow("date range through format") << "" << "" << "1.5.2000*31.12.2000" << QStringList{"1", "2", "8"};
        // From 2000-12-31 takes record 2 on that day and record 3 on 1.1.2001.
        QTest::newRow("date from") << "" << "" << "2000-12-31*" << QStringList{"2", "3"};
        QTest::newRow("filled date") << "" << "" << "*" << QStringList{"1", "2", "3", "5", "8"};
        // Records 1, 2, 3, 8, 9 and 10 contain "a", but record 2 costs 300 and fails the bound of
        // 100, which leaves 1, 10, 3, 8 and 9.
        QTest::newRow("two rows") << "*a*" << "*100" << "" << QStringList{"1", "10", "3", "8", "9"};
    }
    void selects()
    {
        QFETCH(QString, text);
        QFETCH(QString, number);
        QFETCH(QString, date);
        QFETCH(QStringList, keys);
        // The records are inserted for each data row, into that row's fresh catalog.
        records();
        QString refused;
        const QString condition = build(rows(text, number, date), &refused);
        // Every data row here must build without a refusal, so the condition is complete.
        QCOMPARE(refused, QString());
        QStringList actual = selected(condition);
        // Sorted as strings, so the expected lists put "10" before "2".
        actual.sort();
        QCOMPARE(actual, keys);
    }

    // The list query runs and offers the values that still occur, once each.
    void listValues()
    {
        records();
        const std::vector<SloupecPrehledu> c = columns();
        const auto values = [](const QString &sql, const QString &type) {
            QStringList items;
            for (auto rs = Db->OpenRecordset(sql); !rs->Eof(); rs->MoveNext())
                items << PolozkaSeznamuVyberu((*rs)[0], *TypPismene(type));
            return items;
        };
        // The records with pol2n>=10 are 1, 2, 6 and 10. Records 6 and 10 have no date and
        // collapse into one "", which sorts first; the other two give 1.5.2000 and 31.12.2000.
        QCOMPARE(values(DotazSeznamuVyberu(1, c[3], QStringLiteral("Katalog.pol2n>=10")), QStringLiteral("D")),
                 (QStringList{"", "1.5.2000", "31.12.2000"}));
        // "čaj*" selects records 1 and 2, whose prices 10 and 300 are listed.
        QCOMPARE(values(DotazSeznamuVyberu(1, c[2], SestavPodminku(rows(QStringLiteral("čaj*"), {}, {})).Podminka),
                        QStringLiteral("N")),
                 (QStringList{"10", "300"}));
        // "Čaj" and "ČAJ" are one value under the catalog's collation.
        Db->Execute(QStringLiteral("update Katalog set Pol1c='ČAJ' where Inter=2"));
        // After the update, the distinct list for "č*" holds a single value for records 1 and 2.
        QCOMPARE(values(DotazSeznamuVyberu(1, c[1], QStringLiteral("Katalog.pol1c like 'č*'")), QStringLiteral("C")).size(), 1);
    }
};

// No widget is needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestSelectionCondition)
#include "tst_selectioncondition.moc"
