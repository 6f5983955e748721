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
    const int now = lockedGroup(m_c);
    if (now < 0)
        return false;
    if (now == group)
        return true;  // already Ukrainian: nothing to give back
    if (!lockGroup(m_c, group))
        return false;
    m_userGroup = now;
    return true;
}

bool TKeyboardGroupKeeper::giveBack()
{
    if (m_userGroup < 0 || !usable(m_c))
        return m_userGroup < 0;
    const int group = std::exchange(m_userGroup, -1);
    return lockGroup(m_c, group);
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
