#pragma once

// The running application in a test: a delegate over a toolbox of its own, on a private settings
// file, with the desktop's alerts and hot keys faked.
#include "app/AppDelegate.h"
#include "app/ToolBox.h"
#include "keyboard/HotKeys.h"
#include "services/AppInfo.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeHotKeyService.h"
#include "support/Focus.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace solvandra::test {

// A start where nothing reopens from a last session, the tour and the running version were seen
// before, and the palette is open or closed as asked.
inline void storeQuietStart(bool paletteOpen = false)
{
    ToolBoxStore::Keys::openTools().write({});
    ToolBoxStore::Keys::open().write(paletteOpen);
    ToolBoxStore::Keys::showWelcome().write(false);
    ToolBoxStore::Keys::previousVersion().write(AppInfo::version());
}

class AppDelegateFixture : public ::testing::Test {
protected:
    void TearDown() override
    {
        delegate.reset();
        toolBox.reset();
        HotKeys::removeAll();
        test::runOnePass();
    }

    // Launches as the application's entry does, with or without the screen capture permission.
    AppDelegate& launch(bool permission = true)
    {
        toolBox = std::make_unique<ToolBox>();
        delegate = std::make_unique<AppDelegate>(*toolBox);
        delegate->screenCapturePermission = [permission] { return permission; };
        delegate->applicationDidFinishLaunching();
        return *delegate;
    }

    test::ScopedSettings settings;
    test::FakeAlert alert;
    test::FakeHotKeyService hotKeys;
    std::unique_ptr<ToolBox> toolBox;
    std::unique_ptr<AppDelegate> delegate;
};

} // namespace solvandra::test
