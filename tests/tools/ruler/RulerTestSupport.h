#pragma once

// A stand-in for the ruler window as the store sees it: a frame on screen and the mouse-moved flag.
#include "tools/ruler/RulerStore.h"

#include <memory>
#include <vector>

namespace solvandra::test {

class FakeRulerWindow final : public RulerWindowHandle {
public:
    explicit FakeRulerWindow(Rect frame) : frame_(frame) {}

    // A fake window the store holds as its own, as the Ruler tool links a real one.
    static std::shared_ptr<FakeRulerWindow> link(RulerStore& store, Rect frame = {0, 0, 800, 600})
    {
        auto window = std::make_shared<FakeRulerWindow>(frame);
        store.window = window;
        return window;
    }

    std::uint32_t windowNumber() const override { return 77; }
    Rect frame() const override { return frame_; }
    void setFrame(const Rect& newFrame, bool) override
    {
        frame_ = newFrame;
        frames.push_back(newFrame);
    }
    Size minSize() const override { return {}; }
    bool isMovableByWindowBackground() const override { return false; }
    void setMovableByWindowBackground(bool) override {}
    void setAcceptsMouseMovedEvents(bool accepts) override { acceptsMouseMoved = accepts; }

    std::vector<Rect> frames; // every frame set, in order
    bool acceptsMouseMoved = false;

private:
    Rect frame_;
};

} // namespace solvandra::test
