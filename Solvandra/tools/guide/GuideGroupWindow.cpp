#include "tools/guide/GuideGroupWindow.h"

#include "SolvandraTool/ToolKeyEntry.h"
#include "common/HostingView.h"
#include "common/Theme.h"
#include "tools/guide/GuideGroupView.h"
#include "tools/guide/GuideToolStore.h"
#include "tools/guide/GuideToolTouchBarView.h"
#include "touchbar/TouchBarItem.h"

#include "platform/ScreenCoordinates.h"

#include <QKeyEvent>

namespace solvandra {

GuideGroupWindow::GuideGroupWindow(std::shared_ptr<GuideGroupStore> store, std::shared_ptr<GuideToolStore> toolStore,
                                   const Rect& frame)
    : FloatingWindow(frame), screen_(frame), store_(std::move(store)), toolStore_(std::move(toolStore))
{
    // Also for the windows of screens plugged in later, which the tool's opening does not name.
    setWindowTitle("Guide");
    setStyleMask((styleMask() | WindowStyleMask::fullSizeContentView) & ~WindowStyleMask::resizable);

    view_ = new GuideGroupView(ViewEnvironment{&Theme::shared()}, store_, toolStore_, this);
    auto* hosting = setContentView(view_);
    view_->setFocusProxy(this);
    hosting->setFocusProxy(this);

    // Only the guides take clicks; everywhere else the screen below stays usable. The region is
    // asked again before every repaint, and the view repaints whenever a guide moves.
    setClickRegion([this] { return view_->clickRegion(); });
    // The region widens to the bands when the application becomes active.
    subscriptions_.push_back(toolStore_->isAppActive.publisher().sink([this](const bool&) { update(); }));
    view_->setPlacer([this](const QRect& part) { place(part); });
}

void GuideGroupWindow::setFrame(const Rect& frame, bool display)
{
    screen_ = frame;
    // The guides keep their offsets in the new screen: the view places the window again.
    place(view_->placement());
    view_->place();
    if (display)
        repaint();
}

void GuideGroupWindow::place(const QRect& part)
{
    const QRect screen = ScreenCoordinates::current().toQt(screen_).toRect();
    setGeometry(part.translated(screen.topLeft()));
}

GuideGroupWindow::~GuideGroupWindow() = default;

bool GuideGroupWindow::event(QEvent* event)
{
    // Before the view paints: the window stands where it draws.
    if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Show)
        view_->place();
    if (event->type() == QEvent::WindowActivate)
        store_->isActive = true;
    else if (event->type() == QEvent::WindowDeactivate)
        store_->isActive = false;
    return FloatingWindow::event(event);
}

void GuideGroupWindow::keyPressEvent(QKeyEvent* event) { handleToolKey(*toolStore_, *event); }

const QString& GuideGroupWindow::touchBarItem()
{
    static const QString identifier = QStringLiteral("guide.actions");
    return identifier;
}

std::shared_ptr<TouchBar> GuideGroupWindow::makeTouchBar() { return barOf({touchBarItem()}); }

std::shared_ptr<TouchBarItem> GuideGroupWindow::makeItemForIdentifier(TouchBar&, const QString& identifier)
{
    if (identifier != touchBarItem())
        return nullptr;
    auto store = toolStore_;
    return std::make_shared<CustomTouchBarItem>(identifier,
                                                [store] { return std::make_unique<GuideToolTouchBarView>(store); });
}

} // namespace solvandra
