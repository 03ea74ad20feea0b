#pragma once

// The running application around the preferences window: a delegate over a toolbox of its own,
// on a private settings file, with the desktop's services faked. Nothing reopens from a last
// session, the palette stays closed and the running version was seen before, so the only
// window is the one a test opens.
#include "app/AppDelegateTesting.h"
#include "common/PreferencesStore.h"
#include "common/Theme.h"
#include "preferences/PreferencesView.h"
#include "preferences/PreferencesWindow.h"
#include "support/FakeAppActivation.h"
#include "support/RunLoop.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace solvandra::test {

class PreferencesTest : public AppDelegateFixture {
protected:
    void SetUp() override
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->hide();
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

    template <class View> View* tab() const
    {
        return window() ? dynamic_cast<View*>(window()->view()->tabView()) : nullptr;
    }

    test::FakeAppActivation activation;
};

} // namespace solvandra::test
