/*
 * Tests the palette serializer against real files in temporary folders. It covers the JSON export
 * and import of colour lists, the swatch data built from a palette, and the preview that writes a
 * data script and an HTML page into one per-user folder and then opens the page through the fake
 * desktop services. The local PageResources fixture supplies a page template, script and style
 * sheet, any of which can be left out, and gives a serializer that looks them up. Preview tests
 * read the output back from sheetDirectory(), so each check depends on the most recent preview
 * having overwritten the same two files there.
 */
#include "tools/lens/palettes/PaletteSerializer.h"

#include "tools/lens/palettes/ColorPalette.h"
#include "platform/Bundle.h"
#include "services/AppInfo.h"
#include "support/FakeDesktopServices.h"
#include "support/FileSizeLimit.h"
#include "support/PageResources.h"
#include "support/RunLoop.h"
#include "services/ColorTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace solvandra;

namespace {

using test::readAll;
using test::writeText;

// Page resources named preview-colors whose template refers to the style sheet, data file and
// script through the {{cssFile}}, {{dataFile}} and {{scriptFile}} placeholders. The three flags
// choose which files exist, so a test can drive preview into each missing-resource error.
struct PageResources : test::PageResources {
    PageResources(bool html = true, bool js = true, bool css = true)
        : test::PageResources(
            "preview-colors",
            "<link href=\"{{cssFile}}\"><script src=\"{{dataFile}}\"></script><script src=\"{{scriptFile}}\"></script>",
            "render(window.COLOR_DATA);", html, js, css)
    {
    }
    // A serializer that finds its page files through this fixture's lookup instead of the
    // application bundle.
    PaletteSerializer serializer() const { return PaletteSerializer(lookup()); }
};

// Builds a named palette holding the given colours. Callers dereference the result to pass it to
// preview or swatchPaletteJSON.
std::shared_ptr<ColorPalette> paletteOf(QString name, std::vector<Color> colors)
{
    auto palette = std::make_shared<ColorPalette>(std::move(name));
    palette->colors = std::move(colors);
    return palette;
}

} // namespace

// Export puts the application name in source and each colour as an object of r, g and b numbers.
// Exporting an empty list still writes colors, as an empty array.
TEST(PaletteSerializer, ExportWritesTheSourceAndEachColoursComponents)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("colors.json");
    ASSERT_TRUE(PaletteSerializer::shared().saveJSON({Color::calibrated(1, 0.5, 0)}, path));
    const QByteArray text = readAll(path);
    EXPECT_TRUE(text.contains('\n')); // pretty-printed
    const auto json = nlohmann::json::parse(text.toStdString());
    EXPECT_EQ(json["source"], AppInfo::name().toStdString());
    ASSERT_EQ(json["colors"].size(), 1u);
    // calibrated(1, 0.5, 0) comes back as exactly 1.0, 0.5 and 0.0, with no rounding or scaling to
    // 0–255.
    EXPECT_EQ(json["colors"][0], (nlohmann::json{{"r", 1.0}, {"g", 0.5}, {"b", 0.0}}));

    // Overwrites the first export. colors must then be an empty array, not null and not absent.
    ASSERT_TRUE(PaletteSerializer::shared().saveJSON({}, path));
    EXPECT_EQ(nlohmann::json::parse(readAll(path).toStdString())["colors"], nlohmann::json::array());
}

TEST(PaletteSerializer, AFailedExportLeavesTheFileThatWasThere)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("colors.json");
    writeText(path, "the user's own file");
    // 2000 colours with long fractions need far more than the 1024 bytes the limit allows, so the
    // write fails partway through.
    std::vector<Color> many(2000, Color::calibrated(0.123456789, 0.5, 0.987654321));
    QString error;
    {
        // The limit only applies inside this block, so the later reads and listings run without
        // it.
        test::FileSizeLimit limit(1024);
        EXPECT_FALSE(PaletteSerializer::shared().saveJSON(many, path, &error));
    }
    // A failed export fills the optional error text.
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(path), "the user's own file");
    // Only the original name may be in the folder, so a partial write must not leave a temporary
    // sibling behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"colors.json"}); // no half-written leftovers

    // A folder that does not exist cannot take the file either.
    EXPECT_FALSE(PaletteSerializer::shared().saveJSON(many, dir.filePath("missing/colors.json")));
}

// Each case writes its text to the same file and loads it again. JSON that parses always gives a
// list, possibly empty, with no error. Only text that does not parse gives nullopt together with
// an error.
TEST(PaletteSerializer, ImportReadsWhatItCanAndFailsOnlyOnUnreadableFiles)
{
    QTemporaryDir dir;
    // One import case: a label for failure messages, the file's bytes, and the colours expected
    // back.
    const struct {
        const char* name;
        QByteArray text;
        std::optional<std::vector<Color>> colors; // none: the import fails
    } cases[] = {
        {"exported", R"({"source":"x","colors":[{"r":1,"g":0.5,"b":0},{"b":0.2,"g":0.4,"r":0.6}]})",
         std::vector<Color>{Color::calibrated(1, 0.5, 0), Color::calibrated(0.6, 0.4, 0.2)}},
        {"top-level array", R"([{"r":1,"g":1,"b":1}])", std::vector<Color>{}},
        {"no colors", R"({"source":"x"})", std::vector<Color>{}},
        {"colors not an array", R"({"colors":{"r":1,"g":1,"b":1}})", std::vector<Color>{}},
        {"a text member empties all", R"({"colors":[{"r":1,"g":1,"b":1},{"r":1,"g":1,"b":1,"name":"x"}]})",
         std::vector<Color>{}},
        {"a null member empties all", R"({"colors":[{"r":1,"g":1,"b":null}]})", std::vector<Color>{}},
        {"an entry that is no object", R"({"colors":[{"r":1,"g":1,"b":1},3]})", std::vector<Color>{}},
        {"an entry missing g is skipped", R"({"colors":[{"r":0,"g":0,"b":0},{"r":1,"b":1}]})",
         std::vector<Color>{Color::calibrated(0, 0, 0)}},
        {"other members are ignored", R"({"colors":[{"r":0,"g":0,"b":0,"a":0.5}]})",
         std::vector<Color>{Color::calibrated(0, 0, 0)}},
        {"out of range is clamped", R"({"colors":[{"r":2.0,"g":-0.5,"b":0.25}]})",
         std::vector<Color>{Color::calibrated(1, 0, 0.25)}},
        {"empty list", R"({"colors":[]})", std::vector<Color>{}},
        {"not JSON", "colors: red", std::nullopt},
        {"empty file", "", std::nullopt},
    };
    // The cases reuse one path, so each writeText replaces the previous case's file.
    for (const auto& c : cases) {
        const QString path = dir.filePath("in.json");
        writeText(path, c.text);
        QString error;
        const auto read = PaletteSerializer::shared().loadJSON(path, &error);
        EXPECT_EQ(read, c.colors) << c.name;
        // The error is empty exactly when a list came back. For "not JSON", has_value() is false
        // and the error must therefore be filled.
        EXPECT_EQ(error.isEmpty(), c.colors.has_value()) << c.name;
    }
    // A file that does not exist also fails, and the error argument may be left out.
    EXPECT_FALSE(PaletteSerializer::shared().loadJSON(dir.filePath("missing.json")));
}

// Export then import keeps the count and order. The sRGB(1, 0, 0.5) entry reads back equal to
// calibrated(1, 0, 0.5), so the same component numbers survive the trip.
TEST(PaletteSerializer, AnExportedFileReadsBackTheSameColoursInOrder)
{
    QTemporaryDir dir;
    const std::vector<Color> colors{Color::calibrated(0.2, 0.4, 0.6), Color::sRGB(1, 0, 0.5),
                                    Color::calibrated(0, 0, 0)};
    ASSERT_TRUE(PaletteSerializer::shared().saveJSON(colors, dir.filePath("c.json")));
    const std::vector<Color> expected{Color::calibrated(0.2, 0.4, 0.6), Color::calibrated(1, 0, 0.5),
                                      Color::calibrated(0, 0, 0)};
    EXPECT_EQ(PaletteSerializer::shared().loadJSON(dir.filePath("c.json")), expected);
}

// Each colour carries hex, hsl and rgb texts plus eight simulations in a fixed order. For 0.2,
// 0.4, 0.6: times 255 gives 51, 102, 153, which is #336699. Lightness is (0.6 + 0.2) / 2 = 0.4.
// Saturation is 0.4 / 0.8 = 50%. Blue is the largest, so hue is 60 × ((0.2 − 0.4) / 0.4 + 4) =
// 210.
TEST(PaletteSerializer, TheSheetDataHoldsEachColourAndItsEightSimulationsInOrder)
{
    const auto palette = paletteOf("Brand", {Color::calibrated(0.2, 0.4, 0.6), Color::calibrated(0, 0, 0)});
    const auto json = nlohmann::json::parse(PaletteSerializer::swatchPaletteJSON(*palette));
    EXPECT_EQ(json["name"], "Brand");
    ASSERT_EQ(json["colors"].size(), 2u);
    const auto& first = json["colors"][0];
    EXPECT_EQ(first["color"],
              (nlohmann::json{{"hex", "#336699"}, {"hsl", "hsl(210, 50%, 40%)"}, {"rgb", "rgb(51, 102, 153)"}}));
    std::vector<std::string> types;
    for (const auto& simulated : first["simulated"])
        types.push_back(simulated["type"]);
    EXPECT_EQ(types,
              (std::vector<std::string>{"Achromatopsia", "Achromatomaly", "Protanopia", "Dueteranopia", "Tritanopia",
                                        "Protanomaly", "Dueteranomaly", "Tritanomaly"}));
    // Achromatopsia sees grey; black stays black under every simulation.
    const std::string grey = first["simulated"][0]["color"]["hex"];
    // Equal red, green and blue hex pairs mean the first simulation turned the colour grey.
    EXPECT_EQ(grey.substr(1, 2), grey.substr(3, 2));
    EXPECT_EQ(grey.substr(3, 2), grey.substr(5, 2));
    // Black has no channel for any simulation to shift, so every entry of the second colour is
    // #000000.
    for (const auto& simulated : json["colors"][1]["simulated"])
        EXPECT_EQ(simulated["color"]["hex"], "#000000") << simulated["type"];
}

// preview returns nullopt on success. The sheet folder must sit under the test's cache home and
// give no permission to group or others.
TEST(PaletteSerializer, PreviewWritesTheSheetIntoAPrivateFolderAndOpensIt)
{
    test::FakeWorkspace workspace;
    PageResources resources;
    PaletteSerializer serializer = resources.serializer();
    const auto palette = paletteOf("Brand", {Color::calibrated(0.2, 0.4, 0.6), Color::calibrated(1, 0, 0)});
    EXPECT_EQ(serializer.preview(*palette), std::nullopt);

    const auto folder = PaletteSerializer::sheetDirectory();
    ASSERT_TRUE(folder);
    // The user's cache (the test's own home here), never the shared temporary folder itself.
    EXPECT_TRUE(folder->startsWith(qEnvironmentVariable("XDG_CACHE_HOME") + "/solvandra/")) << folder->toStdString();
    // Masks the group and other bits of the folder's permissions and expects all of them to be
    // clear.
    EXPECT_EQ(QFileInfo(*folder).permissions()
                  & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                     | QFile::ExeOther),
              QFile::Permissions());

    const QString dataPath = *folder + "/color-data.js";
    const QByteArray data = readAll(dataPath);
    // The data file is a script that assigns the JSON to window.COLOR_DATA, so the page can load
    // it with a plain script tag.
    ASSERT_TRUE(data.startsWith("window.COLOR_DATA = {"));
    EXPECT_TRUE(data.endsWith("}"));
    // Skips dataPrefix by its length to leave only the JSON text for the parser.
    const auto json = nlohmann::json::parse(data.mid(int(PaletteSerializer::dataPrefix.size())).toStdString());
    EXPECT_EQ(json["colors"].size(), 2u);
    // Each colour in the preview data carries its eight simulations, the same as swatchPaletteJSON
    // gives.
    EXPECT_EQ(json["colors"][1]["simulated"].size(), 8u);

    const QString pagePath = *folder + "/preview-colors.html";
    const QString page = QString::fromUtf8(readAll(pagePath));
    // The style sheet and script are plain paths, the data file a file URL.
    EXPECT_TRUE(page.contains("href=\"" + resources.dir.filePath("preview-colors.css") + "\"")) << page.toStdString();
    EXPECT_TRUE(page.contains("src=\"" + resources.dir.filePath("preview-colors.js") + "\""));
    EXPECT_TRUE(page.contains("src=\"" + QUrl::fromLocalFile(dataPath).toString() + "\""));
    // Exactly one open, and it must be the page's file URL, not the data file or the folder.
    ASSERT_EQ(workspace.opened.size(), 1u);
    EXPECT_EQ(workspace.opened.front(), QUrl::fromLocalFile(pagePath));
}

// Uses a copy of the bundle's own page resources. The palette name is markup that closes a script
// tag, so the test checks that the data embedded in the page keeps the name as text and adds no
// tags.
TEST(PaletteSerializer, TheSheetStandsAloneWhereverTheResourcesAreAndWhateverThePaletteIsCalled)
{
    test::FakeWorkspace workspace;
    test::BundlePageCopy resources("preview-colors");
    // A name that would end the page's script and start one of its own, were it pasted in as it is.
    const QString name = "</script><script>document.title='taken'</script><!--";
    EXPECT_EQ(PaletteSerializer(resources.lookup()).preview(*paletteOf(name, {Color::calibrated(1, 0, 0)})),
              std::nullopt);

    const QByteArray page = readAll(*PaletteSerializer::sheetDirectory() + "/preview-colors.html");
    // test::expectStandsAlone checks the page against the copied resources.
    test::expectStandsAlone(page, resources);
    // The data is in the page too, its name intact for the script and harmless to the page.
    const int dataStart = page.indexOf("window.COLOR_DATA = {");
    ASSERT_GE(dataStart, 0);
    // Cuts out the data script, from its prefix up to the next closing tag.
    const QByteArray dataScript = page.mid(dataStart, page.indexOf("</script>", dataStart) - dataStart).trimmed();
    const auto json = nlohmann::json::parse(dataScript.mid(int(PaletteSerializer::dataPrefix.size())).toStdString());
    // The parsed name equals the original string, so whatever escaping the page uses is undone by
    // the JSON parser.
    EXPECT_EQ(json["name"], name.toStdString());
    // Two opening and two closing script tags in total means the name contributed none of its own.
    EXPECT_EQ(page.count("</script>"), 2);
    EXPECT_EQ(page.count("<script>"), 2);
    EXPECT_FALSE(page.contains("<!--"));
    EXPECT_FALSE(page.contains("taken'</"));
}

// Every failure returns its error and opens nothing. The checks below cover an empty palette, a
// missing script or style sheet, and a template that is missing or does not parse.
TEST(PaletteSerializer, PreviewFailuresStopBeforeOpeningAnything)
{
    test::FakeWorkspace workspace;
    const auto palette = paletteOf("Brand", {Color::calibrated(0.2, 0.4, 0.6)});
    {
        PageResources resources;
        const auto folder = PaletteSerializer::sheetDirectory();
        ASSERT_TRUE(folder);
        // Removing the data file first means its absence afterwards proves the empty palette wrote
        // nothing.
        QFile::remove(*folder + "/color-data.js");
        EXPECT_EQ(resources.serializer().preview(*paletteOf("Empty", {})), PaletteSerializer::Error::emptyColors);
        EXPECT_FALSE(QFileInfo::exists(*folder + "/color-data.js"));
    }
    {
        // Missing either the style sheet or the script gives the same combined error.
        PageResources noStyles(true, true, false);
        EXPECT_EQ(noStyles.serializer().preview(*palette), PaletteSerializer::Error::missingJSAndCSS);
        PageResources noScript(true, false, true);
        EXPECT_EQ(noScript.serializer().preview(*palette), PaletteSerializer::Error::missingJSAndCSS);
    }
    {
        // A missing page template stays missing for the rest of the run.
        PageResources noPage(false, true, true);
        PaletteSerializer serializer = noPage.serializer();
        EXPECT_EQ(serializer.preview(*palette), PaletteSerializer::Error::unableToRenderTemplateHTML);
        // Writing the template after the first failure does not help this serializer, which still
        // reports the template error.
        noPage.write("html", "{{cssFile}}");
        EXPECT_EQ(serializer.preview(*palette), PaletteSerializer::Error::unableToRenderTemplateHTML);
        PageResources broken;
        // A section that is opened and never closed makes rendering fail with the same error as a
        // missing file.
        broken.write("html", "{{#open}} never closed");
        EXPECT_EQ(broken.serializer().preview(*palette), PaletteSerializer::Error::unableToRenderTemplateHTML);
    }
    EXPECT_TRUE(workspace.opened.empty());
}

// The bundle has all three page files. A default-constructed serializer uses them and opens one
// page.
TEST(PaletteSerializer, TheBundleHasThePageResources)
{
    for (const char* type : {"html", "js", "css"})
        EXPECT_TRUE(Bundle::main().path("preview-colors", type)) << type;
    test::FakeWorkspace workspace;
    EXPECT_EQ(PaletteSerializer().preview(*paletteOf("Brand", {Color::calibrated(0.2, 0.4, 0.6)})), std::nullopt);
    EXPECT_EQ(workspace.opened.size(), 1u);
}

// With 1000 colours only swatchesInPage swatches are written as markup, each with eight simulation
// items, and the page's script adds the rest.
TEST(PaletteSerializer, ALongPaletteShowsItsFirstSwatchesInThePageItself)
{
    test::FakeWorkspace workspace;
    test::BundlePageCopy resources("preview-colors");
    std::vector<Color> colors;
    for (int i = 0; i < 1000; ++i)
        colors.push_back(Color::calibrated((i % 10) / 9.0, ((i / 10) % 10) / 9.0, (i / 100) / 9.0));
    ASSERT_EQ(PaletteSerializer(resources.lookup()).preview(*paletteOf("Many", colors)), std::nullopt);

    const QByteArray page = readAll(*PaletteSerializer::sheetDirectory() + "/preview-colors.html");
    // What a browser shows before it runs any script.
    const QByteArray markup = page.left(page.indexOf("<script>"));
    // The hex entry a swatch shows for colour i. It is used to check the last swatch in the markup
    // and the first one left out.
    const auto swatch = [&](std::size_t i) {
        return QByteArray("<dt>Hex</dt><dd>#") + hexString(colors[i]).toUtf8() + "</dd>";
    };
    EXPECT_EQ(markup.count("<section class=\"swatch\">"), int(PaletteSerializer::swatchesInPage));
    EXPECT_TRUE(markup.contains(swatch(0)));
    EXPECT_TRUE(markup.contains(swatch(PaletteSerializer::swatchesInPage - 1)));
    EXPECT_FALSE(markup.contains(swatch(PaletteSerializer::swatchesInPage)));
    EXPECT_EQ(markup.count("<li class=\"simulation\">"), 8 * int(PaletteSerializer::swatchesInPage));
    // data-shown records in the markup how many swatches it already holds, for the script to
    // continue from.
    EXPECT_TRUE(markup.contains("data-shown=\"60\""));
    EXPECT_TRUE(markup.contains("<h1 id=\"palette-name\">Many</h1>"));
    EXPECT_TRUE(markup.contains(">1000 colors</p>"));
    // The script goes on from there.
    EXPECT_TRUE(page.contains("data-shown"));

    // A short palette is all in the page.
    ASSERT_EQ(PaletteSerializer(resources.lookup()).preview(*paletteOf("Two", {colors[0], colors[1]})), std::nullopt);
    const QByteArray shortPage = readAll(*PaletteSerializer::sheetDirectory() + "/preview-colors.html");
    // With two colours both swatches are in the markup, and the noscript notice is empty because
    // nothing is left for a script to add.
    EXPECT_EQ(shortPage.count("<section class=\"swatch\">"), 2);
    EXPECT_TRUE(shortPage.contains(">2 colors</p>"));
    EXPECT_TRUE(shortPage.contains("<noscript><p class=\"notice\"></p></noscript>"));
}

// Both output names are symbolic links to files outside the folder before preview runs. Preview
// must still succeed, leave the link targets untouched, and put regular files in their place.
TEST(PaletteSerializer, ALinkPlantedInTheSheetFolderIsReplacedNotFollowed)
{
    test::FakeWorkspace workspace;
    PageResources resources;
    QTemporaryDir outside;
    const auto folder = PaletteSerializer::sheetDirectory();
    ASSERT_TRUE(folder);
    for (const QString& name : {PaletteSerializer::dataFileName, PaletteSerializer::pageFileName}) {
        writeText(outside.filePath(name), "the user's own file");
        // Removes any earlier sheet file so the link can be created under the same name.
        QFile::remove(*folder + "/" + name);
        ASSERT_TRUE(QFile::link(outside.filePath(name), *folder + "/" + name));
    }
    EXPECT_EQ(resources.serializer().preview(*paletteOf("Brand", {Color::calibrated(1, 0, 0)})), std::nullopt);
    for (const QString& name : {PaletteSerializer::dataFileName, PaletteSerializer::pageFileName}) {
        EXPECT_EQ(readAll(outside.filePath(name)), "the user's own file") << name.toStdString();
        EXPECT_FALSE(QFileInfo(*folder + "/" + name).isSymLink()) << name.toStdString();
    }
    EXPECT_TRUE(readAll(*folder + "/" + PaletteSerializer::dataFileName).startsWith("window.COLOR_DATA = {"));
    EXPECT_EQ(workspace.opened.size(), 1u);
}

// previewInBackground returns at once. Each callback runs later with nullopt or an error plus its
// reason, in the order the calls were made.
TEST(PaletteSerializer, ASheetMadeInTheBackgroundOpensOnALaterPassOrSaysWhyNot)
{
    test::FakeWorkspace workspace;
    PageResources resources;
    PaletteSerializer serializer = resources.serializer();
    std::vector<std::pair<std::optional<PaletteSerializer::Error>, QString>> results;
    const auto done = [&](std::optional<PaletteSerializer::Error> error, const QString& reason) {
        results.emplace_back(error, reason);
    };
    serializer.previewInBackground(*paletteOf("First", {Color::calibrated(1, 0, 0)}), done);
    serializer.previewInBackground(*paletteOf("Empty", {}), done);
    serializer.previewInBackground(*paletteOf("Second", {Color::calibrated(0, 0, 1)}), done);
    // Nothing is opened or told inside the call.
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(workspace.opened.empty());
    // Runs until all three callbacks have been called. The assert stops the test if runUntil
    // reports that this never happened.
    ASSERT_TRUE(test::runUntil([&] { return results.size() == 3; }));
    // In the order asked.
    EXPECT_EQ(results[0].first, std::nullopt);
    EXPECT_EQ(
        results[1],
        std::make_pair(std::optional(PaletteSerializer::Error::emptyColors), QString("The palette has no colors.")));
    EXPECT_EQ(results[2].first, std::nullopt);
    // The empty palette opened nothing, so only two pages were opened.
    ASSERT_EQ(workspace.opened.size(), 2u);
    // The later sheet is the one written last.
    const auto json = nlohmann::json::parse(readAll(*PaletteSerializer::sheetDirectory() + "/color-data.js")
                                                .mid(int(PaletteSerializer::dataPrefix.size()))
                                                .toStdString());
    // The data file holds the last successful palette, so the second sheet was written after the
    // first.
    EXPECT_EQ(json["name"], "Second");

    // A failure says why.
    PageResources noPage(false, true, true);
    PaletteSerializer broken = noPage.serializer();
    broken.previewInBackground(*paletteOf("Brand", {Color::calibrated(1, 0, 0)}), done);
    ASSERT_TRUE(test::runUntil([&] { return results.size() == 4; }));
    // The reason names the template file and is passed to the callback alongside the error.
    EXPECT_EQ(results[3].first, PaletteSerializer::Error::unableToRenderTemplateHTML);
    EXPECT_EQ(results[3].second,
              "The page template \u201Cpreview-colors.html\u201D is missing or broken: install Solvandra again.");
    // Still two opens: a failure in the background opens nothing.
    EXPECT_EQ(workspace.opened.size(), 2u);
}
