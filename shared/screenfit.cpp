/*
 * Keeps a top-level window inside its screen's available area. frameOf measures the decoration
 * margins as the gap between frame and client geometry; decorations falls back to the owner's or
 * the active window's margins while the window has none yet. UmistiNaObrazovku shrinks the window
 * by these margins and shifts the framed rectangle inside the area.
 */
#include "screenfit.h"

#include <QApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <initializer_list>

namespace {

QMargins frameOf(const QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

QMargins decorations(const QWidget *window)
{
    const QMargins own = frameOf(window);
    if (!own.isNull())
        return own;
    const QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    for (const QWidget *other : {owner, static_cast<const QWidget *>(QApplication::activeWindow())}) {
        if (other && other != window && other->isVisible()) {
            const QMargins theirs = frameOf(other);
            if (!theirs.isNull())
                return theirs;
        }
    }
    return {};
}

}  // namespace

void UmistiNaObrazovku(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = decorations(window);
    const QSize size = window->size().boundedTo(available.size().shrunkBy(frame)).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    // The frame moved inside as far as it lies outside, the window with it: how a move
    // places a window (its frame's corner or its own) is the platform's, a shift is not.
    const QRect outer = QRect(window->geometry().topLeft(), size).marginsAdded(frame);
    // Each edge is clamped between the area's start and the last position that still fits: with
    // 1920 pixels available from 0, an outer rectangle 400 wide at 1800 goes to 1520, a shift of
    // -280. A rectangle wider than the area goes to its start.
    const int left = std::clamp(outer.left(), available.left(), std::max(available.left(), available.right() + 1 - outer.width()));
    const int top = std::clamp(outer.top(), available.top(), std::max(available.top(), available.bottom() + 1 - outer.height()));
    const QPoint shift(left - outer.left(), top - outer.top());
    if (!shift.isNull())
        window->move(window->pos() + shift);
}
