/*
 * Checks how the requested back-end name is parsed, and that under the null back end the
 * window-system calls decline: hints and stacking report failure, no key layout comes back and key
 * events go untranslated.
 */
#include "platform/PlatformLoader.h"
#include "platform/WindowSystem.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace solvandra;

TEST(WindowSystem, TheEnvironmentNamesTheBackEndOrStopsWithOneLine)
{
    struct Case {
        const char* value;
        std::optional<PlatformBackend> backend;
        bool error;
    };
    // Only exact lower-case names are accepted. An empty value picks nothing and raises no error.
    // A wrong case or an unknown name gives nullopt and a one-line error that quotes the value.
    const Case cases[] = {
        {"", std::nullopt, false},   {"x11", PlatformBackend::x11, false}, {"null", PlatformBackend::null, false},
        {"X11", std::nullopt, true}, {"fake", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        QString error;
        EXPECT_EQ(requestedPlatformBackend(QString::fromLatin1(c.value), &error), c.backend);
        EXPECT_EQ(!error.isEmpty(), c.error);
        if (c.error) {
            EXPECT_TRUE(error.contains(QString::fromLatin1(c.value)));
            EXPECT_FALSE(error.contains('\n'));
        }
    }
}

// Without an X server the null back end answers: it tells nobody and knows nothing, and the
// callers fall back on what Qt says.
TEST(WindowSystem, WithoutAnXServerTheNullBackEndAnswers)
{
    EXPECT_EQ(platformBackend(), PlatformBackend::null);
    QWidget window;
    window.winId();
    windowsystem::WindowHints hints;
    hints.above = true;
    EXPECT_FALSE(windowsystem::applyWindowHints(window.winId(), hints));
    EXPECT_FALSE(windowsystem::stackingOrder({&window}));
    std::string error;
    EXPECT_EQ(windowsystem::keyLayout(&error), nullptr);
    EXPECT_TRUE(error.empty());
    EXPECT_FALSE(windowsystem::translateNativeKeyEvent(38, 0, false));
}
