#pragma once

#include "common/EnvironmentView.h"
#include "common/NextPassRefresh.h"
#include "common/ViewAnimation.h"
#include "base/Cancellable.h"
#include "platform/ClickRegion.h"
#include "common/PixelGridView.h"
#include "tools/monocle/MonocleStore.h"
#include "tools/monocle/ShapeClipper.h"

#include <QRectF>
#include <QRegion>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace solvandra {

class MonocleInfoView;

// The content of the Monocle's window, which covers a whole screen. Back to front: the shade
// (black at the shade's opacity while it is on) over the whole screen; the magnified capture, or a
// placeholder in the theme's background colour before there is one, with the pixel grid and the
// centre-pixel outline from zoom 4 on while the info is shown, cut to the Monocle's shape and
// outlined, centred on the store's location; the badge while the info is shown. The shade, the
// badge and the shape change with the spring when the store's change is animated.
//
// Without the shade only the magnifier and the badge take clicks; everything else goes to the
// windows below. With the shade the whole screen takes them.
//
// The view thinks in the screen's points (origin at the screen's top left, y down), but its window
// is only as large as what it draws: the whole screen while the shade shows, otherwise the
// magnifier and the badge. A window's backing store is as large as the window, so a full-screen
// one would hold a screenful of clear pixels. The view asks its window to stand where it draws
// (the placer) and paints moved by where the window stands.
class MonocleView : public EnvironmentView {
public:
    MonocleView(const ViewEnvironment& environment, std::shared_ptr<MonocleStore> store, QWidget* parent = nullptr);
    ~MonocleView() override;

    // How far the magnifier's centre lies right of and below the location: nothing at a display
    // scale of 1, one device pixel otherwise.
    static double pixelOffset(double scale);

    // The size of the screen the Monocle covers, in points, and who puts the window where the view
    // draws (a rectangle in the screen's points). Without a placer the view is the whole screen.
    void setScreenSize(QSize size);
    void setPlacer(std::function<void(const QRect&)> placer);
    // Where the window stands in its screen, in the screen's points: what the view draws and up to
    // moveSlack points around it.
    QRect placement() const { return placement_; }
    static constexpr int moveSlack = 48;

    // The magnifier's frame as drawn now, in the screen's points.
    QRectF lensFrame() const;
    // Its corner radius as drawn now.
    double cornerRadius() const;
    // The cut and the outline, kept between paints.
    const ShapeClipper& clipper() const { return clipper_; }
    // The shade's opacity as drawn now.
    double shadeOpacity() const;
    // The outline's colour now.
    QColor outlineColor() const;
    // Where clicks are taken, in the view's own points (the window's).
    ClickRegion clickRegion() const;

    MonocleInfoView* infoView() const { return info_; }

    // Brings the view in line with the store now (it otherwise happens on the next pass).
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The window is attached to the store after the view is made, and takes another screen's
    // size when it moves: either way the view looks again.
    void showEvent(QShowEvent* event) override;

private:
    struct Geometry {
        Size size;
        double radius = 0;
        bool operator==(const Geometry&) const = default;
    };

    Geometry targetGeometry() const;
    Geometry shownGeometry() const;
    QRectF frameOf(const Geometry& shown) const;
    double shownInfoOpacity() const;
    void paintContent(QPainter& painter, QSizeF size);
    // The area the magnifier and its outline cover, for partial redraws: of a frame, or of the
    // frame now (which moves on with the clock while the shape changes).
    static QRect lensArea(const QRectF& frame);
    QRect lensArea() const { return lensArea(lensFrame()); }
    void applyInfoOpacity();
    // What the view draws now and until its animations end, in the screen's points.
    QRect wantedPlacement() const;
    // Moves the window to what the view draws when that changed; the badge follows.
    void place();
    // The badge centred on the magnifier's top edge, in the screen's points, and put there.
    QRect badgeArea() const;
    void placeBadge();
    void updateOnScreen(const QRegion& region) { update(region.translated(-placement_.topLeft())); }
    static std::unique_ptr<ViewAnimation> spring(double speed, std::function<void()> onStep);

    std::shared_ptr<MonocleStore> store_;
    MonocleInfoView* info_;
    NextPassRefresh nextPassRefresh_{this, [this] { refresh(); }};

    // What the last refresh found, to tell what changed.
    Geometry target_;
    MonocleShape shape_ = MonocleShape::circle;
    double shadeTarget_ = 0;
    bool infoShown_ = false;
    // Where the magnifier is on screen now (the screen's points): what a paint left of it, wherever
    // that was.
    QRegion paintedLens_;
    QSize screenSize_;
    std::function<void(const QRect&)> placer_;
    QRect placement_;
    ShapeClipper clipper_;

    // Animations, with the values they start from; a change made inside the store's animation
    // sets the speed of the one that follows it.
    std::optional<double> shadeSpeed_;
    std::optional<double> infoSpeed_;
    std::optional<double> shapeSpeed_;
    std::unique_ptr<ViewAnimation> shadeAnimation_;
    double shadeFrom_ = 0;
    std::unique_ptr<ViewAnimation> infoAnimation_;
    double infoFrom_ = 0;
    std::unique_ptr<ViewAnimation> shapeAnimation_;
    Geometry shapeFrom_;

    PixelGridView::Cache grid_;

    std::vector<Cancellable> subscriptions_;
};

} // namespace solvandra
