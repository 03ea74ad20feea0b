#include "platform/Pasteboard.h"

#include "platform/Alert.h"
#include "platform/FilePanels.h"
#include "support/FakeDesktopServices.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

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

namespace {

// Runs `open`, which shows a stock dialog modally, and presses `key` in it once it shows.
void pressInDialog(int key, const std::function<void()>& open)
{
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || !dialog->windowHandle())
            return;
        poll.stop();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(dialog->windowHandle(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(dialog->windowHandle(), &release);
    });
    poll.start();
    open();
}

} // namespace

TEST(StockDialogs, ReturnTakesTheDefaultButtonAndEscapeCancels)
{
    const AlertContent reset{"Reset everything?", QString(), {"Reset", "Cancel"}, AlertStyle::warning};
    int answer = -1;
    pressInDialog(Qt::Key_Return, [&] { answer = Alert::shared().runModal(reset); });
    EXPECT_EQ(answer, 0);
    pressInDialog(Qt::Key_Escape, [&] { answer = Alert::shared().runModal(reset); });
    EXPECT_EQ(answer, 1);

    QTemporaryDir start;
    std::optional<QString> chosen = QString("none");
    pressInDialog(Qt::Key_Escape, [&] { chosen = FilePanels::shared().chooseDirectory({{}, {}, start.path()}); });
    EXPECT_EQ(chosen, std::nullopt);
    pressInDialog(Qt::Key_Return, [&] { chosen = FilePanels::shared().chooseDirectory({{}, {}, start.path()}); });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(QFileInfo(*chosen).canonicalFilePath(), QFileInfo(start.path()).canonicalFilePath());
}
