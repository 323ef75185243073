// A record saved in the edit window rewrites its own row of the overview, wherever the
// rows have gone meanwhile (sorted, deleted, added to, loaded anew), and finds it without
// going over the rows.
#include "VarnexEditUni.h"
#include "catalogfixture.h"
#include "closewindows.h"
#include "grid.h"
#include "mainwindow/frmMain.h"
#include "menudriver.h"
#include "modaldriver.h"
#include "msgbox.h"
#include "overview/frmPrehled.h"
#include "overview/rowkeys.h"
#include "overviewgrid.h"
#include "records/frmEditace.h"
#include "data/currentoverview.h"
#include "data/infosettings.h"
#include "testhost.h"
#include "typing.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// What is done to the overview before the save.
enum Krok { Seradit, SmazatNahore, Pridat, NacistZnovu };

}  // namespace

class TestOverviewSave : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::CatalogFolder> m_folder;
    std::unique_ptr<QObject> m_scope;

    // Section 1 holds `records` books: key i, title "Kniha i", price (i * 37) % 101, so
    // that the price orders the rows otherwise than the title.
    static void books(int records)
    {
        testsupport::defineSection(1, QStringLiteral("Knihy"), {{"Název", "C"}, {"Cena", "N"}});
        Db->Execute(QStringLiteral("insert into Katalog (Inter, Pol1c, Pol2n, Sekce) "
                                   "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                                   "select i, 'Kniha ' || substr('000000' || i, -6), (i * 37) % 101, 1 from n")
                        .arg(records));
        Db->Execute(QStringLiteral("update S_Param set Inter=%1").arg(records + 100));
    }

    static VarnexEditUni &grid() { return *overviewGrid(*frmPrehled::Loaded()); }

    static void loadOverview()
    {
        frmMain &main = frmMain::Form();
        Prehled().NastavSekci(1, QString());
        main.NastavMenu();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        frmPrehled &overview = frmPrehled::Form();
        overview.Zobraz();
        overview.NactiData();
        QVERIFY(overviewSettled(60000));
    }

    // The grid's rows as "key|cells...", by key; and the row of `key`.
    static QMap<QString, QString> gridRows()
    {
        QMap<QString, QString> rows;
        const VarnexEditUni &g = grid();
        for (int r = 1; r < g.Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < g.Cols(); ++c)
                cells << g.TMatrix(r, c);
            rows.insert(cells.first(), cells.join(QLatin1Char('|')));
        }
        return rows;
    }
    static int rowOf(const QString &key)
    {
        for (int r = 1; r < grid().Rows(); ++r)
            if (grid().TMatrix(r, 0) == key)
                return r;
        return -1;
    }

    // The edit window opened by `item` of the "Katalog" menu, its title typed over and
    // saved by `button` (the save button, then the end; or OK); returns once it closed.
    void titleInWindow(QAction *item, const QString &title, bool saveButton)
    {
        bool ran = false;
        testsupport::whenShown<frmEditace>(m_scope.get(), [&](frmEditace &w) {
            testsupport::typeOver(w.cmb[2]->lineEdit(), title);
            QTest::mouseClick(saveButton ? w.cmdSave : w.cmdOK, Qt::LeftButton);
            if (saveButton)
                QTest::mouseClick(w.cmdEnd, Qt::LeftButton);
            ran = true;
        });
        testsupport::chooseFromMenu(frmMain::Form().mnuKatalog, nullptr, item);
        QTRY_VERIFY(ran);
        QTRY_VERIFY(!frmEditace::Loaded());
    }
    // Record `key` made current, opened by "Aktualizace záznamu", its title saved.
    void saveTitle(const QString &key, const QString &title)
    {
        grid().Row(rowOf(key));
        QCOMPARE(grid().RData(0), key);
        titleInWindow(frmMain::Form().mnuUpdate, title, true);
    }
    // A new record titled `title`, through "Nový záznam" and OK.
    void addRecord(const QString &title) { titleInWindow(frmMain::Form().mnuNew, title, false); }

    // Record `key` deleted through "Katalog, Smazat záznam", answered Yes.
    static void deleteRecord(const QString &key)
    {
        grid().Row(rowOf(key));
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbYes);
        frmMain &main = frmMain::Form();
        testsupport::chooseFromMenu(main.mnuKatalog, nullptr, main.mnuDelete);
        QTRY_VERIFY(!boxes.shown().empty());
        QTRY_COMPARE(testsupport::scalar(QStringLiteral("select count(*) from Katalog where Inter=%1").arg(key)).toLong(), 0);
    }

    // The overview sorted by the price, by a click on its header.
    static void sortByPrice()
    {
        FlexGrid *flex = grid().grid();
        const QStringList before = keysInOrder(flex);
        clickCell(flex, 0, 2);
        QTRY_VERIFY(!grid().Sorting());
        QVERIFY(keysInOrder(flex) != before);
    }

private Q_SLOTS:
    void init()
    {
        m_scope = std::make_unique<QObject>();
        for (const char *key : {"chkAllRecords", "txtAllRecords", "PrehledWindowWidth", "PrehledWindowHeight"})
            SmazInfo(QLatin1String(key));
        m_folder = std::make_unique<testsupport::CatalogFolder>();
    }
    void cleanup()
    {
        m_scope.reset();
        testsupport::closeWindows();
        m_folder.reset();
    }

    // Whatever moved the rows before, the save rewrites the record's own row and no other.
    void rewritesItsOwnRow_data()
    {
        QTest::addColumn<QList<int>>("steps");
        QTest::newRow("as loaded") << QList<int>{};
        QTest::newRow("sorted") << QList<int>{Seradit};
        QTest::newRow("a row above deleted") << QList<int>{SmazatNahore};
        QTest::newRow("a record added") << QList<int>{Pridat};
        QTest::newRow("loaded anew") << QList<int>{NacistZnovu};
        QTest::newRow("added, sorted, deleted") << QList<int>{Pridat, Seradit, SmazatNahore};
        QTest::newRow("sorted, added, loaded anew, sorted") << QList<int>{Seradit, Pridat, NacistZnovu, Seradit};
    }
    void rewritesItsOwnRow()
    {
        QFETCH(QList<int>, steps);
        books(300);
        loadOverview();
        for (int step : steps) {
            if (step == Seradit) {
                sortByPrice();
            } else if (step == SmazatNahore) {
                // The row standing just above the record saved.
                deleteRecord(grid().TMatrix(rowOf(QStringLiteral("150")) - 1, 0));
            } else if (step == Pridat) {
                addRecord(QStringLiteral("Nová"));
            } else {
                frmPrehled::Form().ReadFlg();
                QVERIFY(overviewSettled());
            }
        }
        QMap<QString, QString> expected = gridRows();
        const int row = rowOf(QStringLiteral("150"));
        saveTitle(QStringLiteral("150"), QStringLiteral("Přepsaná"));
        expected[QStringLiteral("150")] = QStringList{"150", "Přepsaná", QString::number(150 * 37 % 101), "X"}.join('|');
        QCOMPARE(gridRows(), expected);
        QCOMPARE(rowOf(QStringLiteral("150")), row);
        // Saved once more, without anything moved in between.
        saveTitle(QStringLiteral("150"), QStringLiteral("Znovu"));
        QCOMPARE(grid().TMatrix(row, 1), QStringLiteral("Znovu"));
    }

    // The save reads one key cell to find its row at any number of records: the rows are
    // never gone over, neither as loaded nor after a record was added.
    void findsItsRowInOneRead_data()
    {
        QTest::addColumn<int>("records");
        QTest::newRow("20,000") << 20000;
        QTest::newRow("200,000") << 200000;
    }
    void findsItsRowInOneRead()
    {
        QFETCH(int, records);
        UlozInfo(QStringLiteral("chkAllRecords"), QStringLiteral("false"));  // every record shown
        books(records);
        loadOverview();
        QCOMPARE(grid().LiveRows(), records);
        const QString key = QString::number(records / 2);
        quint64 before = RadkyKlicu::PrectenoKlicu();
        saveTitle(key, QStringLiteral("Uprostřed"));
        QCOMPARE(RadkyKlicu::PrectenoKlicu() - before, quint64(1));
        QCOMPARE(grid().TMatrix(rowOf(key), 1), QStringLiteral("Uprostřed"));

        addRecord(QStringLiteral("Nová"));
        before = RadkyKlicu::PrectenoKlicu();
        saveTitle(key, QStringLiteral("Znovu"));
        QCOMPARE(RadkyKlicu::PrectenoKlicu() - before, quint64(1));
        QCOMPARE(grid().TMatrix(rowOf(key), 1), QStringLiteral("Znovu"));
    }
};

QTEST_MAIN(TestOverviewSave)
#include "tst_overviewsave.moc"
