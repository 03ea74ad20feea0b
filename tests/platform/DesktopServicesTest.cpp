#include "platform/Pasteboard.h"

#include "platform/Alert.h"
#include "platform/FilePanels.h"
#include "support/FakeDesktopServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <optional>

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

// The first shown widget of the kind among the application's windows.
template <class Widget> Widget* shown()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<Widget*>(widget); found && found->isVisible())
            return found;
    }
    return nullptr;
}

// The desktop's save panel in `folder`, the user typing each of `typed` in turn into its name field
// and pressing Save, and agreeing when asked to replace a file: the path it gives, and the question
// asked.
struct SavePanelRun {
    std::optional<QString> path;
    QString asked;
};

SavePanelRun saveTyping(const QString& folder, const QStringList& typed, const QStringList& extensions)
{
    PanelOptions options;
    options.directory = folder;
    options.nameFieldStringValue = "colors";
    options.allowedExtensions = extensions;
    SavePanelRun run;
    // The timers go with the run, whatever happens.
    QTimer answer;
    answer.setSingleShot(true);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* question = shown<QMessageBox>()) {
            run.asked = question->text();
            question->button(QMessageBox::Yes)->click();
        }
    });
    QTimer type;
    type.setSingleShot(true);
    qsizetype next = 0;
    QObject::connect(&type, &QTimer::timeout, [&] {
        auto* panel = shown<QFileDialog>();
        if (!panel || next >= typed.size())
            return;
        if (next == 0)
            EXPECT_EQ(QDir(panel->directory().absolutePath()).canonicalPath(), QDir(folder).canonicalPath());
        const QString entry = typed[next++];
        answer.start(0);
        auto* name = panel->findChild<QLineEdit*>("fileNameEdit");
        auto* buttons = panel->findChild<QDialogButtonBox*>();
        ASSERT_TRUE(name && buttons);
        // Key by key, as the user types: the panel follows what is typed (it opens a folder typed
        // before a slash).
        name->setFocus();
        name->clear();
        for (const QChar c : entry) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(name, &press);
        }
        for (QAbstractButton* button : buttons->buttons()) {
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                button->click();
        }
        // Still open (a folder was opened): the next entry.
        type.start(0);
    });
    type.start(0);
    // Should a panel stay open after all, the run ends rather than waits for ever.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] {
        if (auto* question = shown<QMessageBox>())
            question->reject();
        if (auto* panel = shown<QFileDialog>())
            panel->reject();
    });
    giveUp.start(20000);
    run.path = FilePanels::shared().save(options);
    return run;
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

TEST(FilePanels, TheDesktopSavePanelNamesTheFileWithItsExtensionBeforeAskingToReplaceIt)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    ASSERT_TRUE(folder.mkpath("sub"));
    {
        QFile existing(folder.filePath("x.txt.json"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    }
    // The panel asks about the file it will write, not the one typed.
    const auto replaced = saveTyping(dir.path(), {"x.txt"}, {"json"});
    ASSERT_TRUE(replaced.path);
    EXPECT_EQ(QFileInfo(*replaced.path).canonicalFilePath(),
              QFileInfo(folder.filePath("x.txt.json")).canonicalFilePath());
    EXPECT_TRUE(replaced.asked.contains("x.txt.json")) << replaced.asked.toStdString();

    // A name typed with a folder before it lands in that folder.
    const auto inFolder = saveTyping(dir.path(), {"sub/y.txt"}, {"json"});
    ASSERT_TRUE(inFolder.path);
    EXPECT_EQ(QDir(QFileInfo(*inFolder.path).absolutePath()).canonicalPath(),
              QDir(folder.filePath("sub")).canonicalPath());
    EXPECT_EQ(QFileInfo(*inFolder.path).fileName(), "y.txt.json");
    EXPECT_TRUE(inFolder.asked.isEmpty());

    // A folder's name opens the folder rather than naming a file "sub.json".
    const auto opened = saveTyping(dir.path(), {"sub", "z"}, {"json"});
    ASSERT_TRUE(opened.path);
    EXPECT_EQ(QFileInfo(*opened.path).absoluteFilePath(), QDir(folder.filePath("sub")).absoluteFilePath("z.json"))
        << opened.path->toStdString();
}
