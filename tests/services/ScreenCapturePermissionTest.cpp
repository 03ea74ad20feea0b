/*
 * Checks the decision isGranted makes from a window list, our own process id and a lookup of
 * running applications. Only a named window of another running application that is not the Dock
 * proves the permission.
 */
#include "services/ScreenCapturePermission.h"

#include <gtest/gtest.h>

#include <map>

using namespace solvandra;
using Window = ScreenCapturePermission::WindowDescription;
using App = ScreenCapturePermission::RunningApplication;

namespace {

constexpr std::int32_t self = 100;

// Running applications: 200 the Dock, 300 an editor, 400 one whose executable is unknown.
std::optional<App> running(std::int32_t pid)
{
    static const std::map<std::int32_t, App> apps{
        {self, {"/Applications/Solvandra.app/Contents/MacOS/Solvandra"}},
        {200, {"/System/Library/CoreServices/Dock.app/Contents/MacOS/Dock"}},
        {300, {"/usr/bin/editor"}},
        {400, {std::nullopt}},
    };
    const auto it = apps.find(pid);
    // An unknown id gives no application, so that window's owner counts as not running.
    return it == apps.end() ? std::nullopt : std::optional<App>(it->second);
}

bool granted(std::optional<std::vector<Window>> windows)
{
    return ScreenCapturePermission::isGranted(windows, self, running);
}

} // namespace

TEST(ScreenCapturePermission, ANamedWindowOfAnotherApplicationOtherThanTheDockProvesThePermission)
{
    EXPECT_FALSE(granted(std::nullopt));
    EXPECT_FALSE(granted(std::vector<Window>{}));
    EXPECT_FALSE(granted(std::vector<Window>{{200, "Dock"}})); // the Dock alone
    EXPECT_FALSE(granted(std::vector<Window>{{self, "Lens"}})); // our own
    EXPECT_FALSE(granted(std::vector<Window>{{300, std::nullopt}})); // unnamed
    EXPECT_FALSE(granted(std::vector<Window>{{999, "Gone"}})); // not running
    EXPECT_FALSE(granted(std::vector<Window>{{std::nullopt, "No owner"}}));
    // An owner id too large for the 32-bit process ids of the lookup is refused.
    EXPECT_FALSE(granted(std::vector<Window>{{std::int64_t(1) << 40, "Huge pid"}}));
    EXPECT_TRUE(granted(std::vector<Window>{{300, "Untitled"}}));
    // Only a missing name disqualifies: an empty one counts, and an application whose executable
    // is unknown is not taken for the Dock.
    EXPECT_TRUE(granted(std::vector<Window>{{400, ""}})); // no executable known: counts
    EXPECT_TRUE(granted(std::vector<Window>{{200, "Dock"}, {self, "Lens"}, {300, "Untitled"}}));
}
