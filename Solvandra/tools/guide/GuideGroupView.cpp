/*
 * Draws one screen's guides and, while distances are shown, the gap lines and labels into a window
 * that covers only the drawn part of the screen, and passes left-button presses, drags and
 * releases to the guide views. Each guide of the group has a GuideView, brought in line lazily by
 * syncGuideViews before painting, hit testing, region building or placing. All geometry is worked
 * out in screen points and shifted by placement_, the window's top left within the screen, so
 * place must run before painting for what is drawn to land where it belongs. A press remembers its
 * guide in pressed_, and later moves and the release go only to that guide's view.
 */
#include "tools/guide/GuideGroupView.h"

#include "keyboard/QtKeyTranslation.h"

#include "common/Theme.h"
#include "platform/ScreenCoordinates.h"
#include "tools/guide/GuideToolStore.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace solvandra {

GuideGroupView::GuideGroupView(const ViewEnvironment& environment, std::shared_ptr<GuideGroupStore> group,
                               std::shared_ptr<GuideToolStore> toolStore, QWidget* parent)
    : EnvironmentView(environment, parent), group_(std::move(group)), toolStore_(std::move(toolStore))
{
    // Pixels outside the guides and labels stay clear, so the screen beneath shows through.
    setAttribute(Qt::WA_TranslucentBackground);
    // Announcements come before the change: the view draws on a later pass, from the new state.
    subscriptions_.push_back(group_->objectWillChange.sink([this](const Void&) { update(); }));
    // Every change of the application's active state repaints as well.
    subscriptions_.push_back(toolStore_->isAppActive.publisher().sink([this](const bool&) { update(); }));
}

GuideGroupView::~GuideGroupView() = default;

GuideGroupView::GapGeometry GuideGroupView::gapGeometry(const GuideGroupStore::Gap& gap, GuideType type,
                                                        double windowHeight)
{
    // The label shows the floored length: a gap from 0 to 299.6 reads "299", never "300", since
    // "%.0f" then formats a whole number.
    const double length = std::floor(gap.end - gap.start);
    const double middle = gap.start + (gap.end - gap.start) * 0.5;
    GapGeometry geometry;
    geometry.label = QString::asprintf("%.0f", length);
    if (type == GuideType::vertical) {
        geometry.line = QRectF(gap.start, windowHeight - 50, length, 1);
        geometry.labelCenter = QPointF(middle, windowHeight - 50);
    } else {
        geometry.line = QRectF(100, gap.start, 1, length);
        geometry.labelCenter = QPointF(100, middle);
    }
    return geometry;
}

Size GuideGroupView::windowSize() const
{
    // The group holds its window weakly, so a window that is gone yields the empty size.
    const auto window = group_->window.lock();
    if (!window)
        return {};
    const Rect frame = window->frame();
    return {frame.width(), frame.height()};
}

void GuideGroupView::syncGuideViews()
{
    const auto& guides = group_->guides();
    // Fast path: the same guides in the same order, compared by identity, leave every view as it
    // is.
    const bool same = guides.size() == guideViews_.size()
        && std::equal(guides.begin(), guides.end(), guideViews_.begin(),
                      [](const auto& guide, const auto& view) { return view->guide() == guide; });
    if (same)
        return;
    // Views of guides still in the list are kept, whatever their new order.
    std::unordered_map<const GuideStore*, std::unique_ptr<GuideView>> kept;
    kept.reserve(guideViews_.size());
    // Every view moves into the map, leaving null entries in guideViews_ until it is replaced at
    // the end.
    for (auto& view : guideViews_)
        kept.emplace(view->guide().get(), std::move(view));
    std::vector<std::unique_ptr<GuideView>> views;
    views.reserve(guides.size());
    for (const auto& guide : guides) {
        auto found = kept.find(guide.get());
        // When a guide appears twice in the list, its second occurrence finds the view already
        // moved out and gets a new one.
        if (found != kept.end() && found->second)
            views.push_back(std::move(found->second));
        else
            views.push_back(std::make_unique<GuideView>(guide, group_, toolStore_, [this] { update(); }));
    }
    guideViews_ = std::move(views);
}

const std::vector<std::unique_ptr<GuideView>>& GuideGroupView::guideViews()
{
    // Callers always see views that match the current list.
    syncGuideViews();
    return guideViews_;
}

ClickRegion GuideGroupView::clickRegion()
{
    const Size size = windowSize();
    const QPointF origin = placement_.topLeft();
    ClickRegion region;
    for (const auto& view : guideViews())
        region.add(view->pressArea(size).translated(-origin));
    return region;
}

void GuideGroupView::setPlacer(std::function<void(const QRect&)> placer)
{
    placer_ = std::move(placer);
    // A new placer is used at once, so the window moves to what is drawn without waiting for a
    // repaint.
    place();
}

QRect GuideGroupView::wantedPlacement()
{
    const Size size = windowSize();
    QRectF wanted;
    for (const auto& view : guideViews())
        wanted |= view->paintedArea(size);
    if (group_->showDistances()) {
        const QFont& font = fonts().caption1Font;
        const auto addGaps = [&](const std::vector<GuideGroupStore::Gap>& gaps, GuideType type) {
            for (const auto& gap : gaps) {
                const GapGeometry geometry = gapGeometry(gap, type, size.height);
                wanted |= geometry.line;
                wanted |= capsuleLabelRect(geometry.label, font, geometry.labelCenter);
            }
        };
        addGaps(group_->verticalGaps.get(), GuideType::vertical);
        addGaps(group_->horizontalGaps.get(), GuideType::horizontal);
    }
    // Antialiased edges reach into the pixels around.
    const QRect screen(0, 0, int(std::lround(size.width)), int(std::lround(size.height)));
    // toAlignedRect rounds outward, one more pixel is added on each side, and the result is
    // clipped to the screen.
    const QRect part = wanted.toAlignedRect().adjusted(-1, -1, 1, 1) & screen;
    // A window has at least one pixel.
    return part.isEmpty() ? QRect(0, 0, 1, 1) : part;
}

void GuideGroupView::place()
{
    // Without a placer or with a zero-sized screen (no window), the placement is left as it is.
    if (!placer_ || !(windowSize().width > 0) || !(windowSize().height > 0))
        return;
    const QRect wanted = wantedPlacement();
    // An unchanged placement does not call the placer, so placing before each repaint costs
    // nothing in the usual case.
    if (wanted == placement_)
        return;
    // placement_ is set before the placer runs, so code reached from the placer reads the new
    // placement.
    placement_ = wanted;
    placer_(wanted);
    // What the window held stood elsewhere.
    update();
}

QPointF GuideGroupView::onScreen(const QMouseEvent& event) const
{
    // The event's point in the window plus the window's top left gives the screen point.
    const QPointF local = event.position() + QPointF(placement_.topLeft());
    const auto window = group_->window.lock();
    if (!window)
        return local;
    // An event the window system made before the window last moved counts from where the window
    // stood then: the pointer's place on the desktop tells. That one comes in whole pixels only,
    // so the window's own point, finer, is taken whenever the two agree.
    const QPointF global = event.globalPosition() - ScreenCoordinates::current().toQt(window->frame()).topLeft();
    // The fine local point is kept only while both axes differ by less than one point from the
    // desktop-based one.
    return std::abs(global.x() - local.x()) < 1 && std::abs(global.y() - local.y()) < 1 ? local : global;
}

void GuideGroupView::paintEvent(QPaintEvent* event)
{
    // The guides list may have changed since the last pass.
    syncGuideViews();
    QPainter painter(this);
    // Drawing in screen points then lands at the window's offset within the screen.
    painter.translate(-placement_.topLeft());
    const Size size = windowSize();
    const BaseColorTheme& theme = colors();
    const FontTheme& font = fonts();
    // The dirty rectangle is moved into screen points, and only guides whose painted area meets it
    // are drawn.
    const QRectF dirty = event->rect().translated(placement_.topLeft());
    for (const auto& view : guideViews_) {
        if (view->paintedArea(size).intersects(dirty))
            view->paint(painter, theme, font, size);
    }
    if (!group_->showDistances())
        return;
    const auto paintGaps = [&](const std::vector<GuideGroupStore::Gap>& gaps, GuideType type) {
        for (const auto& gap : gaps) {
            const GapGeometry geometry = gapGeometry(gap, type, size.height);
            // Antialiasing is switched on for the line alone; restore puts the earlier hints back
            // before the label is painted.
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillRect(geometry.line, theme.secondaryControl);
            painter.restore();
            paintCapsuleLabel(painter, geometry.label, font.caption1Font, theme.controlText, theme.control,
                              geometry.labelCenter);
        }
    };
    paintGaps(group_->verticalGaps.get(), GuideType::vertical);
    paintGaps(group_->horizontalGaps.get(), GuideType::horizontal);
}

void GuideGroupView::mousePressEvent(QMouseEvent* event)
{
    // Other buttons are ignored so they reach whatever handles them next.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    syncGuideViews();
    const Size size = windowSize();
    // The guide drawn last lies on top and takes the press.
    for (auto view = guideViews_.rbegin(); view != guideViews_.rend(); ++view) {
        if ((*view)->pressArea(size).contains(onScreen(*event))) {
            // The guide is kept by identity, since its view may be rebuilt between press and
            // release.
            pressed_ = (*view)->guide();
            (*view)->press(flagsOf(event->modifiers()));
            event->accept();
            return;
        }
    }
    event->ignore();
}

void GuideGroupView::mouseMoveEvent(QMouseEvent* event)
{
    // Moves without a pressed guide or with the left button up are ignored.
    if (!pressed_ || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    syncGuideViews();
    for (const auto& view : guideViews_) {
        // When the pressed guide has left the list, no view matches and nothing moves.
        if (view->guide() == pressed_)
            view->dragTo(onScreen(*event));
    }
    event->accept();
}

void GuideGroupView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressed_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    syncGuideViews();
    for (const auto& view : guideViews_) {
        if (view->guide() == pressed_)
            view->release();
    }
    // Clearing the pressed guide makes later moves be ignored until the next press.
    pressed_.reset();
    event->accept();
}

} // namespace solvandra
