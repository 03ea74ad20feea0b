#include "common/WindowContentContainer.h"

#include "common/ColorScheme.h"
#include "common/DeleteButton.h"
#include "common/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace solvandra {

namespace {

// Stand-ins for the window-server materials behind a window, light or dark. The material blurs
// what lies behind it; X11 has no blur we can ask for, and a plain veil would show the windows
// behind sharply through the window's text, so the stand-in is opaque.
QColor materialColor(InterfaceMode mode)
{
    return mode == InterfaceMode::dark ? QColor::fromRgbF(0.12, 0.12, 0.12) : QColor::fromRgbF(0.96, 0.96, 0.96);
}

} // namespace

WindowContentContainer::WindowContentContainer(const ViewEnvironment& environment, QWidget* title,
                                               std::function<void()> onClose, bool useVisualEffect, QWidget* content,
                                               QWidget* parent)
    : EnvironmentView(environment, parent),
      title_(title),
      content_(content),
      divider_(new QWidget(this)),
      closeButton_(new DeleteButton(environment, std::move(onClose))),
      useVisualEffect_(useVisualEffect)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(titlePadding, titlePadding, titlePadding, titlePadding);
    titleRow->addWidget(closeButton_, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    if (title_)
        titleRow->addWidget(title_, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    stack->addLayout(titleRow);

    divider_->setFixedHeight(1); // drawn by the container
    stack->addWidget(divider_);

    auto* contentStack = new QVBoxLayout;
    contentStack->setContentsMargins(0, 0, 0, 0);
    if (content_)
        contentStack->addWidget(content_, 1);
    stack->addLayout(contentStack, 1);

    passEnvironment(this, this->environment());
    environmentDidChange();
}

QColor WindowContentContainer::backgroundColor() const
{
    return useVisualEffect_ ? materialColor(colors().mode) : panelBackground(colors());
}

QRect WindowContentContainer::dividerRect() const { return divider_->geometry(); }

void WindowContentContainer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), Theme::cornerRadius, Theme::cornerRadius);
    painter.setClipPath(shape);
    painter.fillRect(rect(), backgroundColor());
    QColor hairline = colors().text;
    hairline.setAlphaF(0.15);
    painter.fillRect(dividerRect(), hairline);
}

void WindowContentContainer::environmentDidChange()
{
    setFont(fonts().caption2Font);
    // Controls drawn by Qt itself inside the container follow the theme's mode, not the desktop's.
    setPalette(colorSchemePalette(colors()));
    EnvironmentView::environmentDidChange();
}

} // namespace solvandra
