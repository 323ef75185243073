#pragma once

// What the wait window showed while a command ran.
#include "common/Hlaska.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QStringList>

namespace testsupport {

// The texts of the wait window's line, each time it is painted, for as long as this lives.
class PaintedTexts : public QObject
{
public:
    PaintedTexts() { qApp->installEventFilter(this); }
    ~PaintedTexts() override { qApp->removeEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<Hlaska *>(object->parent()))
            if (const auto *label = qobject_cast<QLabel *>(object); label && (texts.isEmpty() || texts.back() != label->text()))
                texts << label->text();
        return false;
    }
};

}  // namespace testsupport
