/*
 * Turns colour lists into files and pages. saveJSON and loadJSON write and read a plain file of r,
 * g and b components. sheetJSON builds each colour with its vision simulations; pageValues turns
 * that data into the values of the page template, with the first swatchesInPage swatches also
 * pre-rendered as HTML. preview builds and opens the page on the calling thread.
 * previewInBackground prepares the page on the caller, writes it on a single worker thread, then
 * reports on the main queue and opens the written file.
 */
#include "tools/lens/palettes/PaletteSerializer.h"

#include "tools/lens/palettes/ColorPalette.h"
#include "platform/Bundle.h"
#include "base/FileError.h"
#include "base/MainQueue.h"
#include "base/PrivateFiles.h"
#include "platform/Workspace.h"
#include "services/AppInfo.h"
#include "services/ColorTexts.h"
#include "services/VisionService.h"
#include "services/VisionSimulationType.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace solvandra {

namespace {

using ordered_json = nlohmann::ordered_json;

ordered_json colorValue(const Color& color)
{
    // ordered_json keeps the keys in the order hex, hsl, rgb in the output.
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
    // An empty array passes, and extra numeric members pass too. One non-number member in any
    // entry rejects the whole list.
    return std::all_of(colors.begin(), colors.end(), [](const nlohmann::json& entry) {
        return entry.is_object()
            && std::all_of(entry.begin(), entry.end(), [](const nlohmann::json& member) { return member.is_number(); });
    });
}

// The sheet's data: the palette's name and each colour with its eight simulations.
ordered_json sheetJSON(const QString& name, const std::vector<Color>& colors)
{
    ordered_json swatches = ordered_json::array();
    for (const Color& color : colors) {
        ordered_json simulated = ordered_json::array();
        for (const auto type : allCases<VisionSimulationType>()) {
            if (type == VisionSimulationType::normal)
                continue;
            // The simulation works on the colour's raw components as floats. Its result is rebuilt
            // as an opaque sRGB colour.
            const auto seen = VisionService::simulate(
                {float(color.redComponent()), float(color.greenComponent()), float(color.blueComponent())}, type);
            simulated.push_back(
                {{"type", description(type).toStdString()},
                 {"color", colorValue(Color::sRGB(double(seen[0]), double(seen[1]), double(seen[2]), 1))}});
        }
        swatches.push_back({{"color", colorValue(color)}, {"simulated", std::move(simulated)}});
    }
    return ordered_json{{"name", name.toStdString()}, {"colors", std::move(swatches)}};
}

std::string escaped(const ordered_json& text)
{
    // A value that is not a string escapes to empty text rather than throwing.
    const std::string plain = text.is_string() ? text.get<std::string>() : std::string();
    std::string html;
    html.reserve(plain.size());
    // Byte by byte: the five characters that could end an attribute or open a tag are replaced,
    // and multi-byte UTF-8 sequences pass through unchanged.
    for (char c : plain) {
        switch (c) {
        case '&':
            html += "&amp;";
            break;
        case '<':
            html += "&lt;";
            break;
        case '>':
            html += "&gt;";
            break;
        case '"':
            html += "&quot;";
            break;
        case '\'':
            html += "&#39;";
            break;
        default:
            html += c;
        }
    }
    return html;
}

// One swatch of the sheet as the page's script makes it, for the swatches the page holds itself.
std::string swatchHTML(const ordered_json& swatch)
{
    const auto& color = swatch["color"];
    std::string html = "<section class=\"swatch\"><div class=\"swatch-color\" style=\"background-color: "
        + escaped(color["hex"]) + "\"></div><div class=\"swatch-body\"><dl class=\"swatch-texts\">";
    // Each text of the colour becomes one term and definition pair, in Hex, RGB, HSL order.
    for (const auto& [label, key] : {std::pair{"Hex", "hex"}, std::pair{"RGB", "rgb"}, std::pair{"HSL", "hsl"}})
        html += std::string("<dt>") + label + "</dt><dd>" + escaped(color[key]) + "</dd>";
    html += "</dl><h2 class=\"simulations-title\">Color vision</h2><ul class=\"simulations\">";
    for (const auto& entry : swatch["simulated"]) {
        const std::string hex = escaped(entry["color"]["hex"]);
        const std::string type = escaped(entry["type"]);
        html += "<li class=\"simulation\"><div class=\"simulation-chip\" style=\"background-color: " + hex
            + "\" title=\"" + type + " " + hex + "\"></div><span class=\"simulation-name\">" + type
            + "</span><span class=\"simulation-hex\">" + hex + "</span></li>";
    }
    return html + "</ul></div></section>\n";
}

QString emptyReason() { return QStringLiteral("The palette has no colors."); }

} // namespace

// One thread that makes the sheets asked for, in order, and ends with its serializer.
class PaletteSerializer::Worker {
public:
    Worker() : thread_([this] { run(); }) {}
    ~Worker()
    {
        {
            std::lock_guard lock(mutex_);
            // stopping_ is set under the lock so that run's wait cannot miss it between its check
            // and its sleep.
            stopping_ = true;
        }
        wake_.notify_all();
        // A job already running finishes before join returns; jobs still queued are dropped.
        thread_.join();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void post(std::function<void()> job)
    {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_all();
    }

private:
    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            // The predicate makes spurious wake-ups go back to waiting.
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            // A sheet being asked for when the application quits is not made.
            if (stopping_)
                return;
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            // The lock is released while the job runs, so post can queue more work meanwhile.
            lock.unlock();
            job();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_; // last: starts once the rest is ready
};

PaletteSerializer& PaletteSerializer::shared()
{
    // A function-local static, built on first use.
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

PaletteSerializer::~PaletteSerializer() = default;

bool PaletteSerializer::saveJSON(const std::vector<Color>& colors, const QString& path, QString* error) const
{
    ordered_json list = ordered_json::array();
    for (const Color& color : colors)
        list.push_back({{"r", color.redComponent()}, {"g", color.greenComponent()}, {"b", color.blueComponent()}});
    const ordered_json file{{"source", AppInfo::name().toStdString()}, {"colors", std::move(list)}};
    // The file is indented two spaces and ends with a newline; the write is delegated whole to
    // writeAtomically.
    return PrivateFiles::writeAtomically(path, QByteArray::fromStdString(file.dump(2) + "\n"), error);
}

std::optional<std::vector<Color>> PaletteSerializer::loadJSON(const QString& path, QString* error) const
{
    QFile file(path);
    const QByteArray native = QFile::encodeName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            const QFileInfo info(path);
            // The cause is inferred afterwards from the path: missing gives ENOENT, a directory
            // gives EISDIR, anything else EACCES.
            const int cause = !info.exists() ? ENOENT : info.isDir() ? EISDIR : EACCES;
            *error = QString::fromStdString(fileErrorCause(cause, native.toStdString(), FileAccess::read));
        }
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // A read that fails after a successful open is reported as EIO.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QString::fromStdString(fileErrorCause(EIO, native.toStdString(), FileAccess::read));
        return std::nullopt;
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(bytes.constBegin(), bytes.constEnd());
    } catch (const nlohmann::json::parse_error& e) {
        if (error)
            *error = QString("\u201C%1\u201D is not a JSON file: it stops making sense at byte %2.")
                         .arg(QFileInfo(path).fileName())
                         .arg(e.byte);
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        if (error)
            *error = QString("\u201C%1\u201D is not a JSON file.").arg(QFileInfo(path).fileName());
        return std::nullopt;
    }
    std::vector<Color> colors;
    // A valid JSON file without a usable "colors" member yields an empty list with no error, not
    // nullopt.
    if (!json.is_object() || !json.contains("colors") || !isArrayOfNumberObjects(json["colors"]))
        return colors;
    for (const auto& entry : json["colors"]) {
        // An entry lacking any of r, g or b is skipped; extra members are ignored.
        if (!entry.contains("r") || !entry.contains("g") || !entry.contains("b"))
            continue;
        // Out-of-range values are clamped: r 1.2 reads as 1.0 and -0.1 as 0.
        colors.push_back(Color::calibrated(component(entry["r"]), component(entry["g"]), component(entry["b"]), 1));
    }
    return colors;
}

std::string PaletteSerializer::swatchPaletteJSON(const ColorPalette& palette)
{
    return swatchPaletteJSON(palette.name.get(), palette.colors.get());
}

std::string PaletteSerializer::swatchPaletteJSON(const QString& name, const std::vector<Color>& colors)
{
    return sheetJSON(name, colors).dump();
}

std::map<std::string, std::string> PaletteSerializer::pageValues(const QString& name, const std::vector<Color>& colors,
                                                                 std::string* data)
{
    const ordered_json sheet = sheetJSON(name, colors);
    *data = sheet.dump();
    const auto& swatches = sheet["colors"];
    const std::size_t shown = std::min(swatches.size(), swatchesInPage);
    std::string html;
    for (std::size_t i = 0; i < shown; ++i)
        html += swatchHTML(swatches[i]);
    const std::size_t count = swatches.size();
    return {
        {"paletteName", name.isEmpty() ? "Untitled Palette" : name.toStdString()},
        {"summary", count == 1 ? "1 color" : std::to_string(count) + " colors"},
        {"shownSwatches", std::to_string(shown)},
        {"swatches", html},
        {"noscriptNotice",
         shown < count ? "The first " + std::to_string(shown) + " colors are shown here; the others need JavaScript."
                       : ""},
    };
}

std::optional<QString> PaletteSerializer::sheetDirectory() { return PrivateFiles::directory(sheetFolder); }

std::optional<PaletteSerializer::Error> PaletteSerializer::preview(const ColorPalette& palette, QString* reason)
{
    // Checked before touching the page, so an empty palette never writes anything.
    if (palette.colors->empty()) {
        if (reason)
            *reason = emptyReason();
        return Error::emptyColors;
    }
    std::string data;
    auto values = pageValues(palette.name.get(), palette.colors.get(), &data);
    if (const auto failure = page_.open(data, std::move(values), reason))
        return BrowserPage::as<Error>(*failure);
    return std::nullopt;
}

void PaletteSerializer::previewInBackground(const ColorPalette& palette, PreviewDone done)
{
    // The worker thread starts with the first background preview and lives as long as the
    // serializer.
    if (!worker_)
        worker_ = std::make_unique<Worker>();
    // Told in the order asked, failures found at once included.
    const auto fail = [&](Error error, QString reason) {
        // Even failures found at once are sent through the worker queue. That way they reach done
        // after any preview asked for earlier.
        worker_->post([done, error, reason] {
            mainqueue::async([done, error, reason] {
                if (done)
                    done(error, reason);
            });
        });
    };
    if (palette.colors->empty())
        return fail(Error::emptyColors, emptyReason());
    // Preparation runs on the calling thread, so its problems are known before anything is queued.
    const auto prepared = page_.prepare();
    if (const auto* problem = std::get_if<BrowserPage::Problem>(&prepared))
        return fail(BrowserPage::as<Error>(problem->failure), problem->reason);
    // Name and colours are copied into the job, so later edits to the palette do not change the
    // sheet being written.
    worker_->post([this, prepared = std::get<BrowserPage::Prepared>(prepared), name = palette.name.get(),
                   colors = palette.colors.get(), done = std::move(done)] {
        std::string data;
        auto values = pageValues(name, colors, &data);
        const auto written = page_.write(prepared, data, std::move(values));
        // The result is delivered on the main queue. On success the written file is opened first,
        // then done is told with no error.
        mainqueue::async([written, done] {
            if (const auto* problem = std::get_if<BrowserPage::Problem>(&written)) {
                if (done)
                    done(BrowserPage::as<Error>(problem->failure), problem->reason);
                return;
            }
            Workspace::shared().open(QUrl::fromLocalFile(std::get<QString>(written)));
            if (done)
                done(std::nullopt, {});
        });
    });
}

} // namespace solvandra
