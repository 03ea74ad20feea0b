#pragma once

// The running application in a test: a delegate over a toolbox of its own, on a private settings
// file, with the desktop's alerts and hot keys faked; or a toolbox alone.
#include "app/AppDelegate.h"
#include "app/ToolBox.h"
#include "common/PreferencesStore.h"
#include "keyboard/HotKeys.h"
#include "services/AppInfo.h"
#include "support/FakeAppActivation.h"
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

// A toolbox of its own, made by start(), on a private settings file with nothing stored open but
// what a test writes first, and the application's activation faked.
class ToolBoxFixture : public ::testing::Test {
protected:
    // bringToFront: the preference the toolbox finds.
    explicit ToolBoxFixture(bool bringToFront) : bringToFront_(bringToFront) {}

    void SetUp() override
    {
        // Windows other tests left on screen (a notice, a tooltip) could hold the focus.
        for (QWidget* window : QApplication::topLevelWidgets())
            window->hide();
        ToolBoxStore::Keys::openTools().write({});
        ToolBoxStore::Keys::open().write(false);
        ToolBoxStore::Keys::showWelcome().write(false);
        PreferencesStore::shared().bringToFront = bringToFront_;
    }
    void TearDown() override
    {
        toolBox.reset();
        test::runOnePass();
    }

    ToolBox& start()
    {
        toolBox = std::make_unique<ToolBox>();
        toolBox->start();
        return *toolBox;
    }

    test::ScopedSettings settings;
    test::FakeAppActivation activation;
    std::unique_ptr<ToolBox> toolBox;

private:
    bool bringToFront_;
};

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
