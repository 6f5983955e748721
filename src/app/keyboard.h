#pragma once

#include <xcb/xcb.h>

// The keyboard group of an X session is one for every program, so "the Ukrainian layout for
// this program" means: the Ukrainian group while this program's windows have the keyboard, and
// the user's own group whenever they do not, and after the program has ended.

// Switches the keyboard to the Ukrainian group when the user's X11 layouts have one, and from
// then on keeps it for this program only: the user's group comes back when another program
// takes the keyboard and when this one ends (normally, by exit(), or through std::terminate),
// and the Ukrainian one when this program has the keyboard again. Nothing happens, and
// nothing is reported, when the layouts have no Ukrainian group or the display is not X11.
// Returns false only when something failed on the way (the splash ignores the result).
bool SwitchToUkrainianLayout();

// The part of SwitchToUkrainianLayout that needs no Qt: locks the Ukrainian group over a
// connection of its own to the display in DISPLAY, and gives the user's group back when the
// program ends (exit(), the end of main, std::terminate).
bool UseUkrainianGroupForThisRun();

// Locks the Ukrainian group over a given connection, nothing more (no memory, no return).
bool SwitchToUkrainianLayout(xcb_connection_t *connection);

// The user's group kept while this program uses the Ukrainian one, over a connection it does
// not own.
class TKeyboardGroupKeeper {
public:
    explicit TKeyboardGroupKeeper(xcb_connection_t *connection) : m_c(connection) {}
    // Remembers the group locked now and locks the Ukrainian group. True when nothing failed
    // (also when the layouts have no Ukrainian group: nothing is switched then).
    bool useUkrainian();
    // Locks the remembered group again, if useUkrainian() switched away from it.
    bool giveBack();
    bool holdsUserGroup() const { return m_userGroup >= 0; }

private:
    xcb_connection_t *m_c;
    int m_userGroup = -1;
};
