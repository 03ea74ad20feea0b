#pragma once

// Records the input shapes the application asks for, installed for the lifetime of the fake.
#include "platform/InputShape.h"

#include <QPoint>

#include <map>
#include <optional>
#include <vector>

namespace solvandra::test {

class FakeInputShape final : public InputShape {
public:
    FakeInputShape() { InputShape::setShared(this); }
    ~FakeInputShape() override { InputShape::setShared(nullptr); }
    FakeInputShape(const FakeInputShape&) = delete;
    FakeInputShape& operator=(const FakeInputShape&) = delete;

    bool takeClicksIn(WId window, const std::vector<QRect>& deviceRects) override
    {
        ++requests;
        shapes[window] = deviceRects;
        return true;
    }
    bool takeAllClicks(WId window) override
    {
        ++requests;
        shapes.erase(window);
        return true;
    }

    // Whether a click at this device pixel of the window reaches it: everywhere until the
    // window is given rectangles.
    bool takesClickAt(WId window, QPoint pixel) const
    {
        auto it = shapes.find(window);
        if (it == shapes.end())
            return true;
        for (const QRect& rect : it->second) {
            if (rect.contains(pixel))
                return true;
        }
        return false;
    }
    bool takesAllClicks(WId window) const { return !shapes.count(window); }
    bool takesNoClick(WId window) const
    {
        auto it = shapes.find(window);
        return it != shapes.end() && it->second.empty();
    }

    std::map<WId, std::vector<QRect>> shapes; // the windows given rectangles, by native window
    int requests = 0;
};

} // namespace solvandra::test
