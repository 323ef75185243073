// Adding and deleting rows in update mode: the host's events, the questions, the marks
// left in the grid and where the cursor ends up.
#include "VarnexEditUni.h"
#include "grid.h"
#include "msgbox.h"
#include "system.h"
#include "testhost.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

QString row(const QString &key, const QString &name, const QString &state = QStringLiteral("X"),
            const QString &check = QStringLiteral("N"))
{
    return QStringList{key, name, QStringLiteral("1"), QString(), check, state}.join(QLatin1Char('\t'));
}

QStringList rows(int n)
{
    QStringList list;
    for (int i = 1; i <= n; ++i)
        list << row(QString::number(i), QStringLiteral("Položka %1").arg(i));
    return list;
}

}  // namespace

class TestEditorRows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHost> m_host;
    VarnexEditUni *e = nullptr;
    FlexGrid *g = nullptr;
    msgbox::ScriptedAnswerer m_answers;
    int m_beeps = 0;
    bool m_shift = false;

    void open(const QStringList &data)
    {
        m_host = std::make_unique<TestHost>();
        QVERIFY(m_host->showActive());
        m_host->defineColumns(1);
        e = m_host->VEdit;
        g = e->grid();
        e->CmdAddVisible(true);
        e->CmdDelVisible(true);
        m_host->fill(data, data.size());
    }

    // Marks rows from `from` to `to` as the user does: the cursor on the first, Shift+click
    // on the last.
    void mark(int from, int to)
    {
        e->Row(from);
        e->Col(1);
        e->RowSel(to);
    }

private Q_SLOTS:
    void init()
    {
        m_answers.clear();
        m_answers.onUnexpected = [](const msgbox::Shown &box) { QFAIL(qPrintable(box.text)); };
        msgbox::setAnswerer(&m_answers);
        sys::setBeepHook([this](int, int) { ++m_beeps; });
        m_beeps = 0;
        m_shift = false;
        sys::setKeyStateHook([this](sys::Key k) -> std::optional<bool> {
            return k == sys::Key::Shift ? std::optional<bool>(m_shift) : std::nullopt;
        });
    }
    void cleanup()
    {
        m_host.reset();
        msgbox::setAnswerer(nullptr);
        sys::setBeepHook({});
        sys::setKeyStateHook({});
    }

    void addTakesTheDefaultRow()
    {
        open(rows(2));
        e->AddString(QStringList{"", "Nový", "0", "", "A", "N"}.join(QLatin1Char('\t')));
        e->Row(1);
        e->Col(2);
        EventLog log(e);
        QTest::mouseClick(m_host->findChild<QPushButton *>(QStringLiteral("cmdAdd")), Qt::LeftButton);
        QCOMPARE(e->Rows(), 4);
        QCOMPARE(e->TMatrix(3, 1), QStringLiteral("Nový"));
        QCOMPARE(e->RowHeight(3), 300);
        QVERIFY(hasMark(g, 3, 4));
        QVERIFY(!hasMark(g, 3, 1));
        // The cursor is on the new row, on its first shown column, and no move was reported.
        QCOMPARE(e->Row(), 3);
        QCOMPARE(e->Col(), 1);
        QCOMPARE(log.entries, QStringList({"Change |"}));
        QVERIFY(e->ChangedState());
        QVERIFY(!e->findChild<QLabel *>(QStringLiteral("lblRecord"))->isVisible());
    }

    void addAsksTheHostWithoutADefault()
    {
        open(rows(2));
        QString answer;
        connect(e, &VarnexEditUni::AddRow, this, [&answer](QString &text) {
            QVERIFY(text.isEmpty());
            text = answer;
        });
        EventLog log(e);
        // The host gives nothing: nothing happens at all.
        e->Add();
        QCOMPARE(log.entries, QStringList({"AddRow"}));
        QCOMPARE(e->Rows(), 3);
        QVERIFY(!e->ChangedState());
        // The record counter goes before the host is asked, whatever it answers.
        QVERIFY(!e->findChild<QLabel *>(QStringLiteral("lblRecord"))->isVisible());
        answer = row(QString(), QStringLiteral("Od hostitele"), QStringLiteral("N"));
        log.clear();
        e->Add();
        QCOMPARE(log.entries, QStringList({"AddRow", "Change |"}));
        QCOMPARE(e->TMatrix(3, 1), QStringLiteral("Od hostitele"));
    }

    void addAfterClearReplacesThePlaceholder()
    {
        open(rows(2));
        e->Clear();
        e->AddString(row(QString(), QStringLiteral("První"), QStringLiteral("N")));
        e->Add();
        QCOMPARE(e->Rows(), 2);
        QCOMPARE(e->TMatrix(1, 1), QStringLiteral("První"));
        QCOMPARE(e->RowHeight(1), 300);
        QCOMPARE(e->LiveRows(), 1);
        e->Add();
        QCOMPARE(e->Rows(), 3);
        QCOMPARE(e->TMatrix(1, 1), QStringLiteral("První"));
    }

    void refusedAddChangesNothing()
    {
        // Columns never defined: the grid has nothing to take the row into.
        m_host = std::make_unique<TestHost>();
        e = m_host->VEdit;
        e->Edited(1);
        e->Init(3, 0);
        e->Clear();
        e->AddString(QStringLiteral("1\ta\tN"));
        EventLog log(e);
        m_answers.expect(vbOK);
        e->Add();
        QCOMPARE(m_answers.shown().size(), size_t(1));
        QCOMPARE(m_answers.shown()[0].text, QStringLiteral("Další řádek nelze přidat."));
        QCOMPARE(m_answers.shown()[0].title, QStringLiteral("Přidání řádku"));
        QCOMPARE(m_answers.shown()[0].style, int(vbOKOnly | vbExclamation));
        QCOMPARE(e->Rows(), 2);
        QVERIFY(log.entries.isEmpty());
        QVERIFY(!e->ChangedState());
    }

    void deleteOneRowAfterTheQuestion()
    {
        open(rows(3));
        e->Row(2);
        e->Col(1);
        EventLog log(e);
        m_answers.expect(vbNo);
        e->Delete();
        QCOMPARE(log.entries, QStringList({"Smazat"}));
        QCOMPARE(e->TMatrix(2, 5), QStringLiteral("X"));
        QCOMPARE(m_answers.shown()[0].text, QStringLiteral("Opravdu zrušit řádek?"));
        QCOMPARE(m_answers.shown()[0].title, QStringLiteral("Aktualizace"));
        QCOMPARE(m_answers.shown()[0].style, int(vbYesNo));

        m_answers.expect(vbYes);
        log.clear();
        QTest::keyClick(g->view(), Qt::Key_Delete);
        QCOMPARE(log.entries, QStringList({"Smazat", "Smazano 2", "Change |"}));
        QCOMPARE(e->TMatrix(2, 5), QStringLiteral("D"));
        QCOMPARE(e->RowHeight(2), 0);
        QVERIFY(e->DeletedRow(2));
        QVERIFY(e->ChangedState());
        // The cursor goes to the shown row above.
        QCOMPARE(e->Row(), 1);
        QCOMPARE(e->Rows(), 4);

        // The row above gone too: the one below takes the cursor.
        m_shift = true;
        e->Row(1);
        e->Delete();
        QCOMPARE(e->Row(), 3);
        // The last one: nothing shown is left, the cursor goes to the header.
        e->Delete();
        QCOMPARE(e->Row(), 0);
        QCOMPARE(m_answers.shown().size(), size_t(2));
    }

    // A row lower than 16 twips is hidden for every purpose: browsing passes it over, the
    // cursor after a delete never lands on it, it is not counted, not deleted with a
    // range, not printed, and no popup opens over it.
    void lowRowIsHidden()
    {
        open(rows(4));
        e->RowHeight(2, 10);
        QVERIFY(!e->LiveRow(2));
        QCOMPARE(e->LiveRows(), 3);
        QVERIFY(!e->DeletedRow(2));
        // Down from row 1 passes over it.
        e->Row(1);
        e->Col(1);
        g->view()->setFocus();
        QTest::keyClick(g->view(), Qt::Key_Down);
        QCOMPARE(e->Row(), 3);
        // A range over it takes only the rows shown, and counts them so.
        mark(1, 3);
        m_answers.expect(vbYes);
        e->Delete();
        QCOMPARE(m_answers.shown().back().text, QStringLiteral("Zrušit všechny označené řádky? (2)"));
        QCOMPARE(e->TMatrix(1, 5) + e->TMatrix(2, 5) + e->TMatrix(3, 5), QStringLiteral("DXD"));
        // The cursor looks past it for a row shown: none above, row 4 below.
        QCOMPARE(e->Row(), 4);
        QCOMPARE(e->LiveRows(), 1);
        // Made current by hand, it is no row to delete.
        e->Row(2);
        m_beeps = 0;
        e->Delete();
        QCOMPARE(e->TMatrix(2, 5), QStringLiteral("X"));
        QCOMPARE(m_beeps, 1);
    }

    void deleteWithShiftAsksNothing()
    {
        open(rows(3));
        m_shift = true;
        e->Row(3);
        EventLog log(e);
        e->Delete();
        QCOMPARE(log.entries, QStringList({"Smazat", "Smazano 3", "Change |"}));
        QVERIFY(m_answers.shown().empty());
        QCOMPARE(e->Row(), 2);
    }

    void deleteARange_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("marked downwards") << 3 << 5;
        QTest::newRow("marked upwards") << 5 << 3;
    }
    void deleteARange()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        open(rows(6));
        mark(from, to);
        EventLog log(e);
        m_answers.expect(vbYes);
        m_shift = true;  // Shift spares only the question for one row
        e->Delete();
        // The question says how many rows go.
        QCOMPARE(m_answers.shown()[0].text, QStringLiteral("Zrušit všechny označené řádky? (3)"));
        QCOMPARE(m_answers.shown()[0].title, QStringLiteral("Aktualizace"));
        QCOMPARE(m_answers.shown()[0].style, int(vbYesNo));
        QCOMPARE(log.entries, QStringList({"Smazat", "Smazano 3", "Smazano 4", "Smazano 5", "Change |"}));
        for (int r = 3; r <= 5; ++r) {
            QCOMPARE(e->TMatrix(r, 5), QStringLiteral("D"));
            QCOMPARE(e->RowHeight(r), 0);
        }
        QCOMPARE(e->TMatrix(2, 5), QStringLiteral("X"));
        QCOMPARE(e->TMatrix(6, 5), QStringLiteral("X"));
        // The search for a shown row goes upwards from the row the cursor was on first.
        QCOMPARE(e->Row(), 2);
        // The counter tells the rows left.
        auto *counter = e->findChild<QLabel *>(QStringLiteral("lblRecord"));
        QVERIFY(counter->isVisible());
        QCOMPARE(counter->text(), QStringLiteral("3 záznamy"));
    }

    void rangeOverDeletedAndUnsavedRows()
    {
        // Row 3 was deleted before, row 4 was added and never saved: the host hears of
        // rows 2 and 5 only, and the new row leaves no trace for its save.
        open({row("1", "a"), row("2", "b"), row("3", "c", "D"), row("", "d", "N", "A"), row("5", "e"), row("6", "f")});
        e->RowHeight(3, 0);
        QStringList keysDeleted;
        connect(e, &VarnexEditUni::Smazano, this, [this, &keysDeleted] { keysDeleted << e->RData(0); });
        mark(2, 5);
        m_answers.expect(vbYes);
        EventLog log(e);
        e->Delete();
        // The unsaved row goes too and counts; the deleted one does not.
        QCOMPARE(m_answers.shown()[0].text, QStringLiteral("Zrušit všechny označené řádky? (3)"));
        QCOMPARE(keysDeleted, QStringList({"2", "5"}));
        QCOMPARE(log.names().count(QStringLiteral("Change")), 1);
        QCOMPARE(e->Rows(), 6);
        QStringList states;
        for (int r = 1; r < e->Rows(); ++r)
            states << e->TMatrix(r, 1) + e->TMatrix(r, 5);
        QCOMPARE(states, QStringList({"aX", "bD", "cD", "eD", "fX"}));
        QVERIFY(!e->DeletedRow(e->Row()));

        // Deleting a deleted row again only beeps.
        e->Row(2);
        log.clear();
        e->Delete();
        QCOMPARE(m_beeps, 1);
        QVERIFY(log.entries.isEmpty());
    }

    // An unsaved row leaves the grid; the cursor goes to the shown row directly above.
    void cursorAfterAnUnsavedRowGoes_data()
    {
        QTest::addColumn<int>("unsaved");
        QTest::addColumn<QString>("left");
        QTest::newRow("in the middle") << 2 << "ac";
        QTest::newRow("the last") << 3 << "ab";
    }
    void cursorAfterAnUnsavedRowGoes()
    {
        QFETCH(int, unsaved);
        QFETCH(QString, left);
        QStringList data{row("1", "a"), row("2", "b"), row("3", "c")};
        data[unsaved - 1] = row(QString(), QStringLiteral("abc").mid(unsaved - 1, 1), QStringLiteral("N"));
        open(data);
        m_shift = true;
        e->Row(unsaved);
        e->Delete();
        QCOMPARE(e->Rows(), 3);
        QCOMPARE(e->TMatrix(1, 1) + e->TMatrix(2, 1), left);
        QCOMPARE(e->Row(), unsaved - 1);
    }

    void unsavedRowAlone()
    {
        open(rows(1));
        e->Clear();
        e->AddString(row(QString(), QStringLiteral("Nový"), QStringLiteral("N")));
        e->Add();
        m_shift = true;
        QStringList heard;
        connect(e, &VarnexEditUni::Smazano, this, [&heard] { heard << QStringLiteral("Smazano"); });
        e->Delete();
        QVERIFY(heard.isEmpty());
        // The grid is back to its empty state.
        QCOMPARE(e->Rows(), 2);
        QCOMPARE(e->RowHeight(1), 15);
        QCOMPARE(e->TMatrix(1, 1), QString());
        QCOMPARE(e->LiveRows(), 0);
    }

    void vetoAndHeaderRow()
    {
        open(rows(3));
        connect(e, &VarnexEditUni::Smazat, this, [](bool &cancel) { cancel = true; });
        e->Row(2);
        EventLog log(e);
        e->Delete();
        QCOMPARE(log.entries, QStringList({"Smazat"}));
        QCOMPARE(e->TMatrix(2, 5), QStringLiteral("X"));
        QVERIFY(!e->ChangedState());
        e->Row(0);
        log.clear();
        e->Delete();
        QVERIFY(log.entries.isEmpty());
        QCOMPARE(m_beeps, 1);
    }

    void checkMarksGoWithTheRow()
    {
        open({row("1", "a", "X", "A"), row("2", "b", "X", "A")});
        m_shift = true;
        e->Row(1);
        e->Delete();
        QVERIFY(!hasMark(g, 1, 4));
        QVERIFY(hasMark(g, 2, 4));
        QCOMPARE(e->TMatrix(1, 4), QStringLiteral("A"));
    }

    void refusedEditKeepsRowsAsTheyAre_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("delete button") << "cmdDel";
        QTest::newRow("delete from a menu") << "Delete";
        QTest::newRow("add button") << "cmdAdd";
        QTest::newRow("add from a menu") << "Add";
    }
    void refusedEditKeepsRowsAsTheyAre()
    {
        QFETCH(QString, action);
        open(rows(3));
        e->AddString(row(QString(), QStringLiteral("Nový"), QStringLiteral("N")));
        auto *txtEdit = e->findChild<QLineEdit *>(QStringLiteral("txtEdit"));
        m_shift = true;
        e->Row(2);
        e->Col(3);
        g->view()->setFocus();
        QTest::keyClick(g->view(), '3');
        typeKeys(QStringLiteral("1.4.2026"));
        pressKey(Qt::Key_Return);
        QCOMPARE(m_beeps, 1);
        // The user comes to the next action only after the window has settled.
        QCoreApplication::processEvents();
        QTRY_COMPARE(QApplication::focusWidget(), txtEdit);
        EventLog log(e);
        if (action.startsWith(QLatin1String("cmd")))
            QTest::mouseClick(m_host->findChild<QPushButton *>(action), Qt::LeftButton);
        else if (action == QLatin1String("Delete"))
            e->Delete();
        else
            e->Add();
        // One beep; the rows stay as they were; the user is still at the date to mend.
        QCOMPARE(m_beeps, 2);
        QVERIFY(log.entries.isEmpty());
        QVERIFY(e->Editing());
        QCOMPARE(e->Rows(), 4);
        QCOMPARE(e->TMatrix(2, 5), QStringLiteral("X"));
        QCOMPARE(e->RowHeight(2), 300);
        QTRY_COMPARE(QApplication::focusWidget(), txtEdit);
        txtEdit->clear();
        typeKeys(QStringLiteral("30.4.2026"));
        pressKey(Qt::Key_Return);
        QVERIFY(!e->Editing());
        QCOMPARE(e->TMatrix(2, 3), QStringLiteral("30.04.2026"));
        QCOMPARE(e->TMatrix(2, 5), QStringLiteral("U"));
        QCOMPARE(e->RowHeight(2), 300);
    }

    void openEditCommitsBeforeTheDelete()
    {
        open(rows(3));
        m_shift = true;
        e->Row(2);
        e->Col(1);
        g->view()->setFocus();
        QTest::keyClick(g->view(), 'Q');
        typeKeys(QStringLiteral("ed"));
        EventLog log(e);
        // A menu command calls Delete while the editor still has the focus.
        e->Delete();
        QCOMPARE(log.entries, QStringList({"BeforeChange Položka 2|Qed", "Change Položka 2|Qed", "Smazat",
                                           "Smazano 2", "Change |"}));
        QVERIFY(!e->Editing());
        QCOMPARE(e->TMatrix(2, 1), QStringLiteral("Qed"));
        QCOMPARE(e->TMatrix(2, 5), QStringLiteral("D"));
        QCOMPARE(e->RowHeight(2), 0);
    }

    void hostRefillingInSmazanoEndsTheDelete()
    {
        open(rows(6));
        QStringList fresh;
        for (int i = 1; i <= 6; ++i)
            fresh << row(QString::number(100 + i), QStringLiteral("Jiná %1").arg(i));
        int heard = 0;
        connect(e, &VarnexEditUni::Smazano, this, [this, &heard, &fresh] {
            if (++heard == 1)
                m_host->fill(fresh, int(fresh.size()));
        });
        mark(3, 5);
        m_answers.expect(vbYes);
        e->Delete();
        // Only the record the user chose and the host heard of went; the new data is whole.
        QCOMPARE(heard, 1);
        QCOMPARE(e->Rows(), 7);
        for (int r = 1; r <= 6; ++r) {
            QCOMPARE(e->TMatrix(r, 0), QString::number(100 + r));
            QCOMPARE(e->TMatrix(r, 5), QStringLiteral("X"));
            QCOMPARE(e->RowHeight(r), 300);
        }
    }

    void shiftMarksRows_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("update mode, Delete key") << 1;
        QTest::newRow("browse mode, the host's command") << 2;
    }
    void shiftMarksRows()
    {
        // A click, a Shift+click further down and Shift+arrows mark a block of rows in
        // every mode, whole rows in browse mode too; one question deletes the block.
        QFETCH(int, mode);
        open(rows(8));
        // Row 6 was deleted before: the arrows pass it, the delete leaves it alone.
        e->TMatrix(6, 5, QStringLiteral("D"));
        e->RowHeight(6, 0);
        if (mode == 2) {
            e->Edited(2);
            QCOMPARE(g->SelectionMode(), int(flex::SelectionByRow));
        }
        QWidget *viewport = g->view()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, cellCentre(g, 2, 1));
        QCOMPARE(e->Row(), 2);
        QCOMPARE(e->RowSel(), 2);
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, cellCentre(g, 4, 2));
        QCOMPARE(e->Row(), 2);
        QCOMPARE(e->RowSel(), 4);
        QTest::keyClick(g->view(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(e->RowSel(), 5);
        QTest::keyClick(g->view(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(e->RowSel(), 7);
        QTest::keyClick(g->view(), Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(e->RowSel(), 5);
        QTest::keyClick(g->view(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(e->Row(), 2);
        QCOMPARE(e->RowSel(), 7);

        EventLog log(e);
        m_answers.expect(vbYes);
        if (mode == 1)
            QTest::keyClick(g->view(), Qt::Key_Delete);
        else
            e->Delete();
        QCOMPARE(m_answers.shown().size(), size_t(1));
        // Row 6, deleted before, is not counted again.
        QCOMPARE(m_answers.shown()[0].text, QStringLiteral("Zrušit všechny označené řádky? (5)"));
        QCOMPARE(log.entries, QStringList({"Smazat", "Smazano 2", "Smazano 3", "Smazano 4", "Smazano 5",
                                           "Smazano 7", "Change |"}));
        for (int r = 1; r <= 8; ++r) {
            const bool gone = r >= 2 && r <= 7;
            QCOMPARE(e->TMatrix(r, 5), gone ? QStringLiteral("D") : QStringLiteral("X"));
            QCOMPARE(e->RowHeight(r), gone ? 0 : 300);
        }
        QCOMPARE(e->Row(), 1);
    }

    // A click on a header sorts and leaves the first row current and alone marked, also
    // for a host that lets events run while the rows move (the overview does, to follow
    // the current record), where a quick click's release arrives inside its press. The
    // Delete key then asks for that one row and takes it alone.
    void headerClickLeavesOneRowToDelete()
    {
        open({row("1", "e"), row("2", "c"), row("3", "a"), row("4", "d"), row("5", "b")});
        connect(e, &VarnexEditUni::RowChange, this, [] { QCoreApplication::processEvents(); });
        e->Row(3);
        e->Col(1);
        clickCellQueued(g, 0, 1);
        QCOMPARE(keysInOrder(g), QStringList({"3", "5", "2", "4", "1"}));
        QCOMPARE(e->Row(), 1);
        QCOMPARE(e->RowSel(), 1);
        QCOMPARE(g->ColSel(), g->Col());

        m_answers.expect(vbYes);
        QTest::keyClick(g->view(), Qt::Key_Delete);
        QCOMPARE(m_answers.shown().size(), size_t(1));
        QCOMPARE(m_answers.shown()[0].text, QStringLiteral("Opravdu zrušit řádek?"));
        QStringList states;
        for (int r = 1; r < e->Rows(); ++r)
            states << e->TMatrix(r, 1) + e->TMatrix(r, 5);
        QCOMPARE(states, QStringList({"aD", "bX", "cX", "dX", "eX"}));
    }

    void deleteKeyOnlyInUpdateMode()
    {
        open(rows(2));
        e->Edited(2);
        e->Row(1);
        EventLog log(e);
        QTest::keyClick(g->view(), Qt::Key_Delete);
        QVERIFY(log.entries.isEmpty());
        QCOMPARE(e->TMatrix(1, 5), QStringLiteral("X"));
    }
};

QTEST_MAIN(TestEditorRows)
#include "tst_editor_rows.moc"
