#pragma once

#include "SolvandraTool/SolvandraTool.h"
#include "SolvandraTool/ToolStore.h"
#include "common/FloatingWindow.h"
#include "common/Notifier.h"
#include "common/PreferencesStore.h"
#include "SolvandraTool/ToolMetadata.h"
#include "platform/AppActivation.h"

#include <memory>
#include <utility>

namespace solvandra {

// The life cycle every tool shares, over the tool's store. A tool class names its type, builds
// its windows and may hook in after opening; a tool that overrides close() does its own clean-up
// first and then calls ConnectedTool::close(). Its destructor writes the deinit line.
template <ToolStore Store> class ConnectedTool : public SolvandraTool {
public:
    explicit ConnectedTool(QUuid id) : id_(id), store(std::make_shared<Store>()) {}

    // Resets the stored settings of the tool, without an instance.
    static void resetSettings() { Store::resetSettings(); }

    QUuid id() const final { return id_; }
    bool isActive() const override { return store->isActive.get(); }
    void setActive(bool active) override { store->isActive = active; }
    const WindowList& windows() const final { return windows_; }

    void open() final
    {
        windows_ = createWindows();
        if (windows_.empty())
            return;
        // Window lists and scripts (xdotool, wmctrl) name a tool's windows by its title.
        for (const auto& window : windows_) {
            if (window->windowTitle().isEmpty())
                window->setWindowTitle(ToolMetadata::of(type()).title);
        }
        for (const auto& window : windows_)
            window->orderFront();
        windows_.front()->makeKeyAndOrderFront();
        if (PreferencesStore::shared().bringToFront.get())
            AppActivation::shared().activate();
        didOpen();
    }

    void save() final { store->save(); }

    void close() override
    {
        store->save();
        store->teardown();
        for (const auto& window : windows_)
            window->close();
        windows_.clear();
    }

    void reset() override
    {
        store->reset();
        store->save();
        const auto& metadata = ToolMetadata::of(type());
        Notifier::shared().show(3, Notifier::iconNotice(metadata.icon, metadata.title + " has been reset"));
    }

private:
    // Before store: the fields are made in the order identity, then store (windows start empty).
    QUuid id_;
    WindowList windows_;

public:
    // Lives as long as the instance; its windows may share it.
    const std::shared_ptr<Store> store;

protected:
    // The windows, for tools that add and drop windows while open (the per-screen tools).
    WindowList& mutableWindows() { return windows_; }
    // The windows to show, the one that takes the keyboard focus first.
    virtual WindowList createWindows() = 0;
    // Runs once the windows are shown.
    virtual void didOpen() {}
};

} // namespace solvandra
