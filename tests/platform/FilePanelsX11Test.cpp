// The desktop's own file panels and messages with the keyboard: each takes it when it opens, and
// gives it back where it was when it closes (to a window of ours, or another application's).
#include "platform/Alert.h"
#include "platform/FilePanels.h"

#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "support/X11Testing.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace solvandra;

namespace {

// Whether the server gives the keys to the window.
bool serverFocusIn(xcb_connection_t* c, WId window)
{
    std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> reply(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
    return reply && reply->focus == window;
}

// Once the next modal dialog is on screen (and, within a while, has the keyboard, as a dialog
// that opens must), taps the keys, one after another, wherever the keyboard is. A dialog still
// open long after is closed, so that a dialog without the keyboard fails the test instead of
// hanging it: what comes back says whether that happened (a cancel would look the same).
std::shared_ptr<bool> typeIntoTheNextDialog(test::XTestInput& input, const std::vector<std::vector<std::string>>& keys)
{
    auto* timer = new QTimer(qApp);
    auto ticks = std::make_shared<int>(0);
    auto typed = std::make_shared<bool>(false);
    auto closedUnanswered = std::make_shared<bool>(false);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, ticks, typed, closedUnanswered, &input, keys] {
        QWidget* dialog = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(widget) && widget->isVisible())
                dialog = widget;
        }
        ++*ticks;
        if (*typed || !dialog || !dialog->windowHandle() || !dialog->windowHandle()->isExposed()) {
            if (*ticks > 300 && dialog) {
                *closedUnanswered = true;
                dialog->close();
                timer->deleteLater();
            } else if (*typed && !dialog) {
                timer->deleteLater();
            }
            return;
        }
        // Up to two seconds for the keyboard to arrive; then the keys go wherever it is. Arrived on
        // the server, not only in Qt: Qt takes a window for its focus window as soon as it asks
        // the window manager to activate it, and keys typed before the manager acts go elsewhere.
        const bool hasTheKeys = QGuiApplication::focusWindow() == dialog->windowHandle()
            && serverFocusIn(input.connection(), dialog->winId());
        if (!hasTheKeys && *ticks < 40)
            return;
        *typed = true;
        for (const auto& combination : keys) {
            std::vector<std::string> modifiers(combination.begin(), combination.end() - 1);
            input.tap(modifiers, combination.back());
        }
    });
    timer->start(50);
    return closedUnanswered;
}

struct Case {
    const char* name;
    bool anotherApplicationHasTheKeys; // else our own window has them
};

class PanelsAndKeys : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        owner.setWindowTitle("Owner");
        owner.setGeometry(100, 100, 300, 200);
        owner.show();
        ASSERT_TRUE(test::exposed(owner));
        if (GetParam().anotherApplicationHasTheKeys) {
            // As a user gives it the keyboard: through the window manager, where one runs.
            if (test::windowManager() == "none")
                other.takeFocus();
            else
                test::xdotool({"windowactivate", "--sync", QString::number(other.window())});
            ASSERT_TRUE(test::runUntil(
                [&] { return serverFocusIn(input.connection(), other.window()) && !QGuiApplication::focusWindow(); }));
        } else {
            owner.activateWindow();
            ASSERT_TRUE(test::runUntil([&] { return QGuiApplication::focusWindow() == owner.windowHandle(); }));
        }
    }

    // The keyboard is back where it was before the dialog opened.
    bool keysAreBack()
    {
        return test::runUntil([&] {
            return GetParam().anotherApplicationHasTheKeys ? serverFocusIn(input.connection(), other.window())
                                                           : QGuiApplication::focusWindow() == owner.windowHandle();
        });
    }

    test::ScopedSettings settings;
    QWidget owner;
    test::OtherApplication other{QRect(900, 0, 200, 200)};
    test::XTestInput input;
};

} // namespace

TEST_P(PanelsAndKeys, ASavePanelTakesTheTypedNameAndGivesTheKeysBackWhenCancelled)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    PanelOptions options;
    options.directory = folder.path();
    options.nameFieldStringValue = "colors";
    options.allowedExtensions = {"json"};
    options.window = &owner;

    // Typing replaces the proposed name; Return saves.
    typeIntoTheNextDialog(input, {{"LCTL", "AC01"}, {"AC01"}, {"AB05"}, {"AB03"}, {"RTRN"}});
    const std::optional<QString> chosen = FilePanels::shared().save(options);
    ASSERT_TRUE(chosen.has_value()) << "the panel did not take the keyboard";
    EXPECT_EQ(QFileInfo(*chosen).fileName(), "abc.json");
    EXPECT_TRUE(keysAreBack());

    const auto unanswered = typeIntoTheNextDialog(input, {{"ESC"}});
    EXPECT_FALSE(FilePanels::shared().save(options).has_value());
    EXPECT_FALSE(*unanswered) << "the panel did not take the keyboard";
    EXPECT_TRUE(keysAreBack());
}

TEST_P(PanelsAndKeys, AMessageTakesTheKeysAndGivesThemBackWhenItCloses)
{
    // Return chooses the first button; a message closed without the keyboard would give the last.
    typeIntoTheNextDialog(input, {{"RTRN"}});
    EXPECT_EQ(Alert::shared().runModal({"A message", "", {"OK", "Cancel"}, AlertStyle::informational, nullptr}), 0)
        << "the message did not take the keyboard";
    EXPECT_TRUE(keysAreBack());

    // One that belongs to our window.
    const auto unanswered = typeIntoTheNextDialog(input, {{"ESC"}});
    EXPECT_EQ(Alert::shared().runModal({"A question", "", {"Reset", "Cancel"}, AlertStyle::warning, &owner}), 1);
    EXPECT_FALSE(*unanswered) << "the message did not take the keyboard";
    EXPECT_TRUE(keysAreBack());
}

INSTANTIATE_TEST_SUITE_P(FilePanelsX11, PanelsAndKeys,
                         testing::Values(Case{"FromAnotherApplication", true}, Case{"FromOurWindow", false}),
                         [](const auto& info) { return std::string(info.param.name); });
