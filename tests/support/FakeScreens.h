#pragma once

// A screen list of the test's choosing, installed for the lifetime of the fake.
#include "platform/Screens.h"

#include <vector>

namespace solvandra::test {

class FakeScreens {
public:
    explicit FakeScreens(std::vector<ScreenInfo> screens) { Screens::useList(std::move(screens)); }
    ~FakeScreens() { Screens::useList(std::nullopt); }
    FakeScreens(const FakeScreens&) = delete;
    FakeScreens& operator=(const FakeScreens&) = delete;

    void set(std::vector<ScreenInfo> screens) { Screens::useList(std::move(screens)); }

    // A screen with the given y-up frame, scale and points per inch.
    static ScreenInfo screen(Rect frame, double scale = 1, double pointsPerInch = 72, QString name = "Fake")
    {
        return {frame, scale, pointsPerInch, std::move(name)};
    }
};

} // namespace solvandra::test
