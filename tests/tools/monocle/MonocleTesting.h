#pragma once

// The desk a Monocle test works on: its own settings file, two screens side by side (MAIN, the
// primary, 800 x 600 at the origin as the offscreen platform's own screen, and SIDE, 640 x 480
// to its right, bottoms aligned), a
// pointer the test moves, a clock the test steps, synthetic windows to capture, a recording
// clipboard and notices switched on. Made before any store, so the store's timer runs on the
// desk's clock.
#include "tools/monocle/MonocleStore.h"
#include "tools/monocle/MonocleTool.h"
#include "tools/monocle/MonocleView.h"
#include "tools/monocle/MonocleWindow.h"

#include "common/Notifier.h"
#include "support/FakeClock.h"
#include "support/FakeDesktopServices.h"
#include "support/FakePointerSource.h"
#include "support/FakeScreens.h"
#include "support/FakeWindowCapture.h"
#include "support/FakeInputShape.h"
#include "support/FakeWindowHandle.h"
#include "support/NoticeTesting.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"

#include "platform/ScreenCoordinates.h"

#include <QPainter>
#include <QUuid>

#include <memory>
#include <variant>

namespace solvandra::test {

struct MonocleDesk {
    static inline const Rect mainFrame{0, 0, 800, 600};
    static inline const Rect sideFrame{800, 0, 640, 480};
    static constexpr std::uint32_t monocleId = 77;

    ScopedSettings settings;
    FakeClock clock;
    FakeScreens screens{{FakeScreens::screen(mainFrame, 1, 72, "MAIN"), FakeScreens::screen(sideFrame, 1, 72, "SIDE")}};
    FakePointerSource pointer;
    FakeWindowCapture capture;
    FakePasteboard pasteboard;
    SharedSettings notices{true};

    MonocleDesk() { pointer.location = {400, 300}; }

    // A window of one colour, its frame in screen points (y up), on top of the others.
    void addWindow(std::uint32_t id, Rect frame, QColor fill)
    {
        capture.addWindow(id, Rect(frame.minX(), mainFrame.maxY() - frame.maxY(), frame.width(), frame.height()), fill);
    }

    // The Monocle's window as the store sees it: clear, above every other window.
    std::shared_ptr<FakeWindowHandle> monocleWindow(Rect frame = mainFrame)
    {
        auto handle = std::make_shared<FakeWindowHandle>(monocleId, frame);
        addWindow(monocleId, frame, Qt::transparent);
        return handle;
    }

    // The captures of images (not of one pixel) made so far.
    std::vector<FakeWindowCapture::Request> imageRequests() const
    {
        std::vector<FakeWindowCapture::Request> images;
        for (const auto& request : capture.requests) {
            if (!(request.rect.width() == 1 && request.rect.height() == 1))
                images.push_back(request);
        }
        return images;
    }

    // Moves the pointer as a mouse does.
    void moveTo(Point to) { pointer.move(to); }

    static int noticeCount() { return Notifier::shared().shownCount(); }
    static LabelledValue lastLabelledValue()
    {
        const auto& notice = Notifier::shared().lastNotice();
        if (!notice)
            return {};
        const auto* value = std::get_if<LabelledValue>(&notice->content.message);
        return value ? *value : LabelledValue{};
    }
    static QString lastText()
    {
        const auto& notice = Notifier::shared().lastNotice();
        if (!notice)
            return {};
        const auto* text = std::get_if<QString>(&notice->content.message);
        return text ? *text : QString();
    }
};

// A Monocle with its window on the desk.
struct AttachedMonocle {
    explicit AttachedMonocle(MonocleDesk& desk, Rect frame = MonocleDesk::mainFrame) : window(desk.monocleWindow(frame))
    {
        store.window = window;
    }
    MonocleStore store;
    std::shared_ptr<FakeWindowHandle> window;
};

// A Monocle opened by its tool on the desk, its window clear above every window the test added
// before opening it. Screen points are the view's: origin at the top left of the Monocle's screen,
// y down; the native window covers only part of that screen.
class OpenMonocle {
public:
    explicit OpenMonocle(MonocleDesk& desk) : tool(QUuid::createUuid())
    {
        tool.open();
        if (MonocleWindow* monocle = tool.window())
            desk.addWindow(monocle->windowNumber(), monocle->frame(), Qt::transparent);
    }
    ~OpenMonocle() { tool.close(); }
    OpenMonocle(const OpenMonocle&) = delete;
    OpenMonocle& operator=(const OpenMonocle&) = delete;

    MonocleStore& store() const { return *tool.store; }
    MonocleWindow* window() const { return tool.window(); }
    MonocleView* view() const { return tool.window()->monocleView(); }

    // The Monocle's screen as its window draws it once the view has taken in the store's changes:
    // clear wherever the window is not.
    QImage shot() const
    {
        runOnePass();
        const QImage drawn = window()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QImage screen(screenRect().size(), QImage::Format_ARGB32);
        screen.fill(Qt::transparent);
        QPainter painter(&screen);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(window()->geometry().topLeft() - screenRect().topLeft(), drawn);
        return screen;
    }

    // The Monocle's screen and its native window, in Qt's global coordinates.
    QRect screenRect() const { return ScreenCoordinates::current().toQt(window()->frame()).toRect(); }
    QRect windowRect() const { return window()->geometry(); }
    // Where a widget of the window stands in the Monocle's screen.
    QRect onScreen(const QWidget* widget) const
    {
        return QRect(widget->mapTo(window(), QPoint(0, 0)) + windowRect().topLeft() - screenRect().topLeft(),
                     widget->size());
    }
    // A point of the Monocle's screen in the window's own points.
    QPoint inWindow(QPoint onScreen) const { return onScreen + screenRect().topLeft() - windowRect().topLeft(); }
    // Whether a click at that point of the screen lands on the window and the window takes it.
    bool takesClickAt(QPoint onScreen) const
    {
        const QPoint point = inWindow(onScreen);
        return QRect(QPoint(0, 0), windowRect().size()).contains(point) && shape.takesClickAt(window()->winId(), point);
    }

    FakeInputShape shape;
    MonocleTool tool;
};

} // namespace solvandra::test
