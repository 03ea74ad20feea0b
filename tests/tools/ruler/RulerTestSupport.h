#pragma once

// A stand-in for the ruler window as the store sees it: a frame on screen and the mouse-moved flag.
#include "tools/ruler/RulerStore.h"

#include <vector>

namespace solvandra::test {

class FakeRulerWindow final : public RulerStore::Window {
public:
    explicit FakeRulerWindow(RulerStore& store, Rect frame = {0, 0, 800, 600}) : frame(frame), store_(store)
    {
        store.window = this;
    }
    ~FakeRulerWindow() override
    {
        if (store_.window == this)
            store_.window = nullptr;
    }

    Rect windowFrame() const override { return frame; }
    void setWindowFrame(const Rect& newFrame) override
    {
        frame = newFrame;
        frames.push_back(newFrame);
    }
    void setAcceptsMouseMovedEvents(bool accepts) override { acceptsMouseMoved = accepts; }

    Rect frame;
    std::vector<Rect> frames; // every frame set, in order
    bool acceptsMouseMoved = false;

private:
    RulerStore& store_;
};

} // namespace solvandra::test
