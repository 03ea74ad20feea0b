#include "platform/WindowCapture.h"

namespace solvandra {

namespace {

// Where there is no display to look at: no image, ever.
class NoWindowCapture final : public WindowCapture {
public:
    QImage capture(const Rect&, std::uint32_t, double, std::uint32_t, std::uint32_t) override { return {}; }
    bool isAvailable() override { return false; }
};

WindowCapture*& installed()
{
    static WindowCapture* capture = nullptr;
    return capture;
}

WindowCapture& displayCapture()
{
    static NoWindowCapture none;
    return none;
}

} // namespace

WindowCapture& WindowCapture::shared() { return installed() ? *installed() : displayCapture(); }

void WindowCapture::setShared(WindowCapture* capture) { installed() = capture; }

} // namespace solvandra
