#include "tools/guide/GuideGroupView.h"

#include "keyboard/QtKeyTranslation.h"

#include "common/Theme.h"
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
    setAttribute(Qt::WA_TranslucentBackground);
    // Announcements come before the change: the view draws on a later pass, from the new state.
    subscriptions_.push_back(group_->objectWillChange.sink([this](const Void&) { update(); }));
    subscriptions_.push_back(toolStore_->isAppActive.publisher().sink([this](const bool&) { update(); }));
}

GuideGroupView::~GuideGroupView() = default;

GuideGroupView::GapGeometry GuideGroupView::gapGeometry(const GuideGroupStore::Gap& gap, GuideType type,
                                                        double windowHeight)
{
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
    const auto window = group_->window.lock();
    if (!window)
        return {};
    const Rect frame = window->frame();
    return {frame.width(), frame.height()};
}

void GuideGroupView::syncGuideViews()
{
    const auto& guides = group_->guides();
    const bool same = guides.size() == guideViews_.size()
        && std::equal(guides.begin(), guides.end(), guideViews_.begin(),
                      [](const auto& guide, const auto& view) { return view->guide() == guide; });
    if (same)
        return;
    // Views of guides still in the list are kept, whatever their new order.
    std::unordered_map<const GuideStore*, std::unique_ptr<GuideView>> kept;
    kept.reserve(guideViews_.size());
    for (auto& view : guideViews_)
        kept.emplace(view->guide().get(), std::move(view));
    std::vector<std::unique_ptr<GuideView>> views;
    views.reserve(guides.size());
    for (const auto& guide : guides) {
        auto found = kept.find(guide.get());
        if (found != kept.end() && found->second)
            views.push_back(std::move(found->second));
        else
            views.push_back(std::make_unique<GuideView>(guide, group_, toolStore_, [this] { update(); }));
    }
    guideViews_ = std::move(views);
}

const std::vector<std::unique_ptr<GuideView>>& GuideGroupView::guideViews()
{
    syncGuideViews();
    return guideViews_;
}

ClickRegion GuideGroupView::clickRegion()
{
    const Size size = windowSize();
    ClickRegion region;
    for (const auto& view : guideViews())
        region.add(view->pressArea(size));
    return region;
}

void GuideGroupView::paintEvent(QPaintEvent* event)
{
    syncGuideViews();
    QPainter painter(this);
    const Size size = windowSize();
    const BaseColorTheme& theme = colors();
    const FontTheme& font = fonts();
    const QRectF dirty = event->rect();
    for (const auto& view : guideViews_) {
        if (view->paintedArea(size).intersects(dirty))
            view->paint(painter, theme, font, size);
    }
    if (!group_->showDistances())
        return;
    const auto paintGaps = [&](const std::vector<GuideGroupStore::Gap>& gaps, GuideType type) {
        for (const auto& gap : gaps) {
            const GapGeometry geometry = gapGeometry(gap, type, size.height);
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
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    syncGuideViews();
    const Size size = windowSize();
    // The guide drawn last lies on top and takes the press.
    for (auto view = guideViews_.rbegin(); view != guideViews_.rend(); ++view) {
        if ((*view)->pressArea(size).contains(event->position())) {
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
    if (!pressed_ || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    syncGuideViews();
    for (const auto& view : guideViews_) {
        if (view->guide() == pressed_)
            view->dragTo(event->position());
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
    pressed_.reset();
    event->accept();
}

} // namespace solvandra
