// The table editor control: rows, the record counter, check marks, modes, menus, texts,
// stored properties and placing, driven through a host window as the catalog uses it.
#include "VarnexEditUni.h"
#include "grid.h"
#include "libroutines.h"
#include "menudriver.h"
#include "messagelist.h"
#include "system.h"
#include "testhost.h"
#include "vberror.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

using testsupport::chooseFromOpenMenu;
using testsupport::chooseFromOpenMenuByKeys;
using testsupport::whenPopupOpens;

namespace {

// One grid row in defineColumns' six columns: key, name, price, date, check and state, joined with
// tabs; the price and date are the same in every row.
QString row(const QString &key, const QString &name, const QString &check = QStringLiteral("N"),
            const QString &state = QStringLiteral("X"))
{
    return QStringList{key, name, QStringLiteral("12,5"), QStringLiteral("05.03.2026"), check, state}.join(
        QLatin1Char('\t'));
}

// Keys 1 to n with names "Položka 1" to "Položka n", all unchecked, state X.
QStringList rows(int n)
{
    QStringList list;
    for (int i = 1; i <= n; ++i)
        list << row(QString::number(i), QStringLiteral("Položka %1").arg(i));
    return list;
}

// Finds a descendant by object name, or null if the control has none with that name.
QLabel *label(VarnexEditUni *e, const char *name) { return e->findChild<QLabel *>(QLatin1String(name)); }
QPushButton *button(VarnexEditUni *e, const char *name) { return e->findChild<QPushButton *>(QLatin1String(name)); }
// Matches object names rather than captions, so the lookups still work after the texts are
// translated.
QAction *action(QMenu *menu, const char *name)
{
    for (QAction *a : menu->actions())
        if (a->objectName() == QLatin1String(name))
            return a;
    return nullptr;
}

// The strip under the grid, as the user sees it: no two of its shown widgets (the
// buttons, the record counter, the seek text, the filter text) share a pixel, and the
// counter and the seek text have room for all of their text.
void checkStripApart(VarnexEditUni *e, const QString &when)
{
    QList<QWidget *> shown;
    // Only widgets shown relative to the control are checked, and a name the control lacks is
    // skipped.
    for (const char *name : {"cmdAdd", "cmdDel", "lblRecord", "lblSeek", "lbl"})
        if (auto *w = e->findChild<QWidget *>(QLatin1String(name)); w && w->isVisibleTo(e))
            shown << w;
    const auto where = [](const QWidget *w) {
        const QRect r = w->geometry();
        return QStringLiteral("%1 (%2,%3 %4x%5)").arg(w->objectName()).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    // Each pair is compared once: four shown widgets make six comparisons.
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            QVERIFY2(!shown[i]->geometry().intersects(shown[j]->geometry()),
                     qPrintable(when + QStringLiteral(": ") + where(shown[i]) + QStringLiteral(" over ")
                                + where(shown[j])));
    for (const char *name : {"lblRecord", "lblSeek"}) {
        QLabel *l = label(e, name);
        // A label narrower than its size hint cuts off part of its text.
        if (l->isVisibleTo(e))
            QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(when + QStringLiteral(": ") + where(l)
                                                                      + QStringLiteral(" cuts ") + l->text()));
    }
}

// checkStripApart at every width from the host's own down to a sliver.
void checkStripApartAtAllWidths(VarnexEditUni *e, const QString &when)
{
    const QSize size = e->size();
    // Goes down in steps of 20 pixels to 20: a 640-wide control is checked at 32 widths.
    for (int w = size.width(); w >= 20; w -= 20) {
        e->resize(w, size.height());
        checkStripApart(e, when + QStringLiteral(", width %1").arg(w));
        // Stops at the first failure, so one fault is not reported again for every narrower width.
        if (QTest::currentTestFailed())
            break;
    }
    e->resize(size);
}

}  // namespace

class TestEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The texts are shared between controls, so each test drops them, leaving the Czech captions
    // for the next test.
    void cleanup() { tabulix::setTexts(nullptr); }

    void clearAndAdd()
    {
        TestHost host;
        host.defineColumns(2);
        VarnexEditUni *e = host.VEdit;
        e->Clear();
        // An empty grid keeps two rows, the header and a 15-high placeholder; the first AddData
        // fills the placeholder instead of appending, and gives it the data row height of 300.
        QCOMPARE(e->Rows(), 2);
        QCOMPARE(e->RowHeight(1), 15);
        e->AddData(row(QStringLiteral("1"), QStringLiteral("Šroub")));
        QVERIFY(!e->AddError());
        QCOMPARE(e->Rows(), 2);
        QCOMPARE(e->RowHeight(1), 300);
        QCOMPARE(e->TMatrix(1, 1), QStringLiteral("Šroub"));
        e->AddData(row(QStringLiteral("2"), QStringLiteral("Matice")));
        // The second row is appended, making three rows.
        QCOMPARE(e->Rows(), 3);
        QCOMPARE(e->TMatrix(2, 0), QStringLiteral("2"));

        // Clear leaves an empty placeholder, not the old first row.
        e->Clear();
        QCOMPARE(e->Rows(), 2);
        QCOMPARE(e->TMatrix(1, 1), QString());
        QCOMPARE(e->TMatrix(0, 1), QStringLiteral("Název"));
    }

    void initKeepsAnEmptyRow()
    {
        TestHost host;
        host.defineColumns(1);
        VarnexEditUni *e = host.VEdit;
        // Right after defineColumns, row 1 already has height 300, so unlike after Clear the first
        // AddData appends a row and row 1 stays empty.
        QCOMPARE(e->Rows(), 2);
        QCOMPARE(e->RowHeight(1), 300);
        e->AddData(row(QStringLiteral("1"), QStringLiteral("a")));
        QCOMPARE(e->Rows(), 3);
        QCOMPARE(e->TMatrix(1, 1), QString());
    }

    void initEmptiesTheFirstRow()
    {
        // A host that defines its columns again over filled rows: row 1 keeps nothing of
        // the old first row, neither its texts nor its check mark and hidden-text look.
        TestHost host;
        host.defineColumns(1);
        VarnexEditUni *e = host.VEdit;
        host.fill({row(QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("A")), row("2", "b")}, 2);
        // Init over two filled rows goes back to the header and one empty row 1.
        e->Init(6, 0);
        QCOMPARE(e->Rows(), 2);
        FlexGrid *g = e->grid();
        for (int c = 0; c < 6; ++c) {
            QCOMPARE(e->TMatrix(1, c), QString());
            QSignalBlocker block(g);
            g->setRow(1);
            g->setCol(c);
            QVERIFY(g->CellPicture().isNull());
            // ForeColor 0 shows the hidden-text look is gone; checkColumn shows a mark cell has
            // 0xFFFFFF.
            QCOMPARE(g->CellForeColor(), 0);
        }
        QCOMPARE(e->RowHeight(1), 300);
    }

    void checkMarkStaysInItsCell()
    {
        // Browse mode on a shown window chooses whole-row selection; a mark set then must
        // not spread over the row.
        TestHost host;
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        host.defineColumns(2);
        VarnexEditUni *e = host.VEdit;
        FlexGrid *g = e->grid();
        // Mode 2 on a shown window chooses whole-row selection.
        QCOMPARE(g->SelectionMode(), int(flex::SelectionByRow));
        host.fill({row("1", "a", "A"), row("2", "b", "N")}, 2);
        // Writing A into row 2's check cell and ResetImg on column 4 must mark only column 4, in
        // both rows.
        e->TMatrix(2, 4, QStringLiteral("A"));
        e->ResetImg(4);
        for (int r = 1; r <= 2; ++r) {
            for (int c = 0; c < 6; ++c) {
                QSignalBlocker block(g);
                g->setRow(r);
                g->setCol(c);
                QCOMPARE(g->CellPicture().isNull(), c != 4);
                if (c != 4)
                    QCOMPARE(g->CellForeColor(), 0);
            }
        }
        QCOMPARE(e->FillStyle(), int(flex::FillSingle));
    }

    void setUpBeforeTheWindowIsShown()
    {
        // A host sets the control up in its load, before the window is shown: the grid
        // has its size already, so the mode and the buttons are measured against it.
        TestHost host;
        VarnexEditUni *e = host.VEdit;
        FlexGrid *g = e->grid();
        host.defineColumns(2);
        // Before any showing, the grid already has its size: 50 and 60 come off the host's width,
        // and 40 and 465 off its height.
        QCOMPARE(g->width(), sys::toPixels(sys::toTwips(640) - 50 - 60));
        QCOMPARE(g->height(), sys::toPixels(sys::toTwips(400) - 40 - 465));
        QCOMPARE(g->SelectionMode(), int(flex::SelectionByRow));
        e->Edited(1);
        e->CmdAddVisible(true);
        e->CmdDelVisible(true);
        QPushButton *add = button(e, "cmdAdd");
        QPushButton *del = button(e, "cmdDel");
        // The buttons sit 50 below the grid's bottom edge, and Delete follows Add with a gap of
        // 150.
        QCOMPARE(add->y(), sys::toPixels(sys::toTwips(g->y() + g->height()) + 50));
        QCOMPARE(del->x(), add->x() + add->width() + sys::toPixels(150));
        // With no grid name given, the default joins the window's and the control's object names.
        QCOMPARE(e->GridNameWork(), QStringLiteral("frmTest_VEdit"));
    }

    void stripApartWhenSetUpBeforeShowing_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("update mode") << 1;
        QTest::newRow("browse mode") << 2;
    }
    void stripApartWhenSetUpBeforeShowing()
    {
        // Every window sets the control up in its load and shows afterwards: the resize
        // that the showing brings must leave the counter, the seek text and the buttons
        // apart, at every width.
        QFETCH(int, mode);
        TestHost host;
        VarnexEditUni *e = host.VEdit;
        FlexGrid *g = e->grid();
        host.defineColumns(quint8(mode));
        if (mode == 1) {
            e->CmdAddVisible(true);
            e->CmdDelVisible(true);
        }
        // 40 rows of 400 make the counter read "40 záznamů z 400", long enough to crowd the strip
        // at narrow widths.
        host.fill(rows(40), 400);
        // WhereText puts a filter text into the strip, one more widget that must keep apart from
        // the others.
        e->WhereText(QStringLiteral("Název od P"));
        QVERIFY(host.showActive());
        QLabel *counter = label(e, "lblRecord");
        QCOMPARE(counter->text(), QStringLiteral("40 záznamů z 400"));
        QVERIFY(counter->isVisible());
        QCOMPARE(button(e, "cmdAdd")->isVisible(), mode == 1);
        checkStripApartAtAllWidths(e, QStringLiteral("shown"));
        if (QTest::currentTestFailed())
            return;

        // A seek typed in browse mode shows beside the counter, not over it.
        if (mode == 1)
            e->Edited(2);
        // The seek works on a sorted column with the cursor in it: sorting column 1 and typing
        // "Po" shows "Po" in lblSeek.
        e->SortCol(true, 1);
        e->Row(1);
        e->Col(1);
        g->view()->setFocus();
        QTest::keyClicks(g->view(), QStringLiteral("Po"));
        QLabel *seek = label(e, "lblSeek");
        QCOMPARE(seek->text(), QStringLiteral("Po"));
        QVERIFY(seek->isVisible());
        checkStripApartAtAllWidths(e, QStringLiteral("seek typed"));
        if (QTest::currentTestFailed())
            return;

        // Back in update mode the buttons come back, and the counter keeps clear of them
        // through another show and resize.
        QTest::keyClick(g->view(), Qt::Key_Return);
        e->Edited(1);
        e->CmdAddVisible(true);
        e->CmdDelVisible(true);
        // Hiding, resizing and showing again repeats the show-time layout pass this test is about.
        host.hide();
        e->resize(600, 380);
        QVERIFY(host.showActive());
        checkStripApartAtAllWidths(e, QStringLiteral("update mode again"));
    }

    void defaultGridNameInAnMdiChild()
    {
        // Inside an MDI area the default grid name takes the child window's name, not the main
        // window's.
        QMainWindow main;
        main.setObjectName(QStringLiteral("frmMain"));
        auto *area = new QMdiArea;
        main.setCentralWidget(area);
        auto *host = new TestHost;
        host->setObjectName(QStringLiteral("frmPrehled"));
        area->addSubWindow(host);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(host->VEdit->GridNameWork(), QStringLiteral("frmPrehled_VEdit"));
    }

    void addDataBeforeAnyColumn()
    {
        TestHost host;
        VarnexEditUni *e = host.VEdit;
        // Three columns are declared but none is defined, so AddData sets AddError and the
        // placeholder stays at height 15.
        e->Init(3, 0);
        e->Clear();
        e->AddData(QStringLiteral("1\ta\tX"));
        QVERIFY(e->AddError());
        QCOMPARE(e->Rows(), 2);
        QCOMPARE(e->RowHeight(1), 15);
        // Once the columns exist the same row goes in, and the placeholder gives way.
        e->SetCol(0, QStringLiteral("K"), 500, QStringLiteral("L"), QStringLiteral("K"), QStringLiteral("C"), 5);
        e->AddData(QStringLiteral("1\ta\tX"));
        QVERIFY(!e->AddError());
        QCOMPARE(e->Rows(), 2);
        QCOMPARE(e->TMatrix(1, 1), QStringLiteral("a"));
        // A failed row takes only itself away, never a row that was there before.
        e->Init(3, 0);
        e->AddData(QStringLiteral("2\tb\tX"));
        QVERIFY(!e->AddError());
        QCOMPARE(e->Rows(), 3);
    }

    void checkColumn()
    {
        TestHost host;
        host.defineColumns(2);
        VarnexEditUni *e = host.VEdit;
        host.fill({row(QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("A")),
                   row(QStringLiteral("2"), QStringLiteral("b"), QStringLiteral("N"))},
                  2);
        FlexGrid *g = e->grid();
        // GetCol's first index picks a stored property: 2 gives the type, stored as upper-case Z,
        // and 8 the alignment letter, which a check column always reports as L.
        QCOMPARE(e->GetCol(2, 4).toString(), QStringLiteral("Z"));
        QCOMPARE(e->GetCol(8, 4).toString(), QStringLiteral("L"));
        QCOMPARE(e->ColAlign(4), qint16(flex::AlignLeftBottom));
        QCOMPARE(e->TMatrix(1, 4), QStringLiteral("A"));
        g->setRow(1);
        g->setCol(4);
        QVERIFY(!g->CellPicture().isNull());
        QCOMPARE(g->CellPictureAlignment(), int(flex::AlignCenterCenter));
        // The mark cell's text is drawn white at size 1, hidden behind the picture.
        QCOMPARE(g->CellForeColor(), 0xFFFFFF);
        QCOMPARE(g->CellFontSize(), 1.0);
        g->setRow(2);
        QVERIFY(g->CellPicture().isNull());

        // Writing the text refreshes the mark; browse mode ends with no focus frame.
        e->TMatrix(2, 4, QStringLiteral("A"));
        g->setRow(2);
        g->setCol(4);
        QVERIFY(!g->CellPicture().isNull());
        // Mode 2 ends with no focus frame and single fill.
        QCOMPARE(e->FocusRect(), int(flex::FocusNone));
        QCOMPARE(e->FillStyle(), int(flex::FillSingle));

        // Another column's text is no mark and changes nothing else.
        e->FocusRect(1);
        // A focus frame set by hand survives a write to a column that holds no marks.
        e->TMatrix(2, 1, QStringLiteral("A"));
        QCOMPARE(e->FocusRect(), 1);
    }

    void alignmentCodes_data()
    {
        // Each row gives the alignment letter passed to SetCol, the column type, the grid
        // alignment expected and the letter GetCol(8) keeps.
        QTest::addColumn<QString>("align");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("letter");
        QTest::newRow("left") << "L" << "C" << int(flex::AlignLeftCenter) << "L";
        QTest::newRow("centre") << "C" << "N" << int(flex::AlignCenterCenter) << "C";
        QTest::newRow("right, lower case") << "r" << "N" << int(flex::AlignRightCenter) << "R";
        QTest::newRow("system") << "S" << "C" << int(flex::AlignLeftCenter) << "S";
        // A check column ignores the letter it is given and uses bottom-left alignment with the
        // letter L.
        QTest::newRow("check mark") << "R" << "z" << int(flex::AlignLeftBottom) << "L";
        // An unknown letter leaves the grid's alignment (right, from before) and no letter.
        QTest::newRow("unknown") << "X" << "C" << int(flex::AlignRightCenter) << "";
    }
    void alignmentCodes()
    {
        QFETCH(QString, align);
        QFETCH(QString, type);
        QFETCH(int, code);
        QFETCH(QString, letter);
        TestHost host;
        VarnexEditUni *e = host.VEdit;
        e->Init(2, 0);
        // Right alignment is set beforehand, so an unknown letter's leaving the alignment alone
        // can be seen.
        e->ColAlign(1, qint16(flex::AlignRightCenter));
        e->SetCol(0, QStringLiteral("K"), 0, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("N"), 5);
        e->SetCol(1, QStringLiteral("Pole"), 900, align, QStringLiteral("F"), type, 5);
        QCOMPARE(int(e->ColAlign(1)), code);
        QCOMPARE(e->GetCol(8, 1).IsEmpty() ? QString() : e->GetCol(8, 1).toString(), letter);
        // The type is stored upper-cased, so z reads back as Z.
        QCOMPARE(e->GetCol(2, 1).toString(), type.toUpper());
        QCOMPARE(e->TMatrix(0, 1), QStringLiteral("Pole"));
        QCOMPARE(e->ColWidth(1), 900);
    }

    void firstRowAndDeleted()
    {
        TestHost host;
        host.defineColumns(1);
        VarnexEditUni *e = host.VEdit;
        // FirstRow is the first row not marked D: with rows 1 and 2 deleted it is 3, and with row
        // 3 marked as well it is 0.
        host.fill({row("1", "a", "N", "D"), row("2", "b", "N", "D"), row("3", "c")}, 3);
        QCOMPARE(e->FirstRow(), 3);
        e->TMatrix(3, 5, QStringLiteral("D"));
        QCOMPARE(e->FirstRow(), 0);
        e->Row(2);
        // HideRow writes D into the current row's state column, as TMatrix(2,5) then reads.
        e->HideRow();
        QVERIFY(e->DeletedRow(2));
        QVERIFY(!e->DeletedRow(1));
        QCOMPARE(e->TMatrix(2, 5), QStringLiteral("D"));
    }

    void counterText_data()
    {
        // Czech agreement: 1 takes záznam, 2 to 4 záznamy, and 7 or 21 záznamů, while 0 reads
        // záznamy; when the total differs it follows after "z", or after "ze" for a total of 3.
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("t");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1 of 1") << 1 << 1 << "1 záznam";
        QTest::newRow("3 of 3") << 3 << 3 << "3 záznamy";
        QTest::newRow("7 of 7") << 7 << 7 << "7 záznamů";
        QTest::newRow("3 of 500") << 3 << 500 << "3 záznamy z 500";
        QTest::newRow("7 of 500") << 7 << 500 << "7 záznamů z 500";
        QTest::newRow("2 of 3") << 2 << 3 << "2 záznamy ze 3";
        QTest::newRow("none") << 0 << 0 << "0 záznamy";
        QTest::newRow("21") << 21 << 21 << "21 záznamů";
    }
    void counterText()
    {
        QFETCH(int, n);
        QFETCH(int, t);
        QFETCH(QString, expected);
        QCOMPARE(VarnexEditUni::CounterText(n, t), expected);
    }

    void counterCountsLiveRows()
    {
        TestHost host;
        host.defineColumns(2);
        VarnexEditUni *e = host.VEdit;
        QLabel *counter = label(e, "lblRecord");
        // An empty fill still refreshes the counter.
        host.fill({}, 0);
        QCOMPARE(counter->text(), QStringLiteral("0 záznamy"));
        host.fill(rows(3), 500);
        QCOMPARE(counter->text(), QStringLiteral("3 záznamy z 500"));
        // A deleted row stays in the grid but is no record.
        e->Row(2);
        e->HideRow();
        // HideRow alone does not refresh the counter; Redraw(true) recounts and leaves out the
        // deleted row: 3 rows less 1 give "2 záznamy z 500".
        e->Redraw(true);
        QCOMPARE(counter->text(), QStringLiteral("2 záznamy z 500"));
        host.fill(rows(1), 1);
        QCOMPARE(counter->text(), QStringLiteral("1 záznam"));
        QVERIFY(counter->isVisibleTo(e));
        // Redraw off leaves the caption alone.
        e->Clear();
        // With Redraw off, the caption still shows the rows from before Clear.
        e->Redraw(false);
        QCOMPARE(counter->text(), QStringLiteral("1 záznam"));
    }

    void counterInTheHostsLanguage()
    {
        MessageList texts;
        // Entries 1 to 466 are empty except 305 and 465, whose texts the counter uses in place of
        // its Czech words.
        for (int i = 1; i <= 466; ++i)
            texts.add(QString::number(i), i == 305 ? QStringLiteral("records")
                                                   : i == 465 ? QStringLiteral("of") : QString());
        TestHost host(nullptr, &texts);
        host.defineColumns(2);
        host.fill(rows(6), 80);
        QCOMPARE(label(host.VEdit, "lblRecord")->text(), QStringLiteral("6 records of 80"));
    }

    void editedModes()
    {
        TestHost host;
        host.show();
        VarnexEditUni *e = host.VEdit;
        host.defineColumns(2);
        // The columns are narrower than the grid: whole rows.
        QCOMPARE(e->grid()->SelectionMode(), int(flex::SelectionByRow));
        QCOMPARE(e->FocusRect(), int(flex::FocusNone));
        QCOMPARE(e->FillStyle(), int(flex::FillSingle));
        QVERIFY(!button(e, "cmdAdd")->isVisible());
        // A 20000-wide name column makes the columns wider than the grid, and mode 2 then chooses
        // free selection.
        e->ColWidth(1, 20000);
        e->Edited(2);
        QCOMPARE(e->grid()->SelectionMode(), int(flex::SelectionFree));

        // Mode 1 brings a heavy focus frame and repeated fill, and hides the column-hiding and
        // setup items of the function menu.
        e->Edited(1);
        QCOMPARE(e->Edited(), quint8(1));
        QCOMPARE(e->FocusRect(), int(flex::FocusHeavy));
        QCOMPARE(e->FillStyle(), int(flex::FillRepeat));
        QVERIFY(!action(e->PopupFce(), "mnuHideCol")->isVisible());
        QVERIFY(!action(e->PopupFce(), "mnuSHcol")->isVisible());
        QVERIFY(!action(e->PopupFce(), "m2")->isVisible());
        QVERIFY(!action(e->PopupFce(), "m3")->isVisible());
        QPushButton *del = button(e, "cmdDel");
        QLabel *counter = label(e, "lblRecord");
        // The counter sits 100 after the Delete button.
        QCOMPARE(counter->x(), del->x() + del->width() + sys::toPixels(100));
    }

    void buttonLayout()
    {
        TestHost host;
        host.show();
        VarnexEditUni *e = host.VEdit;
        QPushButton *add = button(e, "cmdAdd");
        QPushButton *del = button(e, "cmdDel");
        FlexGrid *g = e->grid();
        // With Add hidden, Delete takes the grid's left edge; showing Add moves Delete right by
        // Add's width plus 150.
        e->CmdDelVisible(true);
        QVERIFY(del->isVisible());
        QCOMPARE(del->x(), g->x());
        e->CmdAddVisible(true);
        QCOMPARE(add->x(), g->x());
        QCOMPARE(del->x(), add->x() + add->width() + sys::toPixels(150));
        QCOMPARE(add->y(), sys::toPixels(sys::toTwips(g->y() + g->height()) + 50));
    }

    void recordMenu()
    {
        TestHost host;
        VarnexEditUni *e = host.VEdit;
        // A browse list with rows, where a right click or Shift+F10 opens the record menu.
        host.defineColumns(2);
        host.fill(rows(3), 3);
        QVERIFY(host.showActive());
        QMenu *menu = e->PopupRecord();
        // Before any SetMenu the record menu holds a single placeholder item captioned R.
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("R"));
        // The items are set out of order, 7 first, yet end up ordered by index; the "-" captions
        // at 3 and 6 become separators, and item 5 is disabled.
        for (qint16 i : {7, 0, 1, 2, 3, 4, 5, 6})
            e->SetMenu(i, i == 3 || i == 6 ? QStringLiteral("-") : QStringLiteral("Příkaz %1").arg(i), i != 5);
        const auto items = menu->actions();
        QCOMPARE(items.size(), 8);
        QCOMPARE(std::count_if(items.begin(), items.end(), [](QAction *a) { return a->isSeparator(); }), 2);
        QVERIFY(items.at(3)->isSeparator());
        QCOMPARE(items.at(7)->text(), QStringLiteral("Příkaz 7"));
        QVERIFY(!items.at(5)->isEnabled());

        QList<int> chosen;
        // Record hands over the index of the chosen item.
        connect(e, &VarnexEditUni::Record, this, [&chosen](qint16 &index) { chosen << index; });
        // Clicked in the menu a right click opens, and reached with the keys in the one
        // Shift+F10 opens.
        whenPopupOpens([item = items.at(4)](QMenu *open) { chooseFromOpenMenu(open, item); });
        // A right click on row 2 opens the menu and the item is clicked; Shift+F10 opens it again
        // and the item is reached with keys.
        clickCell(e->grid(), 2, 1, Qt::RightButton);
        whenPopupOpens([item = items.at(0)](QMenu *open) { chooseFromOpenMenuByKeys(open, item); });
        QTest::keyClick(e->grid()->view(), Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // Item 4 comes from the mouse, and item 0 from the keys.
        QCOMPARE(chosen, QList<int>({4, 0}));

        try {
            e->SetMenu(2, QStringLiteral("znovu"));
            QFAIL("an item made twice was accepted");
        } catch (const VbError &err) {
            // Setting an index that already exists throws a VbError numbered 360.
            QCOMPARE(err.Number(), 360);
        }
    }

    void functionMenuSwitches()
    {
        TestHost host;
        VarnexEditUni *e = host.VEdit;
        QMenu *fce = e->PopupFce();
        // Turning selection off disables the choose and cancel selection items but leaves
        // mnuZmenVyber enabled.
        e->EnableSelect(false);
        QVERIFY(!action(fce, "mnuVyber")->isEnabled());
        QVERIFY(!action(fce, "mnuZrusVyber")->isEnabled());
        QVERIFY(action(fce, "mnuZmenVyber")->isEnabled());
        QVERIFY(!e->EnableSelect());
        e->EnableSort(false);
        QVERIFY(!action(fce, "mnuSortDesc")->isEnabled());
        // With only column hiding off, separator m2 stays shown; it hides once setup is off too,
        // and returns when setup comes back.
        e->EnableHideCol(false);
        QVERIFY(action(fce, "m2")->isVisible());
        e->EnableSetupCols(false);
        QVERIFY(!action(fce, "m2")->isVisible());
        e->EnableSetupCols(true);
        QVERIFY(action(fce, "m2")->isVisible());
    }

    void translation()
    {
        MessageList texts;
        // Entries 1 to 433 are empty except 415 and 368; cmdDel's entry is empty, so it keeps its
        // Czech caption.
        for (int i = 1; i <= 433; ++i)
            texts.add(QString::number(i), i == 415 ? QStringLiteral("Add row")
                                                   : i == 368 ? QStringLiteral("Select") : QString());
        TestHost host;
        VarnexEditUni *e = host.VEdit;
        // Before any texts the Czech captions stand, without their numbers.
        QCOMPARE(button(e, "cmdAdd")->text(), QStringLiteral("Přidat řádek"));
        QCOMPARE(action(e->PopupFce(), "mnuTisk")->text(), QStringLiteral("Tisk přehledu"));
        e->SetLang(&texts);
        QCOMPARE(button(e, "cmdAdd")->text(), QStringLiteral("Add row"));
        QCOMPARE(button(e, "cmdDel")->text(), QStringLiteral("Zrušit řádek"));
        QCOMPARE(action(e->PopupFce(), "mnuVyber")->text(), QStringLiteral("Select"));
        // The list is shared: a control made later starts translated.
        TestHost second;
        QCOMPARE(button(second.VEdit, "cmdAdd")->text(), QStringLiteral("Add row"));
    }

    void storedProperties()
    {
        // A host with no stored design: every property at its default.
        TestHost host;
        VarnexEditUni *e = host.VEdit;
        QVERIFY(e->EnableSelect());
        QVERIFY(e->EnableSort());
        QCOMPARE(e->MergeCells(), VeMergeNever);
        QVERIFY(!e->WordWrap());
        // Both FillStyle and FocusRect default to 1.
        QCOMPARE(e->FillStyle(), 1);
        QCOMPARE(e->FocusRect(), 1);
        QCOMPARE(e->Font().family(), QFont(QStringLiteral("MS Sans Serif")).family());
        QVERIFY(e->Font().bold());
        QCOMPARE(e->Font().pointSize(), 8);

        e->ReadProperties({{QStringLiteral("EnableSelect"), false},
                           {QStringLiteral("FontName"), QStringLiteral("Liberation Serif")},
                           {QStringLiteral("FontSize"), 12},
                           {QStringLiteral("MergeCells"), 2}});
        // With selection off read from the map, mnuZmenVyber stays enabled, as with
        // EnableSelect(false).
        QVERIFY(!e->EnableSelect());
        QVERIFY(action(e->PopupFce(), "mnuZmenVyber")->isEnabled());
        QCOMPARE(e->Font().pointSize(), 12);
        // The value 2 from the map reads back as VeMergeRestrictRows.
        QCOMPARE(e->MergeCells(), VeMergeRestrictRows);

        // What is written reads back into another control unchanged.
        const QVariantMap bag = e->WriteProperties();
        // The map written holds a Font entry, although FontName and FontSize were what was read.
        QVERIFY(bag.contains(QStringLiteral("Font")));
        TestHost other;
        other.VEdit->ReadProperties(bag);
        // Reading the map into a fresh control and writing it again gives an equal map.
        QCOMPARE(other.VEdit->WriteProperties(), bag);
    }

    void resizeLayout()
    {
        TestHost host;
        host.show();
        VarnexEditUni *e = host.VEdit;
        FlexGrid *g = e->grid();
        // A control 6050 by 3040: the grid starts at 60 and is 5940 wide and 2535 high.
        e->resize(sys::toPixels(6050), sys::toPixels(3040));
        QCOMPARE(g->x(), sys::toPixels(60));
        QCOMPARE(g->width(), sys::toPixels(6000 - 60));
        QCOMPARE(g->height(), sys::toPixels(3000 - 465));
        // Too low for a grid: the grid has no height and the buttons sit at the top.
        e->resize(sys::toPixels(6050), sys::toPixels(400));
        QCOMPARE(g->height(), 0);
        QCOMPARE(button(e, "cmdAdd")->y(), sys::toPixels(sys::toTwips(g->y()) + 35));
    }

    void defaultGridName()
    {
        TestHost host;
        host.show();
        VarnexEditUni *e = host.VEdit;
        e->resize(e->width() + 1, e->height());
        QCoreApplication::processEvents();
        QCOMPARE(e->GridNameWork(), QStringLiteral("frmTest_VEdit"));
        // A grid name that has been set outlasts later resizes; setting an empty name brings back
        // the default at the next resize.
        e->GridName(QStringLiteral("frmPrehled_Sekce3"));
        QCOMPARE(e->GridNameWork(), QStringLiteral("frmPrehled_Sekce3"));
        e->resize(e->width() + 1, e->height());
        QCOMPARE(e->GridNameWork(), QStringLiteral("frmPrehled_Sekce3"));
        e->GridName(QString());
        e->resize(e->width() + 1, e->height());
        QCOMPARE(e->GridNameWork(), QStringLiteral("frmTest_VEdit"));
    }

    void firstColComesIntoView()
    {
        TestHost host;
        host.show();
        host.defineColumns(2);
        VarnexEditUni *e = host.VEdit;
        for (int c = 1; c <= 4; ++c)
            e->ColWidth(c, 6000);
        host.fill(rows(3), 3);
        e->FirstCol(4);
        QCOMPARE(e->Col(), 4);
        QVERIFY(e->grid()->ColIsVisible(4));
        e->FirstCol(1);
        QCOMPARE(e->Col(), 1);
        QVERIFY(e->grid()->ColIsVisible(1));
    }

    void firstColScrollsOnlyAsFarAsNeeded()
    {
        TestHost host;
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        host.defineColumns(2);
        VarnexEditUni *e = host.VEdit;
        FlexGrid *g = e->grid();
        QTableView *v = g->view();
        // Columns 1 to 3 fill the grid's width; column 4 lies just beyond it.
        const int third = sys::toTwips(v->viewport()->width()) / 3;
        for (int c = 1; c <= 3; ++c)
            e->ColWidth(c, third);
        e->ColWidth(4, 900);
        host.fill(rows(3), 3);
        e->FirstCol(1);
        QCOMPARE(v->horizontalScrollBar()->value(), 0);
        e->FirstCol(4);
        QCOMPARE(e->Col(), 4);
        // Column 4 shows whole, its right edge at the grid's: no further than that.
        QCOMPARE(v->columnViewportPosition(4) + v->columnWidth(4), v->viewport()->width());
        QVERIFY(g->ColIsVisible(1));
        // A column already in view moves nothing.
        const int scrolled = v->horizontalScrollBar()->value();
        e->FirstCol(3);
        // A column already in view leaves the scroll bar where it is.
        QCOMPARE(v->horizontalScrollBar()->value(), scrolled);
    }

    void highlight()
    {
        TestHost host;
        host.defineColumns(2);
        VarnexEditUni *e = host.VEdit;
        host.fill(rows(4), 4);
        // HighlightRow makes row 3 current, selects across to column 5, the last, and sets the
        // selection colour to 0xC0C000.
        e->HighlightRow(3);
        QCOMPARE(e->Row(), 3);
        QCOMPARE(e->grid()->ColSel(), 5);
        QCOMPARE(e->grid()->BackColorSel(), 0xC0C000);
        e->Row(2);
        e->Col(2);
        // With the range 0 to 0, only the current cell in column 2 takes the colour, and column 1
        // stays 0.
        e->HighlightCols(0, 0, 0x0000FF);
        QCOMPARE(e->grid()->CellBackColor(), 0x0000FF);
        e->Col(1);
        QCOMPARE(e->grid()->CellBackColor(), 0);
        // Columns 2 to 3 are coloured without moving the current column.
        e->HighlightCols(2, 3, 0x00FF00);
        QCOMPARE(e->Col(), 1);
        e->Col(3);
        QCOMPARE(e->grid()->CellBackColor(), 0x00FF00);
    }

    void eventsWriteBack()
    {
        TestHost host;
        VarnexEditUni *e = host.VEdit;
        int raised = 0;
        connect(e, &VarnexEditUni::TiskEvent, this, [&raised](bool &extTisk) {
            // The slot receives false and writes true back through the reference.
            QVERIFY(!extTisk);
            extTisk = true;
            ++raised;
        });
        e->Tisk();
        QCOMPARE(raised, 1);

        ColumnTable defaults(4);
        defaults.Resize(2);
        // The table goes by reference, so the caption the slot writes ends up in defaults.
        connect(e, &VarnexEditUni::DefaultHeaderEvent, this,
                [](ColumnTable &t) { t(VarnexEditUni::LayCaption, 1) = QStringLiteral("Výchozí"); });
        e->DefaultHeader(defaults);
        QCOMPARE(defaults(VarnexEditUni::LayCaption, 1).toString(), QStringLiteral("Výchozí"));
    }

    void indexOutsideTheTables()
    {
        TestHost host;
        host.defineColumns(1);
        VarnexEditUni *e = host.VEdit;
        // Column 6 lies past columns 0 to 5, and index 9 of ColEditable is out of range as well:
        // both throw VbError, while property 0 of column 1 reads empty.
        QVERIFY_THROWS_EXCEPTION(VbError, e->GetCol(2, 6));
        QVERIFY_THROWS_EXCEPTION(VbError, e->ColEditable(9, true));
        QVERIFY(e->GetCol(0, 1).IsEmpty());
    }
};

QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
