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
//
// Several instances of the program may run on one display, and the group is the display's:
// the user's group comes back only when the last of them that uses the Ukrainian group lets
// go. Each one that uses it marks itself by owning an X selection, which the server takes back
// with the connection, so an instance that was killed leaves no mark behind; the mark carries
// the user's group, so that an instance started while the group was already switched by
// another one still knows what to give back.
class TKeyboardGroupKeeper {
public:
    explicit TKeyboardGroupKeeper(xcb_connection_t *connection) : m_c(connection) {}
    // Remembers the group locked now (or, when another instance switched it, the one that
    // instance remembered) and locks the Ukrainian group. True when nothing failed (also when
    // the layouts have no Ukrainian group: nothing is switched then).
    bool useUkrainian();
    // Locks the remembered group again, if useUkrainian() switched away from it and no other
    // instance still uses the Ukrainian group.
    bool giveBack();
    bool holdsUserGroup() const { return m_userGroup >= 0; }

private:
    static constexpr int kMarks = 16;  // instances at once that can mark themselves
    struct Others;
    bool readOwners(xcb_window_t owners[kMarks]);
    bool findOthers(Others &o);
    void mark(const Others &others);
    void unmark();

    xcb_connection_t *m_c;
    int m_userGroup = -1;
    xcb_atom_t m_marks[kMarks] = {};  // the selections that mark instances
    xcb_atom_t m_userGroupProperty = XCB_ATOM_NONE;
    xcb_window_t m_window = XCB_WINDOW_NONE;  // owns the mark; goes with the connection
    xcb_atom_t m_mark = XCB_ATOM_NONE;        // the selection owned
};
