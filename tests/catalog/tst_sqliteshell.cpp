// The catalog in the system's sqlite3 shell with libjetcz.so loaded: the file checks,
// sorts, matches and formats there as the program's own queries do.

#include "dao.h"
#include "data/overviewindex.h"
#include "gencatalog.h"
#include "testsupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

// Runs the same statements through the system's sqlite3 shell with the extension loaded and
// through the program's own dao connection, and compares what each prints or returns, line by
// line.
class TestSqliteShell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void withoutExtension();
    void integrityCheck_data();
    void integrityCheck();
    void integrityCheckWithTheOverviewIndex();
    void czechOrder();
    void sameAnswers_data();
    void sameAnswers();
    void likeWithEscapeStaysSqlites_data();
    void likeWithEscapeStaysSqlites();

private:
    // The result of one shell run: exitCode stays -1 when the shell did not start, did not exit
    // normally or was killed, and lines is its standard output split at newlines.
    struct Run {
        int exitCode = -1;
        QStringList lines;
        QString errors;
    };
    // The statements in the shell on a file, after loading the extension when asked.
    Run shell(const QString &file, const QString &sql, bool load = true) const;
    // The program's answer: the first column of each record, as text.
    QStringList program(const QString &sql) const;

    // The folder the catalog is generated into, and where integrityCheck looks for each file it
    // names; the three strings below are filled once in initTestCase and read by every test.
    testsupport::ProgramFolder m_folder;
    QString m_shell;
    QString m_extension;
    QString m_catalog;
};

// Feeds the statements through standard input rather than the command line, so the .load line runs
// first on the same connection. With -bail the first error stops the shell with a nonzero exit
// code.
TestSqliteShell::Run TestSqliteShell::shell(const QString &file, const QString &sql, bool load) const
{
    QProcess p;
    p.start(m_shell, {QStringLiteral("-batch"), QStringLiteral("-bail"), file});
    // A shell that does not start within 10 seconds gives the default Run: exit code -1 and no
    // lines.
    if (!p.waitForStarted(10000))
        return {};
    QByteArray input;
    if (load)
        input += ".load " + QFile::encodeName(m_extension) + '\n';
    input += sql.toUtf8() + '\n';
    p.write(input);
    // Closing the input is what lets the shell reach end of input and exit; without it the wait
    // below would run its full 60 seconds.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000))
        p.kill();
    Run r;
    // A crash or a kill maps to -1, so it can never pass a comparison with 0.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.errors = QString::fromUtf8(p.readAllStandardError());
    r.lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    // The shell ends its last line with a newline, so the split leaves one empty string at the
    // end; dropping it makes the output "ok\n" equal {"ok"}, and no output at all an empty list.
    if (!r.lines.isEmpty() && r.lines.last().isEmpty())
        r.lines.removeLast();
    return r;
}

// Opens a fresh workspace on m_catalog for each call, so it always reads the catalog file and
// never the file a shell test was given.
QStringList TestSqliteShell::program(const QString &sql) const
{
    dao::Workspace ws;
    auto db = ws.OpenDatabase(m_catalog);
    auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot);
    QStringList out;
    for (; !rs->Eof(); rs->MoveNext())
        out << rs->Fields(0).Value().toString();
    return out;
}

void TestSqliteShell::initTestCase()
{
    m_shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    // Without the shell nothing here can run, so the whole test case is skipped, not failed.
    if (m_shell.isEmpty())
        QSKIP("the sqlite3 shell is not installed (Debian package sqlite3)");
    m_extension = QDir(testsupport::builtProgramFolder()).filePath(QStringLiteral("libjetcz.so"));
    QVERIFY2(QFileInfo::exists(m_extension), qPrintable(m_extension));
    QVERIFY(m_folder.isValid());

    m_catalog = m_folder.file(QStringLiteral("QIRData.mdb"));
    GenOptions options;
    options.records = 400;
    options.sections = 2;
    // 400 generated records in two sections, built from the upgrade file into the catalog every
    // test then shares.
    CreateCatalogFile(m_folder.file(QStringLiteral("QIRData.upg")), m_catalog, options);
    // Texts where Czech order, case and the old patterns decide, beside the generated ones;
    // dates in the forms the old engine's format reads.
    dao::Workspace ws;
    auto db = ws.OpenDatabase(m_catalog);
    // Each row fills the first three values; the format string adds the section, so "1001,
    // 'Chata', '5.3.2024'" becomes VALUES (1001, 'Chata', '5.3.2024', 1).
    const char *const rows[] = {
        "1001, 'Chata', '5.3.2024'", "1002, 'hrad', '05/03/2024'", "1003, 'Ihned', '2024-03-05'",
        "1004, 'cibule', NULL",      "1005, 'Čaj', 'neděle'",      "1006, 'dům', NULL",
        "1007, 'CHLÉB', NULL",       "1008, 'ABC', NULL",          "1009, 'xabcx', NULL",
        "1010, 'XAbCy', NULL",       "1011, 'číslo 7', NULL",      "1012, 'Cukr', NULL",
    };
    for (const char *row : rows)
        db->Execute(QStringLiteral("INSERT INTO Katalog (Inter, Pol1c, Pol9d, Sekce) VALUES (%1, 1)")
                        .arg(QString::fromUtf8(row)));
}

void TestSqliteShell::withoutExtension()
{
    // What the extension is for: the shell alone cannot even check the file.
    const Run r = shell(m_catalog, QStringLiteral("PRAGMA integrity_check;"), false);
    // Either the shell stopped with an error or it did not print the single line "ok"; which of
    // the two happens is left open.
    QVERIFY(r.exitCode != 0 || r.lines != QStringList{QStringLiteral("ok")});
    QVERIFY2(r.errors.contains(QLatin1String("no such collation sequence: JETCZ")), qPrintable(r.errors));
}

void TestSqliteShell::integrityCheck_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("catalog") << QStringLiteral("QIRData.mdb");
    QTest::newRow("language") << QStringLiteral("Lang.mdb");
}

void TestSqliteShell::integrityCheck()
{
    QFETCH(QString, file);
    // Lang.mdb comes only from the built program folder; where it is absent, that row is skipped.
    if (!QFileInfo::exists(m_folder.file(file)))
        QSKIP("the built program folder has no such file");
    const Run r = shell(m_folder.file(file), QStringLiteral("PRAGMA integrity_check;"));
    QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors));
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.lines, QStringList{QStringLiteral("ok")});
}

void TestSqliteShell::integrityCheckWithTheOverviewIndex()
{
    // The index of the overview's order, as the definitions' save makes it.
    const QString copy = m_folder.file(QStringLiteral("prehled.mdb"));
    // A copy, so the index added below never reaches the catalog the other tests compare against.
    QVERIFY(QFile::copy(m_catalog, copy));
    {
        dao::Workspace ws;
        auto db = ws.OpenDatabase(copy);
        UpravIndexyPrehledu(*db, 1);
    }
    // 'Katalog_Prehled' is exactly 15 characters, so substr picks every index whose name starts
    // with it.
    const Run index = shell(copy, QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND substr(name, 1, 15) = 'Katalog_Prehled';"));
    QCOMPARE(index.lines, QStringList{QStringLiteral("Katalog_Prehled_Pol1C")});
    const Run r = shell(copy, QStringLiteral("PRAGMA integrity_check;"));
    QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors));
    QCOMPARE(r.lines, QStringList{QStringLiteral("ok")});
}

void TestSqliteShell::czechOrder()
{
    // Inter breaks ties between equal texts, so both sides must list them in the same order.
    const QString sql = QStringLiteral("SELECT Pol1c FROM Katalog WHERE Pol1c IS NOT NULL ORDER BY Pol1c, Inter;");
    const Run r = shell(m_catalog, sql);
    QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors));
    QCOMPARE(r.lines, program(sql));
    QVERIFY(r.lines.size() > 400);

    // Czech, case-insensitive: c < Č < d, h < ch < i.
    const auto at = [&r](const char *text) { return r.lines.indexOf(QString::fromUtf8(text)); };
    // A text that is not found gives -1 and would sort before everything, so at least the first
    // one is checked to be present.
    QVERIFY(at("cibule") >= 0);
    QVERIFY(at("cibule") < at("Cukr"));
    QVERIFY(at("Cukr") < at("Čaj"));
    QVERIFY(at("Čaj") < at("číslo 7"));
    QVERIFY(at("číslo 7") < at("dům"));
    QVERIFY(at("dům") < at("hrad"));
    QVERIFY(at("hrad") < at("Chata"));
    QVERIFY(at("Chata") < at("CHLÉB"));
    QVERIFY(at("CHLÉB") < at("Ihned"));
}

void TestSqliteShell::sameAnswers_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("expectedRows");  // -1: the program's answer alone decides
    // Case-blind: 'ABC', 'xabcx' and 'XAbCy' match, which are records 1008, 1009 and 1010.
    QTest::newRow("like contains") << QStringLiteral("SELECT Inter FROM Katalog WHERE Pol1c LIKE '*abc*' ORDER BY Inter;") << 3;
    QTest::newRow("like first letter") << QStringLiteral("SELECT Inter FROM Katalog WHERE Pol1c LIKE 'č*' ORDER BY Inter;") << -1;
    QTest::newRow("like digit") << QStringLiteral("SELECT Inter FROM Katalog WHERE Pol1c LIKE '*#' ORDER BY Inter;") << -1;
    QTest::newRow("like set") << QStringLiteral("SELECT Inter FROM Katalog WHERE Pol1c LIKE '[a-c]*' ORDER BY Inter;") << -1;
    // In the program's patterns '%' is an ordinary character, and no text holds one, so nothing
    // matches.
    QTest::newRow("like no percent") << QStringLiteral("SELECT Inter FROM Katalog WHERE Pol1c LIKE '%' ORDER BY Inter;") << 0;
    QTest::newRow("format yyyymmdd")
        << QStringLiteral("SELECT Inter || ' ' || ifnull(format(Pol8d, \"yyyymmdd\"), '-') FROM Katalog ORDER BY Inter;") << -1;
    QTest::newRow("format text dates")
        << QStringLiteral("SELECT format(Pol9d, \"yyyymmdd\") FROM Katalog WHERE Inter IN (1001, 1002, 1003, 1005) ORDER BY Inter;")
        << 4;
    QTest::newRow("format dd/mm/yyyy")
        << QStringLiteral("SELECT Inter || ' ' || ifnull(format(Pol9d, \"dd/mm/yyyy\"), '-') FROM Katalog ORDER BY Inter;") << -1;
    QTest::newRow("format number")
        << QStringLiteral("SELECT Inter || ' ' || ifnull(format(Pol5n, \"#\"), '-') FROM Katalog ORDER BY Inter;") << -1;
    QTest::newRow("val and str")
        << QStringLiteral("SELECT Inter || ' ' || ifnull(str(val(Pol1c)), '-') FROM Katalog ORDER BY Inter;") << -1;
}

void TestSqliteShell::sameAnswers()
{
    QFETCH(QString, sql);
    QFETCH(int, expectedRows);
    const Run r = shell(m_catalog, sql);
    QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors));
    QCOMPARE(r.exitCode, 0);
    const QStringList expected = program(sql);
    QCOMPARE(r.lines, expected);
    // Where -1 leaves the count open, an answer must still not be empty, or both sides returning
    // nothing would pass.
    if (expectedRows >= 0)
        QCOMPARE(r.lines.size(), expectedRows);
    else
        QVERIFY(!r.lines.isEmpty());
}

// "LIKE … ESCAPE" is standard SQL's, as DB Browser for SQLite's filter row sends it, in
// the catalog and in any other database of the same connection; "LIKE" alone beside it
// takes the program's patterns.
void TestSqliteShell::likeWithEscapeStaysSqlites_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("catalog") << m_catalog;
    // A second database on which only the shell is checked; the program's connection cannot open
    // it.
    QTest::newRow("another database") << QStringLiteral(":memory:");
}

void TestSqliteShell::likeWithEscapeStaysSqlites()
{
    QFETCH(QString, file);
    const QString sql = QStringLiteral(
        "SELECT ('a%c' LIKE 'a\\%c' ESCAPE '\\') || ('abc' LIKE 'a\\%c' ESCAPE '\\') || ('Xabcx' LIKE '%AB_x' ESCAPE '\\')"
        " || ('a_c' LIKE 'a!_c' ESCAPE '!') || ('abc' LIKE 'a!_c' ESCAPE '!') || ('Chata' LIKE 'ch*') || ('Chata' LIKE 'ch%')"
        " || ('a%c' LIKE 'a%c');");
    const Run r = shell(file, sql);
    QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors));
    // Traced term by term: the escaped % matches only itself (1, 0), SQLite's % and _ work
    // case-blind (1), the escaped _ matches only itself (1, 0), plain LIKE takes * as a wildcard
    // (1) but % only as itself (0, 1).
    QCOMPARE(r.lines, QStringList{QStringLiteral("10110101")});
    if (file != m_catalog)
        return;
    // The program's own connection answers alike.
    QCOMPARE(program(sql), r.lines);
    // The filter row's statement finds what SQLite's LIKE finds (case-blind in ASCII only).
    const Run filter = shell(file, QStringLiteral(
        "SELECT Inter FROM Katalog WHERE Pol1c LIKE '%abc%' ESCAPE '\\' ORDER BY Inter;"));
    QVERIFY2(filter.errors.isEmpty(), qPrintable(filter.errors));
    QCOMPARE(filter.lines, program(QStringLiteral("SELECT Inter FROM Katalog WHERE Pol1c LIKE '*abc*' ORDER BY Inter;")));
    QCOMPARE(filter.lines, (QStringList{QStringLiteral("1008"), QStringLiteral("1009"), QStringLiteral("1010")}));
}

QTEST_GUILESS_MAIN(TestSqliteShell)
#include "tst_sqliteshell.moc"
