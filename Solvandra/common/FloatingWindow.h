#pragma once

#include "platform/ClickRegion.h"
#include "base/Geometry.h"
#include "platform/WindowHandle.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace solvandra {

class ImmediatelyRespondingHostingView;

// Style bits of a window, as the window classes keep them.
struct WindowStyleMask {
    static constexpr std::uint64_t borderless = 0;
    static constexpr std::uint64_t titled = 1 << 0;
    static constexpr std::uint64_t closable = 1 << 1;
    static constexpr std::uint64_t miniaturizable = 1 << 2;
    static constexpr std::uint64_t resizable = 1 << 3;
    static constexpr std::uint64_t fullSizeContentView = 1 << 15;
};

// How a window takes part in desktops and window cycling.
struct WindowCollectionBehavior {
    static constexpr std::uint64_t canJoinAllSpaces = 1 << 0; // on every desktop (sticky)
    static constexpr std::uint64_t managed = 1 << 2;
    static constexpr std::uint64_t transient = 1 << 3;
    static constexpr std::uint64_t participatesInCycle = 1 << 5;
    static constexpr std::uint64_t ignoresCycle = 1 << 6;
    static constexpr std::uint64_t fullScreenAuxiliary = 1 << 8;
    static constexpr std::uint64_t fullScreenNone = 1 << 9;
};

// The base of every window the application shows: frameless, translucent, above ordinary
// windows, on every desktop, without a taskbar entry, and still able to take the keyboard focus.
//
// Levels only order our own windows among themselves: every floating window is kept above
// ordinary windows (stay-on-top), and a window of a higher level is raised again above the lower
// ones whenever one of those is shown or raised. Child windows stay directly above their parent.
class FloatingWindow : public QWidget, public virtual WindowHandle {
public:
    // The level of every floating window; crosshair overlays and the guide panel use level + 1,
    // tooltips and notices level + 2.
    static constexpr int level = 1000;

    // frame: the content rectangle in screen points (origin bottom left of the primary screen).
    explicit FloatingWindow(const Rect& frame);
    // The style mask given here does not survive: setup() replaces it.
    FloatingWindow(const Rect& contentRect, std::uint64_t styleMask);
    ~FloatingWindow() override;

    // Releasing a window writes one "deinit: " line naming its most derived class. Only the
    // deleting side still sees the whole object (a destructor sees its own class alone), so
    // subclasses write no line of their own.
    static void operator delete(FloatingWindow* window, std::destroying_delete_t);

    // A shared window that writes that line when released: std::make_shared frees what it made
    // without a delete, and so without the line.
    template <class Window, class... Args> static std::shared_ptr<Window> make(Args&&... args)
    {
        return std::shared_ptr<Window>(new Window(std::forward<Args>(args)...));
    }

    // Configures the window; the constructor runs it, and running it again restores the
    // configuration. A subclass that adjusts it calls this first.
    virtual void setup();

    virtual bool canBecomeKeyWindow() const { return true; }

    // Hiding the window that has the keyboard focus (closing it, ordering it out) passes the
    // focus on to the topmost remaining window of ours that can take it.
    void setVisible(bool visible) override;

    // Shows the window above the others without giving it the keyboard focus.
    void orderFront();
    // Shows the window above the others and gives it the keyboard focus (when it can take it).
    void makeKeyAndOrderFront();
    // Hides the window; it stays alive for its owner to show again.
    void orderOut();

    // The window's frame in screen points (y up).
    Rect frame() const override;
    void setFrame(const Rect& frame);
    void setFrame(const Rect& frame, bool display) override;
    std::uint32_t windowNumber() const override;
    Size minSize() const override;
    // Off unless a window turns it on; a window that moves itself by hand leaves it off.
    bool isMovableByWindowBackground() const override { return movableByBackground_; }
    void setMovableByWindowBackground(bool movable) override;
    // Moves the window so that its bottom left corner lies at origin (screen points, y up).
    void setFrameOrigin(Point origin);

    int windowLevel() const { return level_; }
    void setWindowLevel(int level);
    std::uint64_t styleMask() const { return styleMask_; }
    void setStyleMask(std::uint64_t mask) { styleMask_ = mask; }
    std::uint64_t collectionBehavior() const { return collectionBehavior_; }
    void setCollectionBehavior(std::uint64_t behavior);
    bool hasShadow() const { return hasShadow_; }
    void setHasShadow(bool shadow) { hasShadow_ = shadow; }
    // An overlay stays out of the window manager's hands: a manager's frame around the window
    // would take the clicks its click region lets through, and would stack and focus it by rules of
    // its own. The application then stacks it and gives it the focus itself (also when it is
    // clicked). A window that passes clicks (a click region, ignoring mouse events) becomes one.
    bool isOverlay() const { return overlay_; }
    void setOverlay(bool overlay);

    // Clicks and hovers pass through the window to what lies below; key presses still reach
    // it while it has the focus. Wins over the click region.
    bool ignoresMouseEvents() const { return ignoresMouseEvents_; }
    void setIgnoresMouseEvents(bool ignores);

    // Which clicks the window takes: the region its content gives, in window points (origin at
    // the top left, y down). The function is asked now and again before every repaint of the
    // window, so a region that follows the content (a ruler turned, a guide dragged, a lens
    // moved) stays in step as long as the content repaints when it moves; the window system is
    // told only when the region changes. Without a function (the default) the window takes every
    // click on its area.
    void setClickRegion(std::function<ClickRegion()> content);
    // The region the window takes clicks in now (none while it ignores mouse events).
    ClickRegion clickRegion() const;

    // How the window's size follows its content view.
    enum class ContentSizing {
        fillsWindow, // the content takes the window's size
        windowFitsContent, // the window is as large as its content, and follows it
    };
    // Puts view into the window as its content: inside a hosting view that fills the window,
    // both without margins. Answers the hosting view (for the focus, swipes, mouse handling).
    ImmediatelyRespondingHostingView* setContentView(QWidget* view, ContentSizing sizing = ContentSizing::fillsWindow);

    // Child windows travel above their parent: raising the parent raises them after it.
    void addChildWindow(FloatingWindow* child);
    void removeChildWindow(FloatingWindow* child);
    FloatingWindow* parentWindow() const { return parent_; }
    std::vector<FloatingWindow*> childWindows() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Called after each step of a drag by the background, with the pointer in global coordinates:
    // a window that must stay somewhere adjusts its position here.
    virtual void didDragByBackground(QPoint) {}
    // The drags of a window movable by its background: presses that no control took.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Brings the window flags in line with the focus and mouse answers above; subclasses whose
    // answers differ call it once they are configured.
    void updateWindowFlags();
    // A panel is only ever shown as another window's child (shown before it is attached, it stays
    // hidden): it keeps that kind while detached, so that attaching never changes the native window.
    void setPanel() { isPanel_ = true; }

private:
    void applyDesktopHints();
    // Tells the window system the click region when it differs from what it was last told.
    void applyClickRegion();
    void bringToTop();
    // Gives the window the focus for the user (see AppActivation::activateWindow).
    void takeFocus();
    // Names the window this one belongs to for the window manager (none: no owner).
    void setTransientFor(FloatingWindow* owner);
    // Raises the window (unless only what belongs above it is to be put back), its child windows,
    // and the windows of higher levels above it.
    void restack(bool includingSelf = true);
    // Puts our windows back in order when a window manager comes or goes.
    static void windowManagerChanged(bool managerRuns);

    int level_ = level;
    std::uint64_t styleMask_ = WindowStyleMask::borderless;
    std::uint64_t collectionBehavior_ = 0;
    bool hasShadow_ = true;
    bool ignoresMouseEvents_ = false;
    bool overlay_ = false;
    bool isPanel_ = false;
    bool hintsAskedAgainOnExpose_ = false;
    // Where the window asked to be as it was shown (or moved to since), until the window manager
    // first places it: one that puts it elsewhere is asked again, once (i3 offsets an undecorated
    // floating window by the title bar and border it would have had).
    std::optional<QPoint> askedPosition_;
    bool movableByBackground_ = false;
    std::optional<QPoint> dragOffset_;
    std::function<ClickRegion()> clickRegionSource_;
    struct AppliedClickRegion {
        WId window;
        double scale;
        ClickRegion region;
    };
    std::optional<AppliedClickRegion> appliedClickRegion_;
    QPointer<FloatingWindow> parent_;
    std::vector<QPointer<FloatingWindow>> children_;
};

} // namespace solvandra
