#pragma once

#include "common/AnimatedValue.h"
#include "common/ColorTheme.h"
#include "common/FontTheme.h"
#include "base/Cancellable.h"
#include "base/Geometry.h"
#include "platform/KeyEvent.h"
#include "tools/guide/GuideShape.h"

#include <QColor>
#include <QPainter>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace solvandra {

class GuideGroupStore;
class GuideStore;
class GuideToolStore;

// Draws a text on a capsule, centred at a point: the guide's offset while it is dragged and the
// length of each gap.
void paintCapsuleLabel(QPainter& painter, const QString& text, const QFont& font, QColor textColor, QColor fill,
                       QPointF center);
// The capsule that paintCapsuleLabel draws.
QRectF capsuleLabelRect(const QString& text, const QFont& font, QPointF center);

// One guide of a guide group view: its band, its line with the handle and, while dragged, its
// offset label; it turns presses and drags on it into selection and moves of its group. Changes
// of its offset made inside an animation glide to the new place.
class GuideView {
public:
    // changed: asks the view that holds it to draw again.
    GuideView(std::shared_ptr<GuideStore> guide, std::shared_ptr<GuideGroupStore> group,
              std::shared_ptr<const GuideToolStore> toolStore, std::function<void()> changed);
    ~GuideView();
    GuideView(const GuideView&) = delete;
    GuideView& operator=(const GuideView&) = delete;

    const std::shared_ptr<GuideStore>& guide() const { return guide_; }
    bool dragStarted() const { return dragStarted_; }

    struct Colors {
        QColor band;
        QColor line; // and handle
        QColor capsule;
    };
    Colors colors(const BaseColorTheme& theme) const;

    GuideSelectionShape band(Size windowSize) const;
    GuideShape line(Size windowSize) const;
    // The offset label's centre, when it shows.
    QPointF labelCenter(Size windowSize) const;
    // Where a press selects this guide: the band while the application is active (the bands are
    // drawn then), the line otherwise.
    QRectF pressArea(Size windowSize) const;

    // Everything paint() may touch.
    QRectF paintedArea(Size windowSize) const;
    // Band, line and handle, then the label while dragged.
    void paint(QPainter& painter, const BaseColorTheme& theme, const FontTheme& fonts, Size windowSize) const;

    // A press on the guide with the modifiers held: selects through the group and shows the label.
    void press(ModifierFlags modifiers);
    // Each later move of the press: the pointer in window points.
    void dragTo(QPointF location);
    // The release: hides the label; the stores keep what the drag did.
    void release();

private:
    void offsetChanged(double offset);

    std::shared_ptr<GuideStore> guide_;
    std::shared_ptr<GuideGroupStore> group_;
    std::shared_ptr<const GuideToolStore> toolStore_;
    std::function<void()> changed_;
    AnimatedValue displayedOffset_; // glides when a change came with an animation
    bool dragStarted_ = false;
    std::vector<Cancellable> subscriptions_;
};

} // namespace solvandra
