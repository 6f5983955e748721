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
#include <memory>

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

}  // namespace

bool SwitchToUkrainianLayout(xcb_connection_t *c)
{
    if (!c || xcb_connection_has_error(c))
        return false;
    XcbReply<xcb_xkb_use_extension_reply_t> ext(
        xcb_xkb_use_extension_reply(c, xcb_xkb_use_extension(c, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
    if (!ext || !ext->supported)
        return true;  // no keyboard extension: nothing to switch

    const uint32_t which = XCB_XKB_NAME_DETAIL_GROUP_NAMES | XCB_XKB_NAME_DETAIL_SYMBOLS;
    XcbReply<xcb_xkb_get_names_reply_t> names(
        xcb_xkb_get_names_reply(c, xcb_xkb_get_names(c, XCB_XKB_ID_USE_CORE_KBD, which), nullptr));
    if (!names)
        return false;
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

    const int group = UkrainianLayoutGroup(groups, symbols);
    if (group < 0)
        return true;
    xcb_generic_error_t *err = xcb_request_check(
        c, xcb_xkb_latch_lock_state_checked(c, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, uint8_t(group), 0, 0, 0));
    if (err) {
        std::free(err);
        return false;
    }
    xcb_flush(c);
    return true;
}

bool SwitchToUkrainianLayout()
{
    bool ok = true;
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        ok = SwitchToUkrainianLayout(x11->connection());
    QCoreApplication::processEvents();
    return ok;
}
