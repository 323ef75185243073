// The overview's reader: a section's rows read in a thread of its own, page by page, in
// the order and under the limit of the overview's query; cancelled reads say nothing
// more; the catalog's read lock is not held between pages; it reads without the index of
// its order, and never makes one.
#include "dao.h"
#include "freshcatalog.h"
#include "data/overviewindex.h"
#include "data/overviewquery.h"
#include "data/overviewreader.h"
#include "data/schema.h"
#include "testsupport.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>
#include <thread>

namespace {

// zvaz(x): 1, and one more weighing counted. Given to every connection the process opens,
// the reader's own among them, so that a condition tells how often it was weighed.
std::atomic<int> g_weighed{0};

void zvaz(sqlite3_context *context, int, sqlite3_value **)
{
    ++g_weighed;
    sqlite3_result_int(context, 1);
}

int addZvaz(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    return sqlite3_create_function(db, "zvaz", 1, SQLITE_UTF8, nullptr, zvaz, nullptr, nullptr);
}

}  // namespace

class TestOverviewReader : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    QString m_catalog;
    std::unique_ptr<dao::Workspace> m_ws;
    std::unique_ptr<dao::Database> m_db;

    struct Result {
        QStringList rows;
        QList<qint32> keys;
        int batches = 0;
        int total = -1;
        // When the rows ended: how many had come, and the count told by then.
        qsizetype rowsAtEnd = -1;
        int totalAtEnd = -1;
        bool finished = false;
        std::optional<VbError> error;
    };

    static void connectTo(OverviewReader &reader, Result &r)
    {
        connect(&reader, &OverviewReader::rowsRead, &reader, [&r](const QStringList &rows, const QList<qint32> &keys) {
            r.rows += rows;
            r.keys += keys;
            ++r.batches;
        });
        connect(&reader, &OverviewReader::rowsEnded, &reader, [&r] {
            r.rowsAtEnd = r.rows.size();
            r.totalAtEnd = r.total;
        });
        connect(&reader, &OverviewReader::counted, &reader, [&r](int total) { r.total = total; });
        connect(&reader, &OverviewReader::finished, &reader, [&r] { r.finished = true; });
        connect(&reader, &OverviewReader::failed, &reader, [&r](const VbError &e) { r.error = e; });
    }

    OverviewReader::Request request(const QString &order, const QString &condition, std::optional<qint32> limit,
                                    int section = 1) const
    {
        // Section 1 shows the ordering field first, then the others.
        std::vector<DefinicePole> d;
        const auto field = [](const QString &name) {
            return DefinicePole{name.chopped(1), name.right(1), QStringLiteral("x"), QStringLiteral("L"), true, false};
        };
        if (order != QLatin1String("Inter")) {
            d.push_back(field(order));
            for (const char *f : {"Pol1C", "Pol2N", "Pol3D"})
                if (order != QLatin1String(f))
                    d.push_back(field(QString::fromLatin1(f)));
        }
        OverviewReader::Request r;
        r.soubor = m_catalog;
        r.dotaz = SestavDotazPrehledu(section, d, condition, limit);
        r.prvniDavka = 3;
        r.davka = 40;
        return r;
    }

    // The rows as the overview's statement gives them, on the program's own connection.
    QStringList expected(const DotazPrehledu &q, int fields) const
    {
        auto rs = m_db->OpenRecordset(q.Prikaz.Select(), dao::dbOpenSnapshot);
        QStringList rows;
        for (; !rs->Eof(); rs->MoveNext()) {
            QString row;
            for (int i = 0; i < fields; ++i)
                row += TextBunky((*rs)[i]) + QLatin1Char('\t');
            rows << row + QLatin1Char('X');
        }
        return rows;
    }

    static bool waitFor(const Result &r) { return QTest::qWaitFor([&r] { return r.finished || r.error; }, 20000); }

    // Another workstation that waits for no lock saves a record: the reader holds none.
    bool writesAtOnce() const
    {
        dao::Workspace other;
        auto station = other.OpenDatabase(m_catalog);
        station->Execute(QStringLiteral("PRAGMA busy_timeout = 0"));
        try {
            station->Execute(QStringLiteral("update Katalog set Pol5C = 'Jinde' where Inter = 600"));
        } catch (const VbError &e) {
            qWarning("%s", e.what());
            return false;
        }
        return true;
    }

private Q_SLOTS:
    void initTestCase() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(addZvaz)); }
    void cleanupTestCase() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(addZvaz)); }

    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>();
        m_catalog = m_folder->file(QStringLiteral("QIRData.mdb"));
        QVERIFY(testsupport::freshCatalog(m_folder->path()));
        m_ws = std::make_unique<dao::Workspace>();
        m_db = m_ws->OpenDatabase(m_catalog);
        // Section 1: 600 records whose texts tie in runs, differ only in case or in Czech
        // letters, or are missing; numbers with a text that did not convert among them;
        // dates. Section 2: a few records of its own.
        m_ws->BeginTrans();
        const char *const titles[] = {"Chata", "hrad", "CHATA", "čaj", "Cukr", "cukr", "Ihned", "dům"};
        for (int i = 1; i <= 600; ++i) {
            const QString title = i % 9 == 0 ? QStringLiteral("null")
                                              : QStringLiteral("'%1'").arg(QString::fromUtf8(titles[i % 8]));
            const QString number = i % 50 == 0 ? QStringLiteral("'7 kg'") : i % 11 == 0 ? QStringLiteral("null") : QString::number(i % 13 + 0.5);
            const QString date = i % 7 == 0 ? QStringLiteral("null") : QStringLiteral("'20%1-03-0%2 00:00:00'").arg(10 + i % 5).arg(1 + i % 3);
            m_db->Execute(QStringLiteral("insert into Katalog (Inter, Pol1c, Pol2n, Pol3d, Sekce) values (%1, %2, %3, %4, 1)")
                              .arg(i).arg(title, number, date));
        }
        for (int i = 1; i <= 5; ++i)
            m_db->Execute(QStringLiteral("insert into Katalog (Inter, Pol1c, Sekce) values (%1, 'Jiná %1', 2)").arg(1000 + i));
        m_ws->CommitTrans();
    }

    void cleanup()
    {
        m_db.reset();
        m_ws.reset();
        m_folder.reset();
    }

    // The same rows in the same order as the overview's statement, batch after batch,
    // whatever column orders them, under a limit and a condition too: read first before
    // the order's index is there, then along it.
    void sameRowsAsTheStatement_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<int>("limit");  // 0: none
        QTest::newRow("text, ties, nulls") << "Pol1C" << QString() << 0;
        QTest::newRow("text under a limit") << "Pol1C" << QString() << 100;
        QTest::newRow("number with a text among") << "Pol2N" << QString() << 0;
        QTest::newRow("date") << "Pol3D" << QString() << 0;
        QTest::newRow("by key") << "Inter" << QString() << 0;
        QTest::newRow("condition") << "Pol1C" << "Pol2N > 5 or Pol1C like 'c*'" << 0;
        QTest::newRow("condition, limit") << "Pol3D" << "Pol1C like 'c*'" << 45;
    }
    void sameRowsAsTheStatement()
    {
        QFETCH(QString, order);
        QFETCH(QString, condition);
        QFETCH(int, limit);
        OverviewReader reader;
        const OverviewReader::Request req = request(order, condition, limit ? std::optional<qint32>(limit) : std::nullopt);
        for (const char *pass : {"without the index", "along the index"}) {
            qInfo("%s", pass);
            if (pass == QLatin1String("along the index") && !IndexPrehleduSql(req.dotaz.Prikaz.Poradi).isEmpty())
                m_db->Execute(IndexPrehleduSql(req.dotaz.Prikaz.Poradi));
            Result r;
            connectTo(reader, r);
            reader.start(req);
            QVERIFY(waitFor(r));
            QVERIFY2(!r.error, r.error ? r.error->what() : "");
            const QStringList want = expected(req.dotaz, req.dotaz.PocetSloupcu);
            QCOMPARE(r.rows.size(), want.size());
            QCOMPARE(r.rows, want);
            QVERIFY(r.batches > 2);
            for (qsizetype i = 0; i < r.rows.size(); ++i)
                QCOMPARE(QString::number(r.keys[i]), r.rows[i].section(QLatin1Char('\t'), 0, 0));
            // Every row is told before the count, which must not hold the last of them up.
            QCOMPARE(r.rowsAtEnd, want.size());
            QCOMPARE(r.totalAtEnd, -1);
            if (limit) {
                auto count = m_db->OpenRecordset(req.dotaz.Prikaz.Count());
                QCOMPARE(r.total, int(count->Fields(0).Value().toLong()));
            } else {
                QCOMPARE(r.total, -1);
            }
            QVERIFY(!reader.reading());
            reader.disconnect();
        }
    }

    // Values of every kind the catalog may hold, odd ones among them, read as the
    // overview's statement shows them (TextBunky of each value), page after page whatever
    // value a page ends on, and along the index of each order too.
    void oddValuesAsTheStatementShowsThem_data()
    {
        QTest::addColumn<QString>("order");
        QTest::newRow("by text") << "Pol1C";
        QTest::newRow("by number") << "Pol2N";
        QTest::newRow("by date") << "Pol3D";
    }
    void oddValuesAsTheStatementShowsThem()
    {
        QFETCH(QString, order);
        const char *const texts[] = {
            "'O''Brien'", "'a' || char(9) || 'b'", "'Žluťoučký kůň'", "'日本'", "'emoji 😀'", "''", "null", "'ASCII'",
            "cast(x'C328' as text)", "'čaj'", "'Čaj'", "'CH'", "'h'",
        };
        const char *const numbers[] = {
            "0", "-0.5", "0.1", "1.0 / 3", "12345678", "9999999", "-9999999", "0.00001", "3.4e38", "2153.99",
            "10000000.0", "16777217", "'7 kg'", "null", "0.015", "123456.75", "-2.5e-3",
        };
        const char *const dates[] = {
            "'2026-03-05 14:30:00'", "'2026-03-05 00:00:00'", "'2026-03-05'", "'1899-12-30 12:00:00'", "'1899-12-30'",
            "'1850-01-01'", "'2024-02-29'", "'2023-02-29'", "'neděle'", "''", "45000.5", "45000", "'5.3.2024'", "null",
            "'1900-01-01 00:00:01'", "'9999-12-31 23:59:59'",
        };
        m_ws->BeginTrans();
        for (int i = 0; i < 150; ++i)
            m_db->Execute(QStringLiteral("insert into Katalog (Inter, Pol1c, Pol2n, Pol3d, Sekce) values (%1, %2, %3, %4, 3)")
                              .arg(i < 20 ? i - 20 : 2000 + i)  // some keys below 0
                              .arg(QString::fromUtf8(texts[i % std::size(texts)]), QString::fromUtf8(numbers[i % std::size(numbers)]),
                                   QString::fromUtf8(dates[i % std::size(dates)])));
        m_ws->CommitTrans();
        OverviewReader reader;
        const OverviewReader::Request req = request(order, QString(), std::nullopt, 3);
        for (const char *pass : {"without the index", "along the index"}) {
            qInfo("%s", pass);
            if (pass == QLatin1String("along the index"))
                m_db->Execute(IndexPrehleduSql(order));
            Result r;
            connectTo(reader, r);
            reader.start(req);
            QVERIFY(waitFor(r));
            QVERIFY2(!r.error, r.error ? r.error->what() : "");
            QCOMPARE(r.rows, expected(req.dotaz, req.dotaz.PocetSloupcu));
            reader.disconnect();
        }
    }

    // A read dropped halfway says nothing more; the read started after it reads its own.
    void cancelledReadSaysNothing()
    {
        OverviewReader reader;
        Result r;
        connectTo(reader, r);
        reader.start(request(QStringLiteral("Pol1C"), QString(), std::nullopt));
        QVERIFY(QTest::qWaitFor([&r] { return r.batches > 0; }, 20000));
        QVERIFY(!r.finished);
        reader.start(request(QStringLiteral("Pol1C"), QString(), std::nullopt, 2));
        const int before = int(r.rows.size());
        QVERIFY(waitFor(r));
        QCOMPARE(r.rows.size() - before, 5);
        for (qsizetype i = before; i < r.keys.size(); ++i)
            QVERIFY2(r.keys[i] > 1000, qPrintable(r.rows[i]));
        // And one cancelled outright leaves nothing behind it.
        r = Result();
        reader.start(request(QStringLiteral("Pol1C"), QString(), std::nullopt));
        reader.cancel();
        QTest::qWait(100);
        QCOMPARE(r.batches, 0);
        QVERIFY(!r.finished && !reader.reading());
    }

    // Between pages no lock is held: another connection that waits not at all writes
    // while the read has not ended (the reader waits for the window to take its rows),
    // whether or not an index serves the order, and under a condition the engine serves
    // by another index and sorts for.
    void othersWriteWhileItReads_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("condition");
        QTest::newRow("along the index") << "Pol1C" << QString();
        QTest::newRow("without the index") << QString() << QString();
        QTest::newRow("without the index, a condition") << QString() << "Pol3D is not null";
        QTest::newRow("a condition another index serves") << "Pol2N" << "Pol2N > 5";
    }
    void othersWriteWhileItReads()
    {
        QFETCH(QString, index);
        QFETCH(QString, condition);
        if (!index.isEmpty())
            m_db->Execute(IndexPrehleduSql(index));
        const OverviewReader::Request req = request(QStringLiteral("Pol1C"), condition, std::nullopt);
        if (index == QLatin1String("Pol2N"))
            QVERIFY(m_db->QueryPlan(req.dotaz.Prikaz.Select()).join(QLatin1Char(' ')).contains(QLatin1String("TEMP B-TREE")));
        OverviewReader reader;
        Result r;
        connectTo(reader, r);
        reader.start(req);
        // No event runs here: the reader fills what it may hand over, and stops.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        QVERIFY(writesAtOnce());
        QVERIFY(!r.finished);
        QVERIFY(waitFor(r));
        QVERIFY(r.rows.size() > 300);
        DotazPrehledu byKey = req.dotaz;  // ties in the order of their key, as the reader reads them
        byKey.Prikaz.ShodaPodleKlice = true;
        QCOMPARE(r.rows, expected(byKey, req.dotaz.PocetSloupcu));
    }

    // A condition the engine refuses is told, and nothing else; the next read reads.
    void refusedCondition()
    {
        OverviewReader reader;
        Result r;
        connectTo(reader, r);
        reader.start(request(QStringLiteral("Pol1C"), QStringLiteral("Pol1C = = 1"), std::nullopt));
        QVERIFY(waitFor(r));
        QVERIFY(r.error);
        QCOMPARE(r.error->Number(), dao::err::SyntaxError);
        QCOMPARE(r.batches, 0);
        QVERIFY(!reader.reading());
        r = Result();
        reader.start(request(QStringLiteral("Pol1C"), QString(), std::nullopt, 2));
        QVERIFY(waitFor(r));
        QVERIFY(!r.error);
        QCOMPARE(r.rows.size(), 5);
    }

    // One reader reads one catalog many times: what another connection wrote in between
    // is read, and so is a catalog put in the place of the one read before (a restore).
    void readsAgainWhatChangedMeanwhile()
    {
        OverviewReader reader;
        Result r;
        connectTo(reader, r);
        const OverviewReader::Request section2 = request(QStringLiteral("Pol1C"), QString(), std::nullopt, 2);
        reader.start(section2);
        QVERIFY(waitFor(r));
        QCOMPARE(r.rows.size(), 5);

        m_db->Execute(QStringLiteral("update Katalog set Pol1c = 'Změněná' where Inter = 1003"));
        m_db->Execute(QStringLiteral("delete from Katalog where Inter = 1005"));
        r = Result();
        reader.start(section2);
        QVERIFY(waitFor(r));
        QCOMPARE(r.rows, expected(section2.dotaz, section2.dotaz.PocetSloupcu));
        QCOMPARE(r.rows.size(), 4);
        QVERIFY(r.rows.join(QLatin1Char('\n')).contains(QStringLiteral("Změněná")));

        // Another catalog moved into the file's place: one record in section 2.
        const QString other = m_folder->file(QStringLiteral("other.mdb"));
        QVERIFY(QFile::copy(m_catalog, other));
        {
            dao::Workspace ws;
            auto db = ws.OpenDatabase(other);
            db->Execute(QStringLiteral("delete from Katalog where Sekce = 2 and Inter <> 1001"));
        }
        QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(m_catalog).constData()) == 0);
        r = Result();
        reader.start(section2);
        QVERIFY(waitFor(r));
        QVERIFY2(!r.error, r.error ? r.error->what() : "");
        QCOMPARE(r.rows.size(), 1);
        QCOMPARE(r.keys.value(0), 1001);
    }

    // A reader that goes while it reads (its window closed) stops, and says nothing.
    void goesWhileItReads()
    {
        Result r;
        {
            OverviewReader reader;
            connectTo(reader, r);
            reader.start(request(QStringLiteral("Pol1C"), QString(), std::nullopt));
            QVERIFY(QTest::qWaitFor([&r] { return r.batches > 0; }, 20000));
            // No event runs: the reader waits with its batches in hand.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const int batches = r.batches;
        QTest::qWait(50);
        QCOMPARE(r.batches, batches);
        QVERIFY(!r.finished);
    }

    // Another workstation writing all the while: the index cannot be made, and every row
    // is read all the same, in order, without it; the other's write is kept.
    void readsWithoutTheIndexWhileAnotherWrites()
    {
        dao::Workspace other;
        auto station = other.OpenDatabase(m_catalog);
        other.BeginTrans();
        station->Execute(QStringLiteral("update Katalog set Pol5C = 'Jinde' where Inter = 600"));
        OverviewReader reader;
        Result r;
        connectTo(reader, r);
        OverviewReader::Request req = request(QStringLiteral("Pol1C"), QString(), std::nullopt);
        req.busyMs = 100;
        reader.start(req);
        QVERIFY(waitFor(r));
        QVERIFY2(!r.error, r.error ? r.error->what() : "");
        QCOMPARE(r.rows, expected(req.dotaz, req.dotaz.PocetSloupcu));
        auto index = station->OpenRecordset(
            QStringLiteral("select count(*) from sqlite_master where type='index' and name='Katalog_Prehled_Pol1C'"));
        QCOMPARE(index->Fields(0).Value().toLong(), 0);
        other.CommitTrans();
        auto kept = m_db->OpenRecordset(QStringLiteral("select Pol5C from Katalog where Inter = 600"));
        QCOMPARE(kept->Fields(0).Value().toString(), QStringLiteral("Jinde"));
    }

    // Without the index of its order the reader reads all the same and leaves the catalog
    // as it was: making the index would hold every workstation's write. The index the
    // definitions' save makes serves the order, and the reader then goes page by page.
    void makesNoIndexButReadsAlongOne()
    {
        m_db->Execute(QStringLiteral("insert into Definice (Poradi, Pol, Zobraz, Popis, Nazev, Typ, Zarovnani, Sekce) "
                                   "values (1, 'Pol2', 1, 0, 'Cena', 'N', 'R', 1)"));
        OverviewReader reader;
        Result r;
        connectTo(reader, r);
        const OverviewReader::Request req = request(QStringLiteral("Pol2N"), QString(), std::nullopt);
        reader.start(req);
        QVERIFY(waitFor(r));
        QCOMPARE(r.rows.size(), 600);
        QCOMPARE(IndexyPrehledu(*m_db), QStringList());

        UpravIndexyPrehledu(*m_db, 1);
        QCOMPARE(IndexyPrehledu(*m_db), QStringList{QStringLiteral("Katalog_Prehled_Pol2N")});
        for (const QString &step : m_db->QueryPlan(req.dotaz.Prikaz.Select()))
            QVERIFY2(!step.contains(QLatin1String("TEMP B-TREE")), qPrintable(step));
        r = Result();
        reader.start(req);
        // No event runs: the reader reads a page or two and waits for the window.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        QVERIFY(writesAtOnce());
        QVERIFY(waitFor(r));
        QCOMPARE(r.rows, expected(req.dotaz, req.dotaz.PocetSloupcu));
    }

    // A selection weighs its condition once a record, whether or not an index serves the
    // order, its count asked for as the overview asks: the rows are the count, and a count
    // apart would weigh every record a second time.
    void weighsTheConditionOnce_data()
    {
        QTest::addColumn<bool>("indexed");
        QTest::newRow("along the index") << true;
        QTest::newRow("without the index") << false;
    }
    void weighsTheConditionOnce()
    {
        QFETCH(bool, indexed);
        if (indexed)
            m_db->Execute(IndexPrehleduSql(QStringLiteral("Pol1C")));
        OverviewReader reader;
        Result r;
        connectTo(reader, r);
        OverviewReader::Request req = request(QStringLiteral("Pol1C"), QStringLiteral("zvaz(Inter) = 1"), std::nullopt);
        req.spocitej = true;
        g_weighed = 0;
        reader.start(req);
        QVERIFY(waitFor(r));
        QVERIFY2(!r.error, r.error ? r.error->what() : "");
        QCOMPARE(r.rows.size(), 600);
        // The section's 600 records, and at most the other section's few besides.
        QVERIFY2(g_weighed >= 600 && g_weighed <= 605, qPrintable(QString::number(g_weighed)));
    }

    // Asked for, the count of a read without a limit comes once the first rows are told,
    // before the last; a section read whole in the first rows needs none.
    void countsWhileItReads()
    {
        OverviewReader reader;
        Result r;
        qsizetype rowsAtCount = -1;
        connectTo(reader, r);
        connect(&reader, &OverviewReader::counted, &reader, [&] { rowsAtCount = r.rows.size(); });
        OverviewReader::Request req = request(QStringLiteral("Pol1C"), QString(), std::nullopt);
        req.spocitej = true;
        for (const bool indexed : {false, true}) {
            if (indexed)
                m_db->Execute(IndexPrehleduSql(QStringLiteral("Pol1C")));
            r = Result();
            rowsAtCount = -1;
            reader.start(req);
            QVERIFY(waitFor(r));
            QCOMPARE(r.total, 600);
            QVERIFY2(rowsAtCount > 0 && rowsAtCount < 600, qPrintable(QString::number(rowsAtCount)));
            QCOMPARE(r.rows.size(), 600);
        }
        r = Result();
        OverviewReader::Request few = request(QStringLiteral("Pol1C"), QString(), std::nullopt, 2);
        few.prvniDavka = 10;
        few.spocitej = true;
        reader.start(few);
        QVERIFY(waitFor(r));
        QCOMPARE(r.rows.size(), 5);
        QCOMPARE(r.total, -1);
    }
};

QTEST_MAIN(TestOverviewReader)
#include "tst_overviewreader.moc"
