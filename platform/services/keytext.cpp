// The keys that type and those that command, for every box of the program: a text box,
// a combo box, a spin box or a note never takes the letter of an Alt or Ctrl chord.

#include "keytext.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace sys {

QString typedText(const QKeyEvent &e)
{
    const Qt::KeyboardModifiers held = e.modifiers();
    const bool alt = held & Qt::AltModifier;
    const bool ctrl = held & Qt::ControlModifier;
    if (held & Qt::MetaModifier)
        return {};
    if (alt && ctrl) {
        const QString text = e.text();
        return !text.isEmpty() && text.at(0).isPrint() ? text : QString();
    }
    return alt || ctrl ? QString() : e.text();
}

bool commandKeyWithText(const QKeyEvent &e)
{
    return !e.text().isEmpty() && typedText(e).isEmpty();
}

namespace {

bool takesText(const QObject *o)
{
    return qobject_cast<const QLineEdit *>(o) || qobject_cast<const QComboBox *>(o)
           || qobject_cast<const QAbstractSpinBox *>(o) || qobject_cast<const QPlainTextEdit *>(o)
           || qobject_cast<const QTextEdit *>(o);
}

// Seen before every box, its own filters included: a command key reaches the box as
// the same key without its text, so that the box does what the key commands (Alt+Down
// opens a list) and types nothing. Shortcuts and access keys have had their turn before.
class CommandKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Shortcut) {
            // An access key takes the focus to its button first, as a click does: the box
            // or the grid cell being typed in is left, and keeps what was typed, before the
            // button acts on it.
            auto *button = qobject_cast<QAbstractButton *>(watched);
            if (button && button->isEnabled() && (button->focusPolicy() & Qt::ClickFocus) && !button->hasFocus())
                button->setFocus(Qt::ShortcutFocusReason);
            return false;
        }
        if (event->type() != QEvent::KeyPress || !takesText(watched))
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (!commandKeyWithText(*key))
            return false;
        QKeyEvent bare(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                       key->nativeModifiers(), QString(), key->isAutoRepeat(), key->count());
        // The bare key goes up to the box's parents itself when the box leaves it.
        QCoreApplication::sendEvent(watched, &bare);
        key->accept();
        return true;
    }
};

}  // namespace

}  // namespace sys

namespace {

void guardCommandKeys()
{
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new sys::CommandKeys(app));
}

}  // namespace

// In the program and in every test alike, from the moment the application exists.
Q_COREAPP_STARTUP_FUNCTION(guardCommandKeys)
