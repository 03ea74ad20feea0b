/*
 * Builds the caption for one bounding box: a camera button, then the box's size text, on a rounded
 * background placed around the box. The constructor creates the button, whose click asks the store
 * to copy a snapshot of the box. It then passes the box and its container to AnchoredView's
 * placement. sizeHint and resizeEvent lay the button out on the left, and paintEvent draws the
 * text after it. The background follows the store's active flag on every paint.
 */
#include "tools/crosshair/BoundingBoxInfoView.h"

#include "common/Theme.h"
#include "common/TemplateImageView.h"
#include "common/ToolTip.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <functional>

namespace solvandra {

namespace {

constexpr double spacing = 8;

// The template image "camera" that runs its action on a click (press and release on it).
class SnapshotButton final : public TemplateImageView {
public:
    SnapshotButton(const ViewEnvironment& environment, std::function<void()> action, QWidget* parent)
        : TemplateImageView(
            environment, "camera", [](const ViewEnvironment& env) { return env.theme->color()->icon; }, parent),
          action_(std::move(action))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        setCursor(Qt::ArrowCursor);
    }

protected:
    // Accepting the left press makes this widget receive the matching release; presses from other
    // buttons are ignored and pass to the parent.
    void mousePressEvent(QMouseEvent* event) override { event->setAccepted(event->button() == Qt::LeftButton); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        event->accept();
        // The action runs only when the release is still inside the button, so dragging off the
        // button cancels the click.
        if (rect().contains(event->position().toPoint()) && action_)
            action_();
    }

private:
    std::function<void()> action_;
};

} // namespace

const std::vector<RectAnchor>& BoundingBoxInfoView::boxAnchorPriorities()
{
    static const std::vector<RectAnchor> anchors{
        RectAnchor::bottomCenter, RectAnchor::topCenter,  RectAnchor::center,
        RectAnchor::rightCenter,  RectAnchor::leftCenter, RectAnchor::topLeft,
        RectAnchor::bottomLeft,   RectAnchor::topRight,   RectAnchor::bottomRight,
    };
    return anchors;
}

QString BoundingBoxInfoView::sizeText(const Rect& box)
{
    char text[64];
    // %.0f rounds each side to a whole number: a box of 120.4 by 80.6 gives "120 x 81".
    std::snprintf(text, sizeof text, "%.0f x %.0f", box.width(), box.height());
    return QString::fromLatin1(text);
}

BoundingBoxInfoView::BoundingBoxInfoView(const ViewEnvironment& environment, std::shared_ptr<CrosshairStore> store,
                                         std::shared_ptr<CrosshairGroupStore> owner, const BoundingBoxInfo& info,
                                         QColor BaseColorTheme::*activeColor, QWidget* parent)
    : AnchoredView(environment, parent), store_(store), owner_(owner), info_(info), activeColor_(activeColor)
{
    // The click handler holds weak references and its own copy of the info. A click that arrives
    // after the store or the group is gone therefore does nothing.
    std::weak_ptr<CrosshairStore> weakStore = store;
    std::weak_ptr<CrosshairGroupStore> weakOwner = owner;
    const BoundingBoxInfo copied = info;
    camera_ = new SnapshotButton(
        environment,
        [weakStore, weakOwner, copied] {
            const auto s = weakStore.lock();
            const auto o = weakOwner.lock();
            if (s && o)
                s->copyBoundingBoxSnapshot(copied, *o);
        },
        this);
    new TooltipModifier(camera_, "Take a screenshot of the bounding box", *environment.theme);
    setPlacement(info.box, info.container, boxAnchorPriorities(), captionOffset);
}

QWidget* BoundingBoxInfoView::snapshotButton() const { return camera_; }

QColor BoundingBoxInfoView::background() const
{
    const auto store = store_.lock();
    // Without a live store, or while the tool is inactive, the background is the theme's
    // secondaryControl; otherwise it is the colour that the member pointer picks from the theme.
    return store && store->isActive.get() ? colors().*activeColor_ : colors().secondaryControl;
}

QSize BoundingBoxInfoView::sizeHint() const
{
    const QFontMetricsF metrics(fonts().caption2Font);
    const QSize image = camera_->sizeHint();
    const auto& p = CaptionStyle::padding;
    const double width =
        p.left() + image.width() + spacing + metrics.horizontalAdvance(sizeText(info_.box)) + p.right();
    // The height fits the taller of the icon and the text line. The width adds the padding, the
    // icon, 8 points of spacing and the text.
    const double height = p.top() + std::max<double>(image.height(), metrics.height()) + p.bottom();
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void BoundingBoxInfoView::resizeEvent(QResizeEvent*)
{
    const QSize image = camera_->sizeHint();
    // The button is centred vertically using integer division: a 20-point-high caption with a
    // 14-point icon places the icon at y 3.
    camera_->setGeometry(int(CaptionStyle::padding.left()), (height() - image.height()) / 2, image.width(),
                         image.height());
}

void BoundingBoxInfoView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    CaptionStyle::paintBackground(painter, rect(), background());
    painter.setFont(fonts().caption2Font);
    painter.setPen(colors().text);
    const double textLeft = CaptionStyle::padding.left() + camera_->sizeHint().width() + spacing;
    painter.drawText(QRectF(textLeft, 0, width() - textLeft - CaptionStyle::padding.right(), height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, sizeText(info_.box));
}

} // namespace solvandra
