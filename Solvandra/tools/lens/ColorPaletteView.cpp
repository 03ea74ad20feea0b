/*
 * Provides the Lens's palette panel: the current colour at the top, a scrolling list of the
 * selected palette's colours, and the actions strip. The panel listens for the store's advance
 * change notice and schedules refresh() for the next pass. refresh() pushes the store's colour,
 * contrast background, busy state and selected palette into the child views. The list keeps copies
 * of the colours and of the selection, sorted for lookup. It scrolls fixed-height rows by a pixel
 * offset and maps clicks to selection edits written back to the palette. Hovering a row shows a
 * tooltip for that row's colour.
 */
#include "tools/lens/ColorPaletteView.h"

#include "tools/lens/ActionsPopup.h"
#include "tools/lens/palettes/BarSpinner.h"
#include "tools/lens/palettes/ColorPalette.h"
#include "tools/lens/TooltipContent.h"
#include "common/ColorScheme.h"
#include "common/Theme.h"
#include "common/ToolTip.h"
#include "platform/ScreenCoordinates.h"
#include "services/UnknownColor.h"
#include "tools/lens/LensStore.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <set>

namespace solvandra {

// MARK: - Current colour

CurrentColorView::CurrentColorView(const ViewEnvironment& environment, QWidget* parent)
    : EnvironmentView(environment, parent), spinner_(new BarSpinner(environment, 0, 0.4, this))
{
    setFixedSize(side, side);
    // The spinner spans the full width, centred vertically, and stays hidden until setColors
    // reports busy.
    spinner_->setGeometry(0, (side - spinnerHeight) / 2, side, spinnerHeight);
    spinner_->hide();
}

void CurrentColorView::setColors(const std::optional<Color>& color, const std::optional<Color>& background, bool busy)
{
    // The values are compared as QColors, so a repaint happens only when the drawn colours change.
    const std::optional<QColor> shown = color ? std::optional<QColor>(color->qColor()) : std::nullopt;
    const std::optional<QColor> behind = background ? std::optional<QColor>(background->qColor()) : std::nullopt;
    if (shown != color_ || behind != background_) {
        color_ = shown;
        background_ = behind;
        update();
    }
    // isVisibleTo(this) tracks the spinner's own flag, so the check holds even while this view is
    // hidden.
    if (spinner_->isVisibleTo(this) != busy)
        spinner_->setVisible(busy);
}

void CurrentColorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Without a background, the colour fills the whole view; with one, the background fills the
    // view and the colour sits in a bordered square at the bottom-right.
    if (!background_) {
        fillColor(painter, rect(), color_);
        return;
    }
    painter.fillRect(rect(), *background_);
    const QRectF square(side - colorSide, side - colorSide, colorSide, colorSide);
    fillColor(painter, square, color_);
    painter.setPen(QPen(colors().background, 1));
    painter.drawRect(square.adjusted(0.5, 0.5, -0.5, -0.5));
}

// MARK: - Colour list

PaletteColorList::PaletteColorList(const ViewEnvironment& environment, std::shared_ptr<LensStore> store,
                                   QWidget* parent)
    : EnvironmentView(environment, parent), store_(std::move(store))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::NoFocus);
    // The rows' tooltips follow the pointer from row to row.
    setMouseTracking(true);
}

QRect PaletteColorList::rowRect(int index) const
{
    // Computed in long long because index·rowHeight can pass the int range on long lists; it is
    // clamped to half that range so the QRect's bottom cannot overflow.
    const long long top = static_cast<long long>(index) * rowHeight - offset_;
    return {0, static_cast<int>(std::clamp<long long>(top, INT_MIN / 2, INT_MAX / 2)), width(), rowHeight};
}

std::optional<int> PaletteColorList::rowAt(QPoint point) const
{
    if (!rect().contains(point))
        return std::nullopt;
    // Absolute y over row height: with 20-point rows, an offset of 50 and y 15, the row is 65 / 20
    // = 3.
    const long long index = (static_cast<long long>(offset_) + point.y()) / rowHeight;
    if (index >= rowCount())
        return std::nullopt;
    return static_cast<int>(index);
}

bool PaletteColorList::isRowSelected(int index) const
{
    // Binary search is valid only because showPalette keeps sortedSelection_ sorted by ColorOrder.
    return index >= 0 && index < rowCount()
        && std::binary_search(sortedSelection_.begin(), sortedSelection_.end(), shown_[static_cast<std::size_t>(index)],
                              ColorOrder{});
}

int PaletteColorList::maxOffset() const
{
    const long long content = static_cast<long long>(rowCount()) * rowHeight;
    // Content height less view height, floored at 0, so a list shorter than the view cannot
    // scroll.
    return static_cast<int>(std::clamp<long long>(content - height(), 0, INT_MAX / 2));
}

void PaletteColorList::scrollTo(int offset)
{
    const int clamped = std::clamp(offset, 0, maxOffset());
    if (clamped == offset_)
        return;
    offset_ = clamped;
    update();
}

void PaletteColorList::showPalette(const std::shared_ptr<ColorPalette>& palette)
{
    // An empty vector for the references below to bind to when no palette is given.
    static const std::vector<Color> none;
    const bool another = palette != palette_.lock();
    const std::vector<Color>& colors = palette ? palette->colors.get() : none;
    const std::vector<Color>& selection = palette ? palette->selectedColors.get() : none;
    bool changed = false;
    if (another || colors != shown_) {
        if (another) {
            // A different palette drops the range anchor and scrolls back to the top.
            anchor_.reset();
            offset_ = 0;
        }
        palette_ = palette;
        shown_ = colors;
        // Re-clamped because the number of rows may have changed.
        offset_ = std::clamp(offset_, 0, maxOffset());
        changed = true;
    }
    // The selection is compared on its own, so a selection-only change still re-sorts and
    // repaints.
    if (changed || selection != selection_) {
        selection_ = selection;
        sortedSelection_ = selection;
        std::sort(sortedSelection_.begin(), sortedSelection_.end(), ColorOrder{});
        changed = true;
    }
    if (changed)
        update();
}

void PaletteColorList::clickRow(int index, Qt::KeyboardModifiers modifiers)
{
    const auto palette = palette_.lock();
    if (!palette || index < 0 || index >= rowCount())
        return;
    const Color& clicked = shown_[static_cast<std::size_t>(index)];
    std::vector<Color> selection = palette->selectedColors.get();
    // Shift with an anchor replaces the selection with the rows from the anchor to the click,
    // inclusive, each colour once; anchor 2 and click 5 select rows 2 to 5. The anchor stays put,
    // so further shift-clicks re-span from it.
    if (modifiers & Qt::ShiftModifier && anchor_) {
        selection.clear();
        std::set<Color, ColorOrder> taken;
        const int from = std::min(*anchor_, index);
        const int to = std::max(*anchor_, index);
        for (int i = from; i <= to; ++i) {
            if (taken.insert(shown_[static_cast<std::size_t>(i)]).second)
                selection.push_back(shown_[static_cast<std::size_t>(i)]);
        }
    } else if (modifiers & Qt::ControlModifier) {
        // Control toggles: every copy of the colour is removed, or the colour is appended; either
        // way the anchor moves to the clicked row.
        const auto found = std::find(selection.begin(), selection.end(), clicked);
        if (found != selection.end())
            selection.erase(std::remove(selection.begin(), selection.end(), clicked), selection.end());
        else
            selection.push_back(clicked);
        anchor_ = index;
    } else {
        // A plain click, or a shift-click with no anchor yet, selects just the clicked colour.
        selection = {clicked};
        anchor_ = index;
    }
    palette->selectedColors = selection;
    // Re-reads the palette at once so the list repaints without waiting for the store's notice.
    showPalette(palette);
}

void PaletteColorList::paintEvent(QPaintEvent* event)
{
    if (shown_.empty())
        return;
    QPainter painter(this);
    const QRect dirty = event->rect().intersected(rect());
    // Only rows overlapping the dirty rectangle are drawn, from the one under its top to the one
    // under its bottom, capped at the last row.
    const long long first = (static_cast<long long>(offset_) + std::max(0, dirty.top())) / rowHeight;
    const long long last =
        std::min<long long>(rowCount() - 1, (static_cast<long long>(offset_) + dirty.bottom()) / rowHeight);
    for (long long i = first; i <= last; ++i) {
        const int index = static_cast<int>(i);
        QRectF area = rowRect(index);
        if (isRowSelected(index)) {
            painter.fillRect(area, colors().primary);
            // Selected rows show a 2-pixel primary frame around their inset colour.
            area.adjust(2, 2, -2, -2);
        }
        painter.fillRect(area, shown_[static_cast<std::size_t>(index)].qColor());
        painter.setPen(QPen(colors().background, 1));
        painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void PaletteColorList::mousePressEvent(QMouseEvent* event)
{
    // Presses that are not left presses, or that miss every row, are ignored so they propagate.
    const auto row = event->button() == Qt::LeftButton ? rowAt(event->position().toPoint()) : std::nullopt;
    if (!row) {
        event->ignore();
        return;
    }
    event->accept();
    clickRow(*row, event->modifiers());
}

void PaletteColorList::mouseMoveEvent(QMouseEvent* event)
{
    hover(rowAt(event->position().toPoint()));
    EnvironmentView::mouseMoveEvent(event);
}

void PaletteColorList::leaveEvent(QEvent* event)
{
    hover(std::nullopt);
    EnvironmentView::leaveEvent(event);
}

void PaletteColorList::wheelEvent(QWheelEvent* event)
{
    // A notch scrolls the lines the desktop asks for; a touchpad scrolls by its own pixels.
    int pixels = event->pixelDelta().y();
    if (pixels == 0) {
        // A notch wheel reports no pixels: each 120 units of angle scroll the desktop's lines of
        // rows, and the remainder keeps fractions. One notch with 3 lines and 20-point rows adds
        // 7200, giving 60 pixels; 40 units give 20 pixels.
        wheelRemainder_ += event->angleDelta().y() * QApplication::wheelScrollLines() * rowHeight;
        pixels = wheelRemainder_ / 120;
        wheelRemainder_ %= 120;
    }
    const int before = offset_;
    scrollTo(offset_ - pixels);
    // A scroll that moves nothing, because the list sits at its end, is ignored so an outer view
    // may take it.
    event->setAccepted(offset_ != before || pixels == 0);
    // The content moved under the pointer, so the hovered row is updated.
    hover(rowAt(event->position().toPoint()));
}

void PaletteColorList::resizeEvent(QResizeEvent* event)
{
    EnvironmentView::resizeEvent(event);
    // A taller view lowers maxOffset; the offset is pulled back within it.
    offset_ = std::clamp(offset_, 0, maxOffset());
}

void PaletteColorList::hover(std::optional<int> row)
{
    // A move within the same row does nothing, so the tooltip is not rebuilt on every move.
    if (row == hovered_)
        return;
    const bool wasOverRow = hovered_.has_value();
    hovered_ = row;
    if (!row) {
        // The tooltip is hidden only if one was shown for a row.
        if (wasOverRow)
            ToolTip::hide();
        return;
    }
    // A disabled list records the hovered row but shows no tooltip.
    if (!isEnabled() || !environment().isEnabled)
        return;
    const Color color = shown_[static_cast<std::size_t>(*row)];
    auto* content = new TooltipContent(ViewEnvironment{&Theme::shared(), true, true}, *store_, color);
    // The tooltip is anchored to the visible part of the row, in global coordinates converted for
    // the screen.
    const QRect visible = rowRect(*row).intersected(rect());
    const QRectF global(QPointF(mapToGlobal(visible.topLeft())), QSizeF(visible.size()));
    ToolTip::show(new TooltipContainer(content, Theme::shared()), ScreenCoordinates::current().fromQt(global));
}

// MARK: - Panel

ColorPaletteView::ColorPaletteView(std::shared_ptr<LensStore> store, QWidget* parent)
    : EnvironmentView(ViewEnvironment{&Theme::shared(), store->isActive.get(), true}, parent), store_(std::move(store))
{
    setFixedSize(width, height);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(spacing);
    currentColor_ = new CurrentColorView(environment());
    colorList_ = new PaletteColorList(environment(), store_);
    actionsButton_ = new ColorActionsPopupButton(environment(), store_);
    stack->addWidget(currentColor_, 0, Qt::AlignHCenter);
    stack->addWidget(colorList_, 1);
    stack->addWidget(actionsButton_);
    // The store announces a change before making it: read it on the next pass.
    storeSubscription_ = store_->objectWillChange.sink([this](const Void&) { nextPassRefresh_.schedule(); });
    // A Lens that opens without becoming active sees no change of its environment for a while.
    setPalette(colorSchemePalette(colors()));
    // Runs once now so the first paint shows the store's state before any change notice.
    refresh();
}

void ColorPaletteView::refresh()
{
    const LensStore& store = *store_;
    // The store's activity drives the environment's window-active flag, which the children
    // receive.
    if (store.isActive.get() != environment().isWindowActive)
        setEnvironment(environment().windowActive(store.isActive.get()));
    // A background goes only while the contrast checker is on; the spinner shows while an
    // automatic palette is in progress.
    currentColor_->setColors(store.color().get(),
                             store.hasContrastChecker.get() ? std::optional<Color>(store.backgroundColor.get())
                                                            : std::nullopt,
                             store.isAutoPaletteInProgress.get());
    const auto& list = store.palettes.get();
    const int selected = store.selectedPalette.get();
    // A selection outside the list, such as -1, shows no palette and empties the list.
    colorList_->showPalette(
        selected >= 0 && selected < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(selected)] : nullptr);
}

void ColorPaletteView::environmentDidChange()
{
    // The panel's palette follows the environment's colour scheme.
    setPalette(colorSchemePalette(colors()));
    EnvironmentView::environmentDidChange();
}

void ColorPaletteView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), panelBackground(colors()));
}

} // namespace solvandra
