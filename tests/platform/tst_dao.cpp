// Workspaces, databases, table definitions and recordsets over SQLite, answering the old
// engine's statements as that engine did.
#include "dao.h"
#include "heldwrite.h"
#include "variant.h"
#include "vberror.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>

// Tests, with Qt Test, the dao layer that runs the old engine's SQL and recordset model on SQLite:
// text comparison, Czech ordering, LIKE wildcards, conversion functions, column kinds, table
// definitions, error numbers, transactions across databases, recordsets, and copying, compacting
// and comparing files. Before every test slot and data row, init() gives a fresh temporary
// directory, a workspace and a newly created test.db. cleanup() releases them in the reverse
// order. Helpers in the anonymous namespace turn a thrown VbError into an optional or a number,
// and read results through snapshot recordsets. Each data-driven slot takes its rows, through
// QFETCH, from the matching _data function.
Q_DECLARE_METATYPE(Variant)

char *toString(const Variant &v)
{
    // QTest prints the two Variants of a failed QCOMPARE through this overload and frees the
    // qstrdup buffer itself, so the text must be heap-allocated.
    QString text;
    // Converting some Variants to text throws a VbError. The catch keeps a failure report
    // printable, where an exception escaping from the reporting would be no help.
    try {
        text = v.IsNull() ? QStringLiteral("Null") : v.toString();
    } catch (const VbError &) {
        text = QStringLiteral("<no text>");
    }
    // A string Variant holding abc prints as "VarType 8 'abc'"; a Null prints with the text Null.
    return qstrdup(qPrintable(QStringLiteral("VarType %1 '%2'").arg(int(v.VarType())).arg(text)));
}

namespace {

// Runs f and returns the VbError it threw, by value, or nullopt when f returned normally.
// Exceptions of any other type pass through to the test.
std::optional<VbError> failure(const std::function<void()> &f)
{
    try {
        f();
    } catch (const VbError &e) {
        return e;
    }
    return std::nullopt;
}

// Reduces a failure to its error number, with 0 when f threw nothing, so a single QCOMPARE checks
// both that a call failed and how it failed.
int errorOf(const std::function<void()> &f)
{
    const auto e = failure(f);
    return e ? e->Number() : 0;
}

// The first column of every row, as text ("Null" for Null).
QStringList column(dao::Database &db, const QString &sql)
{
    QStringList out;
    // A snapshot is enough for reading. The loop stops at Eof, so a query with no rows gives an
    // empty list rather than an error.
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        const Variant v = (*rs)[0];
        out << (v.IsNull() ? QStringLiteral("Null") : v.toString());
    }
    return out;
}

// Reads column 0 of the first row. On an empty result this throws NoCurrentRecord, as
// emptyRecordset shows for indexing a recordset at Eof.
Variant scalar(dao::Database &db, const QString &sql)
{
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    return (*rs)[0];
}

int count(dao::Database &db, const QString &table)
{
    // The text after FROM is spliced in as given, so callers count filtered rows by passing a
    // clause, e.g. count(db(), "t WHERE Popis='Čaj'").
    return scalar(db, QStringLiteral("SELECT count(*) FROM ") + table).toLong();
}

// A reading through a connection of its own, as another program would see the file.
int countElsewhere(const QString &path, const QString &table)
{
    // A separate Workspace opens its own connection, so it does not see writes that m_ws still
    // holds in an open transaction. Tests use it to prove that nothing reached the file before a
    // commit.
    dao::Workspace other;
    auto db = other.OpenDatabase(path);
    return count(*db, table);
}

QString sqlText(QString s)
{
    // Doubles every apostrophe and wraps the result in single quotes: O'Brien becomes 'O''Brien',
    // which the SQL reads back as the original text.
    return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

}  // namespace

// Each private slot is one test function that QTEST_GUILESS_MAIN runs in order. Slots named with
// _data feed rows to the slot of the same name without the suffix.
class TestDao : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // The workspace must exist before m_db, which it creates. Several tests reset m_ws or m_db
    // early, so cleanup must cope with pointers that are already empty.
    std::unique_ptr<dao::Workspace> m_ws;
    std::unique_ptr<dao::Database> m_db;

    // Every file goes inside the per-test temporary directory, so this is valid only between
    // init() and cleanup().
    QString path(const QString &name = QStringLiteral("test.db")) const { return m_dir->filePath(name); }
    // Dereferences m_db. A test that resets m_db must assign it again before calling this, as
    // recordsetOutlivesItsDatabase does.
    dao::Database &db() { return *m_db; }
    // Runs a statement on the main database. A failing statement throws a VbError out of the test
    // unless it is wrapped in failure or errorOf.
    void exec(const QString &sql) { m_db->Execute(sql); }

    // Definice: one column of each kind the catalog uses.
    void createDefinice()
    {
        // Seven rows cover edge values the catalog holds: Platne as both -1 and 1, Datum as ISO
        // text, as d.m.yyyy, as an empty text and as NULL, and Popis as both empty and NULL.
        // selectInto, compactDatabase, storedValues and sameContent depend on these rows, six of
        // which have sekce=1.
        exec("CREATE TABLE Definice (id Integer PRIMARY KEY, sekce Byte, Nazev VarChar(50) NOT NULL, Kod Char(5), "
             "Popis LongChar, Cena Single, Platne Bit, Datum Date)");
        const char *rows[] = {
            "1, 1, 'ivan', 'I', 'x', 1.5, 1, '2004-03-05 10:20:30'",
            "2, 1, 'chata', 'CH', 'y', 0.1, 0, '2004-03-06 00:00:00'",
            "3, 2, 'zámek', 'Z', 'z', 2, 1, NULL",
            "4, 1, 'hrad', 'H', '', 3, -1, '1.2.2000'",
            "5, 1, 'čaj', 'Č', NULL, 4, 0, ''",
            "6, 1, 'cukr', 'C', 'w', 5, 1, '2004-03-05'",
            "7, 1, 'Dům', 'D', 'v', 6, 0, NULL",
        };
        // fromUtf8 keeps the Czech letters in the literals intact when each row is spliced into
        // its INSERT.
        for (const char *row : rows)
            exec(QStringLiteral("INSERT INTO Definice VALUES (%1)").arg(QString::fromUtf8(row)));
    }

private Q_SLOTS:
    void init()
    {
        // A fresh directory per test keeps files from leaking between tests. CreateDatabase would
        // refuse an existing test.db with DatabaseExists, as openMissingFile checks.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_ws = std::make_unique<dao::Workspace>();
        m_db = m_ws->CreateDatabase(path());
    }
    void cleanup()
    {
        // The database goes before the workspace that made it, and the directory goes last, so no
        // connection still holds a file when QTemporaryDir deletes it.
        m_db.reset();
        m_ws.reset();
        m_dir.reset();
    }

    // ---------------------------------------------------------------- the engine's rules in SQL

    void textColumnsCompareCaseInsensitively()
    {
        exec("CREATE TABLE t (Nazev VarChar(50), Popis LongChar)");
        exec("INSERT INTO t VALUES ('ABC', 'ČAJ')");
        exec("INSERT INTO t VALUES ('abd', 'čaj')");
        // The column's value keeps its stored case, ABC; only the comparison ignores case.
        QCOMPARE(column(db(), "SELECT Nazev FROM t WHERE Nazev='abc'"), QStringList{"ABC"});
        QCOMPARE(column(db(), "SELECT Nazev FROM t WHERE 'aBc'=Nazev"), QStringList{"ABC"});
        // The IN list folds case too: 'ABD' finds abd.
        QCOMPARE(column(db(), "SELECT Nazev FROM t WHERE Nazev IN ('x', 'ABD')"), QStringList{"abd"});
        // 'Čaj' matches both ÈAJ-cased 'ČAJ' and 'čaj', so case folding covers Czech letters, not
        // ASCII only, and LongChar columns as well as VarChar.
        QCOMPARE(count(db(), "t WHERE Popis='Čaj'"), 2);
    }

    void orderBySortsCzech_data()
    {
        // One row per declared text type; Czech ordering must hold for each one.
        QTest::addColumn<QString>("type");
        QTest::newRow("VarChar") << "VarChar(50)";
        QTest::newRow("Char") << "Char(10)";
        QTest::newRow("LongChar") << "LongChar";
        QTest::newRow("Text") << "Text";
    }
    void orderBySortsCzech()
    {
        QFETCH(QString, type);
        exec(QStringLiteral("CREATE TABLE t (Nazev %1)").arg(type));
        for (const char *word : {"ivan", "chata", "hrad", "dům", "čaj", "cukr"})
            exec(QStringLiteral("INSERT INTO t VALUES ('%1')").arg(QString::fromUtf8(word)));
        // The expected order follows the Czech alphabet: č sorts after c, and ch is a letter of
        // its own between h and i, so chata comes after hrad.
        QCOMPARE(column(db(), "SELECT Nazev FROM t ORDER BY Nazev"),
                 (QStringList{"cukr", "čaj", "dům", "hrad", "chata", "ivan"}));
        // Because ch sorts after h, chata lies inside the range between 'h' and 'i'. DESC then
        // lists it before hrad.
        QCOMPARE(column(db(), "SELECT Nazev FROM t WHERE Nazev > 'h' AND Nazev < 'i' ORDER BY Nazev DESC"),
                 (QStringList{"chata", "hrad"}));
    }

    void likeThroughSql_data()
    {
        // The pattern column carries its quotes, so one row can test a double-quoted pattern.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("expected");
        // * matches any run of characters and the match ignores case, so Chalupa and chata both
        // match 'ch*'.
        QTest::newRow("ch*") << "'ch*'" << QStringList{"Chalupa", "chata"};
        // ? matches exactly one character: abc and ebb have b second.
        QTest::newRow("?b*") << "'?b*'" << QStringList{"abc", "ebb"};
        // # matches one digit: 100%, 1abc and 42 begin with one.
        QTest::newRow("#*") << "'#*'" << QStringList{"100%", "1abc", "42"};
        // The range ignores case, so Chalupa matches. č lies outside a-c, so Čaj and čepice do
        // not. The list is in Czech order, so cukr comes before the ch words.
        QTest::newRow("[a-c]*") << "'[a-c]*'" << QStringList{"a_b", "abc", "axb", "bod", "cukr", "Chalupa", "chata"};
        // [!a-z] matches one character outside the range: digits, and Č, which is not inside a-z.
        QTest::newRow("[!a-z]*") << "'[!a-z]*'" << QStringList{"100%", "1abc", "42", "Čaj", "čepice"};
        QTest::newRow("č*") << "'č*'" << QStringList{"Čaj", "čepice"};
        QTest::newRow("Č* double-quoted") << "\"Č*\"" << QStringList{"Čaj", "čepice"};
        // % is a literal character here, not a wildcard, and no stored word is exactly %, so
        // nothing matches.
        QTest::newRow("% literal") << "'%'" << QStringList{};
        QTest::newRow("*% literal") << "'*%'" << QStringList{"100%"};
        // _ is a literal too: 'a_b' matches a_b but not axb.
        QTest::newRow("_ literal") << "'a_b'" << QStringList{"a_b"};
    }
    void likeThroughSql()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, expected);
        exec("CREATE TABLE t (Nazev VarChar(50))");
        for (const char *word : {"chata", "Chalupa", "hrad", "abc", "ebb", "1abc", "42", "bod", "Čaj", "čepice",
                                 "cukr", "100%", "a_b", "axb"})
            exec(QStringLiteral("INSERT INTO t VALUES ('%1')").arg(QString::fromUtf8(word)));
        // ORDER BY Nazev fixes the row order, so each expected list is written in Czech collation
        // order.
        QCOMPARE(column(db(), "SELECT Nazev FROM t WHERE Nazev LIKE " + pattern + " ORDER BY Nazev"), expected);
    }

    void formatInSql()
    {
        exec("CREATE TABLE Katalog (Pol1d Date, n Double)");
        exec("INSERT INTO Katalog VALUES ('2004-03-05 00:00:00', 12.5)");
        exec("INSERT INTO Katalog VALUES ('6.3.2004', -2.5)");
        exec("INSERT INTO Katalog VALUES (NULL, 0)");
        // format reads the d.m.yyyy text '6.3.2004' as a date just like the ISO one. NULL passes
        // through as Null, not as an empty text.
        QCOMPARE(column(db(), "SELECT format(Pol1d,\"yyyymmdd\") FROM Katalog"),
                 (QStringList{"20040305", "20040306", "Null"}));
        // '#' rounds half away from zero, so 12.5 gives 13 and -2.5 gives -3. Zero gives an empty
        // text, because # shows no digit for it.
        QCOMPARE(column(db(), "SELECT format(n,'#') FROM Katalog"), (QStringList{"13", "-3", ""}));
        QCOMPARE(scalar(db(), "SELECT format(12.5,'#')"), Variant("13"));
        // The decimal separator is a comma, as the locale the layer formats in uses.
        QCOMPARE(scalar(db(), "SELECT format(1.5,'0.00')"), Variant("1,50"));
        // The formatted texts compare as texts, so only 20040306 passes. The NULL row formats to
        // Null and fails the comparison.
        QCOMPARE(count(db(), "Katalog WHERE format(Pol1d,'yyyymmdd') >= '20040306'"), 1);
    }

    void valAndStrInSql()
    {
        // A VarChar source column keeps each value as text, so val sees exactly what was typed.
        exec("CREATE TABLE old (c VarChar(20))");
        for (const char *value : {"'12abc'", "'  1 2 3'", "'&H1F'", "''", "NULL", "'1.5e2'"})
            exec(QStringLiteral("INSERT INTO old VALUES (%1)").arg(QLatin1String(value)));
        exec("CREATE TABLE t (n Integer)");
        exec("INSERT INTO t(n) SELECT val(c) FROM old");
        // val reads the leading number: '12abc' gives 12, the spaces in '  1 2 3' are skipped to
        // give 123, '&H1F' reads as hex 31, '' gives 0, NULL stays Null, and '1.5e2' gives 150.
        QCOMPARE(column(db(), "SELECT n FROM t"), (QStringList{"12", "123", "31", "0", "Null", "150"}));
        // An Integer column reads back as vbLong, even when filled through val.
        QCOMPARE(scalar(db(), "SELECT n FROM t WHERE n=150").VarType(), vbLong);
        // str puts a space before a non-negative number. The NULL row fails n < 100 and drops out.
        QCOMPARE(column(db(), "SELECT str(n) FROM t WHERE n < 100 ORDER BY n"), (QStringList{" 0", " 12", " 31"}));
        // A negative number gets its minus sign in place of the space, and the zero before the
        // point is dropped.
        QCOMPARE(scalar(db(), "SELECT str(-0.5)"), Variant("-.5"));
        // str of NULL is Null, not a text.
        QCOMPARE(scalar(db(), "SELECT str(NULL)").VarType(), vbNull);
    }

    // The runtime's conversions in a statement: a text read as the program reads what a
    // user typed, a date given in the form the layer stores, and a value that does not
    // convert failing the statement unless IsNumeric or IsDate kept it out.
    void conversionsInSql_data()
    {
        QTest::addColumn<QString>("expression");
        // The expected value is the text that column() produces, so a Null result is written as
        // "Null".
        QTest::addColumn<QString>("expected");  // "error" when the statement fails
        // Each expression serves as its own row name, so a failing row names the expression it
        // tried.
        const auto row = [](const char *e, const char *x) { QTest::newRow(e) << QString::fromUtf8(e) << QString::fromUtf8(x); };
        row("isnumeric('12')", "1");
        row("isnumeric('2,5')", "1");
        row("isnumeric('1 000,5')", "1");
        row("isnumeric(2.5)", "1");
        row("isnumeric('7 kg')", "0");
        row("isnumeric('abc')", "0");
        row("isnumeric('')", "0");
        row("isnumeric(NULL)", "0");
        row("isnumeric('1.2.2020')", "0");
        row("cdbl('12')", "12");
        // Both the comma and the period read as the decimal separator; the result prints with a
        // comma.
        row("cdbl('2,5')", "2,5");
        row("cdbl('2.5')", "2,5");
        // Spaces around the number and the thousands space inside it are ignored.
        row("cdbl(' -1 000,25 ')", "-1000,25");
        row("cdbl('7 kg')", "error");
        // cdbl of NULL fails the statement, while isnumeric of NULL only answers 0.
        row("cdbl(NULL)", "error");
        row("isdate('1.2.2020 13:45')", "1");
        row("isdate('01/02/2020')", "1");
        row("isdate('2020-02-01 13:45:00')", "1");
        // 31 February is no date, so isdate says 0 and isodate gives Null below.
        row("isdate('31.2.2020')", "0");
        row("isdate('12')", "0");
        // A number is not taken as a date by isdate, though it would read as one in a Date column.
        row("isdate(12)", "0");
        row("isdate(NULL)", "0");
        row("cdate('1.2.2020 13:45')", "2020-02-01 13:45:00");
        row("cdate('01/02/2020')", "2020-02-01 00:00:00");
        row("cdate('2020-02-01 13:45:07')", "2020-02-01 13:45:07");
        row("cdate('abc')", "error");
        row("cdate(NULL)", "error");
        row("str(csng(0.1))", " .1");
        // The text '2,5' converts through csng with a comma, but str writes the period.
        row("trim(str(csng('2,5')))", "2.5");
        row("trim(str(csng(16384.25)))", "16384.25");
        row("str(0.1)", " .1");
        row("csng('x')", "error");
        // 1e300 is beyond the range of a Single, so the conversion fails the statement.
        row("csng(1e300)", "error");
        // Each a test and a conversion in one call: Null where the value does not convert.
        row("numbertext(' 1 250,5 ', 1e38)", "1250.5");
        row("numbertext(0.5, 1e38)", ".5");
        // A value beyond the second argument gives Null: '2e38' against 1e38.
        row("numbertext('2e38', 1e38)", "Null");
        row("numbertext('7 kg', 1e38)", "Null");
        row("numbertext(NULL, 1e38)", "Null");
        // numberupto answers with a comma, where numbertext above answers with a period.
        row("numberupto('-2,5', 1e38)", "-2,5");
        row("numberupto('', 1e38)", "Null");
        row("isodate('1.2.2020 13:45')", "2020-02-01 13:45:00");
        row("isodate('31.2.2020')", "Null");
        // isodate takes no number as a date, so 43862 gives Null.
        row("isodate(43862)", "Null");
        // Values asked again in turn, in one statement: each answer is its own value's.
        row("(SELECT group_concat(coalesce(numbertext(v, 1e38), '-') || '/' || coalesce(isodate(v), '-'), ' ') "
            "FROM (SELECT '2,5' v UNION ALL SELECT 2.5 UNION ALL SELECT '1.2.2020' UNION ALL SELECT '2,5' "
            "UNION ALL SELECT '2,50' UNION ALL SELECT 3 UNION ALL SELECT '3' UNION ALL SELECT '1.2.2020'))",
            "2.5/- 2.5/- -/2020-02-01 00:00:00 2.5/- 2.5/- 3/- 3/- -/2020-02-01 00:00:00");
    }
    void conversionsInSql()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        QStringList result;
        // column() runs inside errorOf, so a failing statement leaves result empty and error
        // non-zero.
        const int error = errorOf([&] { result = column(db(), QStringLiteral("SELECT ") + expression); });
        if (expected == QLatin1String("error")) {
            // Every failing conversion surfaces as the general error number, not as a number of
            // its own.
            QCOMPARE(error, dao::err::General);
            return;
        }
        QCOMPARE(error, 0);
        // A conversion that works must give exactly one row, with the expected text.
        QCOMPARE(result, QStringList{expected});
    }

    // A Single stored from its own precision reads back through csng as the number it was,
    // not as the double nearest to it.
    void singleWrittenWithItsDigits()
    {
        exec("CREATE TABLE t (n Single)");
        // Writes the double nearest to 0.1f with 17 significant digits, that is, the float value
        // widened to double.
        exec(QStringLiteral("INSERT INTO t VALUES (%1)").arg(double(0.1f), 0, 'g', 17));
        // str shows the widened double at full width.
        QCOMPARE(scalar(db(), "SELECT trim(str(n)) FROM t"), Variant(".100000001490116"));
        // csng rounds it back to a Single, and str prints a Single with only its own digits.
        QCOMPARE(scalar(db(), "SELECT trim(str(csng(n))) FROM t"), Variant(".1"));
    }

    // The old engine read double quotes as a string, never as a column's name.
    void doubleQuotedStrings()
    {
        exec("CREATE TABLE t (Nazev VarChar(50), abc VarChar(50))");
        // "abc" is stored as the text abc, even though a column named abc exists.
        exec("INSERT INTO t VALUES (\"abc\", \"first\")");
        exec("INSERT INTO t VALUES ('first', 'first')");
        QCOMPARE(column(db(), "SELECT abc FROM t WHERE Nazev=\"abc\""), QStringList{"first"});
        // If "Nazev" named the column, every row would match. As a text it matches no stored
        // Nazev, so the count is 0.
        QCOMPARE(count(db(), "t WHERE Nazev=\"Nazev\""), 0);
        // The comparison ignores case, so "FIRST" matches both rows.
        QCOMPARE(count(db(), "t WHERE abc=\"FIRST\""), 2);
        // An apostrophe inside double quotes needs no doubling.
        exec("UPDATE t SET abc=\"it's\" WHERE Nazev=\"first\"");
        QCOMPARE(column(db(), "SELECT abc FROM t WHERE Nazev='first'"), QStringList{"it's"});
    }

    void deleteStarAndRecordsAffected()
    {
        exec("CREATE TABLE t (n Integer)");
        for (int i = 1; i <= 5; ++i)
            exec(QStringLiteral("INSERT INTO t VALUES (%1)").arg(i));
        // RecordsAffected is the last statement's count, here 1 from the fifth INSERT, not the
        // total of 5.
        QCOMPARE(db().RecordsAffected(), 1L);
        // The DELETE * form is accepted and removes 4 and 5, so 2 rows.
        exec("DELETE * FROM t WHERE n > 3");
        QCOMPARE(db().RecordsAffected(), 2L);
        // The lower-case t.* form works the same way.
        exec("delete t.* from t where n = 3");
        QCOMPARE(db().RecordsAffected(), 1L);
        QCOMPARE(column(db(), "SELECT n FROM t"), (QStringList{"1", "2"}));
        exec("DELETE * FROM t WHERE n > 100");
        QCOMPARE(db().RecordsAffected(), 0L);
        exec("UPDATE t SET n = n + 10");
        QCOMPARE(db().RecordsAffected(), 2L);
        exec("UPDATE t SET n = 0 WHERE n < 0");
        // An UPDATE that matches no row reports 0.
        QCOMPARE(db().RecordsAffected(), 0L);
        exec("UPDATE t SET n = n + 10");
        // The previous UPDATE affected 2 rows; a CREATE after it must reset the count to 0.
        exec("CREATE TABLE u (a Integer)");  // changes no record
        QCOMPARE(db().RecordsAffected(), 0L);
    }

    void selectInto()
    {
        createDefinice();
        exec("SELECT * INTO tmpD FROM Definice WHERE sekce=1");
        // Six of the seven rows have sekce=1; only id 3 has 2.
        QCOMPARE(db().RecordsAffected(), 6L);
        dao::TableDefList &defs = db().TableDefs();
        // The list does not follow tables created through Execute until it is refreshed, so tmpD
        // is only found after Refresh.
        defs.Refresh();
        dao::TableDef &source = defs["Definice"];
        dao::TableDef &copy = defs["tmpD"];
        // The copy keeps each column's declared type and size, not just what SQLite would infer,
        // so later reads still know the column kinds.
        QCOMPARE(copy.FieldCount(), source.FieldCount());
        for (int i = 0; i < source.FieldCount(); ++i) {
            QCOMPARE(copy.Fields(i).Name(), source.Fields(i).Name());
            QCOMPARE(copy.Fields(i).Type(), source.Fields(i).Type());
            QCOMPARE(copy.Fields(i).Size(), source.Fields(i).Size());
        }
        // zámek is missing, since its sekce is 2. The copy still sorts in Czech order.
        QCOMPARE(column(db(), "SELECT Nazev FROM tmpD ORDER BY Nazev"),
                 (QStringList{"cukr", "čaj", "Dům", "hrad", "chata", "ivan"}));
        // Case-insensitive comparison carries over to the copied column.
        QCOMPARE(count(db(), "tmpD WHERE Nazev='CHATA'"), 1);
        auto rs = db().OpenRecordset("SELECT Cena, Platne, Datum FROM tmpD WHERE id=2");
        QCOMPARE((*rs)[0].VarType(), vbSingle);
        QCOMPARE((*rs)[1].VarType(), vbBoolean);
        // The stored '2004-03-06 00:00:00' reads as a Date equal to the bare day.
        QCOMPARE((*rs)[2], Variant(QDate(2004, 3, 6)));
    }

    // ---------------------------------------------------------------- reading the column kinds

    void bitColumns_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("expected");
        // Any non-zero number reads as True, including -1, 5 and 0.5.
        QTest::newRow("1") << "1" << true;
        QTest::newRow("-1") << "-1" << true;
        QTest::newRow("5") << "5" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("0.5") << "0.5" << true;
        // The texts 'True' and '0' read as the boolean they spell.
        QTest::newRow("text True") << "'True'" << true;
        QTest::newRow("text 0") << "'0'" << false;
    }
    void bitColumns()
    {
        QFETCH(QString, stored);
        QFETCH(bool, expected);
        exec("CREATE TABLE t (b Bit)");
        exec("INSERT INTO t VALUES (" + stored + ")");
        QCOMPARE(scalar(db(), "SELECT b FROM t"), Variant(expected));
    }

    void dateColumns_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDateTime>("expected");  // invalid: Null
        QTest::newRow("iso") << "'2004-03-05 10:20:30'" << QDateTime(QDate(2004, 3, 5), QTime(10, 20, 30));
        QTest::newRow("iso midnight") << "'2004-03-05 00:00:00'" << QDateTime(QDate(2004, 3, 5), QTime(0, 0));
        // A date-only text reads as midnight of that day.
        QTest::newRow("iso date only") << "'2004-03-05'" << QDateTime(QDate(2004, 3, 5), QTime(0, 0));
        // A date before 1899 must read back like any other.
        QTest::newRow("iso before 1899") << "'1850-07-01 06:00:00'" << QDateTime(QDate(1850, 7, 1), QTime(6, 0));
        QTest::newRow("d.m.yyyy") << "'5.3.2004'" << QDateTime(QDate(2004, 3, 5), QTime(0, 0));
        QTest::newRow("d.m.yyyy time") << "'5.3.2004 7:08'" << QDateTime(QDate(2004, 3, 5), QTime(7, 8));
        // Slashes read day first: 05/03/2004 is 5 March.
        QTest::newRow("dd/mm/yyyy") << "'05/03/2004'" << QDateTime(QDate(2004, 3, 5), QTime(0, 0));
        // A number reads as a day count with the fraction as the time of day: 38051.5 is 5.3.2004
        // at noon.
        QTest::newRow("number") << "38051.5" << QDateTime(QDate(2004, 3, 5), QTime(12, 0));
        // Empty or blank text stored in a Date column reads as Null, not as an error.
        QTest::newRow("empty text") << "''" << QDateTime();
        QTest::newRow("blank text") << "'  '" << QDateTime();
        QTest::newRow("null") << "NULL" << QDateTime();
    }
    void dateColumns()
    {
        QFETCH(QString, stored);
        QFETCH(QDateTime, expected);
        exec("CREATE TABLE t (d Date)");
        exec("INSERT INTO t VALUES (" + stored + ")");
        const Variant v = scalar(db(), "SELECT d FROM t");
        if (!expected.isValid()) {
            QCOMPARE(v.VarType(), vbNull);
            return;
        }
        QCOMPARE(v.VarType(), vbDate);
        // Compares only the wall-clock date and time, so differing time specs of the two QDateTime
        // values cannot matter.
        QCOMPARE(std::pair(v.toDateTime().date(), v.toDateTime().time()), std::pair(expected.date(), expected.time()));
    }

    // A number another tool stored beyond the calendar is no date: it reads as the number
    // it is, and shows so, as a text that is no date reads as the text.
    void dateColumnsBeyondTheCalendar_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // Large magnitudes show in exponent form with a capital E.
        QTest::newRow("1e300") << "1e300" << "1E+300";
        QTest::newRow("-1e300") << "-1e300" << "-1E+300";
        QTest::newRow("-1e10") << "-1e10" << "-10000000000";
        // 9e999 overflows to infinity when SQLite stores it, and it shows as inf.
        QTest::newRow("infinity") << "9e999" << "inf";
        QTest::newRow("minus infinity") << "-9e999" << "-inf";
        QTest::newRow("before 1.1.1") << "-693594" << "-693594";
        QTest::newRow("after 31.12.9999") << "2958466" << "2958466";
        // An integer stored beyond the calendar is refused as a date too, not only a real.
        QTest::newRow("whole number beyond") << "CAST(1e15 AS INTEGER)" << "1E+15";
    }
    void dateColumnsBeyondTheCalendar()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        exec("CREATE TABLE t (d Date)");
        exec("INSERT INTO t VALUES (" + stored + ")");
        const Variant v = scalar(db(), "SELECT d FROM t");
        // Only vbDate is ruled out; which numeric type comes back is left open.
        QVERIFY(v.VarType() != vbDate);
        QCOMPARE(v.toString(), shown);
    }

    void singleColumns()
    {
        exec("CREATE TABLE t (id Integer, s Single)");
        exec("INSERT INTO t VALUES (1, 0.1)");
        exec("INSERT INTO t VALUES (2, 3)");
        auto rs = db().OpenRecordset("SELECT * FROM t");
        rs->AddNew();
        rs->Fields("id").SetValue(3);
        // A third as a double; the Single column keeps it as 0.3333333f.
        rs->Fields("s").SetValue(Variant(1.0 / 3));
        rs->Update();
        // A single is stored as its seven digits read, as CSQL writes it into statements.
        const QList<double> expected{double(0.1f), 3.0, double(0.3333333f)};
        rs = db().OpenRecordset("SELECT s FROM t ORDER BY id");
        for (double e : expected) {
            const Variant v = (*rs)[0];
            QCOMPARE(v.VarType(), vbSingle);
            QCOMPARE(v.toDouble(), e);
            rs->MoveNext();
        }
        // As text, the Single shows its own digits with a decimal comma, 0,1, not the widened
        // 0,100000001.
        QCOMPARE(scalar(db(), "SELECT s FROM t WHERE id=1").toString(), QStringLiteral("0,1"));
    }

    void varTypeOfColumn_data()
    {
        QTest::addColumn<QString>("declared");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("varType");
        // The numbers are VarType codes: 3 vbLong, 2 vbInteger, 17 vbByte, 8 vbString, 5 vbDouble,
        // 4 vbSingle, 6 vbCurrency, 11 vbBoolean, 7 vbDate and 1 vbNull. Integer is 32-bit and so
        // vbLong.
        QTest::newRow("Integer is 32-bit") << "Integer" << "100000" << 3;
        QTest::newRow("Long") << "Long" << "7" << 3;
        QTest::newRow("Smallint") << "Smallint" << "7" << 2;
        QTest::newRow("Byte") << "Byte" << "200" << 17;
        QTest::newRow("VarChar") << "VarChar(10)" << "'x'" << 8;
        // Digits in a text column stay a string, so leading zeros survive.
        QTest::newRow("VarChar digits") << "VarChar(10)" << "'007'" << 8;
        QTest::newRow("Char") << "Char(5)" << "'x'" << 8;
        QTest::newRow("LongChar") << "LongChar" << "'x'" << 8;
        QTest::newRow("Double") << "Double" << "2" << 5;
        QTest::newRow("Single") << "Single" << "2" << 4;
        QTest::newRow("Currency") << "Currency" << "2.5" << 6;
        QTest::newRow("Bit") << "Bit" << "1" << 11;
        QTest::newRow("Date") << "Date" << "'2004-03-05'" << 7;
        QTest::newRow("Null") << "Integer" << "NULL" << 1;
    }
    void varTypeOfColumn()
    {
        QFETCH(QString, declared);
        QFETCH(QString, stored);
        QFETCH(int, varType);
        exec("CREATE TABLE t (c " + declared + ")");
        exec("INSERT INTO t VALUES (" + stored + ")");
        QCOMPARE(int(scalar(db(), "SELECT c FROM t").VarType()), varType);
        // SELECT * must type the column from its declaration just as naming the column does.
        QCOMPARE(int(scalar(db(), "SELECT * FROM t").VarType()), varType);
    }

    // ---------------------------------------------------------------- table definitions

    void tableDefs()
    {
        exec("CREATE TABLE T1 (b Byte, i Integer NOT NULL, s Single, f Bit, d Date, v VarChar(50), c Char(5), "
             "m LongChar)");
        dao::TableDefList &defs = db().TableDefs();
        QCOMPARE(defs.Count(), 1);
        // Lookup by name ignores case: "t1" finds T1. Index 0 returns the same object.
        dao::TableDef &t = defs["t1"];
        QCOMPARE(&defs[0], &t);
        struct Expected { const char *name; int type; int size; bool required; };
        const Expected expected[] = {
            {"b", dao::dbByte, 1, false},   {"i", dao::dbLong, 4, true},     {"s", dao::dbSingle, 4, false},
            {"f", dao::dbBoolean, 1, false}, {"d", dao::dbDate, 8, false},    {"v", dao::dbText, 50, false},
            {"c", dao::dbChar, 5, false},    {"m", dao::dbMemo, 0, false},
        };
        // The fields come back in declaration order; the loop below checks them by position.
        QCOMPARE(t.FieldCount(), int(std::size(expected)));
        for (int i = 0; i < t.FieldCount(); ++i) {
            const dao::Field f = t.Fields(i);
            QCOMPARE(f.Name(), QLatin1String(expected[i].name));
            QCOMPARE(f.Type(), expected[i].type);
            QCOMPARE(f.Required(), expected[i].required);
            // Size is checked only for the text kinds; the other entries' sizes are listed but not
            // compared.
            if (f.Type() == dao::dbText || f.Type() == dao::dbChar)
                QCOMPARE(f.Size(), expected[i].size);
        }
        // Pins the numeric values of the type constants.
        QCOMPARE(dao::dbByte, 2);
        QCOMPARE(dao::dbLong, 4);
        QCOMPARE(dao::dbText, 10);
        QCOMPARE(dao::dbChar, 18);
        QCOMPARE(dao::dbMemo, 12);
        QCOMPARE(t.Fields("V").Type(), dao::dbText);
        // Unknown names and indexes one past the end, such as 1 with one table or 8 with eight
        // fields, give 3265.
        QCOMPARE(errorOf([&] { defs["nope"]; }), 3265);
        QCOMPARE(errorOf([&] { defs[1]; }), 3265);
        QCOMPARE(errorOf([&] { t.Fields("nope"); }), 3265);
        QCOMPARE(errorOf([&] { t.Fields(8); }), 3265);
        // A field of a table definition has no value to read, so Value() gives 3000.
        QCOMPARE(errorOf([&] { t.Fields(0).Value(); }), 3000);
    }

    // The engine's own bookkeeping tables are no tables of the catalog.
    void tableDefsListOnlyOwnTables()
    {
        // AUTOINCREMENT makes SQLite add sqlite_sequence, and ANALYZE adds sqlite_stat1; neither
        // may appear in the list.
        exec("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, n Text)");
        exec("INSERT INTO t (n) VALUES ('a')");
        exec("ANALYZE");
        QStringList names;
        for (int i = 0; i < db().TableDefs().Count(); ++i)
            names << db().TableDefs()[i].Name();
        QCOMPARE(names, QStringList{"t"});
    }

    void tableDefRename()
    {
        exec("CREATE TABLE Stara (n Integer)");
        exec("INSERT INTO Stara VALUES (1)");
        // SetName renames the table in the file. The name is looked up case-insensitively.
        db().TableDefs()["stara"].SetName("Nova");
        QCOMPARE(db().TableDefs()["NOVA"].Name(), QStringLiteral("Nova"));
        // The old name is gone both from the list (3265) and from SQL, where it reads as an
        // unknown table (3078).
        QCOMPARE(errorOf([&] { db().TableDefs()["Stara"]; }), 3265);
        QCOMPARE(errorOf([&] { db().OpenRecordset("SELECT * FROM Stara"); }), 3078);
        QCOMPARE(count(db(), "Nova"), 1);
        db().TableDefs().Refresh();
        // After Refresh, the renamed table is still the only entry.
        QCOMPARE(db().TableDefs()[0].Name(), QStringLiteral("Nova"));
    }

    void tableDefsKeepPositionsAfterDrop()
    {
        for (const char *name : {"A", "B", "C"})
            exec(QStringLiteral("CREATE TABLE %1 (n Integer)").arg(QLatin1String(name)));
        dao::TableDefList &defs = db().TableDefs();
        QStringList dropped;
        // The loop indexes the list while dropping tables. This works only because the list does
        // not shrink before Refresh, so Count stays 3 and B and C are still visited.
        for (int i = 0; i < defs.Count(); ++i) {
            dropped << defs[i].Name();
            exec("DROP TABLE " + defs[i].Name());
        }
        QCOMPARE(dropped, (QStringList{"A", "B", "C"}));
        QCOMPARE(defs.Count(), 3);
        defs.Refresh();
        QCOMPARE(defs.Count(), 0);
    }

    // ---------------------------------------------------------------- what Execute refuses

    void executeRefusesSecondStatement_data()
    {
        QTest::addColumn<QString>("sql");
        // Every row has a complete first statement followed by another, or a string never closed.
        QTest::newRow("update then delete") << "UPDATE t SET a=1; DELETE FROM t";
        QTest::newRow("typed number then delete") << "UPDATE t SET a=0; delete from t";
        QTest::newRow("where then delete") << "DELETE FROM t WHERE a=0; delete from t";
        QTest::newRow("delete star then drop") << "DELETE * FROM t WHERE a=0;DROP TABLE t";
        QTest::newRow("select into then delete") << "SELECT * INTO x FROM t; DELETE FROM t";
        QTest::newRow("open string") << "UPDATE t SET a='1";
        QTest::newRow("open double-quoted string") << "UPDATE t SET a=\"1";
    }
    void executeRefusesSecondStatement()
    {
        QFETCH(QString, sql);
        exec("CREATE TABLE t (a Integer)");
        exec("INSERT INTO t VALUES (5)");
        exec("INSERT INTO t VALUES (6)");
        const auto e = failure([&] { exec(sql); });
        QVERIFY(e);
        QVERIFY(!e->Description().isEmpty());
        // Nothing of the refused text ran: the rows are still 5 and 6, and the single table count
        // shows that no SELECT INTO made x and no DROP ran.
        QCOMPARE(column(db(), "SELECT a FROM t"), (QStringList{"5", "6"}));
        db().TableDefs().Refresh();
        QCOMPARE(db().TableDefs().Count(), 1);
    }

    void executeAcceptsTrailingSemicolon()
    {
        exec("CREATE TABLE t (a Integer);");
        // Spaces and a newline after the final semicolon are accepted as well.
        exec("INSERT INTO t VALUES (1) ; ");
        exec("UPDATE t SET a=a+1;\n");
        QCOMPARE(column(db(), "SELECT a FROM t;"), QStringList{"2"});
    }

    void executeRefusesSelect()
    {
        exec("CREATE TABLE t (a Integer)");
        // Execute refuses a query, whatever its case, its leading spaces or a trailing semicolon.
        QCOMPARE(errorOf([&] { exec("SELECT * FROM t"); }), dao::err::CannotExecuteSelect);
        QCOMPARE(errorOf([&] { exec("  select a from t;"); }), dao::err::CannotExecuteSelect);
    }

    void engineErrors_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("asRecordset");
        QTest::addColumn<int>("number");
        // A part of the description the error must contain, compared without regard to case.
        QTest::addColumn<QString>("inDescription");
        QTest::newRow("unknown table") << "DELETE FROM nope" << false << 3078 << "nope";
        QTest::newRow("unknown table select") << "SELECT * FROM nope" << true << 3078 << "nope";
        QTest::newRow("unknown column") << "UPDATE t SET a='x' WHERE nope=1" << false << 3061 << "nope";
        QTest::newRow("unknown column select") << "SELECT nope FROM t" << true << 3061 << "nope";
        QTest::newRow("syntax error") << "UPDAT t SET a='x'" << false << 3075 << "syntax";
        // A truncated query reports SQLite's "incomplete" wording, under the same syntax number.
        QTest::newRow("syntax error select") << "SELECT * FROM t WHERE" << true << 3075 << "incomplete";
        QTest::newRow("cut short") << "DELETE FROM t WHERE id=" << false << 3075 << "incomplete";
        QTest::newRow("open string") << "DELETE FROM t WHERE a='x" << false << 3075 << "unrecognized";
        // Both NOT NULL violations map to 3314 and name the table.column.
        QTest::newRow("not null") << "INSERT INTO t (id, a) VALUES (2, NULL)" << false << 3314 << "NOT NULL";
        QTest::newRow("not null update") << "UPDATE t SET a=NULL" << false << 3314 << "t.a";
        // A duplicate primary key maps to 3022 and names the key column.
        QTest::newRow("duplicate key") << "INSERT INTO t (id, a) VALUES (1, 'y')" << false << 3022 << "t.id";
        QTest::newRow("second statement") << "DELETE FROM t; DELETE FROM t" << false << 3142 << "after";
    }
    void engineErrors()
    {
        QFETCH(QString, sql);
        QFETCH(bool, asRecordset);
        QFETCH(int, number);
        QFETCH(QString, inDescription);
        exec("CREATE TABLE t (id Integer PRIMARY KEY, a VarChar(10) NOT NULL)");
        exec("INSERT INTO t VALUES (1, 'x')");
        const auto e = failure([&] {
            if (asRecordset)
                db().OpenRecordset(sql);
            else
                exec(sql);
        });
        QVERIFY(e);
        QVERIFY2(e->Description().contains(inDescription, Qt::CaseInsensitive), qPrintable(e->Description()));
        QCOMPARE(e->Number(), number);
        // The error collection holds just this one error, and with the same number.
        QCOMPARE(dao::Errors().size(), 1);
        QCOMPARE(dao::Errors().first().Number(), number);
        // The failed statement left the table as it was.
        QCOMPARE(column(db(), "SELECT a FROM t"), QStringList{"x"});
    }

    // ---------------------------------------------------------------- opening files

    void openMissingFile()
    {
        QCOMPARE(errorOf([&] { m_ws->OpenDatabase(path("nope.db")); }), dao::err::FileNotFound);
        // A directory is refused as not found, like a missing file.
        QCOMPARE(errorOf([&] { m_ws->OpenDatabase(m_dir->path()); }), dao::err::FileNotFound);
        // test.db already exists from init(), so creating it again fails.
        QCOMPARE(errorOf([&] { m_ws->CreateDatabase(path()); }), dao::err::DatabaseExists);
    }

    void openFileThatIsNoDatabase_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("short text") << QByteArray("this is no database");
        QTest::newRow("empty file") << QByteArray();
        // A fixed byte pattern of 8 KiB, built the same on every run, so the row is repeatable.
        QByteArray noise(8192, '\0');
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919 + 13) % 251);
        QTest::newRow("noise") << noise;
    }
    void openFileThatIsNoDatabase()
    {
        QFETCH(QByteArray, content);
        QFile f(path("garbage.db"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        // An empty file is refused too, though SQLite itself would open a zero-length file as a
        // new database.
        QCOMPARE(errorOf([&] { m_ws->OpenDatabase(f.fileName()); }), dao::err::UnrecognizedFormat);
        // Opening must not write to the file, truncate it or grow it.
        QCOMPARE(f.size(), qint64(content.size()));  // and left as it was
    }

    void lockedDatabase()
    {
        exec("CREATE TABLE t (a Integer)");
        exec("INSERT INTO t VALUES (1)");
        // A raw SQLite connection, outside the dao layer, takes the exclusive lock.
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path()).constData(), &other), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        // Gives the error number together with whether it came within ten seconds, so waiting on
        // the lock must end in an error rather than last indefinitely.
        const auto within = [](const std::function<void()> &f) {
            QElapsedTimer timer;
            timer.start();
            const int number = errorOf(f);
            return std::make_pair(number, timer.elapsed() < 10000);
        };
        dao::Workspace ws2;
        // Opening, writing and reading each fail with 3218 while the lock is held.
        QCOMPARE(within([&] { ws2.OpenDatabase(path()); }), std::make_pair(3218, true));
        QCOMPARE(within([&] { exec("UPDATE t SET a=2"); }), std::make_pair(3218, true));
        QCOMPARE(within([&] { db().OpenRecordset("SELECT * FROM t"); }), std::make_pair(3218, true));
        // Releasing the lock lets the same database write again without reopening.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        exec("UPDATE t SET a=2");
        QCOMPARE(column(db(), "SELECT a FROM t"), QStringList{"2"});
    }

    // ---------------------------------------------------------------- transactions

    void transactionsSpanDatabases()
    {
        auto second = m_ws->CreateDatabase(path("second.db"));
        exec("CREATE TABLE t (a Integer)");
        // Two databases of one workspace, so its transaction covers both.
        second->Execute("CREATE TABLE u (b Integer)");

        m_ws->BeginTrans();
        exec("INSERT INTO t VALUES (1)");
        second->Execute("INSERT INTO u VALUES (1)");
        QCOMPARE(count(db(), "t"), 1);
        // Rolling back the workspace undoes the inserts in both files.
        m_ws->Rollback();
        QCOMPARE(count(db(), "t"), 0);
        QCOMPARE(count(*second, "u"), 0);

        m_ws->BeginTrans();
        exec("INSERT INTO t VALUES (2)");
        second->Execute("INSERT INTO u VALUES (2)");
        m_ws->CommitTrans();
        // After the commit, separate connections see one row in each file.
        QCOMPARE(countElsewhere(path(), "t"), 1);
        QCOMPARE(countElsewhere(path("second.db"), "u"), 1);
    }

    // A database opened while a transaction is open is part of it.
    void databaseOpenedInsideATransaction()
    {
        exec("CREATE TABLE t (a Integer)");
        {
            // The scope destroys the first handle before the transaction begins, so the database
            // opened below joins it fresh.
            auto other = m_ws->CreateDatabase(path("other.db"));
            other->Execute("CREATE TABLE u (b Integer)");
        }
        m_ws->BeginTrans();
        // Opened at level 1, the database joins the open transaction.
        auto other = m_ws->OpenDatabase(path("other.db"));
        m_ws->BeginTrans();
        other->Execute("INSERT INTO u VALUES (1)");
        // Committing level 2 only hands its writes to level 1.
        m_ws->CommitTrans();
        QCOMPARE(countElsewhere(path("other.db"), "u"), 0);  // the outer level holds it still
        // Rolling back level 1 takes back the insert made by the newly opened database.
        m_ws->Rollback();
        QCOMPARE(count(*other, "u"), 0);
        // Both levels are closed, so no transaction is left to commit.
        QCOMPARE(errorOf([&] { m_ws->CommitTrans(); }), dao::err::NoTransaction);
    }

    // A workspace that goes away inside a transaction takes it back, and its databases
    // write to the file again.
    void workspaceGoneInsideATransaction()
    {
        exec("CREATE TABLE t (a Integer)");
        m_ws->BeginTrans();
        exec("INSERT INTO t VALUES (1)");
        // Destroying the workspace with a transaction open rolls it back. The database stays
        // usable on its own.
        m_ws.reset();
        QCOMPARE(count(db(), "t"), 0);
        // With no transaction left, this write goes straight to the file.
        exec("INSERT INTO t VALUES (2)");
        QCOMPARE(countElsewhere(path(), "t"), 1);
    }

    void nestedTransactions()
    {
        exec("CREATE TABLE t (a Integer)");
        m_ws->BeginTrans();
        exec("INSERT INTO t VALUES (1)");
        m_ws->BeginTrans();
        exec("INSERT INTO t VALUES (2)");
        // Rolling back level 2 takes back only the insert of 2.
        m_ws->Rollback();
        m_ws->BeginTrans();
        exec("INSERT INTO t VALUES (3)");
        // Committing the new level 2 hands the insert of 3 up to level 1.
        m_ws->CommitTrans();
        QCOMPARE(countElsewhere(path(), "t"), 0);  // nothing reaches the file before the outer commit
        m_ws->CommitTrans();
        // 1 and 3 survive: 2 was rolled back at its own level.
        QCOMPARE(column(db(), "SELECT a FROM t ORDER BY a"), (QStringList{"1", "3"}));
        QCOMPARE(countElsewhere(path(), "t"), 2);
    }

    void transactionEndWithoutBegin()
    {
        QCOMPARE(errorOf([&] { m_ws->CommitTrans(); }), dao::err::NoTransaction);
        QCOMPARE(errorOf([&] { m_ws->Rollback(); }), dao::err::NoTransaction);
        m_ws->BeginTrans();
        // After a matched begin and commit, a further commit has nothing to end.
        m_ws->CommitTrans();
        QCOMPARE(errorOf([&] { m_ws->CommitTrans(); }), dao::err::NoTransaction);
    }

    void failedStatementThenRollback()
    {
        auto second = m_ws->CreateDatabase(path("second.db"));
        exec("CREATE TABLE t (id Integer PRIMARY KEY, a VarChar(10) NOT NULL)");
        second->Execute("CREATE TABLE u (b Integer)");
        m_ws->BeginTrans();
        exec("INSERT INTO t VALUES (1, 'x')");
        second->Execute("INSERT INTO u VALUES (1)");
        // Both failures leave the transaction open: the workspace still rolls back the earlier
        // inserts below.
        QCOMPARE(errorOf([&] { exec("INSERT INTO t VALUES (1, 'y')"); }), 3022);
        QCOMPARE(errorOf([&] { exec("INSERT INTO t SELECT 2, NULL"); }), 3314);
        m_ws->Rollback();
        QCOMPARE(count(db(), "t"), 0);
        QCOMPARE(count(*second, "u"), 0);
        // The file never received the rolled-back rows.
        QCOMPARE(countElsewhere(path(), "t"), 0);
        exec("INSERT INTO t VALUES (1, 'z')");  // and the file takes writes again
        QCOMPARE(countElsewhere(path(), "t"), 1);
    }

    // The transaction as a scope: left by an error it takes its writes back, nested in
    // another only its own; kept by Commit, it reaches the file; either way the workspace
    // is left with no transaction of it open.
    void transactionScope()
    {
        exec("CREATE TABLE t (a Integer)");
        QCOMPARE(errorOf([&] {
                     // A Transaction begins a level when constructed, and its destructor rolls
                     // back unless Commit ran. An exception thrown before Commit therefore undoes
                     // the insert of 1.
                     dao::Transaction trans(*m_ws);
                     exec("INSERT INTO t VALUES (1)");
                     exec("INSERT INTO nowhere VALUES (1)");
                     trans.Commit();
                 }),
                 dao::err::TableNotFound);
        QCOMPARE(count(db(), "t"), 0);
        // The scope's level ended with it, so none is open.
        QCOMPARE(errorOf([&] { m_ws->Rollback(); }), dao::err::NoTransaction);

        {
            dao::Transaction outer(*m_ws);
            exec("INSERT INTO t VALUES (1)");
            {
                // An inner scope left without Commit undoes only its own insert of 2.
                dao::Transaction inner(*m_ws);
                exec("INSERT INTO t VALUES (2)");
            }
            {
                dao::Transaction inner(*m_ws);
                exec("INSERT INTO t VALUES (3)");
                inner.Commit();
            }
            // The inner commit reached only the outer level, not the file.
            QCOMPARE(countElsewhere(path(), "t"), 0);
            outer.Commit();
        }
        QCOMPARE(column(db(), "SELECT a FROM t ORDER BY a"), (QStringList{"1", "3"}));
        QCOMPARE(countElsewhere(path(), "t"), 2);
        QCOMPARE(errorOf([&] { m_ws->CommitTrans(); }), dao::err::NoTransaction);

        dao::Transaction early(*m_ws);
        exec("INSERT INTO t VALUES (4)");
        // Rollback returns true when it took writes back. A second call finds nothing to undo and
        // returns false.
        QVERIFY(early.Rollback());
        QVERIFY(!early.Rollback());
        // Only 1 and 3 remain; 4 was taken back.
        QCOMPARE(count(db(), "t"), 2);
        QCOMPARE(errorOf([&] { m_ws->Rollback(); }), dao::err::NoTransaction);

        // A scope left without a commit tells that its writes were taken back.
        bool undone = true;
        {
            // The flag is set false when the scope begins and true when its destructor rolls back.
            dao::Transaction left(*m_ws, &undone);
            QVERIFY(!undone);
            exec("INSERT INTO t VALUES (5)");
        }
        QVERIFY(undone);
        QCOMPARE(count(db(), "t"), 2);
    }

    // A full disk makes the engine end the transaction by itself: the rollback then finds
    // none, yet the full disk stays the error reported, and the workspace begins anew.
    void transactionEndedByTheEngine()
    {
        exec("CREATE TABLE t (a LongChar)");
        exec("PRAGMA max_page_count=1");  // the file may grow no further
        // hex of 20000 random bytes is a 40000-character text, too big for a file held to one
        // page.
        const QString big = QStringLiteral("INSERT INTO t VALUES (hex(randomblob(20000)))");
        {
            dao::Transaction trans(*m_ws);
            QVERIFY(failure([&] { exec(big); }));
            // SQLite already ended the transaction after the failure, so the scope has nothing
            // left to roll back.
            QVERIFY(!trans.Rollback());
        }
        bool undone = true;
        {
            dao::Transaction trans(*m_ws, &undone);
            QVERIFY(failure([&] { exec(big); }));
        }
        QVERIFY(!undone);  // no rollback of the scope's own took the writes back
        const std::optional<VbError> e = failure([&] {
            dao::Transaction trans(*m_ws);
            exec("INSERT INTO t VALUES ('x')");
            exec(big);
            trans.Commit();
        });
        QVERIFY(e);
        // SQLite's own message for a full database is passed through unchanged.
        QCOMPARE(e->Description(), QStringLiteral("database or disk is full"));
        QCOMPARE(errorOf([&] { m_ws->Rollback(); }), dao::err::NoTransaction);
        // The insert of 'x' went too, since the engine took back the whole transaction.
        QCOMPARE(count(db(), "t"), 0);

        // With the limit raised, the next transaction can write and commit.
        exec("PRAGMA max_page_count=1000000");
        dao::Transaction trans(*m_ws);
        exec(big);
        trans.Commit();
        QCOMPARE(countElsewhere(path(), "t"), 1);
    }

    // A commit the engine refuses while another connection reads: the error is the lock,
    // and the transaction is over in the engine too: its writes are not in the file, the
    // file is not held against the others, and the next transaction reaches the file.
    void refusedCommit()
    {
        exec("CREATE TABLE t (a Integer)");
        exec("INSERT INTO t VALUES (0)");
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path()).constData(), &other), SQLITE_OK);
        // The other connection opens a transaction and reads, holding a shared lock, so a commit
        // here cannot take the write lock.
        QCOMPARE(sqlite3_exec(other, "BEGIN; SELECT * FROM t;", nullptr, nullptr, nullptr), SQLITE_OK);
        {
            dao::Transaction trans(*m_ws);
            exec("INSERT INTO t VALUES (1)");
            // The refused commit reports Locked; the scope then ends without Commit.
            QCOMPARE(errorOf([&] { trans.Commit(); }), dao::err::Locked);
        }
        QCOMPARE(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        // The other connection can write afterwards, so this connection no longer holds any lock.
        QCOMPARE(sqlite3_exec(other, "INSERT INTO t VALUES (5)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        // 0 and 5 are there but not 1: the refused transaction's write is gone.
        QCOMPARE(column(db(), "SELECT a FROM t ORDER BY a"), (QStringList{"0", "5"}));
        dao::Transaction trans(*m_ws);
        exec("INSERT INTO t VALUES (2)");
        trans.Commit();
        // The next transaction reaches the file: 0, 5 and 2.
        QCOMPARE(countElsewhere(path(), "t"), 3);
    }

    // Another connection holds a write for a second: a transaction waits for it, whether
    // it writes at once or reads first (the engine would refuse a reader's later write at
    // once, without waiting), and nested ones too. What it reads is the other's write, so
    // that what it writes on that ground loses nothing.
    void transactionWaitsForAnotherWrite_data()
    {
        QTest::addColumn<bool>("readFirst");
        QTest::addColumn<bool>("nested");
        QTest::newRow("writes at once") << false << false;
        QTest::newRow("reads, then writes") << true << false;
        QTest::newRow("the outer reads, a nested one writes") << true << true;
    }
    void transactionWaitsForAnotherWrite()
    {
        QFETCH(bool, readFirst);
        QFETCH(bool, nested);
        exec("CREATE TABLE t (a Integer)");
        exec("INSERT INTO t VALUES (0)");
        // The last argument is the hold time the comment above gives as a second.
        testsupport::HeldWrite other(path(), QStringLiteral("UPDATE t SET a = a + 1"), 1000);
        QVERIFY(other.Held());
        const std::optional<VbError> e = failure([&] {
            dao::Transaction trans(*m_ws);
            // When not reading first, seen is fixed at 1, the value the other write leaves. The
            // same expected rows thus cover every case.
            const long seen = readFirst ? scalar(db(), "SELECT max(a) FROM t").toLong() : 1;
            const auto write = [&] { exec(QStringLiteral("INSERT INTO t VALUES (%1)").arg(seen + 10)); };
            if (nested) {
                dao::Transaction inner(*m_ws);
                write();
                inner.Commit();
            } else {
                write();
            }
            trans.Commit();
        });
        QVERIFY2(!e, e ? qPrintable(e->Description()) : "");
        QVERIFY(!other.Join());
        // 1 is the other connection's update of 0, and 11 is seen+10, so the transaction read the
        // value after the other write.
        QCOMPARE(column(db(), "SELECT a FROM t ORDER BY a"), (QStringList{"1", "11"}));
        QCOMPARE(countElsewhere(path(), "t"), 2);
    }

    // ---------------------------------------------------------------- recordsets

    // An unfinished read must not hold a later write back from the file.
    void openRecordsetDoesNotHoldBackExecute()
    {
        exec("CREATE TABLE t (id Integer, v Integer)");
        // One transaction around 1000 inserts.
        m_ws->BeginTrans();
        for (int i = 0; i < 1000; ++i)
            exec(QStringLiteral("INSERT INTO t VALUES (%1, 0)").arg(i));
        m_ws->CommitTrans();
        auto rs = db().OpenRecordset("SELECT * FROM t ORDER BY id");
        // The recordset is left part-way, on its first row, with its query not finished.
        QCOMPARE((*rs)["id"], Variant(0));
        exec("UPDATE t SET v=1");
        // The UPDATE ran in full while the read was open.
        QCOMPARE(db().RecordsAffected(), 1000L);
        {
            dao::Workspace other;
            auto db2 = other.OpenDatabase(path());
            QCOMPARE(count(*db2, "t WHERE v=1"), 1000);
            // Another connection can read and write the file at this point.
            db2->Execute("UPDATE t SET v=2 WHERE id=999");  // and the file is free for others
        }
        int rows = 0;
        // The recordset still walks all 1000 rows in order after the writes.
        for (; !rs->Eof(); rs->MoveNext()) {
            QCOMPARE((*rs)["id"], Variant(rows));
            ++rows;
        }
        QCOMPARE(rows, 1000);
    }

    void emptyRecordset()
    {
        exec("CREATE TABLE t (a Integer)");
        auto rs = db().OpenRecordset("SELECT * FROM t");
        QVERIFY(rs->Eof());
        QVERIFY(rs->Bof());
        // An empty recordset is at Eof and Bof at once, and RecordCount is 0.
        QCOMPARE(rs->RecordCount(), 0);
        QCOMPARE(errorOf([&] { (*rs)[0]; }), dao::err::NoCurrentRecord);
        QCOMPARE(errorOf([&] { rs->MoveNext(); }), dao::err::NoCurrentRecord);
        QCOMPARE(errorOf([&] { rs->MoveFirst(); }), dao::err::NoCurrentRecord);
        QCOMPARE(errorOf([&] { rs->MoveLast(); }), dao::err::NoCurrentRecord);
        QCOMPARE(errorOf([&] { rs->Edit(); }), dao::err::NoCurrentRecord);
        QCOMPARE(errorOf([&] { rs->Delete(); }), dao::err::NoCurrentRecord);
    }

    void navigation()
    {
        exec("CREATE TABLE t (Id Integer, Name VarChar(10))");
        for (int i = 1; i <= 5; ++i)
            exec(QStringLiteral("INSERT INTO t VALUES (%1, 'n%1')").arg(i));
        auto rs = db().OpenRecordset("SELECT * FROM t ORDER BY Id");
        QVERIFY(!rs->Eof());
        QVERIFY(!rs->Bof());
        // RecordCount counts the rows reached so far: 1 just after opening, 5 after MoveLast.
        QCOMPARE(rs->RecordCount(), 1);
        QCOMPARE(rs->FieldCount(), 2);  // the row id the layer reads along is no field
        QCOMPARE(rs->Fields(0).Name(), QStringLiteral("Id"));
        QCOMPARE((*rs)["id"], Variant(1));
        // Field names match regardless of case.
        QCOMPARE(rs->Fields("NAME").Value(), Variant("n1"));
        QCOMPARE((*rs)[1], Variant("n1"));
        rs->MoveNext();
        QCOMPARE((*rs)[0], Variant(2));
        rs->MovePrevious();
        QCOMPARE((*rs)[0], Variant(1));
        rs->MovePrevious();
        // MovePrevious from the first record goes to Bof, not an error; a second step from Bof is
        // one.
        QVERIFY(rs->Bof());
        QVERIFY(!rs->Eof());
        QCOMPARE(errorOf([&] { (*rs)[0]; }), dao::err::NoCurrentRecord);
        QCOMPARE(errorOf([&] { rs->MovePrevious(); }), dao::err::NoCurrentRecord);
        // MoveNext from Bof lands on the first record.
        rs->MoveNext();
        QCOMPARE((*rs)[0], Variant(1));
        rs->MoveLast();
        QCOMPARE((*rs)[0], Variant(5));
        QCOMPARE(rs->RecordCount(), 5);
        rs->MoveNext();
        QVERIFY(rs->Eof());
        QCOMPARE(errorOf([&] { (*rs)["Id"]; }), dao::err::NoCurrentRecord);
        QCOMPARE(errorOf([&] { rs->MoveNext(); }), dao::err::NoCurrentRecord);
        // MovePrevious from Eof lands on the last record.
        rs->MovePrevious();
        QCOMPARE((*rs)[0], Variant(5));
        rs->MoveFirst();
        QCOMPARE((*rs)[0], Variant(1));
        QCOMPARE(errorOf([&] { (*rs)["nope"]; }), dao::err::ItemNotFound);
        QCOMPARE(errorOf([&] { rs->Fields("nope"); }), dao::err::ItemNotFound);
        QCOMPARE(errorOf([&] { rs->Fields(2); }), dao::err::ItemNotFound);
        // A negative index is not found, like a name that does not exist.
        QCOMPARE(errorOf([&] { (*rs)[-1]; }), dao::err::ItemNotFound);
    }

    void addNewEditUpdateDelete()
    {
        exec("CREATE TABLE t (id Integer, n VarChar(20), d Date)");
        exec("INSERT INTO t VALUES (1, 'twin', NULL)");
        // Two identical rows, which only their row ids tell apart.
        exec("INSERT INTO t VALUES (1, 'twin', NULL)");
        exec("INSERT INTO t VALUES (2, 'last', NULL)");
        auto rs = db().OpenRecordset("SELECT * FROM t");
        QVERIFY(rs->Updatable());
        QCOMPARE(errorOf([&] { rs->Update(); }), dao::err::UpdateWithoutEdit);
        // SetValue outside Edit or AddNew fails the same way as Update does.
        QCOMPARE(errorOf([&] { rs->Fields("n").SetValue("x"); }), dao::err::UpdateWithoutEdit);

        rs->Edit();
        rs->Fields("n").SetValue("changed");
        // The edit buffer shows the new value before Update.
        QCOMPARE((*rs)["n"], Variant("changed"));
        rs->Update();
        QCOMPARE((*rs)["n"], Variant("changed"));
        // ORDER BY id, n puts changed before twin.
        QCOMPARE(column(db(), "SELECT n FROM t ORDER BY id, n"), (QStringList{"changed", "twin", "last"}));

        rs->Edit();
        rs->Fields("n").SetValue("cancelled");
        // CancelUpdate drops the buffer, and the record shows its stored value again.
        rs->CancelUpdate();
        QCOMPARE((*rs)["n"], Variant("changed"));

        const QDateTime when(QDate(2004, 3, 5), QTime(10, 20, 30));
        rs->AddNew();
        rs->Fields("id").SetValue(3);
        rs->Fields("n").SetValue("new");
        rs->Fields("d").SetValue(when);
        QCOMPARE((*rs)["d"], Variant(when));
        rs->Update();
        // column() shows a Date in d.m.yyyy form, while the file holds it in ISO form, as the next
        // WHERE proves.
        QCOMPARE(column(db(), "SELECT d FROM t WHERE id=3"), QStringList{"5.3.2004 10:20:30"});
        QCOMPARE(column(db(), "SELECT n FROM t WHERE d='2004-03-05 10:20:30'"), QStringList{"new"});

        rs->MoveFirst();
        rs->MoveNext();  // the second twin
        QCOMPARE((*rs)["n"], Variant("twin"));
        rs->Delete();
        // The current record stays deleted until the recordset moves: reading it or editing it
        // fails.
        QCOMPARE(errorOf([&] { (*rs)["n"]; }), dao::err::RecordDeleted);
        QCOMPARE(errorOf([&] { rs->Edit(); }), dao::err::RecordDeleted);
        QCOMPARE(column(db(), "SELECT n FROM t ORDER BY id, n"), (QStringList{"changed", "last", "new"}));
        rs->MoveNext();
        QCOMPARE((*rs)["n"], Variant("last"));
        rs->MovePrevious();  // steps over the deleted record
        QCOMPARE((*rs)["n"], Variant("changed"));
        // MoveLast lands on 'last': the row added by AddNew is not among the recordset's rows, as
        // the final list (changed, new) shows. MovePrevious then skips the deleted twin.
        rs->MoveLast();
        rs->Delete();
        rs->MovePrevious();
        QCOMPARE((*rs)["n"], Variant("changed"));
        QCOMPARE(column(db(), "SELECT n FROM t ORDER BY id, n"), (QStringList{"changed", "new"}));
    }

    // A long read keeps every row it passed, whatever their number and the size of their
    // texts: walked both ways, edited, deleted, and read forward only.
    void manyRowsAndLongTexts_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("dynaset") << int(dao::dbOpenDynaset);
        QTest::newRow("snapshot") << int(dao::dbOpenSnapshot);
        QTest::newRow("forward only") << int(dao::dbOpenForwardOnly);
    }
    void manyRowsAndLongTexts()
    {
        QFETCH(int, type);
        constexpr int rows = 3000;
        // Lengths that fill a chunk exactly, overrun it, and dwarf it; empty texts and nulls.
        const auto textOf = [](int i) -> QString {
            if (i % 97 == 0)
                return QString(200000 + i, QChar(u'ž'));
            if (i % 13 == 0)
                return QString();
            return QStringLiteral("řádek %1 ").arg(i).repeated(1 + i % 40);
        };
        exec("CREATE TABLE t (id Integer, n LongChar, x Double)");
        {
            // One transaction around the 3000 inserts.
            dao::Transaction trans(*m_ws);
            for (int i = 0; i < rows; ++i)
                exec(QStringLiteral("INSERT INTO t VALUES (%1, %2, %3)")
                         .arg(i)
                         .arg(i % 11 == 0 ? QStringLiteral("NULL") : QLatin1Char('\'') + textOf(i) + QLatin1Char('\''))
                         .arg(i * 0.5));
            trans.Commit();
        }
        // The same rule as the insert: a multiple of 11 expects Null.
        const auto expected = [&](int i) { return i % 11 == 0 ? Variant::Null() : Variant(textOf(i)); };
        auto rs = db().OpenRecordset("SELECT * FROM t ORDER BY id", type);
        for (int i = 0; i < rows; ++i, rs->MoveNext()) {
            QVERIFY(!rs->Eof());
            QCOMPARE((*rs)[0], Variant(i));
            QCOMPARE((*rs)[1], expected(i));
            QCOMPARE((*rs)[2], Variant(i * 0.5));
        }
        QVERIFY(rs->Eof());
        // A forward-only recordset is checked for one pass only.
        if (type == dao::dbOpenForwardOnly)
            return;
        // After walking to the end, RecordCount is the full 3000.
        QCOMPARE(rs->RecordCount(), rows);
        for (int i = rows - 1; i >= 0; --i) {
            rs->MovePrevious();
            QCOMPARE((*rs)[0], Variant(i));
            QCOMPARE((*rs)[1], expected(i));
        }
        if (type != dao::dbOpenDynaset)
            return;
        rs->MoveLast();
        // From 2999, 1498 steps back land on row 1501.
        for (int i = rows - 1; i > 1501; --i)  // to row 1501
            rs->MovePrevious();
        const QString edited = QString(150000, QChar(u'č'));
        rs->Edit();
        rs->Fields("n").SetValue(edited);
        rs->Update();
        // MoveNext lands on 1502, which is then deleted.
        rs->MoveNext();
        rs->Delete();
        rs->MoveFirst();
        for (int i = 0; i < rows; ++i, rs->MoveNext()) {
            // Skipping 1502 keeps i aligned with the recordset, whose MoveNext steps over the
            // deleted row.
            if (i == 1502)
                ++i;  // the deleted row is stepped over
            QCOMPARE((*rs)[0], Variant(i));
            QCOMPARE((*rs)[1], i == 1501 ? Variant(edited) : expected(i));
        }
        QCOMPARE(column(db(), "SELECT count(*) FROM t WHERE id=1502"), QStringList{"0"});
        // The edited text reached the file at its full length.
        QCOMPARE(column(db(), "SELECT length(n) FROM t WHERE id=1501"), QStringList{"150000"});
    }

    // The current record as the engine holds each value, for a reader that writes the
    // texts itself: the same on a connection for one thread only; none past the end.
    void storedValues()
    {
        createDefinice();
        // Popis gets a blob, so one value is stored as bytes, not text.
        exec("INSERT INTO Definice (id, Nazev, Popis) VALUES (8, 'blob', x'00ff41')");
        // Closes the created database, so each pass opens its own connection with the flags given.
        m_db.reset();
        for (const bool oneThread : {false, true}) {
            // The last argument chooses the connection for one thread only.
            auto db = m_ws->OpenDatabase(path(), false, false, QString(), oneThread);
            auto rs = db->OpenRecordset("SELECT id, Nazev, Cena, Datum, Popis FROM Definice WHERE id IN (1, 3, 5, 8) ORDER BY id",
                                        dao::dbOpenForwardOnly);
            QStringList rows;
            std::vector<dao::Recordset::Stored> values;
            for (; !rs->Eof(); rs->MoveNext()) {
                // Fills values with the current record's values as SQLite stores them, one per
                // column.
                rs->StoredValues(values);
                QStringList cells;
                for (const dao::Recordset::Stored &v : values) {
                    switch (v.storage) {
                    case dao::Recordset::StoredInteger: cells << QStringLiteral("i:%1").arg(v.integer); break;
                    case dao::Recordset::StoredReal: cells << QStringLiteral("r:%1").arg(v.real); break;
                    // A text cell shows the hex of its raw bytes, so UTF-8 and blob contents
                    // compare exactly.
                    case dao::Recordset::StoredText: cells << QStringLiteral("t:") + QString::fromLatin1(v.text.toByteArray().toHex()); break;
                    default: cells << QStringLiteral("null");
                    }
                }
                rows << cells.join(QLatin1Char(' '));
            }
            // The storage kind is SQLite's, not the column's: Cena 2 comes back as an integer in a
            // Single column, an empty Popis as a text with no bytes, and the blob reports the text
            // kind.
            QCOMPARE(rows, (QStringList{
                "i:1 t:6976616e r:1.5 t:323030342d30332d30352031303a32303a3330 t:78",
                "i:3 t:7ac3a16d656b i:2 null t:7a",
                "i:5 t:c48d616a i:4 t: null",
                "i:8 t:626c6f62 null null t:00ff41",
            }));
            // After the loop the recordset is at Eof, so there is no record to read.
            QCOMPARE(errorOf([&] { rs->StoredValues(values); }), dao::err::NoCurrentRecord);
        }
    }

    // Edit and Delete find their row by its row id, never by its values.
    void changesReachOnlyTheirRow()
    {
        exec("CREATE TABLE t (id Integer, n VarChar(20))");
        for (const char *row : {"1, 'twin'", "1, 'twin'", "2, 'a'", "3, 'b'", "3, 'b'"})
            exec(QStringLiteral("INSERT INTO t VALUES (%1)").arg(QLatin1String(row)));
        auto rs = db().OpenRecordset("SELECT * FROM t ORDER BY id");
        // The cursor is now on the second twin.
        rs->MoveNext();
        rs->Edit();
        rs->Fields("n").SetValue("second");
        rs->Update();
        rs->MoveNext();
        rs->MoveNext();
        // Two further moves reach the first 'b' row.
        rs->Edit();
        rs->Fields(1).SetValue("B");
        rs->Update();
        // Moves on to the second 'b' row before deleting it.
        rs->MoveNext();
        rs->Delete();
        // Ordered by row id: the first twin is unchanged, the first 'b' became 'B', and the second
        // 'b' is gone.
        QCOMPARE(column(db(), "SELECT n FROM t ORDER BY _rowid_"), (QStringList{"twin", "second", "a", "B"}));
    }

    void notUpdatable_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("type");
        // A join, an aggregate, DISTINCT, UNION or a computed column gives rows that no single
        // table row stands behind.
        QTest::newRow("join") << "SELECT a.id, b.n FROM a INNER JOIN b ON a.id=b.id" << int(dao::dbOpenDynaset);
        QTest::newRow("join one side") << "SELECT a.* FROM a, b WHERE a.id=b.id" << int(dao::dbOpenDynaset);
        QTest::newRow("count") << "SELECT count(*) FROM a" << int(dao::dbOpenDynaset);
        QTest::newRow("group by") << "SELECT n FROM a GROUP BY n" << int(dao::dbOpenDynaset);
        // GROUP BY is recognised in lower case and with two spaces.
        QTest::newRow("group by lower case") << "select n from a where id>0 group  by n" << int(dao::dbOpenDynaset);
        QTest::newRow("distinct") << "SELECT DISTINCT n FROM a" << int(dao::dbOpenDynaset);
        QTest::newRow("union") << "SELECT n FROM a UNION SELECT n FROM b" << int(dao::dbOpenDynaset);
        QTest::newRow("expression") << "SELECT id + 1 FROM a" << int(dao::dbOpenDynaset);
        // A snapshot is read-only even over a plain table.
        QTest::newRow("snapshot") << "SELECT * FROM a" << int(dao::dbOpenSnapshot);
    }
    void notUpdatable()
    {
        QFETCH(QString, sql);
        QFETCH(int, type);
        exec("CREATE TABLE a (id Integer, n VarChar(10))");
        exec("CREATE TABLE b (id Integer, n VarChar(10))");
        exec("INSERT INTO a VALUES (1, 'x')");
        exec("INSERT INTO a VALUES (2, 'x')");
        exec("INSERT INTO b VALUES (1, 'y')");
        auto rs = db().OpenRecordset(sql, type);
        QVERIFY(!rs->Eof());
        QVERIFY(!rs->Updatable());
        QCOMPARE(errorOf([&] { rs->Edit(); }), dao::err::ReadOnly);
        QCOMPARE(errorOf([&] { rs->AddNew(); }), dao::err::ReadOnly);
        QCOMPARE(errorOf([&] { rs->Delete(); }), dao::err::ReadOnly);
        // None of the refused changes reached the table.
        QCOMPARE(column(db(), "SELECT n FROM a"), (QStringList{"x", "x"}));
    }

    void groupedSubqueryStaysUpdatable()
    {
        exec("CREATE TABLE a (id Integer, n VarChar(10))");
        exec("INSERT INTO a VALUES (1, 'x')");
        // A GROUP BY inside a subquery, or inside a string literal, does not make the outer query
        // read-only.
        auto rs = db().OpenRecordset("SELECT * FROM a WHERE n IN (SELECT n FROM a GROUP BY n) AND n <> 'group by'");
        QVERIFY(rs->Updatable());
    }

    // A change through the recordset reaches its row, or says it could not.
    void editAfterTheKeyChanged()
    {
        exec("CREATE TABLE k (Inter Integer NOT NULL, Nazev VarChar(20), CONSTRAINT k_PK PRIMARY KEY (Inter))");
        exec("INSERT INTO k VALUES (1, 'a')");
        exec("INSERT INTO k VALUES (2, 'b')");
        auto rs = db().OpenRecordset("SELECT * FROM k ORDER BY Inter");
        rs->Edit();
        // Changing the primary key does not lose the row: the next Edit still finds it.
        rs->Fields("Inter").SetValue(10);
        rs->Update();
        rs->Edit();
        rs->Fields("Nazev").SetValue(QStringLiteral("changed"));
        rs->Update();
        QCOMPARE(scalar(db(), "SELECT Nazev FROM k WHERE Inter=10").toString(), QStringLiteral("changed"));

        rs->MoveNext();
        // The row is deleted behind the recordset's back, through Execute.
        exec("DELETE FROM k WHERE Inter=2");
        rs->Edit();
        rs->Fields("Nazev").SetValue(QStringLiteral("lost"));
        // The edit fails at Update with RecordDeleted, not silently.
        QCOMPARE(errorOf([&] { rs->Update(); }), dao::err::RecordDeleted);
    }

    void valuesTakeTheColumnType()
    {
        exec("CREATE TABLE v (id Integer, d Double, dt Date, b Bit, n Integer, c VarChar(10))");
        exec("INSERT INTO v (id) VALUES (1)");
        auto rs = db().OpenRecordset("SELECT * FROM v");
        rs->Edit();
        // Each SetValue converts to the column's type: '1,5' becomes 1.5, '1.2.2020' a date,
        // 'True' 1, an empty text Null, and 12 a text.
        rs->Fields("d").SetValue(QStringLiteral("1,5"));
        rs->Fields("dt").SetValue(QStringLiteral("1.2.2020"));
        rs->Fields("b").SetValue(QStringLiteral("True"));
        rs->Fields("n").SetValue(QStringLiteral(""));
        rs->Fields("c").SetValue(12);
        rs->Update();
        QCOMPARE(scalar(db(), "SELECT sum(d) FROM v").toDouble(), 1.5);
        QCOMPARE(scalar(db(), "SELECT count(*) FROM v WHERE dt >= '2020-02-01 00:00:00'").toLong(), 1);
        QCOMPARE(scalar(db(), "SELECT count(*) FROM v WHERE b = 1").toLong(), 1);
        QVERIFY(scalar(db(), "SELECT n FROM v").IsNull());
        QCOMPARE(scalar(db(), "SELECT typeof(c) FROM v").toString(), QStringLiteral("text"));
        rs->Edit();
        rs->Fields("n").SetValue(QStringLiteral("abc"));
        // A text that does not convert fails at Update, not at SetValue.
        QCOMPARE(errorOf([&] { rs->Update(); }), dao::err::ConversionError);
    }

    void closeEndsRecordsets()
    {
        exec("CREATE TABLE t (a Integer)");
        exec("INSERT INTO t VALUES (1)");
        exec("INSERT INTO t VALUES (2)");
        auto rs = db().OpenRecordset("SELECT * FROM t");
        // The second recordset has read to its last row, so fully read recordsets are covered as
        // well.
        auto read = db().OpenRecordset("SELECT * FROM t");
        read->MoveLast();
        // A table definition taken before Close becomes invalid with it.
        dao::TableDef &def = db().TableDefs()["t"];
        db().Close();
        QVERIFY(!db().IsOpen());
        for (dao::Recordset *r : {rs.get(), read.get()}) {
            QCOMPARE(errorOf([&] { (*r)[0]; }), dao::err::ObjectInvalid);
            QCOMPARE(errorOf([&] { r->MoveNext(); }), dao::err::ObjectInvalid);
            QCOMPARE(errorOf([&] { r->MoveFirst(); }), dao::err::ObjectInvalid);
            QCOMPARE(errorOf([&] { r->Fields(0); }), dao::err::ObjectInvalid);
            QCOMPARE(errorOf([&] { r->Edit(); }), dao::err::ObjectInvalid);
            QCOMPARE(errorOf([&] { r->AddNew(); }), dao::err::ObjectInvalid);
        }
        QCOMPARE(errorOf([&] { exec("DELETE FROM t"); }), dao::err::ObjectInvalid);
        QCOMPARE(errorOf([&] { db().OpenRecordset("SELECT * FROM t"); }), dao::err::ObjectInvalid);
        QCOMPARE(errorOf([&] { def.SetName("u"); }), dao::err::ObjectInvalid);
        rs->Close();
        rs.reset();
        db().Close();  // twice is harmless
        // The rows committed before Close are still in the file.
        QCOMPARE(countElsewhere(path(), "t"), 2);
    }

    void tableDefsSurviveRefresh()
    {
        exec("CREATE TABLE a (x Integer)");
        exec("CREATE TABLE b (y Integer)");
        // References to table definitions are held across Refresh.
        dao::TableDef &a = db().TableDefs()["a"];
        dao::TableDef &b = db().TableDefs()["b"];
        dao::Field x = a.Fields("x");
        exec("DROP TABLE b");
        exec("CREATE TABLE c (z Integer)");
        db().TableDefs().Refresh();
        // A table that survives Refresh keeps the same object, so held references stay valid.
        QCOMPARE(&db().TableDefs()["a"], &a);
        QCOMPARE(x.Name(), QStringLiteral("x"));
        // A dropped table's definition keeps its name, but changing it fails.
        QCOMPARE(b.Name(), QStringLiteral("b"));
        QCOMPARE(errorOf([&] { b.SetName("bb"); }), dao::err::ObjectInvalid);
        // After Refresh the list holds a and c.
        QCOMPARE(db().TableDefs().Count(), 2);
    }

    void textTypesKeepTexts()
    {
        // Memo, String(n) and Note are accepted as type names.
        exec("CREATE TABLE m (a Memo, b String(10), c Note, d VarChar(5))");
        exec("INSERT INTO m VALUES ('007', '1e3', '0123', '08')");
        auto rs = db().OpenRecordset("SELECT * FROM m");
        // Texts that look like numbers keep their exact form.
        QCOMPARE((*rs)[0].toString(), QStringLiteral("007"));
        QCOMPARE((*rs)[1].toString(), QStringLiteral("1e3"));
        QCOMPARE((*rs)[2].toString(), QStringLiteral("0123"));
        QCOMPARE((*rs)[3].toString(), QStringLiteral("08"));
        dao::TableDef &m = db().TableDefs()["m"];
        QCOMPARE(m.Fields("a").Type(), int(dao::dbMemo));
        QCOMPARE(m.Fields("b").Type(), int(dao::dbText));
        QCOMPARE(m.Fields("b").Size(), 10);
    }

    void bareTableName()
    {
        exec("CREATE TABLE Sekce (Sekce Byte, Nazev VarChar(30))");
        exec("INSERT INTO Sekce VALUES (1, 'Knihy')");
        // A bare table name opens that table, and the recordset is updatable.
        auto rs = db().OpenRecordset("Sekce");
        QCOMPARE((*rs)["nazev"].toString(), QStringLiteral("Knihy"));
        QVERIFY(rs->Updatable());
        // Text after the table name is refused as a syntax error, and nothing of it runs.
        QCOMPARE(errorOf([&] { db().OpenRecordset("Sekce; DROP TABLE Sekce"); }), dao::err::SyntaxError);
    }

    void closingTheWorkspaceClosesItsDatabases()
    {
        exec("CREATE TABLE t (a Integer)");
        m_ws->Close();
        // Closing the workspace closes the databases it opened.
        QVERIFY(!db().IsOpen());
        QCOMPARE(errorOf([&] { exec("INSERT INTO t VALUES (1)"); }), dao::err::ObjectInvalid);
    }

    void recordsetOutlivesItsDatabase()
    {
        exec("CREATE TABLE t (a Integer)");
        exec("INSERT INTO t VALUES (1)");
        exec("INSERT INTO t VALUES (2)");
        auto rs = db().OpenRecordset("SELECT * FROM t");
        // Destroying the database invalidates its recordsets: each call then fails.
        m_db.reset();
        QCOMPARE(errorOf([&] { rs->MoveNext(); }), dao::err::ObjectInvalid);
        QCOMPARE(errorOf([&] { (*rs)[0]; }), dao::err::ObjectInvalid);
        rs.reset();

        // and a database that outlives its workspace
        m_db = m_ws->OpenDatabase(path());
        auto rs2 = db().OpenRecordset("SELECT * FROM t");
        // A database outlives its workspace and still reads and writes.
        m_ws.reset();
        QCOMPARE((*rs2)[0], Variant(1));
        exec("INSERT INTO t VALUES (3)");
        QCOMPARE(count(db(), "t"), 3);
    }

    // ---------------------------------------------------------------- texts and dates kept as they were

    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("apostrophes") << "O'Brien's ''quoted'' '";
        QTest::newRow("double quotes") << "say \"hi\" \"\"";
        QTest::newRow("czech") << "Příliš žluťoučký kůň úpěl ďábelské ódy ŘŠČŽÝÁÍÉŮÚŤĎŇ";
        QTest::newRow("chinese") << "中文字符 汉字";
        QTest::newRow("tabs") << "a\tb\t\tc\t";
        // Text that reads like SQL is only text.
        QTest::newRow("mixed") << "'Č'\t中 \"x\" ; DELETE FROM t";
        QTest::newRow("looks like a number") << "007";
        QTest::newRow("looks like a date") << "5.3.2004";
    }
    void roundTrip()
    {
        QFETCH(QString, text);
        exec("CREATE TABLE t (id Integer, n VarChar(100), m LongChar)");
        // One row is written through a literal quoted by sqlText, the other through AddNew; both
        // must read back the same.
        exec(QStringLiteral("INSERT INTO t VALUES (1, %1, %1)").arg(sqlText(text)));
        auto rs = db().OpenRecordset("SELECT * FROM t");
        rs->AddNew();
        rs->Fields("id").SetValue(2);
        rs->Fields("n").SetValue(text);
        rs->Fields("m").SetValue(text);
        rs->Update();
        rs->Edit();
        // Edit replaces the LongChar with a text twice as long.
        rs->Fields("m").SetValue(text + text);
        rs->Update();
        QCOMPARE((*rs)["m"], Variant(text + text));
        rs = db().OpenRecordset("SELECT n, m FROM t ORDER BY id");
        QCOMPARE((*rs)[0], Variant(text));
        QCOMPARE((*rs)[1], Variant(text + text));
        rs->MoveNext();
        QCOMPARE((*rs)[0], Variant(text));
        QCOMPARE((*rs)[1], Variant(text));
        // Both rows match the text in a WHERE comparison.
        QCOMPARE(count(db(), "t WHERE n=" + sqlText(text)), 2);
    }

    // A time that the local clock skips (spring forward in Prague) is still a time of the
    // catalog and must be stored as it is.
    void dateInClockChangeGap()
    {
        // Saves TZ so it can be restored; tzset makes the C library apply the change.
        const QByteArray savedTz = qgetenv("TZ");
        qputenv("TZ", "Europe/Prague");
        tzset();
        // 2.5/24 of a day is 2:30.
        const double ole = 38074 + 2.5 / 24;  // 28.3.2004 2:30
        exec("CREATE TABLE t (d Date)");
        auto rs = db().OpenRecordset("SELECT * FROM t");
        rs->AddNew();
        rs->Fields(0).SetValue(Variant::fromDate(ole));
        rs->Update();
        // Appending '' yields the stored text itself, not a Date.
        const QStringList stored = column(db(), "SELECT d || '' FROM t");
        const Variant back = scalar(db(), "SELECT d FROM t");
        // TZ is restored before any QCOMPARE, because a failed compare leaves the function and
        // would leave TZ set for later tests.
        if (savedTz.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", savedTz);
        tzset();
        QCOMPARE(stored, QStringList{"2004-03-28 02:30:00"});
        QCOMPARE(back.VarType(), vbDate);
        QCOMPARE(back.toDate(), ole);
    }

    // ---------------------------------------------------------------- compacting

    void compactDatabase()
    {
        createDefinice();
        // The database is closed before compacting its file.
        m_db->Close();
        dao::CompactDatabase(path(), path("copy.db"));
        auto copy = m_ws->OpenDatabase(path("copy.db"));
        QCOMPARE(column(*copy, "SELECT Nazev FROM Definice ORDER BY Nazev"),
                 (QStringList{"cukr", "čaj", "Dům", "hrad", "chata", "ivan", "zámek"}));
        QCOMPARE(column(*copy, "SELECT Datum FROM Definice ORDER BY id"),
                 (QStringList{"5.3.2004 10:20:30", "6.3.2004", "Null", "1.2.2000", "Null", "5.3.2004", "Null"}));
        copy->Close();
        // The target left by the first compaction makes a second one fail.
        QCOMPARE(errorOf([&] { dao::CompactDatabase(path(), path("copy.db")); }), dao::err::DatabaseExists);
        QCOMPARE(errorOf([&] { dao::CompactDatabase(path("nope.db"), path("copy2.db")); }), dao::err::FileNotFound);
        // A failed compaction leaves no target file behind.
        QVERIFY(!QFile::exists(path("copy2.db")));
    }

    // A copy of an open database holds what was committed, not what another connection
    // has begun to write; errors as for compacting.
    void copyDatabase()
    {
        createDefinice();
        dao::Workspace other;
        auto writer = other.OpenDatabase(path());
        other.BeginTrans();
        // Another connection deletes six rows but does not commit.
        writer->Execute(QStringLiteral("DELETE FROM Definice WHERE id > 1"));
        dao::CopyDatabase(path(), path("copy.db"));
        other.Rollback();
        auto copy = m_ws->OpenDatabase(path("copy.db"));
        // The copy holds all 7 committed rows.
        QCOMPARE(column(*copy, "SELECT count(*) FROM Definice"), QStringList{"7"});
        copy->Close();
        QCOMPARE(errorOf([&] { dao::CopyDatabase(path(), path("copy.db")); }), dao::err::DatabaseExists);
        QCOMPARE(errorOf([&] { dao::CopyDatabase(path("nope.db"), path("copy2.db")); }), dao::err::FileNotFound);
        {
            QFile text(path("text.db"));
            QVERIFY(text.open(QIODevice::WriteOnly));
            // A plain text file large enough to be more than a header.
            text.write(QByteArray("no database\n").repeated(400));
        }
        QCOMPARE(errorOf([&] { dao::CopyDatabase(path("text.db"), path("copy2.db")); }), dao::err::UnrecognizedFormat);
        QVERIFY(!QFile::exists(path("copy2.db")));
        // A target that cannot be made is named, not the source that was read.
        try {
            dao::CopyDatabase(path(), path("no such folder/copy.db"));
            QFAIL("copied into a missing folder");
        } catch (const VbError &e) {
            QVERIFY2(e.Description().contains(path("no such folder/copy.db")), qPrintable(e.Description()));
            // The source appears nowhere in the error in the quoted "('path')" form.
            QVERIFY2(!e.Description().contains(QStringLiteral("('") + path() + QStringLiteral("')")), qPrintable(e.Description()));
        }
    }

    // A database written over another: the target stays the file it was, so a connection
    // open on it reads the new content; a writer that holds on refuses it, with the
    // target as it was; a source that is no database is refused before anything is written.
    void overwriteDatabase()
    {
        createDefinice();
        m_db->Close();
        // The source is a copy of test.db, then changed.
        dao::CopyDatabase(path(), path("source.db"));
        {
            auto source = m_ws->OpenDatabase(path("source.db"));
            source->Execute(QStringLiteral("DELETE FROM Definice WHERE id > 2"));
            source->Execute(QStringLiteral("CREATE TABLE Nova (x Integer)"));
        }
        dao::Workspace other;
        auto reader = other.OpenDatabase(path());
        QCOMPARE(column(*reader, "SELECT count(*) FROM Definice"), QStringList{"7"});
        // The inode number identifies the file on disk, or is 0 when stat fails.
        const auto inode = [](const QString &file) {
            struct stat st {};
            return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : ino_t(0);
        };
        const auto born = inode(path());

        other.BeginTrans();
        reader->Execute(QStringLiteral("UPDATE Definice SET Nazev='drží' WHERE id=1"));
        // An open write transaction on the target refuses the overwrite.
        QCOMPARE(errorOf([&] { dao::OverwriteDatabase(path("source.db"), path()); }), dao::err::Locked);
        other.Rollback();
        // The refused overwrite left the target as it was.
        QCOMPARE(column(*reader, "SELECT count(*) FROM Definice"), QStringList{"7"});

        {
            QFile text(path("text.db"));
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write(QByteArray("no database\n").repeated(400));
        }
        QCOMPARE(errorOf([&] { dao::OverwriteDatabase(path("text.db"), path()); }), dao::err::UnrecognizedFormat);
        QCOMPARE(errorOf([&] { dao::OverwriteDatabase(path("nope.db"), path()); }), dao::err::FileNotFound);
        // A missing target is refused too; it is not created.
        QCOMPARE(errorOf([&] { dao::OverwriteDatabase(path("source.db"), path("nope.db")); }), dao::err::FileNotFound);
        QCOMPARE(column(*reader, "SELECT count(*) FROM Definice"), QStringList{"7"});

        dao::OverwriteDatabase(path("source.db"), path());
        // The open reader sees the new content without reopening.
        QCOMPARE(column(*reader, "SELECT count(*) FROM Definice"), QStringList{"2"});
        QCOMPARE(column(*reader, "SELECT count(*) FROM Nova"), QStringList{"0"});
        // Same inode: the target was rewritten in place, not replaced.
        QCOMPARE(inode(path()), born);
        // No rollback journal is left beside the target.
        QVERIFY(!QFile::exists(path() + QStringLiteral("-journal")));
    }

    // The same content, whatever the files' layout and counters; any row, value or kind
    // of value that differs makes them differ, but in a table left out.
    // Copies compared, each after a change of the copy (statements apart by "; "): their
    // files differ in some pages, or in every page (compacted), or in their length.
    void sameContent_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("same");
        QTest::newRow("copied") << "" << true;
        QTest::newRow("compacted after writes undone") << "vacuum" << true;
        // A value changed only in case still counts as a difference.
        QTest::newRow("a value") << "UPDATE Definice SET Nazev='Hrad' WHERE id=4" << false;
        QTest::newRow("a letter in another case") << "UPDATE Definice SET Nazev='Ivan' WHERE id=1" << false;
        // x'78' holds the same bytes as the text 'x', but a blob is another kind of value.
        QTest::newRow("the same bytes as a blob") << "UPDATE Definice SET Popis=x'78' WHERE id=1" << false;
        QTest::newRow("a row more") << "INSERT INTO Definice (id, Nazev) VALUES (8, 'nový')" << false;
        QTest::newRow("an index") << "CREATE INDEX ix ON Definice (Kod)" << false;
        // Changes to tables on the ignore list do not count.
        QTest::newRow("in a table left out") << "INSERT INTO S_Grid VALUES ('x')" << true;
        QTest::newRow("a table more") << "CREATE TABLE Dalsi (x Integer)" << false;
        QTest::newRow("a row deep in a long table") << "UPDATE Velka SET t='jiný' WHERE id=2500" << false;
        QTest::newRow("a long table's rows doubled") << "INSERT INTO Velka SELECT id + 3000, t FROM Velka" << false;
        QTest::newRow("a table left out grown and emptied")
            << "INSERT INTO S_Grid SELECT t FROM Velka; DELETE FROM S_Grid" << true;
        QTest::newRow("a table left out grown, a value changed")
            << "INSERT INTO S_Grid SELECT t FROM Velka; UPDATE Velka SET t='jiný' WHERE id=1200" << false;
        QTest::newRow("a value changed, then compacted") << "UPDATE Velka SET t='jiný' WHERE id=40; VACUUM" << false;
    }
    void sameContent()
    {
        QFETCH(QString, change);
        QFETCH(bool, same);
        createDefinice();
        // The table excluded by the comparison below.
        exec("CREATE TABLE S_Grid (a VarChar(10))");
        // A table over many pages.
        exec("CREATE TABLE Velka (id Integer PRIMARY KEY, t VarChar(50))");
        {
            dao::Transaction trans(*m_ws);
            for (int i = 1; i <= 3000; ++i)
                exec(QStringLiteral("INSERT INTO Velka VALUES (%1, 'řádek číslo %1')").arg(i));
            trans.Commit();
        }
        m_db->Close();
        dao::CopyDatabase(path(), path("copy.db"));
        {
            auto copy = m_ws->OpenDatabase(path("copy.db"));
            // "vacuum" changes a value and changes it back before VACUUM, so the content is the
            // same while every page moves.
            if (change == QLatin1String("vacuum")) {
                copy->Execute(QStringLiteral("UPDATE Definice SET Nazev='jiný' WHERE id=1"));
                copy->Execute(QStringLiteral("UPDATE Definice SET Nazev='ivan' WHERE id=1"));
                copy->Execute(QStringLiteral("VACUUM"));
            } else if (!change.isEmpty()) {
                // Rows hold several statements joined by "; ", run one at a time.
                for (const QString &statement : change.split(QStringLiteral("; ")))
                    copy->Execute(statement);
            }
        }
        // The ignore list gives s_grid in lower case for the table S_Grid; both directions of the
        // comparison must agree.
        QCOMPARE(dao::SameContent(path(), path("copy.db"), {QStringLiteral("s_grid")}), same);
        QCOMPARE(dao::SameContent(path("copy.db"), path(), {QStringLiteral("s_grid")}), same);
    }

    // Rolling the outermost transaction back leaves the file byte for byte as it was.
    void rollbackLeavesTheFileAsItWas()
    {
        createDefinice();
        // Reads the whole file as bytes, or empty when it cannot be opened.
        const auto bytes = [&] {
            QFile f(path());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray before = bytes();
        m_ws->BeginTrans();
        // A rename and a create, then a nested committed insert, all inside the outer transaction.
        exec("ALTER TABLE Definice RENAME TO Definice_old");
        exec("CREATE TABLE Definice (x Integer)");
        m_ws->BeginTrans();
        exec("INSERT INTO Definice VALUES (1)");
        m_ws->CommitTrans();
        // The outer rollback undoes everything, including the nested commit.
        m_ws->Rollback();
        QCOMPARE(bytes(), before);
        // The original table is back under its name with its 7 rows.
        QCOMPARE(column(db(), "SELECT count(*) FROM Definice"), QStringList{"7"});
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestDao)
#include "tst_dao.moc"
