#include "tools/lens/palettes/PaletteSerializer.h"

#include "tools/lens/palettes/ColorPalette.h"
#include "platform/Bundle.h"
#include "platform/PrivateFiles.h"
#include "services/AppInfo.h"
#include "services/ColorTexts.h"
#include "services/VisionService.h"
#include "services/VisionSimulationType.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace solvandra {

namespace {

using ordered_json = nlohmann::ordered_json;

ordered_json colorValue(const Color& color)
{
    return ordered_json{
        {"hex", ("#" + hexString(color)).toStdString()},
        {"hsl", hslString(color).toStdString()},
        {"rgb", rgbString(color).toStdString()},
    };
}

// Components outside 0...1 would make texts such as "1FE" that no longer read back as a colour.
double component(const nlohmann::json& value) { return std::clamp(value.get<double>(), 0.0, 1.0); }

// "colors" is usable only as an array of objects whose every member is a number.
bool isArrayOfNumberObjects(const nlohmann::json& colors)
{
    if (!colors.is_array())
        return false;
    return std::all_of(colors.begin(), colors.end(), [](const nlohmann::json& entry) {
        return entry.is_object()
            && std::all_of(entry.begin(), entry.end(), [](const nlohmann::json& member) { return member.is_number(); });
    });
}

} // namespace

PaletteSerializer& PaletteSerializer::shared()
{
    static PaletteSerializer serializer;
    return serializer;
}

PaletteSerializer::PaletteSerializer()
    : PaletteSerializer([](const QString& name, const QString& type) { return Bundle::main().path(name, type); })
{
}

PaletteSerializer::PaletteSerializer(ResourceLookup lookup)
    : page_("preview-colors", {sheetFolder, dataFileName, dataPrefix, pageFileName}, std::move(lookup))
{
}

bool PaletteSerializer::saveJSON(const std::vector<Color>& colors, const QString& path, QString* error) const
{
    ordered_json list = ordered_json::array();
    for (const Color& color : colors)
        list.push_back({{"r", color.redComponent()}, {"g", color.greenComponent()}, {"b", color.blueComponent()}});
    const ordered_json file{{"source", AppInfo::name().toStdString()}, {"colors", std::move(list)}};
    return PrivateFiles::writeAtomically(path, QByteArray::fromStdString(file.dump(2) + "\n"), error);
}

std::optional<std::vector<Color>> PaletteSerializer::loadJSON(const QString& path, QString* error) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(bytes.constBegin(), bytes.constEnd());
    } catch (const nlohmann::json::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
    std::vector<Color> colors;
    if (!json.is_object() || !json.contains("colors") || !isArrayOfNumberObjects(json["colors"]))
        return colors;
    for (const auto& entry : json["colors"]) {
        if (!entry.contains("r") || !entry.contains("g") || !entry.contains("b"))
            continue;
        colors.push_back(Color::calibrated(component(entry["r"]), component(entry["g"]), component(entry["b"]), 1));
    }
    return colors;
}

std::string PaletteSerializer::swatchPaletteJSON(const ColorPalette& palette)
{
    ordered_json swatches = ordered_json::array();
    for (const Color& color : palette.colors.get()) {
        ordered_json simulated = ordered_json::array();
        for (const auto type : allCases<VisionSimulationType>()) {
            if (type == VisionSimulationType::normal)
                continue;
            const auto seen = VisionService::simulate(
                {float(color.redComponent()), float(color.greenComponent()), float(color.blueComponent())}, type);
            simulated.push_back({{"type", description(type).toStdString()},
                                 {"color", colorValue(Color::sRGB(double(seen[0]), double(seen[1]), double(seen[2]), 1))}});
        }
        swatches.push_back({{"color", colorValue(color)}, {"simulated", std::move(simulated)}});
    }
    const ordered_json sheet{{"name", palette.name.get().toStdString()}, {"colors", std::move(swatches)}};
    return sheet.dump();
}

std::optional<QString> PaletteSerializer::sheetDirectory() { return PrivateFiles::directory(sheetFolder); }

std::optional<PaletteSerializer::Error> PaletteSerializer::preview(const ColorPalette& palette)
{
    if (palette.colors->empty())
        return Error::emptyColors;
    if (const auto failure = page_.open(swatchPaletteJSON(palette)))
        return BrowserPage::as<Error>(*failure);
    return std::nullopt;
}

} // namespace solvandra
