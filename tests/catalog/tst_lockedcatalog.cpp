// The catalog while another program holds a write lock on it for longer than the wait:
// moving through the overview, its preview, every command of the main window, a record
// saved and a selection applied. Nothing may end the program; what fails says why, in the
// same words whatever the command, and changes nothing, on screen or in the catalog.
#include "VarnexEditUni.h"
#include "closewindows.h"
#include "commandfixture.h"
#include "data/archive.h"
#include "data/infosettings.h"
#include "grid.h"
#include "menudriver.h"
#include "records/frmEditace.h"
#include "records/frmPriradObr.h"
#include "setup/frmMajitel.h"
#include "setup/frmSekce.h"
#include "typing.h"
#include "system.h"
#include "testhost.h"
#include "overviewgrid.h"
#include "data/currentoverview.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QPushButton>
#include <QThread>
#include <QtTest>

#include <chrono>
#include <thread>

using namespace testsupport;

namespace {

// Another program's write: a connection of its own holding the catalog locked until
// released. With `readersToo` (a write being committed, or one too large for the other's
// memory) nobody reads it either; without, as a write under way (a `sqlite3` shell after
// "BEGIN IMMEDIATE; UPDATE ..."), it only keeps others from writing.
class CatalogLock
{
public:
    explicit CatalogLock(const QString &path, bool readersToo = true) : m_db(m_ws.OpenDatabase(path))
    {
        if (readersToo) {
            m_db->Execute(QStringLiteral("BEGIN EXCLUSIVE"));
        } else {
            m_db->Execute(QStringLiteral("BEGIN IMMEDIATE"));
            m_db->Execute(QStringLiteral("UPDATE Katalog SET Pol1c = Pol1c WHERE Inter = 11"));
        }
    }
    ~CatalogLock() { release(); }
    void release()
    {
        if (m_held)
            m_db->Execute(QStringLiteral("COMMIT"));
        m_held = false;
    }

private:
    dao::Workspace m_ws;
    std::unique_ptr<dao::Database> m_db;
    bool m_held = true;
};

const QString kBusy = QStringLiteral("Katalog právě zapisuje jiný program nebo jiná stanice. Zkuste to prosím za chvíli znovu.");

// A box that tells of the lock in the program's own words, the engine's at most as a detail.
bool tellsOfTheLock(const msgbox::Shown &box)
{
    return box.text.contains(kBusy);
}

// The first line of a box: what the user reads first.
QString firstLine(const msgbox::Shown &box)
{
    return box.text.section(QLatin1Char('\n'), 0, 0);
}

// What the overview shows: the keys of its rows in order, the current and the marked row,
// and the counter.
QString overviewShows()
{
    const VarnexEditUni *grid = overviewGrid(frmPrehled::Form());
    QStringList keys;
    for (int r = 1; r < grid->Rows(); ++r)
        if (grid->LiveRow(r) && grid->RowHeight(r) > 0)
            keys << grid->TMatrix(r, 0);
    return keys.join(QLatin1Char(',')) + QStringLiteral("|row %1 to %2|").arg(grid->Row()).arg(grid->RowSel())
           + grid->findChild<QLabel *>(QStringLiteral("lblRecord"))->text();
}

// The records and their attachment rows as the catalog holds them: key, section, count of
// attachment rows.
QString catalogHolds()
{
    return scalar(QStringLiteral("select group_concat(k.Inter || ':' || k.Sekce || ':' || "
                                 "(select count(*) from Obrazky o where o.Inter = k.Inter)) "
                                 "from (select Inter, Sekce from Katalog order by Inter) k"))
        .toString();
}

// The longest time, in milliseconds, that the event loop went without a turn while this
// lived: how long the window stood frozen.
class Stalls
{
public:
    Stalls()
    {
        m_clock.start();
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_clock.restart());
        });
        m_timer.start();
    }
    qint64 longest() const { return std::max(m_longest, m_clock.elapsed()); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

// The item of a section submenu that stands for section `sekce`.
QAction *sectionItem(const std::vector<QAction *> &items, int sekce)
{
    for (QAction *item : items)
        if (item->data().toString() == QString::number(sekce))
            return item;
    return nullptr;
}

// The user types over the edit window's title.
void typeTitle(frmEditace &w, const QString &text)
{
    QLineEdit *line = w.cmb[2]->lineEdit();
    QTest::mouseClick(line, Qt::LeftButton);
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(line, text);
}

bool isQuestion(const msgbox::Shown &box)
{
    const int buttons = box.style & 7;
    return buttons == vbYesNo || buttons == vbYesNoCancel || buttons == vbOKCancel;
}

}  // namespace

class TestLockedCatalog : public QObject
{
    Q_OBJECT

    std::unique_ptr<CatalogFolder> m_folder;

    QString catalog() const { return m_folder->file(QStringLiteral("QIRData.mdb")); }

    static QString title(qint32 key)
    {
        return scalar(QStringLiteral("select Pol1c from Katalog where Inter=%1").arg(key)).toString();
    }

    // The views on record 12, the overview settled, and "B*" typed into the selection
    // window's first row.
    static frmVyber &selectionOnRecord12()
    {
        openViewsOnRecord12();
        [] { QVERIFY(overviewSettled()); }();
        frmVyber &selection = frmVyber::Form();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(&selection)); }();
        QLineEdit *row = selection.cmb[1]->lineEdit();
        QTest::mouseClick(row, Qt::LeftButton);
        QTest::keyClicks(row, QStringLiteral("B*"));
        return selection;
    }

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<CatalogFolder>();
        attachmentCatalog(*m_folder);
        SmazInfo(QStringLiteral("chkAllRecords"));
    }
    void cleanup()
    {
        testsupport::closeWindows();
        m_folder.reset();
    }

    // Rows changed under the lock: the preview's timer goes off, finds the catalog locked
    // and stays quiet, showing nothing of a record it could not read; the next row change
    // after the lock is gone shows that row's record.
    void previewUnderLock()
    {
        frmNahled &preview = previewOn(1);
        frmPrehled &overview = *frmPrehled::Loaded();
        ScriptedBoxes boxes;  // no box at all
        CatalogLock lock(catalog());
        const int loads = preview.PocetNacteni;
        goToRow(overview, 2);
        QTRY_VERIFY_WITH_TIMEOUT(preview.PocetNacteni > loads && !overview.tmr->isActive(), 10000);
        QCOMPARE(preview.tabS->count(), 0);
        // The timer fired once more, and a tab clicked, alike.
        overview.tmr->start(0);
        QTRY_VERIFY_WITH_TIMEOUT(preview.PocetNacteni > loads + 1, 10000);
        preview.tmr_Timer();
        QVERIFY(frmPrehled::Loaded() && frmNahled::Loaded());

        lock.release();
        goToRow(overview, 3);
        QTRY_COMPARE(preview.tabS->count(), 4);
        QCOMPARE(preview.tabS->tabText(0), QStringLiteral("Chybí"));
    }

    // Every item of the main window's menus, of the preview's popup and of the grid's
    // record menu, chosen with the mouse while the catalog is locked, answered as a user
    // who goes on: the program keeps running, and every box is either the command's own
    // question or says that the catalog is locked.
    void everyCommandUnderLock()
    {
        frmMain &main = mainOnRecord12WithTwoSections();
        if (QTest::currentTestFailed())
            return;
        QStringList walked;

        const auto check = [&](const QString &name, const std::function<void()> &choose) {
            walked << name;
            // Fresh views for each command: a row deleted from the grid alone stays deleted
            // there.
            UnloadViews();
            openViewsOnRecord12();
            QTRY_VERIFY(!frmPrehled::Form().tmr->isActive());  // the preview has caught up
            closeTheViewItOpens(name);
            // The lock outlasts the wait; the wait is made short so that the walk is.
            Db->Execute(QStringLiteral("PRAGMA busy_timeout=100"));
            AnsweringBoxes boxes(AnsweringBoxes::GoingOn);
            DialogCloser closer;
            {
                CatalogLock lock(catalog());
                choose();
                QTRY_VERIFY(!QApplication::activePopupWidget());
                QTest::qWait(50);
                QTRY_VERIFY2(!QApplication::activeModalWidget(), qPrintable(name));
            }
            QStringList said;
            for (const msgbox::Shown &box : boxes.shown)
                said << msgbox::logLine(box);
            // What a command refuses before it needs the catalog: a move into the section on
            // show; a restore without a backup.
            const QString ownWords = name == QLatin1String("mnuSekceM") ? QStringLiteral("Přesun do stejné sekce nemá význam")
                                     : name == QLatin1String("mnuObnova")
                                         ? QStringLiteral("Při obnově dat ze zálohy došlo k chybě. Obnova dat nebyla provedena.")
                                         : QString();
            for (const msgbox::Shown &box : boxes.shown)
                QVERIFY2(isQuestion(box) || tellsOfTheLock(box) || (!ownWords.isEmpty() && box.text.startsWith(ownWords)),
                         qPrintable(name + QStringLiteral(": ") + said.join(QLatin1String(" / "))));
        };

        std::function<void(QList<QMenu *>)> walk = [&](QList<QMenu *> chain) {
            for (QAction *action : chain.back()->actions()) {
                if (action->isSeparator() || !action->isVisible())
                    continue;
                if (action->menu()) {
                    if (action->isEnabled() && chain.size() < 2)
                        walk(chain + QList<QMenu *>{action->menu()});
                    continue;
                }
                if (action->objectName() == QLatin1String("mnuEnd"))
                    continue;  // ends the program
                check(action->objectName(), [&] { chooseFromMenu(chain, action); });
            }
        };
        for (QAction *top : main.menuBar()->actions())
            if (top->menu())
                walk({top->menu()});

        for (QAction *action : main.PopupNahledy->actions()) {
            check(action->objectName(), [&] {
                frmNahled &preview = frmNahled::Form();
                clickAt(&preview, preview.img, Qt::RightButton, true);
                chooseFromOpenMenu(main.PopupNahledy, action);
            });
        }

        // The record menu's items by their captions: each command opens its views anew.
        openViewsOnRecord12();
        QStringList items;
        whenPopupOpens([&](QMenu *menu) {
            for (QAction *action : menu->actions())
                if (!action->isSeparator() && action->isVisible())
                    items << action->text();
            menu->hide();
        });
        clickCell(overviewGrid(frmPrehled::Form())->grid(), 2, 1, Qt::RightButton);
        QTRY_VERIFY(!items.isEmpty());
        QTRY_VERIFY(!QApplication::activePopupWidget());
        for (const QString &text : std::as_const(items)) {
            check(text, [&] {
                whenPopupOpens([text](QMenu *menu) { chooseFromOpenMenu(menu, text); });
                clickCell(overviewGrid(frmPrehled::Form())->grid(), 2, 1, Qt::RightButton);
            });
        }
        for (const char *name : {"mnuSekceX", "mnuNew", "mnuUpdate", "mnuCopy", "mnuDelete", "mnuDeleteAll", "mnuZaloha",
                                 "mnuNastKatalog", "PopupNahledTisk", "Aktualizace záznamu"})
            QVERIFY2(walked.contains(QString::fromUtf8(name)), name);
        // Afterwards, with the lock gone, the catalog is as it was and works.
        QCOMPARE(scalar(QStringLiteral("select count(*) from Katalog")).toLong(), 3);
        openViewsOnRecord12();
        QCOMPARE(overviewGrid(frmPrehled::Form())->Rows(), 4);
    }

    // "Aktualizace záznamu" under the lock says so and opens nothing.
    void editOpenedUnderLock()
    {
        frmMain &main = frmMain::Form();
        openViewsOnRecord12();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        ScriptedBoxes boxes;
        boxes.expect(vbOK);
        CatalogLock lock(catalog());
        chooseFromMenu(main.mnuKatalog, nullptr, main.mnuUpdate);
        QTRY_COMPARE_WITH_TIMEOUT(boxes.shown().size(), size_t(1), 10000);
        QCOMPARE(boxes.shown()[0].text.section(QLatin1Char('\n'), 0, 0), kBusy);
        QVERIFY2(tellsOfTheLock(boxes.shown()[0]), qPrintable(boxes.shown()[0].text));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(!frmEditace::Loaded() || !frmEditace::Loaded()->isVisible());
    }

    // Opened before the lock, the edit window's OK under the lock says that the catalog is
    // busy and keeps the window with what the user typed; the OK after the lock has
    // gone saves it.
    void editSavedUnderLock()
    {
        frmMain &main = frmMain::Form();
        openViewsOnRecord12();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        ScriptedBoxes boxes;
        boxes.expect(vbOK);
        std::unique_ptr<CatalogLock> lock;
        bool ran = false;
        QObject scope;
        whenShown<frmEditace>(&scope, [&](frmEditace &w) {
            typeTitle(w, QStringLiteral("Novy titul"));
            lock = std::make_unique<CatalogLock>(catalog());
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
            QVERIFY(w.isVisible());
            QCOMPARE(boxes.shown().size(), size_t(1));
            // The same words as every other command under the lock, not the save's own.
            QCOMPARE(firstLine(boxes.shown()[0]), kBusy);
            QVERIFY2(tellsOfTheLock(boxes.shown()[0]), qPrintable(boxes.shown()[0].text));
            QCOMPARE(w.cmb[2]->currentText(), QStringLiteral("Novy titul"));
            lock.reset();
            QCOMPARE(title(12), QStringLiteral("B tři přílohy"));
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
            ran = true;
        });
        chooseFromMenu(main.mnuKatalog, nullptr, main.mnuUpdate);
        QTRY_VERIFY_WITH_TIMEOUT(ran, 10000);
        QTRY_VERIFY(!frmEditace::Loaded());
        QCOMPARE(title(12), QStringLiteral("Novy titul"));
    }

    // The program's own overview, reading a large section without the index of its order
    // and with the record limit off, never keeps the edit window's save waiting: the
    // window takes the rows slower than they come (here not at all for a while), and the
    // read holds the catalog only for the page under way, never for the whole read.
    void editSavedWhileTheOverviewReadsWithoutItsIndex()
    {
        Db->Execute(QStringLiteral("insert into Katalog (Inter, Pol1c, Sekce) "
                                   "with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
                                   "select 100000 + i, 'Z ' || i, 1 from n"));
        QCOMPARE(scalar(QStringLiteral("select count(*) from sqlite_master where name like 'Katalog_Prehled%'")).toLong(), 0);
        UlozInfo(QStringLiteral("chkAllRecords"), QStringLiteral("false"));
        frmMain &main = frmMain::Form();
        openViewsOnRecord12();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QVERIFY(overviewSettled());
        ScriptedBoxes boxes;
        bool ran = false;
        QObject scope;
        whenShown<frmEditace>(&scope, [&](frmEditace &w) {
            typeTitle(w, QStringLiteral("Novy titul"));
            // The overview loads the section anew; its first rows are in, the rest come.
            frmPrehled::Form().NactiData();
            QVERIFY(overviewAnswered());
            QVERIFY(frmPrehled::Form().Nacita());
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            QElapsedTimer clock;
            clock.start();
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
            QVERIFY2(boxes.shown().empty(), boxes.shown().empty() ? "" : qPrintable(boxes.shown()[0].text));
            QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
            ran = true;
        });
        chooseFromMenu(main.mnuKatalog, nullptr, main.mnuUpdate);
        QTRY_VERIFY_WITH_TIMEOUT(ran, 10000);
        QTRY_VERIFY(!frmEditace::Loaded());
        QCOMPARE(title(12), QStringLiteral("Novy titul"));
        QVERIFY(overviewSettled());
        QCOMPARE(overviewGrid(frmPrehled::Form())->LiveRows(), int(scalar(QStringLiteral("select count(*) from Katalog where Sekce = 1")).toLong()));
    }

    // "Vybrat" on a locked catalog says that the catalog is busy, not that the condition
    // is wrong; the overview keeps its rows, and the same condition applies once the lock
    // is gone.
    void selectionUnderLock()
    {
        frmVyber &selection = selectionOnRecord12();
        ScriptedBoxes boxes;
        boxes.expect(vbOK);
        {
            CatalogLock lock(catalog());
            QTest::mouseClick(selection.cmdVyber, Qt::LeftButton);
            QVERIFY(selectionAnswered());
            QCOMPARE(boxes.shown().size(), size_t(1));
            QCOMPARE(boxes.shown()[0].text.section(QLatin1Char('\n'), 0, 0), kBusy);
            QCOMPARE(boxes.shown()[0].style, vbOKOnly | vbExclamation);
        }
        QCOMPARE(keysInOrder(overviewGrid(frmPrehled::Form())->grid()), (QStringList{"11", "12", "13"}));
        QTest::mouseClick(selection.cmdVyber, Qt::LeftButton);
        QVERIFY(selectionAnswered());
        QCOMPARE(keysInOrder(overviewGrid(frmPrehled::Form())->grid()), QStringList{"12"});
    }
    // A selection still loading, then a second the lock refuses before any load of its
    // own begins: the first gives way and its rows never come, so the rows shown stay
    // those of the condition in force; the user hears of the refusal once.
    void secondSelectionRefusedWhileTheFirstLoads()
    {
        frmVyber &selection = selectionOnRecord12();
        QLineEdit *row = selection.cmb[1]->lineEdit();
        ScriptedBoxes boxes;
        boxes.expect(vbOK);
        QTest::mouseClick(selection.cmdVyber, Qt::LeftButton);
        QVERIFY(Prehled().VyberCeka());
        QThread::msleep(300);  // the reader has read; its rows wait to be handed over
        {
            CatalogLock lock(catalog());
            row->selectAll();
            QTest::keyClicks(row, QStringLiteral("C*"));
            QTest::mouseClick(selection.cmdVyber, Qt::LeftButton);
        }
        QVERIFY(selectionAnswered());
        QVERIFY(overviewSettled());
        QCOMPARE(boxes.shown().size(), size_t(1));
        QCOMPARE(boxes.shown()[0].text.section(QLatin1Char('\n'), 0, 0), kBusy);
        QCOMPARE(keysInOrder(overviewGrid(frmPrehled::Form())->grid()), (QStringList{"11", "12", "13"}));
        QCOMPARE(Prehled().Podminka(), QString());
        QCOMPARE(overviewGrid(frmPrehled::Form())->WhereText(), QString());
    }
    void deleteUnderLock_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("readersToo");
        QTest::newRow("main menu, another's write") << "menu" << false;
        QTest::newRow("main menu, another's commit") << "menu" << true;
        QTest::newRow("record popup") << "popup" << false;
        QTest::newRow("marked rows") << "marked" << false;
    }
    // "Smazat záznam" while another holds the catalog: after the control's question the user
    // is told that the catalog is busy, and the rows, the cursor, the marked rows and the
    // counter stay as they were, as do the records and their attachment rows. Chosen again
    // once the other has let go, the same command deletes what it would have.
    void deleteUnderLock()
    {
        QFETCH(QString, how);
        QFETCH(bool, readersToo);
        frmMain &main = frmMain::Form();
        openViewsOnRecord12();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        FlexGrid *grid = overviewGrid(frmPrehled::Form())->grid();
        if (how == QLatin1String("marked"))
            QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(grid, 3, 1));
        const QString shown = overviewShows();
        const QString held = catalogHolds();
        const auto chooseDelete = [&] {
            if (how == QLatin1String("popup")) {
                whenPopupOpens([](QMenu *menu) { chooseFromOpenMenu(menu, QStringLiteral("Smazat záznam")); });
                clickCell(grid, 2, 1, Qt::RightButton);
            } else {
                chooseFromMenu(main.mnuKatalog, nullptr, main.mnuDelete);
            }
        };
        {
            ScriptedBoxes boxes;
            boxes.expect(vbYes).expect(vbOK);
            CatalogLock lock(catalog(), readersToo);
            chooseDelete();
            QTRY_COMPARE_WITH_TIMEOUT(boxes.shown().size(), size_t(2), 10000);
            QCOMPARE(firstLine(boxes.shown()[1]), kBusy);
            QCOMPARE(boxes.shown()[1].style & vbExclamation, int(vbExclamation));
        }
        QCOMPARE(overviewShows(), shown);
        QCOMPARE(catalogHolds(), held);

        {
            ScriptedBoxes boxes;
            boxes.expect(vbYes);
            chooseDelete();
            QTRY_COMPARE(boxes.shown().size(), size_t(1));
        }
        QCOMPARE(catalogHolds(), how == QLatin1String("marked") ? QStringLiteral("11:1:0") : QStringLiteral("11:1:0,13:1:3"));
        QCOMPARE(overviewShows().section(QLatin1Char('|'), 0, 0),
                 how == QLatin1String("marked") ? QStringLiteral("11") : QStringLiteral("11,13"));
    }

    void selectedRecordsUnderLock_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("readersToo");
        QTest::newRow("delete the selected, another's write") << "mnuDeleteAll" << false;
        QTest::newRow("delete the selected, another's commit") << "mnuDeleteAll" << true;
        QTest::newRow("move the selected, another's write") << "mnuSekceM" << false;
        QTest::newRow("move the selected, another's commit") << "mnuSekceM" << true;
    }
    // "Smazat všechny vybrané záznamy" and "Přesunout vybrané záznamy do sekce" while
    // another holds the catalog: their question where the count could be read, then that
    // the catalog is busy; the overview and the records stay as they were.
    void selectedRecordsUnderLock()
    {
        QFETCH(QString, command);
        QFETCH(bool, readersToo);
        frmMain &main = mainOnRecord12WithTwoSections();
        const QString shown = overviewShows();
        const QString held = catalogHolds();
        AnsweringBoxes boxes(AnsweringBoxes::GoingOn);
        {
            CatalogLock lock(catalog(), readersToo);
            if (command == QLatin1String("mnuDeleteAll"))
                chooseFromMenu(main.mnuKatalog, nullptr, main.mnuDeleteAll);
            else
                chooseFromMenu(main.mnuKatalog, main.mnuMoveAll, sectionItem(main.mnuSekceM, 2));
            QTRY_VERIFY_WITH_TIMEOUT(!boxes.shown.empty() && !isQuestion(boxes.shown.back()), 10000);
        }
        QVERIFY2(boxes.shown.size() <= 2, qPrintable(boxes.texts().join(QLatin1String(" / "))));
        QCOMPARE(firstLine(boxes.shown.back()), kBusy);
        QCOMPARE(overviewShows(), shown);
        QCOMPARE(catalogHolds(), held);
    }

    // The preview's read finds the catalog locked: it shows nothing and says nothing, and
    // it tries again on its own, each try over at once, so that the window goes on
    // answering; once the other has let go, the next try shows the record under the
    // cursor, though the cursor has not moved since.
    void previewFillsAgainOnceTheLockEnds()
    {
        openViewsOnRecord12();
        frmPrehled &overview = frmPrehled::Form();
        frmNahled &preview = frmNahled::Form();
        ScriptedBoxes boxes;  // no box at all
        {
            CatalogLock lock(catalog());
            const int loads = preview.PocetNacteni;
            goToRow(overview, 3);
            QTRY_VERIFY_WITH_TIMEOUT(preview.PocetNacteni > loads && !overview.tmr->isActive(), 10000);
            QCOMPARE(preview.tabS->count(), 0);
            const Stalls stalls;
            QTest::qWait(2500);
            QVERIFY2(stalls.longest() < 1000, qPrintable(QString::number(stalls.longest())));
            QCOMPARE(preview.tabS->count(), 0);
        }
        QTRY_COMPARE_WITH_TIMEOUT(preview.tabS->count(), 4, 5000);
        QCOMPARE(preview.tabS->tabText(0), QStringLiteral("Chybí"));
        QCOMPARE(overviewGrid(overview)->Row(), 3);
    }

    void detailPrintUnderLock_data()
    {
        QTest::addColumn<bool>("fromPreview");
        QTest::newRow("record popup") << false;
        QTest::newRow("preview's popup") << true;
    }
    // "Tisk detailu" that cannot read its record: the catalog is busy, and no print
    // preview opens, not even an empty one.
    void detailPrintUnderLock()
    {
        QFETCH(bool, fromPreview);
        frmMain &main = frmMain::Form();
        openViewsOnRecord12();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        bool opened = false;
        QObject scope;
        whenShown<frmTisk>(&scope, [&](frmTisk &w) {
            opened = true;
            QTest::mouseClick(w.cmdKonec, Qt::LeftButton);
        });
        ScriptedBoxes boxes;
        boxes.expect(vbOK);
        {
            CatalogLock lock(catalog());
            if (fromPreview) {
                frmNahled &preview = frmNahled::Form();
                clickAt(&preview, preview.img, Qt::RightButton, true);
                chooseFromOpenMenu(main.PopupNahledy, main.PopupNahledTisk);
            } else {
                whenPopupOpens([](QMenu *menu) { chooseFromOpenMenu(menu, QStringLiteral("Tisk detailu")); });
                clickCell(overviewGrid(frmPrehled::Form())->grid(), 2, 1, Qt::RightButton);
            }
            QTRY_COMPARE_WITH_TIMEOUT(boxes.shown().size(), size_t(1), 10000);
        }
        QCOMPARE(firstLine(boxes.shown()[0]), kBusy);
        QVERIFY(!opened);
        QVERIFY(!frmTisk::Loaded());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void sectionSwitchUnderLock_data()
    {
        QTest::addColumn<bool>("readersToo");
        QTest::newRow("another's write") << false;
        QTest::newRow("another's commit") << true;
    }
    // Another section chosen while another holds the catalog: at once, the catalog is
    // busy; the section on show stays, its label, columns and rows, and the width the user
    // had just dragged. Chosen again once the other has let go, the switch goes through
    // and the dragged width is in the section's stored layout.
    void sectionSwitchUnderLock()
    {
        QFETCH(bool, readersToo);
        frmMain &main = mainOnRecord12WithTwoSections();
        VarnexEditUni *grid = overviewGrid(frmPrehled::Form());
        dragHeaderBorder(grid->grid(), 1, 50);
        const int width = grid->ColWidth(1);
        QVERIFY2(width > 2000, qPrintable(QString::number(width)));
        const QString shown = overviewShows();
        const QString label = main.lblSekce->text();
        QAction *music = sectionItem(main.mnuSekceX, 2);
        QVERIFY(music);
        {
            ScriptedBoxes boxes;
            boxes.expect(vbOK);
            CatalogLock lock(catalog(), readersToo);
            const Stalls stalls;
            chooseFromMenu(main.mnuKatalog, main.mnuSekce, music);
            QTRY_COMPARE_WITH_TIMEOUT(boxes.shown().size(), size_t(1), 10000);
            QVERIFY2(stalls.longest() < 1000, qPrintable(QString::number(stalls.longest())));
            QCOMPARE(firstLine(boxes.shown()[0]), kBusy);
        }
        QCOMPARE(AktualniSekce(), 1);
        QCOMPARE(main.lblSekce->text(), label);
        QVERIFY(frmPrehled::Loaded());
        QCOMPARE(overviewGrid(frmPrehled::Form()), grid);
        QCOMPARE(grid->Cols(), 3);
        QCOMPARE(grid->TMatrix(0, 1), QStringLiteral("Název"));
        QCOMPARE(grid->ColWidth(1), width);
        QCOMPARE(overviewShows(), shown);

        chooseFromMenu(main.mnuKatalog, main.mnuSekce, music);
        QTRY_COMPARE(AktualniSekce(), 2);
        QTRY_VERIFY(frmPrehled::Loaded());
        QCOMPARE(overviewGrid(frmPrehled::Form())->TMatrix(0, 1), QStringLiteral("Album"));
        QCOMPARE(scalar(QStringLiteral("select ColWidth from S_Grid where GridName='frmPrehled_Sekce1' and Login='PC1' "
                                       "and ColName='Katalog.Pol1C'"))
                     .toLong(),
                 width);
    }

    void restoreUnderLock_data()
    {
        QTest::addColumn<bool>("readersToo");
        QTest::newRow("another's write") << false;
        QTest::newRow("another's commit") << true;
    }
    // A restore refused because another holds the catalog says so in the program's own
    // words, and the copy of the backup it had made goes at once: after two tries the
    // program folder holds the files it held before. The views stay as they were, the
    // overview with the width the user had dragged.
    void restoreUnderLock()
    {
        QFETCH(bool, readersToo);
        frmMain &main = frmMain::Form();
        openViewsOnRecord12();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        VarnexEditUni *grid = overviewGrid(frmPrehled::Form());
        dragHeaderBorder(grid->grid(), 1, 50);
        const int width = grid->ColWidth(1);
        const QString shown = overviewShows();
        ZalohujKatalog(*Db, AppPath + QStringLiteral("zaloha/"));
        const QStringList files = QDir(AppPath).entryList(QDir::Files | QDir::Hidden);
        for (int attempt = 1; attempt <= 2; ++attempt) {
            ScriptedBoxes boxes;
            boxes.expect(vbYes).expect(vbOK);
            {
                CatalogLock lock(catalog(), readersToo);
                chooseFromMenu(main.mnuSys, main.mnuArch, main.mnuObnova);
                QTRY_COMPARE_WITH_TIMEOUT(boxes.shown().size(), size_t(2), 20000);
            }
            QVERIFY2(tellsOfTheLock(boxes.shown()[1]), qPrintable(boxes.shown()[1].text));
            QVERIFY2(!boxes.shown()[1].text.contains(QStringLiteral("database is locked")), qPrintable(boxes.shown()[1].text));
            QCOMPARE(QDir(AppPath).entryList(QDir::Files | QDir::Hidden), files);
        }
        QCOMPARE(catalogHolds(), QStringLiteral("11:1:0,12:1:3,13:1:3"));
        QCOMPARE(overviewGrid(frmPrehled::Form()), grid);
        QCOMPARE(grid->ColWidth(1), width);
        QCOMPARE(overviewShows(), shown);
    }

    void windowSavesUnderLock_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("owner data") << "frmMajitel";
        QTest::newRow("sections") << "frmSekce";
        QTest::newRow("attachment") << "frmPriradObr";
        QTest::newRow("attachment removed") << "frmPriradObr removed";
    }
    // A window's save while another is writing the catalog says what every command says
    // then, and the window stays with what the user typed (an attachment that could not
    // be removed, with the attachment).
    void windowSavesUnderLock()
    {
        QFETCH(QString, window);
        frmMain &main = frmMain::Form();
        openViewsOnRecord12();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const bool removing = window == QLatin1String("frmPriradObr removed");
        ScriptedBoxes boxes;
        if (removing)
            boxes.expect(vbYes);
        boxes.expect(vbOK);
        std::unique_ptr<CatalogLock> lock;
        bool ran = false;
        QObject scope;
        const auto saveUnderLock = [&](QWidget *w, QAbstractButton *save, QLineEdit *typed, const QString &text) {
            lock = std::make_unique<CatalogLock>(catalog(), false);
            QTest::mouseClick(save, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(boxes.shown().size(), size_t(removing ? 2 : 1), 10000);
            lock.reset();
            QVERIFY(w->isVisible());
            if (typed)
                QCOMPARE(typed->text(), text);
            ran = true;
        };
        if (window == QLatin1String("frmMajitel")) {
            whenShown<frmMajitel>(&scope, [&](frmMajitel &w) {
                typeOver(w.txt[2], QStringLiteral("Firma"));
                saveUnderLock(&w, w.cmdOK, w.txt[2], QStringLiteral("Firma"));
                w.done(0);
            });
            chooseFromMenu(main.mnuSys, nullptr, main.mnuMajitel);
        } else if (window == QLatin1String("frmSekce")) {
            whenShown<frmSekce>(&scope, [&](frmSekce &w) {
                // The first section renamed in its cell, as the user types over a name.
                w.activateWindow();
                QTRY_VERIFY(w.isActiveWindow());
                clickCell(w.VEdit->grid(), 1, 1);
                typeKeys(QStringLiteral("R"));
                QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
                typeKeys(QStringLiteral("omány"));
                pressKey(Qt::Key_Return);
                saveUnderLock(&w, w.cmdOK, nullptr, QString());
                QCOMPARE(w.VEdit->TMatrix(1, 1), QStringLiteral("Romány"));
                w.done(0);
            });
            chooseFromMenu(main.mnuSys, main.mnuNastav, main.mnuNastSekce);
        } else if (removing) {
            whenShown<frmPriradObr>(&scope, [&](frmPriradObr &w) {
                saveUnderLock(&w, w.cmdVymazat, w.txtPopis, QStringLiteral("2,5 mm"));
                QVERIFY(!w.img->pixmap().isNull());
                w.done(0);
            });
            chooseFromMenu(main.mnuKatalog, nullptr, main.mnuNahled);
        } else {
            whenShown<frmPriradObr>(&scope, [&](frmPriradObr &w) {
                typeOver(w.txtPopis, QStringLiteral("Nový popis"));
                saveUnderLock(&w, w.cmdUlozit, w.txtPopis, QStringLiteral("Nový popis"));
                w.done(0);
            });
            chooseFromMenu(main.mnuKatalog, nullptr, main.mnuNahled);
        }
        QTRY_VERIFY_WITH_TIMEOUT(ran, 20000);
        QCOMPARE(firstLine(boxes.shown().back()), kBusy);
        QCOMPARE(boxes.shown().back().style & vbExclamation, int(vbExclamation));
        QCOMPARE(catalogHolds(), QStringLiteral("11:1:0,12:1:3,13:1:3"));
    }
};

QTEST_MAIN(TestLockedCatalog)
#include "tst_lockedcatalog.moc"
