#pragma once

#include "platform/BrowserPage.h"
#include "base/RawValue.h"
#include "services/Color.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <optional>
#include <vector>

namespace solvandra {

class ColorPalette;

// Turns palettes into files: the colour files the user exports and imports, and the HTML colour
// sheet of a palette opened in the browser.
//
// A colour file is one JSON object: "source" (the application's name; written, never read) and
// "colors", an array of {"r", "g", "b"} with the components from 0 to 1 as the colour holds them.
class PaletteSerializer {
public:
    // Why a colour sheet could not be made.
    enum class Error {
        emptyColors,
        missingJSAndCSS,
        unableToWriteShortcutDataJS,
        unableToRenderTemplateHTML,
        unableToSaveHTML,
    };

    using ResourceLookup = BrowserPage::ResourceLookup;

    // The sheet's files go to this folder of the user's private cache.
    static inline const QString sheetFolder = QStringLiteral("color-sheet");
    static inline const QString dataFileName = QStringLiteral("color-data.js");
    static inline const QString pageFileName = QStringLiteral("preview-colors.html");
    static inline const QString dataPrefix = QStringLiteral("window.COLOR_DATA = ");

    static PaletteSerializer& shared();

    // Resources from the main bundle, or from the lookup given.
    PaletteSerializer();
    explicit PaletteSerializer(ResourceLookup lookup);

    // Writes the colour file in place of whatever was at `path`; a failed write leaves that as it
    // was. On failure, *error says why.
    bool saveJSON(const std::vector<Color>& colors, const QString& path, QString* error = nullptr) const;

    // The colours of a colour file, in file order, as opaque calibrated colours with components
    // held to 0...1. A file that cannot be read or is not JSON gives none (and *error says why); JSON
    // of another shape gives the colours that could be read, possibly none: nothing for a top level
    // that is not an object, no "colors", or a "colors" that is not an array of objects of numbers
    // only; an entry without all of "r", "g" and "b" is skipped.
    std::optional<std::vector<Color>> loadJSON(const QString& path, QString* error = nullptr) const;

    // The data of the colour sheet as compact JSON: {"name", "colors": [{"color", "simulated"}]},
    // each colour as {"hex", "hsl", "rgb"} and "simulated" the eight colour-vision simulations, in
    // order, each {"type", "color"}.
    static std::string swatchPaletteJSON(const ColorPalette& palette);
    static std::string swatchPaletteJSON(const QString& name, const std::vector<Color>& colors);

    // The page holds its first swatches itself, so they show at once however long the palette;
    // its script adds the others as the reader scrolls to them.
    static constexpr std::size_t swatchesInPage = 60;
    // The sheet's data (*data) and the texts of the page's template: "paletteName", "summary",
    // "shownSwatches", "swatches" (the first swatches as HTML) and "noscriptNotice".
    static std::map<std::string, std::string> pageValues(const QString& name, const std::vector<Color>& colors,
                                                         std::string* data);

    // Writes the data file and the page rendered from the bundle's "preview-colors" template into
    // the private folder and opens the page in the browser. None on success, otherwise the first
    // step that failed, and *reason (when given) says why in words for the user; the files written
    // before it stay.
    std::optional<Error> preview(const ColorPalette& palette, QString* reason = nullptr);

    // preview() with the sheet made and written on a thread of this serializer's (a palette of
    // 100,000 colours takes seconds), so the application stays responsive meanwhile: returns at
    // once, and on a later pass of the main run loop opens the page and calls `done` with nothing,
    // or calls it with the failure and its reason. Sheets asked for one after the other are made in
    // that order.
    using PreviewDone = std::function<void(std::optional<Error> error, const QString& reason)>;
    void previewInBackground(const ColorPalette& palette, PreviewDone done);

    // The folder the sheet is written to (for tests and diagnostics); none when it cannot be made.
    static std::optional<QString> sheetDirectory();

    ~PaletteSerializer();
    PaletteSerializer(const PaletteSerializer&) = delete;
    PaletteSerializer& operator=(const PaletteSerializer&) = delete;

private:
    class Worker;

    BrowserPage page_;
    std::unique_ptr<Worker> worker_; // after page_: its thread ends before the page goes
};

template <> struct RawValues<PaletteSerializer::Error> {
    using E = PaletteSerializer::Error;
    static constexpr std::array<std::pair<E, std::string_view>, 5> table{{
        {E::emptyColors, "emptyColors"},
        {E::missingJSAndCSS, "missingJSAndCSS"},
        {E::unableToWriteShortcutDataJS, "unableToWriteShortcutDataJS"},
        {E::unableToRenderTemplateHTML, "unableToRenderTemplateHTML"},
        {E::unableToSaveHTML, "unableToSaveHTML"},
    }};
};

} // namespace solvandra
