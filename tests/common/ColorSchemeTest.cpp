/*
 * Checks that dialogsFollowTheme makes an alert, a directory chooser and the update message take
 * the theme's dark or light mode. Each dialog is opened modally while a 10 ms timer polls for the
 * active modal QDialog, reads its drawn background grey and its palette text grey, and then
 * rejects it so that the modal call returns. TearDown clears DialogAppearance's palette, so a mode
 * set here does not reach later tests.
 */
#include "common/ColorScheme.h"

#include "common/Theme.h"
#include "platform/Alert.h"
#include "platform/DialogAppearance.h"
#include "platform/FilePanels.h"
#include "platform/SoftwareUpdater.h"
#include "support/TestSettings.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace solvandra;

namespace {

// What a stock dialog looks like while it is up: `open` shows one modally; it is read from the
// screen once it shows and then cancelled.
struct SeenDialog {
    QString type;
    int windowGrey = -1; // the grey level of the dialog's drawn background
    int textGrey = -1; // and of its palette's text
};

// The timer is started before open, because open blocks in the dialog's event loop until the timer
// rejects the dialog. If open returns without a modal dialog ever showing, both greys stay -1,
// which the test reports as no dialog.
SeenDialog whileShown(const std::function<void()>& open)
{
    SeenDialog seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        seen.type = QString::fromLatin1(dialog->metaObject()->className());
        const QImage drawn = dialog->grab().toImage();
        // qGray gives a level from 0 to 255. The background is sampled 3 pixels in from the
        // bottom-left corner of the grabbed image.
        seen.windowGrey = qGray(drawn.pixel(3, drawn.height() - 3));
        seen.textGrey = qGray(dialog->palette().color(QPalette::WindowText).rgb());
        dialog->reject();
    });
    poll.start();
    open();
    return seen;
}

class DialogsFollowThemeTest : public ::testing::Test {
protected:
    void TearDown() override { DialogAppearance::setPalette(std::nullopt); }

    test::ScopedSettings settings;
    Theme theme;
};

TEST_F(DialogsFollowThemeTest, AlertsFilePanelsAndTheUpdateMessageTakeTheThemesMode)
{
    const std::pair<const char*, std::function<void()>> dialogs[] = {
        {"reset confirmation",
         [] {
             Alert::shared().runModal({"Reset?", QString(), {"Reset", "Cancel"}, AlertStyle::warning});
         }},
        {"directory chooser", [] { FilePanels::shared().chooseDirectory({}); }},
        {"update message", [] { SoftwareUpdater::shared().checkForUpdates(); }},
    };
    // The Cancellable is kept in a named local for the whole test, so it stays alive across both
    // modes.
    const Cancellable following = dialogsFollowTheme(theme);
    for (const InterfaceMode mode : {InterfaceMode::dark, InterfaceMode::light}) {
        theme.setMode(mode);
        for (const auto& [name, open] : dialogs) {
            SCOPED_TRACE(std::string(name) + (mode == InterfaceMode::dark ? " in dark" : " in light"));
            const SeenDialog seen = whileShown(open);
            ASSERT_GE(seen.windowGrey, 0) << "no dialog showed";
            // In dark mode the background must be below 100 and the text above 155, and light mode
            // is the reverse. Greys from 100 to 155 pass neither check.
            if (mode == InterfaceMode::dark) {
                EXPECT_LT(seen.windowGrey, 100) << seen.type.toStdString();
                EXPECT_GT(seen.textGrey, 155);
            } else {
                EXPECT_GT(seen.windowGrey, 155) << seen.type.toStdString();
                EXPECT_LT(seen.textGrey, 100);
            }
        }
    }
}

} // namespace
