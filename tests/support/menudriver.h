#pragma once

// Menus used as the user uses them, in the program's windows and in the table editor
// control alike: a menu of a menu bar clicked open, through the submenus on the way, and
// the item clicked; a popup that a right click or a key opens, and its item clicked or
// reached with the keys. A popup shown with exec() holds the test inside its own event
// loop until it closes, so what is to be done in it is given before the click or key
// that opens it (whenPopupOpens).

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace testsupport {

// Runs `act` on the window that `find` finds once it shows, from a timer started now:
// for a window that the next user action opens and whose own event loop then runs.
// Polls for up to three seconds; a window that never shows fails instead of hanging,
// and whatever popup or dialog is open then is closed.
template<class W>
void whenOpens(std::function<W *()> find, std::function<void(W *)> act, int tries = 300)
{
    QTimer::singleShot(10, [find = std::move(find), act = std::move(act), tries]() mutable {
        if (W *w = find(); w && w->isVisible()) {
            act(w);
            return;
        }
        if (tries > 0) {
            whenOpens<W>(std::move(find), std::move(act), tries - 1);
            return;
        }
        qWarning("the expected window never opened");
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
}

// Runs `act` on the popup menu that the next user action opens, once it is up.
inline void whenPopupOpens(std::function<void(QMenu *)> act)
{
    whenOpens<QMenu>([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }, std::move(act));
}

// Closes the menus still open, each with Escape, as the user does.
inline void escapeMenus()
{
    for (int depth = 0; depth < 5 && QApplication::activePopupWidget(); ++depth)
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
}

// The item of a menu shown with this name (its objectName), else with this text.
inline QAction *menuItem(const QMenu *menu, const QString &name)
{
    QAction *byText = nullptr;
    for (QAction *a : menu->actions()) {
        if (!a->isVisible())
            continue;
        if (a->objectName() == name)
            return a;
        if (!byText && a->text() == name)
            byText = a;
    }
    return byText;
}

// Clicks the item of a menu that is open or opening (a menu of a menu bar, a submenu, a
// popup). A disabled item does nothing and leaves the menus open, so the user closes
// them with Escape, as they would; an item the menu does not show fails the test and
// closes the menus.
inline void chooseFromOpenMenu(QMenu *menu, QAction *action)
{
    QTRY_VERIFY(menu->isVisible());
    const QRect item = action ? menu->actionGeometry(action) : QRect();
    if (!item.isValid()) {
        escapeMenus();
        QFAIL(qPrintable(QStringLiteral("no item %1 in the menu").arg(action ? action->objectName() : QString())));
    }
    const bool enabled = action->isEnabled();
    QTest::mouseClick(menu, Qt::LeftButton, {}, item.center());
    if (!enabled)
        escapeMenus();
}

// The same for the item shown with this name or text.
inline void chooseFromOpenMenu(QMenu *menu, const QString &name)
{
    QAction *action = menuItem(menu, name);
    if (!action) {
        escapeMenus();
        QFAIL(qPrintable(QStringLiteral("no menu item %1 to choose").arg(name)));
    }
    chooseFromOpenMenu(menu, action);
}

// Chooses the item of an open menu with the keys: Down until it is the active item,
// then Return.
inline void chooseFromOpenMenuByKeys(QMenu *menu, QAction *action)
{
    QTRY_VERIFY(menu->isVisible());
    for (qsizetype step = 0; menu->activeAction() != action && step <= menu->actions().size(); ++step)
        QTest::keyClick(menu, Qt::Key_Down);
    if (menu->activeAction() != action) {
        escapeMenus();
        QFAIL("the keys never reached the item");
    }
    QTest::keyClick(menu, Qt::Key_Return);
}

// The menu bar that holds a menu.
inline QMenuBar *menuBarOf(const QMenu *menu)
{
    for (QObject *holder : menu->menuAction()->associatedObjects())
        if (auto *bar = qobject_cast<QMenuBar *>(holder))
            return bar;
    return nullptr;
}

// The menus in `path`, the first a menu of a window's menu bar, each opened in the one
// before, then the item of the last.
inline void chooseFromMenu(const QList<QMenu *> &path, QAction *action)
{
    QVERIFY(!path.isEmpty());
    QMenuBar *bar = menuBarOf(path.front());
    QVERIFY2(bar, "the menu is on no menu bar");
    QVERIFY(QTest::qWaitForWindowExposed(bar->window()));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(path.front()->menuAction()).center());
    for (qsizetype i = 1; i < path.size(); ++i) {
        QTRY_VERIFY(path[i - 1]->isVisible());
        QTest::mouseClick(path[i - 1], Qt::LeftButton, {}, path[i - 1]->actionGeometry(path[i]->menuAction()).center());
    }
    chooseFromOpenMenu(path.back(), action);
}

// A menu of the menu bar, through its submenu when one is given, and the item.
inline void chooseFromMenu(QMenu *menu, QMenu *submenu, QAction *action)
{
    chooseFromMenu(submenu ? QList<QMenu *>{menu, submenu} : QList<QMenu *>{menu}, action);
}

}  // namespace testsupport
