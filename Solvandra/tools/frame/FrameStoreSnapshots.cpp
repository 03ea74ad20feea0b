// Snapshots of the framed area, to the clipboard or to a PNG file.
#include "tools/frame/FrameStore.h"

#include "common/Notifier.h"
#include "platform/FilePanels.h"
#include "base/PrivateFiles.h"
#include "platform/WindowCapture.h"
#include "services/PasteboardCopy.h"
#include "services/ScreenService.h"

#include <QBuffer>
#include <QImageWriter>

namespace solvandra {

namespace {

// Writes the image as a PNG file in one step: on any failure nothing is left behind and a file
// that was there stays as it was. On failure, *reason says why, for the user.
bool writePng(const QImage& image, const QString& path, QString* reason)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QImageWriter writer(&buffer, "png");
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !writer.write(image)) {
        *reason = QStringLiteral("The picture could not be made into a PNG file.");
        return false;
    }
    return PrivateFiles::writeAtomically(path, bytes, reason);
}

// Writes the snapshot to the chosen path and tells the user how it went.
void writeSnapshot(const QImage& image, const QString& path)
{
    QString reason;
    if (writePng(image, path, &reason)) {
        Notifier::shared().show(3, Notifier::iconNotice("frame-tool", QStringLiteral("Saved snapshot as PNG file")));
        return;
    }
    Notifier::shared().show(
        3,
        Notifier::iconNotice("frame-tool",
                             Notifier::labelledValue(QStringLiteral("Failed to save PNG snapshot"), reason)));
}

} // namespace

std::optional<QImage> FrameStore::captureImage(bool withGrid) const
{
    auto handle = window.lock();
    if (!handle)
        return std::nullopt;
    const Rect frame = handle->windowFrame();
    // Capture coordinates measure y down from the top of the primary screen.
    const Point topLeft = ScreenService::shared().quartzPoint(frame.origin);
    const Rect rect(frame.minX(), topLeft.y - frame.height(), frame.width(), frame.height());
    // Without the grid only the windows below the frame window; with it the frame window and its
    // drawing too (our other windows never show in a capture).
    const std::uint32_t windowId = handle->windowNumber();
    const auto screen = handle->screen();
    const QImage image = WindowCapture::shared().capture(
        rect, windowId, screen ? screen->backingScaleFactor : 1,
        WindowListOption::onScreenBelowWindow | (withGrid ? WindowListOption::includingWindow : 0u),
        WindowImageOption::bestResolution | WindowImageOption::shouldBeOpaque);
    if (image.isNull())
        return std::nullopt;
    return image;
}

void FrameStore::takeSnapshot(bool toFile, bool withGrid)
{
    const auto image = captureImage(withGrid);
    if (!image)
        return;
    auto handle = window.lock();
    if (!handle)
        return;
    if (!toFile) {
        copyImageToPasteboard(*image);
        Notifier::shared().show(3, Notifier::snapshotNotice("frame-tool", *image));
        return;
    }
    visibleDialog = VisibleDialogType::snapshotSaveFile;
    std::weak_ptr<int> alive = lifetime_;
    FilePanels::showSavePanel("snapshot", {"png"}, handle->panelOwner(),
                              [this, alive, image = *image](std::optional<QString> path) {
                                  if (alive.lock()) {
                                      saveSnapshot(image, path);
                                      return;
                                  }
                                  // The Frame closed meanwhile: the file is still written.
                                  if (path)
                                      writeSnapshot(image, *path);
                              });
}

void FrameStore::saveSnapshot(const QImage& image, const std::optional<QString>& path)
{
    visibleDialog = VisibleDialogType::none;
    if (path)
        writeSnapshot(image, *path);
}

} // namespace solvandra
