#include "app/PaletteWindow.h"

#include "app/MenuService.h"
#include "app/PaletteContainer.h"
#include "app/PaletteView.h"
#include "app/ToolButton.h"
#include "SolvandraTool/ToolMetadata.h"
#include "keyboard/KeyCombo.h"
#include "keyboard/QtKeyTranslation.h"
#include "platform/Diagnostics.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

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

PaletteWindow::~PaletteWindow() { printDeinit(typeid(*this)); }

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

void PaletteWindow::contextMenuEvent(QContextMenuEvent* event)
{
    // An X11 application without windows of its own has no menu bar: the main menu is here.
    if (QMenu* menu = MenuService::shared().mainQMenu())
        menu->popup(event->globalPos());
    event->accept();
}

} // namespace solvandra
