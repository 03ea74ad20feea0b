/*
 * Keeps a bottom-to-top list of synthetic windows and paints them into images as the capture back
 * end is asked to. Adding or removing a window calls announceChange, which runs every watcher
 * registered through watchChanges. changeStamp stores a byte summary of the desktop under a
 * counter shared by all fakes, and changedSince compares that summary with the current one.
 * capture records each request, then fills the background and draws the visible windows that the
 * window-list options select.
 */
#include "support/FakeWindowCapture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace solvandra::test {

void FakeWindowCapture::addWindow(std::uint32_t id, Rect frame, QImage contents)
{
    windows.push_back({id, frame, std::move(contents), true});
    announceChange();
}

void FakeWindowCapture::addWindow(std::uint32_t id, Rect frame, QColor fill)
{
    // One pixel of the fill colour, stretched by capture's drawImage over the whole frame, so the
    // window shows as a solid block.
    QImage contents(1, 1, QImage::Format_ARGB32);
    contents.fill(fill);
    addWindow(id, frame, contents);
}

void FakeWindowCapture::removeWindow(std::uint32_t id)
{
    std::erase_if(windows, [id](const Window& w) { return w.id == id; });
    announceChange();
}

Cancellable FakeWindowCapture::watchChanges(std::function<void()> fn)
{
    // No watcher is kept, so later announcements reach no one.
    if (!tellsChanges)
        return {};
    const std::uint64_t id = nextWatcher_++;
    watchers_.emplace(id, std::move(fn));
    // Cancelling after the fake is gone finds the weak pointer expired and leaves the freed map
    // alone.
    return Cancellable([this, id, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock())
            watchers_.erase(id);
    });
}

void FakeWindowCapture::announceChange()
{
    // Ids are copied first so that a watcher can cancel itself or others while the loop runs; any
    // id removed meanwhile is skipped by the find below.
    std::vector<std::uint64_t> ids;
    for (const auto& entry : watchers_)
        ids.push_back(entry.first);
    for (const std::uint64_t id : ids) {
        const auto it = watchers_.find(id);
        if (it == watchers_.end())
            continue;
        auto fn = it->second; // it may cancel itself
        fn();
    }
}

QByteArray FakeWindowCapture::state() const
{
    QByteArray state;
    // Appends the raw bytes of each value, so two summaries are equal only when every field
    // matches byte for byte.
    const auto add = [&state](const auto& value) { state.append(reinterpret_cast<const char*>(&value), sizeof value); };
    add(background.rgba64());
    add(available);
    for (const Window& window : windows) {
        add(window.id);
        add(window.frame);
        add(window.contents.cacheKey()); // grows with every write to the pixels
        add(window.visible);
    }
    return state;
}

std::uint64_t FakeWindowCapture::changeStamp()
{
    // Unique across fakes, so a stamp from another one always reads as changed.
    static std::uint64_t last = 0;
    stamps_[++last] = state();
    return last;
}

bool FakeWindowCapture::changedSince(std::uint64_t stamp, const Rect&, std::uint32_t, double)
{
    const auto known = stamps_.find(stamp);
    // A stamp this fake never issued, such as one from another fake, counts as changed.
    return !tellsChanges || known == stamps_.end() || known->second != state();
}

QImage FakeWindowCapture::capture(const Rect& rect, std::uint32_t windowId, double scale, std::uint32_t windowOptions,
                                  std::uint32_t imageOptions)
{
    requests.push_back({rect, windowId, scale, windowOptions, imageOptions});
    // Which windows take part, as the real back end decides it.
    auto reference =
        std::find_if(windows.begin(), windows.end(), [windowId](const Window& w) { return w.id == windowId; });
    // In relative mode with windows [1, 2, 3], id 2 and onScreenBelowWindow without
    // includingWindow, window 2 is skipped as the reference and window 3 as above it, so only
    // window 1 is drawn.
    const bool relative =
        windowOptions & (WindowListOption::onScreenBelowWindow | WindowListOption::onScreenAboveWindow);
    if (relative && windowId != 0 && reference == windows.end())
        return {};
    const std::ptrdiff_t referenceIndex = reference - windows.begin();

    // A 100x50 point rect at scale 2 gives a 200x100 pixel image with device pixel ratio 2; a
    // nominal request or a scale of zero or less gives 100x50.
    const bool nominal = (imageOptions & WindowImageOption::nominalResolution) || scale <= 0;
    const double pixelsPerPoint = nominal ? 1 : scale;
    QImage image(static_cast<int>(std::lround(rect.width() * pixelsPerPoint)),
                 static_cast<int>(std::lround(rect.height() * pixelsPerPoint)),
                 background.alpha() == 0 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.setDevicePixelRatio(pixelsPerPoint);
    image.fill(background);
    QPainter painter(&image);
    // Window frames are in points; the translation puts the rect's corner at the image origin, and
    // the device pixel ratio scales points to pixels.
    painter.translate(-rect.minX(), -rect.minY());
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(windows.size()); ++i) {
        const Window& w = windows[static_cast<size_t>(i)];
        if (!w.visible)
            continue;
        if (relative && windowId != 0) {
            const bool isReference = i == referenceIndex;
            if (isReference && !(windowOptions & WindowListOption::includingWindow))
                continue;
            if (!isReference && (windowOptions & WindowListOption::onScreenBelowWindow) && i > referenceIndex)
                continue;
            if (!isReference && (windowOptions & WindowListOption::onScreenAboveWindow) && i < referenceIndex)
                continue;
        }
        painter.drawImage(QRectF(w.frame.minX(), w.frame.minY(), w.frame.width(), w.frame.height()), w.contents);
    }
    return image;
}

} // namespace solvandra::test
