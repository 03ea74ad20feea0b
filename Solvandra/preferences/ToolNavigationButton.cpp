/*
 * Builds a start-slide button for one tool. A column holds the tool's icon and title from
 * ToolMetadata, and it is wrapped in a ButtonContainer whose action asks the store to select the
 * tool's slide index.
 */
#include "preferences/ToolNavigationButton.h"

#include "SolvandraTool/ToolMetadata.h"
#include "common/ButtonContainer.h"
#include "common/TemplateImageView.h"
#include "preferences/TourStore.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace solvandra {

namespace {

QWidget* makeLabel(const ViewEnvironment& environment, ToolType type)
{
    const ToolMetadata& metadata = ToolMetadata::of(type);
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);

    // The tool icons are black artwork, drawn as they are.
    auto* icon =
        new TemplateImageView(environment, metadata.icon, [](const ViewEnvironment&) { return QColor(Qt::black); });
    // A faint shadow, one pixel down and right, a third black with a blur of 2, sets the black
    // icon off the picture behind it.
    auto* shadow = new QGraphicsDropShadowEffect(icon);
    shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.33));
    shadow->setBlurRadius(2);
    shadow->setOffset(1, 1);
    icon->setGraphicsEffect(shadow);
    stack->addWidget(icon, 0, Qt::AlignHCenter);

    auto* title = new QLabel(metadata.title);
    title->setTextFormat(Qt::PlainText);
    QPalette black = title->palette();
    // The title is forced black in its own palette, so the theme's text colour does not apply to
    // it.
    black.setColor(QPalette::WindowText, Qt::black);
    title->setPalette(black);
    stack->addWidget(title, 0, Qt::AlignHCenter);
    return column;
}

} // namespace

ToolNavigationButton::ToolNavigationButton(const ViewEnvironment& environment, TourStore& store, ToolType type,
                                           int index, QWidget* parent)
    : EnvironmentView(environment, parent),
      type_(type),
      index_(index),
      container_(
          new ButtonContainer(environment, makeLabel(environment, type), [&store, index] { store.select(index); }))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(container_);
    // The expanding width lets the start slide's row share its space among the buttons; the height
    // stays at the size hint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

} // namespace solvandra
