// The Frame on a real X server (Xvfb with a compositing manager): snapshots of real windows below
// it and clicks through it.
#include "tools/frame/FrameTool.h"

#include "platform/ApplicationActive.h"
#include "platform/Screens.h"
#include "platform/WindowCapture.h"
#include "platform/x11/X11WindowHints.h"
#include "support/FakeAppActivation.h"
#include "support/FakeDesktopServices.h"
#include "support/NoticeTesting.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "support/TestWindows.h"
#include "support/X11Testing.h"
#include "tools/frame/FrameView.h"
#include "tools/frame/FrameWindow.h"

#include <QFile>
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

    other.takeFocus();
    ASSERT_TRUE(test::runUntil([&] { return frame->ignoresMouseEvents(); })) << "the application never went inactive";
    test::clickAt(middle);
    EXPECT_TRUE(test::runUntil([&] { return red->presses == 2; })) << "the click stayed on the frame";
}
