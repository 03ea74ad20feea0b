#include "preferences/TourSlide.h"

#include "platform/Bundle.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace solvandra;

TEST(TourSlide, ElevenSlidesInOrderWithTheirTitles)
{
    const std::vector<std::pair<std::string, QString>> expected{
        {"start", "Welcome Start"},
        {"palette", "Tool Palette"},
        {"lens", "Lens"},
        {"ruler", "Ruler"},
        {"frame", "Frame"},
        {"guide", "Guide"},
        {"monocle", "Monocle"},
        {"crosshair", "Crosshair"},
        {"shortcuts", "Shortcuts Viewer"},
        {"theme", "Colors themes, Light and Dark modes"},
        {"end", "Welcome End"},
    };
    const auto slides = allCases<TourSlide>();
    ASSERT_EQ(slides.size(), expected.size());
    EXPECT_EQ(tourSlideCount, 11);
    for (std::size_t i = 0; i < slides.size(); ++i) {
        EXPECT_EQ(rawValue(slides[i]), expected[i].first);
        EXPECT_EQ(title(slides[i]), expected[i].second);
        EXPECT_EQ(fromRawValue<TourSlide>(expected[i].first), slides[i]);
        EXPECT_EQ(imageName(slides[i]), "tour-" + QString::fromStdString(expected[i].first));
    }
    for (const char* other : {"", "Start", "welcome", "tour-start", "end "})
        EXPECT_FALSE(fromRawValue<TourSlide>(other)) << other;
}

// The build draws the pictures into the bundle; a clean build must have every one.
TEST(TourSlide, EverySlidePictureIsInTheBundleAt640By480)
{
    for (TourSlide slide : allCases<TourSlide>()) {
        SCOPED_TRACE(imageName(slide).toStdString());
        const auto path = Bundle::main().path(imageName(slide), "png");
        ASSERT_TRUE(path);
        const QImage picture(*path);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(640, 480));
        // Drawn, not blank: the pictures hold more than one colour.
        const QImage small = picture.scaled(16, 12).convertToFormat(QImage::Format_RGB32);
        int distinct = 0;
        for (int y = 0; y < small.height(); ++y)
            for (int x = 0; x < small.width(); ++x)
                distinct += small.pixel(x, y) != small.pixel(0, 0);
        EXPECT_GT(distinct, 20);
    }
}

// The shortcut viewer is wider than a slide: its slide shows it whole, the sample desktop's
// wallpaper (blue to purple) beside it on both sides, so no category or key is cut at the edge.
TEST(TourSlide, TheShortcutViewerSlideShowsTheWholeViewer)
{
    const auto path = Bundle::main().path(imageName(TourSlide::shortcuts), "png");
    ASSERT_TRUE(path);
    const QImage picture = QImage(*path).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(640, 480));
    int window = 0;
    for (int y = 20; y < 400; ++y) {
        for (int x : {1, 4, 635, 638}) {
            const QColor pixel = picture.pixelColor(x, y);
            window += pixel.blue() < pixel.red() + 20;
        }
    }
    EXPECT_EQ(window, 0) << "pixels of a window at the slide's edges";
    // And the viewer is there, not left out: its light window fills the middle.
    const QColor middle = picture.pixelColor(320, 200);
    EXPECT_LT(std::abs(middle.blue() - middle.red()), 20);
}
