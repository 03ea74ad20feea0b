#pragma once

#include "SolvandraTool/ToolType.h"
#include "common/EnvironmentView.h"

#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

namespace solvandra {

class ButtonContainer;

// Where a tool's button lies: the tool and the button itself, whose bounds any reader resolves in
// its own coordinates.
struct ItemGeometry {
    ToolType type = ToolType::lens;
    QPointer<QWidget> bounds;

    // The button's bounds in `space`'s coordinates; empty when the button is gone.
    QRectF resolve(const QWidget* space) const;
};

// The collected button geometries of a row, in layout order.
struct ItemGeometryPreferenceKey {
    using Value = std::vector<ItemGeometry>;
    static const Value& defaultValue();
    // Later buttons are appended.
    static void reduce(Value& value, const Value& next);
};

// A palette button: the label in the shared button container, selected while `active`, with an
// optional count badge at its top-trailing corner. The badge sticks out of the button by 5 points
// up and right, so it lives in the window above the button and follows it; a click on it acts
// like a click on the button.
class ToolButton : public EnvironmentView {
public:
    static constexpr int badgeOffset = 5;
    static constexpr int badgeHorizontalPadding = 4;
    static constexpr int badgeVerticalPadding = 1;

    // What the palette shows for a tool with `count` open instances: a badge from 2 on, selected
    // while any is open, the badge highlighted at the tool's limit.
    struct Inputs {
        std::optional<int> badge;
        bool active = false;
        bool highlightBadge = false;
        static Inputs forCount(ToolType type, int count);
    };

    ToolButton(const ViewEnvironment& environment, QWidget* label, std::function<void()> action,
               std::optional<int> badge, bool active, bool highlightBadge, QWidget* parent = nullptr);
    ~ToolButton() override;

    void setInputs(const Inputs& inputs);
    std::optional<int> badge() const { return badge_; }
    bool isActive() const;
    bool highlightBadge() const { return highlightBadge_; }

    ButtonContainer* container() const { return container_; }
    // The badge's view (null without a badge) and its fill.
    QWidget* badgeView() const;
    QColor badgeFill() const;
    // The light grey of a highlighted badge.
    static QColor highlightedBadgeFill() { return QColor::fromRgbF(0.8, 0.8, 0.8); }

    void runAction();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void environmentDidChange() override;

private:
    class Badge;
    void placeBadge();

    ButtonContainer* container_;
    std::function<void()> action_;
    std::optional<int> badge_;
    bool highlightBadge_;
    QPointer<Badge> badgeView_;
    bool isPressed_ = false;
};

} // namespace solvandra
