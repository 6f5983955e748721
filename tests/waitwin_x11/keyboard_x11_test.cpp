#include "app/keyboard.h"

#include <gtest/gtest.h>

#include "xvfb.h"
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
    return xtest::RunProgram({"setxkbmap", "-layout", layouts}) == 0;
}

// The locked group, read over a connection of its own (inside a death test's child).
int lockedGroupNow()
{
    xcb_connection_t *own = xcb_connect(nullptr, nullptr);
    std::free(xcb_xkb_use_extension_reply(
        own, xcb_xkb_use_extension(own, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
    const int g = lockedGroup(own);
    xcb_disconnect(own);
    return g;
}

}  // namespace

// The X server is this program's private Xvfb; setxkbmap gives it layouts.
TEST(KeyboardLayout, SwitchesToTheUkrainianGroupWhereThereIsOne)
{
    if (QStandardPaths::findExecutable(QStringLiteral("setxkbmap")).isEmpty())
        GTEST_SKIP() << "no setxkbmap";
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

namespace {

struct XkbFixture : ::testing::Test {
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("setxkbmap")).isEmpty())
            GTEST_SKIP() << "no setxkbmap";
        c = xcb_connect(nullptr, nullptr);
        ASSERT_FALSE(xcb_connection_has_error(c));
        std::free(xcb_xkb_use_extension_reply(
            c, xcb_xkb_use_extension(c, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
        ASSERT_TRUE(setLayouts("us,ua"));
    }
    void TearDown() override
    {
        if (!c)
            return;
        setLayouts("us");
        lockGroup(c, 0);
        xcb_disconnect(c);
    }
    xcb_connection_t *c = nullptr;
};

}  // namespace

TEST_F(XkbFixture, TheUsersGroupComesBack)
{
    struct Case {
        int userGroup;
        bool switches;
    } cases[] = {{0, true}, {1, false}};  // the user already types Ukrainian: nothing to give back
    for (const Case &k : cases) {
        SCOPED_TRACE(k.userGroup);
        lockGroup(c, k.userGroup);
        TKeyboardGroupKeeper keeper(c);
        EXPECT_TRUE(keeper.useUkrainian());
        EXPECT_EQ(lockedGroup(c), 1);
        EXPECT_EQ(keeper.holdsUserGroup(), k.switches);
        EXPECT_TRUE(keeper.giveBack());
        EXPECT_EQ(lockedGroup(c), k.userGroup);
        EXPECT_FALSE(keeper.holdsUserGroup());
    }
}

// The program switches, then ends; the session's group afterwards is the user's.
TEST_F(XkbFixture, TheProgramGivesTheGroupBackHoweverItEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    lockGroup(c, 0);
    EXPECT_EXIT(
        {
            UseUkrainianGroupForThisRun();
            std::exit(lockedGroupNow() == 1 ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(lockedGroup(c), 0) << "after exit()";
    EXPECT_DEATH(
        {
            UseUkrainianGroupForThisRun();
            if (lockedGroupNow() == 1)
                std::terminate();
        },
        "");
    EXPECT_EQ(lockedGroup(c), 0) << "after std::terminate";
}
