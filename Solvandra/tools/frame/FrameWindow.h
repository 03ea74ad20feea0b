#pragma once

#include "common/FloatingWindow.h"
#include "tools/frame/FrameWindowHandle.h"
#include "touchbar/TouchBarProvider.h"

#include <QPointer>

#include <memory>
#include <optional>

class QVariantAnimation;

namespace solvandra {

class FrameStore;
class FrameView;

// The frame on screen: borderless and clear, moved by dragging anywhere inside it and resized by
// dragging its edges and corners (the window draws its own grips, so it needs no window manager).
// A resize, never a move alone, writes the store's frame. Keys go through the Frame's shortcut
// table; becoming the key window ends any dialog state left behind. While a recording runs the
// window is locked; closing it finishes the recording.
class FrameWindow final : public FloatingWindow, public FrameWindowHandle, public TouchBarProvider {
public:
    // How far inside the window's edges a press grabs an edge rather than moves the window.
    static constexpr int gripWidth = 6;
    // How long an animated frame change takes.
    static constexpr int animationMilliseconds = 180;

    // Edges a grip resizes; a corner grip has two.
    enum Edge { none = 0, left = 1, right = 2, top = 4, bottom = 8 };

    FrameWindow(std::shared_ptr<FrameStore> store, const Rect& frame);
    ~FrameWindow() override;

    const std::shared_ptr<FrameStore> store;
    FrameView* view() const { return view_; }

    // FrameWindowHandle
    Rect windowFrame() const override;
    void setWindowFrame(const Rect& frame, bool animated) override;
    std::optional<Size> aspectRatio() const override { return aspectRatio_; }
    void setAspectRatio(std::optional<Size> ratio) override { aspectRatio_ = ratio; }
    std::optional<ScreenInfo> screen() const override;
    QWidget* panelOwner() override { return this; }
    void setLocked(bool locked) override;
    bool isLocked() const override { return locked_; }

    // Clicks pass through the frame while the application is not active, and while locked.
    void setApplicationActive(bool active);

    // The identifier of the window's one bar item.
    static const QString& touchBarItem();
    // The mode, the steppers, the snapshot button and the record toggle, as one item on the
    // window's store and the shared recorder.
    std::shared_ptr<TouchBar> makeTouchBar() override;
    std::shared_ptr<TouchBarItem> makeItemForIdentifier(TouchBar& bar, const QString& identifier) override;

    // The edges a press at this window point (y down) grabs.
    int edgesAt(QPoint point) const;
    // The window's rectangle (Qt global coordinates) after dragging the grabbed edges of `start`
    // by `delta`: no side below the minimum frame size, the aspect ratio kept when one is set.
    static QRect resized(const QRect& start, int edges, QPoint delta, std::optional<Size> aspectRatio);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void stopAnimation();
    void updateMouseHandling();

    FrameView* view_;
    std::optional<Size> aspectRatio_;
    QPointer<QVariantAnimation> animation_;
    std::optional<Rect> animationTarget_;
    struct Grab {
        int edges;
        QPoint pressed; // global
        QRect start; // geometry when pressed
    };
    std::optional<Grab> grab_;
    bool locked_ = false;
    bool applicationActive_ = true;
};

} // namespace solvandra
