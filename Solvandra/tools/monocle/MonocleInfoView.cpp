/*
 * Builds the Monocle's badge as a horizontal row: the swatch first, then an inner row holding the
 * hex text, the dot, the zoom text and, while pinned, the pin button. refresh() pulls the colour,
 * zoom and pinning from the shared store, repaints the swatch only when its colour changed, adds
 * or removes the pin button, and resizes the badge to its content. BadgeText sizes itself to its
 * text in the caption font, so a new text changes the row's width. The badge paints only its
 * rounded panel, and its child widgets draw over it.
 */
#include "tools/monocle/MonocleInfoView.h"

#include "common/Dot.h"
#include "common/ImageButton.h"
#include "common/Theme.h"
#include "common/ToolTip.h"
#include "services/ColorTexts.h"
#include "services/UnknownColor.h"
#include "tools/monocle/MonocleStore.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace solvandra {

namespace {

// The square of the colour under the pointer.
class Swatch : public QWidget {
public:
    // The swatch keeps no colour of its own and asks the badge at each paint, so a repaint is
    // enough to show a new colour. It lets mouse events through to what lies beneath.
    Swatch(const MonocleInfoView* badge, QWidget* parent) : QWidget(parent), badge_(badge)
    {
        setFixedSize(MonocleInfoView::swatchSide, MonocleInfoView::swatchSide);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        fillColor(painter, rect(), badge_->swatchColor());
    }

private:
    const MonocleInfoView* badge_;
};

} // namespace

// The fixed size policy makes layouts use sizeHint() as is, so the label is always exactly as
// large as its text.
BadgeText::BadgeText(const ViewEnvironment& environment, QWidget* parent) : EnvironmentView(environment, parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BadgeText::setText(const QString& text)
{
    // refresh() sets both texts on every call, so an unchanged text returns here and costs neither
    // a relayout nor a repaint.
    if (text == text_)
        return;
    text_ = text;
    // sizeHint() depends on the text, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize BadgeText::sizeHint() const
{
    const QFontMetricsF metrics(fonts().caption2Font);
    // Rounded up so the text is not clipped: an advance of 31.2 gives a width of 32.
    return QSize(int(std::ceil(metrics.horizontalAdvance(text_))), int(std::ceil(metrics.height())));
}

void BadgeText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(fonts().caption2Font);
    painter.setPen(colors().text);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text_);
}

// The order of adding matters: item 0 of row_ is the swatch and item 1 is the inner layout, which
// refresh() looks up by index to add the pin button.
MonocleInfoView::MonocleInfoView(const ViewEnvironment& environment, std::shared_ptr<MonocleStore> store,
                                 QWidget* parent)
    : EnvironmentView(environment, parent), store_(std::move(store))
{
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(padding, padding, padding, padding);
    row_->setSpacing(spacing);
    // With a fixed size constraint the badge takes its layout's size hint, and adjustSize() in
    // refresh() applies it.
    row_->setSizeConstraint(QLayout::SetFixedSize);
    swatchView_ = new Swatch(this, this);
    row_->addWidget(swatchView_, 0, Qt::AlignVCenter);
    auto* texts = new QHBoxLayout;
    texts->setSpacing(innerSpacing);
    hex_ = new BadgeText(this->environment(), this);
    dot_ = new Dot(this->environment(), this);
    zoom_ = new BadgeText(this->environment(), this);
    texts->addWidget(hex_, 0, Qt::AlignVCenter);
    texts->addWidget(dot_, 0, Qt::AlignVCenter);
    texts->addWidget(zoom_, 0, Qt::AlignVCenter);
    row_->addLayout(texts);
    // Filled from the store right away, so the first paint already shows its values.
    refresh();
}

MonocleInfoView::~MonocleInfoView() = default;

QString MonocleInfoView::hexText(const Color& color) { return "#" + hexString(color); }

QString MonocleInfoView::zoomText(double zoom)
{
    // NaN or infinity reads "0X". Truncation goes toward zero, so -1.5 reads "-1X".
    const double whole = std::isfinite(zoom) ? std::trunc(zoom) : 0;
    return QString::number(static_cast<long long>(whole)) + "X";
}

QPointF MonocleInfoView::centre(Point locationInWindow, Size monocleSize)
{
    // Window coordinates grow downward here, so subtracting half the height moves up to the top
    // edge: a location of (200, 300) with a height of 301 gives (200, 149.5).
    return {locationInWindow.x, locationInWindow.y - monocleSize.height / 2};
}

void MonocleInfoView::refresh()
{
    const MonocleStore& store = *store_;
    const auto& color = store.color().get();
    // None when the store has no colour, so the swatch shows the unknown pattern.
    const std::optional<QColor> swatch = color ? std::optional(color->qColor()) : std::nullopt;
    if (swatch != swatch_) {
        swatch_ = swatch;
        swatchView_->update();
    }
    hex_->setText(color ? hexText(*color) : unknownColorText());
    zoom_->setText(zoomText(store.zoom.get()));
    const bool pinned = store.isPinned.get();
    if (pinned && !pin_) {
        // The button keeps only a weak reference, so it does not keep the store alive, and a click
        // after the store is gone does nothing.
        std::weak_ptr<MonocleStore> weak = store_;
        pin_ = new ImageButton(environment(), "pin", [weak] {
            if (auto owner = weak.lock())
                owner->isPinned = !owner->isPinned.get();
        });
        new TooltipModifier(pin_, "Toggle pinning", theme());
        // Appended to the inner row after the zoom text, which relies on item 1 of row_ being that
        // layout.
        static_cast<QHBoxLayout*>(row_->itemAt(1)->layout())->addWidget(pin_, 0, Qt::AlignVCenter);
        pin_->show();
    } else if (!pinned && pin_) {
        // Not deleted at once: this may run from the button's own click.
        pin_->hide();
        pin_->deleteLater();
        pin_ = nullptr;
    }
    // The texts or the pin button may have changed the content's size, so the badge is resized to
    // fit.
    adjustSize();
}

void MonocleInfoView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    background.addRoundedRect(QRectF(rect()), Theme::cornerRadius, Theme::cornerRadius);
    // Only the antialiased rounded panel is drawn, in the theme's corner radius; the swatch, texts
    // and button paint over it.
    painter.fillPath(background, panelBackground(colors()));
}

} // namespace solvandra
