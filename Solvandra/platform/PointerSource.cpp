#include "platform/PointerSource.h"

#include "platform/LocalPointerMonitors.h"
#include "platform/ScreenCoordinates.h"
#include "platform/Backend.h"
#include "platform/PlatformLoader.h"

#include <QCursor>
#include <QGuiApplication>

namespace solvandra {

namespace {

// Without a display of its own to ask (the offscreen platform): Qt's idea of the pointer, and
// only this application's own motion.
class QtPointerSource final : public PointerSource {
public:
    Point mouseLocation() override { return ScreenCoordinates::current().fromQt(QPointF(QCursor::pos())); }
    Token addGlobalMonitor(Handler) override { return local_.reserveToken(); }
    Token addLocalMonitor(Handler handler) override { return local_.add(std::move(handler)); }
    void removeMonitor(Token token) override { local_.remove(token); }

private:
    LocalPointerMonitors local_;
};

PointerSource*& installed()
{
    static PointerSource* source = nullptr;
    return source;
}

} // namespace

PointerSource& PointerSource::shared()
{
    if (installed())
        return *installed();
    static PointerSource* own = []() -> PointerSource* {
        if (auto source = backend().makePointerSource())
            return source.release();
        return new QtPointerSource;
    }();
    return *own;
}

void PointerSource::setShared(PointerSource* source) { installed() = source; }

} // namespace solvandra
