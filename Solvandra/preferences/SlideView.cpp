/*
 * Builds the tour's slide strip. Each TourSlide gets its own view, and the views sit side by side
 * on a strip widget inside a fixed 640 x 480 view. A sink on the store's index moves the strip so
 * the slide at that index fills the view. When the index change is published inside an animation,
 * indexChanged turns the framework's animation into a QPropertyAnimation on the strip's position;
 * otherwise the strip jumps. SlidePicture draws its bundle picture, and optionally the
 * application's icon, into images cached per device pixel ratio.
 */
#include "preferences/SlideView.h"

#include "common/Icons.h"
#include "base/Animation.h"
#include "preferences/StartSlide.h"
#include "preferences/TourStore.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPropertyAnimation>

#include <cmath>

namespace solvandra {

namespace {

// The curves of the view framework's animations as Qt easing curves (cubic Bezier timing).
QEasingCurve easingCurve(Animation::Curve curve)
{
    // Each Bezier curve runs from (0,0) to (1,1) through the two control points given before the
    // end point.
    QEasingCurve easing(QEasingCurve::BezierSpline);
    switch (curve) {
    case Animation::Curve::easeOut:
        easing.addCubicBezierSegment({0, 0}, {0.58, 1}, {1, 1});
        break;
    case Animation::Curve::easeInOut:
        easing.addCubicBezierSegment({0.42, 0}, {0.58, 1}, {1, 1});
        break;
    // The spring curve has no Bezier segment here; Qt's OutBack, which overshoots and settles
    // back, is used for it.
    case Animation::Curve::spring:
        return QEasingCurve(QEasingCurve::OutBack);
    }
    return easing;
}

} // namespace

SlidePicture::SlidePicture(const QString& imageName, double iconSide, double iconShiftUp, QWidget* parent)
    : QWidget(parent), imageName_(imageName), iconSide_(iconSide), iconShiftUp_(iconShiftUp)
{
    setFixedSize(SlideView::slideWidth, SlideView::slideHeight);
}

QRectF SlidePicture::iconRect() const
{
    if (iconSide_ <= 0)
        return {};
    // The icon is centred, then raised. For the end slide (side 300, shift 50) on 640 x 480 this
    // gives (170, 40, 300, 300).
    return {(width() - iconSide_) / 2, (height() - iconSide_) / 2 - iconShiftUp_, iconSide_, iconSide_};
}

void SlidePicture::paintEvent(QPaintEvent*)
{
    const double scale = devicePixelRatioF();
    // Drawn once per scale, when the slide first shows.
    if (picture_.isNull() || picture_.devicePixelRatio() != scale)
        picture_ = Icons::image(imageName_, scale, QSizeF(size()));
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!picture_.isNull())
        painter.drawImage(QRectF(rect()), picture_);
    const QRectF iconArea = iconRect();
    if (iconArea.isEmpty())
        return;
    // The icon is cached like the picture and redrawn only when the scale changes; a null image is
    // skipped, leaving that part blank.
    if (icon_.isNull() || icon_.devicePixelRatio() != scale)
        icon_ = Icons::image(Icons::applicationIconName, scale, iconArea.size());
    if (!icon_.isNull())
        painter.drawImage(iconArea, icon_);
}

QWidget* makeImageView(TourSlide slide, const ViewEnvironment& environment, TourStore& store)
{
    switch (slide) {
    case TourSlide::start:
        return new StartSlide(environment, store);
    case TourSlide::end:
        return new SlidePicture(imageName(slide), 300, 50);
    default:
        // Every other slide shows just its picture, with no icon.
        return new SlidePicture(imageName(slide));
    }
}

SlideView::SlideView(const ViewEnvironment& environment, TourStore& store, QWidget* parent)
    : EnvironmentView(environment, parent), strip_(new QWidget(this))
{
    setFixedSize(slideWidth, slideHeight);
    // White behind the pictures; the strip is clipped to this view.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    int x = 0;
    for (TourSlide slide : allCases<TourSlide>()) {
        QWidget* view = makeImageView(slide, environment, store);
        view->setParent(strip_);
        // The object name is the slide's raw value, which slideView() later looks up among the
        // strip's direct children.
        view->setObjectName(QString::fromStdString(rawValue(slide)));
        view->setGeometry(x, 0, slideWidth, slideHeight);
        x += slideWidth;
    }
    // The strip is as wide as all the slides together: 11 x 640 = 7040.
    strip_->resize(x, slideHeight);
    subscription_ = store.index.sink([this](const int& index) { indexChanged(index); });
}

QWidget* SlideView::slideView(TourSlide slide) const
{
    return strip_->findChild<QWidget*>(QString::fromStdString(rawValue(slide)), Qt::FindDirectChildrenOnly);
}

bool SlideView::isSliding() const { return slide_ && slide_->state() == QAbstractAnimation::Running; }

void SlideView::indexChanged(int index)
{
    // Index 3 puts the strip's left edge at -1920, so the fourth slide fills the view.
    const QPoint target(-index * slideWidth, 0);
    if (slide_)
        slide_->stop(); // a new move carries on from where the strip is now
    const auto animation = currentAnimation();
    // currentAnimation() is read inside the sink, so it sees the animation the store's move was
    // published in. No animation, a zero duration, or a strip already in place all jump without
    // animating.
    if (!animation || animation->duration <= 0 || strip_->pos() == target) {
        strip_->move(target);
        return;
    }
    slide_ = new QPropertyAnimation(strip_, "pos", this);
    // Seconds become rounded milliseconds: 0.35 s becomes 350 ms.
    slide_->setDuration(static_cast<int>(std::lround(animation->duration * 1000)));
    slide_->setEasingCurve(easingCurve(animation->curve));
    slide_->setStartValue(strip_->pos());
    slide_->setEndValue(target);
    // DeleteWhenStopped frees the animation when it ends or is stopped; slide_ is a QPointer, so
    // it then reads null.
    slide_->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace solvandra
