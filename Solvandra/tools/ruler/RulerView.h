#pragma once

#include "common/EnvironmentView.h"
#include "common/NextPassRefresh.h"
#include "base/Cancellable.h"
#include "platform/ClickRegion.h"
#include "base/Geometry.h"
#include "platform/KeyEvent.h"
#include "tools/ruler/CaliperResizeModifier.h"
#include "tools/ruler/RulerInfoView.h"

#include <QPainterPath>
#include <QPointer>
#include <QTransform>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace solvandra {

class AnimatedValue;
class RulerSettingsView;
class RulerStore;

// The content of the ruler window, which covers a whole screen: one ruler, turned by the store's
// angle about its rotation anchor and placed at its location, with its badge. The ruler is a row of
// two caliper jaws above the body, and the body is an end handle, the markings and a second end
// handle. A drag on the ruler moves it, or turns it when Command alone was held as it began; a drag
// on an end handle resizes it from that end; the badge's icon opens the settings.
//
// Everything is painted by this one view under the ruler's transform; what the pointer lands on is
// found by mapping it back into the ruler's own space.
class RulerView : public EnvironmentView {
public:
    enum class DragOperation { none, translation, rotation };
    // What a point of the view lands on.
    enum class Part { none, body, leadingHandle, trailingHandle, settingsIcon };

    RulerView(const ViewEnvironment& environment, std::shared_ptr<RulerStore> store, QWidget* parent = nullptr);
    ~RulerView() override;

    RulerStore& store() const { return *store_; }

    // The box's own space (the unturned box, origin at its top-leading corner, y down) in the view's
    // points, as drawn now: location and angle move over time when a change was animated.
    QTransform boxTransform() const;
    static QTransform boxTransform(Point location, double angle, double length);

    Part part(QPointF point) const;
    // The area that takes clicks: the turned box and its badge as drawn now, in the view's
    // points. Everything else lets clicks through to the windows below.
    ClickRegion clickRegion() const;

    // The move-or-turn gesture: the pointer now and its translation since the press, in the view's
    // points, with the modifier flags held now. The first change picks the operation, the second
    // records where it starts, the later ones move or turn.
    void dragChanged(QPointF location, QPointF translation, ModifierFlags flags);
    void dragEnded();
    DragOperation dragOperation() const { return dragOperation_; }
    bool hasDragStarted() const { return hasDragStarted_; }

    bool isPopoverVisible() const { return isPopoverVisible_; }
    void setPopoverVisible(bool visible);
    // The settings form while the popover shows it.
    RulerSettingsView* settingsView() const;

    // The badge as laid out at the last refresh.
    const RulerInfoView::Layout& badgeLayout() const { return badge_; }
    // The jaws' opacity as drawn now.
    double jawOpacity() const;

    // The modifier flags held now; the held keys of the display unless replaced.
    std::function<ModifierFlags()> modifierFlags;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void environmentDidChange() override;

private:
    void scheduleRefresh();
    void refresh();
    void hover(Part part);
    QPointF inHandle(QPointF viewPoint, CaliperSide side) const;
    QRectF iconRectInView() const;

    std::shared_ptr<RulerStore> store_;
    AnimatedValue* locationX_;
    AnimatedValue* locationY_;
    AnimatedValue* angle_;
    AnimatedValue* jawOpacity_;
    RulerInfoView::Layout badge_;
    NextPassRefresh nextPassRefresh_{this, [this] { refresh(); }};

    // The gesture in progress.
    Point restingLocation_;
    bool hasDragStarted_ = false;
    DragOperation dragOperation_ = DragOperation::none;
    double dragStartAngle_ = 0;
    Part pressed_ = Part::none;
    QPointF pressLocation_;
    std::optional<CaliperResizeModifier> resize_;
    Part hovered_ = Part::none;

    bool isPopoverVisible_ = false;
    QPointer<QWidget> popover_;
    std::vector<Cancellable> subscriptions_;
};

} // namespace solvandra
