#pragma once

#include <QString>

class QKeyEvent;

namespace sys {

// The text a key press types. Alt, Ctrl or Meta held make the key a command (an access
// key, a menu, a shortcut), never typing, whatever text the platform hands along with it:
// none then. Ctrl and Alt held together still type a character, being how Windows
// reports AltGr; on X11 AltGr is neither (Qt reports it as GroupSwitchModifier), so its
// characters type as they come. Control characters (Enter, Esc, Backspace) come as they
// are when no command modifier is held.
QString typedText(const QKeyEvent &e);

// Whether the key press carries text that typedText does not type.
bool commandKeyWithText(const QKeyEvent &e);

}  // namespace sys
