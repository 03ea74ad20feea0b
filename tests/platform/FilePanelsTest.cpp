#include "platform/FilePanels.h"

#include "platform/MainQueue.h"
#include "support/FakeDesktopServices.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace solvandra;

namespace {

struct Outcome {
    int calls = 0;
    std::optional<QString> path;
};

} // namespace

TEST(FilePanels, SavePanelReturnsAtOnceAndAlwaysCompletesWithThePathOrNothing)
{
    test::FakeFilePanels panels;
    QWidget window;
    panels.answers = {"/tmp/colors.json", std::nullopt};
    Outcome chosen, cancelled;
    FilePanels::showSavePanel("colors", {"json"}, &window, [&](std::optional<QString> p) { ++chosen.calls, chosen.path = p; });
    FilePanels::showSavePanel("snapshot", {"png"}, &window, [&](std::optional<QString> p) { ++cancelled.calls, cancelled.path = p; });
    EXPECT_EQ(chosen.calls, 0); // not yet: the panel shows on the next pass
    EXPECT_TRUE(panels.requests.empty());
    mainqueue::drainOnePass();

    ASSERT_EQ(panels.requests.size(), 2u);
    EXPECT_EQ(panels.requests[0].kind, "save");
    EXPECT_EQ(panels.requests[0].options.nameFieldStringValue, "colors");
    EXPECT_EQ(panels.requests[0].options.allowedExtensions, QStringList{"json"});
    EXPECT_EQ(panels.requests[0].options.window, &window);
    EXPECT_EQ(panels.requests[1].options.nameFieldStringValue, "snapshot");
    EXPECT_EQ(chosen.calls, 1);
    EXPECT_EQ(chosen.path, QString("/tmp/colors.json"));
    EXPECT_EQ(cancelled.calls, 1);
    EXPECT_EQ(cancelled.path, std::nullopt);
}

TEST(FilePanels, OpenAndDirectoryPanelsCompleteOnlyWithAChoice)
{
    test::FakeFilePanels panels;
    QWidget window;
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
    EXPECT_TRUE(panels.requests[2].options.allowedExtensions.isEmpty());
}

TEST(FilePanels, AWindowClosedBeforeItsPanelShowsGetsNoPanel)
{
    test::FakeFilePanels panels;
    panels.answers = {"/tmp/a.png", "/tmp/b"};
    auto window = std::make_unique<QWidget>();
    Outcome saved;
    int opened = 0;
    FilePanels::showSavePanel("snapshot", {"png"}, window.get(), [&](std::optional<QString> p) { ++saved.calls, saved.path = p; });
    FilePanels::showDirectoryPanel(window.get(), [&](QString) { ++opened; });
    window.reset();
    mainqueue::drainOnePass();
    EXPECT_TRUE(panels.requests.empty());
    EXPECT_EQ(saved.calls, 1);
    EXPECT_EQ(saved.path, std::nullopt);
    EXPECT_EQ(opened, 0);
}
