#pragma once

#include "platform/BrowserPage.h"
#include "base/RawValue.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace solvandra {

// Every keyboard shortcut of the application as a web page the user can print or keep: the
// essentials and the six tools, whatever the viewer shows. The page is the bundle's
// "shortcut-viewer" template (html, with its js and css); the shortcuts go beside it as a script
// that sets window.SHORTCUT_DATA. Both files are written into a folder of the user's private
// cache and the page is opened in the browser.
class HTMLCheatSheet {
public:
    // Why the sheet could not be made, in the order of the export's steps.
    enum class Error {
        missingJSAndCSS,
        unableToWriteShortcutDataJS,
        unableToRenderTemplateHTML,
        unableToSaveHTML,
    };

    // One key combination: the modifier words "control", "option", "shift", "command" that it
    // holds, in that order, and the key's label as shown (empty without a key).
    struct Shortcut {
        QStringList modifiers;
        QString characters;
        bool operator==(const Shortcut&) const = default;
    };
    // One action: its description and its combinations.
    struct ShortcutInfo {
        QString title;
        std::vector<Shortcut> shortcuts;
        bool operator==(const ShortcutInfo&) const = default;
    };
    struct Category {
        QString title;
        std::vector<ShortcutInfo> shortcuts;
        bool operator==(const Category&) const = default;
    };
    // One tab of the viewer: "Essentials" or a tool's title.
    struct Section {
        QString title;
        std::vector<Category> categories;
        bool operator==(const Section&) const = default;
    };

    using ResourceLookup = BrowserPage::ResourceLookup;

    static inline const QString sheetFolder = QStringLiteral("shortcut-sheet");
    static inline const QString dataFileName = QStringLiteral("shortcut-data.js");
    static inline const QString pageFileName = QStringLiteral("shortcut-viewer.html");
    static inline const QString dataPrefix = QStringLiteral("window.SHORTCUT_DATA = ");

    // The sheet of the main bundle, which keeps its template for the rest of the run.
    static HTMLCheatSheet& shared();

    HTMLCheatSheet();
    explicit HTMLCheatSheet(ResourceLookup lookup);

    // The essentials, then the tools in tool order.
    static std::vector<Section> sections();
    // The sections as compact JSON; none when they cannot be encoded.
    static std::optional<std::string> data();

    // Writes the data file, then the page rendered from the template, and opens the page. None on
    // success, otherwise the first step that failed; a file written before it stays. The template
    // is read at the first export that gets that far, and a template that could not be read stays
    // missing until the next start. On failure, *reason (when given) says why in words for the user.
    std::optional<Error> open(QString* reason = nullptr);

    // The folder the sheet goes to; none when it cannot be made private.
    static std::optional<QString> sheetDirectory();

private:
    BrowserPage page_;
};

template <> struct RawValues<HTMLCheatSheet::Error> {
    using E = HTMLCheatSheet::Error;
    static constexpr std::array<std::pair<E, std::string_view>, 4> table{{
        {E::missingJSAndCSS, "missingJSAndCSS"},
        {E::unableToWriteShortcutDataJS, "unableToWriteShortcutDataJS"},
        {E::unableToRenderTemplateHTML, "unableToRenderTemplateHTML"},
        {E::unableToSaveHTML, "unableToSaveHTML"},
    }};
};

} // namespace solvandra
