#pragma once

#include <exception>
#include <functional>

// The three catalog views of the current section: the overview, the selection window
// and the preview window. Below the main window's class: its commands (the sections,
// the view commands, the restore) open and close the views through here, and nothing
// here reaches back into the main window.

// Shows the overview and fills it; then the selection and preview windows where their
// settings ask for them. A view that fails to fill does not keep the others from opening;
// the first such failure comes back, for a command to tell (null when all were filled).
std::exception_ptr ZobrazPohledy();
// As ZobrazPohledy, each view built in a turn of the event loop of its own, the overview
// first, so that the window answers and paints between them; the call returns before the
// first. Once the last is built, `hotovo` hears the first failure. A later build, or
// UnloadViews, drops the turns still to come: `hotovo` is then never called, and nothing
// of the earlier build stays.
void ZobrazPohledyPostupne(std::function<void(std::exception_ptr)> hotovo);
// The views built, the overview takes the focus; a failure is told as a command tells
// its own.
void PoStavbePohledu(std::exception_ptr failure);
// The views are being built: turns of ZobrazPohledy are still to come.
bool PohledySeStavi();
// Unloads the three views, those that are loaded; the next use creates them anew.
void UnloadViews();
