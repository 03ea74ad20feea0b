#include "platform/AppActivation.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

namespace solvandra {

namespace {

QPointer<QWindow>& lastFocusRequest()
{
    static QPointer<QWindow> window;
    return window;
}

class QtAppActivation final : public AppActivation {
public:
    void activate() override
    {
        if (!QGuiApplication::instance())
            return;
        QWindow* target = QGuiApplication::focusWindow();
        if (!target && lastFocusRequest() && lastFocusRequest()->isVisible())
            target = lastFocusRequest();
        if (!target) {
            // The most recently shown visible top-level window stands for the application.
            const auto windows = QGuiApplication::topLevelWindows();
            for (auto it = windows.rbegin(); it != windows.rend() && !target; ++it) {
                if ((*it)->isVisible())
                    target = *it;
            }
        }
        if (!target)
            return;
        target->raise();
        target->requestActivate();
    }
};

AppActivation*& current()
{
    static AppActivation* activation = nullptr;
    return activation;
}

} // namespace

AppActivation& AppActivation::shared()
{
    if (current())
        return *current();
    static QtAppActivation desktop;
    return desktop;
}

void AppActivation::setShared(AppActivation* activation) { current() = activation; }

void AppActivation::focusRequested(QWindow* window) { lastFocusRequest() = window; }

} // namespace solvandra
