/*
 * Supplies the null back end's factories, which make nothing, and an input-shape port that refuses
 * every request.
 */
#include "platform/NullBackend.h"

#include "platform/CaptureSession.h"
#include "platform/HotKeyService.h"
#include "platform/InputShape.h"
#include "platform/PointerSource.h"
#include "platform/WindowCapture.h"

namespace solvandra {

namespace {

// No window system to shape a window's input: every window takes every click.
class NoInputShape final : public InputShape {
public:
    // False tells callers the window system cannot shape input, so the window keeps taking every
    // click.
    bool takeClicksIn(WId, const std::vector<QRect>&) override { return false; }
    bool takeAllClicks(WId) override { return false; }
};

} // namespace

// Nothing here makes PointerSource::shared() fall back to its Qt-based source.
std::unique_ptr<PointerSource> NullBackend::makePointerSource() { return nullptr; }

std::unique_ptr<WindowCapture> NullBackend::makeWindowCapture() { return nullptr; }

std::unique_ptr<CaptureDevices> NullBackend::makeCaptureDevices() { return nullptr; }

std::unique_ptr<HotKeyService> NullBackend::makeHotKeyService() { return nullptr; }

InputShape& NullBackend::inputShape()
{
    static NoInputShape shape;
    return shape;
}

} // namespace solvandra
