#include "platform/AppActivation.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <utility>
#include <vector>

namespace solvandra {

namespace {

// The windows "Hide" took off the screen, to show again on the next activation.
std::vector<QPointer<QWidget>>& hiddenWindows()
{
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

bool& hidden()
{
    static bool isHidden = false;
    return isHidden;
}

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
        unhide();
        QWindow* target = QGuiApplication::focusWindow();
        if (!target && lastFocusRequest() && lastFocusRequest()->isVisible())
            target = lastFocusRequest();
        if (!target) {
            // The most recently shown visible top-level window that can take the focus stands for
            // the application (a strip or notice that never takes it would refuse).
            const auto windows = QGuiApplication::topLevelWindows();
            for (auto it = windows.rbegin(); it != windows.rend() && !target; ++it) {
                if ((*it)->isVisible() && !(*it)->flags().testFlag(Qt::WindowDoesNotAcceptFocus))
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

void AppActivation::hide()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    hidden() = true;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Menus and popovers close rather than wait. The status item's icon lives in the
        // desktop's tray, not among the application's windows: it stays, as the way back.
        if (!widget->isVisible() || widget->windowType() == Qt::Popup || widget->inherits("QSystemTrayIconSys"))
            continue;
        hiddenWindows().emplace_back(widget);
        widget->hide();
    }
}

void AppActivation::unhide()
{
    hidden() = false;
    for (const auto& widget : std::exchange(hiddenWindows(), {})) {
        if (widget)
            widget->show();
    }
}

bool AppActivation::isHidden() { return hidden(); }

void AppActivation::focusRequested(QWindow* window) { lastFocusRequest() = window; }

} // namespace solvandra
