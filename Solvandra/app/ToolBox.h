#pragma once

#include "SolvandraTool/SolvandraTool.h"
#include "SolvandraTool/ToolBoxStore.h"
#include "base/Cancellable.h"

#include <QPointer>
#include <QWindow>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace solvandra {

// The single owner of what the toolbox state describes: it turns the store's open and close
// events into tool instances, makes and closes the palette, shortcut-viewer, preferences and tour
// windows as their flags change, and makes the tool whose window has the keyboard focus active.
class ToolBox {
public:
    using Instances = std::map<ToolType, std::vector<std::unique_ptr<SolvandraTool>>>;

    // Made on first use and kept until the process ends.
    static ToolBox& shared();

    ToolBox();
    ~ToolBox();
    ToolBox(const ToolBox&) = delete;
    ToolBox& operator=(const ToolBox&) = delete;

    ToolBoxStore store;

    QWidget* paletteWindow() const { return paletteWindow_.get(); }
    QWidget* shortcutsWindow() const { return shortcutsWindow_.get(); }
    QWidget* preferencesWindow() const { return preferencesWindow_.get(); }
    QWidget* tourWindow() const { return tourWindow_.get(); }
    // The open instances of each type, oldest first; every type has an entry.
    const Instances& instances() const { return instances_; }

    // Restores the store and follows it from now on; called once at start-up.
    void start();
    // The windows of every instance of a type, instance by instance.
    SolvandraTool::WindowList windows(ToolType type) const;
    void togglePalette();
    // The instance one of whose windows is the given window; none for windows of no tool.
    SolvandraTool* tool(const QWidget* window) const;
    // Resets every instance of the active tool type; nothing without an active tool.
    void resetActiveTool();
    // The subscriptions that make the tool of the focused window active; start() keeps them.
    std::vector<Cancellable> observeWindowFocus();
    std::optional<ToolType> toolType(const QWidget* window) const;
    // Shows the tour, or brings its window to the front when it is shown already.
    void openTour();

private:
    void handleToolEvent(const ToolEventType& event);
    void paletteOpenChanged(bool isOpen);
    void shortcutViewerOpenChanged(bool isOpen);
    void preferencesOpenChanged(bool isOpen);
    void tourOpenChanged(bool isOpen);
    // Ends the launch once the instances have caught up with the store's openings; a tour that
    // waited for that opens now.
    void endLaunchWhenToolsOpened();
    void windowDidResignKey(QWindow* window);
    void windowDidBecomeKey(QWindow* window);
    // The instance owning the native window of one of its windows.
    SolvandraTool* tool(const QWindow* window) const;

    std::unique_ptr<QWidget> paletteWindow_;
    std::unique_ptr<QWidget> shortcutsWindow_;
    std::unique_ptr<QWidget> preferencesWindow_;
    std::unique_ptr<QWidget> tourWindow_;
    std::optional<std::vector<Cancellable>> subscriptions_;
    Instances instances_;
    // The window that had the keyboard focus last, for its resignation when the focus moves.
    QPointer<QWindow> keyWindow_;
    // From start() until the tools of the last session have opened: the tour waits meanwhile,
    // so it opens last and keeps the keyboard.
    bool launching_ = false;
    bool tourWaits_ = false;
    // Handlers queued for a later pass check that the toolbox still exists.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

} // namespace solvandra
