#include "preferences/TourWindow.h"

#include "SolvandraTool/ToolBoxStore.h"
#include "common/HostingView.h"
#include "common/WindowPlacer.h"
#include "common/KeyboardNavigation.h"
#include "keyboard/QtKeyTranslation.h"
#include "preferences/TouchBarNavigatorView.h"
#include "preferences/TourContainerView.h"
#include "touchbar/TouchBarItem.h"

#include <QCloseEvent>

namespace solvandra {

TourWindow::TourWindow(std::unique_ptr<TourStore> store, ToolBoxStore& toolBox)
    : FloatingWindow(Rect{0, 0, 0, 0}, WindowStyleMask::borderless), store_(std::move(store)), toolBox_(toolBox)
{
    setWindowTitle("Welcome Tour");
    setMovableByWindowBackground(true);
    setStyleMask(styleMask() & ~WindowStyleMask::resizable);
    setHasShadow(true);

    // The window has no size of its own: it is as large as its content, and follows the content
    // when the other tab is shown.
    view_ = new TourContainerView(*store_, toolBox_, this);
    contentView_ = setContentView(view_, ContentSizing::windowFitsContent);
    // The handler goes with the hosting view, which goes with the window and its store.
    contentView_->onSwipe = [this](double dx, double dy) { onSwipe(dx, dy); };
    contentView_->setFocus();

    adjustSize();
    WindowPlacer::centre(*this);
    setupSubscriptions();
}

TourWindow::~TourWindow() = default;

void TourWindow::setupSubscriptions()
{
    tabSubscription_ = store_->tab.sink([this](const TourTab&) {
        // The tab is published before it changes: the new bar is made once it has.
        QMetaObject::invokeMethod(
            this, [this] { setTouchBar(makeTouchBar()); }, Qt::QueuedConnection);
    });
}

std::shared_ptr<TouchBar> TourWindow::makeTouchBar()
{
    auto bar = barOf({navigatorItemIdentifier});
    bar->principalItemIdentifier = navigatorItemIdentifier;
    return bar;
}

std::shared_ptr<TouchBarItem> TourWindow::makeItemForIdentifier(TouchBar&, const QString& identifier)
{
    if (identifier != navigatorItemIdentifier || store_->tab.get() != TourTab::welcome)
        return nullptr;
    auto store = store_;
    return std::make_shared<CustomTouchBarItem>(identifier,
                                                [store] { return std::make_unique<TouchBarNavigatorView>(store); });
}

void TourWindow::keyDown(const KeyEvent& event)
{
    if (store_->tab.get() != TourTab::welcome)
        return;
    if (event.keyCode == leftArrowKeyCode)
        store_->previous();
    else if (event.keyCode == rightArrowKeyCode)
        store_->next();
}

void TourWindow::onSwipe(double dx, double)
{
    if (store_->tab.get() != TourTab::welcome)
        return;
    if (dx < 0)
        store_->previous();
    else
        store_->next();
}

bool TourWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        store_->isActive = true;
    else if (event->type() == QEvent::WindowDeactivate)
        store_->isActive = false;
    return FloatingWindow::event(event);
}

void TourWindow::keyPressEvent(QKeyEvent* event)
{
    // Never passed on: no key the tour does not use reaches anything behind it.
    event->accept();
    if (const auto key = translateKeyEvent(*event); key && !key->isModifierChange)
        keyDown(*key);
}

void TourWindow::closeEvent(QCloseEvent* event)
{
    FloatingWindow::closeEvent(event);
    toolBox_.isTourOpen = false;
}

bool TourWindow::focusNextPrevChild(bool next) { return KeyboardNavigation::focusNext(this, next); }

} // namespace solvandra
