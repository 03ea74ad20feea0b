#include "app/ToolBox.h"

#include "tools/ToolClasses.h"
#include "common/FloatingWindow.h"
#include "common/Notifier.h"
#include "app/PaletteWindow.h"
#include "common/PreferencesStore.h"
#include "platform/AppActivation.h"
#include "base/MainQueue.h"
#include "platform/WindowSystem.h"
#include "preferences/PreferencesWindow.h"
#include "preferences/TourWindow.h"
#include "services/AppInfo.h"
#include "shortcuts/ShortcutViewerStore.h"
#include "shortcuts/ShortcutsWindow.h"

#include <QGuiApplication>
#include <QWidget>

#include <iostream>
#include <utility>

namespace solvandra {

namespace {

// Without a compositing manager the translucent full-screen overlays are drawn opaque and hide the
// screen while they are open: said once a launch, when the first of them opens.
void warnIfOverlaysHideTheScreen(ToolType type)
{
    static bool said = false;
    const bool fullScreen =
        type == ToolType::ruler || type == ToolType::crosshair || type == ToolType::guide || type == ToolType::frame;
    if (said || !fullScreen || windowsystem::compositingManagerRuns())
        return;
    said = true;
    std::cerr << "No compositing manager runs on this display: the Ruler, Crosshair, Guide and Frame hide the "
                 "screen while they are open. Start one (picom, xcompmgr) or turn on the desktop's compositing."
              << std::endl;
    Notifier::shared().show(
        6,
        Notifier::iconNotice("warning",
                             Notifier::labelledValue("No compositing manager:", "overlays hide the screen")));
}

// Shows a window the toolbox just made and gives it the keyboard focus.
void makeKeyAndOrderFront(QWidget* window)
{
    if (auto* floating = dynamic_cast<FloatingWindow*>(window)) {
        floating->makeKeyAndOrderFront();
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

ToolBox& ToolBox::shared()
{
    // Never freed: its windows must not outlive the application object at exit.
    static ToolBox* toolBox = new ToolBox();
    return *toolBox;
}

ToolBox::ToolBox()
{
    for (auto type : allCases<ToolType>())
        instances_[type];
    store.resetToolSettings = [](ToolType type) { toolClasses().at(type).resetSettings(); };
}

ToolBox::~ToolBox()
{
    // Nothing may reach the handlers while the instances and windows go.
    subscriptions_.reset();
}

void ToolBox::start()
{
    launching_ = true;
    store.restore();
    std::vector<Cancellable> subscriptions;
    std::weak_ptr<int> alive = lifetime_;
    const auto flag = [&](Published<bool>& published, void (ToolBox::*handler)(bool)) {
        subscriptions.push_back(
            published.publisher().receiveOnMain().removeDuplicates().sink([this, alive, handler](bool value) {
                if (alive.lock())
                    (this->*handler)(value);
            }));
    };
    flag(store.isPaletteOpen, &ToolBox::paletteOpenChanged);
    flag(store.isShortcutViewerOpen, &ToolBox::shortcutViewerOpenChanged);
    flag(store.isPreferencesOpen, &ToolBox::preferencesOpenChanged);
    flag(store.isTourOpen, &ToolBox::tourOpenChanged);
    subscriptions.push_back(store.toolEvent.publisher().receiveOnMain().sink([this, alive](const ToolEventType& event) {
        if (alive.lock())
            handleToolEvent(event);
    }));
    for (auto& focus : observeWindowFocus())
        subscriptions.push_back(std::move(focus));
    subscriptions_ = std::move(subscriptions);
    // restore() has queued the reopening of the last session's tools: when this runs, the store
    // has taken them all, and their instances follow as their events arrive.
    mainqueue::async([this, alive] {
        if (alive.lock())
            endLaunchWhenToolsOpened();
    });
}

void ToolBox::endLaunchWhenToolsOpened()
{
    if (!launching_)
        return;
    for (const auto& [type, list] : instances_) {
        if (store.toolMap().at(type).size() != list.size())
            return; // handleToolEvent() asks again
    }
    launching_ = false;
    if (std::exchange(tourWaits_, false) && store.isTourOpen.get())
        tourOpenChanged(true);
}

SolvandraTool::WindowList ToolBox::windows(ToolType type) const
{
    SolvandraTool::WindowList result;
    for (const auto& instance : instances_.at(type)) {
        const auto& windows = instance->windows();
        result.insert(result.end(), windows.begin(), windows.end());
    }
    return result;
}

void ToolBox::togglePalette()
{
    if (store.isPaletteOpen.get()) {
        store.isPaletteOpen = false;
        return;
    }
    store.isPaletteOpen = true;
    if (PreferencesStore::shared().bringToFront.get())
        AppActivation::shared().activate();
}

SolvandraTool* ToolBox::tool(const QWidget* window) const
{
    if (!window)
        return nullptr;
    for (const auto& [type, list] : instances_) {
        for (const auto& instance : list) {
            for (const auto& each : instance->windows()) {
                if (each.get() == window)
                    return instance.get();
            }
        }
    }
    return nullptr;
}

SolvandraTool* ToolBox::tool(const QWindow* window) const
{
    if (!window)
        return nullptr;
    for (const auto& [type, list] : instances_) {
        for (const auto& instance : list) {
            for (const auto& each : instance->windows()) {
                if (each->windowHandle() == window)
                    return instance.get();
            }
        }
    }
    return nullptr;
}

std::optional<ToolType> ToolBox::toolType(const QWidget* window) const
{
    if (const auto* owner = tool(window))
        return owner->type();
    return std::nullopt;
}

void ToolBox::resetActiveTool()
{
    const auto active = store.activeTool.get();
    if (!active)
        return;
    for (const auto& instance : instances_.at(*active))
        instance->reset();
}

std::vector<Cancellable> ToolBox::observeWindowFocus()
{
    // Qt reports only the window that gained the focus: the previous one resigns first, then the
    // new one becomes key, as two handlers in that order.
    auto* app = qGuiApp;
    if (!app)
        return {};
    std::weak_ptr<int> alive = lifetime_;
    const auto resign = QObject::connect(app, &QGuiApplication::focusWindowChanged, [this, alive](QWindow*) {
        if (alive.lock())
            windowDidResignKey(keyWindow_);
    });
    const auto become = QObject::connect(app, &QGuiApplication::focusWindowChanged, [this, alive](QWindow* window) {
        if (!alive.lock())
            return;
        keyWindow_ = window;
        windowDidBecomeKey(window);
    });
    std::vector<Cancellable> subscriptions;
    subscriptions.emplace_back([resign] { QObject::disconnect(resign); });
    subscriptions.emplace_back([become] { QObject::disconnect(become); });
    return subscriptions;
}

void ToolBox::openTour()
{
    if (store.isTourOpen.get()) {
        if (tourWindow_)
            makeKeyAndOrderFront(tourWindow_.get());
        return;
    }
    store.isTourOpen = true;
    AppActivation::shared().activate();
}

void ToolBox::handleToolEvent(const ToolEventType& event)
{
    switch (event.kind) {
    case ToolEventType::Kind::opened: {
        auto& list = instances_.at(event.type);
        list.push_back(toolClasses().at(event.type).make(event.id));
        // In the list before it opens: its first window becoming key finds its owner.
        list.back()->open();
        warnIfOverlaysHideTheScreen(event.type);
        break;
    }
    case ToolEventType::Kind::closed: {
        auto& list = instances_.at(event.type);
        for (auto it = list.begin(); it != list.end(); ++it) {
            if ((*it)->id() == event.id) {
                // Its window had the focus: the instance resigns now, while it still owns the
                // window; the focus then moves on, and the active tool follows it.
                if (keyWindow_ && tool(keyWindow_.data()) == it->get()) {
                    windowDidResignKey(keyWindow_);
                    keyWindow_ = nullptr;
                }
                (*it)->close();
                list.erase(it);
                break;
            }
        }
        break;
    }
    case ToolEventType::Kind::none:
        break;
    }
    endLaunchWhenToolsOpened();
}

void ToolBox::paletteOpenChanged(bool isOpen)
{
    if (isOpen) {
        paletteWindow_ = PaletteWindow::make(store);
        makeKeyAndOrderFront(paletteWindow_.get());
        return;
    }
    if (paletteWindow_)
        paletteWindow_->close();
    paletteWindow_.reset();
}

void ToolBox::shortcutViewerOpenChanged(bool isOpen)
{
    if (isOpen) {
        shortcutsWindow_ = std::make_unique<ShortcutsWindow>(std::make_unique<ShortcutViewerStore>(store), store);
        makeKeyAndOrderFront(shortcutsWindow_.get());
        return;
    }
    if (shortcutsWindow_)
        shortcutsWindow_->close();
    shortcutsWindow_.reset();
}

void ToolBox::preferencesOpenChanged(bool isOpen)
{
    if (isOpen) {
        preferencesWindow_ = std::make_unique<PreferencesWindow>(PreferencesStore::shared(), store);
        makeKeyAndOrderFront(preferencesWindow_.get());
        return;
    }
    if (preferencesWindow_)
        preferencesWindow_->close();
    preferencesWindow_.reset();
}

void ToolBox::tourOpenChanged(bool isOpen)
{
    // At launch the tour opens after the tools of the last session: their first windows take the
    // keyboard as they open, and the tour must have it (its arrows, Escape closing it first).
    tourWaits_ = isOpen && launching_;
    if (tourWaits_)
        return;
    if (isOpen) {
        // After an update the tour opens on the release notes, whenever it opens during this run.
        const TourTab tab = store.previousVersion == AppInfo::version() ? TourTab::welcome : TourTab::whatsNew;
        tourWindow_ = std::make_unique<TourWindow>(std::make_unique<TourStore>(tab), store);
        makeKeyAndOrderFront(tourWindow_.get());
        return;
    }
    if (tourWindow_)
        tourWindow_->close();
    tourWindow_.reset();
}

void ToolBox::windowDidResignKey(QWindow* window)
{
    const SolvandraTool* owner = tool(window);
    if (!owner)
        return;
    for (const auto& instance : instances_.at(owner->type()))
        instance->setActive(false);
    store.activeTool = std::nullopt;
}

void ToolBox::windowDidBecomeKey(QWindow* window)
{
    const SolvandraTool* owner = tool(window);
    if (!owner)
        return;
    const ToolType type = owner->type();
    store.activeTool = type;
    QWindow* key = QGuiApplication::focusWindow();
    for (const auto& instance : instances_.at(type)) {
        for (const auto& each : instance->windows()) {
            if (key && each->windowHandle() == key) {
                instance->setActive(true);
                return;
            }
        }
    }
}

} // namespace solvandra
