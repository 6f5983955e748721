#include "app/keyboard.h"

#include "core/startrules.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QStringList>

// xkb.h names a field "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <exception>
#include <memory>
#include <utility>

namespace {

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <class T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

QString atomName(xcb_connection_t *c, xcb_atom_t atom)
{
    if (atom == XCB_ATOM_NONE)
        return {};
    XcbReply<xcb_get_atom_name_reply_t> r(xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr));
    if (!r)
        return {};
    return QString::fromUtf8(xcb_get_atom_name_name(r.get()), xcb_get_atom_name_name_length(r.get()));
}

bool useXkb(xcb_connection_t *c)
{
    XcbReply<xcb_xkb_use_extension_reply_t> ext(
        xcb_xkb_use_extension_reply(c, xcb_xkb_use_extension(c, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
    return ext && ext->supported;
}

// The Ukrainian group of the layouts, -1 when there is none, -2 when it cannot be read.
int ukrainianGroup(xcb_connection_t *c)
{
    const uint32_t which = XCB_XKB_NAME_DETAIL_GROUP_NAMES | XCB_XKB_NAME_DETAIL_SYMBOLS;
    XcbReply<xcb_xkb_get_names_reply_t> names(
        xcb_xkb_get_names_reply(c, xcb_xkb_get_names(c, XCB_XKB_ID_USE_CORE_KBD, which), nullptr));
    if (!names)
        return -2;
    xcb_xkb_get_names_value_list_t list{};
    xcb_xkb_get_names_value_list_unpack(xcb_xkb_get_names_value_list(names.get()), names->nTypes,
                                        names->indicators, names->virtualMods, names->groupNames,
                                        names->nKeys, names->nKeyAliases, names->nRadioGroups,
                                        names->which, &list);
    QStringList groups;
    const int groupCount = std::popcount(unsigned(names->groupNames));
    for (int i = 0; i < groupCount && list.groups; ++i)
        groups << atomName(c, list.groups[i]);
    const QString symbols = (names->which & XCB_XKB_NAME_DETAIL_SYMBOLS) ? atomName(c, list.symbolsName) : QString();
    return UkrainianLayoutGroup(groups, symbols);
}

// The group locked now, -1 when it cannot be read.
int lockedGroup(xcb_connection_t *c)
{
    XcbReply<xcb_xkb_get_state_reply_t> state(
        xcb_xkb_get_state_reply(c, xcb_xkb_get_state(c, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    return state ? int(state->lockedGroup) : -1;
}

bool lockGroup(xcb_connection_t *c, int group)
{
    xcb_generic_error_t *err = xcb_request_check(
        c, xcb_xkb_latch_lock_state_checked(c, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, uint8_t(group), 0, 0, 0));
    if (err) {
        std::free(err);
        return false;
    }
    xcb_flush(c);
    return true;
}

bool usable(xcb_connection_t *c) { return c && !xcb_connection_has_error(c); }

// The marks of the instances that use the Ukrainian group: selections of these names, one per
// instance, and the property of the owner's window that holds the user's group.
const char *const kMarkName = "_TERSA_KEYBOARD_GROUP_%1";
const char *const kUserGroupProperty = "_TERSA_USER_GROUP";

// Looking at the marks and changing them is one step for the server: two instances starting
// or ending at the same moment see each other's marks.
class TServerGrab {
public:
    explicit TServerGrab(xcb_connection_t *c) : m_c(c) { xcb_grab_server(c); }
    ~TServerGrab()
    {
        xcb_ungrab_server(m_c);
        xcb_flush(m_c);
    }
    TServerGrab(const TServerGrab &) = delete;
    TServerGrab &operator=(const TServerGrab &) = delete;

private:
    xcb_connection_t *m_c;
};

// The program's keeper, over a connection of its own: it must still reach the server after
// Qt's connection has closed (static destructors, std::terminate).
class TProgramKeyboard {
public:
    static TProgramKeyboard &instance()
    {
        static TProgramKeyboard k;
        return k;
    }
    bool use()
    {
        return usable(m_conn) && m_keeper.useUkrainian();
    }
    void giveBack()
    {
        if (usable(m_conn))
            m_keeper.giveBack();
    }

private:
    TProgramKeyboard() : m_conn(xcb_connect(nullptr, nullptr)), m_keeper(m_conn)
    {
        s_previousTerminate = std::set_terminate([] {
            instance().giveBack();
            if (s_previousTerminate)
                s_previousTerminate();
            std::abort();
        });
    }
    ~TProgramKeyboard()
    {
        giveBack();
        xcb_disconnect(m_conn);
    }
    static inline std::terminate_handler s_previousTerminate = nullptr;
    xcb_connection_t *m_conn;
    TKeyboardGroupKeeper m_keeper;
};

}  // namespace

struct TKeyboardGroupKeeper::Others {
    xcb_window_t owners[kMarks];  // of each mark; XCB_WINDOW_NONE: free
    bool any = false;             // another instance owns one
    int userGroup = -1;           // the user's group on the first of them that has one
};

// The owner of each mark (XCB_WINDOW_NONE: free); false when the server does not answer.
bool TKeyboardGroupKeeper::readOwners(xcb_window_t owners[kMarks])
{
    if (m_userGroupProperty == XCB_ATOM_NONE) {
        // All names at once: one round trip.
        xcb_intern_atom_cookie_t asked[kMarks + 1];
        for (int i = 0; i <= kMarks; ++i) {
            const QByteArray name = i < kMarks ? QString::fromLatin1(kMarkName).arg(i).toLatin1() : QByteArray(kUserGroupProperty);
            asked[i] = xcb_intern_atom(m_c, 0, uint16_t(name.size()), name.constData());
        }
        for (int i = 0; i <= kMarks; ++i) {
            XcbReply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(m_c, asked[i], nullptr));
            (i < kMarks ? m_marks[i] : m_userGroupProperty) = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        if (m_userGroupProperty == XCB_ATOM_NONE || std::count(m_marks, m_marks + kMarks, XCB_ATOM_NONE))
            return false;
    }
    xcb_get_selection_owner_cookie_t asked[kMarks];
    for (int i = 0; i < kMarks; ++i)
        asked[i] = xcb_get_selection_owner(m_c, m_marks[i]);
    bool answered = true;
    for (int i = 0; i < kMarks; ++i) {
        XcbReply<xcb_get_selection_owner_reply_t> r(xcb_get_selection_owner_reply(m_c, asked[i], nullptr));
        answered = answered && r;
        owners[i] = r ? r->owner : xcb_window_t(XCB_WINDOW_NONE);
    }
    return answered;
}

bool TKeyboardGroupKeeper::findOthers(Others &o)
{
    if (!readOwners(o.owners))
        return false;
    for (const xcb_window_t owner : o.owners) {
        if (owner == XCB_WINDOW_NONE || owner == m_window)
            continue;
        o.any = true;
        if (o.userGroup >= 0)
            continue;
        XcbReply<xcb_get_property_reply_t> value(xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, owner, m_userGroupProperty, XCB_ATOM_INTEGER, 0, 1), nullptr));
        if (value && value->format == 32 && xcb_get_property_value_length(value.get()) == 4)
            o.userGroup = *static_cast<const int32_t *>(xcb_get_property_value(value.get()));
    }
    return true;
}

// Takes a free mark, with the user's group on its window. Without a free one this instance is
// not seen by the others: one of them that ends may give the user's group back under it.
void TKeyboardGroupKeeper::mark(const Others &others)
{
    if (m_window == XCB_WINDOW_NONE) {
        m_window = xcb_generate_id(m_c);
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        xcb_create_window(m_c, 0, m_window, screen->root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    if (m_userGroup >= 0) {
        const int32_t value = m_userGroup;
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, m_userGroupProperty, XCB_ATOM_INTEGER, 32, 1, &value);
    } else {
        xcb_delete_property(m_c, m_window, m_userGroupProperty);
    }
    for (int i = 0; i < kMarks && m_mark == XCB_ATOM_NONE; ++i) {
        if (others.owners[i] == XCB_WINDOW_NONE) {
            xcb_set_selection_owner(m_c, m_window, m_marks[i], XCB_CURRENT_TIME);
            m_mark = m_marks[i];
        }
    }
}

void TKeyboardGroupKeeper::unmark()
{
    if (m_mark != XCB_ATOM_NONE)
        xcb_set_selection_owner(m_c, XCB_WINDOW_NONE, std::exchange(m_mark, XCB_ATOM_NONE), XCB_CURRENT_TIME);
}

bool TKeyboardGroupKeeper::useUkrainian()
{
    if (!usable(m_c))
        return false;
    if (!useXkb(m_c))
        return true;  // no keyboard extension: nothing to switch
    const int group = ukrainianGroup(m_c);
    if (group == -2)
        return false;
    if (group < 0)
        return true;
    TServerGrab grab(m_c);
    const int now = lockedGroup(m_c);
    Others others;
    if (now < 0 || !findOthers(others))
        return false;
    if (now != group) {
        if (!lockGroup(m_c, group))
            return false;
        m_userGroup = now;
    } else if (m_userGroup < 0) {
        // Already Ukrainian: the user's group is the one another instance switched away from,
        // if any; otherwise the user types Ukrainian and there is nothing to give back.
        m_userGroup = others.userGroup;
    }
    mark(others);
    return true;
}

bool TKeyboardGroupKeeper::giveBack()
{
    if (!usable(m_c))
        return m_userGroup < 0;
    TServerGrab grab(m_c);
    unmark();
    const int group = std::exchange(m_userGroup, -1);
    if (group < 0)
        return true;
    Others others;
    if (!findOthers(others))
        return false;
    // Another instance still uses the Ukrainian group: it gives the user's group back itself.
    return others.any || lockGroup(m_c, group);
}

bool SwitchToUkrainianLayout(xcb_connection_t *c)
{
    if (!usable(c))
        return false;
    if (!useXkb(c))
        return true;
    const int group = ukrainianGroup(c);
    if (group == -2)
        return false;
    return group < 0 || lockGroup(c, group);
}

bool UseUkrainianGroupForThisRun() { return TProgramKeyboard::instance().use(); }

bool SwitchToUkrainianLayout()
{
    bool ok = true;
    if (qGuiApp && qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        ok = UseUkrainianGroupForThisRun();
        // From now on the group follows the keyboard: the user's own while another program
        // has it, ours again when the user comes back.
        static bool following = false;
        if (!following) {
            following = true;
            QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, qGuiApp,
                             [](Qt::ApplicationState state) {
                                 if (state == Qt::ApplicationActive)
                                     TProgramKeyboard::instance().use();
                                 else if (state == Qt::ApplicationInactive)
                                     TProgramKeyboard::instance().giveBack();
                             });
        }
    }
    QCoreApplication::processEvents();
    return ok;
}
