/*
 * Makes palettes, converts them to and from their settings record, and edits the colour list in
 * place. Every Published member is built on objectWillChange, so any write through assignment or
 * modify goes through the same change signal. Adding refuses duplicates by colour equality.
 * Removing treats the given list as a multiset.
 */
#include "tools/lens/palettes/ColorPalette.h"

#include "common/Notifier.h"
#include "common/SwatchNotice.h"
#include "services/ColorTexts.h"

#include <algorithm>
#include <map>

namespace solvandra {

ColorPalette::ColorPalette(QString name)
    : name(std::move(name), &objectWillChange),
      colors({}, &objectWillChange),
      selectedColors({}, &objectWillChange),
      id_(QUuid::createUuid())
{
}

std::shared_ptr<ColorPalette> ColorPalette::fromRecord(const PaletteRecord& record)
{
    auto palette = std::make_shared<ColorPalette>(QString::fromStdString(record.name));
    std::vector<Color> read;
    for (const auto& text : record.colors) {
        // Six hexadecimal digits after an optional "#"; anything else (a hand-edited or damaged
        // setting) is left out rather than read as a made-up colour.
        QString hex = QString::fromStdString(text);
        if (hex.startsWith('#'))
            hex.remove(0, 1);
        // "#FF0000" and "FF0000" pass on to parsing, while "#F00" or "FF00000" are dropped before
        // it.
        if (hex.size() != 6)
            continue;
        if (const auto color = colorFromHexString(hex))
            read.push_back(*color);
    }
    palette->colors = std::move(read);
    return palette;
}

PaletteRecord ColorPalette::record() const
{
    PaletteRecord result{name.get().toStdString(), {}};
    for (const auto& color : colors.get())
        result.colors.push_back(("#" + hexString(color)).toStdString());
    return result;
}

void ColorPalette::add(const Color& color)
{
    const auto& list = colors.get();
    // A linear search by colour equality: two colours with the same hex but a different space
    // count as different here.
    if (std::find(list.begin(), list.end(), color) != list.end()) {
        const QString hex = "#" + hexString(color);
        Notifier::shared().show(
            3,
            Notifier::iconNotice("lens-tool",
                                 swatchMessage(color, hex, "is already in your palette", SwatchOutline::gridLine)));
        return;
    }
    // Inserting at the front keeps the newest colour first.
    colors.modify([&color](std::vector<Color>& list) { list.insert(list.begin(), color); });
}

void ColorPalette::removeColors(const std::vector<Color>& toRemove)
{
    // Counted first, then one pass: removing every colour of a long palette stays linear.
    std::map<Color, std::size_t, ColorOrder> pending;
    // Worked: toRemove [A, A] against [A, B, A, A] gives A a count of 2. The first two A's are
    // skipped and [B, A] remains.
    for (const auto& color : toRemove)
        ++pending[color];
    colors.modify([&pending](std::vector<Color>& list) {
        auto kept = list.begin();
        for (auto at = list.begin(); at != list.end(); ++at) {
            const auto found = pending.find(*at);
            if (found != pending.end() && found->second > 0) {
                --found->second;
                continue;
            }
            *kept++ = *at;
        }
        // The kept colours were compacted to the front, so only the tail is dropped.
        list.erase(kept, list.end());
    });
}

} // namespace solvandra
