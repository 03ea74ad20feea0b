/*
 * Builds the one placeholder window a tool type shows: a FloatingWindow whose only content is a
 * PlaceholderView in a zero-margin layout. The view paints a rounded panel with the tool's icon
 * above its title, using the current theme, and repaints whenever the theme's colour publisher
 * emits. Dragging with the left button moves the whole window. The drag offset is set on a left
 * press and cleared on any release, so a move without a prior left press does nothing.
 */
#include "SolvandraTool/PlaceholderWindows.h"

#include "common/FloatingWindow.h"
#include "SolvandraTool/ToolMetadata.h"
#include "common/Icons.h"
#include "common/Theme.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include <optional>

namespace solvandra {

namespace {

// What a tool shows until its own views arrive: a themed panel with the tool's icon and title,
// movable by dragging, so an opened tool is never an invisible window.
class PlaceholderView : public QWidget {
public:
    explicit PlaceholderView(ToolType type, QWidget* parent = nullptr) : QWidget(parent), type_(type)
    {
        // Each new colour theme, delivered on the main queue, only schedules a repaint; paintEvent
        // reads the colours itself, so the emitted value is ignored.
        themeSubscription_ = Theme::shared().color().publisher().receiveOnMain().sink(
            [this](const BaseColorTheme&) { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const auto& theme = Theme::shared();
        const auto& colors = theme.color().get();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath panel;
        // Inset by half a pixel so the 1-pixel outline stroked on this path falls inside the
        // widget instead of being half clipped.
        panel.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Theme::cornerRadius, Theme::cornerRadius);
        painter.fillPath(panel, panelBackground(colors));
        painter.setPen(QPen(colors.gridLine, 1));
        painter.drawPath(panel);

        const QImage icon = Icons::templateImage(ToolMetadata::of(type_).icon, colors.icon, devicePixelRatioF(),
                                                 QSizeF(32, 32));
        // For a 200 by 200 view the 32-point icon sits at (84, 72) and spans 72 to 104, and the
        // title starts at 110.
        const QPointF iconOrigin(width() / 2.0 - 16, height() / 2.0 - 28);
        if (!icon.isNull())
            painter.drawImage(iconOrigin, icon);
        painter.setPen(colors.text);
        painter.setFont(theme.font().get().labelFont);
        painter.drawText(QRectF(0, height() / 2.0 + 10, width(), 24), Qt::AlignHCenter | Qt::AlignTop,
                         ToolMetadata::of(type_).title);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            dragOffset_ = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (dragOffset_ && (event->buttons() & Qt::LeftButton))
            window()->move(event->globalPosition().toPoint() - *dragOffset_);
    }
    void mouseReleaseEvent(QMouseEvent*) override { dragOffset_.reset(); }

private:
    ToolType type_;
    Cancellable themeSubscription_;
    std::optional<QPoint> dragOffset_;
};

} // namespace

SolvandraTool::WindowList placeholderWindows(ToolType type)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the list is empty, which ConnectedTool::open treats as nothing to
    // show.
    if (!screen)
        return {};
    // Screen points have their origin at the primary screen's bottom left corner.
    const QSize size = screen->geometry().size();
    const double side = 200;
    // Each type is offset by 30 points per unit of its value: on a 1920 by 1080 screen a type of
    // value 0 lands at (785, 515), and value 2 lands at (845, 455), right and lower.
    const double step = 30 * static_cast<double>(type);
    const Rect frame{size.width() / 2.0 - side / 2 - 75 + step, size.height() / 2.0 - side / 2 + 75 - step, side, side};
    auto window = FloatingWindow::make<FloatingWindow>(frame);
    // The layout is parented to the window, and addWidget reparents the view to it, so both are
    // owned by the window.
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PlaceholderView(type));
    return {window};
}

} // namespace solvandra
