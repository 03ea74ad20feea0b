/*
 * Defines the palette popover and the three-dot strip that opens it. A click on the strip builds a
 * new popover, places it against the strip's global rectangle and shows it. The strip holds the
 * popover only through a QPointer, because closing the popover deletes it. When the popover hides,
 * its one-shot callback clears that pointer. The callback also notes whether the closing press
 * landed on the strip, so the strip's next release does not reopen it. The popover restyles itself
 * from the environment's colours and fonts when built and whenever the environment changes.
 */
#include "tools/lens/ActionsPopup.h"

#include "tools/lens/SwatchBarView.h"
#include "common/ColorScheme.h"
#include "common/Divider.h"
#include "common/Theme.h"
#include "common/ToolTip.h"
#include "keyboard/EscapeKey.h"
#include "tools/lens/LensStore.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace solvandra {

// MARK: - Popover

ActionsPopup::ActionsPopup(const ViewEnvironment& environment, std::shared_ptr<LensStore> store,
                           std::function<void()> onHide)
    : EnvironmentView(environment), store_(std::move(store)), onHide_(std::move(onHide))
{
    // Qt::Popup makes Qt close the popover on a press outside it; the translucent background lets
    // the rounded corners drawn in paintEvent show through.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing deletes the popover, so nothing may hold a plain pointer to it after close(); the
    // strip's QPointer tracks it instead.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Palette Actions");
    setFixedWidth(popoverWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(contentPadding, contentPadding, contentPadding, contentPadding);
    column->setSpacing(8);
    autoPaletteButton_ = new QPushButton(autoPaletteTitle);
    autoPaletteButton_->setFocusPolicy(Qt::NoFocus);
    autoPaletteButton_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QObject::connect(autoPaletteButton_, &QPushButton::clicked, this, [this] { autoPalette(); });
    new TooltipModifier(autoPaletteButton_, autoPaletteTooltip, Theme::shared());
    column->addWidget(autoPaletteButton_, 0, Qt::AlignLeft);
    column->addWidget(new Divider(environment));
    // One bar per slot, in slot order; the last argument is false only for slot 0.
    for (int index = 0; index < slotCount; ++index) {
        bars_.push_back(new SwatchBarView(environment, store_, index, index != 0));
        column->addWidget(bars_.back());
    }
    // The palette and font must be set before the first show, as environmentDidChange only fires
    // on later changes.
    applyTheme();
}

void ActionsPopup::autoPalette()
{
    // The shared pointer is copied first, so the call below does not reach the store through a
    // member of a popover that close() has marked for deletion.
    const auto store = store_;
    close();
    store->createAutoPalette();
}

void ActionsPopup::place(const QRect& anchor)
{
    // Lays out the bars first so height() is the real height used for the flip and the clamps
    // below.
    adjustSize();
    // With no screen under the anchor's centre, bounds stays empty and the popover goes below the
    // anchor without clamping.
    QScreen* screen = QGuiApplication::screenAt(anchor.center());
    const QRect bounds = screen ? screen->geometry() : QRect();
    // Centred under the anchor, one row below its inclusive bottom: an anchor from x 100 to 199
    // has centre 149, giving x -1 before clamping.
    QPoint origin(anchor.center().x() - popoverWidth / 2, anchor.bottom() + 1);
    if (!bounds.isEmpty()) {
        // Flips above when the popover would pass the screen's last row: with a screen bottom of
        // 1079, an anchor bottom of 1000 and a height of 200, the popover would end at 1201 >
        // 1080, so it goes to anchor.top() - 200.
        if (origin.y() + height() > bounds.bottom() + 1)
            origin.setY(anchor.top() - height());
        // The max() keeps clamp's low bound at or under its high bound; a screen narrower than the
        // popover pins it to the left edge.
        origin.setX(std::clamp(origin.x(), bounds.left(), std::max(bounds.left(), bounds.right() + 1 - popoverWidth)));
        // Likewise a popover taller than the screen is pinned to the screen's top.
        origin.setY(std::clamp(origin.y(), bounds.top(), std::max(bounds.top(), bounds.bottom() + 1 - height())));
    }
    move(origin);
}

void ActionsPopup::showEvent(QShowEvent* event)
{
    EnvironmentView::showEvent(event);
    // Escape closes the popover, not the Lens behind it.
    keepOwnEscape(windowHandle());
}

void ActionsPopup::keyPressEvent(QKeyEvent* event)
{
    // Escape is handled here and never passed on to the base class.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    EnvironmentView::keyPressEvent(event);
}

void ActionsPopup::hideEvent(QHideEvent* event)
{
    EnvironmentView::hideEvent(event);
    // The pointer never leaves a button of a closed popover: its tooltip goes with it.
    ToolTip::hide();
    // std::exchange empties onHide_ before the call, so the callback runs at most once even if the
    // popover is hidden again.
    if (auto hide = std::exchange(onHide_, nullptr))
        hide();
}

void ActionsPopup::environmentDidChange()
{
    // Restyles the popover and its button before the base class handles the change.
    applyTheme();
    EnvironmentView::environmentDidChange();
}

void ActionsPopup::applyTheme()
{
    // The popover follows the application's theme, whatever the desktop's look.
    const QPalette palette = colorSchemePalette(colors());
    setPalette(palette);
    autoPaletteButton_->setPalette(palette);
    autoPaletteButton_->setFont(fonts().caption2Font);
}

void ActionsPopup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors().gridLine, 1));
    painter.setBrush(panelBackground(colors()));
    // Inset by half a pixel so the 1-pixel border lies on whole pixels inside the widget instead
    // of being cut at its edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Theme::cornerRadius, Theme::cornerRadius);
}

// MARK: - Button

ColorActionsPopupButton::ColorActionsPopupButton(const ViewEnvironment& environment, std::shared_ptr<LensStore> store,
                                                 QWidget* parent)
    : EnvironmentView(environment, parent), store_(std::move(store))
{
    // Fixed height, stretching across the panel's width.
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

ColorActionsPopupButton::~ColorActionsPopupButton()
{
    // An open popover is closed along with the strip.
    if (popover_)
        popover_->close();
}

void ColorActionsPopupButton::toggle()
{
    // A second click closes the shown popover; its hide callback then clears popover_.
    if (popover_) {
        popover_->close();
        return;
    }
    // Lets the hide callback tell whether the strip still exists when the popover hides, possibly
    // after the strip is gone.
    QPointer<ColorActionsPopupButton> self(this);
    auto* popover =
        new ActionsPopup(ViewEnvironment{environment().theme, environment().isWindowActive, true}, store_, [self] {
            if (!self)
                return;
            // Closed by a press outside it that landed on this button: that press only closes it.
            const bool pressedHere = (QGuiApplication::mouseButtons() & Qt::LeftButton)
                && self->rect().contains(self->mapFromGlobal(QCursor::pos()));
            // Swallows the release of that same press in mouseReleaseEvent, which would otherwise
            // reopen the popover at once.
            self->ignoreNextClick_ = pressedHere;
            // Clears the pointer so isShowing() reads false and the next toggle builds a fresh
            // popover.
            self->popover_ = nullptr;
        });
    popover_ = popover;
    // The anchor is the strip's own rectangle in global pixels.
    popover->place(QRect(mapToGlobal(QPoint(0, 0)), size()));
    popover->show();
}

void ColorActionsPopupButton::mousePressEvent(QMouseEvent* event)
{
    // Only left presses are accepted; any other press propagates to the parent.
    pressed_ = event->button() == Qt::LeftButton;
    event->setAccepted(pressed_);
}

void ColorActionsPopupButton::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs a left press and a left release, both inside the strip.
    const bool clicked = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    // The flag is reset on every release, so it swallows exactly one click.
    if (std::exchange(ignoreNextClick_, false) || !clicked)
        return;
    toggle();
}

void ColorActionsPopupButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), colors().secondaryControl);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors().icon);
    // Three dots and two gaps: 3·3 + 2·3 = 15 points, centred; in an 80-point-wide strip the dots
    // start at 32.5, 38.5 and 44.5, each at a top of (20 - 3) / 2 = 8.5.
    const double total = 3 * dotSide + 2 * dotSpacing;
    const double left = (width() - total) / 2.0;
    const double top = (barHeight - dotSide) / 2.0;
    for (int i = 0; i < 3; ++i)
        painter.drawEllipse(QRectF(left + i * (dotSide + dotSpacing), top, dotSide, dotSide));
}

} // namespace solvandra
