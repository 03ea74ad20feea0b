#include "tools/monocle/MonocleView.h"

#include "common/Theme.h"
#include "common/CrosshairView.h"
#include "tools/monocle/MonocleInfoView.h"
#include "tools/monocle/ShapeClipper.h"

#include <QGraphicsOpacityEffect>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace solvandra {

namespace {

double lerp(double from, double to, double t) { return from + (to - from) * t; }

// To the nearest device pixel, so that magnified pixels, grid lines and the outline stay sharp.
double snapped(double value, double scale) { return std::floor(value * scale + 0.5) / scale; }

} // namespace

MonocleView::MonocleView(const ViewEnvironment& environment, std::shared_ptr<MonocleStore> store, QWidget* parent)
    : EnvironmentView(environment.windowActive(store->isActive.get()), parent), store_(std::move(store))
{
    info_ = new MonocleInfoView(this->environment(), store_, this);
    info_->hide();

    const MonocleStore& s = *store_;
    target_ = targetGeometry();
    shape_ = s.shape.get();
    shadeTarget_ = s.hasShade.get() ? std::clamp(s.shade.get(), 0.0, 1.0) : 0;
    infoShown_ = s.isInfoVisible.get();

    // Each change notes whether it was made as part of the store's animation; the refresh on the
    // next pass, which sees every change in place, then animates or jumps.
    subscriptions_.push_back(store_->objectWillChange.sink([this](const Void&) { nextPassRefresh_.schedule(); }));
    subscriptions_.push_back(store_->hasShade.sink([this](const bool&) { shadeSpeed_ = store_->animationSpeed(); }));
    subscriptions_.push_back(store_->shade.sink([this](const double&) { shadeSpeed_ = store_->animationSpeed(); }));
    subscriptions_.push_back(
        store_->isInfoVisible.sink([this](const bool&) { infoSpeed_ = store_->animationSpeed(); }));
    subscriptions_.push_back(
        store_->shape.sink([this](const MonocleShape&) { shapeSpeed_ = store_->animationSpeed(); }));
    refresh();
}

MonocleView::~MonocleView() = default;

double MonocleView::pixelOffset(double scale) { return scale == 1 ? 0 : 1 / scale; }

MonocleView::Geometry MonocleView::targetGeometry() const
{
    const Size size = store_->monocleSize();
    return {size, ShapeClipper::cornerRadius(store_->shape.get(), size)};
}

MonocleView::Geometry MonocleView::shownGeometry() const
{
    if (!shapeAnimation_ || !shapeAnimation_->isRunning())
        return target_;
    const double t = shapeAnimation_->progress();
    const Size size{lerp(shapeFrom_.size.width, target_.size.width, t),
                    lerp(shapeFrom_.size.height, target_.size.height, t)};
    // The spring overshoots; a corner never gets rounder than half the shorter side.
    const double radius = std::clamp(lerp(shapeFrom_.radius, target_.radius, t), 0.0,
                                     std::max(0.0, std::min(size.width, size.height) / 2));
    return {size, radius};
}

double MonocleView::shownInfoOpacity() const
{
    const double target = infoShown_ ? 1 : 0;
    if (!infoAnimation_ || !infoAnimation_->isRunning())
        return target;
    return std::clamp(lerp(infoFrom_, target, infoAnimation_->progress()), 0.0, 1.0);
}

double MonocleView::shadeOpacity() const
{
    if (!shadeAnimation_ || !shadeAnimation_->isRunning())
        return shadeTarget_;
    return std::clamp(lerp(shadeFrom_, shadeTarget_, shadeAnimation_->progress()), 0.0, 1.0);
}

double MonocleView::cornerRadius() const { return shownGeometry().radius; }

QRectF MonocleView::lensFrame() const { return frameOf(shownGeometry()); }

QRectF MonocleView::frameOf(const Geometry& shown) const
{
    if (!(shown.size.width > 0) || !(shown.size.height > 0))
        return {};
    const double scale = devicePixelRatioF();
    const double offset = pixelOffset(scale);
    const Point at = store_->locationInWindow();
    const double x = at.x + offset - shown.size.width / 2;
    const double y = at.y + offset - shown.size.height / 2;
    return {snapped(x, scale), snapped(y, scale), shown.size.width, shown.size.height};
}

QColor MonocleView::outlineColor() const
{
    return ShapeClipper::outlineColor(colors(), store_->isPinned.get(), environment().isWindowActive);
}

ClickRegion MonocleView::clickRegion() const
{
    if (store_->hasShade.get())
        return ClickRegion::all();
    ClickRegion region;
    const QRectF frame = lensFrame().translated(-placement_.topLeft());
    if (!frame.isEmpty())
        region.add(ShapeClipper::outline(frame, cornerRadius()));
    if (info_->isVisibleTo(this))
        region.add(QRectF(info_->geometry()));
    return region;
}

QRect MonocleView::lensArea(const QRectF& frame)
{
    if (frame.isEmpty())
        return {};
    const double margin = ShapeClipper::lineWidth;
    return frame.adjusted(-margin, -margin, margin, margin).toAlignedRect();
}

std::unique_ptr<ViewAnimation> MonocleView::spring(double speed, std::function<void()> onStep)
{
    auto animation = std::make_unique<ViewAnimation>(ViewAnimation::springDuration / std::max(speed, 0.01),
                                                     ViewAnimation::Curve::spring, std::move(onStep));
    animation->start();
    return animation;
}

void MonocleView::refresh()
{
    const MonocleStore& store = *store_;
    if (store.isActive.get() != environment().isWindowActive)
        setEnvironment(environment().windowActive(store.isActive.get()));

    bool wholeWindow = false;
    const double shadeTarget = store.hasShade.get() ? std::clamp(store.shade.get(), 0.0, 1.0) : 0;
    if (shadeTarget != shadeTarget_) {
        if (shadeSpeed_) {
            shadeFrom_ = shadeOpacity();
            shadeAnimation_ = spring(*shadeSpeed_, [this] {
                update();
                place();
            });
        } else {
            shadeAnimation_.reset();
        }
        shadeTarget_ = shadeTarget;
        wholeWindow = true;
    }
    shadeSpeed_.reset();

    const Geometry target = targetGeometry();
    if (target != target_) {
        if (store.shape.get() != shape_ && shapeSpeed_) {
            shapeFrom_ = shownGeometry();
            shapeAnimation_ = spring(*shapeSpeed_, [this] {
                updateOnScreen(paintedLens_ | lensArea());
                place();
            });
        } else {
            shapeAnimation_.reset();
        }
        target_ = target;
    }
    shape_ = store.shape.get();
    shapeSpeed_.reset();

    const bool infoShown = store.isInfoVisible.get();
    if (infoShown != infoShown_) {
        if (infoSpeed_) {
            infoFrom_ = shownInfoOpacity();
            infoAnimation_ = spring(*infoSpeed_, [this] {
                applyInfoOpacity();
                place();
            });
        } else {
            infoAnimation_.reset();
        }
        infoShown_ = infoShown;
    }
    infoSpeed_.reset();

    info_->refresh();
    applyInfoOpacity();
    place();
    placeBadge();

    if (wholeWindow)
        update();
    else
        updateOnScreen(paintedLens_ | lensArea());
}

void MonocleView::setScreenSize(QSize size)
{
    screenSize_ = size;
    place();
}

void MonocleView::setPlacer(std::function<void(const QRect&)> placer)
{
    placer_ = std::move(placer);
    place();
}

QRect MonocleView::wantedPlacement() const
{
    const QRect screen(QPoint(0, 0), screenSize_);
    // The shade covers the screen and takes its clicks, also while it fades out.
    if (store_->hasShade.get() || shadeTarget_ > 0 || (shadeAnimation_ && shadeAnimation_->isRunning()))
        return screen;
    QRect wanted = lensArea(frameOf(target_));
    if (shapeAnimation_ && shapeAnimation_->isRunning()) {
        // Every size between the two, and the spring's overshoot past the new one (about a hundredth
        // of the change).
        const QRect from = lensArea(frameOf(shapeFrom_));
        const int overshoot =
            int(std::ceil(
                0.05 * std::max(std::abs(from.width() - wanted.width()), std::abs(from.height() - wanted.height()))))
            + 1;
        wanted = (wanted | from).adjusted(-overshoot, -overshoot, overshoot, overshoot);
    }
    if (infoShown_ || (infoAnimation_ && infoAnimation_->isRunning()))
        wanted |= badgeArea();
    wanted &= screen;
    // A window has at least one pixel.
    return wanted.isEmpty() ? QRect(0, 0, 1, 1) : wanted;
}

void MonocleView::place()
{
    if (!placer_ || screenSize_.isEmpty())
        return;
    const QRect needed = wantedPlacement();
    // The window keeps its place while what the view draws stays inside it and it is not much
    // larger: every move makes the window system tell every client that watches the screen (our own
    // capture too, which then reads again), so the window moves only once the magnifier has gone
    // some way.
    const auto oversized = [&](const QRect& part) {
        return part.width() > needed.width() + 2 * moveSlack || part.height() > needed.height() + 2 * moveSlack;
    };
    if (placement_.contains(needed) && !oversized(placement_))
        return;
    const QRect screen(QPoint(0, 0), screenSize_);
    const QRect wanted = needed.adjusted(-moveSlack, -moveSlack, moveSlack, moveSlack) & screen;
    if (wanted == placement_)
        return;
    placement_ = wanted;
    placer_(wanted);
    // What the window held stood elsewhere: all of it is drawn again.
    paintedLens_ = {};
    update();
    placeBadge();
}

QRect MonocleView::badgeArea() const
{
    info_->adjustSize();
    const QPointF centre = MonocleInfoView::centre(store_->locationInWindow(), store_->monocleSize());
    // Rounded in the screen's points: the badge stands there whatever part the window covers.
    const QPoint topLeft(int(std::lround(centre.x() - info_->width() / 2.0)),
                         int(std::lround(centre.y() - info_->height() / 2.0)));
    return {topLeft, info_->size()};
}

void MonocleView::placeBadge() { info_->move(badgeArea().topLeft() - placement_.topLeft()); }

void MonocleView::applyInfoOpacity()
{
    const double opacity = shownInfoOpacity();
    const bool fading = infoAnimation_ && infoAnimation_->isRunning();
    info_->setVisible(infoShown_ || opacity > 0);
    if (fading) {
        auto* effect = dynamic_cast<QGraphicsOpacityEffect*>(info_->graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(info_);
            info_->setGraphicsEffect(effect);
        }
        effect->setOpacity(opacity);
    } else if (info_->graphicsEffect()) {
        info_->setGraphicsEffect(nullptr);
    }
}

void MonocleView::paintContent(QPainter& painter, QSizeF size)
{
    const double scale = devicePixelRatioF();
    const auto& image = store_->image().get();
    QPointF centre(size.width() / 2, size.height() / 2);
    if (image) {
        // The capture holds an odd number of pixels per side: centred, its centre pixel is the
        // one under the pointer. A larger capture is cut by the outline.
        const Size shown = image->size();
        const QPointF topLeft(snapped((size.width() - shown.width) / 2, scale),
                              snapped((size.height() - shown.height) / 2, scale));
        painter.fillRect(QRectF(QPointF(0, 0), size), colors().background);
        image->draw(painter, topLeft);
        centre = topLeft + QPointF(shown.width / 2, shown.height / 2);
    } else {
        painter.fillRect(QRectF(QPointF(0, 0), size), colors().background);
    }
    if (!store_->showsGridOverlay())
        return;
    const double zoom = store_->zoom.get();
    painter.drawImage(QPointF(0, 0), grid_.image(size, centre, zoom, scale, colors().gridLine));
    const QColor outline = environment().isWindowActive ? colors().primary : colors().secondaryControl;
    CrosshairView::draw(painter, size, centre, zoom, scale, outline);
}

void MonocleView::showEvent(QShowEvent* event)
{
    EnvironmentView::showEvent(event);
    refresh();
}

void MonocleView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const double shade = shadeOpacity();
    // The window covers the whole screen while there is a shade.
    if (shade > 0)
        painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, float(shade)));
    painter.translate(-placement_.topLeft());
    // Read once: while the shape changes, the geometry moves on with the clock.
    const Geometry shown = shownGeometry();
    const QRectF frame = frameOf(shown);
    if (!frame.isEmpty())
        clipper_.draw(painter, frame, shown.radius, outlineColor(),
                      [&](QPainter& content) { paintContent(content, frame.size()); });
    // A paint may cover only part of the window (below the badge, say): what it did not cover
    // still shows the magnifier where it was.
    const QRegion painted = event->region().translated(placement_.topLeft());
    paintedLens_ = paintedLens_.subtracted(painted) | (QRegion(lensArea(frame)) & painted);
}

} // namespace solvandra
