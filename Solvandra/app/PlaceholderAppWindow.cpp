/*
 * Builds a themed panel with a centred heading and a Close button, places it at the centre of the
 * primary screen, and copies window activation into the shared flag it was given. It paints itself
 * as a rounded rectangle in the theme's background colour.
 */
#include "app/PlaceholderAppWindow.h"

#include "common/Theme.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace solvandra {

PlaceholderAppWindow::PlaceholderAppWindow(const QString& windowTitle, const QString& heading, Published<bool>& isActive)
    : FloatingWindow(Rect{0, 0, 360, 140}), isActive_(isActive)
{
    setWindowTitle(windowTitle);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    auto* title = new QLabel(heading, this);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* close = new QPushButton("Close", this);
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });
    layout->addWidget(close, 0, Qt::AlignCenter);
    // Subtracting the panel's own centre from the screen's centre lines the two up; with no
    // primary screen the position is left as it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

bool PlaceholderAppWindow::event(QEvent* event)
{
    // Other events leave the flag alone, and every event still goes on to the base class.
    if (event->type() == QEvent::WindowActivate)
        isActive_ = true;
    else if (event->type() == QEvent::WindowDeactivate)
        isActive_ = false;
    return FloatingWindow::event(event);
}

void PlaceholderAppWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::shared().color()->background);
    painter.drawRoundedRect(rect(), Theme::cornerRadius, Theme::cornerRadius);
}

} // namespace solvandra
