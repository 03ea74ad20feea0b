#include "platform/HeldModifiers.h"

#include <QGuiApplication>
#include <QProcess>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

bool xdotool(const QStringList& arguments) { return QProcess::execute("xdotool", arguments) == 0; }

} // namespace

// The palette's "option alone" test needs the lock keys, which Qt's own modifier query leaves out.
TEST(HeldModifiersX11, ReadsHeldKeysAndCapsLockFromTheServer)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    EXPECT_FALSE(heldModifiers().alt);

    ASSERT_TRUE(xdotool({"keydown", "alt"}));
    HeldModifiers held = heldModifiers();
    EXPECT_TRUE(held.alt);
    EXPECT_FALSE(held.ctrl);
    EXPECT_FALSE(held.capsLock);

    ASSERT_TRUE(xdotool({"key", "Caps_Lock"}));
    held = heldModifiers();
    EXPECT_TRUE(held.alt);
    EXPECT_TRUE(held.capsLock);

    ASSERT_TRUE(xdotool({"key", "Caps_Lock"}));
    ASSERT_TRUE(xdotool({"keyup", "alt"}));
    held = heldModifiers();
    EXPECT_FALSE(held.alt);
    EXPECT_FALSE(held.capsLock);
}
