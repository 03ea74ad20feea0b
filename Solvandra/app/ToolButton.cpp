/*
 * Implements the palette's tool buttons and the geometry records their rows collect. setInputs()
 * turns a tool's open-instance count into the button's selection and badge, then placeBadge()
 * positions the badge. The badge is parented to the button's window rather than to the button, so
 * it can stand outside the button's bounds; placeBadge() has to run again whenever the button's
 * geometry or environment changes. Clicks on the button, its container or the badge all go through
 * runAction(), which checks that the environment is enabled.
 */
#include "app/ToolButton.h"

#include "SolvandraTool/ToolMetadata.h"
#include "common/ButtonContainer.h"
#include "common/GeometryWatcher.h"
#include "common/Theme.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace solvandra {

QRectF ItemGeometry::resolve(const QWidget* space) const
{
    // A button that is already destroyed leaves bounds null, which gives the empty rectangle.
    if (!bounds || !space)
        return {};
    // Both widgets are mapped to their window's origin and subtracted: a button at (40,10) in the
    // window, read from a space at (30,0), gives (10,10).
    return QRectF(QPointF(bounds->mapTo(space->window(), QPoint(0, 0)) - space->mapTo(space->window(), QPoint(0, 0))),
                  QSizeF(bounds->size()));
}

const ItemGeometryPreferenceKey::Value& ItemGeometryPreferenceKey::defaultValue()
{
    // The value is never deleted, so the returned reference stays valid even during static
    // destruction.
    static const Value* empty = new Value;
    return *empty;
}

void ItemGeometryPreferenceKey::reduce(Value& value, const Value& next)
{
    // Appends the next row's geometries after the existing ones, which keeps layout order.
    value.insert(value.end(), next.begin(), next.end());
}

ToolButton::Inputs ToolButton::Inputs::forCount(ToolType type, int count)
{
    Inputs inputs;
    // A single instance gets no badge. Count 0 gives an inactive button, count 1 an active one
    // without a badge, and count 3 at a limit of 3 a highlighted badge showing 3.
    if (count >= 2)
        inputs.badge = count;
    inputs.active = count > 0;
    inputs.highlightBadge = count == ToolMetadata::of(type).maxInstanceCount;
    return inputs;
}

// The count in a capsule. It belongs to the button's window so it may stand outside the button.
class ToolButton::Badge : public EnvironmentView {
public:
    explicit Badge(ToolButton* button) : EnvironmentView(button->environment()), button_(button) {}

    QString text() const { return button_->badge_ ? QString::number(*button_->badge_) : QString(); }
    QFont font() const
    {
        QFont font = fonts().labelFont;
        font.setBold(true);
        return font;
    }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text()) + 2 * badgeHorizontalPadding,
                metrics.height() + 2 * badgeVerticalPadding};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(button_->badgeFill());
        const double radius = height() / 2.0;
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        painter.setFont(font());
        painter.setPen(colors().badgeText);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
    // Accepting only left presses lets the release reach this view, and lets other buttons pass
    // through.
    void mousePressEvent(QMouseEvent* event) override { event->setAccepted(event->button() == Qt::LeftButton); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            button_->runAction();
    }

private:
    ToolButton* button_;
};

// The container's click also goes through runAction(), so it gets the same enabled check.
ToolButton::ToolButton(const ViewEnvironment& environment, QWidget* label, std::function<void()> action,
                       std::optional<int> badge, bool active, bool highlightBadge, QWidget* parent)
    : EnvironmentView(environment, parent),
      container_(new ButtonContainer(
          environment, label, [this] { runAction(); }, active)),
      action_(std::move(action)),
      badge_(badge),
      highlightBadge_(highlightBadge)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(container_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The badge does not move with the button, so each geometry callback repositions it.
    new GeometryWatcher(this, [this] { placeBadge(); });
    placeBadge();
}

ToolButton::~ToolButton()
{
    // Qt deletes the badge with the button only while the button is its parent. A badge hosted by
    // the window is deleted here, and the QPointer is null if it is already gone.
    if (badgeView_ && badgeView_->parent() != this)
        delete badgeView_.data();
}

void ToolButton::setInputs(const Inputs& inputs)
{
    badge_ = inputs.badge;
    highlightBadge_ = inputs.highlightBadge;
    container_->setSelected(inputs.active);
    placeBadge();
}

bool ToolButton::isActive() const { return container_->isSelected(); }

// A cleared badge keeps its hidden view, but callers get null.
QWidget* ToolButton::badgeView() const { return badge_ ? badgeView_.data() : nullptr; }

QColor ToolButton::badgeFill() const { return highlightBadge_ ? highlightedBadgeFill() : colors().badge; }

void ToolButton::runAction()
{
    // A disabled subtree takes no clicks.
    if (environment().isEnabled && action_)
        action_();
}

void ToolButton::placeBadge()
{
    // Hosting the badge in the window lets it extend past the button. A button that is itself a
    // window hosts its own badge.
    QWidget* host = isWindow() ? this : window();
    if (!badge_) {
        if (badgeView_)
            badgeView_->hide();
        return;
    }
    if (!badgeView_)
        badgeView_ = new Badge(this);
    if (badgeView_->parentWidget() != host)
        badgeView_->setParent(host);
    const QSize size = badgeView_->sizeHint();
    // Top-trailing corner on the button's, then 5 points right and 5 up.
    const QPoint topRight = mapTo(host, QPoint(width(), 0)) + QPoint(badgeOffset, -badgeOffset);
    // Example: a 40-wide button at (100,20) in the host gives topRight (145,15). A 20×16 badge
    // then sits at (125,15), 5 points above the button and 5 points past its right edge.
    badgeView_->setGeometry(QRect(QPoint(topRight.x() - size.width(), topRight.y()), size));
    // A window-hosted badge would otherwise stay visible after the button is hidden.
    badgeView_->setVisible(isVisible() || host == this);
    // Raising the badge keeps it above the window's other children.
    badgeView_->raise();
    badgeView_->update();
}

void ToolButton::mousePressEvent(QMouseEvent* event)
{
    // Remembering the press means a release that starts elsewhere does not trigger the action.
    isPressed_ = event->button() == Qt::LeftButton;
    event->setAccepted(isPressed_);
}

void ToolButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the button cancels the tap.
    const bool tapped = isPressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    isPressed_ = false;
    if (tapped)
        runAction();
}

void ToolButton::environmentDidChange()
{
    // The badge holds its own environment copy, so it has to be refreshed before repositioning.
    if (badgeView_)
        badgeView_->setEnvironment(environment());
    placeBadge();
    EnvironmentView::environmentDidChange();
}

} // namespace solvandra
