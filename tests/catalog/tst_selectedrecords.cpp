// Moving and deleting the selected records: the statements and their transaction, and
// the main window's two commands chosen from its real menu.
#include "VarnexEditUni.h"
#include "catalogfixture.h"
#include "closewindows.h"
#include "data/infosettings.h"
#include "data/selectedrecords.h"
#include "mainwindow/frmMain.h"
#include "menudriver.h"
#include "otherworkstation.h"
#include "overview/frmPrehled.h"
#include "records/frmEditace.h"
#include "records/frmVyber.h"
#include "system.h"
#include "vberror.h"
#include "data/currentoverview.h"
#include "overviewgrid.h"
#include "typing.h"
#include "waitwindow.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <algorithm>

using testsupport::expectBox;
using testsupport::scalar;
using testsupport::AnswersWithSteps;

namespace {

int count(const QString &where)
{
    return scalar(QStringLiteral("select count(*) from Katalog where ") + where).toLong();
}

// Records per section, and attachment rows, as one text: "1:5 2:2 3:1 obr:5".
QString census()
{
    QStringList parts;
    for (int s = 1; s <= 3; ++s)
        parts << QStringLiteral("%1:%2").arg(s).arg(count(QStringLiteral("Sekce=%1").arg(s)));
    parts << QStringLiteral("obr:%1").arg(scalar(QStringLiteral("select count(*) from Obrazky")).toLong());
    return parts.join(QLatin1Char(' '));
}

// How often a timer of the test's fired while a wait window showed: the window's event
// loop ran meanwhile.
class TimerWhileWaiting : public QObject
{
public:
    TimerWhileWaiting()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            if (std::any_of(windows.begin(), windows.end(), [](QWidget *w) { return qobject_cast<Hlaska *>(w) && w->isVisible(); }))
                ++fired;
        });
        m_timer.start(1);
    }
    int fired = 0;

private:
    QTimer m_timer;
};

// The percentages painted after `text` in the wait windows, in turn, a list a window
// (each begins with the text alone).
QList<QList<int>> percents(const QStringList &painted, const QString &text)
{
    const QString start = text + QStringLiteral("...");
    const QRegularExpression shown(QStringLiteral("^") + QRegularExpression::escape(start) + QStringLiteral(" (\\d+) %$"));
    QList<QList<int>> windows;
    for (const QString &line : painted)
        if (line == start)
            windows.append(QList<int>());
        else if (const QRegularExpressionMatch m = shown.match(line); m.hasMatch() && !windows.isEmpty())
            windows.back() << m.captured(1).toInt();
    return windows;
}

}  // namespace

class TestSelectedRecords : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::CatalogFolder> m_folder;

    // Sections 1 "Knihy" (a title and a price), 2 "Desky" and 3 "Filmy" (a title); the
    // records 1 and 3 have attachments, and so does record 20 of section 2; one attachment
    // row belongs to no record.
    static void catalog()
    {
        testsupport::defineSection(1, QStringLiteral("Knihy"), {{"Název", "C"}, {"Cena", "N"}});
        testsupport::defineSection(2, QStringLiteral("Desky"), {{"Titul", "C"}});
        testsupport::defineSection(3, QStringLiteral("Filmy"), {{"Film", "C"}});
        testsupport::insertRows(QStringLiteral("Katalog"), QStringLiteral("Inter, Pol1c, Pol2n, Sekce"),
                                {"1, 'Čaj', 10, 1", "2, 'čajovna', 300, 1", "3, 'Káva', 1.5, 1", "4, 'x'') OR 1=1 OR (''', 5, 1",
                                 "5, 'Mléko', 20, 1", "20, 'Čaj', null, 2", "21, 'zzz', null, 2", "30, 'Čaj', null, 3"});
        testsupport::insertRows(QStringLiteral("Obrazky"), QStringLiteral("Inter, Poradi, Soubor"),
                                {"1, 1, 'a.jpg'", "1, 2, 'b.pdf'", "3, 1, 'c.jpg'", "20, 1, 'd.jpg'", "999, 1, 'sirotek.jpg'"});
    }

    // The main window on section 1 with the overview, and the selection window unless
    // its setting says otherwise.
    static frmMain &open()
    {
        frmMain &main = frmMain::Form();
        main.show();
        [&] { QVERIFY(QTest::qWaitForWindowActive(&main)); }();
        testsupport::chooseFromMenu(main.mnuKatalog, main.mnuSekce, main.mnuSekceX[2]);  // by name: Desky, Filmy, Knihy
        [] { QVERIFY(viewsBuilt()); }();
        [&] { QCOMPARE(main.lblSekce->property("Tag").toString(), QStringLiteral("1")); }();
        [] { QVERIFY(overviewAnswered()); }();
        return main;
    }

    static VarnexEditUni &grid()
    {
        return *overviewGrid(*frmPrehled::Loaded());
    }

    static QStringList shownKeys()
    {
        QStringList keys;
        for (int r = 1; r < grid().Rows(); ++r)
            if (!grid().TMatrix(r, 0).isEmpty() && !grid().DeletedRow(r))
                keys << grid().TMatrix(r, 0);
        keys.sort();
        return keys;
    }

    // Types a condition into a row of the selection window and applies it.
    static void select(int row, const QString &text)
    {
        frmVyber &w = *frmVyber::Loaded();
        testsupport::typeOver(w.cmb[size_t(row)]->lineEdit(), text);
        QTest::mouseClick(w.cmdVyber, Qt::LeftButton);
        QVERIFY(selectionAnswered());
    }

    // Katalog, then the item, with the mouse; in a submenu the submenu's item then.
    static void choose(frmMain &main, QAction *item, QMenu *submenu = nullptr)
    {
        testsupport::chooseFromMenu(main.mnuKatalog, submenu, item);
        QTRY_VERIFY(!main.mnuKatalog->isVisible());
        QVERIFY(selectionAnswered());
    }

    static QAction *moveItem(frmMain &main, const QString &name)
    {
        for (QAction *a : main.mnuSekceM)
            if (a->text() == name)
                return a;
        return nullptr;
    }

    static const QString deleteTitle;
    static const QString moveTitle;

private Q_SLOTS:
    void init()
    {
        for (const char *key : {"chkAllRecords", "txtAllRecords", "VyberWindowShow", "NahledWindowShow"})
            SmazInfo(QLatin1String(key));
        UlozInfo(QStringLiteral("NahledWindowShow"), QStringLiteral("False"));
        m_folder = std::make_unique<testsupport::CatalogFolder>();
        catalog();
    }
    void cleanup()
    {
        testsupport::closeWindows();
        m_folder.reset();
    }

    // The statements: the section's filter, and the condition in brackets after it.
    void statements()
    {
        QCOMPARE(SmazaniVybranychSql(3, QString()),
                 (QStringList{"Delete * from katalog where sekce=3",
                              "Delete * from obrazky where inter not in (select inter from katalog)"}));
        QCOMPARE(SmazaniVybranychSql(3, QStringLiteral("   ")).first(), QStringLiteral("Delete * from katalog where sekce=3"));
        QCOMPARE(SmazaniVybranychSql(3, QStringLiteral("a=1 or b=2")).first(),
                 QStringLiteral("Delete * from katalog where sekce=3 AND (a=1 or b=2)"));
        QCOMPARE(PresunVybranychSql(3, 5, QStringLiteral("a=1 or b=2")),
                 QStringLiteral("Update katalog set sekce=5 where sekce=3 AND (a=1 or b=2)"));
        QCOMPARE(KliceVybranychSql(3, QString()), QStringLiteral("select inter from katalog where sekce=3"));
    }

    // A delete takes the records, their attachment rows and the rows orphaned earlier,
    // and nothing of another section.
    void deleteWithAttachments()
    {
        QCOMPARE(census(), QStringLiteral("1:5 2:2 3:1 obr:5"));
        const QList<qint32> keys = KliceVybranych(*Db, 1, QStringLiteral("Katalog.pol2n<=10"));
        QCOMPARE(keys, (QList<qint32>{1, 3, 4}));
        QCOMPARE(SmazVybrane(*Ws, *Db, 1, QStringLiteral("Katalog.pol2n<=10"), keys).pocet, 3L);
        QCOMPARE(census(), QStringLiteral("1:2 2:2 3:1 obr:1"));
        QCOMPARE(scalar(QStringLiteral("select Inter from Obrazky")).toLong(), 20);
        QCOMPARE(count(QStringLiteral("Inter in (2, 5)")), 2);
    }

    // A condition joined with "or" stays inside the section.
    void orStaysInTheSection()
    {
        QCOMPARE(SmazVybrane(*Ws, *Db, 1, QStringLiteral("Katalog.pol1c='Čaj' or 1=1"), {1, 2, 3, 4, 5}).pocet, 5L);
        QCOMPARE(census(), QStringLiteral("1:0 2:2 3:1 obr:1"));
        QCOMPARE(PresunVybrane(*Ws, *Db, 2, 3, Variant(QStringLiteral("Filmy")), QStringLiteral("Katalog.pol1c='Čaj' or 1=1"), {20, 21}).pocet, 2L);
        QCOMPARE(census(), QStringLiteral("1:0 2:0 3:3 obr:1"));
    }

    // One transaction: a failure of the second statement takes back the first.
    void failureRollsBack()
    {
        Db->Execute(QStringLiteral("drop table Obrazky"));
        QVERIFY_THROWS_EXCEPTION(VbError, SmazVybrane(*Ws, *Db, 1, QString(), {1, 2, 3, 4, 5}));
        QCOMPARE(count(QStringLiteral("Sekce=1")), 5);
        Db->Execute(QStringLiteral("create table Obrazky (Inter Integer)"));
        QVERIFY_THROWS_EXCEPTION(VbError, PresunVybrane(*Ws, *Db, 1, 2, Variant(QStringLiteral("Desky")), QStringLiteral("nosuchcolumn=1"), {}));
        QCOMPARE(count(QStringLiteral("Sekce=1")), 5);
    }

    // "Smazat všechny vybrané záznamy" from the menu: the question counts what the
    // statement will delete; afterwards the overview shows the rest of the section with
    // no condition, and the selection window's rows are empty.
    void deleteSelected()
    {
        frmMain &main = open();
        select(1, QStringLiteral("čaj*, káva"));
        QCOMPARE(shownKeys(), (QStringList{"1", "2", "3"}));
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbYes);
        choose(main, main.mnuDeleteAll);
        expectBox(boxes, 0, vbYesNo | vbExclamation, deleteTitle, QStringLiteral("Smazat vybrané záznamy?\r\nPočet záznamů 3"));
        QCOMPARE(census(), QStringLiteral("1:2 2:2 3:1 obr:1"));
        QCOMPARE(shownKeys(), (QStringList{"4", "5"}));
        QCOMPARE(grid().Where(), QString());
        QCOMPARE(grid().WhereText(), QString());
        QCOMPARE(frmVyber::Loaded()->cmb[1]->currentText(), QString());
    }

    // No: nothing is deleted and the selection stays.
    void deleteAnsweredNo()
    {
        frmMain &main = open();
        select(1, QStringLiteral("čaj*"));
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbNo);
        choose(main, main.mnuDeleteAll);
        QCOMPARE(census(), QStringLiteral("1:5 2:2 3:1 obr:5"));
        QCOMPARE(shownKeys(), (QStringList{"1", "2"}));
        QCOMPARE(grid().Where(), QStringLiteral("Katalog.pol1c like 'čaj*'"));
    }

    // Under the overview's record limit the grid lists fewer rows than the statement
    // touches: the question tells the statement's number.
    void countIsTheStatements()
    {
        UlozInfo(QStringLiteral("chkAllRecords"), QStringLiteral("True"));
        UlozInfo(QStringLiteral("txtAllRecords"), QStringLiteral("2"));
        frmMain &main = open();
        QCOMPARE(grid().LiveRows(), 2);
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbNo);
        choose(main, main.mnuDeleteAll);
        expectBox(boxes, 0, vbYesNo | vbExclamation, deleteTitle, QStringLiteral("Smazat vybrané záznamy?\r\nPočet záznamů 5"));
    }

    // With the selection window closed the overview reloads and the condition goes all
    // the same.
    void deleteWithoutTheSelectionWindow()
    {
        UlozInfo(QStringLiteral("VyberWindowShow"), QStringLiteral("False"));
        frmMain &main = open();
        QVERIFY(!frmVyber::Loaded());
        Prehled().NastavPodminku(QStringLiteral("Katalog.pol2n>=20"), QStringLiteral("Cena>=20"));
        QCOMPARE(grid().WhereText(), QStringLiteral("Výběr pro:  Cena>=20"));
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbYes);
        choose(main, main.mnuDeleteAll);
        expectBox(boxes, 0, vbYesNo | vbExclamation, deleteTitle, QStringLiteral("Smazat vybrané záznamy?\r\nPočet záznamů 2"));
        QCOMPARE(census(), QStringLiteral("1:3 2:2 3:1 obr:4"));
        QCOMPARE(shownKeys(), (QStringList{"1", "3", "4"}));
        QCOMPARE(grid().Where(), QString());
        QCOMPARE(grid().WhereText(), QString());
    }

    // With the overview closed there is no selection and no current record: the commands
    // on the selected records and the delete of the current one say so and do nothing.
    void overviewClosed()
    {
        frmMain &main = open();
        select(1, QStringLiteral("čaj*"));
        frmPrehled::Unload();
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbOK).expect(vbOK).expect(vbOK);
        choose(main, main.mnuDeleteAll);
        choose(main, moveItem(main, QStringLiteral("Desky")), main.mnuMoveAll);
        choose(main, main.mnuDelete);
        const QString why = QStringLiteral("Přehled je zavřený, a proto neplatí žádný výběr. "
                                           "Otevřete přehled (Zobrazit, Přehled) a příkaz opakujte.");
        expectBox(boxes, 0, vbExclamation, deleteTitle, why);
        expectBox(boxes, 1, vbExclamation, moveTitle, why);
        expectBox(boxes, 2, vbExclamation, QStringLiteral("Smazat záznam"),
                  QStringLiteral("Přehled je zavřený, a proto není vybrán žádný záznam. "
                                 "Otevřete přehled (Zobrazit, Přehled) a příkaz opakujte."));
        QCOMPARE(boxes.shown().size(), size_t(3));
        QCOMPARE(census(), QStringLiteral("1:5 2:2 3:1 obr:5"));
    }

    // Moving into the current section makes no sense and changes nothing.
    void moveToTheSameSection()
    {
        frmMain &main = open();
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbOK);
        choose(main, moveItem(main, QStringLiteral("Knihy")), main.mnuMoveAll);
        expectBox(boxes, 0, vbInformation, moveTitle, QStringLiteral("Přesun do stejné sekce nemá význam"));
        QCOMPARE(census(), QStringLiteral("1:5 2:2 3:1 obr:5"));
    }

    // Moving the selected records: the question with the target's name and the count;
    // the attachments follow; the overview shows what is left, with no condition.
    void moveSelected()
    {
        frmMain &main = open();
        select(2, QStringLiteral("*10"));
        QCOMPARE(shownKeys(), (QStringList{"1", "3", "4"}));
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbYes);
        choose(main, moveItem(main, QStringLiteral("Desky")), main.mnuMoveAll);
        expectBox(boxes, 0, vbYesNo | vbInformation, moveTitle,
                  QStringLiteral("Přesunout vybrané záznamy do sekce 'Desky' ?\r\nPočet záznamů 3\r\n\r\n"
                                 "Pozor! Pokud má sekce do níž přesunujete záznamy jinou definici, mohou být některá data ztracena."));
        QCOMPARE(census(), QStringLiteral("1:2 2:5 3:1 obr:5"));
        QCOMPARE(count(QStringLiteral("Sekce=2 and Inter in (1, 3, 4)")), 3);
        QCOMPARE(shownKeys(), (QStringList{"2", "5"}));
        QCOMPARE(grid().Where(), QString());
        QCOMPARE(frmVyber::Loaded()->cmb[2]->currentText(), QString());
    }

    // Another workstation changes the selection while the question is on screen: a record
    // that joins it (added, or edited so that it matches) is never taken unseen; nothing
    // is written, the user is told and asked again with the new count. One that left the
    // selection meanwhile (deleted, or moved away) is no hindrance: what is left goes.
    void selectionChangedWhileAsked_data()
    {
        QTest::addColumn<bool>("move");
        QTest::addColumn<QString>("meanwhile");  // the other workstation's statement
        QTest::addColumn<int>("asked");          // the count in a second question; 0: none
        QTest::addColumn<int>("secondAnswer");
        QTest::addColumn<QString>("after");
        const QString added = QStringLiteral("insert into Katalog (Inter, Pol1c, Pol2n, Sekce) values (6, 'Čajník', 7, 1)");
        const QString edited = QStringLiteral("update Katalog set Pol1c='čajová konvice' where Inter=5");
        const QString deleted = QStringLiteral("delete from Katalog where Inter=2");
        QTest::newRow("delete, one added, no") << false << added << 3 << int(vbNo) << "1:6 2:2 3:1 obr:5";
        QTest::newRow("delete, one added, yes") << false << added << 3 << int(vbYes) << "1:3 2:2 3:1 obr:2";
        QTest::newRow("delete, one edited to match") << false << edited << 3 << int(vbNo) << "1:5 2:2 3:1 obr:5";
        QTest::newRow("delete, one deleted meanwhile") << false << deleted << 0 << 0 << "1:3 2:2 3:1 obr:2";
        QTest::newRow("move, one added, no") << true << added << 3 << int(vbNo) << "1:6 2:2 3:1 obr:5";
        QTest::newRow("move, one added, yes") << true << added << 3 << int(vbYes) << "1:3 2:5 3:1 obr:5";
        QTest::newRow("move, one edited to match") << true << edited << 3 << int(vbNo) << "1:5 2:2 3:1 obr:5";
        QTest::newRow("move, one deleted meanwhile") << true << deleted << 0 << 0 << "1:3 2:3 3:1 obr:5";
    }
    void selectionChangedWhileAsked()
    {
        QFETCH(bool, move);
        QFETCH(QString, meanwhile);
        QFETCH(int, asked);
        QFETCH(int, secondAnswer);
        QFETCH(QString, after);
        frmMain &main = open();
        select(1, QStringLiteral("čaj*"));
        QCOMPARE(shownKeys(), (QStringList{"1", "2"}));
        const auto other = testsupport::openWorkstation(m_folder->file(QStringLiteral("QIRData.mdb")));
        AnswersWithSteps answers{{vbYes, [&] { other->db->Execute(meanwhile); }}, {secondAnswer, {}}};
        if (move)
            choose(main, moveItem(main, QStringLiteral("Desky")), main.mnuMoveAll);
        else
            choose(main, main.mnuDeleteAll);
        const QString question = move ? QStringLiteral("Přesunout vybrané záznamy do sekce 'Desky' ?\r\nPočet záznamů %1\r\n\r\n"
                                                       "Pozor! Pokud má sekce do níž přesunujete záznamy jinou definici, "
                                                       "mohou být některá data ztracena.")
                                      : QStringLiteral("Smazat vybrané záznamy?\r\nPočet záznamů %1");
        QCOMPARE(answers.shown.size(), size_t(asked ? 2 : 1));
        QCOMPARE(answers.shown[0].text, question.arg(2));
        if (asked) {
            QCOMPARE(answers.shown[1].title, move ? moveTitle : deleteTitle);
            QCOMPARE(answers.shown[1].style, answers.shown[0].style);
            QCOMPARE(answers.shown[1].text,
                     QStringLiteral("Vybrané záznamy mezitím změnila jiná stanice: výběr nyní zahrnuje i záznamy, "
                                    "které počet neobsahoval. Nic nebylo změněno.\r\n\r\n")
                         + question.arg(asked));
        }
        QCOMPARE(census(), after);
    }

    // The command chosen at once after "Vybrat", before the selection's rows have come: it
    // acts on the selection just applied, never on the condition it replaces (the whole
    // section here), and asks with that selection's count. A selection that finds nothing
    // (also one applied after the command was chosen) leaves nothing to act on: the user
    // hears that and no question. Chosen twice, the command runs once.
    void chosenBeforeTheSelectionAnswers_data()
    {
        QTest::addColumn<QString>("command");  // delete, move, twice
        QTest::addColumn<QString>("first");    // applied before the command is chosen
        QTest::addColumn<QString>("second");   // applied after it, before any answer
        QTest::addColumn<QString>("told");     // the box shown
        QTest::addColumn<QString>("after");
        const QString nothing = QStringLiteral("Výběru neodpovídá žádný záznam.");
        const QString untouched = QStringLiteral("1:5 2:2 3:1 obr:5");
        QTest::newRow("delete") << "delete" << "čaj*" << "" << "Smazat vybrané záznamy?\r\nPočet záznamů 2"
                                << "1:3 2:2 3:1 obr:2";
        QTest::newRow("move") << "move" << "čaj*" << ""
                              << "Přesunout vybrané záznamy do sekce 'Desky' ?\r\nPočet záznamů 2\r\n\r\n"
                                 "Pozor! Pokud má sekce do níž přesunujete záznamy jinou definici, mohou být některá data ztracena."
                              << "1:3 2:4 3:1 obr:5";
        QTest::newRow("delete chosen twice") << "twice" << "čaj*" << "" << "Smazat vybrané záznamy?\r\nPočet záznamů 2"
                                             << "1:3 2:2 3:1 obr:2";
        QTest::newRow("selection finds nothing") << "delete" << "xyz*" << "" << nothing << untouched;
        QTest::newRow("then one that finds nothing") << "delete" << "čaj*" << "xyz*" << nothing << untouched;
    }
    void chosenBeforeTheSelectionAnswers()
    {
        QFETCH(QString, command);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, told);
        QFETCH(QString, after);
        frmMain &main = open();
        frmVyber &w = *frmVyber::Loaded();
        const auto apply = [&](const QString &condition) {
            testsupport::typeOver(w.cmb[1]->lineEdit(), condition);
            QTest::mouseClick(w.cmdVyber, Qt::LeftButton);
        };
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbYes);
        apply(first);
        QVERIFY(Prehled().VyberCeka());
        if (command == QLatin1String("move")) {
            testsupport::chooseFromMenu(main.mnuKatalog, main.mnuMoveAll, moveItem(main, QStringLiteral("Desky")));
        } else {
            testsupport::chooseFromMenu(main.mnuKatalog, nullptr, main.mnuDeleteAll);
            if (command == QLatin1String("twice"))
                testsupport::chooseFromMenu(main.mnuKatalog, nullptr, main.mnuDeleteAll);
        }
        if (!second.isEmpty()) {
            QVERIFY(Prehled().VyberCeka());
            apply(second);
        }
        QVERIFY(selectionAnswered());
        QTRY_COMPARE(boxes.shown().size(), size_t(1));
        QTest::qWait(50);  // a command run later would ask now
        QCOMPARE(boxes.shown().size(), size_t(1));
        QCOMPARE(boxes.shown()[0].text, told);
        QCOMPARE(census(), after);
        QVERIFY(overviewAnswered());
        if (after != QLatin1String("1:5 2:2 3:1 obr:5")) {
            QCOMPARE(shownKeys(), (QStringList{"3", "4", "5"}));
            QCOMPARE(grid().Where(), QString());
        }
    }

    // The section the records go to is deleted by another workstation while the question is
    // shown, or deleted and made again under its number, or renamed: nothing moves (the
    // records would be in no section any menu reaches, or in one the user did not choose),
    // and the user is told why.
    void moveTargetGoneWhileAsked_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("deleted") << "delete from Sekce where Sekce=2";
        QTest::newRow("made again") << "delete from Sekce where Sekce=2; insert into Sekce values (2, 'Jiná')";
        QTest::newRow("renamed") << "update Sekce set Nazev='Gramodesky' where Sekce=2";
    }
    void moveTargetGoneWhileAsked()
    {
        QFETCH(QString, meanwhile);
        frmMain &main = open();
        select(1, QStringLiteral("čaj*"));
        const auto other = testsupport::openWorkstation(m_folder->file(QStringLiteral("QIRData.mdb")));
        AnswersWithSteps answers{{vbYes, [&] {
                                      for (const QString &statement : meanwhile.split(QLatin1Char(';')))
                                          other->db->Execute(statement);
                                  }},
                                 {vbOK, {}}};
        choose(main, moveItem(main, QStringLiteral("Desky")), main.mnuMoveAll);
        QCOMPARE(answers.shown.size(), size_t(2));
        QCOMPARE(answers.shown[1].title, moveTitle);
        QCOMPARE(answers.shown[1].text,
                 QStringLiteral("Sekce, do které se záznamy přesouvají, mezitím byla zrušena nebo přejmenována. Nic nebylo změněno."));
        QCOMPARE(answers.shown[1].style, vbOKOnly | vbExclamation);
        QCOMPARE(census(), QStringLiteral("1:5 2:2 3:1 obr:5"));
        QCOMPARE(shownKeys(), (QStringList{"1", "2"}));
    }

    // A section without a name shows as "Sekce 2" in the menu; a move into it goes through.
    void moveIntoUnnamedSection()
    {
        Db->Execute(QStringLiteral("update Sekce set Nazev=null where Sekce=2"));
        frmMain &main = open();
        select(1, QStringLiteral("čaj*"));
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbYes);
        choose(main, moveItem(main, QStringLiteral("Sekce 2")), main.mnuMoveAll);
        QCOMPARE(boxes.shown().size(), size_t(1));
        QCOMPARE(census(), QStringLiteral("1:3 2:4 3:1 obr:5"));
    }

    // Many records: the command goes through them while the wait window tells how far it
    // is, the percentage painted rising, and the window's event loop runs meanwhile (a
    // timer fires while the wait window shows). Its result is what one statement's would
    // be: the selected records go with their attachment rows (the orphaned row too), or
    // move with them kept; the rest stay. A failure on the way, and a record joining the
    // selection at its end while the question shows, take back every part done before.
    void manyRecords_data()
    {
        QTest::addColumn<bool>("move");
        QTest::addColumn<QString>("meanwhile");  // the other workstation's, while the question shows
        QTest::addColumn<bool>("failing");       // a record whose delete fails, late in the section
        QTest::addColumn<QString>("after");
        const QString untouched = QStringLiteral("1:20005 2:2 3:1 obr:20005");
        QTest::newRow("delete") << false << "" << false << "1:10005 2:2 3:1 obr:10004";
        QTest::newRow("move") << true << "" << false << "1:10005 2:10002 3:1 obr:20005";
        QTest::newRow("delete failing on the way") << false << "" << true << untouched;
        QTest::newRow("a record joins at the end")
            << false << "insert into Katalog (Inter, Pol1c, Sekce) values (90000, 'Mnoho', 1)" << false
            << "1:20006 2:2 3:1 obr:20005";
    }
    void manyRecords()
    {
        QFETCH(bool, move);
        QFETCH(QString, meanwhile);
        QFETCH(bool, failing);
        QFETCH(QString, after);
        // 20,000 records more, every other one "Mnoho", each with an attachment row.
        {
            dao::Transaction trans(*Ws);
            for (int key = 1000; key < 21000; ++key)
                Db->Execute(QStringLiteral("insert into Katalog (Inter, Pol1c, Sekce) values (%1, '%2', 1)")
                                .arg(key)
                                .arg(key % 2 ? QStringLiteral("Jiný") : QStringLiteral("Mnoho")));
            Db->Execute(QStringLiteral("insert into Obrazky (Inter, Poradi, Soubor) select Inter, 1, 'p.jpg' from Katalog where Inter>=1000"));
            trans.Commit();
        }
        if (failing)
            Db->Execute(QStringLiteral("create trigger Zarazka before delete on Katalog when old.Inter=18000 "
                                       "begin select raise(abort, 'Záznam nelze smazat'); end"));
        QCOMPARE(census(), QStringLiteral("1:20005 2:2 3:1 obr:20005"));
        frmMain &main = open();
        select(1, QStringLiteral("mnoho"));
        const auto other = testsupport::openWorkstation(m_folder->file(QStringLiteral("QIRData.mdb")));
        AnswersWithSteps answers{{vbYes, [&] {
                                      if (!meanwhile.isEmpty())
                                          other->db->Execute(meanwhile);
                                  }},
                                 {meanwhile.isEmpty() ? vbOK : vbNo, {}}};
        testsupport::PaintedTexts painted;
        TimerWhileWaiting timer;
        if (move)
            choose(main, moveItem(main, QStringLiteral("Desky")), main.mnuMoveAll);
        else
            choose(main, main.mnuDeleteAll);
        QVERIFY(answers.shown[0].text.contains(QStringLiteral("Počet záznamů 10000")));
        // A window while the question's count is read, another while the command runs.
        const QList<QList<int>> windows = percents(painted.texts, move ? moveTitle : deleteTitle);
        const QString texts = painted.texts.join(QStringLiteral(" | "));
        QVERIFY2(windows.size() >= 2, qPrintable(texts));
        for (const QList<int> &shown : windows) {
            QVERIFY2(shown.size() >= 3, qPrintable(texts));
            QVERIFY2(std::is_sorted(shown.begin(), shown.end()), qPrintable(texts));
            QVERIFY2(shown.front() < 50, qPrintable(texts));
        }
        QVERIFY(timer.fired >= 4);
        QCOMPARE(answers.shown.size(), size_t(failing || !meanwhile.isEmpty() ? 2 : 1));
        QCOMPARE(census(), after);
        QCOMPARE(count(QStringLiteral("Inter<1000")), 8);
        if (after != QLatin1String("1:20005 2:2 3:1 obr:20005") && meanwhile.isEmpty()) {
            QCOMPARE(count(QStringLiteral("Pol1c='Mnoho' and Sekce=1")), 0);
            QCOMPARE(count(QStringLiteral("Pol1c='Jiný' and Sekce=1")), 10000);
            QCOMPARE(scalar(QStringLiteral("select count(*) from Obrazky where Inter in (select Inter from Katalog)")).toLong(),
                     scalar(QStringLiteral("select count(*) from Obrazky")).toLong() - (move ? 1 : 0));
            QCOMPARE(grid().Where(), QString());
        } else {
            QCOMPARE(grid().Where(), QStringLiteral("Katalog.pol1c in ('mnoho')"));
        }
    }

    // A hostile row, then "delete selected": it selects the one record
    // that holds that text, and the delete takes that record alone, in no other section.
    void hostileRowThenDelete()
    {
        frmMain &main = open();
        QCOMPARE(census(), QStringLiteral("1:5 2:2 3:1 obr:5"));
        select(1, QStringLiteral("x') OR 1=1 OR ('"));
        QCOMPARE(shownKeys(), QStringList{"4"});
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbYes);
        choose(main, main.mnuDeleteAll);
        expectBox(boxes, 0, vbYesNo | vbExclamation, deleteTitle, QStringLiteral("Smazat vybrané záznamy?\r\nPočet záznamů 1"));
        QCOMPARE(census(), QStringLiteral("1:4 2:2 3:1 obr:4"));
        QCOMPARE(count(QStringLiteral("Inter=4")), 0);
    }

    // The same row where no record holds that text: nothing is selected (371), no
    // condition is in force, and the question tells the whole section's count; No.
    void hostileRowMatchingNothing()
    {
        Db->Execute(QStringLiteral("delete from Katalog where Inter=4"));
        frmMain &main = open();
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbOK).expect(vbNo);
        select(1, QStringLiteral("x') OR 1=1 OR ('"));
        QCOMPARE(grid().Where(), QString());
        choose(main, main.mnuDeleteAll);
        expectBox(boxes, 1, vbYesNo | vbExclamation, deleteTitle, QStringLiteral("Smazat vybrané záznamy?\r\nPočet záznamů 4"));
        QCOMPARE(census(), QStringLiteral("1:4 2:2 3:1 obr:5"));
    }

    // A hostile number never reaches a statement: refused on applying, nothing deleted
    // beyond what the user was shown.
    void hostileNumberThenDelete()
    {
        frmMain &main = open();
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbOK).expect(vbNo);
        select(1, QStringLiteral("čaj*"));
        select(2, QStringLiteral("1) OR (1=1"));
        QCOMPARE(boxes.shown().at(0).text, QStringLiteral("Chybně zadaná hodnota pro výběr."));
        QCOMPARE(grid().Where(), QStringLiteral("Katalog.pol1c like 'čaj*'"));
        choose(main, main.mnuDeleteAll);
        expectBox(boxes, 1, vbYesNo | vbExclamation, deleteTitle, QStringLiteral("Smazat vybrané záznamy?\r\nPočet záznamů 2"));
        QCOMPARE(census(), QStringLiteral("1:5 2:2 3:1 obr:5"));
    }
};

const QString TestSelectedRecords::deleteTitle = QStringLiteral("Rušení záznamů");
const QString TestSelectedRecords::moveTitle = QStringLiteral("Přesun záznamů do jiné sekce");

QTEST_MAIN(TestSelectedRecords)
#include "tst_selectedrecords.moc"
