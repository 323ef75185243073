// The grid's popup menus: the function menu on the header row with the record selection,
// the column sum, sorting, hiding a column, print and refresh; the host's record menu on
// the data rows. Driven by right clicks and menu choices as the user makes them.
#include "VarnexEditUni.h"
#include "grid.h"
#include "msgbox.h"
#include "selection.h"
#include "system.h"
#include "menudriver.h"
#include "testhost.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using testsupport::chooseFromOpenMenu;
using testsupport::whenPopupOpens;

namespace {

// Key, name, price, date, check mark, state.
const QStringList Goods = {
    joinRow({"1", "abc", "1,5", "05.03.2026", "A", "X"}),
    joinRow({"2", "xabcx", "2", "01.01.2020", "N", "X"}),
    joinRow({"3", "Miska", "7", "", "N", "X"}),
};

// The states of a menu's items as "name:enabled" for the items shown.
QStringList itemStates(QMenu *menu)
{
    // Hidden actions are left out, and separators get no ":1" or ":0" suffix, so the expected
    // lists name them bare, as "m1" or "m3". This is how functionMenuFollowsTheColumn sees
    // mnuHideCol and m2 appear only after EnableHideCol(true).
    QStringList states;
    for (QAction *a : menu->actions())
        if (a->isVisible())
            states << a->objectName() + (a->isSeparator() ? QString() : QLatin1String(a->isEnabled() ? ":1" : ":0"));
    return states;
}

// In a selection dialog: picks the operator from the list with the keys, types the
// value and chooses "Vybrat" (or presses Enter in the value).
void enterCondition(QDialog *d, const QString &op, const QString &value, bool enter = false)
{
    auto *cmb = d->findChild<QComboBox *>(QStringLiteral("cmb"));
    auto *txt = d->findChild<QLineEdit *>(QStringLiteral("txt"));
    cmb->setFocus();
    // The presses count from the first entry, so the combo must start at index 0. An op missing
    // from the list gives -1, no key is pressed, and the first operator stays chosen.
    const int steps = cmb->findText(op);
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(cmb, Qt::Key_Down);
    QTest::keyClicks(txt, value);
    // With enter true the dialog is confirmed by Return in the value box rather than by cmd. The
    // further selection in selectionFirstFurtherAndCancelled relies on Return acting as that
    // button.
    if (enter)
        QTest::keyClick(txt, Qt::Key_Return);
    else
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("cmd")), Qt::LeftButton);
}

}  // namespace

// Each test builds a fresh TestHost through open, so e and g always point into the latest host.
// init and cleanup reset the scripted boxes, the beep hook and the recorded selections around
// every test function and data row.
class TestEditorPopups : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHost> m_host;
    VarnexEditUni *e = nullptr;
    FlexGrid *g = nullptr;
    // Replies for message boxes, given in order with expect. A box that was not announced fails
    // the test through the onUnexpected handler set in init.
    msgbox::ScriptedAnswerer m_answers;
    // Counted by the beep hook set in init; hidingColumns reads it to see that hiding the last
    // column is refused.
    int m_beeps = 0;
    QStringList m_selections;   // every cWhere the host was given
    // Both are read by the Vybrano handler in open. The first empties cWhere, as a host finding no
    // record does. The second calls OdlozVyber, so the answer arrives later through OdpovezVyber.
    bool m_hostFindsNothing = false;
    bool m_hostAnswersLater = false;

    // mode goes straight to defineColumns. recordMenu passes 1, the mode its comment calls update
    // mode; every other test keeps 2.
    void open(const QStringList &data, quint8 mode = 2)
    {
        // Assigning a new host destroys the previous one together with its control and
        // connections, so a second open within a test starts clean.
        m_host = std::make_unique<TestHost>();
        m_host->defineColumns(mode);
        e = m_host->VEdit;
        g = e->grid();
        // Selection and sorting are switched on so that mnuVyber, mnuZrusVyber and the sort items
        // show as enabled in the function menu.
        e->EnableSelect(true);
        e->EnableSort(true);
        m_host->fill(data, int(data.size()));
        // cWhere arrives by reference. The handler records it first, an empty Variant as a null
        // QString, and only then may change it. Setting it empty is how the host reports back that
        // nothing matched.
        connect(e, &VarnexEditUni::Vybrano, this, [this](Variant &cWhere) {
            m_selections << (cWhere.IsEmpty() ? QString() : cWhere.toString());
            // The deferred answer is checked first, so when both switches are set it wins over
            // m_hostFindsNothing.
            if (m_hostAnswersLater)
                e->OdlozVyber();
            else if (m_hostFindsNothing)
                cWhere = Variant(QString());
        });
        QVERIFY(m_host->showActive());
    }

    // Right-clicks the header of `column` and chooses `item`; `dialog` then acts in the
    // dialog the item opens.
    void choose(int column, const QString &item, std::function<void(QDialog *)> dialog = {})
    {
        // The popup handler is armed before the click that opens the menu, and the dialog handler
        // before the item is chosen, so each is in place when its window appears during that call.
        whenPopupOpens([item, dialog](QMenu *menu) {
            if (dialog)
                whenDialogOpens(dialog);
            chooseFromOpenMenu(menu, item);
        });
        // Row 0 is the header row, so this right click brings the function menu. recordMenu clicks
        // data rows to get the record menu instead.
        clickCell(g, 0, column, Qt::RightButton);
    }

    // The function menu's items as the right click on `column`'s header shows them.
    QStringList offered(int column)
    {
        // The menu is closed without a choice, so reading what it offers changes neither the
        // selection nor the sort.
        QStringList states;
        whenPopupOpens([&states](QMenu *menu) {
            states = itemStates(menu);
            menu->close();
        });
        clickCell(g, 0, column, Qt::RightButton);
        return states;
    }

private Q_SLOTS:
    void init()
    {
        m_answers.clear();
        // QFAIL inside the lambda fails the running test with the unexpected box's text, so every
        // box a test causes must be expected beforehand.
        m_answers.onUnexpected = [](const msgbox::Shown &box) { QFAIL(qPrintable(box.text)); };
        msgbox::setAnswerer(&m_answers);
        // The two ints passed to the hook are ignored; only the number of beeps is kept.
        sys::setBeepHook([this](int, int) { ++m_beeps; });
        m_beeps = 0;
        m_selections.clear();
        m_hostFindsNothing = false;
        m_hostAnswersLater = false;
    }
    void cleanup()
    {
        m_host.reset();
        msgbox::setAnswerer(nullptr);
        sys::setBeepHook({});
    }

    void functionMenuFollowsTheColumn()
    {
        open(Goods);
        e->EnableHideCol(false);
        e->EnableSetupCols(false);
        // mnuZmenVyber is ":0" here because no selection has been made from the popup yet; mnuSuma
        // is ":0" because column 1 holds text.
        const QStringList text = offered(1);
        QCOMPARE(text, QStringList({"mnuPolozka:1", "m1", "mnuVyber:1", "mnuZmenVyber:0", "mnuZrusVyber:1",
                                    "mnuSuma:0", "mnuSortAsce:1", "mnuSortDesc:1", "m3", "mnuTisk:1",
                                    "mnuRefresh:1"}));
        // The first action's text follows the column clicked: Název for column 1 here, Cena after
        // the right click on column 2.
        QCOMPARE(e->PopupFce()->actions().first()->text(), QStringLiteral("Název"));
        // A number column offers its sum; hiding a column brings the separator above it.
        e->EnableHideCol(true);
        const QStringList number = offered(2);
        QVERIFY(number.contains(QStringLiteral("mnuSuma:1")));
        QVERIFY(number.contains(QStringLiteral("m2")));
        QVERIFY(number.contains(QStringLiteral("mnuHideCol:1")));
        QCOMPARE(e->PopupFce()->actions().first()->text(), QStringLiteral("Cena"));
    }

    // Worked forms: "*" on text gives like '*abc*'. The number 1,5 is written 1.5 in Where. The
    // date 2.3.2010 becomes '20100302' compared through format with "yyyymmdd", so string order
    // follows date order.
    void selectionFirstFurtherAndCancelled()
    {
        open(Goods);
        choose(1, QStringLiteral("mnuVyber"), [](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmVyber"));
            QCOMPARE(d->findChild<QLabel *>(QStringLiteral("lbl"))->text(), QStringLiteral("Název"));
            enterCondition(d, QStringLiteral("*"), QStringLiteral("abc"));
        });
        // A single entry: each confirmed condition reaches the host exactly once through Vybrano.
        QCOMPARE(m_selections, QStringList({"Katalog.Pol1c like '*abc*'"}));
        QCOMPARE(e->Where(), QStringLiteral("Katalog.Pol1c like '*abc*'"));
        QCOMPARE(e->WhereRep(), QStringLiteral("LowerCase({Katalog.Pol1c}) like LowerCase('*abc*')"));
        QCOMPARE(e->WhereText(), QStringLiteral("Výběr pro:  Název*abc"));
        // Once a popup selection is in force, the further item is enabled on any column, here
        // column 2.
        QVERIFY(offered(2).contains(QStringLiteral("mnuZmenVyber:1")));

        choose(2, QStringLiteral("mnuZmenVyber"), [](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmDalsiVyber"));
            QCOMPARE(d->findChild<QLabel *>(QStringLiteral("lblOld"))->text(), QStringLiteral("(Název*abc)"));
            QVERIFY(d->findChild<QRadioButton *>(QStringLiteral("optAnd"))->isChecked());
            // optAnd is checked by default, so this condition is joined with AND; passing true
            // confirms it with Return in the value box.
            enterCondition(d, QStringLiteral(">="), QStringLiteral("1,5"), true);
        });
        // The earlier condition is wrapped in parentheses and joined as (A) AND B. WhereRep joins
        // its own forms the same way, while WhereText writes "a" for AND.
        QCOMPARE(e->Where(), QStringLiteral("(Katalog.Pol1c like '*abc*') AND Katalog.Pol1n>=1.5"));
        QCOMPARE(e->WhereRep(), QStringLiteral("(LowerCase({Katalog.Pol1c}) like LowerCase('*abc*')) AND {Katalog.Pol1n}>=1.5"));
        QCOMPARE(e->WhereText(), QStringLiteral("Výběr pro:  (Název*abc) a Cena>=1,5"));

        // Joined with "or", the condition so far goes into parentheses once more.
        choose(3, QStringLiteral("mnuZmenVyber"), [](QDialog *d) {
            QTest::mouseClick(d->findChild<QRadioButton *>(QStringLiteral("optOr")), Qt::LeftButton);
            enterCondition(d, QStringLiteral("<"), QStringLiteral("2.3.2010"));
        });
        // With optOr the whole previous condition, already in parentheses, is wrapped once more:
        // ((A) AND B) OR C; WhereText shows "nebo" for OR.
        QCOMPARE(e->Where(), QStringLiteral("((Katalog.Pol1c like '*abc*') AND Katalog.Pol1n>=1.5) OR "
                                            "format(Katalog.Pol1d,\"yyyymmdd\")<'20100302'"));
        QCOMPARE(e->WhereText(), QStringLiteral("Výběr pro:  ((Název*abc) a Cena>=1,5) nebo Datum<2.3.2010"));

        // Cleared first so that the cancel's single notification can be checked on its own.
        m_selections.clear();
        choose(1, QStringLiteral("mnuZrusVyber"));
        // The cancel still calls Vybrano, with an empty cWhere that the handler records as a null
        // QString.
        QCOMPARE(m_selections, QStringList({QString()}));
        QVERIFY(e->Where().isEmpty());
        QVERIFY(e->WhereRep().isEmpty());
        QVERIFY(e->WhereText().isEmpty());
        QVERIFY(offered(1).contains(QStringLiteral("mnuZmenVyber:0")));
        // A selection the host set alone offers no further one.
        e->Where(QStringLiteral("Katalog.Pol1n>1"));
        QVERIFY(offered(1).contains(QStringLiteral("mnuZmenVyber:0")));
        // Nor does a popup selection whose condition the host has emptied since.
        choose(1, QStringLiteral("mnuVyber"), [](QDialog *d) { enterCondition(d, QStringLiteral("="), QStringLiteral("ab")); });
        QVERIFY(offered(1).contains(QStringLiteral("mnuZmenVyber:1")));
        // Emptying Where from the host disables the further item again, even though the last
        // selection came from the popup.
        e->Where(QString());
        QVERIFY(offered(1).contains(QStringLiteral("mnuZmenVyber:0")));
    }

    // Tab goes through both selection windows in their reading order from the value,
    // where each opens: the buttons below the condition, then the condition's operator;
    // in a further condition's window the join between the two.
    void selectionWindowsTabInReadingOrder_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("order");
        // Each list runs from the value box txt and back to txt, so the last Tab closes the
        // circle. The further window adds optAnd right after txt.
        QTest::newRow("first") << "mnuVyber" << QStringList{"txt", "cmd", "cmdEnd", "cmb", "txt"};
        QTest::newRow("further") << "mnuZmenVyber" << QStringList{"txt", "optAnd", "cmd", "cmdEnd", "cmb", "txt"};
    }
    void selectionWindowsTabInReadingOrder()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, order);
        open(Goods);
        // This first selection is what enables mnuZmenVyber, so that the "further" row can open
        // its window.
        choose(1, QStringLiteral("mnuVyber"), [](QDialog *d) { enterCondition(d, QStringLiteral("="), QStringLiteral("ab")); });
        QStringList forward;
        QStringList backward;
        choose(1, item, [&](QDialog *d) {
            // Forward walk: start from the widget that has focus when the dialog opens, then press
            // one Tab per remaining entry and record where focus lands.
            forward << QApplication::focusWidget()->objectName();
            for (qsizetype i = 1; i < order.size(); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                forward << QApplication::focusWidget()->objectName();
            }
            // The backward walk starts where the forward walk ended and prepends each name. So if
            // Backtab exactly retraces Tab, this list equals order too.
            backward << QApplication::focusWidget()->objectName();
            for (qsizetype i = 1; i < order.size(); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
                backward.prepend(QApplication::focusWidget()->objectName());
            }
            // Rejecting closes the window without a selection, so only the first selection reaches
            // the host.
            d->reject();
        });
        QCOMPARE(forward, order);
        QCOMPARE(backward, order);
    }

    // cmdEnd and Escape both discard the typed value: the host is never called and no Where is
    // set.
    void closingTheDialogSelectsNothing()
    {
        open(Goods);
        choose(1, QStringLiteral("mnuVyber"), [](QDialog *d) {
            QTest::keyClicks(d->findChild<QLineEdit *>(QStringLiteral("txt")), QStringLiteral("abc"));
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("cmdEnd")), Qt::LeftButton);
        });
        choose(1, QStringLiteral("mnuVyber"), [](QDialog *d) {
            QTest::keyClicks(d->findChild<QLineEdit *>(QStringLiteral("txt")), QStringLiteral("abc"));
            QTest::keyClick(d->findChild<QLineEdit *>(QStringLiteral("txt")), Qt::Key_Escape);
        });
        QVERIFY(m_selections.isEmpty());
        QVERIFY(e->Where().isEmpty());
        QVERIFY(e->WhereText().isEmpty());
        // A cancel tells the host even when there was no selection.
        choose(1, QStringLiteral("mnuZrusVyber"));
        QCOMPARE(m_selections, QStringList({QString()}));
    }

    // The host empties cWhere for the further condition. The control then shows one OK information
    // box and keeps the previous Where, WhereRep and WhereText.
    void nothingMatchingKeepsTheSelectionInForce()
    {
        open(Goods);
        choose(1, QStringLiteral("mnuVyber"), [](QDialog *d) { enterCondition(d, QStringLiteral("="), QStringLiteral("ab")); });
        QCOMPARE(e->Where(), QStringLiteral("Katalog.Pol1c like 'ab*'"));
        // Copies of the first selection's forms, compared after the refused further one.
        const QString rep = e->WhereRep();
        const QString text = e->WhereText();
        // The host finds nothing for the further condition and empties cWhere.
        m_hostFindsNothing = true;
        // One OK is scripted for the no-match box; any other box would fail the test.
        m_answers.expect(vbOK);
        choose(2, QStringLiteral("mnuZmenVyber"), [](QDialog *d) { enterCondition(d, QStringLiteral(">"), QStringLiteral("100")); });
        QCOMPARE(m_answers.shown().size(), size_t(1));
        QCOMPARE(m_answers.shown()[0].text, QStringLiteral("Zadané podmínce neodpovídá žádný záznam."));
        QCOMPARE(m_answers.shown()[0].title, QStringLiteral("Výběr záznamů"));
        QCOMPARE(m_answers.shown()[0].style, int(vbOKOnly | vbInformation));
        QCOMPARE(e->Where(), QStringLiteral("Katalog.Pol1c like 'ab*'"));
        QCOMPARE(e->WhereRep(), rep);
        QCOMPARE(e->WhereText(), text);
        // The next further condition joins the one in force, never an empty one.
        m_hostFindsNothing = false;
        choose(2, QStringLiteral("mnuZmenVyber"), [](QDialog *d) { enterCondition(d, QStringLiteral("<"), QStringLiteral("5")); });
        // The new condition joins only the 'ab*' part, so the refused Pol1n>100 was never kept.
        QCOMPARE(e->Where(), QStringLiteral("(Katalog.Pol1c like 'ab*') AND Katalog.Pol1n<5"));
    }

    // A host that answers later: until it does, the selection in force stays in all its
    // forms; its answer then puts the new one in force, or keeps the old one and says
    // nothing matched. A later selection, or the cancel, drops an answer still awaited.
    void hostAnswersLater()
    {
        open(Goods);
        choose(1, QStringLiteral("mnuVyber"), [](QDialog *d) { enterCondition(d, QStringLiteral("="), QStringLiteral("ab")); });
        const QString where = e->Where();
        const QString text = e->WhereText();
        m_hostAnswersLater = true;
        const auto further = [this](const QString &value) {
            choose(2, QStringLiteral("mnuZmenVyber"), [value](QDialog *d) { enterCondition(d, QStringLiteral("<"), value); });
        };
        const QString joined = QStringLiteral("(Katalog.Pol1c like 'ab*') AND Katalog.Pol1n<5");
        // Because the handler calls OdlozVyber, Where and WhereText stay at the first selection
        // until OdpovezVyber is called.
        further(QStringLiteral("5"));
        QCOMPARE(e->Where(), where);
        QCOMPARE(e->WhereText(), text);
        // Answering with the same text the control passed in Vybrano puts it in force, and
        // WhereText is then built for the joined condition.
        e->OdpovezVyber(joined);
        QCOMPARE(e->Where(), joined);
        QCOMPARE(e->WhereText(), QStringLiteral("Výběr pro:  (Název=ab) a Cena<5"));
        e->OdpovezVyber(QStringLiteral("x"));  // answered already: nothing changes
        QCOMPARE(e->Where(), joined);

        // Nothing matched: the selection before stays, and the user is told.
        const QString rep2 = e->WhereRep();
        const QString text2 = e->WhereText();
        m_answers.expect(vbOK);
        further(QStringLiteral("1"));
        // An empty answer acts as m_hostFindsNothing does: one box is shown and the earlier forms
        // are unchanged.
        e->OdpovezVyber(QString());
        QCOMPARE(m_answers.shown().size(), size_t(1));
        QCOMPARE(m_answers.shown()[0].text, QStringLiteral("Zadané podmínce neodpovídá žádný záznam."));
        QCOMPARE(e->Where(), joined);
        QCOMPARE(e->WhereRep(), rep2);
        QCOMPARE(e->WhereText(), text2);

        // A second selection before the first is answered: only the second's answer counts.
        further(QStringLiteral("4"));
        further(QStringLiteral("3"));
        // The "<4" selection was never answered, so the awaited one is built on joined: (joined)
        // AND Katalog.Pol1n<3.
        const QString second = QLatin1Char('(') + joined + QStringLiteral(") AND Katalog.Pol1n<3");
        QCOMPARE(m_selections.last(), second);
        e->OdpovezVyber(second);
        QCOMPARE(e->Where(), second);
        QCOMPARE(e->WhereText(), QStringLiteral("Výběr pro:  ((Název=ab) a Cena<5) a Cena<3"));

        // The cancel while an answer is awaited: the answer changes nothing any more.
        further(QStringLiteral("2"));
        // The cancel follows the unanswered "<2" selection. That stale condition is the
        // second-to-last recorded entry, the last being the cancel's empty one, and answering it
        // changes nothing.
        choose(1, QStringLiteral("mnuZrusVyber"));
        e->OdpovezVyber(m_selections.at(m_selections.size() - 2));
        QVERIFY(e->Where().isEmpty());
        QVERIFY(e->WhereRep().isEmpty());
        QVERIFY(e->WhereText().isEmpty());
    }

    // Each row is either a value the column's type refuses or an operator it does not take: SQL
    // text or letters in a number, "*" on a number, a date or a check mark, 31 April, and a quote
    // inside a date.
    void refusedValues_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("value");
        QTest::newRow("number with SQL") << 2 << "=" << "1 or 1=1";
        QTest::newRow("number as text") << 2 << ">" << "abc";
        QTest::newRow("contains on a number") << 2 << "*" << "1";
        QTest::newRow("no such date") << 3 << "=" << "31.4.2020";
        QTest::newRow("date with SQL") << 3 << ">" << "1.1.2020' or '1'='1";
        QTest::newRow("contains on a date") << 3 << "*" << "2020";
        QTest::newRow("contains on a check mark") << 4 << "*" << "A";
    }
    // A refusal shows one OK box before the host is asked, so m_selections stays empty and the
    // first selection stays in force.
    void refusedValues()
    {
        QFETCH(int, column);
        QFETCH(QString, op);
        QFETCH(QString, value);
        open(Goods);
        choose(1, QStringLiteral("mnuVyber"), [](QDialog *d) { enterCondition(d, QStringLiteral("="), QStringLiteral("ab")); });
        // Cleared after the first selection so that any call caused by the refused one would show
        // up.
        m_selections.clear();
        m_answers.expect(vbOK);
        choose(column, QStringLiteral("mnuZmenVyber"), [op, value](QDialog *d) { enterCondition(d, op, value); });
        QCOMPARE(m_answers.shown().size(), size_t(1));
        QCOMPARE(m_answers.shown()[0].text, QStringLiteral("Chybně zadaná hodnota pro výběr."));
        QVERIFY(m_selections.isEmpty());
        QCOMPARE(e->Where(), QStringLiteral("Katalog.Pol1c like 'ab*'"));
        QCOMPARE(e->WhereText(), QStringLiteral("Výběr pro:  Název=ab"));
    }

    // Rows for BuildSelectionPart with type letters C, N, D, Z and L. "*" on a lone blank gives
    // "=", and an apostrophe is doubled. In where the pattern characters * [ ? # are bracketed,
    // while rep keeps them as typed. 1,5 becomes 1.5, and 2.3.2010 becomes '20100302' in where and
    // date(2010,03,02) in rep.
    void conditionForms_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("rep");
        QTest::addColumn<QString>("shownOp");
        QTest::newRow("contains") << "C" << "*" << "abc" << "Katalog.Pol3C like '*abc*'"
                                  << "LowerCase({Katalog.Pol3C}) like LowerCase('*abc*')" << "*";
        QTest::newRow("begins") << "C" << "=" << "ab" << "Katalog.Pol3C like 'ab*'"
                                << "LowerCase({Katalog.Pol3C}) like LowerCase('ab*')" << "=";
        QTest::newRow("other") << "C" << "<>" << "abc" << "Katalog.Pol3C<>'abc'"
                               << "LowerCase({Katalog.Pol3C})<>LowerCase('abc')" << "<>";
        QTest::newRow("contains a blank") << "C" << "*" << " " << "Katalog.Pol3C=' '"
                                          << "LowerCase({Katalog.Pol3C})=LowerCase(' ')" << "=";
        QTest::newRow("apostrophe") << "C" << "=" << "O'Brien" << "Katalog.Pol3C like 'O''Brien*'"
                                    << "LowerCase({Katalog.Pol3C}) like LowerCase('O''Brien*')" << "=";
        QTest::newRow("quote breaking out") << "C" << "*" << "x') OR 1=1 OR ('"
                                            << "Katalog.Pol3C like '*x'') OR 1=1 OR (''*'"
                                            << "LowerCase({Katalog.Pol3C}) like LowerCase('*x'') OR 1=1 OR (''*')" << "*";
        QTest::newRow("pattern characters") << "C" << "*" << "5*[a?#" << "Katalog.Pol3C like '*5[*][[]a[?][#]*'"
                                            << "LowerCase({Katalog.Pol3C}) like LowerCase('*5*[a?#*')" << "*";
        QTest::newRow("number") << "N" << ">=" << "1,5" << "Katalog.Pol3C>=1.5" << "{Katalog.Pol3C}>=1.5" << ">=";
        QTest::newRow("date") << "D" << ">=" << "2.3.2010" << "format(Katalog.Pol3C,\"yyyymmdd\")>='20100302'"
                              << "{Katalog.Pol3C}>=date(2010,03,02)" << ">=";
        QTest::newRow("checked") << "Z" << "=" << "a" << "Katalog.Pol3C=True" << "{Katalog.Pol3C}=True" << "=";
        QTest::newRow("unchecked") << "L" << "<>" << "x" << "Katalog.Pol3C<>False" << "{Katalog.Pol3C}<>False" << "<>";
    }
    void conditionForms()
    {
        QFETCH(QString, type);
        QFETCH(QString, op);
        QFETCH(QString, value);
        QFETCH(QString, where);
        QFETCH(QString, rep);
        QFETCH(QString, shownOp);
        // The result tests as a bool and is read through ->. The checks below show it is false for
        // an operator not in the list and for an empty field name.
        const auto part = tabulix::BuildSelectionPart(QStringLiteral("Katalog.Pol3C"), type, op, value);
        QVERIFY(part);
        QCOMPARE(part->where, where);
        QCOMPARE(part->rep, rep);
        QCOMPARE(part->op, shownOp);
        // An operator that is not offered never reaches the condition.
        QVERIFY(!tabulix::BuildSelectionPart(QStringLiteral("Katalog.Pol3C"), type, QStringLiteral("=1 or 1"), value));
        QVERIFY(!tabulix::BuildSelectionPart(QString(), type, op, value));
    }

    // Row 3 is hidden with HideRow and has state D, so the sum covers rows 1 and 2 only: 1,5 + 2
    // gives 3,50, shown with two decimals and a decimal comma.
    void sumLeavesDeletedRowsOut()
    {
        open({joinRow({"1", "a", "1,5", "", "N", "X"}), joinRow({"2", "b", "2", "", "N", "X"}),
              joinRow({"3", "c", "7", "", "N", "D"})});
        e->Row(3);
        e->HideRow();
        QString total, caption;
        choose(2, QStringLiteral("mnuSuma"), [&total, &caption](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmSuma"));
            total = d->findChild<QLineEdit *>(QStringLiteral("txt"))->text();
            caption = d->findChild<QLabel *>(QStringLiteral("lbl"))->text();
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QCOMPARE(total, QStringLiteral("3,50"));
        QCOMPARE(caption, QStringLiteral("Cena"));
        QVERIFY(!e->PopupFce()->findChild<QAction *>(QStringLiteral("mnuSuma"))->isEnabled());
    }

    // 100000 additions of 0,1 must still show exactly 10000,00 in the sum dialog.
    void sumOfManyValuesDoesNotDrift()
    {
        QStringList data;
        for (int i = 0; i < 100000; ++i)
            data << joinRow({QString::number(i + 1), "x", "0,1", "", "N", "X"});
        open(data);
        QString total;
        choose(2, QStringLiteral("mnuSuma"), [&total](QDialog *d) {
            total = d->findChild<QLineEdit *>(QStringLiteral("txt"))->text();
            d->reject();
        });
        QCOMPARE(total, QStringLiteral("10000,00"));
    }

    // Dates are 05.03.2026, 01.01.2020 and empty. Descending gives keys 1,2,3 and ascending 3,2,1,
    // so the empty date sorts lowest. Prices 1,5, 2 and 7 sorted descending give 3,2,1, and
    // SortCol becomes 2.
    void menuSortsInTheChosenDirection()
    {
        open(Goods);
        choose(3, QStringLiteral("mnuSortDesc"));
        QCOMPARE(keysInOrder(g), QStringList({"1", "2", "3"}));
        choose(3, QStringLiteral("mnuSortAsce"));
        QCOMPARE(keysInOrder(g), QStringList({"3", "2", "1"}));
        choose(2, QStringLiteral("mnuSortDesc"));
        QCOMPARE(keysInOrder(g), QStringList({"3", "2", "1"}));
        QCOMPARE(e->SortCol(), 2);
        // The header click after a descending menu sort turns it round.
        clickCell(g, 0, 2);
        QCOMPARE(keysInOrder(g), QStringList({"1", "2", "3"}));
    }

    void recordMenu()
    {
        open(Goods);
        int records = 0;
        // Connected to the first host's control; it counts the Record signals raised there.
        connect(e, &VarnexEditUni::Record, this, [&records](qint16 &) { ++records; });
        // No record menu from the host: a right click on a row shows nothing.
        clickCell(g, 2, 1, Qt::RightButton);
        QVERIFY(!QApplication::activePopupWidget());
        // Eight entries are set; indexes 3 and 6 hold "-".
        for (qint16 i = 0; i < 8; ++i)
            e->SetMenu(i, i == 3 || i == 6 ? QStringLiteral("-") : QStringLiteral("Příkaz %1").arg(i));
        qint16 chosen = -1;
        connect(e, &VarnexEditUni::Record, this, [&chosen](qint16 &index) { chosen = index; });
        int shown = 0, rowThen = 0;
        // rowThen is read while the menu is open, so it shows the row that the right click itself
        // made current.
        whenPopupOpens([this, &shown, &rowThen](QMenu *menu) {
            shown = int(menu->actions().size());
            rowThen = e->Row();
            chooseFromOpenMenu(menu, QStringLiteral("Příkaz 2"));
        });
        // The menu shows all eight actions, separators included, and choosing "Příkaz 2" passes
        // index 2 to Record.
        clickCell(g, 3, 2, Qt::RightButton);
        QCOMPARE(shown, 8);
        // A separator is a line alone, without the "-" beside it.
        QVERIFY(e->PopupRecord()->actions().at(3)->isSeparator());
        QVERIFY(e->PopupRecord()->actions().at(3)->text().isEmpty());
        QCOMPARE(rowThen, 3);
        QCOMPARE(chosen, qint16(2));
        // The current column follows the right click too: column 2.
        QCOMPARE(e->Col(), 2);
        // In update mode, and while changes wait, the rows have no menu.
        open(Goods, 1);
        for (qint16 i = 0; i < 3; ++i)
            e->SetMenu(i, QStringLiteral("Příkaz %1").arg(i));
        clickCell(g, 2, 1, Qt::RightButton);
        QVERIFY(!QApplication::activePopupWidget());
        e->IsChanged(true);
        // With IsChanged(true), the header click shows no popup either, not even the function
        // menu.
        clickCell(g, 0, 1, Qt::RightButton);
        QVERIFY(!QApplication::activePopupWidget());
        // records still counts the first control's signals, where exactly one item was chosen.
        QCOMPARE(records, 1);
    }

    void hidingColumns()
    {
        open(Goods);
        e->EnableHideCol(true);
        // Hiding sets both the grid's width and the LayWidth entry of PoleZmen to 0.
        choose(2, QStringLiteral("mnuHideCol"));
        QCOMPARE(e->ColWidth(2), 0);
        QCOMPARE(e->PoleZmen()(VarnexEditUni::LayWidth, 2).toLong(), 0);
        choose(3, QStringLiteral("mnuHideCol"));
        choose(4, QStringLiteral("mnuHideCol"));
        QCOMPARE(m_beeps, 0);
        // Only the name is left: it stays.
        choose(1, QStringLiteral("mnuHideCol"));
        QCOMPARE(m_beeps, 1);
        QCOMPARE(e->ColWidth(1), 2000);
    }

    void refreshAndPrint()
    {
        open(Goods);
        int refreshes = 0;
        connect(e, &VarnexEditUni::Refresh, this, [&refreshes] { ++refreshes; });
        QList<bool> prints;
        // The print item raises TiskEvent once with ext false; the handler records that value and
        // then sets ext to true through the reference.
        connect(e, &VarnexEditUni::TiskEvent, this, [&prints](bool &ext) {
            prints << ext;
            ext = true;
        });
        choose(1, QStringLiteral("mnuRefresh"));
        choose(1, QStringLiteral("mnuTisk"));
        QCOMPARE(refreshes, 1);
        QCOMPARE(prints, QList<bool>({false}));
    }
};

// QTEST_MAIN creates the application object the widgets need and runs each private slot as a test,
// with the data slots feeding their rows.
QTEST_MAIN(TestEditorPopups)
#include "tst_editor_popups.moc"
