#pragma once

#include "common/AttachedWindow.h"

#include <memory>

namespace solvandra {

class FrameInfoView;
class FrameStore;

// The panel that travels above the frame window while the Frame shows its information. Its keys
// work the Frame's shortcuts itself rather than passing them to the frame window.
class FrameInfoWindow final : public AttachedWindow {
public:
    explicit FrameInfoWindow(std::shared_ptr<FrameStore> store);
    ~FrameInfoWindow() override;

    const std::shared_ptr<FrameStore> store;
    FrameInfoView* view() const { return view_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    FrameInfoView* view_;
};

} // namespace solvandra
