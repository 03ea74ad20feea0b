/*
 * Checks that named cursors are bitmap cursors made from 18-point images with their hot spot at
 * (9,9), both scaled by the same factor. It also checks that the shared cursors are made once and
 * that an unknown name falls back to a given shape or to the arrow.
 */
#include "common/Cursors.h"

#include <QBitmap>
#include <QImage>

#include <gtest/gtest.h>

using namespace solvandra;

TEST(Cursors, HaveTheirHotSpotAtNineNineOfTheImageAtEveryScale)
{
    for (const char* name : {"resizeEastWest", "move"}) {
        for (double scale : {1.0, 2.0, 1.5}) {
            SCOPED_TRACE(testing::Message() << name << " at " << scale);
            const QCursor cursor = Cursors::named(name, scale);
            ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
            const QSize size = cursor.pixmap().size();
            // At scale 1.5 the image is 27 pixels square, and the hot spot becomes (14,14) because
            // QPoint rounds 13.5 up.
            EXPECT_EQ(size, QSize(18, 18) * scale);
            EXPECT_EQ(cursor.hotSpot(), QPoint(9, 9) * scale);
            // The hot spot is the centre of both arrows: it lies on the drawn shape.
            const QImage image = cursor.pixmap().toImage();
            EXPECT_GT(image.pixelColor(cursor.hotSpot()).alpha(), 200);
            // The top-left pixel must be fully transparent, so the image is not an opaque square.
            EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
        }
    }
}

TEST(Cursors, TheSharedCursorsAreMadeOnceFromTheirImages)
{
    // Equal addresses show that each call returns the same cursor object rather than a new one.
    EXPECT_EQ(&Cursors::resizeEastWest(), &Cursors::resizeEastWest());
    EXPECT_EQ(Cursors::resizeEastWest().shape(), Qt::BitmapCursor);
    EXPECT_EQ(Cursors::move().shape(), Qt::BitmapCursor);
    EXPECT_NE(Cursors::move().pixmap().toImage(), Cursors::resizeEastWest().pixmap().toImage());
}

TEST(Cursors, AMissingImageGivesTheFallbackShape)
{
    EXPECT_EQ(Cursors::named("no-such-cursor", 1.0, Qt::SizeHorCursor).shape(), Qt::SizeHorCursor);
    EXPECT_EQ(Cursors::named("no-such-cursor", 1.0).shape(), Qt::ArrowCursor);
}
