#pragma once

// The running application around the tour: a delegate over a toolbox of its own, on a private
// settings file, with the desktop's services faked. Nothing reopens from a last session and the
// palette stays closed, so the only window is the tour; the running version and the version seen
// before are the test's.
#include "app/AppDelegate.h"
#include "app/ToolBox.h"
#include "keyboard/HotKeys.h"
#include "preferences/TourWindow.h"
#include "services/AppInfo.h"
#include "support/BundleTesting.h"
#include "support/FakeAppActivation.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeHotKeyService.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace solvandra::test {

class TourTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        delegate.reset();
        toolBox.reset();
        HotKeys::removeAll();
        test::runOnePass();
    }

    // Launches with `previous` stored as the version seen before (the running one when none);
    // a launch after an update opens the tour by itself.
    void launch(std::optional<QString> previous = std::nullopt)
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->hide();
        ToolBoxStore::Keys::openTools().write({});
        ToolBoxStore::Keys::open().write(false);
        ToolBoxStore::Keys::showWelcome().write(false);
        ToolBoxStore::Keys::previousVersion().write(previous.value_or(AppInfo::version()));
        toolBox = std::make_unique<ToolBox>();
        delegate = std::make_unique<AppDelegate>(*toolBox);
        delegate->screenCapturePermission = [] { return true; };
        delegate->applicationDidFinishLaunching();
        test::runOnePass();
    }

    // Opens the tour as the Help menu does, and waits for the window.
    TourWindow& open()
    {
        toolBox->openTour();
        test::runOnePass();
        EXPECT_NE(window(), nullptr);
        return *window();
    }

    TourWindow* window() const { return toolBox ? dynamic_cast<TourWindow*>(toolBox->tourWindow()) : nullptr; }

    // Gives a window the keyboard focus and waits until Qt reports it.
    static bool focus(QWidget* window)
    {
        window->activateWindow();
        return test::runUntil([window] { return QApplication::activeWindow() == window; });
    }

    test::ScopedSettings settings;
    test::FakeAppActivation activation;
    test::FakeAlert alert;
    test::FakeHotKeyService hotKeys;
    std::unique_ptr<ToolBox> toolBox;
    std::unique_ptr<AppDelegate> delegate;
};

} // namespace solvandra::test
