#include "tools/guide/GuideGroupView.h"

#include "common/Theme.h"
#include "platform/ScreenCoordinates.h"
#include "support/NoticeTesting.h"
#include "support/TestSettings.h"
#include "support/TextPixels.h"
#include "support/ViewTesting.h"
#include "tools/guide/GuideTesting.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace solvandra;
using test::GuideGroups;

namespace {

using Geometry = GuideGroupView::GapGeometry;

void expectGaps(const std::vector<GuideGroupStore::Gap>& gaps, GuideType type, const std::vector<Geometry>& expected)
{
    ASSERT_EQ(gaps.size(), expected.size());
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        const Geometry geometry = GuideGroupView::gapGeometry(gaps[i], type, 900);
        EXPECT_EQ(geometry.line, expected[i].line) << i;
        EXPECT_EQ(geometry.labelCenter, expected[i].labelCenter) << i;
        EXPECT_EQ(geometry.label, expected[i].label) << i;
    }
}

// A guide window of its own, shown, on a group of the given size.
class GuideGroupViewTest : public testing::Test {
protected:
    void open(Size size)
    {
        group = fixture.add(Rect(0, 0, size.width, size.height));
        window = fixture.windows.back();
        window->orderFront();
        QApplication::processEvents();
        view = window->view();
        fixture.toolStore->isAppActive = true;
        group->isActive = true;
    }

    // The screen as the view draws it on white: its window stands where it draws.
    QImage render() const
    {
        view->place();
        const Size size = view->windowSize();
        QImage image(QSize(int(size.width), int(size.height)), QImage::Format_ARGB32);
        image.fill(Qt::white);
        view->render(&image, view->placement().topLeft());
        return image;
    }

    // A mouse event at a point of the screen, which the window must cover.
    void mouse(QEvent::Type type, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        view->place();
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const QPointF local = at - QPointF(view->placement().topLeft());
        QMouseEvent event(type, local, QPointF(view->mapToGlobal(QPoint(0, 0))) + local, button, held, modifiers);
        QApplication::sendEvent(view, &event);
    }

    test::ScopedSettings settings;
    test::SharedSettings shared;
    GuideGroups fixture;
    std::shared_ptr<GuideGroupStore> group;
    std::shared_ptr<GuideGroupWindow> window;
    GuideGroupView* view = nullptr;
};

} // namespace

TEST(GuideGroupView, GapsLieInARowAboveTheBottomAndAColumnBesideTheLeftEdge)
{
    test::ScopedSettings settings;
    GuideGroups fixture;
    const auto group = fixture.add(Rect(0, 0, 1440, 900));
    group->appendGuide(GuideType::vertical, 300);
    expectGaps(
        group->verticalGaps.get(), GuideType::vertical,
        {{QRectF(0, 850, 300, 1), QPointF(150, 850), "300"}, {QRectF(300, 850, 1139, 1), QPointF(869.5, 850), "1139"}});

    group->setGuides({});
    group->appendGuide(GuideType::horizontal, 120);
    expectGaps(
        group->horizontalGaps.get(), GuideType::horizontal,
        {{QRectF(100, 0, 1, 120), QPointF(100, 60), "120"}, {QRectF(100, 120, 1, 779), QPointF(100, 509.5), "779"}});

    const Geometry empty = GuideGroupView::gapGeometry({300, 300, {}}, GuideType::vertical, 900);
    EXPECT_EQ(empty.line.width(), 0);
    EXPECT_EQ(empty.label, "0");
    EXPECT_EQ(GuideGroupView::gapGeometry({10, 12.9, {}}, GuideType::vertical, 900).label, "2");
}

TEST_F(GuideGroupViewTest, DrawsBandsLinesHandlesAndGapsInTheirColours)
{
    open({400, 300});
    Theme::shared().setMode(InterfaceMode::light);
    const BaseColorTheme& colors = Theme::shared().color();
    group->appendGuide(GuideType::vertical, 100);
    group->appendGuide(GuideType::horizontal, 50);
    group->guides()[0]->isSelected = true;
    group->guides()[1]->isLocked = true;

    QImage image = render();
    EXPECT_TRUE(test::sameColor(image.pixelColor(100, 150), colors.primary));
    EXPECT_TRUE(test::sameColor(image.pixelColor(97, 150), test::blend(colors.primary, Qt::white, 0.1)));
    EXPECT_TRUE(test::sameColor(image.pixelColor(300, 50), colors.control)) << "a locked line";
    EXPECT_TRUE(test::sameColor(image.pixelColor(97, 295), colors.primary)) << "the handle";
    EXPECT_TRUE(test::sameColor(image.pixelColor(3, 52), colors.control)) << "the locked guide's handle";
    EXPECT_EQ(test::countPixels(image, colors.secondaryControl, QRect(0, 240, 400, 20), 3), 0)
        << "no gaps while hidden";

    group->setShowDistances(true);
    image = render();
    EXPECT_TRUE(test::sameColor(image.pixelColor(30, 250), colors.secondaryControl)) << "the gap line";
    // The labels' capsules, centred on the gaps' middles.
    EXPECT_GT(test::countPixels(image, colors.control, QRect(40, 240, 20, 20), 3), 20);
    EXPECT_GT(test::countPixels(image, colors.control, QRect(240, 240, 20, 20), 3), 20);
    EXPECT_GT(test::countPixels(image, colors.control, QRect(90, 165, 20, 20), 3), 20);

    // Another window is key: the accent gives way to secondaryControl.
    group->isActive = false;
    image = render();
    EXPECT_TRUE(test::sameColor(image.pixelColor(100, 150), colors.secondaryControl));
    EXPECT_TRUE(test::sameColor(image.pixelColor(97, 150), test::blend(colors.secondaryControl, Qt::white, 0.1)));

    // The application is not active: no band and no handle, the line stays.
    fixture.toolStore->isAppActive = false;
    image = render();
    EXPECT_TRUE(test::sameColor(image.pixelColor(97, 150), Qt::white));
    EXPECT_TRUE(test::sameColor(image.pixelColor(97, 295), Qt::white));
    EXPECT_TRUE(test::sameColor(image.pixelColor(100, 150), colors.secondaryControl));
}

TEST_F(GuideGroupViewTest, TheLabelsOfHorizontalGuidesStandAtTheLeftAndReadUpright)
{
    open({400, 300});
    Theme::shared().setMode(InterfaceMode::light);
    const BaseColorTheme& colors = Theme::shared().color();
    const QFont font = view->fonts().caption1Font;
    group->appendGuide(GuideType::horizontal, 50);
    group->appendGuide(GuideType::horizontal, 200);

    // The gaps' lengths, 100 points in from the left edge, each at its gap's middle.
    group->setShowDistances(true);
    QImage image = render();
    EXPECT_TRUE(test::readsTurned(image, {100, 25}, "50", font, colors.controlText, colors.control, 0));
    EXPECT_TRUE(test::readsTurned(image, {100, 125}, "150", font, colors.controlText, colors.control, 0));
    EXPECT_TRUE(test::readsTurned(image, {100, 249.5}, "99", font, colors.controlText, colors.control, 0));

    // A guide held and dragged shows its offset on its line, 100 points in.
    group->setShowDistances(false);
    mouse(QEvent::MouseButtonPress, {300, 201});
    mouse(QEvent::MouseMove, {310, 180.2});
    mouse(QEvent::MouseMove, {320, 170.6});
    ASSERT_EQ(group->guides()[1]->offset(), 170);
    image = render();
    EXPECT_TRUE(test::readsTurned(image, {100, 170}, "170", font, colors.text, colors.primary, 0));
    mouse(QEvent::MouseButtonRelease, {320, 170.6});
}

// Each guide is its band filled, then its line and handle filled as one path; the view draws the
// parts that are plain rectangles as rectangles, with the same pixels: overlapping, taller than a
// run of rows, on white and on the transparent backing of a translucent window, at 1, 1.5 (edges
// between pixels) and 2 pixels per point.
TEST_F(GuideGroupViewTest, GuidesLookAsTheirShapesFilled)
{
    open({400, 300});
    const BaseColorTheme& colors = Theme::shared().color();
    for (double offset : {0.0, 1.0, 100.0, 103.0, 106.0, 205.0, 211.0, 399.0})
        group->appendGuide(GuideType::vertical, offset);
    for (double offset : {0.0, 30.0, 33.0, 150.0, 161.0, 299.0})
        group->appendGuide(GuideType::horizontal, offset);
    group->guides()[2]->isSelected = true;
    group->guides()[10]->isLocked = true;
    struct Case {
        QImage::Format format;
        QColor background;
        double scale;
        int tolerance;
    };
    // Unpremultiplied pixels round once more, and edges between pixels are rounded a little
    // differently by Qt's rectangle and path fills: hence the tolerance there.
    const Case cases[] = {{QImage::Format_ARGB32, Qt::white, 1, 1},
                          {QImage::Format_ARGB32_Premultiplied, Qt::transparent, 1, 0},
                          {QImage::Format_ARGB32_Premultiplied, Qt::transparent, 1.5, 3},
                          {QImage::Format_ARGB32_Premultiplied, Qt::transparent, 2, 0}};
    for (const Case& c : cases) {
        for (bool appActive : {true, false}) {
            fixture.toolStore->isAppActive = appActive;
            const auto blank = [&] {
                QImage image(QSize(400, 300) * c.scale, c.format);
                image.setDevicePixelRatio(c.scale);
                image.fill(c.background);
                return image;
            };
            QImage expected = blank();
            {
                QPainter painter(&expected);
                painter.setRenderHint(QPainter::Antialiasing);
                const Size size{400, 300};
                for (const auto& guide : view->guideViews()) {
                    const GuideView::Colors guideColors = guide->colors(colors);
                    painter.fillPath(guide->band(size).path(), guideColors.band);
                    painter.fillPath(guide->line(size).path(), guideColors.line);
                }
            }
            QImage drawn = blank();
            view->place();
            ASSERT_EQ(view->placement(), QRect(0, 0, 400, 300)) << "the guides reach every edge";
            view->render(&drawn);
            for (int y = 0; y < drawn.height(); ++y) {
                for (int x = 0; x < drawn.width(); ++x) {
                    const QRgb a = drawn.pixel(x, y);
                    const QRgb b = expected.pixel(x, y);
                    const int difference = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                    ASSERT_LE(difference, c.tolerance) << x << ", " << y << (appActive ? " active" : " inactive")
                                                       << ", scale " << c.scale << ", format " << c.format;
                }
            }
        }
    }
}

TEST_F(GuideGroupViewTest, ClicksAreTakenOnTheBandsWhileActiveAndOnTheLinesOtherwise)
{
    open({400, 300});
    group->appendGuide(GuideType::vertical, 100);
    group->appendGuide(GuideType::horizontal, 200);
    // The region counts from the window, which stands where the view draws.
    const auto takes = [&](QPointF onScreen) {
        view->place();
        return window->clickRegion().contains(onScreen - QPointF(view->placement().topLeft()));
    };
    EXPECT_TRUE(takes({96, 10}));
    EXPECT_TRUE(takes({104, 290}));
    EXPECT_TRUE(takes({350, 196}));
    EXPECT_FALSE(takes({94, 10}));
    EXPECT_FALSE(takes({250, 100})) << "between the guides clicks go to the windows below";

    fixture.toolStore->isAppActive = false;
    EXPECT_TRUE(takes({100.5, 10}));
    EXPECT_TRUE(takes({350, 200.5}));
    EXPECT_FALSE(takes({98, 10}));
    EXPECT_FALSE(takes({350, 198}));
}

TEST_F(GuideGroupViewTest, APressSelectsTheGuideAndADragMovesItToThePointer)
{
    open({1440, 900});
    group->appendGuide(GuideType::vertical, 300);
    group->appendGuide(GuideType::vertical, 600);
    const auto& guides = group->guides();
    guides[1]->isSelected = true;

    mouse(QEvent::MouseButtonPress, {303, 400});
    EXPECT_TRUE(guides[0]->isSelected.get());
    EXPECT_FALSE(guides[1]->isSelected.get());
    EXPECT_TRUE(view->guideViews()[0]->dragStarted());
    EXPECT_EQ(guides[0]->offset(), 300) << "the press itself moves nothing";
    mouse(QEvent::MouseMove, {320.2, 410});
    mouse(QEvent::MouseMove, {340.6, 420});
    EXPECT_EQ(guides[0]->offset(), 340);
    EXPECT_EQ(guides[1]->offset(), 600);

    // The label shows the offset while the guide is held, 100 points above the bottom.
    Theme::shared().setMode(InterfaceMode::light);
    const QColor capsule = Theme::shared().color()->primary;
    // (Right of the line and its band, inside the capsule.)
    const QRect besideLine(347, 797, 5, 6);
    EXPECT_GT(test::countPixels(render(), capsule, besideLine, 3), 8);
    mouse(QEvent::MouseButtonRelease, {340.6, 420});
    EXPECT_FALSE(view->guideViews()[0]->dragStarted());
    EXPECT_EQ(test::countPixels(render(), capsule, besideLine, 3), 0);
    EXPECT_EQ(guides[0]->offset(), 340);

    // Ctrl (command) on a selected guide deselects it, and the drag that follows moves nothing.
    mouse(QEvent::MouseButtonPress, {341, 400}, Qt::ControlModifier);
    EXPECT_FALSE(guides[0]->isSelected.get());
    mouse(QEvent::MouseMove, {400, 400});
    mouse(QEvent::MouseButtonRelease, {400, 400});
    EXPECT_EQ(guides[0]->offset(), 340);

    // Shift adds; where bands overlap the later guide takes the press.
    group->appendGuide(GuideType::vertical, 344);
    mouse(QEvent::MouseButtonPress, {341, 400}, Qt::ShiftModifier);
    mouse(QEvent::MouseButtonRelease, {341, 400});
    EXPECT_FALSE(guides[0]->isSelected.get());
    EXPECT_TRUE(guides[2]->isSelected.get());
}

// The window covers what the view draws and no more: its backing store is as large as it is.
TEST_F(GuideGroupViewTest, TheWindowCoversOnlyTheGuidesTheirGapsAndADraggedGuidesLabel)
{
    open({1440, 900});
    const auto placed = [&] {
        QApplication::processEvents();
        return QRect(window->geometry().topLeft()
                         - ScreenCoordinates::current().toQt(window->frame()).toRect().topLeft(),
                     window->size());
    };
    EXPECT_EQ(window->frame(), Rect(0, 0, 1440, 900));
    EXPECT_EQ(placed().size(), QSize(1, 1)) << "no guide, nothing drawn";

    group->appendGuide(GuideType::vertical, 300);
    group->appendGuide(GuideType::vertical, 600);
    QRect part = placed();
    EXPECT_EQ(part.top(), 0);
    EXPECT_EQ(part.height(), 900);
    EXPECT_GE(part.left(), 290);
    EXPECT_LE(part.left(), 297);
    EXPECT_GE(part.right(), 603);
    EXPECT_LE(part.right(), 610);
    // What it draws is where it was on the whole screen, and clicks land on the guides there.
    Theme::shared().setMode(InterfaceMode::light);
    const QImage image = render();
    EXPECT_TRUE(test::sameColor(image.pixelColor(300, 450), Theme::shared().color()->primary));
    EXPECT_TRUE(test::sameColor(image.pixelColor(450, 450), Qt::white));

    // The gaps run from edge to edge along the bottom.
    group->setShowDistances(true);
    EXPECT_EQ(placed(), QRect(0, 0, 1440, 900));
    group->setShowDistances(false);
    EXPECT_EQ(placed(), part);

    // A dragged guide's label may stand anywhere: the window covers the screen until the release.
    mouse(QEvent::MouseButtonPress, {301, 400});
    EXPECT_EQ(placed(), QRect(0, 0, 1440, 900));
    mouse(QEvent::MouseMove, {100.4, 410});
    EXPECT_EQ(group->guides()[0]->offset(), 100);
    mouse(QEvent::MouseButtonRelease, {100.4, 410});
    part = placed();
    EXPECT_LE(part.left(), 97);
    EXPECT_LE(part.right(), 610);
}
