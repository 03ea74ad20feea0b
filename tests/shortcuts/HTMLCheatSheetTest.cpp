/*
 * Checks the export of the shortcut cheat sheet. open() writes a data script holding every
 * section's shortcuts as JSON, fills the page template with the app name and the locations of the
 * script, style sheet and data, saves the page beside the data and hands it to the workspace. Each
 * test points XDG_CACHE_HOME at a temporary folder so the sheet folder starts empty, and runs with
 * scoped settings, a fake hot key service and a fake workspace that records the URLs it is asked
 * to open. The tests cover the written format, a failure at each step in turn, the bundle's
 * self-contained page, and links planted in the folder.
 */
#include "shortcuts/HTMLCheatSheet.h"

#include "SolvandraTool/ToolBoxStore.h"
#include "keyboard/HotKeys.h"
#include "platform/Bundle.h"
#include "services/AppInfo.h"
#include "shortcuts/ShortcutViewerStore.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeHotKeyService.h"
#include "support/PageResources.h"
#include "support/TestSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

using namespace solvandra;

namespace {

using test::readAll;

struct PageResources : test::PageResources {
    // The three flags choose which of the template, script and style sheet the folder provides.
    // The template names each resource through a placeholder, so the tests can see what the sheet
    // puts in its place.
    PageResources(bool html = true, bool js = true, bool css = true)
        : test::PageResources(
            "shortcut-viewer",
            "<title>{{appName}}</title><link href=\"{{cssFile}}\"><script src=\"{{dataFile}}\"></script>"
            "<script src=\"{{scriptFile}}\"></script>",
            "render(window.SHORTCUT_DATA);", html, js, css)
    {
    }
    // Builds a sheet that finds its resources through this folder's lookup.
    HTMLCheatSheet sheet() const { return HTMLCheatSheet(lookup()); }
};

// A cache folder of the test's own, so each test starts without a sheet written.
class HTMLCheatSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keeps the old value so TearDown can restore it; the sheet folder is derived from this
        // variable.
        saved_ = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", cache_.path().toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("XDG_CACHE_HOME", saved_);
        HotKeys::removeAll();
    }

    // The folder comes from sheetDirectory, which these tests expect to give a value once
    // XDG_CACHE_HOME is set.
    static QString folder() { return *HTMLCheatSheet::sheetDirectory(); }
    static QString dataPath() { return folder() + "/shortcut-data.js"; }
    static QString pagePath() { return folder() + "/shortcut-viewer.html"; }
    static QStringList written()
    {
        // Lists files and folders alike, sorted by name, so a stray temporary file or a leftover
        // folder shows up in comparisons.
        return QDir(folder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The data file's value, after checking its exact form.
    static nlohmann::json writtenData()
    {
        const QByteArray data = readAll(dataPath());
        EXPECT_TRUE(data.startsWith("window.SHORTCUT_DATA = [")) << data.left(40).toStdString();
        EXPECT_TRUE(data.endsWith("]")); // no semicolon, no line end
        // Parses everything after the prefix the sheet writes, so the rest of the file must be one
        // JSON array.
        return nlohmann::json::parse(data.mid(int(HTMLCheatSheet::dataPrefix.size())).toStdString());
    }

    // The records of one action.
    static nlohmann::json shortcutsOf(const nlohmann::json& sections, const std::string& section,
                                      const std::string& category, const std::string& action)
    {
        // Walks section, then category, then action, matching each by its displayed title, and
        // returns that action's list of combinations.
        for (const auto& each : sections) {
            if (each["title"] != section)
                continue;
            for (const auto& c : each["categories"]) {
                if (c["title"] != category)
                    continue;
                for (const auto& info : c["shortcuts"]) {
                    if (info["title"] == action)
                        return info["shortcuts"];
                }
            }
        }
        // A missing record fails the test but still returns a null value, so the caller's
        // comparison fails as well instead of reading a bad result.
        ADD_FAILURE() << "no " << section << " / " << category << " / " << action;
        return {};
    }

    test::ScopedSettings settings;
    test::FakeHotKeyService hotKeys;
    test::FakeWorkspace workspace;

private:
    // Deleted along with the fixture, taking the sheet folder and everything written into it.
    QTemporaryDir cache_;
    QByteArray saved_;
};

} // namespace

TEST_F(HTMLCheatSheetTest, TheExportWritesTheDataAndThePageIntoAPrivateFolderAndOpensThePage)
{
    PageResources resources;
    HTMLCheatSheet sheet = resources.sheet();
    ASSERT_EQ(sheet.open(), std::nullopt);

    // The folder must sit under the app's own subfolder of the cache folder and carry no group or
    // other permission bits.
    EXPECT_TRUE(folder().startsWith(qEnvironmentVariable("XDG_CACHE_HOME") + "/solvandra/")) << folder().toStdString();
    EXPECT_EQ(QFileInfo(folder()).permissions()
                  & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                     | QFile::ExeOther),
              QFile::Permissions());

    const auto sections = writtenData();
    // Seven sections: the essentials first, then one for each tool in the order checked below.
    ASSERT_EQ(sections.size(), 7u);
    std::vector<std::string> titles;
    for (const auto& section : sections)
        titles.push_back(section["title"]);
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Essentials", "Lens", "Ruler", "Frame", "Guide", "Monocle", "Crosshair"}));
    EXPECT_EQ(sections[0]["categories"].size(), 4u);
    EXPECT_EQ(sections[0]["categories"][3]["title"], "Global Hotkeys");
    EXPECT_EQ(sections[3]["categories"].size(), 5u);
    EXPECT_EQ(sections[3]["categories"][0]["title"], "Grid Control");
    // The records have exactly the members the page reads.
    const auto& first = sections[1]["categories"][0]["shortcuts"][0];
    // Each record holds only a title and its combinations, and each combination holds only its
    // modifiers and characters.
    EXPECT_EQ(first.size(), 2u);
    EXPECT_TRUE(first["title"].is_string());
    EXPECT_EQ(first["shortcuts"][0].size(), 2u);
    EXPECT_EQ(shortcutsOf(sections, "Lens", "Display Behavior", "Toggle Pixel Grid"),
              nlohmann::json::parse(
                  R"([{"modifiers":[],"characters":"g"}])")); // the label as the layout shows it, not upper-cased

    // The placeholders must be replaced by the app name, the absolute paths of the style sheet and
    // script in the resource folder, and a file URL for the data script.
    const QString page = QString::fromUtf8(readAll(pagePath()));
    EXPECT_TRUE(page.contains("<title>" + AppInfo::name() + "</title>")) << page.toStdString();
    EXPECT_TRUE(page.contains("href=\"" + resources.dir.filePath("shortcut-viewer.css") + "\""));
    EXPECT_TRUE(page.contains("src=\"" + resources.dir.filePath("shortcut-viewer.js") + "\""));
    EXPECT_TRUE(page.contains("src=\"" + QUrl::fromLocalFile(dataPath()).toString() + "\""));
    // The page is handed to the workspace once for each successful export.
    ASSERT_EQ(workspace.opened.size(), 1u);
    EXPECT_EQ(workspace.opened.front(), QUrl::fromLocalFile(pagePath()));

    // A second export replaces both files and leaves nothing else behind.
    ASSERT_EQ(sheet.open(), std::nullopt);
    EXPECT_EQ(written(), (QStringList{"shortcut-data.js", "shortcut-viewer.html"}));
    EXPECT_EQ(workspace.opened.size(), 2u);
}

TEST_F(HTMLCheatSheetTest, CombinationsKeepTheirModifierWordsInOrderAndTheKeyLabelAsShown)
{
    // Command + Shift + Space as the Guide's global hot key, and no hot key for the Lens.
    HotKeys::setShortcut("shortcut.guide", HotKeyShortcut(49, modifier::command | modifier::shift));
    HotKeys::setShortcut("shortcut.lens", std::nullopt);
    // All four modifiers together, which the sheet must list in the order control, option, shift,
    // command, whatever order they were combined in.
    HotKeys::setShortcut(
        "shortcut.ruler",
        HotKeyShortcut(123, modifier::control | modifier::option | modifier::shift | modifier::command));
    PageResources resources;
    HTMLCheatSheet sheet = resources.sheet();
    ASSERT_EQ(sheet.open(), std::nullopt);
    const auto sections = writtenData();

    EXPECT_EQ(shortcutsOf(sections, "Essentials", "Global Hotkeys", "Toggle Guide"),
              nlohmann::json::parse(R"([{"modifiers":["shift","command"],"characters":"Space"}])"));
    EXPECT_EQ(shortcutsOf(sections, "Essentials", "Global Hotkeys", "Toggle Ruler from any application"),
              nlohmann::json::parse(R"([{"modifiers":["control","option","shift","command"],"characters":"Left"}])"));
    // A cleared hot key leaves its action listed with an empty array rather than dropped.
    EXPECT_EQ(shortcutsOf(sections, "Essentials", "Global Hotkeys", "Toggle Lens from any application"),
              nlohmann::json::array());
    // Menu shortcuts come from the bundle's shortcut file, so the hot keys set above do not affect
    // them.
    EXPECT_EQ(shortcutsOf(sections, "Essentials", "Tools", "Open Frame"),
              nlohmann::json::parse(R"([{"modifiers":["command"],"characters":"3"}])"));
    // Keys named by a symbol in the shortcut maps' vocabulary carry the word on their key here.
    std::vector<nlohmann::json> deleteAll;
    for (const auto& each : shortcutsOf(sections, "Crosshair", "Measurement", "Delete measurements for all screens"))
        deleteAll.push_back(each);
    std::sort(deleteAll.begin(), deleteAll.end()); // the map file's order is not kept
    EXPECT_EQ(nlohmann::json(deleteAll), nlohmann::json::parse(R"([{"modifiers":["shift"],"characters":"Backspace"},
                                                                   {"modifiers":["shift"],"characters":"Delete"}])"));
}

TEST_F(HTMLCheatSheetTest, AMissingScriptOrStyleSheetWritesNothing)
{
    // The first pass leaves out the script and the second the style sheet; either one missing
    // stops the export before any file is written or any page is opened.
    for (const bool js : {false, true}) {
        SCOPED_TRACE(js ? "no style sheet" : "no script");
        PageResources resources(true, js, !js);
        HTMLCheatSheet sheet = resources.sheet();
        EXPECT_EQ(sheet.open(), HTMLCheatSheet::Error::missingJSAndCSS);
        EXPECT_TRUE(written().isEmpty());
        EXPECT_TRUE(workspace.opened.empty());
    }
}

TEST_F(HTMLCheatSheetTest, AMissingTemplateFailsAfterTheDataAndIsNotLookedForAgain)
{
    // Without a template the data script is still written first, and the failure comes at the
    // rendering step.
    PageResources resources(false);
    HTMLCheatSheet sheet = resources.sheet();
    EXPECT_EQ(sheet.open(), HTMLCheatSheet::Error::unableToRenderTemplateHTML);
    EXPECT_EQ(written(), QStringList{"shortcut-data.js"});
    EXPECT_EQ(writtenData().size(), 7u);

    // The template turns up: this run keeps going without it.
    resources.writeHtml();
    // The sheet keeps what it found about the template on the first call, so writing the file now
    // changes neither the error nor the files written.
    EXPECT_EQ(sheet.open(), HTMLCheatSheet::Error::unableToRenderTemplateHTML);
    EXPECT_EQ(written(), QStringList{"shortcut-data.js"});
    EXPECT_TRUE(workspace.opened.empty());

    // A template that does not parse fails to render each time.
    PageResources broken(false);
    // Writes a template whose tag cannot be parsed, in place of the missing one.
    broken.write("html", "<p>{{#appName}}</p>");
    HTMLCheatSheet brokenSheet = broken.sheet();
    EXPECT_EQ(brokenSheet.open(), HTMLCheatSheet::Error::unableToRenderTemplateHTML);
    EXPECT_EQ(brokenSheet.open(), HTMLCheatSheet::Error::unableToRenderTemplateHTML);
}

TEST_F(HTMLCheatSheetTest, FilesThatCannotBeWrittenFailAtTheirStep)
{
    PageResources resources;
    HTMLCheatSheet sheet = resources.sheet();
    // A folder where the page goes: the data is written, the page cannot be.
    ASSERT_TRUE(QDir().mkpath(pagePath()));
    EXPECT_EQ(sheet.open(), HTMLCheatSheet::Error::unableToSaveHTML);
    EXPECT_EQ(writtenData().size(), 7u);
    EXPECT_TRUE(workspace.opened.empty());

    // A folder where the data goes: nothing gets further.
    ASSERT_TRUE(QFile::remove(dataPath()));
    ASSERT_TRUE(QDir().mkpath(dataPath()));
    EXPECT_EQ(sheet.open(), HTMLCheatSheet::Error::unableToWriteShortcutDataJS);
    EXPECT_TRUE(workspace.opened.empty());
}

TEST_F(HTMLCheatSheetTest, TheExportFromTheViewerCoversEveryTabWhateverIsSelected)
{
    ToolBoxStore toolBox;
    ShortcutViewerStore store(toolBox);
    // Tab 4 is selected to show that the export is not limited to the selected tab.
    store.selectedTab = 4; // the Guide
    // The store's export uses the bundle's own page resources, not the test folder's, and writes
    // to the same cache folder.
    ASSERT_EQ(ShortcutViewerStore::openHTMLCheatSheet(), std::nullopt);
    const auto sections = writtenData();
    ASSERT_EQ(sections.size(), 7u);
    EXPECT_EQ(sections[0]["title"], "Essentials");

    // The bundle's own page carries the data, the script and the style sheet itself.
    const QByteArray page = readAll(pagePath());
    EXPECT_TRUE(page.contains("window.SHORTCUT_DATA = [{\"title\":\"Essentials\""));
    EXPECT_TRUE(page.contains(readAll(*Bundle::main().path("shortcut-viewer", "js")).trimmed()));
    EXPECT_TRUE(page.contains(readAll(*Bundle::main().path("shortcut-viewer", "css")).trimmed()));
    EXPECT_TRUE(page.contains(AppInfo::name().toHtmlEscaped().toUtf8()));
    // No placeholder may be left unreplaced.
    EXPECT_FALSE(page.contains("{{"));
    ASSERT_EQ(workspace.opened.size(), 1u);
}

TEST_F(HTMLCheatSheetTest, TheSheetStandsAloneWhereverTheResourcesAre)
{
    test::BundlePageCopy resources("shortcut-viewer");
    ASSERT_EQ(HTMLCheatSheet(resources.lookup()).open(), std::nullopt);
    const QByteArray page = readAll(pagePath());
    test::expectStandsAlone(page, resources);
    // The data as the data file has it, so a copy of the page alone lists every shortcut.
    EXPECT_TRUE(page.contains(readAll(dataPath())));
    // Exactly two closing script tags, one for the inlined data and one for the inlined script, so
    // no other script element remains.
    EXPECT_EQ(page.count("</script>"), 2);
}

TEST_F(HTMLCheatSheetTest, TheShiftCapCentresItsNameOnThePageToo)
{
    // Wider than the other caps, with the same room on both sides of its name.
    const QString css = QString::fromUtf8(readAll(*Bundle::main().path("shortcut-viewer", "css")));
    // Captures the body of the shift cap's rule in the bundle's style sheet, up to its closing
    // brace.
    const QRegularExpression rule(R"(\.key\.modifier-shift\s*\{([^}]*)\})");
    const auto match = rule.match(css);
    ASSERT_TRUE(match.hasMatch());
    const auto length = [&](const char* property) {
        const auto found = QRegularExpression(QString(property) + R"(\s*:\s*([0-9.]+)px)").match(match.captured(1));
        // A missing property gives -1, so the first check below also fails when padding-left is
        // absent.
        return found.hasMatch() ? found.captured(1).toDouble() : -1.0;
    };
    EXPECT_GT(length("padding-left"), 7);
    EXPECT_EQ(length("padding-left"), length("padding-right"));
}

TEST_F(HTMLCheatSheetTest, ALinkPlantedInTheSheetFolderIsReplacedNotFollowed)
{
    PageResources resources;
    QTemporaryDir outside;
    // Makes each output path a symbolic link to a file outside the sheet folder that holds known
    // text.
    for (const QString& path : {dataPath(), pagePath()}) {
        const QString target = outside.filePath(QFileInfo(path).fileName());
        test::writeText(target, "the user's own file");
        // Clears anything already at the path so the link can be created.
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(target, path));
    }
    EXPECT_EQ(resources.sheet().open(), std::nullopt);
    for (const QString& path : {dataPath(), pagePath()}) {
        // The outside files keep their text and the paths become ordinary files, which shows the
        // sheet replaced the links instead of writing through them.
        EXPECT_EQ(test::readAll(outside.filePath(QFileInfo(path).fileName())), "the user's own file");
        EXPECT_FALSE(QFileInfo(path).isSymLink());
    }
    EXPECT_EQ(writtenData().size(), 7u);
    EXPECT_EQ(workspace.opened.size(), 1u);
}
