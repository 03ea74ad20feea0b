/*
 * Builds the Monocle's floating window around a MonocleView, keeps the covered screen's frame and
 * sizes the view to it, and moves the native window to whatever part of the screen the view asks
 * for through its placer. setFrame re-sizes the view and re-places the window for a new screen.
 * Key presses and the bar item both act on the shared store.
 */
#include "tools/monocle/MonocleWindow.h"

#include "SolvandraTool/ToolKeyEntry.h"
#include "common/HostingView.h"
#include "common/Theme.h"
#include "tools/monocle/MonocleTouchBarView.h"
#include "tools/monocle/MonocleView.h"
#include "touchbar/TouchBarItem.h"

#include "platform/ScreenCoordinates.h"

#include <QKeyEvent>

#include <cmath>

namespace solvandra {

MonocleWindow::MonocleWindow(std::shared_ptr<MonocleStore> store, const Rect& contentRect)
    : FloatingWindow(contentRect), screen_(contentRect), store_(std::move(store))
{
    setWindowTitle("Monocle");
    // The content reaches under the title area, and the user cannot resize the window.
    setStyleMask((styleMask() | WindowStyleMask::fullSizeContentView) & ~WindowStyleMask::resizable);

    view_ = new MonocleView(ViewEnvironment{&Theme::shared()}, store_, this);
    contentView_ = setContentView(view_);
    // Focus goes to the content so that key presses arrive and reach keyPressEvent.
    contentView_->setFocus();

    // The view fills the window, so its points are the window's.
    setClickRegion([this] { return view_->clickRegion(); });
    // Sizes are rounded to whole points: a screen 1512.4 wide gives 1512.
    view_->setScreenSize(QSize(int(std::lround(screen_.width())), int(std::lround(screen_.height()))));
    view_->setPlacer([this](const QRect& part) { place(part); });
}

void MonocleWindow::setFrame(const Rect& frame, bool display)
{
    screen_ = frame;
    view_->setScreenSize(QSize(int(std::lround(frame.width())), int(std::lround(frame.height()))));
    // On another screen of the same size the view's part stays where it was in it.
    if (!view_->placement().isEmpty())
        place(view_->placement());
    if (display)
        repaint();
}

void MonocleWindow::place(const QRect& part)
{
    // screen_ is y up. Converting it to Qt's coordinates gives the screen's top left there, and
    // the part is offset by it: with the screen at (1440, 0), a part at (100, 200) puts the window
    // at (1540, 200).
    const QRect screen = ScreenCoordinates::current().toQt(screen_).toRect();
    setGeometry(part.translated(screen.topLeft()));
}

MonocleWindow::~MonocleWindow() = default;

const QString& MonocleWindow::touchBarItem()
{
    static const QString identifier = QStringLiteral("monocle.actions");
    return identifier;
}

std::shared_ptr<TouchBar> MonocleWindow::makeTouchBar() { return barOf({touchBarItem()}); }

std::shared_ptr<TouchBarItem> MonocleWindow::makeItemForIdentifier(TouchBar&, const QString& identifier)
{
    if (identifier != touchBarItem())
        return nullptr;
    // The copy gives the item's factory its own shared owner of the store.
    auto store = store_;
    return std::make_shared<CustomTouchBarItem>(identifier,
                                                [store] { return std::make_unique<MonocleTouchBarView>(store); });
}

// The event goes only to handleToolKey and is not passed on to FloatingWindow's handler.
void MonocleWindow::keyPressEvent(QKeyEvent* event) { handleToolKey(*store_, *event); }

} // namespace solvandra
