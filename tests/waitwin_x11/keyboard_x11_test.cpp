#include "app/keyboard.h"

#include <gtest/gtest.h>

#include "xvfb.h"
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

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

// Two programs on one display, each with its own connection, as two started instances are.
// The user's group comes back only when the last of them lets go, however the first one ends.
TEST_F(XkbFixture, TheUsersGroupComesBackOnlyWhenTheLastInstanceLetsGo)
{
    struct Case {
        const char *steps;  // A or B, then + (starts using), - (gives back) or x (killed)
        std::vector<int> groups;  // the locked group after each step
    } cases[] = {
        {"A+ B+ A- B-", {1, 1, 1, 0}},
        {"A+ B+ B- A-", {1, 1, 1, 0}},
        // A killed instance leaves no mark behind that would keep the keyboard Ukrainian.
        {"A+ B+ Ax B-", {1, 1, 1, 0}},
        {"A+ A- B+ B-", {1, 0, 1, 0}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.steps);
        lockGroup(c, 0);
        xcb_connection_t *conn[2] = {xcb_connect(nullptr, nullptr), xcb_connect(nullptr, nullptr)};
        ASSERT_FALSE(xcb_connection_has_error(conn[0]) || xcb_connection_has_error(conn[1]));
        {
            std::unique_ptr<TKeyboardGroupKeeper> keeper[2] = {std::make_unique<TKeyboardGroupKeeper>(conn[0]),
                                                               std::make_unique<TKeyboardGroupKeeper>(conn[1])};
            const QStringList steps = QString::fromLatin1(k.steps).split(u' ');
            ASSERT_EQ(steps.size(), qsizetype(k.groups.size()));
            for (qsizetype i = 0; i < steps.size(); ++i) {
                const int who = steps[i][0] == u'A' ? 0 : 1;
                switch (steps[i][1].toLatin1()) {
                case '+': EXPECT_TRUE(keeper[who]->useUkrainian()); break;
                case '-': EXPECT_TRUE(keeper[who]->giveBack()); break;
                case 'x':
                    keeper[who].reset();
                    xcb_disconnect(std::exchange(conn[who], nullptr));
                    break;
                }
                EXPECT_EQ(lockedGroup(c), k.groups[size_t(i)]) << "after " << steps[i].toStdString();
            }
        }
        for (xcb_connection_t *each : conn)
            if (each)
                xcb_disconnect(each);
    }
}
