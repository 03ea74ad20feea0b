/*
 * Keeps the guide panel window tied to the group of the screen it stands on. The constructor sizes
 * the window to its content, centres it on the primary screen, lets WindowPlacer position it and
 * subscribes to screen-parameter changes. Show and Move events and screen changes all lead to
 * windowDidChangeScreen. That method asks the store to activate a group only when the screen
 * number differs from the one it last recorded. Key presses go to the shared tool-key handler, and
 * the window offers one bar item built around GuideToolTouchBarView.
 */
#include "tools/guide/GuidePanelWindow.h"

#include "SolvandraTool/ToolKeyEntry.h"
#include "common/HostingView.h"
#include "common/Theme.h"
#include "common/WindowPlacer.h"
#include "platform/ScreenChanges.h"
#include "platform/ScreenRegistry.h"
#include "platform/Screens.h"
#include "tools/guide/GuideGroupWindow.h"
#include "tools/guide/GuidePanelView.h"
#include "tools/guide/GuideToolStore.h"
#include "tools/guide/GuideToolTouchBarView.h"
#include "touchbar/TouchBarItem.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace solvandra {

namespace {

// The screen holding the largest part of the frame; none when it lies on no screen.
std::optional<ScreenInfo> screenOf(const Rect& frame)
{
    // bestArea starts at 0, so only a positive overlap counts and ties keep the earlier screen: a
    // frame overlapping screen A by 300x200 and B by 100x200 picks A (60000 > 20000).
    std::optional<ScreenInfo> best;
    double bestArea = 0;
    for (const ScreenInfo& screen : Screens::list()) {
        const Rect overlap = screen.frame.intersection(frame);
        const double area = overlap.width() * overlap.height();
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    return best;
}

} // namespace

GuidePanelWindow::GuidePanelWindow(std::shared_ptr<GuideToolStore> store)
    : FloatingWindow(Rect{0, 0, 0, 0}), store_(std::move(store))
{
    setStyleMask(styleMask() & ~WindowStyleMask::resizable);
    setMovableByWindowBackground(true);
    setHasShadow(true);
    setWindowLevel(FloatingWindow::level + 1);

    view_ = new GuidePanelView(ViewEnvironment{&Theme::shared()}, store_, this);
    setContentView(view_, ContentSizing::windowFitsContent)->setFocusProxy(this);
    // Sizing first makes rect() the content's size, so the centring below is exact; WindowPlacer
    // then starts from the centred frame.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    WindowPlacer::place(*this);
    // The subscription lives as long as screenChanges_, so it ends with the window.
    screenChanges_ = ScreenChanges::shared().screenParametersChanged().sink([this](const Void&) { keepOnScreen(); });
}

GuidePanelWindow::~GuidePanelWindow() = default;

bool GuidePanelWindow::event(QEvent* event)
{
    // The base class handles the event first, so frame() already holds the new position when the
    // screen is checked.
    const bool handled = FloatingWindow::event(event);
    // Shown for the first time, or moved (dragged by its background): it may stand on another screen.
    if (event->type() == QEvent::Show || event->type() == QEvent::Move)
        windowDidChangeScreen();
    return handled;
}

void GuidePanelWindow::keepOnScreen()
{
    if (!isVisible())
        return;
    // Back to the primary screen's centre only when no screen overlaps the frame. The check below
    // runs either way, because a renumbered screen may still change the group.
    if (!screenOf(frame())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->geometry().center() - rect().center());
    }
    windowDidChangeScreen();
}

void GuidePanelWindow::windowDidChangeScreen()
{
    if (!isVisible())
        return;
    const auto screen = screenOf(frame());
    if (!screen)
        return;
    const int number = ScreenRegistry::screenNumber(*screen);
    // screenNumber_ starts empty, so the first visible check always activates a group; later Moves
    // on the same screen do nothing.
    if (screenNumber_ == number)
        return;
    screenNumber_ = number;
    store_->activateGroup(*screen);
}

void GuidePanelWindow::keyPressEvent(QKeyEvent* event) { handleToolKey(*store_, *event); }

const QString& GuidePanelWindow::touchBarItem()
{
    static const QString identifier = QStringLiteral("guidePanel.actions");
    return identifier;
}

std::shared_ptr<TouchBar> GuidePanelWindow::makeTouchBar() { return barOf({touchBarItem()}); }

std::shared_ptr<TouchBarItem> GuidePanelWindow::makeItemForIdentifier(TouchBar&, const QString& identifier)
{
    if (identifier != touchBarItem())
        return nullptr;
    // The factory captures its own copy of the store pointer instead of reaching through the
    // window.
    auto store = store_;
    return std::make_shared<CustomTouchBarItem>(identifier,
                                                [store] { return std::make_unique<GuideToolTouchBarView>(store); });
}

} // namespace solvandra
