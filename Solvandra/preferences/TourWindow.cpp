#include "preferences/TourWindow.h"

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

TourStore::TourStore(TourTab tab) { this->tab = tab; }

TourWindow::TourWindow(std::unique_ptr<TourStore> store, ToolBoxStore& toolBox)
    : FloatingWindow(Rect{0, 0, 360, 140}), store_(std::move(store)), toolBox_(toolBox)
{
    setWindowTitle("Welcome Tour");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    auto* title = new QLabel(store_->tab.get() == TourTab::welcome ? "Welcome" : "What's New", this);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* close = new QPushButton("Close", this);
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });
    layout->addWidget(close, 0, Qt::AlignCenter);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

TourWindow::~TourWindow() { printDeinit(typeid(*this)); }

bool TourWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        store_->isActive = true;
    else if (event->type() == QEvent::WindowDeactivate)
        store_->isActive = false;
    return FloatingWindow::event(event);
}

void TourWindow::closeEvent(QCloseEvent* event)
{
    FloatingWindow::closeEvent(event);
    toolBox_.isTourOpen = false;
}

void TourWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::shared().color()->background);
    painter.drawRoundedRect(rect(), Theme::cornerRadius, Theme::cornerRadius);
}

} // namespace solvandra
