#pragma once

#include "common/EnvironmentView.h"
#include "common/NextPassRefresh.h"
#include "common/ViewAnimation.h"
#include "base/Cancellable.h"
#include "tools/crosshair/CrosshairStore.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace solvandra {

class AnchoredText;
class CrosshairLayerView;

// The bounding-box help: the tool's icon, the mode's title and what to do, centred on the
// screen under the pointer. It fades in and out, and takes no click.
class CrosshairHelpBox final : public EnvironmentView {
public:
    static constexpr double padding = 16;
    static constexpr double spacing = 8;
    static QString message() { return QStringLiteral("Drag a rectangle around an area to find its Bounding Box"); }

    explicit CrosshairHelpBox(const ViewEnvironment& environment, QWidget* parent);

    void setTitle(const QString& title);
    const QString& title() const { return title_; }
    // Fades in or out; hidden once faded out.
    void setShown(bool shown);
    bool isShown() const { return shown_; }
    double opacity() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    bool shown_ = false;
    double fadeFrom_ = 0;
    ViewAnimation fade_;
};

// The content of one screen's overlay window. On the screen under the pointer: the live drawing
// of the mode, a caption with the current reading beside the pointer, and the bounding-box help
// while the store asks for it; on every screen: the measurements kept there. It follows every
// change of the tool's store and of its screen's group.
class CrosshairContainerView final : public EnvironmentView {
public:
    CrosshairContainerView(const ViewEnvironment& environment, std::shared_ptr<CrosshairStore> store,
                           std::shared_ptr<CrosshairGroupStore> group, QWidget* parent = nullptr);

    // Whether this is the screen under the pointer (the store's active group is this group).
    bool isActiveScreen() const;
    // The pointer caption's reading: the position (crosshair mode), the live measurement's size
    // (distance mode, empty before the first one) or the drawn rectangle's size (bounding-box
    // mode, none without one).
    std::optional<QString> infoText() const;

    // Catches up with the stores at once (it otherwise does on the next pass after a change).
    void refresh();

    CrosshairLayerView* liveView() const { return live_; }
    CrosshairLayerView* keptView() const { return kept_; }
    AnchoredText* pointerCaption() const { return caption_; }
    CrosshairHelpBox* helpBox() const { return helpBox_; }

protected:
    void environmentDidChange() override;
    void resizeEvent(QResizeEvent* event) override;
    // Presses that no control took drive the bounding-box drag.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void placeHelpBox();

    std::shared_ptr<CrosshairStore> store_;
    std::shared_ptr<CrosshairGroupStore> group_;
    CrosshairLayerView* live_ = nullptr;
    std::optional<CrosshairMode> liveMode_;
    CrosshairLayerView* kept_ = nullptr;
    std::optional<CrosshairMode> keptMode_;
    AnchoredText* caption_;
    CrosshairHelpBox* helpBox_;
    NextPassRefresh nextPassRefresh_{this, [this] { refresh(); }};
    std::vector<Cancellable> subscriptions_;
};

} // namespace solvandra
