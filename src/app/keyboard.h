#pragma once

#include <xcb/xcb.h>

// Switches the keyboard to the Ukrainian group when the user's X11 layouts have one. Nothing
// happens, and nothing is reported, when they have none or the display is not X11. Returns
// false only when something failed on the way (the splash ignores the result).
bool SwitchToUkrainianLayout();

// The same over a given X connection (the program's own, or a test's).
bool SwitchToUkrainianLayout(xcb_connection_t *connection);
