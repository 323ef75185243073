#pragma once

// What a test left open, closed in the order the program closes it, before the test's
// catalog goes: the views and the main window save into the catalog as they close.

#include "mainwindow/frmMain.h"
#include "mainwindow/views.h"
#include "overview/frmPrehled.h"
#include "records/frmNahled.h"
#include "records/frmVyber.h"

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPointer>

namespace testsupport {

namespace closing {

// The program's windows over the main window, dialogs (`dialogs`) or the others (the
// language window ...): the windows that go once closed, as the program's windows do and
// a window a test owns does not, but for popups, which go with the widget they belong
// to, and for the main window and its views.
inline QList<QPointer<QWidget>> windowsOnTop(bool dialogs)
{
    QList<QPointer<QWidget>> found;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->testAttribute(Qt::WA_DeleteOnClose) || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
            continue;
        if (qobject_cast<frmMain *>(w) || w == frmPrehled::Loaded() || w == frmVyber::Loaded() || w == frmNahled::Loaded())
            continue;
        if (bool(qobject_cast<QDialog *>(w)) == dialogs)
            found << w;
    }
    return found;
}

// Whether `outer` holds `w`, through any number of windows between.
inline bool holds(const QWidget *outer, const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (p == outer)
            return true;
    return false;
}

// Deletes the windows, each before the window it was opened over (its parent): a window
// may still reach the one under it while it goes, never the one over it.
inline void deleteInnermostFirst(QList<QPointer<QWidget>> windows)
{
    for (;;) {
        windows.removeIf([](const QPointer<QWidget> &w) { return w.isNull(); });
        if (windows.isEmpty())
            return;
        QWidget *innermost = windows.first();
        for (const QPointer<QWidget> &w : windows)
            if (holds(innermost, w))
                innermost = w;
        delete innermost;
    }
}

}  // namespace closing

// Closes every window a test left open, as the program closes them, with the catalog
// still open:
// - the modal windows, the one in front first, then each before the one it was opened
//   over, deleted without their closing steps, where a window may ask the user;
// - the other windows over the main window, deleted too: the language window, closed
//   through its steps by any loss of the focus, would ask the user while the program
//   goes on;
// - the views in the main window's area, the overview storing its layout in the catalog;
// - the main window, storing its place (and that no view is open by then);
// - and what those closings left to be deleted.
inline void closeWindows()
{
    const QList<QPointer<QWidget>> dialogs = closing::windowsOnTop(true);
    while (QWidget *modal = QApplication::activeModalWidget()) {
        if (!dialogs.contains(modal))
            break;
        delete modal;
    }
    closing::deleteInnermostFirst(dialogs);
    closing::deleteInnermostFirst(closing::windowsOnTop(false));
    UnloadViews();
    frmMain::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace testsupport
