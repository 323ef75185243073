// The overview's load without its window: the rows handed to what shows them batch by
// batch; records saved, added or deleted while the rows come show once, as they are now,
// or not at all; a count that may have been made before a record came or went is made
// again; a later load, a cancel or the load's going leaves nothing more told; a failure
// before the first rows and after them.
#include "catalogfixture.h"
#include "data/cataloglock.h"
#include "data/overviewindex.h"
#include "data/overviewload.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

using namespace testsupport;

namespace {

// What shows the rows, recording what it is told; a step of the test may run where it is
// told the first rows, or the last.
class Grid : public CilNacteni
{
public:
    QStringList rows;
    int begun = 0;
    int told = 0;                  // every call
    std::optional<int> rowsEnded;  // the records the last rows stand for
    std::optional<int> counted;    // the count told after the last rows
    std::optional<int> noCount;
    std::function<void()> onFirstRows;
    std::function<void()> onLastRows;

    void ZacniRadky() override
    {
        ++told;
        ++begun;
        rows.clear();
    }
    int PridejRadky(const QStringList &radky, bool prvni) override
    {
        ++told;
        rows += radky;
        if (prvni && onFirstRows)
            std::exchange(onFirstRows, {})();
        return int(radky.size());
    }
    void UkazPrubeh(int, std::optional<int>) override { ++told; }
    void RadkyDosly(int zaznamu) override
    {
        ++told;
        rowsEnded = zaznamu;
        if (onLastRows)
            std::exchange(onLastRows, {})();
    }
    void PocetZaznamu(int zaznamu) override
    {
        ++told;
        counted = zaznamu;
    }
    void ZadnyPocet(int zaznamu) override
    {
        ++told;
        noCount = zaznamu;
    }

    // The rows of a record, by its key.
    QStringList rowsOf(qint32 key) const
    {
        QStringList found;
        for (const QString &row : rows)
            if (row.section(QLatin1Char('\t'), 0, 0) == QString::number(key))
                found << row;
        return found;
    }
};

// A record's row as the overview shows it: its key, its title, the state column.
QString row(qint32 key, const QString &title)
{
    return QString::number(key) + QLatin1Char('\t') + title + QStringLiteral("\tX");
}

QString title(int i)
{
    return QStringLiteral("Záznam %1").arg(i, 3, 10, QLatin1Char('0'));
}

}  // namespace

class TestOverviewLoad : public QObject
{
    Q_OBJECT

    std::unique_ptr<CatalogFolder> m_folder;

    // Section 1 "Knihy" of 200 records, titled in the order of their keys, read along the
    // index of its order; section 2 of three records.
    static void fill()
    {
        defineSection(1, QStringLiteral("Knihy"), {{"Název", "C"}});
        defineSection(2, QStringLiteral("Desky"), {{"Název", "C"}});
        Ws->BeginTrans();
        for (int i = 1; i <= 200; ++i)
            Db->Execute(QStringLiteral("insert into Katalog (Inter, Pol1c, Sekce) values (%1, '%2', 1)").arg(i).arg(title(i)));
        for (int i = 301; i <= 303; ++i)
            Db->Execute(QStringLiteral("insert into Katalog (Inter, Pol1c, Sekce) values (%1, '%2', 2)").arg(i).arg(title(i)));
        Ws->CommitTrans();
        UpravIndexyPrehledu(*Db, std::nullopt);
    }

    static DotazPrehledu query(qint32 section = 1, const QString &condition = {}, std::optional<qint32> limit = {})
    {
        return SestavDotazPrehledu(section, NactiDefinice(*Db, section), condition, limit);
    }

    // Small batches: a load of section 1 is mid-way for long.
    static NacteniPrehledu::Volby small()
    {
        NacteniPrehledu::Volby volby;
        volby.prvniDavka = 5;
        volby.davka = 5;
        return volby;
    }

    static bool ended(const QSignalSpy &spy) { return QTest::qWaitFor([&spy] { return spy.size() > 0; }, 20000); }

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<CatalogFolder>();
        fill();
    }
    void cleanup() { m_folder.reset(); }

    // A record saved by the window while the rows come shows once, with what was saved:
    // whether the read had passed it, had it in hand, or had not come to it; whether its
    // row was in the grid already (and the window rewrote it) or not; and wherever the save
    // moved it in the order.
    void savedRecordShowsOnceAsSaved_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("shown");
        QTest::newRow("shown, moved ahead of the read") << 2 << QStringLiteral("Záznam 150a") << true;
        QTest::newRow("read, not shown yet") << 9 << QStringLiteral("Záznam 009 nový") << false;
        QTest::newRow("not read yet") << 150 << QStringLiteral("Záznam 150 nový") << false;
        QTest::newRow("not read, moved behind the read") << 150 << QStringLiteral("Aaa") << false;
    }
    void savedRecordShowsOnceAsSaved()
    {
        QFETCH(int, key);
        QFETCH(QString, saved);
        QFETCH(bool, shown);
        Grid grid;
        NacteniPrehledu load(grid);
        QSignalSpy done(&load, &NacteniPrehledu::skonceno);
        grid.onFirstRows = [&] {
            QCOMPARE(grid.rowsOf(key).size(), shown ? 1 : 0);
            Db->Execute(QStringLiteral("update Katalog set Pol1c = '%1' where Inter = %2").arg(saved).arg(key));
            load.ZaznamUlozen(key, shown, {QString::number(key), saved});
        };
        load.Zacni(query(), *Db, small());
        QVERIFY(ended(done));
        // The window rewrote a row it showed; the load brings no other.
        const QStringList expected = shown ? QStringList{row(key, title(key))} : QStringList{row(key, saved)};
        QCOMPARE(grid.rowsOf(key), expected);
        QCOMPARE(grid.rows.size(), 200);
        QCOMPARE(grid.rowsEnded, std::optional<int>(200));
    }

    // A record deleted while the rows come, read already or not yet, never comes back.
    void deletedRecordDoesNotComeBack_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("read, not shown yet") << 9;
        QTest::newRow("not read yet") << 150;
    }
    void deletedRecordDoesNotComeBack()
    {
        QFETCH(int, key);
        Grid grid;
        NacteniPrehledu load(grid);
        QSignalSpy done(&load, &NacteniPrehledu::skonceno);
        grid.onFirstRows = [&] {
            Db->Execute(QStringLiteral("delete from Katalog where Inter = %1").arg(key));
            load.ZaznamSmazan(key);
        };
        load.Zacni(query(), *Db, small());
        QVERIFY(ended(done));
        QCOMPARE(grid.rowsOf(key), QStringList());
        QCOMPARE(grid.rows.size(), 199);
    }

    // A record added while the rows come has the row the window gave it: the load brings
    // none of its own.
    void addedRecordShowsOnce()
    {
        Grid grid;
        NacteniPrehledu load(grid);
        QSignalSpy done(&load, &NacteniPrehledu::skonceno);
        grid.onFirstRows = [&] {
            Db->Execute(QStringLiteral("insert into Katalog (Inter, Pol1c, Sekce) values (500, 'Záznam 150a', 1)"));
            load.ZaznamPridan(500);
        };
        load.Zacni(query(), *Db, small());
        QVERIFY(ended(done));
        QCOMPARE(grid.rowsOf(500), QStringList());
        QCOMPARE(grid.rows.size(), 200);
    }

    // The count comes after the last rows when there is a limit: one made before a record
    // was deleted or added is made again, and the counter keeps the new one.
    void countMadeBeforeAChangeIsMadeAgain_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("added");
        QTest::addColumn<int>("count");
        QTest::newRow("delete") << QStringLiteral("delete from Katalog where Inter = 302") << false << 2;
        QTest::newRow("add") << QStringLiteral("insert into Katalog (Inter, Pol1c, Sekce) values (304, 'Nový', 2)") << true << 4;
    }
    void countMadeBeforeAChangeIsMadeAgain()
    {
        QFETCH(QString, change);
        QFETCH(bool, added);
        QFETCH(int, count);
        Grid grid;
        NacteniPrehledu load(grid);
        QSignalSpy done(&load, &NacteniPrehledu::skonceno);
        // Told the last rows, the count is on its way or made already.
        grid.onLastRows = [&] {
            Db->Execute(change);
            if (added)
                load.ZaznamPridan(304);
            else
                load.ZaznamSmazan(302);
        };
        load.Zacni(query(2, {}, 1000), *Db, NacteniPrehledu::Volby());
        QVERIFY(ended(done));
        QCOMPARE(grid.rowsEnded, std::optional<int>(3));
        QCOMPARE(grid.counted, std::optional<int>(count));
        QCOMPARE(load.Celkem(), std::optional<int>(count));
        QCOMPARE(done.size(), 1);
    }

    // A load started while another is under way, before its first rows or after them:
    // only the later one's rows show, and the earlier one says nothing more.
    void laterLoadTakesOver_data()
    {
        QTest::addColumn<bool>("afterFirstRows");
        QTest::newRow("before the first rows") << false;
        QTest::newRow("mid-way") << true;
    }
    void laterLoadTakesOver()
    {
        QFETCH(bool, afterFirstRows);
        Grid grid;
        NacteniPrehledu load(grid);
        QSignalSpy answered(&load, &NacteniPrehledu::odpovezeno);
        QSignalSpy gaveWay(&load, &NacteniPrehledu::vzdano);
        QSignalSpy done(&load, &NacteniPrehledu::skonceno);
        load.Zacni(query(), *Db, small());
        if (afterFirstRows) {
            QVERIFY(QTest::qWaitFor([&] { return !answered.isEmpty(); }, 20000));
            QVERIFY(grid.rows.size() < 200);
        }
        load.Zacni(query(1, QStringLiteral("Pol1c = 'Záznam 007'")), *Db, small());
        QVERIFY(ended(done));
        QCOMPARE(grid.rows, QStringList{row(7, title(7))});
        QCOMPARE(grid.begun, afterFirstRows ? 2 : 1);
        QCOMPARE(answered.size(), afterFirstRows ? 2 : 1);
        QCOMPARE(gaveWay.size(), afterFirstRows ? 0 : 1);
        // Whatever of the earlier one was on its way is dropped.
        const int told = grid.told;
        QTest::qWait(100);
        QCOMPARE(grid.told, told);
        QCOMPARE(done.size(), 1);
    }

    // A load cancelled (its window closing) or gone mid-way tells nothing more.
    void cancelledOrGoneMidWay_data()
    {
        QTest::addColumn<bool>("gone");
        QTest::newRow("cancelled") << false;
        QTest::newRow("gone") << true;
    }
    void cancelledOrGoneMidWay()
    {
        QFETCH(bool, gone);
        Grid grid;
        auto load = std::make_unique<NacteniPrehledu>(grid);
        QSignalSpy answered(load.get(), &NacteniPrehledu::odpovezeno);
        QSignalSpy done(load.get(), &NacteniPrehledu::skonceno);
        load->Zacni(query(), *Db, small());
        QVERIFY(QTest::qWaitFor([&] { return !answered.isEmpty(); }, 20000));
        QVERIFY(grid.rows.size() < 200);
        if (gone)
            load.reset();
        else
            load->Zrus();
        const int told = grid.told;
        // Another load to its end: every event of the first has run meanwhile.
        Grid other;
        NacteniPrehledu next(other);
        QSignalSpy nextDone(&next, &NacteniPrehledu::skonceno);
        next.Zacni(query(), *Db, small());
        QVERIFY(ended(nextDone));
        QCOMPARE(other.rows.size(), 200);
        QCOMPARE(grid.told, told);
        QCOMPARE(done.size(), 0);
        if (!gone)
            QVERIFY(!load->Nacita());
    }

    // A read that fails before the first rows leaves the grid as it was and says why; one
    // that fails after them keeps the rows in so far, ends them and says so too.
    void readFails_data()
    {
        QTest::addColumn<bool>("afterFirstRows");
        QTest::newRow("before the first rows") << false;
        QTest::newRow("after the first rows") << true;
    }
    void readFails()
    {
        QFETCH(bool, afterFirstRows);
        Grid grid;
        NacteniPrehledu load(grid);
        QSignalSpy answered(&load, &NacteniPrehledu::odpovezeno);
        QSignalSpy failed(&load, &NacteniPrehledu::selhalo);
        QSignalSpy done(&load, &NacteniPrehledu::skonceno);
        std::unique_ptr<HeldLock> lock;
        if (afterFirstRows) {
            // Another workstation holds the catalog, readers too, for longer than the
            // reader waits.
            const KratkeCekani shortWait(*Db, 50);
            grid.onFirstRows = [&] { lock = std::make_unique<HeldLock>(m_folder->file(QStringLiteral("QIRData.mdb"))); };
            load.Zacni(query(), *Db, small());
        } else {
            load.Zacni(query(1, QStringLiteral("Pol1c = = 1")), *Db, small());
        }
        QVERIFY(ended(done));
        lock.reset();
        QCOMPARE(answered.size(), 1);
        QCOMPARE(done.size(), 1);
        if (!afterFirstRows) {
            QVERIFY(load.Chyba());
            QCOMPARE(load.Chyba()->Number(), dao::err::SyntaxError);
            QCOMPARE(grid.told, 0);
            QCOMPARE(failed.size(), 0);
            return;
        }
        QVERIFY(!load.Chyba());
        QCOMPARE(failed.size(), 1);
        QVERIFY(!grid.rows.isEmpty() && grid.rows.size() < 200);
        QCOMPARE(grid.rowsEnded, std::optional<int>(int(grid.rows.size())));
        QVERIFY(!load.Nacita());
    }
};

QTEST_MAIN(TestOverviewLoad)
#include "tst_overviewload.moc"
