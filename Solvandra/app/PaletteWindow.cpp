#include "app/PaletteWindow.h"

#include "app/MenuService.h"
#include "app/PaletteContainer.h"
#include "app/PaletteView.h"
#include "app/ToolButton.h"
#include "common/ButtonContainer.h"
#include "common/WindowPlacer.h"
#include "common/KeyboardNavigation.h"
#include "keyboard/BoundAction.h"
#include "SolvandraTool/ToolMetadata.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iostream>

namespace solvandra {

namespace {

// End-to-end scripts cannot see inside a window: with SOLVANDRA_PRINT_LAYOUT set, the palette says
// where its tool buttons lie, in window coordinates, once it is laid out after showing.
void printToolButtons(const PaletteWindow& window)
{
    const PaletteView* view = window.container() ? window.container()->view() : nullptr;
    if (!view)
        return;
    for (auto type : allCases<ToolType>()) {
        const QWidget* button = view->toolButton(type);
        const QPoint origin = button->mapTo(&window, QPoint(0, 0));
        std::cout << "Palette button " << ToolMetadata::of(type).title.toStdString() << ": " << origin.x() << ","
                  << origin.y() << " " << button->width() << "x" << button->height() << std::endl;
    }
}

} // namespace

PaletteWindow::PaletteWindow() : FloatingWindow(Rect{0, 0, 0, 0}) {}

PaletteWindow::~PaletteWindow() = default;

std::unique_ptr<PaletteWindow> PaletteWindow::make(ToolBoxStore& store)
{
    std::unique_ptr<PaletteWindow> window(new PaletteWindow());
    window->setWindowTitle("Tool Palette");
    window->setMovableByWindowBackground(true);
    // The window is exactly as large as its content, and follows it when the layout changes.
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    window->container_ = new PaletteContainer(store, window.get());
    layout->addWidget(window->container_);
    window->adjustSize();
    WindowPlacer::centre(*window);
    window->store_ = &store;
    // The window holds the focus until Tab gives it to a control: none is chosen when it opens.
    window->setFocus();
    return window;
}

bool PaletteWindow::event(QEvent* event)
{
    // A layout change re-fits the window around its top left corner: it may now reach past the
    // bottom or the right edge.
    if (event->type() == QEvent::Resize && isVisible()) {
        const QScreen* at = QGuiApplication::screenAt(geometry().topLeft());
        keepOnScreen(at ? at : screen());
    }
    if (store_) {
        if (event->type() == QEvent::WindowActivate)
            store_->isActive = true;
        else if (event->type() == QEvent::WindowDeactivate)
            store_->isActive = false;
    }
    if (event->type() == QEvent::Show && qEnvironmentVariableIsSet("SOLVANDRA_PRINT_LAYOUT"))
        QTimer::singleShot(0, this, [this] { printToolButtons(*this); });
    return FloatingWindow::event(event);
}

void PaletteWindow::keyPressEvent(QKeyEvent* event)
{
    // Every key ends here: bound keys act, the others are dropped without a sound.
    event->accept();
    if (!store_)
        return;
    const auto action = boundAction(ToolBoxStore::shortcuts(), *event);
    if (!action)
        return;
    switch (*action) {
    case ToolBoxStore::ShortcutAction::cycleLayout:
        store_->cycleLayout();
        break;
    }
}

void PaletteWindow::closeEvent(QCloseEvent* event)
{
    FloatingWindow::closeEvent(event);
    if (store_)
        store_->isPaletteOpen = false;
}

void PaletteWindow::didDragByBackground(QPoint pointer)
{
    // It follows the pointer from screen to screen, never past the edges of the one under it.
    const QScreen* at = QGuiApplication::screenAt(pointer);
    keepOnScreen(at ? at : screen());
}

void PaletteWindow::contextMenuEvent(QContextMenuEvent* event)
{
    // An X11 application without windows of its own has no menu bar: the main menu is here.
    if (QMenu* menu = MenuService::shared().mainQMenu()) {
        // The menu takes the pointer: the buttons see no leave, and learn where it went when
        // the menu has gone.
        QPointer<PaletteWindow> window(this);
        QObject::connect(
            menu, &QMenu::aboutToHide, this,
            [window] {
                QTimer::singleShot(0, window, [window] {
                    if (!window)
                        return;
                    for (auto* widget : window->findChildren<QWidget*>()) {
                        if (auto* button = dynamic_cast<ButtonContainer*>(widget))
                            button->updateHover();
                    }
                });
            },
            Qt::SingleShotConnection);
        menu->popup(event->globalPos());
    }
    event->accept();
}

void PaletteWindow::keepOnScreen(const QScreen* screen)
{
    if (!screen)
        return;
    // Fully inside the visible area, as windows are kept clear of the screen's edges and panels;
    // a palette larger than the area keeps its top left corner in it.
    const QRect area = screen->availableGeometry();
    const QRect frame = geometry();
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    if (x != frame.left() || y != frame.top())
        move(x, y);
}

bool PaletteWindow::focusNextPrevChild(bool next) { return KeyboardNavigation::focusNext(this, next); }

} // namespace solvandra
