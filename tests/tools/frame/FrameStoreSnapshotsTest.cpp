/*
 * Tests how FrameStore takes an image of its frame and hands it to the clipboard or to a PNG file,
 * using fakes for window capture, the pasteboard, file panels and screens. The fixture attaches a
 * fake frame window to the store and gives the fake capture two windows: a red one filling the
 * screen and the frame's own window 77, drawn blue. The colour of the captured image therefore
 * shows whether only what lies below window 77 was taken or the window too. Saving goes through a
 * save panel that is queued rather than run at once. A test queues the panel's answer in
 * panels.answers, then runs the event loop until a new request is recorded and the store's dialog
 * state has left snapshotSaveFile.
 */
#include "tools/frame/FrameStore.h"

#include "support/FakeDesktopServices.h"
#include "support/FakeFrameWindow.h"
#include "support/FakeScreens.h"
#include "support/FakeWindowCapture.h"
#include "support/NoticeTesting.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace solvandra;

namespace {

class FrameStoreSnapshotsTest : public ::testing::Test {
protected:
    FrameStoreSnapshotsTest()
    {
        // The store is given the fake window, and the fixture's shared_ptr member keeps that fake
        // alive for the whole test; the members are already built when this body runs.
        frameStore->window = window;
        // Capture coordinates: y down from the top of the 800-point-high primary screen. The frame
        // (100, 100, 400, 300) covers (100, 400, 400, 300) there: a red window below it, our own
        // frame window (number 77) above that, drawn blue.
        capture.addWindow(5, Rect(0, 0, 1280, 800), QColor(Qt::red));
        capture.addWindow(77, Rect(100, 400, 400, 300), QColor(Qt::blue));
    }

    // The notice's text; a failure's title and, after a new line, its cause.
    QString lastNoticeText() const
    {
        // With no notice shown yet, the result is an empty string, so a test that expects text
        // fails instead of dereferencing null.
        const auto& notice = Notifier::shared().lastNotice();
        if (!notice)
            return {};
        // A LabelledValue message becomes "title\nvalue"; any other alternative of the variant
        // that is not a QString also gives an empty string.
        if (const auto* labelled = std::get_if<LabelledValue>(&notice->content.message))
            return labelled->title + "\n" + labelled->value;
        const auto* text = std::get_if<QString>(&notice->content.message);
        return text ? *text : QString();
    }

    // Runs the queued save panel.
    void finishPanel()
    {
        // Waiting on both conditions matters: the request count proves that the panel ran, and the
        // dialog state proves that its answer was handled. A second save in one test must first
        // raise requestsBefore, or the wait would end at once on the earlier request.
        test::runUntil([&] { return panels.requests.size() > requestsBefore && !pending(); }, 2000);
    }
    bool pending() const { return frameStore->visibleDialog.get() == VisibleDialogType::snapshotSaveFile; }

    test::ScopedSettings settings;
    // The screen's height of 800 turns the frame's bottom-up origin (100, 100) into the capture's
    // top-down y of 800 − 100 − 300 = 400; its scale 2 is not what the fake window reports unless
    // a test sets onScreen.
    test::FakeScreens screens{{test::FakeScreens::screen(Rect(0, 0, 1280, 800), 2)}};
    test::SharedSettings notices;
    test::FakeWindowCapture capture;
    test::FakePasteboard pasteboard;
    test::FakeFilePanels panels;
    QTemporaryDir folder;
    std::unique_ptr<FrameStore> frameStore = std::make_unique<FrameStore>();
    std::shared_ptr<test::FakeFrameWindow> window = std::make_shared<test::FakeFrameWindow>(frameStore.get());
    // The count of panel requests already handled, which finishPanel must see exceeded.
    std::size_t requestsBefore = 0;
};

// Converting to RGB32 makes every pixel opaque, so it can be compared with colour.rgb(). A null
// image has no pixels, so the loops pass and the final check is what makes it fail.
bool uniform(const QImage& image, QColor colour)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (rgb.pixel(x, y) != colour.rgb())
                return false;
    return !image.isNull();
}

} // namespace

TEST_F(FrameStoreSnapshotsTest, WithoutTheGridOnlyWhatLiesBelowTheFrameWindowWithItEverything)
{
    // With scale 2 on the window's screen the 400 × 300 point frame is asked for at scale 2 and
    // comes back as 800 × 600 pixels.
    window->onScreen = ScreenInfo{Rect(0, 0, 1280, 800), 2, 144, "Fake"};
    const auto below = frameStore->captureImage(false);
    ASSERT_TRUE(below);
    ASSERT_EQ(capture.requests.size(), 1u);
    const auto& request = capture.requests[0];
    EXPECT_EQ(request.rect, Rect(100, 400, 400, 300));
    EXPECT_EQ(request.windowId, 77u);
    EXPECT_EQ(request.scale, 2);
    EXPECT_EQ(request.windowOptions, WindowListOption::onScreenBelowWindow);
    EXPECT_EQ(request.imageOptions, WindowImageOption::bestResolution | WindowImageOption::shouldBeOpaque);
    EXPECT_EQ(below->size(), QSize(800, 600));
    EXPECT_TRUE(uniform(*below, Qt::red));

    // The same request with the frame window included: the blue window 77 now covers the red one.
    const auto all = frameStore->captureImage(true);
    ASSERT_TRUE(all);
    EXPECT_EQ(capture.requests.back().windowId, 77u);
    EXPECT_EQ(capture.requests.back().windowOptions,
              WindowListOption::onScreenBelowWindow | WindowListOption::includingWindow);
    EXPECT_TRUE(uniform(*all, Qt::blue));

    // Without window 77 the capture has nothing to measure below, and without any window the store
    // has no frame to capture.
    capture.removeWindow(77);
    EXPECT_FALSE(frameStore->captureImage(false)) << "a window the capture cannot find gives no image";
    frameStore->window.reset();
    EXPECT_FALSE(frameStore->captureImage(true));
}

TEST_F(FrameStoreSnapshotsTest, TheClipboardGetsAPngAndTheNoticeShowsTheSnapshot)
{
    frameStore->handleShortcut(FrameStore::ShortcutAction::copySnapshotToClipboard);
    const QImage copied = pasteboard.image();
    // The fake window's own screen has scale 1 here, so points and pixels match: 400 × 300.
    EXPECT_EQ(copied.size(), QSize(400, 300)); // scale 1: the fake window's screen
    EXPECT_TRUE(uniform(copied, Qt::red));
    const auto& notice = Notifier::shared().lastNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->content.icon, "frame-tool");
    EXPECT_EQ(notice->duration, 3);
    EXPECT_EQ(notice->content.image.size(), QSize(400, 300));
    // Copying never asks for a file panel.
    EXPECT_TRUE(panels.requests.empty());

    // With the grid, the frame window's blue is in the copied image.
    frameStore->handleShortcut(FrameStore::ShortcutAction::copySnapshotWithGridToClipboard);
    EXPECT_TRUE(uniform(pasteboard.image(), Qt::blue));
}

TEST_F(FrameStoreSnapshotsTest, ASavedSnapshotIsAPngFileAndTheUserIsTold)
{
    const QString path = folder.path() + "/shot.png";
    panels.answers.push_back(path);
    // The shortcut only queues the panel, so the dialog state can be checked before the panel
    // runs.
    frameStore->handleShortcut(FrameStore::ShortcutAction::saveSnapshotWithGridToFile);
    // The panel is open: the dialog state says so until it ends.
    EXPECT_EQ(frameStore->visibleDialog.get(), VisibleDialogType::snapshotSaveFile);
    finishPanel();
    ASSERT_EQ(panels.requests.size(), 1u);
    EXPECT_EQ(panels.requests[0].kind, "save");
    EXPECT_EQ(panels.requests[0].options.nameFieldStringValue, "snapshot");
    EXPECT_EQ(panels.requests[0].options.allowedExtensions, QStringList{"png"});
    EXPECT_EQ(frameStore->visibleDialog.get(), VisibleDialogType::none);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8));
    file.close();
    EXPECT_TRUE(uniform(QImage(path), Qt::blue));
    EXPECT_EQ(lastNoticeText(), "Saved snapshot as PNG file");
    EXPECT_EQ(Notifier::shared().lastNotice()->content.icon, "frame-tool");
    // Saving to a file leaves the clipboard untouched.
    EXPECT_TRUE(pasteboard.png.isEmpty());

    // Saving over it replaces it.
    requestsBefore = panels.requests.size();
    panels.answers.push_back(path);
    frameStore->handleShortcut(FrameStore::ShortcutAction::saveSnapshotToFile);
    finishPanel();
    // Red now, because this shortcut leaves out the grid; the earlier blue file was overwritten.
    EXPECT_TRUE(uniform(QImage(path), Qt::red));
}

TEST_F(FrameStoreSnapshotsTest, CancellingWritesNothingAndAFailureLeavesNoFileBehind)
{
    const int shown = Notifier::shared().shownCount();
    // A nullopt answer is a cancelled panel: no notice, no file, and the dialog state still
    // returns to none.
    panels.answers.push_back(std::nullopt);
    frameStore->takeSnapshot(true, false);
    finishPanel();
    EXPECT_EQ(frameStore->visibleDialog.get(), VisibleDialogType::none);
    EXPECT_EQ(Notifier::shared().shownCount(), shown);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    const QString unwritable = folder.path() + "/no such folder/shot.png";
    requestsBefore = panels.requests.size();
    panels.answers.push_back(unwritable);
    frameStore->takeSnapshot(true, false);
    finishPanel();
    EXPECT_EQ(frameStore->visibleDialog.get(), VisibleDialogType::none);
    // The failure names the missing folder, given as the full path of the file's parent.
    EXPECT_EQ(lastNoticeText(),
              "Failed to save PNG snapshot\nThe folder \u201C" + folder.path()
                  + "/no such folder\u201D does not exist.");
    EXPECT_FALSE(QFile::exists(unwritable));

    // A folder in the way of the file: nothing written, the folder as it was.
    const QString occupied = folder.path() + "/taken.png";
    // A directory named like the target file, so writing the PNG has to fail.
    ASSERT_TRUE(QDir().mkdir(occupied));
    requestsBefore = panels.requests.size();
    panels.answers.push_back(occupied);
    frameStore->takeSnapshot(true, false);
    finishPanel();
    // For a folder in the way, only the file name is quoted, not the whole path.
    EXPECT_EQ(lastNoticeText(), "Failed to save PNG snapshot\n\u201Ctaken.png\u201D is a folder, not a file.");
    EXPECT_TRUE(QDir(occupied).isEmpty());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"taken.png"});
}

TEST_F(FrameStoreSnapshotsTest, NothingHappensWithoutAnImageAndTheFileIsStillWrittenWhenTheFrameClosedMeanwhile)
{
    // Capture unavailable and no windows at all, so takeSnapshot gets no image and returns before
    // queuing a panel.
    capture.available = false;
    capture.windows.clear();
    capture.removeWindow(77);
    frameStore->takeSnapshot(true, false);
    EXPECT_EQ(frameStore->visibleDialog.get(), VisibleDialogType::none);
    // One pass lets anything that was queued run, so the empty request list shows that no panel
    // was asked for.
    test::runOnePass();
    EXPECT_TRUE(panels.requests.empty());

    capture.addWindow(77, Rect(100, 400, 400, 300), QColor(Qt::green));
    const QString path = folder.path() + "/late.png";
    panels.answers.push_back(path);
    frameStore->takeSnapshot(true, false);
    // The store is destroyed with the panel still pending; the save still writes the file and
    // shows the notice, so the pending save does not rely on the store.
    frameStore.reset(); // the Frame closes while the panel is open
    test::runUntil([&] { return QFile::exists(path); }, 2000);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(lastNoticeText(), "Saved snapshot as PNG file");
}
