#pragma once

#include "SolvandraTool/ToolType.h"
#include "keyboard/ShortcutActionReader.h"
#include "base/DefaultsKey.h"
#include "base/Published.h"

#include <QString>
#include <QUuid>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace solvandra {

enum class PaletteLayoutType { horizontal, vertical };

template <> struct RawValues<PaletteLayoutType> {
    static constexpr std::array<std::pair<PaletteLayoutType, std::string_view>, 2> table{{
        {PaletteLayoutType::horizontal, "horizontal"},
        {PaletteLayoutType::vertical, "vertical"},
    }};
};

// An accepted request to open or close one tool instance. Events have no equality on purpose:
// two equal requests in a row are two requests, and each is delivered.
struct ToolEventType {
    enum class Kind { opened, closed, none };

    Kind kind = Kind::none;
    ToolType type = ToolType::lens; // meaningful for opened and closed only
    QUuid id;

    static ToolEventType opened(ToolType type, QUuid id) { return {Kind::opened, type, id}; }
    static ToolEventType closed(ToolType type, QUuid id) { return {Kind::closed, type, id}; }
    static ToolEventType none() { return {}; }
};

// The toolbox state: which tool instances are open (identities only), the requests to open and
// close them within each tool's limit, the visibility of the palette and the application
// windows, the palette layout and the active tool. The toolbox turns its events into instances.
class ToolBoxStore {
public:
    enum class ShortcutAction { cycleLayout };
    using ToolMap = std::map<ToolType, std::vector<QUuid>>;

    struct Keys {
        static const DefaultsKey<PaletteLayoutType>& layout();
        static const DefaultsKey<bool>& open();
        static const DefaultsKey<std::vector<ToolType>>& openTools();
        static const DefaultsKey<bool>& showWelcome();
        static const DefaultsKey<QString>& previousVersion();
    };
    template <class T> static DefaultsKey<T> makeKey(const QString& name, T defaultValue)
    {
        return DefaultsKey<T>("toolbox." + name, std::move(defaultValue));
    }

    // The palette's keys, read once from "toolbox.shortcuts".
    static const ShortcutTable<ShortcutAction>& shortcuts();

    ToolBoxStore();
    ToolBoxStore(const ToolBoxStore&) = delete;
    ToolBoxStore& operator=(const ToolBoxStore&) = delete;

    ObjectWillChange objectWillChange;
    Published<bool> isPaletteOpen{true, &objectWillChange};
    Published<bool> isActive{false, &objectWillChange};
    Published<bool> isShortcutViewerOpen{false, &objectWillChange};
    Published<bool> isPreferencesOpen{false, &objectWillChange};
    Published<bool> isTourOpen{true, &objectWillChange};
    Published<std::optional<ToolType>> activeTool{std::nullopt, &objectWillChange};
    QString previousVersion;
    Published<ToolEventType> toolEvent{ToolEventType::none(), &objectWillChange};
    Published<PaletteLayoutType> layout{PaletteLayoutType::horizontal, &objectWillChange};

    // The identities of the open instances of each type, oldest first; every type has an entry.
    const ToolMap& toolMap() const { return toolMap_; }
    // The types with open instances, in tool order.
    std::vector<ToolType> openToolTypes() const;

    void restore();
    void save() const;
    void cycleLayout();
    void openTool(ToolType type);
    void closeTool(ToolType type, std::optional<QUuid> id = std::nullopt);
    void closeAllTools();
    void toggleShortcutViewer();
    void openPreferences(int tab);
    void resetAll();
    void resetStoredSettings();

    // Writes a tool type's default settings: the tool catalogue's, handed down by the toolbox
    // that makes the tools (it lies above this floor).
    std::function<void(ToolType)> resetToolSettings;

private:
    ToolMap toolMap_;
    // The types with open instances, in the order their oldest open instance opened.
    std::vector<ToolType> openingOrder_;
    // Work queued for a later pass checks that the store still exists.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

template <> struct RawValues<ToolBoxStore::ShortcutAction> {
    static constexpr std::array<std::pair<ToolBoxStore::ShortcutAction, std::string_view>, 1> table{{
        {ToolBoxStore::ShortcutAction::cycleLayout, "cycleLayout"},
    }};
};

} // namespace solvandra
