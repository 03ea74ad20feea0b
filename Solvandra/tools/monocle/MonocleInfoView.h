#pragma once

#include "common/EnvironmentView.h"
#include "base/Cancellable.h"
#include "base/Geometry.h"
#include "services/Color.h"

#include <QColor>
#include <QPointF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QHBoxLayout;

namespace solvandra {

class Dot;
class ImageButton;
class MonocleStore;

// One line of caption text in the theme's caption font and text colour.
class BadgeText : public EnvironmentView {
public:
    explicit BadgeText(const ViewEnvironment& environment, QWidget* parent = nullptr);
    const QString& text() const { return text_; }
    void setText(const QString& text);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

// The Monocle's badge, centred on the top edge of the magnifier while the info is shown: a swatch
// and the hexadecimal text of the colour under the pointer, a dot that shows whether the Monocle's
// window is active, the zoom ("4X"), and while pinned a button that unpins it (without moving
// the magnifier: the next pointer motion does). Padded 4 points on a rounded background.
class MonocleInfoView : public EnvironmentView {
public:
    static constexpr int padding = 4;
    static constexpr int spacing = 4;
    static constexpr int innerSpacing = 8;
    static constexpr int swatchSide = 24;

    MonocleInfoView(const ViewEnvironment& environment, std::shared_ptr<MonocleStore> store, QWidget* parent = nullptr);
    ~MonocleInfoView() override;

    // "#" and the six uppercase hexadecimal digits of the colour.
    static QString hexText(const Color& color);
    // The whole part of the zoom and "X": 2.9 reads "2X".
    static QString zoomText(double zoom);
    // Where the badge's centre goes: on the middle of the magnifier's top edge.
    static QPointF centre(Point locationInWindow, Size monocleSize);

    // Brings the texts, the swatch and the pin button in line with the store.
    void refresh();

    // The swatch's colour; none (the unknown pattern) where no colour could be read.
    std::optional<QColor> swatchColor() const { return swatch_; }
    BadgeText* hexLabel() const { return hex_; }
    BadgeText* zoomLabel() const { return zoom_; }
    Dot* dot() const { return dot_; }
    // Present only while the Monocle is pinned.
    ImageButton* pinButton() const { return pin_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<MonocleStore> store_;
    QHBoxLayout* row_;
    QWidget* swatchView_;
    BadgeText* hex_;
    Dot* dot_;
    BadgeText* zoom_;
    ImageButton* pin_ = nullptr;
    std::optional<QColor> swatch_;
};

} // namespace solvandra
