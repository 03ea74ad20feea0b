#include "tools/frame/GridView.h"

#include "tools/frame/FrameStore.h"

#include <QPainter>

#include <cmath>

namespace solvandra {

namespace {

double spacing(double length, double count)
{
    // A count the frame has no room for is drawn as one line per point: spaced by the full
    // count, those lines would stop short of the far edge.
    const int drawn = GridView::lineCount(count, length);
    return drawn < std::trunc(count) ? length / drawn : length / count;
}

} // namespace

GridView::GridView(const FrameStore& store, std::function<QColor()> color, QWidget* parent)
    : QWidget(parent), store_(store), color_(std::move(color))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

int GridView::lineCount(double count, double limit)
{
    if (!(count > 0) || !(limit > 0))
        return 0;
    const double bounded = std::min(std::trunc(count), std::floor(std::min(limit, 1e6)));
    return static_cast<int>(bounded);
}

GridView::Lines GridView::lines(Size frame, double rows, double columns, double gutter)
{
    const double w = frame.width;
    const double h = frame.height;
    const int rowLines = lineCount(rows, h);
    const int columnLines = lineCount(columns, w);
    const double cellWidth = columnLines > 0 ? spacing(w, columns) : 0;
    const double cellHeight = rowLines > 0 ? spacing(h, rows) : 0;
    Lines result;
    for (int i = 0; i < rowLines; ++i)
        result.rows.emplace_back(0, i * cellHeight, w, 1);
    if (columns >= 2 && std::isfinite(gutter) && gutter > 0) {
        for (int i = 1; i < columnLines; ++i)
            result.gutters.emplace_back(i * cellWidth - gutter / 2, 0, gutter, h);
    }
    for (int i = 0; i < columnLines; ++i)
        result.columns.emplace_back(i * cellWidth, 0, 1, h);
    return result;
}

void GridView::paintEvent(QPaintEvent*)
{
    const Size frame = store_.frame->size;
    const Lines grid = lines(frame, store_.rows, store_.columns, store_.gutter);
    const QColor color = color_();
    QColor band = color;
    band.setAlphaF(color.alphaF() * 0.25);
    // Crisp one-point lines; every rectangle is cut to the view first, so no size overflows.
    const QRectF bounds(-1, -1, frame.width + 2, frame.height + 2);
    QPainter painter(this);
    for (const QRectF& rect : grid.rows)
        painter.fillRect(rect.intersected(bounds), color);
    for (const QRectF& rect : grid.gutters)
        painter.fillRect(rect.intersected(bounds), band);
    for (const QRectF& rect : grid.columns)
        painter.fillRect(rect.intersected(bounds), color);
}

} // namespace solvandra
