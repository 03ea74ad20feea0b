#pragma once

// An open Crosshair on two fake screens side by side, with fake pointer, capture and clock:
// LEFT (primary, 800 x 600 at the origin) and RIGHT (640 x 480 to its right, bottoms aligned).
#include "tools/crosshair/CrosshairTool.h"
#include "tools/crosshair/CrosshairWindow.h"

#include "common/Notifier.h"
#include "platform/ScreenRegistry.h"
#include "support/FakeClock.h"
#include "support/FakePointerSource.h"
#include "support/FakeScreens.h"
#include "support/FakeWindowCapture.h"
#include "support/NoticeTesting.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

namespace solvandra::test {

class CrosshairTest : public ::testing::Test {
protected:
    static inline const Rect leftFrame{0, 0, 800, 600};
    static inline const Rect rightFrame{800, 0, 640, 480};
    // The background of the capture and the colour of the document window's block.
    static inline const QColor paper{236, 238, 240};
    static inline const QColor ink{40, 44, 52};

    CrosshairTest()
    {
        // A document window below the overlays: paper with one block of ink on LEFT, in capture
        // coordinates (y down from LEFT's top).
        capture.background = paper;
        QImage page(800, 600, QImage::Format_RGB32);
        page.fill(paper);
        for (int y = 200; y < 233; ++y)
            for (int x = 300; x < 421; ++x)
                page.setPixel(x, y, ink.rgb());
        capture.addWindow(documentId, Rect(0, 0, 800, 600), page);
        pointer.location = {400, 300};
    }
    ~CrosshairTest() override
    {
        if (tool)
            tool->close();
    }

    void SetUp() override { open(); }

    void open()
    {
        tool = std::make_unique<CrosshairTool>(QUuid::createUuid());
        tool->open();
        // The overlays draw nothing into the captures: transparent windows on top.
        QImage clear(1, 1, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        for (const auto& group : store().groups.get()) {
            auto window = group->window.lock();
            const Rect f = window->frame();
            capture.addWindow(window->windowNumber(), Rect(f.minX(), 600 - f.maxY(), f.width(), f.height()), clear);
        }
    }

    CrosshairStore& store() const { return *tool->store; }
    std::shared_ptr<CrosshairGroupStore> group(size_t index) const { return store().groups.get().at(index); }
    CrosshairWindow* window(size_t index) const
    {
        return dynamic_cast<CrosshairWindow*>(group(index)->window.lock().get());
    }
    // Moves the pointer (screen points, y up) as a mouse would.
    void moveTo(Point to) { pointer.move(to); }

    static int noticeCount() { return Notifier::shared().shownCount(); }
    static NoticeMessage lastMessage() { return Notifier::shared().lastNotice()->content.message; }

    static constexpr std::uint32_t documentId = 4242;

    ScopedSettings settings;
    FakeClock clock;
    FakePointerSource pointer;
    FakeScreens screens{
        {FakeScreens::screen(leftFrame, 1, 72, "LEFT"), FakeScreens::screen(rightFrame, 1, 72, "RIGHT")}};
    FakeWindowCapture capture;
    SharedSettings notices;
    std::unique_ptr<CrosshairTool> tool;
};

} // namespace solvandra::test
