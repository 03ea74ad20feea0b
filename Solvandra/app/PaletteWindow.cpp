#include "app/PaletteWindow.h"

#include "app/MenuService.h"
#include "app/PaletteContainer.h"
#include "keyboard/KeyCombo.h"
#include "keyboard/QtKeyTranslation.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace solvandra {

PaletteWindow::PaletteWindow() : FloatingWindow(Rect{0, 0, 0, 0}) {}

PaletteWindow::~PaletteWindow() = default;

std::unique_ptr<PaletteWindow> PaletteWindow::make(ToolBoxStore& store)
{
    std::unique_ptr<PaletteWindow> window(new PaletteWindow());
    window->setWindowTitle("Tool Palette");
    // The window is exactly as large as its content, and follows it when the layout changes.
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    window->container_ = new PaletteContainer(store, window.get());
    layout->addWidget(window->container_);
    window->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->geometry().center() - window->rect().center());
    window->store_ = &store;
    return window;
}

bool PaletteWindow::event(QEvent* event)
{
    if (store_) {
        if (event->type() == QEvent::WindowActivate)
            store_->isActive = true;
        else if (event->type() == QEvent::WindowDeactivate)
            store_->isActive = false;
    }
    return FloatingWindow::event(event);
}

void PaletteWindow::keyPressEvent(QKeyEvent* event)
{
    // Every key ends here: bound keys act, the others are dropped without a sound.
    event->accept();
    if (!store_)
        return;
    const auto key = translateKeyEvent(*event);
    if (!key)
        return;
    const auto& table = ToolBoxStore::shortcuts();
    const auto bound = table.find(KeyCombo::fromEvent(*key));
    if (bound == table.end())
        return;
    switch (bound->second) {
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

void PaletteWindow::mousePressEvent(QMouseEvent* event)
{
    // Clicks that no control took land on the background, which moves the window.
    if (event->button() == Qt::LeftButton)
        dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
}

void PaletteWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (dragOffset_ && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - *dragOffset_);
    event->accept();
}

void PaletteWindow::mouseReleaseEvent(QMouseEvent* event)
{
    dragOffset_.reset();
    event->accept();
}

void PaletteWindow::contextMenuEvent(QContextMenuEvent* event)
{
    // An X11 application without windows of its own has no menu bar: the main menu is here.
    if (QMenu* menu = MenuService::shared().mainQMenu())
        menu->popup(event->globalPos());
    event->accept();
}

} // namespace solvandra
