// SQL literals, message translation and the program's settings.
#include "data/infosettings.h"
#include "data/sqlliteral.h"
#include "freshcatalog.h"
#include "common/globals.h"
#include "common/translation.h"
#include "testsupport.h"
#include "vberror.h"

#include <QtTest>
#include <ctime>

// Checks CSQL, which turns a Variant into the text of an SQL literal and can read a string as a
// number, then PrelozText, which replaces a message of the form "number,text" by the entry at that
// position in the global Preklady list, and the NactiInfo, UlozInfo and SmazInfo settings calls.
// initTestCase points XDG_CONFIG_HOME at a temporary directory before any setting is written, so
// the settings file is created there. cleanup drops Preklady after every test, so a test that
// fills the list cannot change what later tests expect from untranslated messages. Refusals are
// expected as VbError with number 10000 and source "Lib.CSQL".
Q_DECLARE_METATYPE(Variant)

class TestSqlLiteral : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // This must run before the first settings call: the settings test checks that the file
        // appears under this directory.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }
    // With no list, PrelozText keeps each message's own text, which the translation rows and the
    // Czech error text in refused rely on.
    void cleanup() { Preklady.reset(); }

    void literal_data()
    {
        // With numeric false the value is written by its own type; with numeric true a string is
        // read as a number before it is written.
        QTest::addColumn<Variant>("value");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<QString>("expected");
        QTest::newRow("apostrophe") << Variant("O'Brien") << false << "'O''Brien'";
        QTest::newRow("empty string") << Variant("") << false << "''";
        // An empty Variant is written like an empty string, as two apostrophes, while a Null gives
        // the bare word null.
        QTest::newRow("empty variant") << Variant() << false << "''";
        QTest::newRow("null") << Variant::Null() << false << "null";
        // Read as a number: the surrounding blanks and the no-break space between thousands go,
        // and the comma is the decimal mark, so " 1 234,5" becomes 1234.5.
        QTest::newRow("typed number") << Variant(QStringLiteral(" 1\u00a0234,5")) << true << "1234.5";
        // An empty string read as a number gives 0 rather than being refused.
        QTest::newRow("typed nothing") << Variant("") << true << "0";
        QTest::newRow("typed negative") << Variant("-0,25") << true << "-0.25";
        // Fractions drop the leading zero, both for singles and doubles: 0.5 gives ".5" and -0.5
        // gives "-.5".
        QTest::newRow("single half") << Variant(0.5f) << false << ".5";
        QTest::newRow("single tenth") << Variant(0.1f) << false << ".1";
        QTest::newRow("long") << Variant(-3) << false << "-3";
        QTest::newRow("integer") << Variant(qint16(12)) << false << "12";
        QTest::newRow("byte") << Variant(quint8(255)) << false << "255";
        QTest::newRow("double") << Variant(-0.5) << false << "-.5";
        // Very large and very small doubles use an exponent with an explicit sign and at least two
        // digits: 1e20 gives "1E+20" and 1.5e-7 gives "1.5E-07".
        QTest::newRow("double large") << Variant(1e20) << false << "1E+20";
        QTest::newRow("double small") << Variant(1.5e-7) << false << "1.5E-07";
        QTest::newRow("currency") << Variant::fromCurrency(1234.5) << false << "1234.5";
        // Booleans are written as the numbers 1 and 0.
        QTest::newRow("true") << Variant(true) << false << "1";
        QTest::newRow("false") << Variant(false) << false << "0";
        // Dates are quoted as year-month-day with hours, minutes and seconds; a date alone gets
        // midnight.
        QTest::newRow("date") << Variant(QDate(2000, 1, 1)) << false << "'2000-01-01 00:00:00'";
        QTest::newRow("date and time") << Variant(QDateTime(QDate(2004, 3, 5), QTime(14, 7, 9))) << false
                                       << "'2004-03-05 14:07:09'";
        // Only the apostrophe is doubled; tabs and characters outside Latin-1 pass unchanged
        // between the quotes.
        QTest::newRow("czech and chinese") << Variant(QStringLiteral("Žluťoučký kůň 中文\t'x'")) << false
                                           << QStringLiteral("'Žluťoučký kůň 中文\t''x'''");
    }
    void literal()
    {
        QFETCH(Variant, value);
        QFETCH(bool, numeric);
        QFETCH(QString, expected);
        // Every row passes the numeric flag explicitly; the other tests call CSQL with the value
        // alone.
        QCOMPARE(CSQL(value, numeric), expected);
    }

    // A date has no zone: the hour that a local clock skips in spring is a date like any other.
    void dateInTheSkippedHour()
    {
        // TZ is saved so that it can be put back; tzset makes the C library read it again, both
        // after the change and after the restore.
        const QByteArray tz = qgetenv("TZ");
        qputenv("TZ", "Europe/Prague");
        tzset();
        // At 02:30 on the day the clock skips that hour in this zone no local time exists; the
        // value, built in UTC, must keep its clock time and not move by an hour.
        const QString literal = CSQL(Variant(QDateTime(QDate(2026, 3, 29), QTime(2, 30), Qt::UTC)));
        // The date as shown to the user: day and month without leading zeros, separated by dots.
        const QString shown = Variant::fromDate(vbDateFromDateTime(QDateTime(QDate(2026, 3, 29), QTime(2, 30), Qt::UTC))).toString();
        // The zone is restored before the comparisons, because a failing QCOMPARE returns from the
        // function and would leave TZ set for the later tests.
        tz.isNull() ? qunsetenv("TZ") : qputenv("TZ", tz);
        tzset();
        QCOMPARE(literal, QStringLiteral("'2026-03-29 02:30:00'"));
        QCOMPARE(shown, QStringLiteral("29.3.2026 2:30:00"));
    }

    void refused_data()
    {
        QTest::addColumn<Variant>("value");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<QString>("inDescription");
        // An object cannot be written as a literal; the description names its VarType and closes
        // with a parenthesis.
        QTest::newRow("object") << Variant::fromObject(this) << false << "VarType=9 )";
        // Read as a number, text that would add a clause or a second statement is refused, and the
        // description quotes the refused text.
        QTest::newRow("or clause") << Variant("1 or 1=1") << true << "1 or 1=1";
        QTest::newRow("second statement") << Variant("0; delete from Katalog") << true << "delete";
        QTest::newRow("letters") << Variant("abc") << true << "abc";
        // Two decimal commas or a blank inside the digits are refused too; for these rows the
        // description ends right after the VarType.
        QTest::newRow("two commas") << Variant("1,2,3") << true << "VarType=8 )";
        QTest::newRow("inner blank") << Variant("1 234") << true << "VarType=8 )";
    }
    void refused()
    {
        QFETCH(Variant, value);
        QFETCH(bool, numeric);
        QFETCH(QString, inDescription);
        try {
            CSQL(value, numeric);
            // Reached only when CSQL returns normally, which turns a missing refusal into a
            // failure.
            QFAIL("no error raised");
        } catch (const VbError &e) {
            QCOMPARE(e.Number(), 10000);
            QCOMPARE(e.Source(), QStringLiteral("Lib.CSQL"));
            // Preklady was reset in cleanup, so the description keeps its untranslated Czech
            // wording.
            QVERIFY2(e.Description().startsWith(QStringLiteral("Data nelze konvertovat do SQL ( VarType=")),
                     qPrintable(e.Description()));
            QVERIFY2(e.Description().contains(inDescription), qPrintable(e.Description()));
        }
    }

    void refusalIsTranslated()
    {
        // The list holds 49 entries and only the last has text; the refusal takes message 49 by
        // its position in the list, and the VarType and closing parenthesis are still appended
        // after the translated words.
        Preklady = std::make_unique<MessageList>();
        for (int i = 1; i <= 49; ++i)
            Preklady->add(QString::number(i), i == 49 ? QStringLiteral("Cannot convert to SQL ( VarType=") : QString());
        try {
            CSQL(Variant::fromObject(this));
            QFAIL("no error raised");
        } catch (const VbError &e) {
            QCOMPARE(e.Description(), QStringLiteral("Cannot convert to SQL ( VarType=9 )"));
        }
    }

    // The literals go through the database and come back as they went in.
    void roundTripThroughTheDatabase()
    {
        testsupport::ProgramFolder folder;
        // A fresh catalog copied into t.mdb in a temporary program folder, opened here without the
        // program's start.
        QVERIFY(testsupport::freshCatalog(folder.path(), {}, folder.file(QStringLiteral("t.mdb"))));
        dao::Workspace ws;
        auto db = ws.OpenDatabase(folder.file(QStringLiteral("t.mdb")));
        const QString text = QStringLiteral("O'Brien \"Čížek\" 中文\ttab");
        const QDateTime when(QDate(2004, 3, 5), QTime(14, 7, 9), Qt::UTC);
        // Each value goes in as a CSQL literal: a Long, a text with an apostrophe, double quotes
        // and a tab, a typed number with a minus sign and a no-break thousands space, a UTC
        // date-time and a byte.
        db->Execute(QStringLiteral("insert into Katalog (Inter, Pol1c, Pol1n, Pol1d, Sekce) values (%1, %2, %3, %4, %5)")
                        .arg(CSQL(7), CSQL(text), CSQL(QStringLiteral("-1\u00a0234,5"), true), CSQL(when),
                             CSQL(quint8(2))));
        auto rs = db->OpenRecordset(QStringLiteral("select Pol1c, Pol1n, Pol1d, Sekce from Katalog where Inter=7"));
        QVERIFY(!rs->Eof());
        QCOMPARE((*rs)[0].toString(), text);
        QCOMPARE((*rs)[1].toDouble(), -1234.5);
        // The date column must come back as a date Variant, not as text, and equal to the UTC
        // value that went in.
        QCOMPARE((*rs)[2].VarType(), vbDate);
        QCOMPARE((*rs)[2].toDateTime(), when);
        QCOMPARE((*rs)[3].toLong(), 2);
    }

    void translation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("variableAfter");
        // With no list loaded, the number and its comma are cut off and the text after them stays.
        QTest::newRow("message, no list") << "240,Program již je spuštěn." << "Program již je spuštěn."
                                          << "Program již je spuštěn.";
        QTest::newRow("no comma") << "Konec" << "Konec" << "Konec";
        // A number of six digits is not taken as a message number: the text is left whole.
        QTest::newRow("comma after six digits") << "123456,x" << "123456,x" << "123456,x";
        // Number 0 is not a message number either.
        QTest::newRow("number 0") << "0,nic" << "0,nic" << "0,nic";
        // A comma at the fifth position, after four digits, still counts.
        QTest::newRow("comma at position 5") << "1234,abc" << "abc" << "abc";
    }
    void translation()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, variableAfter);
        // PrelozText writes its result back into the variable it was given, so the variable is
        // compared after the call as well.
        QCOMPARE(PrelozText(text), shown);
        QCOMPARE(text, variableAfter);
    }

    void translationIsPositional()
    {
        // Ids 1, 2, 4: message 3 is the third row (id 4), message 4 has no row.
        Preklady = std::make_unique<MessageList>();
        Preklady->add(QStringLiteral("1"), QStringLiteral("one"));
        Preklady->add(QStringLiteral("2"), QString());
        Preklady->add(QStringLiteral("4"), QStringLiteral("four"));
        // add returns false for an id already in the list and does not add the entry, so the
        // fourth message below still has no row.
        QVERIFY(!Preklady->add(QStringLiteral("4"), QStringLiteral("again")));
        QCOMPARE(PrelozText(QStringLiteral("1,jedna")), QStringLiteral("one"));
        // An entry with no text falls back to the text after the comma.
        QCOMPARE(PrelozText(QStringLiteral("2,dva")), QStringLiteral("dva"));  // empty entry
        QCOMPARE(PrelozText(QStringLiteral("3,tři")), QStringLiteral("four"));
        QCOMPARE(PrelozText(QStringLiteral("4,čtyři")), QStringLiteral("čtyři"));
    }

    void translationRefusesANonNumber()
    {
        QString text = QStringLiteral("abc,def");
        // A number part that is no number raises VbError rather than leaving the text as it is.
        QVERIFY_THROWS_EXCEPTION(VbError, PrelozText(text));
    }

    void settings()
    {
        // While the key is absent, NactiInfo returns the default it is given.
        QCOMPARE(NactiInfo(QStringLiteral("Sekce"), QStringLiteral("0")), QStringLiteral("0"));
        UlozInfo(QStringLiteral("Sekce"), QStringLiteral("3"));
        QCOMPARE(NactiInfo(QStringLiteral("Sekce"), QStringLiteral("0")), QStringLiteral("3"));
        // After removal the default comes back, just as it did before the key was ever written.
        SmazInfo(QStringLiteral("Sekce"));
        QCOMPARE(NactiInfo(QStringLiteral("Sekce"), QStringLiteral("0")), QStringLiteral("0"));
        SmazInfo(QStringLiteral("NeverWritten"));  // no failure
        // The file is where the per-user settings of application Oskal belong.
        UlozInfo(QStringLiteral("Lang"), QStringLiteral("2"));
        // The file is looked for under the temporary directory set in initTestCase.
        QVERIFY(QFile::exists(m_config.filePath(QStringLiteral("Oskal/Oskal.ini"))));
    }

private:
    // The temporary directory stands as XDG_CONFIG_HOME for the whole run and is deleted together
    // with the test object.
    QTemporaryDir m_config;
};

// No widget is used here, so a console application object is enough.
QTEST_GUILESS_MAIN(TestSqlLiteral)
#include "tst_sqlliteral.moc"
