#pragma once

// The running application around the shortcut viewer: a delegate over a toolbox of its own, on a
// private settings file and cache folder, with the desktop's services faked. Nothing reopens from
// a last session, the palette stays closed and the running version was seen before, so the only
// windows are those a test opens.
#include "app/AppDelegateTesting.h"
#include "common/PreferencesStore.h"
#include "common/Theme.h"
#include "shortcuts/ShortcutViewerStore.h"
#include "shortcuts/ShortcutsView.h"
#include "shortcuts/ShortcutsWindow.h"
#include "support/FakeAppActivation.h"
#include "support/FakeDesktopServices.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace solvandra::test {

class ShortcutsTest : public AppDelegateFixture {
protected:
    void SetUp() override
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->hide();
        savedCache_ = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", cache_.path().toLocal8Bit());
        storeQuietStart();
        Theme::Keys::mode().writeDefault();
        Theme::Keys::color().writeDefault();
        Theme::shared().load();
        launch();
        test::runOnePass();
    }

    void TearDown() override
    {
        AppDelegateFixture::TearDown();
        Theme::Keys::mode().writeDefault();
        Theme::Keys::color().writeDefault();
        Theme::shared().load();
        test::runOnePass();
        qputenv("XDG_CACHE_HOME", savedCache_);
    }

    // Opens the viewer as the menu item does, and waits for its window.
    ShortcutsWindow& open()
    {
        toolBox->store.toggleShortcutViewer();
        test::runOnePass();
        auto* made = window();
        EXPECT_NE(made, nullptr);
        return *made;
    }

    ShortcutsWindow* window() const { return dynamic_cast<ShortcutsWindow*>(toolBox->shortcutsWindow()); }
    ShortcutsView* view() const { return window() ? window()->view() : nullptr; }
    ShortcutViewerStore& store() const { return window()->store(); }

    SharedSettings shared;
    FakeAppActivation activation;
    FakeWorkspace workspace;

private:
    QTemporaryDir cache_;
    QByteArray savedCache_;
};

} // namespace solvandra::test
