/*
 * Implements the toolbox store: settings persisted under "toolbox." keys, the map of open instance
 * identities, and the order in which types first opened. openTool and closeTool only change
 * identities and assign toolEvent; other code must make or close the actual tools. restore,
 * resetAll and resetStoredSettings defer work to the main queue. Each queued block checks a weak
 * pointer to lifetime_ first, so it does nothing once the store is gone. save writes the opening
 * order that restore later replays as one queued openTool per type.
 */
#include "SolvandraTool/ToolBoxStore.h"

#include "common/PreferencesStore.h"
#include "SolvandraTool/ToolMetadata.h"
#include "common/EnumCycling.h"
#include "platform/AppActivation.h"
#include "platform/Bundle.h"
#include "base/DefaultsJson.h"
#include "base/MainQueue.h"

#include <algorithm>
#include <iostream>

namespace solvandra {

// The toolbox's settings stored as JSON.
template struct DefaultsCoding<PaletteLayoutType>;
template struct DefaultsCoding<std::vector<ToolType>>;

const DefaultsKey<PaletteLayoutType>& ToolBoxStore::Keys::layout()
{
    // makeKey adds the prefix, giving "toolbox.layout"; the function-local static is built on the
    // first call and shared after that.
    static const auto key = makeKey("layout", PaletteLayoutType::horizontal);
    return key;
}

const DefaultsKey<bool>& ToolBoxStore::Keys::open()
{
    static const auto key = makeKey("open", true);
    return key;
}

const DefaultsKey<std::vector<ToolType>>& ToolBoxStore::Keys::openTools()
{
    // The default list names only the lens, so a restore that reads the default opens just that
    // tool.
    static const DefaultsKey<std::vector<ToolType>> key{"toolbox.openTools", {ToolType::lens}};
    return key;
}

const DefaultsKey<bool>& ToolBoxStore::Keys::showWelcome()
{
    static const DefaultsKey<bool> key{"toolbox.showWelcome", true};
    return key;
}

const DefaultsKey<QString>& ToolBoxStore::Keys::previousVersion()
{
    static const DefaultsKey<QString> key{"toolbox.previousVersion", "2.1"};
    return key;
}

const ShortcutTable<ToolBoxStore::ShortcutAction>& ToolBoxStore::shortcuts()
{
    // Read on the first call only and kept for the life of the process.
    static const auto table = ShortcutActionReader::read<ShortcutAction>("toolbox.shortcuts");
    return table;
}

ToolBoxStore::ToolBoxStore()
{
    isPaletteOpen = Keys::open().read();
    isTourOpen = Keys::showWelcome().read();
    layout = Keys::layout().read();
    // operator[] makes an empty entry for every type, so toolMap has one for each type and
    // openToolTypes visits them in ToolType order.
    for (auto type : allCases<ToolType>())
        toolMap_[type];
}

std::vector<ToolType> ToolBoxStore::openToolTypes() const
{
    std::vector<ToolType> types;
    for (const auto& [type, ids] : toolMap_) {
        if (!ids.empty())
            types.push_back(type);
    }
    return types;
}

void ToolBoxStore::restore()
{
    isPaletteOpen = Keys::open().read();
    layout = Keys::layout().read();
    isTourOpen = Keys::showWelcome().read();
    previousVersion = Keys::previousVersion().read();
    // The queued blocks hold only a weak pointer to lifetime_; one that runs after the store is
    // destroyed finds it expired and never touches this.
    std::weak_ptr<int> alive = lifetime_;
    // openingOrder_ holds each type once, so a type that had several instances comes back with
    // one.
    for (auto type : Keys::openTools().read()) {
        mainqueue::async([this, alive, type] {
            if (alive.lock())
                openTool(type);
        });
    }
}

void ToolBoxStore::save() const
{
    Keys::open().write(isPaletteOpen);
    Keys::layout().write(layout);
    // In the order they opened: reopened so at the next launch, the tools find the same places.
    Keys::openTools().write(openingOrder_);
    Keys::showWelcome().write(isTourOpen);
    // The running version, not the one read at start-up: the next launch compares against it.
    Keys::previousVersion().write(Bundle::main().info("CFBundleShortVersionString"));
}

void ToolBoxStore::cycleLayout()
{
    // The new layout is written at once rather than waiting for save.
    layout = next(layout.get());
    Keys::layout().write(layout);
}

void ToolBoxStore::openTool(ToolType type)
{
    const auto& metadata = ToolMetadata::of(type);
    std::cout << "Opening tool: " << metadata.title.toStdString() << std::endl;
    auto& ids = toolMap_[type];
    // At the limit the request is dropped without notifying observers or sending an event; with
    // maxInstanceCount 1, a second open of that type does nothing.
    if (static_cast<int>(ids.size()) >= metadata.maxInstanceCount)
        return;
    objectWillChange.send(Void{});
    const QUuid id = QUuid::createUuid();
    // Only a type's first instance enters openingOrder_, which keeps each type there once.
    if (ids.empty())
        openingOrder_.push_back(type);
    ids.push_back(id);
    toolEvent = ToolEventType::opened(type, id);
}

void ToolBoxStore::closeTool(ToolType type, std::optional<QUuid> id)
{
    // Sent before the empty check, so closing a type with no instances still notifies observers.
    objectWillChange.send(Void{});
    auto& ids = toolMap_[type];
    if (ids.empty())
        return;
    std::cout << "Closing tool: " << ToolMetadata::of(type).title.toStdString() << std::endl;
    if (id) {
        ids.erase(std::remove(ids.begin(), ids.end(), *id), ids.end());
        if (ids.empty())
            std::erase(openingOrder_, type);
        toolEvent = ToolEventType::closed(type, *id);
        return;
    }
    // Without an id every instance closes: the ids are moved out, leaving the entry present but
    // empty, and toolEvent is assigned once per identity, oldest first.
    const std::vector<QUuid> closing = std::exchange(ids, {});
    std::erase(openingOrder_, type);
    for (const auto& each : closing)
        toolEvent = ToolEventType::closed(type, each);
}

void ToolBoxStore::closeAllTools()
{
    for (auto type : allCases<ToolType>())
        closeTool(type);
}

void ToolBoxStore::toggleShortcutViewer()
{
    isShortcutViewerOpen = !isShortcutViewerOpen.get();
    // Activation follows only the opening of the viewer, not its closing.
    if (isShortcutViewerOpen.get() && PreferencesStore::shared().bringToFront.get())
        AppActivation::shared().activate();
}

void ToolBoxStore::openPreferences(int tab)
{
    PreferencesStore::shared().selectedTab = tab;
    isPreferencesOpen = true;
    if (PreferencesStore::shared().bringToFront.get())
        AppActivation::shared().activate();
}

void ToolBoxStore::resetAll()
{
    std::weak_ptr<int> alive = lifetime_;
    for (auto type : allCases<ToolType>()) {
        closeTool(type);
        // The closed events reach the toolbox on the next pass, queued just now; the tools save
        // their settings as they close. Writing the defaults after them lets the defaults stand.
        mainqueue::async([this, alive, type] {
            // If resetToolSettings is unset, the queued block does nothing.
            if (alive.lock() && resetToolSettings)
                resetToolSettings(type);
        });
    }
    // The palette hides at once; the queued restore later reads back the stored default for open,
    // true, and shows it again.
    isPaletteOpen = false;
    // Queued after every per-type block, so the toolbox's own keys are reset last.
    mainqueue::async([this, alive] {
        if (alive.lock())
            resetStoredSettings();
    });
}

void ToolBoxStore::resetStoredSettings()
{
    // Every key is set back to its default before restore reloads the fields and queues an
    // openTool for each type in the default list, the lens.
    Keys::layout().writeDefault();
    Keys::open().writeDefault();
    Keys::openTools().writeDefault();
    Keys::showWelcome().writeDefault();
    Keys::previousVersion().writeDefault();
    restore();
}

} // namespace solvandra
