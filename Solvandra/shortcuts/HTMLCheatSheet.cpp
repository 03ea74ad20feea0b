/*
 * Builds the cheat sheet's data and exports it. sections() walks the essentials catalogue and then
 * each tool's catalogue into nested Section, Category, ShortcutInfo and Shortcut records. data()
 * turns these into an ordered JSON array, and open() hands that text, with the application name,
 * to a BrowserPage that writes the files and opens the page. Ordered JSON keeps insertion order,
 * so every record's "title" comes before its list.
 */
#include "shortcuts/HTMLCheatSheet.h"

#include "SolvandraTool/ToolMetadata.h"
#include "keyboard/Keyboard.h"
#include "platform/Bundle.h"
#include "base/PrivateFiles.h"
#include "services/AppInfo.h"
#include "shortcuts/ShortcutCatalogue.h"

#include <nlohmann/json.hpp>

namespace solvandra {

namespace {

using ordered_json = nlohmann::ordered_json;

// Categories and actions keep the catalogue's order; a category ID the catalogue cannot resolve
// gets no actions instead of failing.
HTMLCheatSheet::Section section(const QString& title, const ShortcutCatalogue& catalogue)
{
    HTMLCheatSheet::Section made{title, {}};
    for (const auto& categoryID : catalogue.shortcutCategoryIDs()) {
        HTMLCheatSheet::Category category{catalogue.categoryTitle(categoryID), {}};
        for (const auto& actionID : catalogue.shortcutActionIDs(categoryID).value_or(std::vector<std::string>{})) {
            HTMLCheatSheet::ShortcutInfo info{catalogue.actionDescription(actionID), {}};
            for (const KeyCombo& combo : catalogue.keyCombos(actionID)) {
                // The key as named on the viewer's caps ("Backspace" rather than its symbol).
                auto modifiers = combo.modifierDescriptions().first;
                // A combination without a key code, or with one Keyboard cannot name, keeps its
                // modifiers and gets an empty key label.
                const QString key = combo.keyCode ? Keyboard::keyName(*combo.keyCode).value_or(QString()) : QString();
                info.shortcuts.push_back({std::move(modifiers), key});
            }
            category.shortcuts.push_back(std::move(info));
        }
        made.categories.push_back(std::move(category));
    }
    return made;
}

ordered_json toJSON(const HTMLCheatSheet::Shortcut& shortcut)
{
    ordered_json modifiers = ordered_json::array();
    for (const QString& word : shortcut.modifiers)
        modifiers.push_back(word.toStdString());
    return {{"modifiers", std::move(modifiers)}, {"characters", shortcut.characters.toStdString()}};
}

// Declared ahead because titled() calls toJSON on nested records, and the levels refer to one
// another.
ordered_json toJSON(const HTMLCheatSheet::ShortcutInfo& info);
ordered_json toJSON(const HTMLCheatSheet::Category& category);

// A record with a title and a list of nested records under `member`.
template <class Record, class Nested>
ordered_json titled(const Record& record, const char* member, const std::vector<Nested>& nested)
{
    // Example: a ShortcutInfo "Open Ruler" with two combinations becomes {"title":"Open
    // Ruler","shortcuts":[{...},{...}]}.
    ordered_json list = ordered_json::array();
    for (const auto& each : nested)
        list.push_back(toJSON(each));
    return {{"title", record.title.toStdString()}, {member, std::move(list)}};
}

// ShortcutInfo and Category both nest their lists under "shortcuts"; only Section uses
// "categories".
ordered_json toJSON(const HTMLCheatSheet::ShortcutInfo& info) { return titled(info, "shortcuts", info.shortcuts); }
ordered_json toJSON(const HTMLCheatSheet::Category& category)
{
    return titled(category, "shortcuts", category.shortcuts);
}
ordered_json toJSON(const HTMLCheatSheet::Section& section)
{
    return titled(section, "categories", section.categories);
}

} // namespace

HTMLCheatSheet& HTMLCheatSheet::shared()
{
    static HTMLCheatSheet sheet;
    return sheet;
}

// Delegates to the lookup constructor with one that finds template files in the main bundle; a
// different lookup can be passed directly.
HTMLCheatSheet::HTMLCheatSheet()
    : HTMLCheatSheet([](const QString& name, const QString& type) { return Bundle::main().path(name, type); })
{
}

// The folder and the three names are handed to BrowserPage, which does the writing and opening for
// open().
HTMLCheatSheet::HTMLCheatSheet(ResourceLookup lookup)
    : page_("shortcut-viewer", {sheetFolder, dataFileName, dataPrefix, pageFileName}, std::move(lookup))
{
}

std::vector<HTMLCheatSheet::Section> HTMLCheatSheet::sections()
{
    // Essentials always come first, then one section per tool in allCases order, each titled with
    // the tool's metadata title.
    std::vector<Section> made{section("Essentials", ShortcutCatalogue::essentials())};
    for (auto type : allCases<ToolType>())
        made.push_back(section(ToolMetadata::of(type).title, ShortcutCatalogue::of(type)));
    return made;
}

std::optional<std::string> HTMLCheatSheet::data()
{
    ordered_json json = ordered_json::array();
    for (const auto& each : sections())
        json.push_back(toJSON(each));
    // With its default error handling, dump throws on strings that are not valid UTF-8; that
    // failure is turned into none here.
    try {
        return json.dump();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt; // a text that is not UTF-8
    }
}

std::optional<QString> HTMLCheatSheet::sheetDirectory() { return PrivateFiles::directory(sheetFolder); }

std::optional<HTMLCheatSheet::Error> HTMLCheatSheet::open(QString* reason)
{
    const auto json = data();
    if (!json) {
        if (reason)
            *reason = QStringLiteral("The shortcuts could not be written as text.");
        // An encoding failure is reported as missingJSAndCSS, before any file has been written.
        return Error::missingJSAndCSS;
    }
    // BrowserPage's own failure is converted to this class's Error; appName is passed to the
    // template along with the data.
    if (const auto failure = page_.open(*json, {{"appName", AppInfo::name().toStdString()}}, reason))
        return BrowserPage::as<Error>(*failure);
    return std::nullopt;
}

} // namespace solvandra
