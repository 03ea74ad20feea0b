#include "tools/frame/FrameTool.h"

#include "common/PreferencesStore.h"
#include "platform/DisplayID.h"
#include "support/FakeAppActivation.h"
#include "support/FakeCaptureDevices.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeScreens.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "tools/frame/FrameInfoWindow.h"
#include "tools/frame/FrameWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace solvandra;

namespace {

class FrameToolTest : public ::testing::Test {
protected:
    std::unique_ptr<FrameTool> openTool()
    {
        // Each tool gets a fresh UUID, so tools opened in turn in one test are distinct.
        auto tool = std::make_unique<FrameTool>(QUuid::createUuid());
        tool->open();
        return tool;
    }

    test::ScopedSettings settings;
    test::FakeScreens screens{{test::FakeScreens::screen(Rect(0, 0, 1280, 800))}};
    test::FakeAppActivation activation;
};

} // namespace

TEST_F(FrameToolTest, OpensTheFrameWindowWithThePanelAttachedOnTopAPointAbove)
{
    auto tool = openTool();
    // Frame window first, panel second; the store holds each of them only weakly.
    ASSERT_EQ(tool->windows().size(), 2u);
    auto frame = tool->frameWindow();
    ASSERT_TRUE(frame);
    EXPECT_EQ(tool->windows()[0].get(), frame.get());
    EXPECT_EQ(tool->windows()[1].get(), tool->infoWindow().get());
    EXPECT_EQ(tool->store->window.lock().get(), static_cast<FrameWindowHandle*>(frame.get()));
    EXPECT_EQ(tool->store->infoWindow.lock().get(), tool->infoWindow().get());
    EXPECT_EQ(frame->frame(), Rect(100, 100, 400, 300));
    EXPECT_EQ(frame->windowTitle(), "Frame");

    const auto& info = tool->infoWindow();
    EXPECT_TRUE(info->isAttached());
    EXPECT_EQ(info->side, AnchorSide::top);
    // The frame's top is at 100 + 300 = 400 in bottom-up coordinates, and the panel sits one point
    // above it, at y 401.
    EXPECT_EQ(info->frame().origin, (Point{100, 401}));
    EXPECT_TRUE(info->isVisible());
    tool->close();
}

TEST_F(FrameToolTest, WithoutTheOverlayOnlyTheFrameShowsUntilTheInfoKeyAttachesThePanel)
{
    // Written before the tool opens, so the store starts without the overlay and the panel stays
    // hidden.
    FrameStore::Keys::overlay().write(false);
    auto tool = openTool();
    const auto info = tool->infoWindow();
    EXPECT_FALSE(info->isVisible());
    EXPECT_FALSE(info->isAttached());

    QKeyEvent key(QEvent::KeyPress, Qt::Key_I, Qt::NoModifier);
    QApplication::sendEvent(tool->frameWindow().get(), &key);
    EXPECT_TRUE(tool->store->hasOverlay.get());
    EXPECT_TRUE(info->isAttached());
    EXPECT_TRUE(info->isVisible());

    // The panel's keys are the Frame's keys too.
    QKeyEvent again(QEvent::KeyPress, Qt::Key_I, Qt::NoModifier);
    QApplication::sendEvent(info.get(), &again);
    EXPECT_FALSE(tool->store->hasOverlay.get());
    EXPECT_TRUE(test::runUntil([&] { return !info->isVisible(); })) << "the panel fades out and goes";
    EXPECT_FALSE(info->isAttached());
    // An arrow key on the panel moves the frame one point left, from x 100 to 99.
    QKeyEvent move(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(info.get(), &move);
    EXPECT_EQ(tool->frameWindow()->frame().origin, (Point{99, 100}));
    tool->close();
}

TEST_F(FrameToolTest, AGoldenGridFrameOpensWithTheGoldenProportions)
{
    FrameStore::Keys::mode().write(FrameMode::goldenGrid);
    auto tool = openTool();
    auto frame = tool->frameWindow();
    EXPECT_EQ(frame->aspectRatio(), (Size{FrameStore::goldenRatio, 1}));
    // Unlike the fake window's 485.41, the real window's width comes out as 485, and the store's
    // size follows it.
    ASSERT_TRUE(test::runUntil([&] { return frame->frame().size.width == 485; }, 2000));
    EXPECT_EQ(tool->store->frame->size, (Size{485, 300}));
    tool->close();
}

TEST_F(FrameToolTest, ClosingSavesTheSettingsAndReleasesTheWindowsAndAReopenedFrameReadsThem)
{
    auto tool = openTool();
    std::weak_ptr<FrameInfoWindow> info = tool->infoWindow();
    tool->frameWindow()->setWindowFrame(Rect(100, 100, 640, 480), false);
    tool->store->rows = 4;
    tool->close();
    EXPECT_TRUE(tool->windows().empty());
    EXPECT_FALSE(tool->infoWindow());
    // The expired weak pointer shows that nothing keeps the panel alive after close.
    EXPECT_TRUE(info.expired());
    EXPECT_FALSE(tool->store->window.lock());
    EXPECT_EQ(FrameStore::Keys::size().read(), (Size{640, 480}));
    EXPECT_EQ(FrameStore::Keys::rows().read(), 4);

    auto next = openTool();
    // Reopened at the saved size; the origin is (100, 100) again because it is not stored.
    EXPECT_EQ(next->frameWindow()->frame(), Rect(100, 100, 640, 480));
    EXPECT_EQ(next->store->rows.get(), 4);
    next->close();
}

TEST_F(FrameToolTest, ClosingTheFrameWhileRecordingEndsTheRecordingNormallyAndSavesTheSettings)
{
    test::FakeCaptureDevices devices;
    test::FakeAlert alert;
    test::FakeWorkspace workspace;
    QTemporaryDir captures;
    const auto bookmark = PreferencesStore::shared().captureDirectoryBookmark.get();
    // Recordings go to a temporary capture folder; the old bookmark is put back at the end.
    PreferencesStore::shared().captureDirectoryBookmark =
        PreferencesStore::makeBookmark(QUrl::fromLocalFile(captures.path()));
    // Every screen maps to display 1, so recording can find a display for the frame's screen.
    useDisplayIDLookup([](const ScreenInfo&) { return std::optional<std::uint32_t>(1); });

    auto tool = openTool();
    // No modifier keys held, so toggleRecording starts a recording at once.
    tool->store->modifierFlags = [] { return ModifierFlags(0); };
    tool->store->rows = 3;
    tool->store->toggleRecording();
    ASSERT_TRUE(ScreenRecorder::shared().isRecording);
    EXPECT_TRUE(tool->frameWindow()->isLocked());
    // Close has to end the recording normally: no capture session left running, no alert, and the
    // rows saved.
    tool->close();
    EXPECT_FALSE(ScreenRecorder::shared().isRecording);
    EXPECT_EQ(devices.runningSessions, 0);
    EXPECT_TRUE(alert.shown.empty());
    EXPECT_EQ(FrameStore::Keys::rows().read(), 3);
    // Ended normally: the movie is opened once written.
    EXPECT_TRUE(test::runUntil([&] { return workspace.opened.size() == 1; }));

    useDisplayIDLookup({});
    PreferencesStore::shared().captureDirectoryBookmark = bookmark;
}
