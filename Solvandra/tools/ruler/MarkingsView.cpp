/*
 * Computes the scale's tick lines, labels, label boxes and pointer marker as plain geometry, and
 * paint strokes and draws them for the store's unit. The layout functions are static and do no
 * painting, so each can be checked on its own. paint asks them for the visible range only and
 * turns their results into paths and text.
 */
#include "tools/ruler/MarkingsView.h"

#include "common/Theme.h"
#include "tools/ruler/RulerStore.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace solvandra {

namespace {

// The range of multiples j of `gap` from 0 to n + 1 (n whole gaps in the width) that lie near
// [from, to].
std::pair<long long, long long> indexRange(double gap, double width, double from, double to)
{
    // n counts whole gaps. Width 100 and gap 8 give n = 12 and last = 13; from 20 and to 50 narrow
    // this to first = floor(2.5) - 1 = 1 and last = ceil(6.25) + 1 = 8.
    const long long n = static_cast<long long>(width / gap);
    long long first = 0;
    long long last = n + 1;
    // Infinite bounds, which are the defaults, leave the whole range from 0 to n + 1.
    if (std::isfinite(from))
        first = std::max(first, static_cast<long long>(std::floor(from / gap)) - 1);
    if (std::isfinite(to))
        last = std::min(last, static_cast<long long>(std::ceil(to / gap)) + 1);
    return {first, last};
}

// A zero, negative or non-finite gap, or a negative or non-finite width, makes no marks for that
// class.
bool usable(double gap, double width) { return gap > 0 && std::isfinite(gap) && width >= 0 && std::isfinite(width); }

} // namespace

std::vector<QLineF> MarkingsView::tickLines(const Tick& tick, double width, double from, double to)
{
    std::vector<QLineF> lines;
    // The medium class is optional; the small and large classes are always tried.
    std::vector<TickRenderInfo> classes{tick.small};
    if (tick.medium)
        classes.push_back(*tick.medium);
    classes.push_back(tick.large);
    for (const auto& info : classes) {
        if (!usable(info.gap, width))
            continue;
        const auto [first, last] = indexRange(info.gap, width, from, to);
        for (long long j = first; j <= last; ++j) {
            // Flooring and then adding half a point centres a 1-point line on a pixel: j = 3 and
            // gap 8.5 give 25.5, which floors to 25 and becomes 25.5.
            const double x = std::floor(static_cast<double>(j) * info.gap) + 0.5;
            lines.emplace_back(x, 0, x, info.height);
        }
    }
    return lines;
}

std::vector<MarkingsView::Label> MarkingsView::labels(const Tick& tick, double width, double captionFontSize,
                                                      double from, double to)
{
    std::vector<Label> result;
    const double gap = tick.large.gap;
    if (!usable(gap, width))
        return result;
    const auto [first, last] = indexRange(gap, width, from, to);
    for (long long i = first; i <= last; ++i) {
        const double position = static_cast<double>(i) * gap;
        // The text is the position in units, rounded to a whole number: position 100 at 10 pixels
        // per unit gives "10".
        const QString text = position == 0 ? QString() : QString::asprintf("%.0f", position / tick.pixelsPerUnit);
        // The label sits a caption's font size below the end of the large tick, rounded to whole
        // points.
        result.push_back({text, QPointF(std::round(position), std::round(tick.large.height + captionFontSize))});
    }
    return result;
}

std::optional<QRectF> MarkingsView::textRect(const Label& label, QSizeF size, double width)
{
    // A number past the end of the scale would show only a sliver of itself.
    if (label.centre.x() > width)
        return std::nullopt;
    // For example, with width 200, a label centred at 195 with width 20 gives a box from 185 to
    // 205, which the next step moves to 180 to 200.
    QRectF box(QPointF(label.centre.x() - size.width() / 2, label.centre.y() - size.height() / 2), size);
    // The number at the end (or near it) moves in just far enough to be read whole.
    if (box.right() > width)
        box.moveRight(width);
    // A label near the zero is pushed right in the same way. For a label wider than the scale,
    // this left edge is the one that holds.
    if (box.left() < 0)
        box.moveLeft(0);
    return box;
}

std::vector<QLineF> MarkingsView::pointerMarker(double offset, double height)
{
    // Each line is centred on a pixel. Offset 10.7 at height 40 gives the main line at 10.5, and
    // side lines at 9.5 and 11.5 from 30 to 40.
    const auto centre = [](double x) { return std::floor(x) + 0.5; };
    return {
        QLineF(centre(offset), 0, centre(offset), height),
        QLineF(centre(offset - 1), 0.75 * height, centre(offset - 1), height),
        QLineF(centre(offset + 1), 0.75 * height, centre(offset + 1), height),
    };
}

void MarkingsView::paint(QPainter& painter, const RulerStore& store, const BaseColorTheme& colors,
                         const FontTheme& fonts, double width, double height, double from, double to)
{
    const Tick unitTick = tick(store.unit);
    QPen pen(colors.text, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);

    // All the ticks go into one path, which is stroked once with a 1-point flat-capped pen.
    QPainterPath ticks;
    for (const QLineF& line : tickLines(unitTick, width, from, to)) {
        ticks.moveTo(line.p1());
        ticks.lineTo(line.p2());
    }
    painter.strokePath(ticks, pen);

    painter.setFont(fonts.caption1Font);
    painter.setPen(colors.text);
    const QFontMetricsF metrics(fonts.caption1Font);
    for (const Label& label : labels(unitTick, width, fonts.caption1FontSize, from, to)) {
        // The zero's label is empty and is never drawn.
        if (label.text.isEmpty())
            continue;
        const auto box = textRect(label, QSizeF(metrics.horizontalAdvance(label.text), metrics.height()), width);
        if (!box)
            continue;
        painter.save();
        // Drawing about the box's centre lets an upside-down ruler turn each number in place, so
        // the number stays readable.
        painter.translate(box->center());
        if (store.isUpsideDown())
            painter.rotate(180);
        painter.drawText(QRectF(QPointF(-box->width() / 2, -box->height() / 2), box->size()), Qt::AlignCenter,
                         label.text);
        painter.restore();
    }

    // The marker shows only while the store has a pointer offset.
    if (const auto offset = store.pointerOffset.get()) {
        QPen marker(colors.primary, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        marker.setMiterLimit(10);
        QPainterPath path;
        for (const QLineF& line : pointerMarker(*offset, height)) {
            path.moveTo(line.p1());
            path.lineTo(line.p2());
        }
        painter.strokePath(path, marker);
    }
}

} // namespace solvandra
