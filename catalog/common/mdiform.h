#pragma once

#include "common/mainframe.h"
#include "common/singleform.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <QWidget>

#include <functional>

// The skeleton of a program window that lives in the main window's MDI area: Form()
// makes it on first use, Loaded() is null until then and from the moment it begins to
// close, Unload() closes it with its frame (SingleForm).
// A new window derives `class frmX : public MdiForm<frmX>` with `friend MdiForm<frmX>;`
// and a private constructor, overrides Form_Unload() for what its closing must save, and
// shows itself through ZobrazVOblasti(); its open flag is `XOtevren() { return frmX::Loaded(); }`.
// A window whose closing can be refused overrides Form_QueryUnload.
template <class Window>
class MdiForm : public SingleForm<Window, QWidget>
{
public:
    static Window &Form()
    {
        return MdiForm::formMadeBy([] { return new Window; });
    }

protected:
    MdiForm() = default;

    // Shows the window inside the main window's MDI area, its frame placed the first time
    // where `ulozene` reads its stored place for the room it has (UmisteniVOblasti); false
    // when there is no main window, for it never shows on its own.
    bool ZobrazVOblasti(const std::function<QRect(const QRect &corners, const QSize &largest)> &ulozene)
    {
        return placeAndShow([&](QMdiSubWindow *frame) {
            frame->setGeometry(UmisteniVOblasti(*frame->mdiArea(), frame->minimumSizeHint(), ulozene));
        });
    }
    // The same where the area chooses the place and only the size is given.
    bool ZobrazVOblasti(const QSize &size)
    {
        return placeAndShow([&](QMdiSubWindow *frame) { frame->resize(size); });
    }

    // The MDI frame goes with the window.
    QWidget *outermost() override
    {
        if (auto *frame = qobject_cast<QMdiSubWindow *>(this->parentWidget()))
            return frame;
        return this;
    }

private:
    // Ctrl+F4 and Ctrl+W close a window inside the main window, wherever its focus is, as
    // on every desktop. The frame's own Close answers the keys the platform gives it (Ctrl+W
    // alone on X11); the window adds the others, never the same key twice, which would leave
    // the key to neither.
    static void zaviraKlavesou(QMdiSubWindow *frame)
    {
        QList<QKeySequence> keys;
        const QList<QKeySequence> platform = QKeySequence::keyBindings(QKeySequence::Close);
        for (const QKeySequence &key : {QKeySequence(Qt::CTRL | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_W)})
            if (!platform.contains(key))
                keys << key;
        if (keys.isEmpty())
            return;
        auto *close = new QAction(frame);
        close->setShortcuts(keys);
        close->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(close, &QAction::triggered, frame, &QWidget::close);
        frame->addAction(close);
    }

    template <class Place>
    bool placeAndShow(Place &&place)
    {
        if (!this->parentWidget()) {
            QMdiArea *area = MdiOblast();
            if (!area)
                return false;
            QMdiSubWindow *frame = area->addSubWindow(this);
            zaviraKlavesou(frame);
            place(frame);
        }
        QWidget::show();
        return true;
    }
};
