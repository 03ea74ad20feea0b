#include "platform/FilePanels.h"
#include "platform/Pasteboard.h"
#include "support/FakeDesktopServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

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

namespace {

// The first shown widget of the kind among the application's windows.
template <class Widget>
Widget* shown()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<Widget*>(widget); found && found->isVisible())
            return found;
    }
    return nullptr;
}

} // namespace

TEST(FilePanels, TheDesktopSavePanelNamesTheFileWithItsExtensionBeforeAskingToReplaceIt)
{
    QTemporaryDir dir;
    {
        QFile existing(QDir(dir.path()).filePath("x.txt.json"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    }
    PanelOptions options;
    options.directory = dir.path();
    options.nameFieldStringValue = "colors";
    options.allowedExtensions = {"json"};
    QString asked;
    // The user types "x.txt" and saves; the panel asks about the file it will write, and the
    // user answers that it may be replaced. The timers go with the test, whatever happens.
    QTimer answer;
    answer.setSingleShot(true);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* question = shown<QMessageBox>()) {
            asked = question->text();
            question->button(QMessageBox::Yes)->click();
        }
    });
    QTimer type;
    type.setSingleShot(true);
    QObject::connect(&type, &QTimer::timeout, [&] {
        auto* panel = shown<QFileDialog>();
        if (!panel)
            return;
        EXPECT_EQ(QDir(panel->directory().absolutePath()).canonicalPath(), QDir(dir.path()).canonicalPath());
        answer.start(0);
        // Typed into the name field, then the panel's own Save button.
        auto* name = panel->findChild<QLineEdit*>("fileNameEdit");
        auto* buttons = panel->findChild<QDialogButtonBox*>();
        ASSERT_TRUE(name && buttons);
        name->setText("x.txt");
        for (QAbstractButton* button : buttons->buttons()) {
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                button->click();
        }
    });
    type.start(0);
    // Should a panel stay open after all, the test ends rather than waits for ever.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] {
        if (auto* question = shown<QMessageBox>())
            question->reject();
        if (auto* panel = shown<QFileDialog>())
            panel->reject();
    });
    giveUp.start(20000);
    const auto path = FilePanels::shared().save(options);
    ASSERT_TRUE(path);
    EXPECT_EQ(QFileInfo(*path).fileName(), "x.txt.json");
    EXPECT_TRUE(asked.contains("x.txt.json")) << asked.toStdString();
}
