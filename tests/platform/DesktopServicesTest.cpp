#include "platform/Pasteboard.h"
#include "support/FakeDesktopServices.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace solvandra;

TEST(Pasteboard, TheDesktopClipboardHoldsTextAndPngImages)
{
    Pasteboard& board = Pasteboard::general();
    ASSERT_TRUE(board.writeString("#FF8000"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "#FF8000");

    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(QColor(10, 20, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    ASSERT_TRUE(board.writePng(png));
    const QImage back = board.image();
    ASSERT_EQ(back.size(), QSize(3, 2));
    EXPECT_EQ(back.pixelColor(2, 1), QColor(10, 20, 30));
    EXPECT_FALSE(board.writePng({})); // nothing to write: the clipboard keeps what it had
    EXPECT_EQ(board.image().size(), QSize(3, 2));
}

TEST(Pasteboard, AFakeReplacesTheGeneralPasteboardWhileItLives)
{
    {
        test::FakePasteboard fake;
        Pasteboard::general().writeString("fake");
        EXPECT_EQ(fake.text, "fake");
    }
    Pasteboard::general().writeString("real");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "real");
}
