/*
 * Checks the asynchronous FilePanels calls against a fake panel service that records each request
 * (its kind and options) in panels.requests and answers from panels.answers in request order. Each
 * show call only queues its panel and returns at once. One main-queue pass then shows every queued
 * panel in turn, and the callbacks run with the chosen path. A save callback also runs when
 * nothing was chosen. The tests also cover the start folder kept in the settings and the rule that
 * gives a saved name an allowed extension.
 */
#include "platform/FilePanels.h"

#include "base/MainQueue.h"
#include "support/FakeDesktopServices.h"
#include "support/TestSettings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace solvandra;

namespace {

// Counts callback runs and keeps the last path, so that "called once with nothing" can be told
// apart from "never called".
struct Outcome {
    int calls = 0;
    std::optional<QString> path;
};

} // namespace

TEST(FilePanels, SavePanelReturnsAtOnceAndAlwaysCompletesWithThePathOrNothing)
{
    test::FakeFilePanels panels;
    QWidget window;
    // Answers go to requests in order: the first save gets the path and the second gets nothing,
    // as if cancelled.
    panels.answers = {"/tmp/colors.json", std::nullopt};
    Outcome chosen, cancelled;
    FilePanels::showSavePanel("colors", {"json"}, &window,
                              [&](std::optional<QString> p) { ++chosen.calls, chosen.path = p; });
    FilePanels::showSavePanel("snapshot", {"png"}, &window,
                              [&](std::optional<QString> p) { ++cancelled.calls, cancelled.path = p; });
    EXPECT_EQ(chosen.calls, 0); // not yet: the panel shows on the next pass
    EXPECT_TRUE(panels.requests.empty());
    // A single pass serves both queued panels, in the order they were asked for.
    mainqueue::drainOnePass();

    ASSERT_EQ(panels.requests.size(), 2u);
    EXPECT_EQ(panels.requests[0].kind, "save");
    EXPECT_EQ(panels.requests[0].options.nameFieldStringValue, "colors");
    EXPECT_EQ(panels.requests[0].options.allowedExtensions, QStringList{"json"});
    EXPECT_EQ(panels.requests[0].options.window, &window);
    EXPECT_EQ(panels.requests[1].options.nameFieldStringValue, "snapshot");
    // A save callback runs exactly once either way; a cancelled panel reaches it as std::nullopt.
    EXPECT_EQ(chosen.calls, 1);
    EXPECT_EQ(chosen.path, QString("/tmp/colors.json"));
    EXPECT_EQ(cancelled.calls, 1);
    EXPECT_EQ(cancelled.path, std::nullopt);
}

TEST(FilePanels, OpenAndDirectoryPanelsCompleteOnlyWithAChoice)
{
    test::FakeFilePanels panels;
    QWidget window;
    // Four answers for four requests, alternating choice and cancel; the open and directory
    // callbacks take a plain QString, so a cancel never reaches them.
    panels.answers = {"/tmp/in.json", std::nullopt, "/tmp/captures", std::nullopt};
    std::vector<QString> opened, directories;
    FilePanels::showOpenPanel({"json"}, &window, [&](QString p) { opened.push_back(p); });
    FilePanels::showOpenPanel({"json"}, &window, [&](QString p) { opened.push_back(p); });
    FilePanels::showDirectoryPanel(&window, [&](QString p) { directories.push_back(p); });
    FilePanels::showDirectoryPanel(&window, [&](QString p) { directories.push_back(p); });
    mainqueue::drainOnePass();

    EXPECT_EQ(opened, std::vector<QString>{"/tmp/in.json"});
    EXPECT_EQ(directories, std::vector<QString>{"/tmp/captures"});
    ASSERT_EQ(panels.requests.size(), 4u);
    EXPECT_EQ(panels.requests[0].kind, "open");
    EXPECT_EQ(panels.requests[0].options.allowedExtensions, QStringList{"json"});
    EXPECT_EQ(panels.requests[2].kind, "directory");
    // A directory panel carries no extension filter.
    EXPECT_TRUE(panels.requests[2].options.allowedExtensions.isEmpty());
}

TEST(FilePanels, AWindowClosedBeforeItsPanelShowsGetsNoPanel)
{
    test::FakeFilePanels panels;
    panels.answers = {"/tmp/a.png", "/tmp/b"};
    auto window = std::make_unique<QWidget>();
    Outcome saved;
    int opened = 0;
    FilePanels::showSavePanel("snapshot", {"png"}, window.get(),
                              [&](std::optional<QString> p) { ++saved.calls, saved.path = p; });
    FilePanels::showDirectoryPanel(window.get(), [&](QString) { ++opened; });
    // The window is destroyed after the panels are queued but before the pass that would show
    // them.
    window.reset();
    mainqueue::drainOnePass();
    EXPECT_TRUE(panels.requests.empty());
    // The save callback still gets its one call, with nothing; the directory callback is never
    // called.
    EXPECT_EQ(saved.calls, 1);
    EXPECT_EQ(saved.path, std::nullopt);
    EXPECT_EQ(opened, 0);
}

TEST(FilePanels, APanelStartsInTheHomeFolderThenWhereTheLastChoiceWasMade)
{
    // Keeps the remembered folder out of the real settings, so the first panel starts from no
    // earlier choice.
    test::ScopedSettings settings;
    test::FakeFilePanels panels;
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("palettes") && QDir(dir.path()).mkpath("captures"));
    QWidget window;
    const QString palettes = QDir(dir.path()).filePath("palettes");
    const QString captures = QDir(dir.path()).filePath("captures");
    // Each panel's start folder is worked out when it is shown, after the previous one in the same
    // pass has answered: save stores palettes, the cancelled open leaves it, the directory choice
    // stores captures, and the last save is cancelled.
    panels.answers = {palettes + "/colors.json", std::nullopt, captures, std::nullopt};
    FilePanels::showSavePanel("colors", {"json"}, &window, [](std::optional<QString>) {});
    FilePanels::showOpenPanel({"json"}, &window, [](QString) {});
    FilePanels::showDirectoryPanel(&window, [](QString) {});
    FilePanels::showSavePanel("snapshot", {"png"}, &window, [](std::optional<QString>) {});
    mainqueue::drainOnePass();
    ASSERT_EQ(panels.requests.size(), 4u);
    EXPECT_EQ(panels.requests[0].options.directory, QDir::homePath()) << "not the working folder";
    EXPECT_EQ(panels.requests[1].options.directory, palettes) << "the folder of the file saved";
    EXPECT_EQ(panels.requests[2].options.directory, palettes) << "a cancelled panel changes nothing";
    EXPECT_EQ(panels.requests[3].options.directory, captures) << "the folder chosen";

    // Kept with the settings for the next launch; a folder gone since starts at home again.
    EXPECT_EQ(FilePanels::startFolder(), captures);
    // With the remembered folder removed, startFolder falls back to the home folder.
    ASSERT_TRUE(QDir(captures).removeRecursively());
    EXPECT_EQ(FilePanels::startFolder(), QDir::homePath());
}

TEST(FilePanels, ASavedFileAlwaysHasAnAllowedExtension)
{
    // Each case is a typed path, the allowed extensions, and the path that is expected to be
    // saved.
    const struct {
        QString typed;
        QStringList allowed;
        QString saved;
    } cases[] = {
        {"/p/x.txt", {"json"}, "/p/x.txt.json"}, // nothing typed is lost
        {"/p/x", {"json"}, "/p/x.json"},
        {"/p/x.json", {"json"}, "/p/x.json"},
        {"/p/x.JSON", {"json"}, "/p/x.JSON"},
        {"/p/x.", {"json"}, "/p/x.json"},
        {"/p/x.json.png", {"json"}, "/p/x.json.png.json"},
        {"/p/shot.png", {"png"}, "/p/shot.png"},
        {"/p/shot.jpeg", {"png", "jpeg"}, "/p/shot.jpeg"},
        {"/p/notes.txt", {}, "/p/notes.txt"},
        {"/p.d/x", {"json"}, "/p.d/x.json"},
    };
    // Worked cases: "x.txt" becomes "x.txt.json"; "x.JSON" is kept because the comparison ignores
    // case; "x." gets only "json" and no second dot; for "x.json.png" only the last suffix counts;
    // an empty list keeps any name; the dot in "/p.d" is part of a folder and does not count.
    for (const auto& c : cases)
        EXPECT_EQ(FilePanels::withAllowedExtension(c.typed, c.allowed), c.saved) << c.typed.toStdString();

    // What a save panel hands back has it, whatever the panel gave.
    test::FakeFilePanels panels;
    QWidget window;
    // The panel returns a name without the allowed extension, and the callback must still see it
    // added.
    panels.answers = {"/tmp/x.txt"};
    std::optional<QString> saved;
    FilePanels::showSavePanel("colors", {"json"}, &window, [&](std::optional<QString> path) { saved = path; });
    mainqueue::drainOnePass();
    EXPECT_EQ(saved, QString("/tmp/x.txt.json"));
}
