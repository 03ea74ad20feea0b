#include "platform/HeldModifiers.h"

#include "support/X11Testing.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace solvandra;

// The palette's "option alone" test needs the lock keys, which Qt's own modifier query leaves out.
TEST(HeldModifiersX11, ReadsHeldKeysAndCapsLockFromTheServer)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    test::XTestInput input;
    EXPECT_FALSE(heldModifiers().alt);

    input.keyDown("LALT");
    HeldModifiers held = heldModifiers();
    EXPECT_TRUE(held.alt);
    EXPECT_FALSE(held.ctrl);
    EXPECT_FALSE(held.super);
    EXPECT_FALSE(held.capsLock);

    input.tap({}, "CAPS");
    input.keyDown("LWIN");
    held = heldModifiers();
    EXPECT_TRUE(held.alt);
    EXPECT_TRUE(held.super);
    EXPECT_TRUE(held.capsLock);

    input.keyUp("LWIN");
    input.tap({}, "CAPS");
    input.keyUp("LALT");
    // A window manager that grabs Super for itself (mutter's overlay key) holds the keyboard's
    // later events back until it lets them go: the releases arrive in its own time.
    EXPECT_TRUE(test::runUntil([&] {
        held = heldModifiers();
        return !held.alt && !held.super && !held.capsLock;
    })) << "alt "
        << held.alt << ", super " << held.super << ", caps lock " << held.capsLock;
}
