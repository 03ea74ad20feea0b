#pragma once

#include "base/Published.h"
#include "services/Color.h"

#include <QString>
#include <QUuid>

#include <memory>
#include <string>
#include <vector>

namespace solvandra {

// One palette as the settings keep it: the name and each colour as "#" and six upper-case
// hexadecimal digits. Both members are required when reading (PaletteRecordJson.h).
struct PaletteRecord {
    std::string name;
    std::vector<std::string> colors;
    bool operator==(const PaletteRecord&) const = default;
};

// A named, ordered list of colours the user collects with the Lens, newest first. One palette
// object is shared by the store's list and every view that shows it. Colours are the same colour
// only when space and components are equal, never by their hex text.
class ColorPalette {
public:
    explicit ColorPalette(QString name);
    ColorPalette(const ColorPalette&) = delete;
    ColorPalette& operator=(const ColorPalette&) = delete;

    // A new palette object with a new identity and nothing selected; a colour text that is not
    // six hexadecimal digits after an optional "#" is left out.
    static std::shared_ptr<ColorPalette> fromRecord(const PaletteRecord& record);
    PaletteRecord record() const;

    // New for every palette made or read back; never stored.
    const QUuid& id() const { return id_; }

    ObjectWillChange objectWillChange;
    Published<QString> name;
    Published<std::vector<Color>> colors;
    // The colours selected in the palette panel, each at most once; never stored.
    Published<std::vector<Color>> selectedColors;

    // Puts the colour first; a colour already in the palette changes nothing and shows the
    // duplicate notice instead.
    void add(const Color& color);
    // Removes, for each given colour, the first equal colour of the palette.
    void removeColors(const std::vector<Color>& toRemove);

private:
    QUuid id_;
};

using ColorPalettes = std::vector<std::shared_ptr<ColorPalette>>;

} // namespace solvandra
