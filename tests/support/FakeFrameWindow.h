#pragma once

// A frame window the Frame's store can hold without a window system: it records what the store
// does to it and, like the real window, writes the store's frame on every resize.
#include "tools/frame/FrameStore.h"

#include <optional>
#include <vector>

namespace solvandra::test {

class FakeFrameWindow final : public FrameWindowHandle {
public:
    struct Change {
        Rect frame;
        bool animated;
        bool operator==(const Change&) const = default;
    };

    explicit FakeFrameWindow(FrameStore* store = nullptr, Rect frame = Rect(100, 100, 400, 300))
        : store_(store), frame_(frame)
    {
    }

    Rect windowFrame() const override { return frame_; }
    void setWindowFrame(const Rect& frame, bool animated) override
    {
        const bool resized = frame.size != frame_.size;
        frame_ = frame;
        changes.push_back({frame, animated});
        if (resized && store_)
            store_->frame = frame;
    }
    Rect frame() const override { return frame_; }
    void setFrame(const Rect& frame, bool) override { setWindowFrame(frame, false); }
    Size minSize() const override { return {}; }
    bool isMovableByWindowBackground() const override { return !locked; }
    void setMovableByWindowBackground(bool) override {}
    std::optional<Size> aspectRatio() const override { return ratio; }
    void setAspectRatio(std::optional<Size> value) override { ratio = value; }
    std::optional<ScreenInfo> screen() const override { return onScreen; }
    std::uint32_t windowNumber() const override { return number; }
    QWidget* panelOwner() override { return nullptr; }
    void setLocked(bool value) override
    {
        locked = value;
        locks.push_back(value);
    }
    bool isLocked() const override { return locked; }

    std::optional<Size> ratio;
    std::vector<Change> changes; // every frame set, in order
    std::optional<ScreenInfo> onScreen = ScreenInfo{Rect(0, 0, 1280, 800), 1, 72, "Fake"};
    std::uint32_t number = 77;
    bool locked = false;
    std::vector<bool> locks; // every lock (true) and unlock (false), in order

private:
    FrameStore* store_;
    Rect frame_;
};

} // namespace solvandra::test
