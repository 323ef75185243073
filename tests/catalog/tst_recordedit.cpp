// The record edit window, driven as a user drives it: new records, copies and edits of the
// overview's records, what is stored and what the overview shows afterwards.
#include "VarnexEditUni.h"
#include "catalogfixture.h"
#include "closewindows.h"
#include "data/sqlliteral.h"
#include "heldwrite.h"
#include "menudriver.h"
#include "modaldriver.h"
#include "otherworkstation.h"
#include "common/SaveBox.h"
#include "common/translation.h"
#include "data/archive.h"
#include "data/infosettings.h"
#include "mainwindow/frmMain.h"
#include "overview/frmPrehled.h"
#include "records/editlayout.h"
#include "records/frmEditace.h"
#include "records/frmNahled.h"
#include "data/listreader.h"
#include "system.h"
#include "overviewgrid.h"
#include "data/currentoverview.h"
#include "data/fielddefinitions.h"
#include "data/sections.h"
#include "typing.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThreadPool>
#include <QClipboard>
#include <QtTest>
#include <deque>

using testsupport::dropDownByArrow;
using testsupport::listItems;
using testsupport::expectBox;
using testsupport::openedList;
using testsupport::SavedNotices;
using testsupport::AnswersWithSteps;
using testsupport::Workstation;
using testsupport::scalar;

namespace {

// The boxes of the books' section, by their row in the window.
enum Box { Nazev = 2, Cena = 3, Vydano = 4, Autor = 5 };

QString keyOf(const QString &row)
{
    return row.section(QLatin1Char('|'), 0, 0);
}

// The date a bare day typed today stands for, as the database stores it.
QString storedDayOfThisMonth(int day)
{
    return QDate(QDate::currentDate().year(), QDate::currentDate().month(), day).toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
}

}  // namespace

class TestRecordEdit : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::CatalogFolder> m_folder;
    std::unique_ptr<QObject> m_scope;  // the timers of one test

    // Section 1 "Knihy" shows a text, a number, a date and a text, and hides a fifth field;
    // section 2 "Desky" shows its title only. Records 1 and 2 are books, 3 a record;
    // record 1 has an attachment. The key counter stands at 41.
    static void books()
    {
        testsupport::defineSection(1, QStringLiteral("Knihy"),
                                   {{"Název", "C"}, {"Cena", "N"}, {"Vydáno", "D"}, {"Autor", "C"}, {"Skryté", "C", false}});
        testsupport::defineSection(2, QStringLiteral("Desky"), {{"Název", "C"}});
        testsupport::insertRows(QStringLiteral("Katalog"), QStringLiteral("Inter, Pol1c, Pol2n, Pol3d, Pol4c, Pol5c, Poznamka, Sekce"),
                                {"1, 'Čapek', 1.5, '2026-03-05 00:00:00', 'Karel', 'tajné', 'první', 1",
                                 "2, 'Hašek', 250, null, 'Jaroslav', null, null, 1",
                                 "3, 'Babička', 3, null, null, null, null, 2"});
        testsupport::insertRows(QStringLiteral("Obrazky"), QStringLiteral("Inter, Poradi, Soubor, Popis"),
                                {"1, 1, 'obalka.jpg', 'Obálka'"});
        Db->Execute(QStringLiteral("update S_Param set Inter=41"));
    }

    static void selectSection(qint32 section)
    {
        frmMain &main = frmMain::Form();
        Prehled().NastavSekci(section, QString());
        main.NastavMenu();
    }

    static frmPrehled &loadOverview(qint32 section = 1)
    {
        selectSection(section);
        frmPrehled &overview = frmPrehled::Form();
        overview.Zobraz();
        overview.NactiData();
        [] { QVERIFY(overviewAnswered()); }();
        return overview;
    }

    // The grid's rows as "key|cells...|state", by key.
    static QMap<QString, QString> gridRows()
    {
        QMap<QString, QString> rows;
        const VarnexEditUni &grid = *overviewGrid(*frmPrehled::Loaded());
        for (int r = 1; r < grid.Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid.Cols(); ++c)
                cells << grid.TMatrix(r, c);
            rows.insert(keyOf(cells.join(QLatin1Char('|'))), cells.join(QLatin1Char('|')));
        }
        return rows;
    }

    // The rows the grid shows now must be those a fresh load of the overview shows.
    static void sameAsAFreshLoad()
    {
        const QMap<QString, QString> shown = gridRows();
        frmPrehled::Form().NactiData();
        QVERIFY(overviewAnswered());
        QCOMPARE(shown, gridRows());
    }

    // The rows the grid's view has to draw: every row of the grid, the new ones too.
    static int drawnRows()
    {
        auto *grid = overviewGrid(*frmPrehled::Loaded())->findChild<QWidget *>(QStringLiteral("flg"));
        auto *view = grid ? qobject_cast<QAbstractItemView *>(grid->focusProxy()) : nullptr;
        return view ? view->model()->rowCount() : -1;
    }

    static QString counterText()
    {
        return overviewGrid(*frmPrehled::Loaded())->findChild<QLabel *>(QStringLiteral("lblRecord"))->text();
    }

    static int count(const QString &where)
    {
        return scalar(QStringLiteral("select count(*) from Katalog where ") + where).toLong();
    }

    static qint32 keyCounter()
    {
        return scalar(QStringLiteral("select Inter from S_Param")).toLong();
    }

    // Record 4, whose date holds a time of day and whose number a decimal, current in
    // the overview (its row 3) beside the main window shown.
    static void overviewOnRecord4()
    {
        Db->Execute(QStringLiteral("insert into Katalog (Inter, Pol1c, Pol2n, Pol3d, Pol4c, Sekce) "
                                   "values (4, 'Revize', 1883.9, '2025-03-12 20:39:20', 'Novák', 1)"));
        overviewOnRow(3, QStringLiteral("4"));
    }

    // The overview with the record `key` current on its row `row`, beside the main window
    // shown.
    static void overviewOnRow(int row, const QString &key)
    {
        frmPrehled &overview = loadOverview();
        frmMain &main = frmMain::Form();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        overviewGrid(overview)->Row(row);
        QCOMPARE(overviewGrid(overview)->RData(0), key);
    }

    // Runs the steps in the edit window once it shows (its modal loop is running then). The
    // steps close it; a step that failed leaves it to be closed here.
    void whenOpen(std::function<void(frmEditace &)> steps)
    {
        testsupport::whenShown<frmEditace>(m_scope.get(), std::move(steps));
    }

    static QLineEdit *edit(frmEditace &w, int box)
    {
        return w.cmb[size_t(box)]->lineEdit();
    }

    // Clicks into the box, selects what it holds and types over it.
    static void typeOver(frmEditace &w, int box, const QString &text)
    {
        testsupport::typeOver(edit(w, box), text);
    }

    std::unique_ptr<Workstation> otherWorkstation() const
    {
        return testsupport::openWorkstation(m_folder->file(QStringLiteral("QIRData.mdb")));
    }

    // Record 1, current in the overview, edited through "Katalog, Aktualizace záznamu": the
    // steps run in the window and close it; returns once it has closed.
    void updateRecord1(std::function<void(frmEditace &)> steps)
    {
        overviewOnRow(1, QStringLiteral("1"));
        frmMain &main = frmMain::Form();
        bool ran = false;
        whenOpen([&](frmEditace &w) {
            steps(w);
            ran = true;
        });
        testsupport::chooseFromMenu(main.mnuKatalog, nullptr, main.mnuUpdate);
        QTRY_VERIFY(ran);
        QTRY_VERIFY(!frmEditace::Loaded());
    }

    // The answer to the question about another workstation's save; after going back to
    // the window (Cancel) the test closes it without saving.
    static void answerQuestion(testsupport::ScriptedBoxes &boxes, int answer)
    {
        boxes.expect(answer);
        if (answer == vbCancel)
            boxes.expect(vbNo);
    }
    // The question was asked, once, over the window, with its three answers; Enter goes
    // back to the window, so that no keystroke overwrites another's value unread.
    static void expectQuestion(const testsupport::ScriptedBoxes &boxes, const frmEditace &w)
    {
        QCOMPARE(boxes.shown().size(), size_t(1));
        QCOMPARE(boxes.shown()[0].style, vbYesNoCancel | vbExclamation | vbDefaultButton3);
        QCOMPARE(boxes.shown()[0].title, w.windowTitle());
    }

    static QStringList boxTexts(const frmEditace &w)
    {
        QStringList texts;
        for (size_t i = 2; i < w.cmb.size(); ++i)
            texts << w.cmb[i]->currentText();
        return texts;
    }

    // The books' definitions as the other workstation saves them, with field `pol` made
    // of type `typ`.
    static void changeType(Workstation &other, const QString &pol, const QString &typ)
    {
        std::vector<RadekDefinice> rows{
            {QStringLiteral("Pol1"), true, false, QStringLiteral("Název"), QStringLiteral("C"), QStringLiteral("L")},
            {QStringLiteral("Pol2"), true, false, QStringLiteral("Cena"), QStringLiteral("N"), QStringLiteral("L")},
            {QStringLiteral("Pol3"), true, false, QStringLiteral("Vydáno"), QStringLiteral("D"), QStringLiteral("L")},
            {QStringLiteral("Pol4"), true, false, QStringLiteral("Autor"), QStringLiteral("C"), QStringLiteral("L")},
            {QStringLiteral("Pol5"), false, false, QStringLiteral("Skryté"), QStringLiteral("C"), QStringLiteral("L")}};
        for (RadekDefinice &row : rows)
            if (row.Pol == pol)
                row.Typ = typ;
        UlozDefiniceSekce(other.ws, *other.db, 1, rows);
    }

private Q_SLOTS:
    void init()
    {
        m_scope = std::make_unique<QObject>();
        for (const char *key : {"chkAllRecords", "txtAllRecords", "PrehledWindowWidth", "PrehledWindowHeight", "mdiWindowState",
                                "mdiWindowWidth", "mdiWindowHeight", "mdiWindowLeft", "mdiWindowTop"})
            SmazInfo(QLatin1String(key));
        m_folder = std::make_unique<testsupport::CatalogFolder>();
        books();
    }
    void cleanup()
    {
        m_scope.reset();
        testsupport::closeWindows();
        m_folder.reset();
    }

    // In a new record's boxes, a key with Alt or Ctrl held types nothing: Alt+O presses
    // OK, which saves what was typed; Alt and a letter no button has, and Ctrl and a
    // letter, leave the box as it was. AltGr's characters (as X11 and as Windows report
    // them) type. The record holds exactly what was typed.
    void commandKeysInABox()
    {
        loadOverview();
        frmMain &main = frmMain::Form();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        testsupport::ScriptedBoxes boxes;
        bool ran = false;
        whenOpen([&](frmEditace &w) {
            typeOver(w, Nazev, QStringLiteral("Kniha"));
            const auto press = [](Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers) {
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), key, text, modifiers);
            };
            press(Qt::Key_Q, QStringLiteral("q"), Qt::AltModifier);
            press(Qt::Key_B, QStringLiteral("b"), Qt::ControlModifier);
            press(Qt::Key_V, QStringLiteral("@"), Qt::GroupSwitchModifier);
            press(Qt::Key_Q, QStringLiteral("\\"), Qt::AltModifier | Qt::ControlModifier);
            QCOMPARE(w.cmb[Nazev]->currentText(), QStringLiteral("Kniha@\\"));
            QTest::mouseClick(w.txtPopis->viewport(), Qt::LeftButton);
            QTest::keyClicks(w.txtPopis, QStringLiteral("pozn"));
            press(Qt::Key_Q, QStringLiteral("q"), Qt::AltModifier);
            QCOMPARE(w.txtPopis->toPlainText(), QStringLiteral("pozn"));
            press(Qt::Key_O, QStringLiteral("o"), Qt::AltModifier);
            // The access key presses the button as a click does, a moment later.
            QTRY_VERIFY(!frmEditace::Loaded() || !frmEditace::Loaded()->isVisible());
            ran = true;
        });
        testsupport::chooseFromMenu(main.mnuKatalog, nullptr, main.mnuNew);
        QTRY_VERIFY(ran);
        QTRY_VERIFY(!frmEditace::Loaded() || !frmEditace::Loaded()->isVisible());
        QCOMPARE(count(QStringLiteral("Inter=41 and Pol1c='Kniha@\\' and Pol4c='' and Poznamka='pozn'")), 1);
        QCOMPARE(count(QStringLiteral("Inter>41")), 0);
    }

    // From the main window's menu: two saves of a new record create two records with the
    // counter's keys, each a row of the overview.
    void newRecordSavedTwice()
    {
        frmPrehled &overview = loadOverview();
        frmMain &main = frmMain::Form();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        SavedNotices notices;
        testsupport::ScriptedBoxes boxes;
        bool ran = false;
        whenOpen([&](frmEditace &w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("Editace nového záznamu"));
            QCOMPARE(boxTexts(w), (QStringList{"", "", "", ""}));
            QCOMPARE(w.txtPopis->toPlainText(), QString());
            typeOver(w, Nazev, QStringLiteral("O'Neil"));
            typeOver(w, Cena, QStringLiteral("1,5"));
            typeOver(w, Vydano, QStringLiteral("7"));
            typeOver(w, Autor, QStringLiteral("Eugene"));
            QTest::mouseClick(w.txtPopis->viewport(), Qt::LeftButton);
            QTest::keyClicks(w.txtPopis, QStringLiteral("hra"));
            QTest::mouseClick(w.cmdSave, Qt::LeftButton);
            QCOMPARE(notices.texts, QStringList{"Změny byly uloženy"});
            QVERIFY(w.isVisible());
            QCOMPARE(count(QStringLiteral("Inter=41")), 1);

            typeOver(w, Nazev, QStringLiteral("Druhý"));
            QTest::mouseClick(w.cmdSave, Qt::LeftButton);
            QCOMPARE(notices.texts.size(), 2);
            QTest::mouseClick(w.cmdEnd, Qt::LeftButton);  // saved: nothing to ask
            ran = true;
        });
        testsupport::chooseFromMenu(main.mnuKatalog, nullptr, main.mnuNew);
        QTRY_VERIFY(ran);
        QTRY_VERIFY(!frmEditace::Loaded());

        QCOMPARE(keyCounter(), 43);
        const QString date = storedDayOfThisMonth(7);
        QCOMPARE(count(QStringLiteral("Inter=41 and Pol1c='O''Neil' and Pol2n=1.5 and Pol3d='%1' and Pol4c='Eugene' "
                                      "and Poznamka='hra' and Sekce=1").arg(date)), 1);
        QCOMPARE(count(QStringLiteral("Inter=42 and Pol1c='Druhý' and Pol2n=1.5 and Pol3d='%1' and Sekce=1").arg(date)), 1);
        QCOMPARE(count(QStringLiteral("Inter=41 and Pol5c='' and Pol5n=0 and Pol5d is null")), 1);

        const QMap<QString, QString> rows = gridRows();
        const QString shownDate = QStringLiteral("7.%1.%2").arg(QDate::currentDate().month()).arg(QDate::currentDate().year());
        QCOMPARE(rows.value(QStringLiteral("41")), QStringLiteral("41|O'Neil|1,5|%1|Eugene|X").arg(shownDate));
        QCOMPARE(rows.value(QStringLiteral("42")), QStringLiteral("42|Druhý|1,5|%1|Eugene|X").arg(shownDate));
        QCOMPARE(overviewGrid(overview)->Rows() - 1, 4);
        QCOMPARE(drawnRows(), overviewGrid(overview)->Rows());
        QCOMPARE(counterText(), QStringLiteral("4 záznamy"));
        sameAsAFreshLoad();
    }

    // A copy: a new key, the shown fields and the note of the record, the current
    // section; neither the hidden fields nor the attachments come along.
    void copy()
    {
        frmPrehled &overview = loadOverview();
        frmMain::Form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&frmMain::Form()));
        overviewGrid(overview)->Row(1);
        QCOMPARE(overviewGrid(overview)->RData(0), QStringLiteral("1"));
        SavedNotices notices;
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbOK);  // "copy and edit the record?"
        whenOpen([&](frmEditace &w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("Aktualizace záznamu"));
            QCOMPARE(boxTexts(w), (QStringList{"Čapek", "1,5", "5.3.2026", "Karel"}));
            QCOMPARE(w.txtPopis->toPlainText(), QStringLiteral("první"));
            typeOver(w, Autor, QStringLiteral("Josef"));
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        });
        testsupport::chooseFromMenu(frmMain::Form().mnuKatalog, nullptr, frmMain::Form().mnuCopy);
        QVERIFY(!frmEditace::Loaded());
        QCOMPARE(boxes.shown().size(), size_t(1));
        QCOMPARE(boxes.shown()[0].text, QStringLiteral("Zkopírovat a upravit záznam?"));
        QVERIFY(notices.texts.isEmpty());  // OK saves quietly

        QCOMPARE(count(QStringLiteral("Inter=41 and Pol1c='Čapek' and Pol2n=1.5 and Pol3d='2026-03-05 00:00:00' "
                                      "and Pol4c='Josef' and Poznamka='první' and Sekce=1 and Pol5c=''")), 1);
        QCOMPARE(count(QStringLiteral("Inter=1 and Pol4c='Karel' and Pol5c='tajné'")), 1);
        QCOMPARE(scalar(QStringLiteral("select count(*) from Obrazky where Inter=41")).toLong(), 0);
        QCOMPARE(scalar(QStringLiteral("select count(*) from Obrazky where Inter=1")).toLong(), 1);
        QCOMPARE(keyCounter(), 42);
        QCOMPARE(gridRows().value(QStringLiteral("41")), QStringLiteral("41|Čapek|1,5|5.3.2026|Josef|X"));
        QCOMPARE(drawnRows(), overviewGrid(overview)->Rows());
        sameAsAFreshLoad();
    }

    // An edit: the entry rules, the record's own grid row rewritten although the cursor
    // went to another row, and the counter untouched.
    void edit()
    {
        frmPrehled &overview = loadOverview();
        overviewGrid(overview)->Row(2);
        QCOMPARE(overviewGrid(overview)->RData(0), QStringLiteral("2"));
        const QString otherRow = gridRows().value(QStringLiteral("1"));
        SavedNotices notices;
        testsupport::ScriptedBoxes boxes;
        whenOpen([&](frmEditace &w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("Aktualizace záznamu"));
            QCOMPARE(boxTexts(w), (QStringList{"Hašek", "250", "", "Jaroslav"}));
            typeOver(w, Nazev, QStringLiteral("O'Neil"));
            typeOver(w, Cena, QStringLiteral("1,5"));
            typeOver(w, Vydano, QStringLiteral("7"));
            typeOver(w, Autor, QStringLiteral("Eugene"));
            // Left, the boxes hold what their rules made of the typing.
            QCOMPARE(boxTexts(w)[1], QStringLiteral("1,5"));
            QCOMPARE(boxTexts(w)[2], QStringLiteral("7.%1.%2").arg(QDate::currentDate().month()).arg(QDate::currentDate().year()));
            overviewGrid(overview)->Row(1);
            QTest::mouseClick(w.cmdSave, Qt::LeftButton);
            QCOMPARE(count(QStringLiteral("Inter=2 and Pol1c='O''Neil' and Pol2n=1.5 and Pol3d='%1' and Pol4c='Eugene'")
                               .arg(storedDayOfThisMonth(7))),
                     1);
            QCOMPARE(gridRows().value(QStringLiteral("1")), otherRow);
            QCOMPARE(overviewGrid(overview)->Row(), 1);
            sameAsAFreshLoad();

            // A day that February lacks is no date: the field goes back to Null.
            typeOver(w, Vydano, QStringLiteral("31.2.2026"));
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        });
        frmEditace::Form().Zobraz(2, false);
        QCOMPARE(notices.texts.size(), 1);
        QCOMPARE(count(QStringLiteral("Inter=2 and Pol3d is null and Pol1c='O''Neil'")), 1);
        QCOMPARE(count(QStringLiteral("1=1")), 3);
        QCOMPARE(keyCounter(), 41);
        QCOMPARE(gridRows().value(QStringLiteral("2")), QStringLiteral("2|O'Neil|1,5||Eugene|X"));
        sameAsAFreshLoad();
    }

    // Emptied boxes: the date goes back to Null (never ''), the number to 0.
    void emptiedDateAndNumber()
    {
        loadOverview();
        testsupport::ScriptedBoxes boxes;
        whenOpen([&](frmEditace &w) {
            QCOMPARE(boxTexts(w), (QStringList{"Čapek", "1,5", "5.3.2026", "Karel"}));
            typeOver(w, Cena, QString());
            typeOver(w, Vydano, QString());
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        });
        frmEditace::Form().Zobraz(1, false);
        QCOMPARE(scalar(QStringLiteral("select typeof(Pol3d) from Katalog where Inter=1")).toString(), QStringLiteral("null"));
        QCOMPARE(count(QStringLiteral("Inter=1 and Pol2n=0 and Pol3d is null")), 1);
        QCOMPARE(gridRows().value(QStringLiteral("1")), QStringLiteral("1|Čapek|0||Karel|X"));
        sameAsAFreshLoad();
    }

    // The database refusing the save: nothing half-written, the window stays with the
    // user's edits and says why; Yes to the closing question closes only once a save went
    // through.
    void failedSave()
    {
        frmPrehled &overview = loadOverview();
        Db->Execute(QStringLiteral("create trigger refuse before update on Katalog "
                                   "begin select raise(abort, 'Zamčeno zkouškou'); end"));
        const QString failed = QStringLiteral("Při ukládání údajů došlo k chybě. Údaje nebyly uloženy.\n");
        const QString question = QStringLiteral("Byly provedeny změny. Uložit?");
        const int critical = vbOKOnly | vbCritical;
        SavedNotices notices;
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbOK).expect(vbOK).expect(vbYes).expect(vbOK).expect(vbYes);
        whenOpen([&](frmEditace &w) {
            const QString title = w.windowTitle();
            typeOver(w, Nazev, QStringLiteral("Nový"));
            typeOver(w, Cena, QStringLiteral("2,5"));
            const QStringList typed{"Nový", "2,5", "", ""};  // the number box is left for the button

            QTest::mouseClick(w.cmdSave, Qt::LeftButton);
            QVERIFY(w.isVisible());
            QCOMPARE(boxes.shown().size(), size_t(1));
            QCOMPARE(boxes.shown()[0].style, critical);
            QCOMPARE(boxes.shown()[0].title, title);
            QVERIFY2(boxes.shown()[0].text.startsWith(failed), qPrintable(boxes.shown()[0].text));
            QVERIFY2(boxes.shown()[0].text.contains(QStringLiteral("Zamčeno zkouškou")), qPrintable(boxes.shown()[0].text));
            QCOMPARE(keyCounter(), 41);
            QCOMPARE(count(QStringLiteral("1=1")), 3);
            QCOMPARE(boxTexts(w), typed);

            QTest::mouseClick(w.cmdOK, Qt::LeftButton);  // OK fails alike and stays
            QVERIFY(w.isVisible());
            w.close();  // Yes, save: it fails, the window stays
            QVERIFY(w.isVisible());
            QCOMPARE(boxes.shown().size(), size_t(4));
            expectBox(boxes, 2, vbYesNoCancel | vbQuestion, title, question);
            QVERIFY(boxes.shown()[3].text.startsWith(failed));
            QCOMPARE(boxTexts(w), typed);
            QCOMPARE(keyCounter(), 41);
            QVERIFY(notices.texts.isEmpty());

            Db->Execute(QStringLiteral("drop trigger refuse"));
            w.close();  // Yes again: saved, and only now closed
        });
        frmEditace::Form().Zobraz(0, false);
        QCOMPARE(boxes.shown().size(), size_t(5));
        QCOMPARE(notices.texts.size(), 1);
        QCOMPARE(keyCounter(), 42);
        QCOMPARE(count(QStringLiteral("Inter=41 and Pol1c='Nový' and Pol2n=2.5")), 1);
        QCOMPARE(overviewGrid(overview)->Rows() - 1, 3);
        sameAsAFreshLoad();
    }

    // A disk that fills up during the save: the message names the full disk, the window
    // keeps the user's text, and the save goes through once there is room.
    void fullDiskSaysWhy()
    {
        loadOverview();
        SavedNotices notices;
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbOK);
        const QString note = QStringLiteral("řádek poznámky\n").repeated(15000);
        whenOpen([&](frmEditace &w) {
            typeOver(w, Nazev, QStringLiteral("Plný disk"));
            w.txtPopis->setPlainText(note);  // pasted
            Db->Execute(QStringLiteral("PRAGMA max_page_count=1"));  // the file may grow no further
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
            QVERIFY(w.isVisible());
            QCOMPARE(boxes.shown().size(), size_t(1));
            QCOMPARE(boxes.shown()[0].text,
                     QStringLiteral("Při ukládání údajů došlo k chybě. Údaje nebyly uloženy.\ndatabase or disk is full"));
            QCOMPARE(w.cmb[Nazev]->currentText(), QStringLiteral("Plný disk"));
            Db->Execute(QStringLiteral("PRAGMA max_page_count=1000000"));
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        });
        frmEditace::Form().Zobraz(1, false);
        QCOMPARE(count(QStringLiteral("Inter=1 and Pol1c='Plný disk' and length(Poznamka)=%1").arg(note.size())), 1);
    }

    // Another workstation writes for a second while a new record is saved here: the save
    // waits for it and goes through, and both writes are in the catalog.
    void saveWaitsForAnotherWorkstation()
    {
        loadOverview();
        frmMain &main = frmMain::Form();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        SavedNotices notices;
        testsupport::ScriptedBoxes boxes;  // no box
        std::optional<VbError> otherFailed;
        bool ran = false;
        whenOpen([&](frmEditace &w) {
            typeOver(w, Nazev, QStringLiteral("Souběžný"));
            testsupport::HeldWrite other(Db->Name(), QStringLiteral("update Katalog set Pol4c='Jinde' where Inter=2"), 1000);
            QVERIFY(other.Held());
            QTest::mouseClick(w.cmdSave, Qt::LeftButton);
            otherFailed = other.Join();
            QCOMPARE(notices.texts, QStringList{"Změny byly uloženy"});
            QTest::mouseClick(w.cmdEnd, Qt::LeftButton);
            ran = true;
        });
        testsupport::chooseFromMenu(main.mnuKatalog, nullptr, main.mnuNew);
        QTRY_VERIFY(ran);
        QTRY_VERIFY(!frmEditace::Loaded());
        QVERIFY(!otherFailed);
        QCOMPARE(count(QStringLiteral("Inter=41 and Pol1c='Souběžný' and Sekce=1")), 1);
        QCOMPARE(count(QStringLiteral("Inter=2 and Pol4c='Jinde'")), 1);
        QCOMPARE(keyCounter(), 42);
    }

    // A number box is read by the number rule at every save, not only when it is left:
    // a statement typed into it and closed with Yes stores 0 and touches no other record.
    void numberCheckedAtEverySave()
    {
        loadOverview();
        SavedNotices notices;
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbYes);
        whenOpen([&](frmEditace &w) {
            typeOver(w, Cena, QStringLiteral("0 where 1=1 --"));
            QCOMPARE(QApplication::focusWidget(), w.cmb[Cena]);  // never left
            w.close();
        });
        frmEditace::Form().Zobraz(2, false);
        QCOMPARE(boxes.shown().size(), size_t(1));
        QCOMPARE(notices.texts.size(), 1);
        QCOMPARE(count(QStringLiteral("Inter=2 and Pol2n=0")), 1);
        QCOMPARE(count(QStringLiteral("Inter=1 and Pol2n=1.5")), 1);
        QCOMPARE(count(QStringLiteral("Inter=3 and Pol2n=3")), 1);
    }

    // A text field takes 50 characters: the rest beeps and stays out, on the way the keys
    // of a user come (the box that has the focus) as well as into the line edit itself.
    // The note has no such limit.
    void textLength()
    {
        loadOverview();
        SavedNotices notices;
        testsupport::ScriptedBoxes boxes;
        const QString fifty = QString(48, QLatin1Char('a')) + QStringLiteral("žž");
        whenOpen([&](frmEditace &w) {
            typeOver(w, Nazev, fifty + QStringLiteral("xyz"));
            QCOMPARE(w.cmb[Nazev]->currentText(), fifty);
            QCOMPARE(sys::beepCount(), 3);

            typeOver(w, Autor, QString(49, QLatin1Char('b')));
            QCOMPARE(QApplication::focusWidget(), w.cmb[Autor]);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("cd"));
            QCOMPARE(w.cmb[Autor]->currentText(), QString(49, QLatin1Char('b')) + QLatin1Char('c'));
            QCOMPARE(sys::beepCount(), 4);

            QTest::mouseClick(w.txtPopis->viewport(), Qt::LeftButton);
            QTest::keyClicks(w.txtPopis, QString(60, QLatin1Char('n')));
            QCOMPARE(w.txtPopis->toPlainText().size(), 60);
            QCOMPARE(sys::beepCount(), 4);
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        });
        frmEditace::Form().Zobraz(0, false);
        QCOMPARE(count(QStringLiteral("Inter=41 and Pol1c='%1' and length(Poznamka)=60").arg(fifty)), 1);
    }

    // The drop-down offers the distinct values of the current section only, in order, and
    // leaves the typed text in the box.
    void dropDown()
    {
        loadOverview();
        Db->Execute(QStringLiteral("insert into Katalog (Inter, Pol1c, Pol2n, Sekce) values (4, 'Čapek', 1.5, 1)"));
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbNo);
        whenOpen([&](frmEditace &w) {
            typeOver(w, Nazev, QStringLiteral("Ab"));
            QCOMPARE(dropDownByArrow(w.cmb[Nazev]), (QStringList{"Čapek", "Hašek"}));
            QCOMPARE(w.cmb[Nazev]->currentText(), QStringLiteral("Ab"));

            QTest::mouseClick(edit(w, Cena), Qt::LeftButton);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
            QCOMPARE(openedList(w.cmb[Cena]), (QStringList{"1,5", "250"}));
            QCOMPARE(w.cmb[Cena]->currentText(), QStringLiteral("1,5"));
            QTest::mouseClick(w.cmdEnd, Qt::LeftButton);  // edited: asks, No
        });
        frmEditace::Form().Zobraz(1, false);
        QCOMPARE(boxes.shown().size(), size_t(1));
        QCOMPARE(count(QStringLiteral("Inter=1 and Pol1c='Čapek'")), 1);
    }

    // A list whose query has to wait (another workstation holds the catalog for a write)
    // opens at once, with only the mark that more is coming, and the window answers
    // meanwhile: Escape closes the list and gives its read up, the box takes what is
    // typed. Once the write is done the list comes whole, into the list left open too. The
    // window closed while its list waits goes quietly, and so does the read.
    void listWhileAnotherWrites()
    {
        loadOverview();
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbNo);
        whenOpen([&](frmEditace &w) {
            PoleBox *box = w.cmb[Autor];
            {
                const testsupport::HeldLock write(Db->Name());
                testsupport::clickArrow(box);
                QTRY_VERIFY(box->view()->isVisible());
                QCOMPARE(listItems(box), QStringList{PoleBox::ZnackaCteni()});
                QVERIFY(!(box->model()->index(0, 0).flags() & Qt::ItemIsEnabled));
                QTest::keyClick(box->view(), Qt::Key_Escape);
                QVERIFY(!box->view()->isVisible());
                QCOMPARE(listItems(box), QStringList());
                typeOver(w, Autor, QStringLiteral("Ja"));
                QCOMPARE(box->currentText(), QStringLiteral("Ja"));
            }
            // Opened while the write lasts, and left open: once it is done, the list comes
            // and grows from the mark's one row to its items.
            std::optional<testsupport::HeldLock> held(std::in_place, Db->Name());
            testsupport::clickArrow(box);
            QTRY_VERIFY(box->view()->isVisible());
            QCOMPARE(box->count(), 1);
            held.reset();
            QTRY_COMPARE(listItems(box), (QStringList{"Jaroslav", "Karel"}));
            QVERIFY(box->view()->viewport()->height() >= 2 * box->view()->sizeHintForRow(0));
            QTest::keyClick(box->view(), Qt::Key_Escape);
            QCOMPARE(dropDownByArrow(box), (QStringList{"Jaroslav", "Karel"}));
            QCOMPARE(box->currentText(), QStringLiteral("Ja"));

            const testsupport::HeldLock write(Db->Name());
            testsupport::clickArrow(w.cmb[Nazev]);
            QTRY_VERIFY(w.cmb[Nazev]->view()->isVisible());
            w.close();  // edited: asks, No
        });
        frmEditace::Form().Zobraz(1, false);
        QTRY_VERIFY(!frmEditace::Loaded());
        QCOMPARE(boxes.shown().size(), size_t(1));
    }

    // A long list shows its first screen while the rest is read, the mark that more is
    // coming last; the list answers the keys meanwhile, and the rest joins it in order. An
    // item chosen before the rest has come is the one chosen, and the list keeps what had
    // come.
    void listComesInParts()
    {
        loadOverview();
        Db->Execute(QStringLiteral("insert into Katalog (Inter, Pol4c, Sekce) with recursive n(i) as (select 100 union all "
                                   "select i + 1 from n where i < 199) select i, 'Autor ' || i, 1 from n"));
        // The reading thread hands the first screen over at once and holds the rest back
        // until the test lets it go.
        QSemaphore rest;
        ListReader::setPartHook([&](int items) {
            if (items != 32)
                rest.tryAcquire(1, 10000);
        });
        const auto unhook = qScopeGuard([&] {
            rest.release(2);
            ListReader::setPartHook({});
            QThreadPool::globalInstance()->waitForDone(10000);
        });
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbNo);
        whenOpen([&](frmEditace &w) {
            PoleBox *box = w.cmb[Autor];
            testsupport::clickArrow(box);
            QTRY_VERIFY(box->view()->isVisible());
            QTRY_COMPARE(box->count(), 33);
            QCOMPARE(box->itemText(0), QStringLiteral("Autor 100"));
            QCOMPARE(box->itemText(31), QStringLiteral("Autor 131"));
            QCOMPARE(box->itemText(32), PoleBox::ZnackaCteni());
            QTest::keyClick(box->view(), Qt::Key_Down);
            QTest::keyClick(box->view(), Qt::Key_Down);
            QCOMPARE(box->view()->currentIndex().row(), 1);
            rest.release();
            QTRY_COMPARE(box->count(), 102);
            QCOMPARE(box->itemText(32), QStringLiteral("Autor 132"));
            QCOMPARE(box->itemText(101), QStringLiteral("Karel"));
            QCOMPARE(box->view()->currentIndex().row(), 1);
            QTest::keyClick(box->view(), Qt::Key_Return);
            QCOMPARE(box->currentText(), QStringLiteral("Autor 101"));

            testsupport::clickArrow(box);
            QTRY_VERIFY(box->view()->isVisible());
            QTRY_COMPARE(box->count(), 33);
            box->view()->setCurrentIndex(box->model()->index(5, 0));
            QTest::keyClick(box->view(), Qt::Key_Return);
            QVERIFY(!box->view()->isVisible());
            QCOMPARE(box->currentText(), QStringLiteral("Autor 105"));
            QCOMPARE(box->count(), 32);
            rest.release();
            QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
            QCoreApplication::processEvents();
            QCOMPARE(box->currentText(), QStringLiteral("Autor 105"));
            QCOMPARE(box->count(), 32);
            QTest::mouseClick(w.cmdEnd, Qt::LeftButton);  // edited: asks, No
        });
        frmEditace::Form().Zobraz(1, false);
    }

    // The captions, translated: a new record's window and an update's or a copy's.
    void captions_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("new") << 0 << false << "EN 79" << QStringList{"", "", "", ""};
        QTest::newRow("update") << 1 << false << "EN 33" << QStringList{"Čapek", "1,5", "5.3.2026", "Karel"};
        QTest::newRow("copy") << 1 << true << "EN 33" << QStringList{"Čapek", "1,5", "5.3.2026", "Karel"};
    }
    void captions()
    {
        QFETCH(int, key);
        QFETCH(bool, copy);
        QFETCH(QString, caption);
        QFETCH(QStringList, texts);
        loadOverview();
        Preklady = std::make_unique<MessageList>();
        for (int i = 1; i <= 420; ++i)
            Preklady->add(QString::number(i), QStringLiteral("EN %1").arg(i));
        testsupport::ScriptedBoxes boxes;
        whenOpen([&](frmEditace &w) {
            QCOMPARE(w.windowTitle(), caption);
            QCOMPARE(boxTexts(w), texts);
            QCOMPARE(w.lbl[Nazev]->text(), QStringLiteral("Název"));  // the user's caption
            QCOMPARE(w.lblPopis->text(), QStringLiteral("EN 222"));
            QCOMPARE(w.cmdSave->text(), QStringLiteral("EN 20"));
            QCOMPARE(w.cmdOK->toolTip(), QStringLiteral("EN 353"));
            QCOMPARE(w.cmdEnd->text(), QStringLiteral("EN 17"));
            QTest::keyClick(&w, Qt::Key_Escape);  // unchanged: closes without a question
        });
        frmEditace::Form().Zobraz(key, copy);
        QVERIFY(boxes.shown().empty());
        QCOMPARE(count(QStringLiteral("1=1")), 3);
    }

    // Four fields: three rows in the first column, one in the second, both from the top;
    // the note spans both columns; the boxes are as wide as the overview's columns say.
    void twoColumns()
    {
        frmPrehled &overview = loadOverview();
        overviewGrid(overview)->ColWidth(1, 1700);
        overviewGrid(overview)->ColWidth(2, 2900);
        overviewGrid(overview)->ColWidth(3, 0);
        testsupport::ScriptedBoxes boxes;
        whenOpen([&](frmEditace &w) {
            QCOMPARE(w.cmb.size(), size_t(6));
            const QRect a = w.cmb[Nazev]->geometry(), b = w.cmb[Cena]->geometry(), c = w.cmb[Vydano]->geometry(),
                        d = w.cmb[Autor]->geometry();
            QCOMPARE(b.x(), a.x());
            QCOMPARE(c.x(), a.x());
            QCOMPARE(b.y() - a.y(), sys::toPixels(360));
            QCOMPARE(c.y() - b.y(), sys::toPixels(360));
            QCOMPARE(d.y(), a.y());
            QCOMPARE(a.width(), sys::toPixels(2000));
            QCOMPARE(b.width(), sys::toPixels(3500));
            QCOMPARE(c.width(), sys::toPixels(500));
            QCOMPARE(a.y(), sys::toPixels(150 - 60));
            // The second column starts right of the first one's widest box, its caption first.
            const QRect caption = w.lbl[Autor]->geometry();
            QCOMPARE(caption.y(), d.y() + sys::toPixels(60));
            QVERIFY(caption.x() >= b.right());
            QVERIFY(d.x() > caption.right());
            QCOMPARE(w.lbl[Nazev]->x(), sys::toPixels(90));
            QVERIFY(w.lbl[Nazev]->geometry().right() < a.x());
            // The note starts under the first column and ends where the second column does.
            const QRect note = w.txtPopis->geometry();
            QCOMPARE(note.x(), a.x());
            QCOMPARE(note.x() + note.width(), d.x() + d.width());
            QVERIFY(note.y() > c.bottom());
            QVERIFY(w.fra->geometry().y() > note.bottom());
            QVERIFY(w.fra->geometry().right() < w.width());
            QVERIFY(w.width() > d.right());
            QTest::mouseClick(w.cmdEnd, Qt::LeftButton);
        });
        frmEditace::Form().Zobraz(1, false);
    }

    // One field: no second column, the note as wide as the box and 500 twips more.
    void oneColumn()
    {
        testsupport::defineSection(3, QStringLiteral("Jedno"), {{"Název", "C"}});
        selectSection(3);
        frmPrehled &overview = frmPrehled::Form();
        overview.Zobraz();
        overview.NactiData();
        QVERIFY(overviewAnswered());
        testsupport::ScriptedBoxes boxes;
        whenOpen([&](frmEditace &w) {
            QCOMPARE(w.cmb.size(), size_t(3));
            const QRect box = w.cmb[2]->geometry();
            QCOMPARE(w.txtPopis->x(), box.x());
            QCOMPARE(w.txtPopis->width(), box.width() + sys::toPixels(500));
            const int captionWidth = sys::toTwips(box.x()) - 190;  // to a pixel
            QVERIFY(qAbs(w.width() - sys::toPixels(captionWidth + sys::toTwips(box.width()) + 890)) <= 1);
            QTest::mouseClick(w.cmdEnd, Qt::LeftButton);
        });
        frmEditace::Form().Zobraz(0, false);
    }

    // The window places its captions, boxes, note and buttons where the layout puts them
    // for the captions it measured and the overview's widths: a few fields, the most a
    // section shows with long captions, hidden columns and a hidden field, the overview
    // closed, and the narrowest window.
    void placedAsTheLayoutSays_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QList<int>>("widths");  // the overview's columns; none: closed
        QTest::addColumn<int>("fields");
        QTest::newRow("three fields") << 3 << QList<int>{1700, 900, 1500} << 3;
        QList<int> thirty;
        for (int f = 1; f <= 30; ++f)
            thirty << (f * 730) % 3700;  // hidden, narrow and wide ones
        QTest::newRow("thirty fields, long captions") << 4 << thirty << 30;
        QTest::newRow("hidden columns and a hidden field") << 1 << QList<int>{0, 2900, 0, 400} << 4;
        QTest::newRow("overview closed") << 4 << QList<int>() << 30;
        QTest::newRow("narrowest") << 5 << QList<int>{0} << 1;
    }
    void placedAsTheLayoutSays()
    {
        QFETCH(int, section);
        QFETCH(QList<int>, widths);
        QFETCH(int, fields);
        testsupport::defineSection(3, QStringLiteral("Známky"), {{"Název", "C"}, {"Cena", "N"}, {"Vydáno", "D"}});
        Db->Execute(QStringLiteral("insert into Sekce values (4, 'Sbírka')"));
        for (int f = 1; f <= 30; ++f)
            testsupport::defineField(4, f, f, true,
                                     f % 4 == 1 ? QStringLiteral("Položka s dlouhým popisem, která se nezalomí, číslo %1").arg(f)
                                                : QStringLiteral("Pol. %1").arg(f),
                                     QString(QLatin1Char("CND"[f % 3])));
        testsupport::defineSection(5, QStringLiteral("Úzká"), {{"Č", "N"}});
        if (widths.isEmpty()) {
            selectSection(section);
        } else {
            frmPrehled &overview = loadOverview(section);
            for (int c = 0; c < widths.size(); ++c)
                overviewGrid(overview)->ColWidth(c + 1, widths[c]);
        }
        testsupport::ScriptedBoxes boxes;
        whenOpen([&](frmEditace &w) {
            const QFontMetrics metrics(w.font());
            const auto measured = [&metrics](const QLabel *l) { return sys::toTwips(metrics.horizontalAdvance(l->text())); };
            std::vector<PoleEditace> pole;
            for (size_t i = 2; i < w.lbl.size(); ++i)
                pole.push_back({measured(w.lbl[i]), widths.isEmpty() ? 2000 : widths[qsizetype(i - 2)]});
            QCOMPARE(int(pole.size()), fields);
            QCOMPARE(w.cmb.size(), w.lbl.size());
            const RozvrhEditace r = RozvrhniEditaci(pole, measured(w.lblPopis));
            for (size_t i = 0; i < pole.size(); ++i) {
                QCOMPARE(w.lbl[i + 2]->geometry(), sys::toPixels(r.Radky[i].Titulek));
                QCOMPARE(w.cmb[i + 2]->geometry(), sys::toPixels(r.Radky[i].Box));
            }
            QCOMPARE(w.lblPopis->geometry(), sys::toPixels(r.TitulekPopisu));
            QCOMPARE(w.txtPopis->geometry(), sys::toPixels(r.Popis));
            QCOMPARE(w.fra->geometry(), sys::toPixels(r.Tlacitka));
            QCOMPARE(w.size(), sys::toPixels(r.Okno));
            QCOMPARE(w.cmdSave->geometry(), sys::toPixels(TlacitkoEditace(0)));
            QCOMPARE(w.cmdOK->geometry(), sys::toPixels(TlacitkoEditace(1)));
            QCOMPARE(w.cmdEnd->geometry(), sys::toPixels(TlacitkoEditace(2)));
            QTest::mouseClick(w.cmdEnd, Qt::LeftButton);
        });
        frmEditace::Form().Zobraz(0, false);
    }

    // A record whose date holds a time of day, edited or copied through the main window's
    // menu: the boxes the user did not touch store what they were given, the time of day
    // and every digit of the number included.
    void untouchedFieldsKeepTheirValues_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::newRow("Aktualizace záznamu") << false;
        QTest::newRow("Kopie záznamu") << true;
    }
    void untouchedFieldsKeepTheirValues()
    {
        QFETCH(bool, copy);
        frmMain &main = frmMain::Form();
        overviewOnRecord4();
        testsupport::ScriptedBoxes boxes;
        if (copy)
            boxes.expect(vbOK);  // "copy and edit the record?"
        bool ran = false;
        whenOpen([&](frmEditace &w) {
            QCOMPARE(boxTexts(w), (QStringList{"Revize", "1883,9", "12.3.2025 20:39:20", "Novák"}));
            typeOver(w, Nazev, QStringLiteral("Revize 2"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // on through the number
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // and the date
            QCOMPARE(boxTexts(w), (QStringList{"Revize 2", "1883,9", "12.3.2025 20:39:20", "Novák"}));
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
            ran = true;
        });
        testsupport::chooseFromMenu(main.mnuKatalog, nullptr, copy ? main.mnuCopy : main.mnuUpdate);
        QTRY_VERIFY(ran);
        QTRY_VERIFY(!frmEditace::Loaded());
        const QString key = copy ? QStringLiteral("41") : QStringLiteral("4");
        QCOMPARE(scalar(QStringLiteral("select Pol3d from Katalog where Inter=") + key).toDateTime(),
                 QDateTime(QDate(2025, 3, 12), QTime(20, 39, 20), Qt::UTC));
        QCOMPARE(count(QStringLiteral("Inter=%1 and Pol1c='Revize 2' and Pol4c='Novák' and abs(Pol2n - 1883.9) < 1e-4").arg(key)), 1);
        QCOMPARE(count(QStringLiteral("Inter=4 and Pol3d='2025-03-12 20:39:20'")), 1);
        QCOMPARE(gridRows().value(key), QStringLiteral("%1|Revize 2|1883,9|12.3.2025 20:39:20|Novák|X").arg(key));
    }

    // Moving through the boxes of a record changes nothing, and neither does typing a
    // value over itself in another form: Escape closes without a question, nothing saved.
    void movingThroughIsNoChange()
    {
        frmMain &main = frmMain::Form();
        overviewOnRecord4();
        testsupport::ScriptedBoxes boxes;  // no question expected
        bool ran = false;
        whenOpen([&](frmEditace &w) {
            const QStringList given{"Revize", "1883,9", "12.3.2025 20:39:20", "Novák"};
            QCOMPARE(QApplication::focusWidget(), w.cmb[Nazev]);
            for (int i = 0; i < 4; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), w.txtPopis);
            QCOMPARE(boxTexts(w), given);
            typeOver(w, Cena, QStringLiteral("1883.90"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(boxTexts(w)[1], QStringLiteral("1883,9"));  // the number rule, for a typed text
            typeOver(w, Autor, QStringLiteral("Nováková"));
            typeOver(w, Autor, QStringLiteral("Novák"));  // and back
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            ran = true;
        });
        testsupport::chooseFromMenu(main.mnuKatalog, nullptr, main.mnuUpdate);
        QTRY_VERIFY(ran);
        QTRY_VERIFY(!frmEditace::Loaded());
        QVERIFY(boxes.shown().empty());
        QCOMPARE(count(QStringLiteral("Inter=4 and Aktualizace is null and Pol3d='2025-03-12 20:39:20'")), 1);
    }

    // Enter and Down go on to the next box, Up back, never browsing a box's list; in the
    // note Enter is a line break.
    void keysMoveTheFocus()
    {
        loadOverview();
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbNo);
        whenOpen([&](frmEditace &w) {
            QCOMPARE(QApplication::focusWidget(), w.cmb[Nazev]);
            const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
                QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            };
            press(Qt::Key_F4);
            QCOMPARE(openedList(w.cmb[Nazev]), (QStringList{"Čapek", "Hašek"}));
            press(Qt::Key_Down);  // not to "Hašek": to the next box
            QCOMPARE(QApplication::focusWidget(), w.cmb[Cena]);
            QCOMPARE(w.cmb[Nazev]->currentText(), QStringLiteral("Čapek"));
            press(Qt::Key_Up);
            QCOMPARE(QApplication::focusWidget(), w.cmb[Nazev]);
            press(Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), w.cmb[Cena]);
            press(Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget(), w.cmb[Vydano]);
            press(Qt::Key_Up);
            QCOMPARE(QApplication::focusWidget(), w.cmb[Cena]);
            press(Qt::Key_Down, Qt::AltModifier);  // not the list: the next box
            QCOMPARE(QApplication::focusWidget(), w.cmb[Vydano]);
            QVERIFY(!w.cmb[Vydano]->view()->isVisible());
            press(Qt::Key_Enter);
            QCOMPARE(QApplication::focusWidget(), w.cmb[Autor]);
            press(Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), w.txtPopis);
            QCOMPARE(boxTexts(w), (QStringList{"Čapek", "1,5", "5.3.2026", "Karel"}));  // untouched, as given

            QTest::keyClicks(w.txtPopis, QStringLiteral("a"));
            press(Qt::Key_Return);
            QTest::keyClicks(w.txtPopis, QStringLiteral("b"));
            QCOMPARE(QApplication::focusWidget(), w.txtPopis);
            QCOMPARE(w.txtPopis->toPlainText(), QStringLiteral("a\nbprvní"));
            QTest::mouseClick(w.cmdEnd, Qt::LeftButton);
        });
        frmEditace::Form().Zobraz(1, false);
        QCOMPARE(scalar(QStringLiteral("select Poznamka from Katalog where Inter=1")).toString(), QStringLiteral("první"));
    }

    // Closing an unchanged window asks nothing; after an edit it asks whether to save:
    // Cancel keeps the window, No closes it without saving.
    void closeQuestion()
    {
        loadOverview();
        testsupport::ScriptedBoxes boxes;
        whenOpen([&](frmEditace &w) { QTest::mouseClick(w.cmdEnd, Qt::LeftButton); });
        frmEditace::Form().Zobraz(1, false);
        QVERIFY(boxes.shown().empty());

        boxes.expect(vbCancel).expect(vbNo);
        whenOpen([&](frmEditace &w) {
            typeOver(w, Autor, QStringLiteral("Josef"));
            QTest::mouseClick(w.cmdEnd, Qt::LeftButton);
            QVERIFY(w.isVisible());
            QCOMPARE(w.cmb[Autor]->currentText(), QStringLiteral("Josef"));
            expectBox(boxes, 0, vbYesNoCancel | vbQuestion, w.windowTitle(), QStringLiteral("Byly provedeny změny. Uložit?"));
            QTest::keyClick(&w, Qt::Key_Escape);
        });
        frmEditace::Form().Zobraz(1, false);
        QCOMPARE(boxes.shown().size(), size_t(2));
        QCOMPARE(count(QStringLiteral("Inter=1 and Pol4c='Karel'")), 1);
    }

    // With the overview closed, a new record takes the section's own fields and is saved;
    // the record commands that need the overview's row only beep.
    // The strip under the overview follows the current record's description field when
    // the edit window writes it back, and the first record of an empty section fills it.
    void descriptionStripShowsTheSavedText()
    {
        Db->Execute(QStringLiteral("update Definice set Popis=1 where Pol='Pol4' and Sekce=1"));
        Db->Execute(QStringLiteral("delete from Katalog where Sekce=1"));
        frmPrehled &overview = loadOverview();
        frmMain &main = frmMain::Form();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(overview.txtPopis->text(), QString());
        whenOpen([&](frmEditace &w) {
            typeOver(w, Nazev, QStringLiteral("Čapek"));
            typeOver(w, Autor, QStringLiteral("Karel"));
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        });
        testsupport::chooseFromMenu(main.mnuKatalog, nullptr, main.mnuNew);
        QTRY_VERIFY(!frmEditace::Loaded() || !frmEditace::Loaded()->isVisible());
        QCOMPARE(overviewGrid(overview)->RData(1), QStringLiteral("Čapek"));
        QCOMPARE(overview.txtPopis->text(), QStringLiteral("Karel"));

        whenOpen([&](frmEditace &w) {
            typeOver(w, Autor, QStringLiteral("Eugene"));
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        });
        testsupport::chooseFromMenu(main.mnuKatalog, nullptr, main.mnuUpdate);
        QTRY_VERIFY(!frmEditace::Loaded() || !frmEditace::Loaded()->isVisible());
        QCOMPARE(overview.txtPopis->text(), QStringLiteral("Eugene"));
    }

    // The first record saved in an empty section is the overview's current record: the
    // preview beside it shows its note tab and its note at once.
    void previewShowsTheFirstRecord()
    {
        Db->Execute(QStringLiteral("delete from Katalog where Sekce=1"));
        loadOverview();
        frmMain &main = frmMain::Form();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        frmNahled &preview = frmNahled::Form();
        preview.Zobraz();
        preview.NactiZalozky();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QCOMPARE(preview.tabS->count(), 0);
        whenOpen([&](frmEditace &w) {
            typeOver(w, Nazev, QStringLiteral("Čapek"));
            QTest::mouseClick(w.txtPopis->viewport(), Qt::LeftButton);
            QTest::keyClicks(w.txtPopis, QStringLiteral("hra"));
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        });
        testsupport::chooseFromMenu(main.mnuKatalog, nullptr, main.mnuNew);
        QTRY_VERIFY(!frmEditace::Loaded() || !frmEditace::Loaded()->isVisible());
        QCOMPARE(preview.tabS->count(), 1);
        QCOMPARE(preview.tabS->tabText(0), QStringLiteral("Popis"));
        QVERIFY(preview.fraTxt->isVisible());
        QCOMPARE(preview.txt->toPlainText(), QStringLiteral("hra"));
    }

    void newRecordWithoutOverview()
    {
        selectSection(1);
        QVERIFY(!frmPrehled::Loaded());
        frmMain::Form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&frmMain::Form()));
        testsupport::ScriptedBoxes boxes;
        whenOpen([&](frmEditace &w) {
            QCOMPARE(w.cmb.size(), size_t(6));
            QCOMPARE(w.lbl[Vydano]->text(), QStringLiteral("Vydáno"));
            typeOver(w, Nazev, QStringLiteral("Bez přehledu"));
            typeOver(w, Vydano, QStringLiteral("1.2.2026"));
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        });
        testsupport::chooseFromMenu(frmMain::Form().mnuKatalog, nullptr, frmMain::Form().mnuNew);
        QVERIFY(!frmEditace::Loaded());
        QCOMPARE(count(QStringLiteral("Inter=41 and Pol1c='Bez přehledu' and Pol3d='2026-02-01 00:00:00' and Sekce=1")), 1);
        QVERIFY(!frmPrehled::Loaded());

        testsupport::chooseFromMenu(frmMain::Form().mnuKatalog, nullptr, frmMain::Form().mnuUpdate);
        testsupport::chooseFromMenu(frmMain::Form().mnuKatalog, nullptr, frmMain::Form().mnuCopy);
        QVERIFY(!frmEditace::Loaded());
        QCOMPARE(sys::beepCount(), 2);
    }
    // --- two workstations on one catalog ---

    // The other workstation saved a field while this one had the record open: a save of
    // another field here keeps it, and the overview shows both.
    void anotherWorkstationsFieldStays_data()
    {
        QTest::addColumn<QString>("theirs");  // what the other workstation's save set
        QTest::addColumn<QString>("stored");  // what holds afterwards
        QTest::addColumn<QString>("row");     // record 1's row in the overview
        QTest::newRow("text") << "Pol1c='WS1 popis'" << "Pol1c='WS1 popis'" << "1|WS1 popis|1,5|5.3.2026|Eugene|X";
        QTest::newRow("number") << "Pol2n=16777217" << "Pol2n=16777217" << "1|Čapek|16777217|5.3.2026|Eugene|X";
        QTest::newRow("date") << "Pol3d='1990-05-20 00:00:00'" << "Pol3d='1990-05-20 00:00:00'"
                              << "1|Čapek|1,5|20.5.1990|Eugene|X";
        QTest::newRow("note") << "Poznamka='WS1 poznámka'" << "Poznamka='WS1 poznámka'" << "1|Čapek|1,5|5.3.2026|Eugene|X";
    }
    void anotherWorkstationsFieldStays()
    {
        QFETCH(QString, theirs);
        QFETCH(QString, stored);
        QFETCH(QString, row);
        const auto other = otherWorkstation();
        testsupport::ScriptedBoxes boxes;  // nothing to ask
        updateRecord1([&](frmEditace &w) {
            other->db->Execute(QStringLiteral("update Katalog set ") + theirs + QStringLiteral(" where Inter=1"));
            typeOver(w, Autor, QStringLiteral("Eugene"));
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        });
        QCOMPARE(count(QStringLiteral("Inter=1 and Pol4c='Eugene' and ") + stored), 1);
        QCOMPARE(gridRows().value(QStringLiteral("1")), row);
        sameAsAFreshLoad();
    }

    // The other workstation restores a backup while this one's edit window is open: the
    // save writes only what the user changed in the window, so the restored values of
    // every other field stay.
    void editWindowOpenBeforeARestore()
    {
        const auto other = otherWorkstation();
        const QString catalog = m_folder->file(QStringLiteral("QIRData.mdb"));
        const QString backups = m_folder->file(QStringLiteral("zaloha"));
        other->db->Execute(QStringLiteral("update Katalog set Pol1c='Ze zálohy', Pol2n=7 where Inter=1"));
        ZalohujKatalog(*other->db, backups);
        other->db->Execute(QStringLiteral("update Katalog set Pol1c='Čapek', Pol2n=1.5 where Inter=1"));
        testsupport::ScriptedBoxes boxes;  // nothing to ask
        updateRecord1([&](frmEditace &w) {
            const QString prepared = PripravObnovu(backups + QStringLiteral("/QIRData.mdb"), catalog,
                                                   OSKAL_VERSION_MAJOR, OSKAL_VERSION_MINOR);
            VymenKatalog(other->ws, other->db, prepared);
            typeOver(w, Autor, QStringLiteral("Eugene"));
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        });
        QCOMPARE(count(QStringLiteral("Inter=1 and Pol1c='Ze zálohy' and Pol2n=7 and Pol4c='Eugene'")), 1);
    }

    // A field this workstation changed that the other one changed meanwhile: the user is
    // asked, naming the field with both values, and chooses. The fields only one of them
    // changed are stored either way, except when the user goes back to the window.
    void changedMeanwhileAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("autor");  // stored afterwards
        QTest::addColumn<bool>("written");   // this workstation's other field stored
        QTest::newRow("write mine") << int(vbYes) << "Eugene" << true;
        QTest::newRow("keep theirs") << int(vbNo) << "Josef" << true;
        QTest::newRow("back to the window") << int(vbCancel) << "Josef" << false;
    }
    void changedMeanwhileAsks()
    {
        QFETCH(int, answer);
        QFETCH(QString, autor);
        QFETCH(bool, written);
        const auto other = otherWorkstation();
        testsupport::ScriptedBoxes boxes;
        answerQuestion(boxes, answer);
        updateRecord1([&](frmEditace &w) {
            other->db->Execute(QStringLiteral("update Katalog set Pol4c='Josef', Pol1c='Čapek 2' where Inter=1"));
            typeOver(w, Cena, QStringLiteral("2,5"));
            typeOver(w, Autor, QStringLiteral("Eugene"));
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
            expectQuestion(boxes, w);
            const msgbox::Shown &question = boxes.shown()[0];
            QVERIFY2(question.text.contains(QStringLiteral("Autor")) && question.text.contains(QStringLiteral("Josef"))
                         && question.text.contains(QStringLiteral("Eugene")),
                     qPrintable(question.text));
            // Only the field both changed is in question.
            QVERIFY2(!question.text.contains(QStringLiteral("Cena")) && !question.text.contains(QStringLiteral("Název")),
                     qPrintable(question.text));
            if (answer == vbCancel) {
                QVERIFY(w.isVisible());
                QCOMPARE(boxTexts(w), (QStringList{"Čapek", "2,5", "5.3.2026", "Eugene"}));
                QTest::mouseClick(w.cmdEnd, Qt::LeftButton);
            }
        });
        QCOMPARE(count(QStringLiteral("Inter=1 and Pol1c='Čapek 2' and Pol4c='%1'").arg(autor)), 1);
        QCOMPARE(count(QStringLiteral("Inter=1 and Pol2n=") + (written ? QStringLiteral("2.5") : QStringLiteral("1.5"))), 1);
        if (written) {
            QCOMPARE(gridRows().value(QStringLiteral("1")), QStringLiteral("1|Čapek 2|2,5|5.3.2026|%1|X").arg(autor));
            sameAsAFreshLoad();
        }
    }

    // The other workstation saves the field again while the question is on screen: the
    // catalog is not held meanwhile, and the save asks once more with the newest value.
    void changedAgainWhileAsked()
    {
        const auto other = otherWorkstation();
        AnswersWithSteps answers{
            {vbYes, [&] { other->db->Execute(QStringLiteral("update Katalog set Pol4c='Jan' where Inter=1")); }},
            {vbYes, {}}};
        updateRecord1([&](frmEditace &w) {
            other->db->Execute(QStringLiteral("update Katalog set Pol4c='Josef' where Inter=1"));
            typeOver(w, Autor, QStringLiteral("Eugene"));
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        });
        QCOMPARE(answers.shown.size(), size_t(2));
        QVERIFY2(answers.shown[0].text.contains(QStringLiteral("Josef")), qPrintable(answers.shown[0].text));
        QVERIFY2(answers.shown[1].text.contains(QStringLiteral("Jan")) && !answers.shown[1].text.contains(QStringLiteral("Josef")),
                 qPrintable(answers.shown[1].text));
        QCOMPARE(count(QStringLiteral("Inter=1 and Pol4c='Eugene'")), 1);
        QCOMPARE(gridRows().value(QStringLiteral("1")), QStringLiteral("1|Čapek|1,5|5.3.2026|Eugene|X"));
    }

    // Whichever question the save asks, the catalog is not held while it is on screen:
    // the other workstation's write meanwhile goes through at once, and so does the save
    // once the user has answered.
    void questionHoldsNothing_data()
    {
        QTest::addColumn<QString>("theirs");  // the other workstation's change before the save
        QTest::newRow("a field changed meanwhile") << "update Katalog set Pol4c='Josef' where Inter=1";
        QTest::newRow("the record deleted meanwhile") << "delete from Katalog where Inter=1";
    }
    void questionHoldsNothing()
    {
        QFETCH(QString, theirs);
        const auto other = otherWorkstation();
        other->db->StopWhen({}, 0);  // a held catalog refuses its write at once
        std::optional<VbError> otherFailed;
        AnswersWithSteps answers{{vbYes, [&] {
                                      try {
                                          other->db->Execute(QStringLiteral("update Katalog set Pol1c='Jinde' where Inter=2"));
                                      } catch (const VbError &e) {
                                          otherFailed = e;
                                      }
                                  }}};
        updateRecord1([&](frmEditace &w) {
            other->db->Execute(theirs);
            typeOver(w, Autor, QStringLiteral("Eugene"));
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        });
        QCOMPARE(answers.shown.size(), size_t(1));
        QVERIFY2(!otherFailed, otherFailed ? qPrintable(otherFailed->Description()) : "");
        QCOMPARE(count(QStringLiteral("Inter=2 and Pol1c='Jinde'")), 1);
        QCOMPARE(count(QStringLiteral("Inter=1 and Pol4c='Eugene'")), 1);
    }

    // The other workstation deleted the record: the user is told and chooses to store it
    // again as the window shows it, to leave it deleted, or to go back to the window.
    void deletedMeanwhile_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stored");
        QTest::newRow("store it again") << int(vbYes) << true;
        QTest::newRow("leave it deleted") << int(vbNo) << false;
        QTest::newRow("back to the window") << int(vbCancel) << false;
    }
    void deletedMeanwhile()
    {
        QFETCH(int, answer);
        QFETCH(bool, stored);
        const auto other = otherWorkstation();
        testsupport::ScriptedBoxes boxes;
        answerQuestion(boxes, answer);
        updateRecord1([&](frmEditace &w) {
            other->db->Execute(QStringLiteral("delete from Katalog where Inter=1"));
            typeOver(w, Autor, QStringLiteral("Eugene"));
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
            expectQuestion(boxes, w);
            QVERIFY2(boxes.shown()[0].text.contains(QStringLiteral("smaza")), qPrintable(boxes.shown()[0].text));
            if (answer == vbCancel) {
                QVERIFY(w.isVisible());
                QTest::mouseClick(w.cmdEnd, Qt::LeftButton);
            }
        });
        QVERIFY(selectionAnswered());
        QCOMPARE(count(QStringLiteral("Inter=1 and Pol1c='Čapek' and Pol2n=1.5 and Pol3d='2026-03-05 00:00:00' "
                                      "and Pol4c='Eugene' and Poznamka='první' and Sekce=1")),
                 stored ? 1 : 0);
        QCOMPARE(count(QStringLiteral("Inter=1")), stored ? 1 : 0);
        QCOMPARE(keyCounter(), 41);
        if (answer != vbCancel) {
            QCOMPARE(gridRows().value(QStringLiteral("1")), stored ? QStringLiteral("1|Čapek|1,5|5.3.2026|Eugene|X") : QString());
            sameAsAFreshLoad();
        }
    }

    // The other workstation changed a field's type and then deleted the record: "Ano"
    // stores it again with every value the window read, the hidden field's too, converted
    // into the definitions in force as the other workstation's change converted them, and
    // the user's edits on top. A value that does not convert is named, as a save names it.
    void deletedMeanwhileKeepsEveryValue_data()
    {
        QTest::addColumn<QString>("pol");     // the field whose type changed, and its new type
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("cena");    // typed into "Cena"; empty: left alone
        QTest::addColumn<QString>("stored");  // record 1 afterwards, besides the edits and the rest
        QTest::addColumn<QString>("named");   // the field the message names as not saved
        QTest::newRow("number became text") << "Pol2" << "C" << "" << "Pol2c='1.5' and Pol1c='Čapek'" << "";
        QTest::newRow("number became text, typed") << "Pol2" << "C" << "2001" << "Pol2c='2001' and Pol1c='Čapek'" << "";
        QTest::newRow("text became a number") << "Pol1" << "N" << "" << "Pol1n is null and Pol1c='Čapek' and Pol2n=1.5" << "Název";
        QTest::newRow("hidden text became a number") << "Pol5" << "N" << "" << "Pol5n is null and Pol2n=1.5" << "Skryté";
    }
    void deletedMeanwhileKeepsEveryValue()
    {
        QFETCH(QString, pol);
        QFETCH(QString, typ);
        QFETCH(QString, cena);
        QFETCH(QString, stored);
        QFETCH(QString, named);
        const auto other = otherWorkstation();
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbYes).expect(vbOK);
        updateRecord1([&](frmEditace &w) {
            changeType(*other, pol, typ);
            other->db->Execute(QStringLiteral("delete from Katalog where Inter=1"));
            typeOver(w, Autor, QStringLiteral("Eugene"));
            if (!cena.isEmpty())
                typeOver(w, Cena, cena);
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
            QCOMPARE(boxes.shown().size(), size_t(2));
            QVERIFY2(boxes.shown()[0].text.contains(QStringLiteral("smaza")), qPrintable(boxes.shown()[0].text));
            const QString told = boxes.shown()[1].text;
            QVERIFY2(told.startsWith(QStringLiteral("Definice některých položek se mezitím změnila")), qPrintable(told));
            if (named.isEmpty())
                QVERIFY2(!told.contains(QStringLiteral("nebyly uloženy")), qPrintable(told));
            else
                QVERIFY2(told.contains(QStringLiteral("Tyto položky proto nebyly uloženy:\n") + named + QStringLiteral("\n")),
                         qPrintable(told));
            QVERIFY(w.isVisible());
            QTest::mouseClick(w.cmdEnd, Qt::LeftButton);
        });
        QCOMPARE(count(QStringLiteral("Inter=1 and Pol3d='2026-03-05 00:00:00' and Pol4c='Eugene' and Pol5c='tajné' "
                                      "and Poznamka='první' and Sekce=1 and ")
                       + stored),
                 1);
        QCOMPARE(keyCounter(), 41);
        // The views follow the new definitions once the window has closed.
        QCoreApplication::processEvents();
        QTRY_VERIFY(frmPrehled::Loaded() && overviewAnswered());
    }

    // The other workstation moved the record into another section: the save writes
    // nothing, says which section the record is in now, and the window shows it in that
    // section's fields; a save there stores it as a record of that section. Once the window
    // has closed, this section's overview no longer lists it.
    void movedMeanwhile()
    {
        const auto other = otherWorkstation();
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbOK);
        updateRecord1([&](frmEditace &w) {
            other->db->Execute(QStringLiteral("update Katalog set Sekce=2 where Inter=1"));
            typeOver(w, Autor, QStringLiteral("Eugene"));
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
            expectBox(boxes, 0, vbExclamation, w.windowTitle(),
                      QStringLiteral("Jiná stanice nebo obnova dat mezitím přesunula záznam do sekce:\nDesky\n\n"
                                     "Nic nebylo uloženo; formulář nyní ukazuje záznam v položkách této sekce."));
            QCOMPARE(count(QStringLiteral("Inter=1 and Pol4c='Karel'")), 1);
            QVERIFY(w.isVisible());
            QCOMPARE(boxTexts(w), QStringList{"Čapek"});
            typeOver(w, Nazev, QStringLiteral("Čapek 2"));
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        });
        QCOMPARE(boxes.shown().size(), size_t(1));
        QCOMPARE(count(QStringLiteral("Inter=1 and Sekce=2 and Pol1c='Čapek 2' and Pol4c='Karel'")), 1);
        QTRY_VERIFY(frmPrehled::Loaded() && overviewAnswered() && !gridRows().contains(QStringLiteral("1")));
        QCOMPARE(gridRows().keys(), QStringList{"2"});
    }

    // A text longer than its box shows its beginning, when the window opens and after a
    // save, as a user reads it; not its end.
    void longTextsShowTheirStart()
    {
        const QString longName = QStringLiteral("Železářství Kříž a synové, Praha-Holešovice, 1898");
        const QString otherName = QStringLiteral("Knihtiskárna Unie, Praha, Karlovo náměstí 1, 1901");
        Db->Execute(QStringLiteral("update Katalog set Pol4c='%1' where Inter=1").arg(longName));
        const auto other = otherWorkstation();
        SavedNotices notices;
        updateRecord1([&](frmEditace &w) {
            QLineEdit *line = w.cmb[Autor]->lineEdit();
            QCOMPARE(line->text(), longName);
            QVERIFY(line->fontMetrics().horizontalAdvance(longName) > line->width());
            QCOMPARE(line->cursorPosition(), 0);
            // The other workstation's value, kept by a save of another field, shows so too.
            other->db->Execute(QStringLiteral("update Katalog set Pol4c='%1' where Inter=1").arg(otherName));
            typeOver(w, Nazev, QStringLiteral("Jiný název"));
            QTest::mouseClick(w.cmdSave, Qt::LeftButton);
            QTRY_COMPARE(line->text(), otherName);
            QCOMPARE(line->cursorPosition(), 0);
            QTest::mouseClick(w.cmdEnd, Qt::LeftButton);
        });
    }

    // The other workstation changed the number field "Cena" into a text field: a value
    // typed into the number box goes nowhere unseen. The user is told, the window shows
    // the record in the new definitions, and what was typed elsewhere is stored.
    void typeChangedMeanwhile()
    {
        const auto other = otherWorkstation();
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbOK);
        updateRecord1([&](frmEditace &w) {
            changeType(*other, QStringLiteral("Pol2"), QStringLiteral("C"));
            const QString converted = scalar(QStringLiteral("select Pol2c from Katalog where Inter=1")).toString();
            typeOver(w, Cena, QStringLiteral("2001"));
            typeOver(w, Autor, QStringLiteral("Eugene"));
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
            QCOMPARE(boxes.shown().size(), size_t(1));
            QCOMPARE(boxes.shown()[0].style, int(vbExclamation));
            QCOMPARE(boxes.shown()[0].title, w.windowTitle());
            QVERIFY2(boxes.shown()[0].text.contains(QStringLiteral("Cena")), qPrintable(boxes.shown()[0].text));
            QVERIFY(!boxes.shown()[0].text.contains(QStringLiteral("Autor")));
            // Not closed: the window shows the record again, "Cena" a text field now.
            QVERIFY(w.isVisible());
            QCOMPARE(Pismeno(w.cmb[Cena]->Typ()), QStringLiteral("C"));
            QCOMPARE(boxTexts(w), (QStringList{"Čapek", converted, "5.3.2026", "Eugene"}));
            QCOMPARE(count(QStringLiteral("Inter=1 and Pol2n=1.5 and Pol4c='Eugene'")), 1);
            typeOver(w, Cena, QStringLiteral("2001 ks"));
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        });
        // Written as text, the field keeps no number from before the change.
        QCOMPARE(count(QStringLiteral("Inter=1 and Pol2c='2001 ks' and Pol2n is null and Pol4c='Eugene'")), 1);
        // The overview follows the new definitions once the window has closed.
        QTRY_COMPARE(frmPrehled::Loaded() ? gridRows().value(QStringLiteral("1")) : QString(),
                     QStringLiteral("1|Čapek|2001 ks|5.3.2026|Eugene|X"));
    }

    // The other workstation deleted the (empty) section this one shows: a new record is
    // refused, and the main window shows the first section that is left.
    void newRecordAfterItsSectionWasDeleted()
    {
        testsupport::defineSection(3, QStringLiteral("Prázdná"), {{"Název", "C"}});
        frmMain &main = frmMain::Form();
        main.NactiSekce();
        selectSection(3);
        frmPrehled &overview = frmPrehled::Form();
        overview.Zobraz();
        overview.NactiData();
        QVERIFY(overviewAnswered());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const auto other = otherWorkstation();
        SmazSekci(other->ws, *other->db, 3);
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbOK).expect(vbNo);
        bool ran = false;
        whenOpen([&](frmEditace &w) {
            typeOver(w, 2, QStringLiteral("Nový"));
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
            QCOMPARE(boxes.shown().size(), size_t(1));
            QCOMPARE(boxes.shown()[0].style, int(vbExclamation));
            QCOMPARE(boxes.shown()[0].title, w.windowTitle());
            QVERIFY(w.isVisible());
            QTest::mouseClick(w.cmdEnd, Qt::LeftButton);
            ran = true;
        });
        testsupport::chooseFromMenu(main.mnuKatalog, nullptr, main.mnuNew);
        QTRY_VERIFY(ran);
        QTRY_VERIFY(!frmEditace::Loaded());
        QCOMPARE(count(QStringLiteral("Sekce=3")), 0);
        QCOMPARE(keyCounter(), 41);
        // As at start, the first section by name is current, shown and its menus enabled.
        QTRY_COMPARE(AktualniSekce(), std::optional<qint32>(2));
        QCOMPARE(main.lblSekce->text(), QStringLiteral("DESKY"));
        QStringList menu;
        for (QAction *item : main.mnuSekceX)
            menu << item->text();
        QCOMPARE(menu, (QStringList{"Desky", "Knihy"}));
        QVERIFY(main.mnuNew->isEnabled());
        QTRY_VERIFY(frmPrehled::Loaded() && overviewAnswered());
        QCOMPARE(gridRows().keys(), QStringList{"3"});
        // The move of the selected records works on that section.
        boxes.expect(vbNo);
        testsupport::chooseFromMenu(main.mnuKatalog, main.mnuMoveAll, main.mnuSekceM[1]);
        QCOMPARE(boxes.shown().size(), size_t(3));
        QVERIFY2(boxes.shown()[2].text.startsWith(QStringLiteral("Přesunout vybrané záznamy do sekce 'Knihy' ?\r\nPočet záznamů 1")),
                 qPrintable(boxes.shown()[2].text));
    }

    // --- one workstation ---

    // A save of one field leaves the others byte for byte: a whole number beyond a single's
    // seven digits, a decimal typed and stored exactly, a 17-digit whole number and a note
    // with CR LF line ends. The window and the overview show the numbers in full.
    void untouchedValuesStayByteForByte()
    {
        testsupport::defineSection(4, QStringLiteral("Sklad"),
                                   {{"Název", "C"}, {"Počet kusů", "N"}, {"Cena", "N"}, {"Kód", "N"}});
        Db->Execute(QStringLiteral("insert into Katalog (Inter, Pol1c, Pol2n, Pol3n, Pol4n, Poznamka, Sekce) values "
                                   "(10, 'Šroub', 16777217, 123456.78, 12345678901234567, "
                                   "'řádek 1' || char(13, 10) || 'řádek 2', 4)"));
        const QString raw = QStringLiteral("select typeof(Pol2n) || ':' || quote(Pol2n) || '|' || typeof(Pol3n) || ':' "
                                           "|| quote(Pol3n) || '|' || typeof(Pol4n) || ':' || quote(Pol4n) || '|' "
                                           "|| hex(Poznamka) from Katalog where Inter=10");
        const QString before = scalar(raw).toString();
        QVERIFY(before.startsWith(QStringLiteral("integer:16777217|real:123456.78|integer:12345678901234567|")));
        frmMain &main = frmMain::Form();
        selectSection(4);
        frmPrehled &overview = frmPrehled::Form();
        overview.Zobraz();
        overview.NactiData();
        QVERIFY(overviewAnswered());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        overviewGrid(overview)->Row(1);
        QCOMPARE(overviewGrid(overview)->RData(2), QStringLiteral("16777217"));
        QCOMPARE(overviewGrid(overview)->RData(3), QStringLiteral("123456,78"));
        testsupport::ScriptedBoxes boxes;
        bool ran = false;
        whenOpen([&](frmEditace &w) {
            QCOMPARE(w.cmb[3]->currentText(), QStringLiteral("16777217"));
            QCOMPARE(w.cmb[4]->currentText(), QStringLiteral("123456,78"));
            // The list offers the value itself: picked, it is the number stored.
            QTest::mouseClick(edit(w, 3), Qt::LeftButton);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
            QCOMPARE(openedList(w.cmb[3]), QStringList{"16777217"});
            typeOver(w, 2, QStringLiteral("Matice"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // on through the numbers
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
            ran = true;
        });
        testsupport::chooseFromMenu(main.mnuKatalog, nullptr, main.mnuUpdate);
        QTRY_VERIFY(ran);
        QTRY_VERIFY(!frmEditace::Loaded());
        QCOMPARE(scalar(raw).toString(), before);
        QCOMPARE(count(QStringLiteral("Inter=10 and Pol1c='Matice' and Pol3n=123456.78")), 1);
        QCOMPARE(gridRows().value(QStringLiteral("10")).section(QLatin1Char('|'), 0, 3),
                 QStringLiteral("10|Matice|16777217|123456,78"));
    }

    // A number typed into a box shows, once the box is left, in the form the overview
    // shows it in, whatever the language; it is stored as typed.
    // A box holds one line: lines pasted into it are joined with blanks in the box, and
    // the save stores what the box shows.
    void pastedLinesBecomeOne()
    {
        QApplication::clipboard()->setText(QStringLiteral("abc\r\ndef\nghi"));
        testsupport::ScriptedBoxes boxes;
        updateRecord1([&](frmEditace &w) {
            typeOver(w, Autor, QStringLiteral("x"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(w.cmb[Autor]->currentText(), QStringLiteral("xabc def ghi"));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("!"));
            QCOMPARE(w.cmb[Autor]->currentText(), QStringLiteral("xabc def ghi!"));
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        });
        QCOMPARE(scalar(QStringLiteral("select Pol4c from Katalog where Inter=1")).toString(), QStringLiteral("xabc def ghi!"));
    }

    // The note box knows only one line end; a note stored with CR LF keeps them wherever
    // the user did not type, when it is edited and when its record is copied untouched.
    void noteKeepsItsLineEnds_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("copying");
        QTest::addColumn<QString>("typed");     // added at the note's end
        QTest::addColumn<QString>("expected");  // the note saved
        const QString crlf = QStringLiteral("řádek 1\r\n第二行\r\nend");
        QTest::newRow("edited, CR LF") << crlf << false << " konec" << crlf + " konec";
        QTest::newRow("edited, a new line typed") << crlf << false << "\nnew" << crlf + "\r\nnew";
        QTest::newRow("copied untouched, CR LF") << crlf << true << "" << crlf;
        QTest::newRow("edited, LF") << "a\nb" << false << " konec" << "a\nb konec";
    }
    void noteKeepsItsLineEnds()
    {
        QFETCH(QString, stored);
        QFETCH(bool, copying);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        Db->Execute(QStringLiteral("update Katalog set Poznamka=") + CSQL(Variant(stored)) + QStringLiteral(" where Inter=1"));
        overviewOnRow(1, QStringLiteral("1"));
        frmMain &main = frmMain::Form();
        testsupport::ScriptedBoxes boxes;
        if (copying)
            boxes.expect(vbOK);  // "copy and edit the record?"
        bool ran = false;
        whenOpen([&](frmEditace &w) {
            if (!typed.isEmpty()) {
                w.txtPopis->setFocus();
                QTest::keyClick(w.txtPopis, Qt::Key_End, Qt::ControlModifier);
                const QStringList lines = typed.split(QLatin1Char('\n'));
                for (qsizetype i = 0; i < lines.size(); ++i) {
                    if (i > 0)
                        QTest::keyClick(w.txtPopis, Qt::Key_Return);
                    QTest::keyClicks(w.txtPopis, lines[i]);
                }
            }
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
            ran = true;
        });
        testsupport::chooseFromMenu(main.mnuKatalog, nullptr, copying ? main.mnuCopy : main.mnuUpdate);
        QTRY_VERIFY(ran);
        QTRY_VERIFY(!frmEditace::Loaded());
        const QString key = copying ? QStringLiteral("41") : QStringLiteral("1");
        QCOMPARE(scalar(QStringLiteral("select Poznamka from Katalog where Inter=") + key).toString(), expected);
        if (copying)
            QCOMPARE(scalar(QStringLiteral("select Poznamka from Katalog where Inter=1")).toString(), stored);
    }

    // A date box shows the date it will store: leaving it twice, or saving it, never reads
    // a four-digit year below 100 again as a two-digit one.
    void typedDateStoredAsShown_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::newRow("year 1") << "1.1.0001" << "1.1.0001" << "0001-01-01";
        QTest::newRow("year 99") << "9.1.0099" << "9.1.0099" << "0099-01-09";
        QTest::newRow("three-digit year") << "9.1.999" << "9.1.0999" << "0999-01-09";
        QTest::newRow("two-digit year") << "9.1.99" << "9.1.1999" << "1999-01-09";
        QTest::newRow("year 9999") << "31.12.9999" << "31.12.9999" << "9999-12-31";
    }
    void typedDateStoredAsShown()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        testsupport::ScriptedBoxes boxes;
        updateRecord1([&](frmEditace &w) {
            typeOver(w, Vydano, typed);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(w.cmb[Vydano]->currentText(), shown);
            // Back into the box and out again: the text stays.
            w.cmb[Vydano]->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(w.cmb[Vydano]->currentText(), shown);
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        });
        QCOMPARE(scalar(QStringLiteral("select substr(Pol3d, 1, 10) from Katalog where Inter=1")).toString(), stored);
        QCOMPARE(gridRows().value(QStringLiteral("1")).section(QLatin1Char('|'), 3, 3), shown);
    }

    // A number beyond what a number field holds (the range its type conversion keeps) is
    // never stored as 0 or as infinity: the box keeps what was typed, the save says which
    // field and stores nothing, and the window stays for the user to mend it.
    void numberBeyondTheFieldsRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("stored");
        QTest::newRow("beyond a double") << "1e400" << false;
        QTest::newRow("400 nines") << QString(400, QLatin1Char('9')) << false;
        QTest::newRow("beyond the field's range") << "1e39" << false;
        QTest::newRow("negative, beyond") << "-4e38" << false;
        QTest::newRow("largest kept") << "3,4e38" << true;
        QTest::newRow("very small") << "1e-400" << true;
    }
    void numberBeyondTheFieldsRange()
    {
        QFETCH(QString, typed);
        QFETCH(bool, stored);
        testsupport::ScriptedBoxes boxes;
        if (!stored)
            boxes.expect(vbOK).expect(vbNo);  // the range, then the closing question
        updateRecord1([&](frmEditace &w) {
            typeOver(w, Cena, typed);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (!stored)
                QCOMPARE(w.cmb[Cena]->currentText(), typed);
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
            if (!stored) {
                QVERIFY(frmEditace::Loaded());
                QCOMPARE(boxes.shown().size(), size_t(1));
                QVERIFY(boxes.shown()[0].text.contains(w.lbl[Cena]->text()));
                QCOMPARE(QApplication::focusWidget(), w.cmb[Cena]);
                w.close();
            }
        });
        QCOMPARE(count(QStringLiteral("Inter=1 and Pol2n=1.5")), stored ? 0 : 1);
    }

    void typedNumberInTheRegionalForm_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::newRow("decimal comma") << "1" << "12,5" << "12,5" << "12.5";
        QTest::newRow("decimal point") << "1" << "12.5" << "12,5" << "12.5";
        QTest::newRow("below one") << "1" << "0,5" << "0,5" << "0.5";
        QTest::newRow("negative") << "1" << "-2,25" << "-2,25" << "-2.25";
        QTest::newRow("grouped") << "1" << "1 000" << "1000" << "1000";
        QTest::newRow("beyond a single") << "1" << "16777217" << "16777217" << "16777217";
        QTest::newRow("eight digits, two decimals") << "1" << "123456,78" << "123456,78" << "123456.78";
        QTest::newRow("no number") << "1" << "abc" << "0" << "0";
        QTest::newRow("English") << "2" << "12,5" << "12,5" << "12.5";
        QTest::newRow("Chinese") << "3" << "12.5" << "12,5" << "12.5";
    }
    void typedNumberInTheRegionalForm()
    {
        QFETCH(QString, language);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        const testsupport::LanguageFromSettings chosen(*m_folder, language);
        testsupport::ScriptedBoxes boxes;
        updateRecord1([&](frmEditace &w) {
            typeOver(w, Cena, typed);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(w.cmb[Cena]->currentText(), shown);
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        });
        QCOMPARE(count(QStringLiteral("Inter=1 and Pol2n=") + stored), 1);
        QCOMPARE(gridRows().value(QStringLiteral("1")).section(QLatin1Char('|'), 2, 2), shown);
    }
};

QTEST_MAIN(TestRecordEdit)
#include "tst_recordedit.moc"
