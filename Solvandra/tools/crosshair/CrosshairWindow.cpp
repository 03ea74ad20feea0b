#include "tools/crosshair/CrosshairWindow.h"

#include "SolvandraTool/ToolKeyEntry.h"
#include "common/HostingView.h"
#include "common/Theme.h"
#include "keyboard/QtKeyTranslation.h"
#include "tools/crosshair/CrosshairContainerView.h"
#include "tools/crosshair/CrosshairTouchBarView.h"
#include "touchbar/TouchBarItem.h"

#include <QKeyEvent>

namespace solvandra {

CrosshairWindow::CrosshairWindow(std::shared_ptr<CrosshairStore> store, std::shared_ptr<CrosshairGroupStore> group,
                                 const Rect& frame)
    : FloatingWindow(frame), store_(std::move(store)), group_(std::move(group))
{
    setWindowTitle("Crosshair");
    // It takes clicks only while drawing a bounding box, and lets them through otherwise: a window
    // the window manager leaves alone from the start, since turning a shown window into one would
    // unmap it.
    setOverlay(true);
    // Above the other tool windows, so a measurement is never hidden behind one of them.
    setWindowLevel(FloatingWindow::level + 1);
    setStyleMask((styleMask() | WindowStyleMask::fullSizeContentView) & ~WindowStyleMask::resizable);

    container_ = new CrosshairContainerView(ViewEnvironment{&Theme::shared()}, store_, group_, this);
    setContentView(container_)->setFocus();
}

CrosshairWindow::~CrosshairWindow() = default;

void CrosshairWindow::keyDown(const KeyEvent& event) { handleToolKey(*store_, event); }

void CrosshairWindow::keyUp(const KeyEvent& event)
{
    if (store_->mode.get() == CrosshairMode::boundingBox
        && KeyCombo::fromEvent(event) == CrosshairStore::spaceKeyCombo())
        store_->isSpaceKeyDown = false;
}

void CrosshairWindow::keyPressEvent(QKeyEvent* event) { handleToolKey(*store_, *event); }

void CrosshairWindow::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
    // The window system repeats a held key as release and press pairs: only the last release counts.
    if (event->isAutoRepeat())
        return;
    if (const auto key = translateKeyEvent(*event))
        keyUp(*key);
}

const QString& CrosshairWindow::touchBarItem()
{
    static const QString identifier = QStringLiteral("crosshair.actions");
    return identifier;
}

std::shared_ptr<TouchBar> CrosshairWindow::makeTouchBar() { return barOf({touchBarItem()}); }

std::shared_ptr<TouchBarItem> CrosshairWindow::makeItemForIdentifier(TouchBar&, const QString& identifier)
{
    if (identifier != touchBarItem())
        return nullptr;
    auto store = store_;
    return std::make_shared<CustomTouchBarItem>(identifier,
                                                [store] { return std::make_unique<CrosshairTouchBarView>(store); });
}

} // namespace solvandra
