// Every window used and closed from the keyboard as a desktop user expects: the keys go
// to the widget that has the focus, as the user's keys do.
#include "VarnexEditUni.h"
#include "closewindows.h"
#include "commandfixture.h"
#include "data/fielddefinitions.h"
#include "displaymain.h"
#include "grid.h"
#include "mainwindow/frmLogo.h"
#include "mainwindow/frmMain.h"
#include "menudriver.h"
#include "modaldriver.h"
#include "output/frmExport.h"
#include "output/frmImport.h"
#include "previewfixture.h"
#include "setup/frmDefinice.h"
#include "setup/frmMajitel.h"
#include "setup/frmNastav.h"
#include "setup/frmSekce.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

#include <functional>

using namespace testsupport;

class TestKeyboard : public QObject
{
    Q_OBJECT

    std::unique_ptr<CatalogFolder> m_folder;
    std::unique_ptr<QObject> m_scope;  // the timers of one test

    // Opens window W from the main window's menu, as the user does, and runs the steps in
    // it; they close it.
    template <class W>
    void inWindow(const QList<QMenu *> &menus, QAction *item, std::function<void(W &)> steps)
    {
        frmMain &main = frmMain::Form();
        NastavAktualniSekci(1, QStringLiteral("SEKCE 1"));
        main.NastavMenu();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        bool ran = false;
        whenShown<W>(m_scope.get(), [&](W &w) {
            steps(w);
            ran = true;
        });
        chooseFromMenu(menus, item);
        QTRY_VERIFY(ran);
        QTRY_VERIFY(!W::Loaded());
    }

    // Presses the key where the focus is in window W, opened from the menu; whether the
    // window closed.
    template <class W>
    bool closedByKey(const QList<QMenu *> &menus, QAction *item, QKeyCombination key)
    {
        bool closed = false;
        inWindow<W>(menus, item, [&](W &w) {
            QWidget *focus = QApplication::focusWidget();
            QVERIFY2(focus && (focus == &w || w.isAncestorOf(focus)), "the focus is not in the window");
            QTest::keyClick(focus, key.key(), key.keyboardModifiers());
            closed = !W::Loaded();
        });
        return closed;
    }

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<CatalogFolder>();
        m_scope = std::make_unique<QObject>();
        attachmentCatalog(*m_folder);
        // Every field of section 1 defined, and a second section before it by name, so
        // that a key that reached the list of sections would show another.
        std::vector<RadekDefinice> rows = VychoziRadkyDefinice();
        rows[0].Nazev = QStringLiteral("Název");
        UlozDefiniceSekce(*Ws, *Db, 1, rows);
        defineSection(2, QStringLiteral("Hudba"), {});
        UlozDefiniceSekce(*Ws, *Db, 2, VychoziRadkyDefinice());
    }
    void cleanup()
    {
        m_scope.reset();
        closeWindows();
        m_folder.reset();
    }

    // The program's modal windows close on Escape wherever the focus is when they open.
    void escapeClosesModal_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *w : {"frmSekce", "frmDefinice", "frmMajitel", "frmNastav", "frmExport", "frmImport", "frmLogo"})
            QTest::newRow(w) << QString::fromLatin1(w);
    }
    void escapeClosesModal()
    {
        QFETCH(QString, window);
        frmMain &main = frmMain::Form();
        ScriptedBoxes boxes;
        const QKeyCombination esc(Qt::Key_Escape);
        bool closed = false;
        if (window == QLatin1String("frmSekce"))
            closed = closedByKey<frmSekce>({main.mnuSys, main.mnuNastav}, main.mnuNastSekce, esc);
        else if (window == QLatin1String("frmDefinice"))
            closed = closedByKey<frmDefinice>({main.mnuSys, main.mnuNastav}, main.mnuNastKatalog, esc);
        else if (window == QLatin1String("frmMajitel"))
            closed = closedByKey<frmMajitel>({main.mnuSys}, main.mnuMajitel, esc);
        else if (window == QLatin1String("frmNastav"))
            closed = closedByKey<frmNastav>({main.mnuSys, main.mnuNastav}, main.mnuNastAplikace, esc);
        else if (window == QLatin1String("frmExport"))
            closed = closedByKey<frmExport>({main.mnuKatalog}, main.mnuExport, esc);
        else if (window == QLatin1String("frmImport")) {
            boxes.expect(vbYes);  // the update overwrites the catalog: go on
            closed = closedByKey<frmImport>({main.mnuKatalog}, main.mnuImport, esc);
        } else if (window == QLatin1String("frmLogo"))
            closed = closedByKey<frmLogo>({main.mnuAplikace}, main.mnuApl, esc);
        QVERIFY(closed);
    }

    // The definitions window opens on the definitions of the section shown: the first
    // Down goes to its next field, never to another section.
    void definitionsOpenOnTheirRows()
    {
        frmMain &main = frmMain::Form();
        inWindow<frmDefinice>({main.mnuSys, main.mnuNastav}, main.mnuNastKatalog, [](frmDefinice &w) {
            QCOMPARE(w.cmb->currentText(), QStringLiteral("Hudba"));
            QCOMPARE(w.VEdit->Row(), 1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(w.cmb->currentText(), QStringLiteral("Hudba"));
            QCOMPARE(w.VEdit->Row(), 2);
            w.close();
        });
    }

    // The windows inside the main window close on the platform's Close keys, whichever
    // of them has the focus, and the others stay.
    void closeKeysCloseViews_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QKeyCombination>("key");
        for (const char *w : {"frmPrehled", "frmVyber", "frmNahled"}) {
            QTest::addRow("%s Ctrl+F4", w) << QString::fromLatin1(w) << QKeyCombination(Qt::ControlModifier, Qt::Key_F4);
            QTest::addRow("%s Ctrl+W", w) << QString::fromLatin1(w) << QKeyCombination(Qt::ControlModifier, Qt::Key_W);
        }
    }
    void closeKeysCloseViews()
    {
        QFETCH(QString, window);
        QFETCH(QKeyCombination, key);
        frmMain &main = frmMain::Form();
        main.show();
        openViewsOnRecord12();
        const auto loaded = [](const QString &name) -> QWidget * {
            if (name == QLatin1String("frmPrehled"))
                return frmPrehled::Loaded();
            if (name == QLatin1String("frmVyber"))
                return frmVyber::Loaded();
            return frmNahled::Loaded();
        };
        QWidget *w = loaded(window);
        QVERIFY(w);
        auto *frame = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        QVERIFY(frame);
        // The user clicks the window's title to bring it to the front.
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() / 2, frame->style()->pixelMetric(QStyle::PM_TitleBarHeight) / 2));
        QTRY_COMPARE(main.findChild<QMdiArea *>()->activeSubWindow(), frame);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus && (focus == frame || frame->isAncestorOf(focus)), "the focus is not in the window");
        QTest::keyClick(focus, key.key(), key.keyboardModifiers());
        QTRY_VERIFY(!loaded(window));
        for (const char *other : {"frmPrehled", "frmVyber", "frmNahled"})
            if (window != QLatin1String(other))
                QVERIFY2(loaded(QLatin1String(other)), other);
    }
};

// The keys the platform gives its standard commands (Close among them) are those of the
// desktop the program runs on.
int main(int argc, char **argv)
{
    return testsupport::runOnVirtualDisplay<TestKeyboard>(argc, argv);
}

#include "tst_keyboard.moc"
