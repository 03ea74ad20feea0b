#pragma once

// A window a store can hold without a window system: it records what the store does to it.
#include "platform/WindowHandle.h"

#include <vector>

namespace solvandra::test {

class FakeWindowHandle final : public WindowHandle {
public:
    explicit FakeWindowHandle(std::uint32_t number = 77, Rect frame = Rect(100, 100, 400, 300))
        : number_(number), frame_(frame)
    {
    }

    std::uint32_t windowNumber() const override { return number_; }
    Rect frame() const override { return frame_; }
    void setFrame(const Rect& frame, bool display) override
    {
        frame_ = frame;
        frames.push_back(frame);
        displayed = displayed || display;
    }
    Size minSize() const override { return minimum; }
    bool isMovableByWindowBackground() const override { return movable; }
    void setMovableByWindowBackground(bool value) override { movable = value; }

    Size minimum{256, 256};
    bool movable = true;
    bool displayed = false;
    std::vector<Rect> frames; // every frame set, in order

private:
    std::uint32_t number_;
    Rect frame_;
};

} // namespace solvandra::test
