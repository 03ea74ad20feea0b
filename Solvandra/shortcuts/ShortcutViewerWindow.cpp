#include "shortcuts/ShortcutViewerWindow.h"

#include "common/Theme.h"
#include "platform/Diagnostics.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace solvandra {

ShortcutViewerStore::ShortcutViewerStore(const ToolBoxStore& toolBox)
{
    std::optional<ToolType> tool = toolBox.activeTool.get();
    if (!tool) {
        const auto open = toolBox.openToolTypes();
        if (!open.empty())
            tool = open.front();
    }
    // Tab 0 lists the essentials; the tools follow in tool order.
    selectedTab = tool ? static_cast<int>(*tool) + 1 : 0;
}

ShortcutsWindow::ShortcutsWindow(std::unique_ptr<ShortcutViewerStore> store, ToolBoxStore& toolBox)
    : FloatingWindow(Rect{0, 0, 360, 140}), store_(std::move(store)), toolBox_(toolBox)
{
    setWindowTitle("Tool Shortcuts");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    auto* title = new QLabel("Tool Shortcuts", this);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* close = new QPushButton("Close", this);
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });
    layout->addWidget(close, 0, Qt::AlignCenter);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

ShortcutsWindow::~ShortcutsWindow() { printDeinit(typeid(*this)); }

bool ShortcutsWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        store_->isActive = true;
    else if (event->type() == QEvent::WindowDeactivate)
        store_->isActive = false;
    return FloatingWindow::event(event);
}

void ShortcutsWindow::closeEvent(QCloseEvent* event)
{
    FloatingWindow::closeEvent(event);
    toolBox_.isShortcutViewerOpen = false;
}

void ShortcutsWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::shared().color()->background);
    painter.drawRoundedRect(rect(), Theme::cornerRadius, Theme::cornerRadius);
}

} // namespace solvandra
