// The Frame on a real X server (Xvfb with a compositing manager): snapshots of real windows below
// it and clicks through it.
#include "tools/frame/FrameTool.h"

#include "common/ButtonContainer.h"
#include "common/PreferencesStore.h"
#include "common/TemplateImageView.h"
#include "platform/ApplicationActive.h"
#include "platform/Screens.h"
#include "platform/WindowCapture.h"
#include "platform/x11/X11WindowHints.h"
#include "support/FakeAppActivation.h"
#include "services/AppInfo.h"
#include "support/FakeDesktopServices.h"
#include "support/MovieProbe.h"
#include "support/NoticeTesting.h"
#include "support/RecordingChecks.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "support/TestWindows.h"
#include "support/TwoMonitors.h"
#include "support/X11Testing.h"
#include "tools/frame/FrameInfoView.h"
#include "tools/frame/FrameInfoWindow.h"
#include "tools/frame/FrameView.h"
#include "tools/frame/FrameWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace solvandra;

namespace {

bool allPixels(const QImage& image, QRgb colour)
{
    if (image.isNull())
        return false;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (rgb.pixel(x, y) != colour)
                return false;
    return true;
}

class FrameToolX11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WindowCapture::shared().isAvailable()) << "no Composite/Render on this display";
        const Rect screen = Screens::list().front().frame;
        // The Frame opens at (100, 100) from the bottom left: in Qt's coordinates its top is here.
        frameTop = static_cast<int>(screen.height()) - 400;
        red = std::make_unique<test::PaintedWindow>(QRect(50, frameTop - 50, 600, 450), QColor(255, 0, 0));
        ASSERT_TRUE(test::exposed(*red, 5000));
        tool = std::make_unique<FrameTool>(QUuid::createUuid());
        tool->open();
        frame = tool->frameWindow();
        ASSERT_TRUE(test::exposed(*frame, 5000));
        // Its panel as the user sees it, before a test presses its buttons.
        ASSERT_TRUE(test::exposed(*tool->infoWindow(), 5000));
        scale = Screens::list().front().backingScaleFactor;
    }
    void TearDown() override
    {
        if (tool)
            tool->close();
    }

    // What lies below the frame window, once the server shows it.
    bool redBelow()
    {
        return test::runUntil([&] {
            const auto image = tool->store->captureImage(false);
            return image && allPixels(*image, qRgb(255, 0, 0));
        });
    }

    test::ScopedSettings settings;
    test::SharedSettings notices{false};
    test::FakeAppActivation activation;
    int frameTop = 0;
    double scale = 1;
    std::unique_ptr<test::PaintedWindow> red;
    std::unique_ptr<FrameTool> tool;
    std::shared_ptr<FrameWindow> frame;
};

} // namespace

TEST_F(FrameToolX11Test, ASnapshotWithoutTheGridIsWhatLiesBelowAtTheFramesSizeTimesTheScale)
{
    test::FakePasteboard pasteboard;
    ASSERT_TRUE(redBelow());
    tool->store->takeSnapshot(false, false);
    const QImage copied = pasteboard.image();
    EXPECT_EQ(copied.size(), QSize(int(400 * scale), int(300 * scale)));
    EXPECT_TRUE(allPixels(copied, qRgb(255, 0, 0)));
}

TEST_F(FrameToolX11Test, ASnapshotWithTheGridHasTheFramesOwnBorderInIt)
{
    ASSERT_TRUE(redBelow());
    const QRgb border = frame->view()->drawingColor().rgb();
    QImage image;
    const bool drawn = test::runUntil([&] {
        const auto captured = tool->store->captureImage(true);
        image = captured ? captured->convertToFormat(QImage::Format_RGB32) : QImage();
        return !image.isNull() && image.pixel(0, image.height() / 2) == border;
    });
    ASSERT_TRUE(drawn) << "the left border was never in the snapshot";
    EXPECT_EQ(image.size(), QSize(int(400 * scale), int(300 * scale)));
    EXPECT_EQ(image.pixel(image.width() - 1, image.height() / 2), border);
    EXPECT_EQ(image.pixel(image.width() / 2, image.height() - 1), border);
    // Inside, the red shows through the faint tint.
    const QColor inside = image.pixelColor(image.width() / 2, image.height() / 2);
    EXPECT_GT(inside.red(), 200);
    EXPECT_NE(inside.rgb(), qRgb(255, 0, 0));
}

TEST_F(FrameToolX11Test, ASavedSnapshotIsAPngFile)
{
    test::FakeFilePanels panels;
    QTemporaryDir folder;
    const QString path = folder.path() + "/snapshot.png";
    panels.answers.push_back(path);
    ASSERT_TRUE(redBelow());
    tool->store->takeSnapshot(true, false);
    ASSERT_TRUE(test::runUntil([&] { return QFile::exists(path); }));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8));
    file.close();
    EXPECT_TRUE(allPixels(QImage(path), qRgb(255, 0, 0)));
    EXPECT_EQ(tool->store->visibleDialog.get(), VisibleDialogType::none);
}

TEST_F(FrameToolX11Test, WhileTheApplicationIsInactiveAClickOnTheFrameReachesTheWindowBelow)
{
    test::OtherApplication other(QRect(1100, 0, 100, 100));
    const QPoint middle = frame->mapToGlobal(frame->rect().center());
    const QPoint besideTheFrame(80, frameTop + 100);

    // Active: the frame takes the click. The click beside it is the sentinel that must come after.
    ASSERT_TRUE(test::runUntil([] { return ApplicationActive::isActive(); }));
    ASSERT_FALSE(frame->ignoresMouseEvents());
    test::clickAt(middle);
    test::clickAt(besideTheFrame);
    ASSERT_TRUE(test::runUntil([&] { return red->presses >= 1; }));
    EXPECT_EQ(red->presses, 1);
    // A window manager gives the clicked window the focus in its own time: done before the other
    // application takes it, so that it cannot come back to us after.
    if (test::windowManager() != "none") {
        ASSERT_TRUE(test::runUntil([&] { return x11::inputFocusWindow() == red->winId(); }));
    }

    other.takeFocus();
    ASSERT_TRUE(test::runUntil([&] { return frame->ignoresMouseEvents(); })) << "the application never went inactive";
    test::clickAt(middle);
    EXPECT_TRUE(test::runUntil([&] { return red->presses == 2; })) << "the click stayed on the frame";
}

namespace {

// A capture directory of the test's own in the shared preferences, put back when it ends.
class CaptureDirectory {
public:
    CaptureDirectory() : before_(PreferencesStore::shared().captureDirectoryBookmark.get())
    {
        PreferencesStore::shared().captureDirectoryBookmark =
            PreferencesStore::makeBookmark(QUrl::fromLocalFile(dir_.path()));
    }
    ~CaptureDirectory()
    {
        if (ScreenRecorder::shared().isRecording)
            ScreenRecorder::shared().finish(std::nullopt);
        PreferencesStore::shared().captureDirectoryBookmark = before_;
    }
    QString recordings() const
    {
        return QDir(QFileInfo(dir_.path()).canonicalFilePath()).filePath(AppInfo::name() + " Recordings");
    }

private:
    QTemporaryDir dir_;
    std::optional<QByteArray> before_;
};

int distance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

} // namespace

TEST_F(FrameToolX11Test, TheRecordButtonRecordsTheFramedAreaIntoAMovieThatPlaysAndLocksTheFrameMeanwhile)
{
    test::FakeWorkspace workspace;
    test::FakeAlert alert;
    CaptureDirectory captures;
    ASSERT_TRUE(redBelow());
    test::XTestInput input;
    ButtonContainer* record = tool->infoWindow()->view()->recordButton();
    const QPoint button = record->mapToGlobal(record->rect().center());

    test::RecordingClock clock;
    input.click(button);
    ASSERT_TRUE(test::runUntil([] { return ScreenRecorder::shared().isRecording.get(); }))
        << "the press started nothing";
    ASSERT_TRUE(clock.waitForFile(ScreenRecorder::shared().config()->url.toLocalFile())) << "no movie file";
    EXPECT_TRUE(frame->isLocked());
    // The panel shows the recorder's state on its next pass.
    EXPECT_TRUE(test::runUntil([&] { return tool->infoWindow()->view()->recordImage()->name() == "stop-video"; }));

    // The locked frame lets a click through to the window it records (away from its middle).
    const QPoint corner = frame->mapToGlobal(QPoint(40, 40));
    input.click(corner);
    EXPECT_TRUE(test::runUntil([&] { return red->presses == 1; })) << "the click stayed on the frame";
    EXPECT_EQ(frame->frame(), Rect(100, 100, 400, 300)); // nor did it move it
    input.moveTo(button);
    clock.recordFor(2000);

    test::RecordedTime recorded = clock.stopped();
    input.click(button);
    ASSERT_TRUE(test::runUntil([] { return !ScreenRecorder::shared().isRecording.get(); }));
    EXPECT_FALSE(frame->isLocked());
    EXPECT_TRUE(frame->isMovableByWindowBackground());
    ASSERT_TRUE(test::runUntil([&] { return !workspace.opened.empty() || !alert.shown.empty(); }, 15000));
    clock.finished(recorded);
    ASSERT_TRUE(alert.shown.empty()) << alert.shown[0].informativeText.toStdString();

    // "<capture directory>/<name> Recordings/Recording <date>.mov", opened once written.
    const QFileInfo file(workspace.opened[0].toLocalFile());
    EXPECT_EQ(file.absolutePath(), captures.recordings());
    EXPECT_TRUE(QRegularExpression(R"(^Recording \d{4}-\d\d-\d\d-\d{6}\.mov$)").match(file.fileName()).hasMatch())
        << file.fileName().toStdString();
    const auto movie = test::probeMovie(file.absoluteFilePath());
    ASSERT_TRUE(movie.opened);
    EXPECT_NE(movie.formatName.find("mov"), std::string::npos) << movie.formatName;
    EXPECT_EQ(movie.videoStreams, 1);
    EXPECT_EQ(movie.width, int(400 * scale));
    EXPECT_EQ(movie.height, int(300 * scale));
    EXPECT_EQ(movie.decodeErrors, 0);
    test::expectFramesMatchTheTime(movie, ScreenRecorder::shared().lastRecordingStatistics(),
                                   ScreenRecorder::shared().config()->framesPerSecond, recorded);
    // Without the frame's tint: the red below as it is.
    EXPECT_LE(distance(movie.centre, QColor(255, 0, 0)), 10) << movie.centre.name().toStdString();
}

TEST_F(FrameToolX11Test, OnAMonitorWithoutAnOutputOfItsOwnTheRecordButtonRecordsThatMonitorsArea)
{
    if (!test::onTwoMonitors())
        return;
    test::FakeWorkspace workspace;
    test::FakeAlert alert;
    CaptureDirectory captures;
    // RIGHT (1920 x 1080 right of LEFT, tops aligned) is a part of the server's one output: a blue
    // window there, and the frame over it.
    const auto screens = Screens::list();
    ASSERT_EQ(screens.size(), 2u);
    ASSERT_EQ(screens[1].name, "RIGHT");
    test::PaintedWindow blue(QRect(2000, 450, 600, 450), QColor(0, 0, 255));
    ASSERT_TRUE(test::exposed(blue, 5000));
    // Above the window that came after it, as a window manager keeps it.
    frame->raise();
    frame->setFrame(Rect(2050, 400, 400, 300), true); // Qt: 2050, 500 to 2450, 800
    ASSERT_TRUE(test::runUntil([&] { return frame->screen() && frame->screen()->name == "RIGHT"; }));
    ASSERT_TRUE(test::runUntil([&] {
        const auto image = tool->store->captureImage(false);
        return image && allPixels(*image, qRgb(0, 0, 255));
    }));

    tool->store->toggleRecording();
    ASSERT_TRUE(ScreenRecorder::shared().isRecording.get())
        << (alert.shown.empty() ? "" : alert.shown[0].informativeText.toStdString());
    QElapsedTimer recording;
    recording.start();
    test::runUntil([&] { return recording.elapsed() >= 1000; }, 3000);
    tool->store->toggleRecording();
    ASSERT_TRUE(test::runUntil([&] { return !workspace.opened.empty() || !alert.shown.empty(); }, 15000));
    ASSERT_TRUE(alert.shown.empty()) << alert.shown[0].informativeText.toStdString();

    const auto movie = test::probeMovie(workspace.opened[0].toLocalFile());
    ASSERT_TRUE(movie.opened);
    EXPECT_EQ(movie.width, 400);
    EXPECT_EQ(movie.height, 300);
    EXPECT_GT(movie.decodedFrames, 0);
    // RIGHT's blue, not the red on LEFT where the area would lie without RIGHT's place on the output.
    EXPECT_LE(distance(movie.centre, QColor(0, 0, 255)), 10) << movie.centre.name().toStdString();
}

TEST_F(FrameToolX11Test, AltAloneOnTheRecordButtonOpensTheOptionsAndAltShiftRecordsAtOnce)
{
    test::FakeWorkspace workspace;
    test::FakeAlert alert;
    CaptureDirectory captures;
    test::XTestInput input;
    ButtonContainer* record = tool->infoWindow()->view()->recordButton();
    const QPoint button = record->mapToGlobal(record->rect().center());

    // The keys stay down until the click has been handled, as a hand holds them.
    input.keyDown("LALT");
    input.click(button);
    ASSERT_TRUE(test::runUntil([&] { return frame->view()->configureRecordingSheet() != nullptr; }));
    input.keyUp("LALT");
    EXPECT_EQ(tool->store->visibleDialog.get(), VisibleDialogType::recordingConfigurator);
    EXPECT_FALSE(ScreenRecorder::shared().isRecording);
    tool->store->visibleDialog = VisibleDialogType::none;
    ASSERT_TRUE(test::runUntil([&] { return frame->view()->configureRecordingSheet() == nullptr; }));

    input.keyDown("LALT");
    input.keyDown("LFSH");
    input.click(button);
    ASSERT_TRUE(test::runUntil([] { return ScreenRecorder::shared().isRecording.get(); }));
    input.keyUp("LFSH");
    input.keyUp("LALT");
    const auto& started = *ScreenRecorder::shared().config();
    EXPECT_EQ(started.framesPerSecond, 15);
    EXPECT_EQ(started.quality, CaptureSessionPreset::high);
    EXPECT_TRUE(started.captureMouse && started.captureMouseClicks && started.openRecording);
    EXPECT_EQ(tool->store->visibleDialog.get(), VisibleDialogType::none);
    tool->store->toggleRecording();
    EXPECT_TRUE(test::runUntil([&] { return !workspace.opened.empty(); }, 15000));
}
