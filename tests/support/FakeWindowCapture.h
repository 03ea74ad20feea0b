#pragma once

// A capture back end that composes synthetic windows, installed for the lifetime of the fake.
#include "platform/WindowCapture.h"

#include <QColor>
#include <QByteArray>
#include <QImage>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace solvandra::test {

class FakeWindowCapture final : public WindowCapture {
public:
    struct Window {
        std::uint32_t id = 0;
        Rect frame; // capture coordinates, points (y down from the primary screen's top)
        QImage contents; // drawn scaled into the frame; may have alpha
        bool visible = true;
    };

    struct Request {
        Rect rect;
        std::uint32_t windowId;
        double scale;
        std::uint32_t windowOptions;
        std::uint32_t imageOptions;
    };

    FakeWindowCapture() { WindowCapture::setShared(this); }
    ~FakeWindowCapture() override { WindowCapture::setShared(nullptr); }
    FakeWindowCapture(const FakeWindowCapture&) = delete;
    FakeWindowCapture& operator=(const FakeWindowCapture&) = delete;

    // Adds a window on top of the stack.
    void addWindow(std::uint32_t id, Rect frame, QImage contents);
    void addWindow(std::uint32_t id, Rect frame, QColor fill);
    void removeWindow(std::uint32_t id);

    QImage capture(const Rect& rect, std::uint32_t windowId, double scale, std::uint32_t windowOptions,
                   std::uint32_t imageOptions) override;
    bool isAvailable() override { return available; }
    // With tellsChanges, changed means that anything about the windows or the desktop differs
    // from the stamp's moment (a window's contents count as changed once written to; the area
    // asked about is not looked at); without, like a back end that cannot tell, always changed.
    std::uint64_t changeStamp() override;
    bool changedSince(std::uint64_t stamp, const Rect& rect, std::uint32_t windowId, double scale) override;
    // With tellsChanges, the watchers hear of every window added or removed and of every
    // announceChange() (a test that writes to the windows says so); without, nothing is watched.
    Cancellable watchChanges(std::function<void()> fn) override;
    void announceChange();

    QColor background = Qt::black; // the desktop below every window; transparent: nothing readable there
    bool available = true;
    bool tellsChanges = false;
    std::vector<Window> windows; // bottom to top
    std::vector<Request> requests;

private:
    QByteArray state() const;
    std::map<std::uint64_t, QByteArray> stamps_;
    std::map<std::uint64_t, std::function<void()>> watchers_;
    std::uint64_t nextWatcher_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true); // for cancellables that outlive the fake
};

} // namespace solvandra::test
