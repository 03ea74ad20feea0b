#pragma once

#include "common/EnvironmentView.h"
#include "base/Cancellable.h"
#include "preferences/TourSlide.h"

#include <QPointer>

class QPropertyAnimation;

namespace solvandra {

class TourStore;

// The strip of the eleven slides, 640 x 480 each, side by side on white behind a 640 x 480 window
// onto it: exactly the slide at the store's index shows. A move the store makes with an animation
// slides the strip there; any other move puts it there at once.
class SlideView : public EnvironmentView {
public:
    static constexpr int slideWidth = 640;
    static constexpr int slideHeight = 480;

    SlideView(const ViewEnvironment& environment, TourStore& store, QWidget* parent = nullptr);

    // The row of slides, whose left edge lies at minus index x 640 once it comes to rest.
    QWidget* strip() const { return strip_; }
    // The view of each slide, in TourSlide order.
    QWidget* slideView(TourSlide slide) const;
    bool isSliding() const;

    QSize sizeHint() const override { return {slideWidth, slideHeight}; }

private:
    void indexChanged(int index);

    QWidget* strip_;
    QPointer<QPropertyAnimation> slide_;
    Cancellable subscription_;
};

// The view of one slide (every slide has its own kind): the start slide with its tool buttons,
// the others their bundle picture "tour-<slide>" stretched over 640 x 480, the last one with the
// application's icon on it.
QWidget* makeImageView(TourSlide slide, const ViewEnvironment& environment, TourStore& store);

// The picture of a slide stretched over the view, and optionally the application's icon centred
// on it at a size and shifted up. A missing picture leaves the view blank.
class SlidePicture : public QWidget {
public:
    SlidePicture(const QString& imageName, double iconSide = 0, double iconShiftUp = 0, QWidget* parent = nullptr);

    const QString& imageName() const { return imageName_; }
    // Where the application's icon is drawn; empty when the slide has none.
    QRectF iconRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString imageName_;
    double iconSide_;
    double iconShiftUp_;
    QImage picture_;
    QImage icon_;
};

} // namespace solvandra
