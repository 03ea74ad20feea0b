/*
 * Builds the shared screen-change notifier. Its constructor connects the application's screen-list
 * signals and each screen's geometry and resolution signals to one restartable single-shot timer,
 * and only that timer's timeout sends the notice. Without a GUI application only the timer is set
 * up, and only screensDidChange() can start it.
 */
#include "platform/ScreenChanges.h"

#include <QGuiApplication>
#include <QScreen>

namespace solvandra {

ScreenChanges& ScreenChanges::shared()
{
    // Never freed: tools may hold subscriptions until the very end of the process.
    static auto* changes = new ScreenChanges;
    return *changes;
}

ScreenChanges::ScreenChanges()
{
    settle_.setSingleShot(true);
    settle_.setInterval(settleMilliseconds);
    // The connections use context_ as their receiver, so they last as long as this object.
    QObject::connect(&settle_, &QTimer::timeout, &context_, [this] { notice_.send(Void{}); });
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    // A screen that arrives later has its own signals watched before the wait restarts.
    QObject::connect(app, &QGuiApplication::screenAdded, &context_, [this](QScreen* screen) {
        watch(screen);
        screensDidChange();
    });
    QObject::connect(app, &QGuiApplication::screenRemoved, &context_, [this] { screensDidChange(); });
    QObject::connect(app, &QGuiApplication::primaryScreenChanged, &context_, [this] { screensDidChange(); });
}

void ScreenChanges::watch(QScreen* screen)
{
    QObject::connect(screen, &QScreen::geometryChanged, &context_, [this] { screensDidChange(); });
    QObject::connect(screen, &QScreen::physicalDotsPerInchChanged, &context_, [this] { screensDidChange(); });
}

void ScreenChanges::screensDidChange() { settle_.start(); }

} // namespace solvandra
