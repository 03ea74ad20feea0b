#pragma once

// The desk a Lens test works on: its own settings file, one 1280 x 800 screen, a pointer the test
// moves, synthetic windows to capture, a recording clipboard, and notices switched on.
#include "support/FakeDesktopServices.h"
#include "support/FakePointerSource.h"
#include "support/FakeScreens.h"
#include "support/FakeWindowCapture.h"
#include "support/FakeWindowHandle.h"
#include "support/NoticeTesting.h"
#include "support/TestSettings.h"

#include <memory>

namespace solvandra::test {

struct LensDesk {
    static constexpr double screenHeight = 800;

    ScopedSettings settings;
    FakeScreens screens{{FakeScreens::screen(Rect(0, 0, 1280, screenHeight))}};
    FakePointerSource pointer;
    FakeWindowCapture capture;
    FakePasteboard pasteboard;
    SharedSettings notices{true};

    LensDesk() { pointer.location = {640, 400}; }

    // A window of one colour, given in screen points (y up), to capture.
    void addWindow(std::uint32_t id, Rect frame, QColor fill)
    {
        capture.addWindow(id, Rect(frame.minX(), screenHeight - frame.maxY(), frame.width(), frame.height()), fill);
    }

    // The lens window: white, on top of every other window, as the store sees it.
    std::shared_ptr<FakeWindowHandle> lensWindow(Rect frame = Rect(100, 100, 400, 300))
    {
        auto handle = std::make_shared<FakeWindowHandle>(77, frame);
        addWindow(77, frame, Qt::white);
        return handle;
    }
};

} // namespace solvandra::test
