#pragma once

// The running application around the tour: a delegate over a toolbox of its own, on a private
// settings file, with the desktop's services faked. Nothing reopens from a last session and the
// palette stays closed, so the only window is the tour; the running version and the version seen
// before are the test's.
#include "app/AppDelegateTesting.h"
#include "preferences/TourWindow.h"
#include "services/AppInfo.h"
#include "support/BundleTesting.h"
#include "support/FakeAppActivation.h"
#include "support/RunLoop.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <optional>

namespace solvandra::test {

class TourTest : public AppDelegateFixture {
protected:
    // Launches with `previous` stored as the version seen before (the running one when none);
    // a launch after an update opens the tour by itself.
    void launch(std::optional<QString> previous = std::nullopt)
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->hide();
        storeQuietStart();
        if (previous)
            ToolBoxStore::Keys::previousVersion().write(*previous);
        AppDelegateFixture::launch();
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

    test::FakeAppActivation activation;
};

} // namespace solvandra::test
