/*
 * Checks the snapshot notice. The static preview sizing scales any image to a height of 100 and
 * keeps its aspect ratio. The rendered view is checked in light and dark mode: an icon in the
 * theme's icon colour, a fixed caption, and a preview framed by a one-pixel outline in the control
 * colour around the picture.
 */
#include "common/ImageSnapshotNotification.h"
#include "common/Theme.h"
#include "support/NoticeTesting.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace solvandra;

TEST(ImageSnapshotNotification, ThePreviewIsAHundredPointsHighAndKeepsTheAspectRatio)
{
    // 1600 x 400 is 4:1, so at height 100 the width is 400; for 400 x 1600 it is 100 / 4 = 25.
    EXPECT_EQ(ImageSnapshotNotification::previewSize({1600, 400}), (Size{400, 100}));
    EXPECT_EQ(ImageSnapshotNotification::previewSize({400, 1600}), (Size{25, 100}));
    // An empty image still gets the fixed height of 100, with width 0.
    EXPECT_EQ(ImageSnapshotNotification::previewSize({0, 0}), (Size{0, 100}));
}

TEST(ImageSnapshotNotification, ShowsTheTintedIconTheOutlinedPictureAndTheCaptionInEitherMode)
{
    for (InterfaceMode mode : {InterfaceMode::light, InterfaceMode::dark}) {
        SCOPED_TRACE(int(mode));
        test::SharedSettings settings;
        Theme::shared().setMode(mode);
        const BaseColorTheme colors = Theme::shared().color().get();
        QImage picture(1600, 400, QImage::Format_ARGB32);
        picture.fill(QColor(0, 200, 0));

        ImageSnapshotNotification view("lens-tool", picture, Theme::shared());
        view.adjustSize();
        const QImage shot = view.grab().toImage();
        const auto labels = view.findChildren<QLabel*>();
        // Exactly two labels are expected, the icon first and the caption second; the indices
        // below rely on that order.
        ASSERT_EQ(labels.size(), 2);
        EXPECT_GT(test::countPixels(shot, colors.icon, test::rectIn(labels[0], &view)), 20);
        EXPECT_EQ(labels[1]->text(), "Snapshot copied to Clipboard");

        QWidget* preview = nullptr;
        // The preview is the only child that is not a label; if there were several, the last one
        // found would be kept.
        for (auto* child : view.findChildren<QWidget*>()) {
            if (!qobject_cast<QLabel*>(child))
                preview = child;
        }
        ASSERT_TRUE(preview);
        const QRect frame = test::rectIn(preview, &view);
        EXPECT_EQ(frame.size(), QSize(400, 100));
        // The outline in the control colour runs along the frame; the picture fills the inside.
        EXPECT_EQ(test::countPixels(shot, colors.control, {frame.left(), frame.top(), frame.width(), 1}, 2),
                  frame.width());
        EXPECT_EQ(test::countPixels(shot, colors.control, {frame.left(), frame.top(), 1, frame.height()}, 2),
                  frame.height());
        // Inside the 400 x 100 frame, less its one-pixel outline, all 398 x 98 pixels must be the
        // picture's green within a tolerance of 2.
        EXPECT_EQ(test::countPixels(shot, QColor(0, 200, 0), frame.adjusted(1, 1, -1, -1), 2), 398 * 98);
    }
}
