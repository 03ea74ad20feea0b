#pragma once

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

class QPainter;

namespace solvandra {

class RulerStore;
class Theme;
struct FontTheme;

// The badge on the ruler body near its leading end: the pointer's position (while there is one),
// the length in the current unit and the angle, then the settings icon. It turns with the ruler,
// and reads upright on a ruler that is upside down. Only the icon takes clicks: the rest of the
// badge belongs to the ruler below it, which it moves or turns.
class RulerInfoView {
public:
    static constexpr double horizontalPadding = 8;
    static constexpr double verticalPadding = 2;
    static constexpr double spacing = 8; // between the value line and the icon
    static constexpr double dotDiameter = 8;
    static constexpr double dotPadding = 8; // either side of the dot
    // Where the badge's bottom-leading corner sits from the box's bottom-leading corner.
    static constexpr double offsetAlong = 18;
    static constexpr double offsetUp = 4;
    static inline const QString settingsIcon = QStringLiteral("preset");
    static inline const QString settingsTooltip = QStringLiteral("Adjust settings");

    // One text of the value line, placed in the badge's own space (origin at its top-left).
    struct Text {
        QString text;
        QFont font;
        QRectF rect;
    };

    struct Layout {
        QSizeF size; // the whole badge
        std::vector<Text> texts; // in reading order
        QRectF dot;
        QRectF icon;
    };

    // The badge as the store shows it now, upright.
    static Layout layout(const RulerStore& store, const FontTheme& fonts);
    // The value line as one text: "45px / 300px · 0.0°".
    static QString valueLine(const Layout& layout);

    // The badge in the ruler box's own space (origin at the unturned box's top-leading corner).
    static QRectF badgeRect(const Layout& layout);
    // The settings icon in the box's own space; upside down the badge's content is half turned,
    // which carries the icon to the other end.
    static QRectF iconRect(const Layout& layout, bool upsideDown);

    // Draws the badge in the box's own space.
    static void paint(QPainter& painter, const Layout& layout, const RulerStore& store, const Theme& theme,
                      double deviceScale);
};

} // namespace solvandra
