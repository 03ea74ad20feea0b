#include "platform/WindowSystem.h"

#include "platform/x11/X11CoveredShape.h"
#include "platform/x11/X11Focus.h"
#include "platform/x11/X11KeyLayout.h"
#include "platform/x11/X11KeyTranslation.h"
#include "platform/x11/X11WindowHints.h"
#include "platform/x11/X11WindowManagerWatch.h"

#include <QGuiApplication>

#include <algorithm>

namespace solvandra {

std::optional<PlatformBackend> requestedPlatformBackend(const QString& value, QString* error)
{
    if (value.isEmpty())
        return std::nullopt;
    if (value == QLatin1String("x11"))
        return PlatformBackend::x11;
    if (value == QLatin1String("null"))
        return PlatformBackend::null;
    if (error)
        *error = QStringLiteral("SOLVANDRA_PLATFORM is \"%1\"; it must be \"x11\" or \"null\"").arg(value);
    return std::nullopt;
}

std::optional<PlatformBackend> requestedPlatformBackend()
{
    return requestedPlatformBackend(qEnvironmentVariable("SOLVANDRA_PLATFORM"), nullptr);
}

PlatformBackend platformBackend()
{
    // The environment is read once; Qt's platform is asked each time, as it exists only once the
    // application object does.
    static const std::optional<PlatformBackend> requested = requestedPlatformBackend();
    if (requested == PlatformBackend::null)
        return PlatformBackend::null;
    return QGuiApplication::platformName() == QLatin1String("xcb") ? PlatformBackend::x11 : PlatformBackend::null;
}

namespace windowsystem {

namespace {

bool isX11() { return platformBackend() == PlatformBackend::x11; }

} // namespace

bool applyWindowHints(WId window, const WindowHints& hints) { return isX11() && x11::applyWindowHints(window, hints); }

bool windowManagerRuns() { return isX11() && x11::windowManagerRuns(); }

void watchWindowManager(std::function<void(bool runs)> changed)
{
    if (isX11())
        x11::watchWindowManager(std::move(changed));
}

bool panelsCanBeUtilityWindows() { return !isX11() || x11::windowManagerName() != "KWin"; }

bool windowManagerStacksOnlyByFocus() { return isX11() && x11::windowManagerName() == "i3"; }

bool compositingManagerRuns() { return !isX11() || x11::compositingManagerRuns(); }

void setTransientFor(WId window, WId owner)
{
    if (isX11())
        x11::setTransientFor(window, owner);
}

void keepOverridingWindowsMapped()
{
    if (isX11())
        x11::keepOverridingWindowsMapped();
}

std::optional<std::vector<QWidget*>> stackingOrder(const std::vector<QWidget*>& windows)
{
    if (!isX11())
        return std::nullopt;
    std::vector<WId> ids;
    ids.reserve(windows.size());
    for (QWidget* window : windows)
        ids.push_back(window->winId());
    const auto order = x11::stackingOrder(ids);
    if (!order)
        return std::nullopt;
    std::vector<QWidget*> stacked;
    for (WId id : *order) {
        const auto found = std::find_if(windows.begin(), windows.end(), [id](QWidget* w) { return w->winId() == id; });
        if (found != windows.end())
            stacked.push_back(*found);
    }
    return stacked;
}

void watchRestacking(std::function<void()> restacked)
{
    if (isX11())
        x11::watchRestacking(std::move(restacked));
}

void stackBelow(const std::vector<QWidget*>& windows, QWidget* window)
{
    if (!isX11())
        return;
    std::vector<WId> ids;
    ids.reserve(windows.size());
    for (QWidget* widget : windows)
        ids.push_back(widget->winId());
    x11::stackBelow(ids, window->winId());
}

void hideWhereCovered(QWidget* window, const std::vector<QWidget*>& covering)
{
    if (!isX11())
        return;
    std::vector<QRect> covered;
    for (QWidget* widget : covering) {
        if (const auto rect = x11::shownRect(widget->winId()))
            covered.push_back(*rect);
    }
    x11::hideWhereCovered(window->winId(), covered);
}

std::shared_ptr<const KeyLayoutProvider> keyLayout(std::string* error)
{
    if (!isX11())
        return nullptr;
    auto layout = X11KeyLayout::load(error);
    if (!layout && error && error->empty())
        *error = "the keymap could not be read";
    return layout;
}

std::optional<KeyEvent> translateNativeKeyEvent(std::uint32_t scanCode, std::uint32_t modifiers, bool isKeyUp)
{
    if (!isX11() || scanCode == 0)
        return std::nullopt;
    return x11::translateKeyEvent(scanCode, modifiers, isKeyUp);
}

} // namespace windowsystem

} // namespace solvandra
