#include "app/keyboard.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>

namespace {

// The locked group of the core keyboard, -1 when it cannot be read.
int lockedGroup(xcb_connection_t *c)
{
    xcb_xkb_get_state_reply_t *r = xcb_xkb_get_state_reply(c, xcb_xkb_get_state(c, XCB_XKB_ID_USE_CORE_KBD), nullptr);
    if (!r)
        return -1;
    const int g = r->lockedGroup;
    std::free(r);
    return g;
}

void lockGroup(xcb_connection_t *c, int group)
{
    std::free(xcb_request_check(
        c, xcb_xkb_latch_lock_state_checked(c, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, uint8_t(group), 0, 0, 0)));
}

bool setLayouts(const char *layouts)
{
    return QProcess::execute(QStringLiteral("setxkbmap"),
                             {QStringLiteral("-layout"), QString::fromLatin1(layouts)}) == 0;
}

}  // namespace

// Needs an X server (the test script starts Xvfb) and setxkbmap to give it layouts.
TEST(KeyboardLayout, SwitchesToTheUkrainianGroupWhereThereIsOne)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QStandardPaths::findExecutable(QStringLiteral("setxkbmap")).isEmpty())
        GTEST_SKIP() << "no X display or no setxkbmap";
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    xcb_xkb_use_extension_reply_t *ext =
        xcb_xkb_use_extension_reply(c, xcb_xkb_use_extension(c, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr);
    std::free(ext);

    ASSERT_TRUE(setLayouts("us,ua"));
    lockGroup(c, 0);
    ASSERT_EQ(lockedGroup(c), 0);
    EXPECT_TRUE(SwitchToUkrainianLayout(c));
    EXPECT_EQ(lockedGroup(c), 1);

    // Without a Ukrainian layout nothing changes, and nothing is reported.
    ASSERT_TRUE(setLayouts("us,de"));
    lockGroup(c, 0);
    EXPECT_TRUE(SwitchToUkrainianLayout(c));
    EXPECT_EQ(lockedGroup(c), 0);

    setLayouts("us");
    lockGroup(c, 0);
    xcb_disconnect(c);
}
