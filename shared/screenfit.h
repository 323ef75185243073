#pragma once

class QWidget;

// Brings a top-level window that is about to show into the available area of its screen:
// no larger than the area leaves beside the frame's decorations (never below the window's
// own minimum), its frame moved inside the area. The decorations are the window's own
// once it has them, else those of the window it opens over, for a window manager frames
// the windows of a program alike. Called as the window shows, before it is on the screen,
// so that no part of it is ever out of reach, however large its design.
void UmistiNaObrazovku(QWidget *window);
