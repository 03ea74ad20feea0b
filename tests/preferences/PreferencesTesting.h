#pragma once

// The running application around the preferences window: a delegate over a toolbox of its own,
// on a private settings file, with the desktop's services faked. Nothing reopens from a last
// session, the palette stays closed and the running version was seen before, so the only
// window is the one a test opens.
#include "app/AppDelegate.h"
#include "app/ToolBox.h"
#include "common/PreferencesStore.h"
#include "common/Theme.h"
#include "keyboard/HotKeys.h"
#include "preferences/PreferencesView.h"
#include "preferences/PreferencesWindow.h"
#include "services/AppInfo.h"
#include "support/FakeAppActivation.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeHotKeyService.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace solvandra::test {

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->hide();
        ToolBoxStore::Keys::openTools().write({});
        ToolBoxStore::Keys::open().write(false);
        ToolBoxStore::Keys::showWelcome().write(false);
        ToolBoxStore::Keys::previousVersion().write(AppInfo::version());
        Theme::Keys::mode().writeDefault();
        Theme::Keys::color().writeDefault();
        Theme::shared().load();
        toolBox = std::make_unique<ToolBox>();
        delegate = std::make_unique<AppDelegate>(*toolBox);
        delegate->screenCapturePermission = [] { return true; };
        delegate->applicationDidFinishLaunching();
        test::runOnePass();
    }

    void TearDown() override
    {
        delegate.reset();
        toolBox.reset();
        HotKeys::removeAll();
        PreferencesStore::shared().selectedTab = 0;
        Theme::Keys::mode().writeDefault();
        Theme::Keys::color().writeDefault();
        Theme::shared().load();
        test::runOnePass();
    }

    // Opens the preferences on a tab as the menus do, and waits for the window.
    PreferencesWindow& open(int tab)
    {
        toolBox->store.openPreferences(tab);
        test::runOnePass();
        auto* made = window();
        EXPECT_NE(made, nullptr);
        return *made;
    }

    PreferencesWindow* window() const { return dynamic_cast<PreferencesWindow*>(toolBox->preferencesWindow()); }

    template <class View>
    View* tab() const
    {
        return window() ? dynamic_cast<View*>(window()->view()->tabView()) : nullptr;
    }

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
