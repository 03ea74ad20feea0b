/*
 * Builds the palette panel from three children stacked top to bottom: a current-colour square with
 * a busy spinner, a scrolling list with one row per colour of the selected palette, and an actions
 * button. The panel follows its LensStore: every objectWillChange schedules nextPassRefresh_, and
 * refresh copies the store's colour, contrast background, auto-palette progress, palettes and
 * selected index into the children. The list rebuilds its rows only when the palette or its
 * colours differ. A click rewrites the palette's selectedColors, and markSelection repaints only
 * the rows whose selected state changed.
 */
#include "colorpalettes/ColorPaletteView.h"

#include "colorpalettes/ActionsPopup.h"
#include "colorpalettes/BarSpinner.h"
#include "colorpalettes/ColorPalette.h"
#include "colorpalettes/TooltipContent.h"
#include "common/ColorScheme.h"
#include "common/Theme.h"
#include "common/ToolTip.h"
#include "tools/lens/LensStore.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace solvandra {

namespace {

// One palette colour: a rectangle of it with a one-point border in the background colour; a
// selected row sits inside a frame of the selection colour.
class ColorRow final : public EnvironmentView {
public:
    // The row keeps no index of its own. The callback captures it and receives the modifiers of a
    // left-button press.
    ColorRow(const ViewEnvironment& environment, QColor color, std::function<void(Qt::KeyboardModifiers)> onClick)
        : EnvironmentView(environment), color_(color), onClick_(std::move(onClick))
    {
        // The height is fixed at rowHeight and the width follows the list, so rows never overlap
        // as they stack.
        setFixedHeight(PaletteColorList::rowHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFocusPolicy(Qt::NoFocus);
    }

    // Set only by markSelection, which also calls update so that paintEvent redraws with the new
    // state.
    bool selected = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QRectF area = rect();
        if (selected) {
            // The whole rect is filled with the selection colour, then the swatch is inset by 2 on
            // each side, which leaves a frame 2 points thick.
            painter.fillRect(area, colors().primary);
            area.adjust(2, 2, -2, -2);
        }
        painter.fillRect(area, color_);
        // A 1-wide pen on a rect inset by half a point draws the border on whole pixels inside the
        // swatch, not straddling its edge.
        painter.setPen(QPen(colors().background, 1));
        painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Other buttons are ignored, so Qt passes them on to the parent widgets.
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        event->accept();
        onClick_(event->modifiers());
    }

private:
    QColor color_;
    std::function<void(Qt::KeyboardModifiers)> onClick_;
};

} // namespace

// MARK: - Current colour

CurrentColorView::CurrentColorView(const ViewEnvironment& environment, QWidget* parent)
    : EnvironmentView(environment, parent), spinner_(new BarSpinner(environment, 0, 0.4, this))
{
    setFixedSize(side, side);
    // The spinner spans the full width and is centred vertically: its top is (side -
    // spinnerHeight) / 2.
    spinner_->setGeometry(0, (side - spinnerHeight) / 2, side, spinnerHeight);
    // It stays hidden until setColors is called with busy set.
    spinner_->hide();
}

void CurrentColorView::setColors(const Color& color, const std::optional<Color>& background, bool busy)
{
    const QColor shown = color.qColor();
    const std::optional<QColor> behind = background ? std::optional<QColor>(background->qColor()) : std::nullopt;
    // The comparison uses the converted QColors, so colours that draw the same cause no repaint.
    if (shown != color_ || behind != background_) {
        color_ = shown;
        background_ = behind;
        update();
    }
    // isVisibleTo(this) reads the spinner's own visibility even while this view is hidden, and
    // setVisible runs only on a change.
    if (spinner_->isVisibleTo(this) != busy)
        spinner_->setVisible(busy);
}

void CurrentColorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Without a contrast background the colour fills the whole square. With one, the background
    // fills the square and the colour sits in a colorSide square at the bottom-right corner.
    if (!background_) {
        painter.fillRect(rect(), color_);
        return;
    }
    painter.fillRect(rect(), *background_);
    const QRectF square(side - colorSide, side - colorSide, colorSide, colorSide);
    painter.fillRect(square, color_);
    painter.setPen(QPen(colors().background, 1));
    painter.drawRect(square.adjusted(0.5, 0.5, -0.5, -0.5));
}

// MARK: - Colour list

PaletteColorList::PaletteColorList(const ViewEnvironment& environment, std::shared_ptr<LensStore> store, QWidget* parent)
    : EnvironmentView(environment, parent), store_(std::move(store))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidgetResizable(true);
    // The panel is as narrow as its swatch: the wheel scrolls, no bar takes room from the colours.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the viewport left unfilled, the panel background shows behind the rows.
    scroll_->viewport()->setAutoFillBackground(false);
    content_ = new QWidget;
    content_->setAutoFillBackground(false);
    rowsLayout_ = new QVBoxLayout(content_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    // This stretch stays last, because showPalette inserts row i at index i, before it. A short
    // palette therefore packs to the top.
    rowsLayout_->addStretch();
    scroll_->setWidget(content_);
    layout->addWidget(scroll_);
    // In the theme's scheme from the start, not only after the first change of the environment.
    scroll_->setPalette(colorSchemePalette(colors()));
}

QWidget* PaletteColorList::row(int index) const
{
    // An index outside 0 to rowCount() - 1 gives nullptr, not a crash.
    return index >= 0 && index < rowCount() ? rows_[static_cast<std::size_t>(index)] : nullptr;
}

bool PaletteColorList::isRowSelected(int index) const
{
    // The cast holds because rows_ only ever receives ColorRow widgets made in showPalette.
    const auto* shown = static_cast<const ColorRow*>(row(index));
    return shown && shown->selected;
}

void PaletteColorList::showPalette(const std::shared_ptr<ColorPalette>& palette)
{
    // A null palette shows as an empty list.
    const std::vector<Color> colors = palette ? palette->colors.get() : std::vector<Color>{};
    // Rows are rebuilt only for another palette or a changed colour list. Otherwise only the
    // selection marks are refreshed. An expired palette_ locks to null.
    if (palette != palette_.lock() || colors != shown_) {
        // The shift anchor is an index into the old palette's colours, so another palette drops
        // it.
        if (palette != palette_.lock())
            anchor_.reset();
        palette_ = palette;
        shown_ = colors;
        // Deleting a widget also takes it out of rowsLayout_.
        for (QWidget* old : rows_)
            delete old;
        rows_.clear();
        for (std::size_t i = 0; i < colors.size(); ++i) {
            const Color color = colors[i];
            // Row i always stands for shown_[i]. The index stays valid because the next rebuild
            // deletes the row along with its callback.
            auto* shown = new ColorRow(environment(), color.qColor(), [this, i](Qt::KeyboardModifiers modifiers) {
                clickRow(static_cast<int>(i), modifiers);
            });
            // The tooltip holds only a weak pointer to the store. Once the store is gone, the
            // tooltip returns nullptr and shows nothing.
            const std::weak_ptr<LensStore> store = store_;
            new TooltipModifier(
                shown,
                [store, color]() -> QWidget* {
                    const auto lens = store.lock();
                    return lens ? new TooltipContent(ViewEnvironment{&Theme::shared(), true, true}, *lens, color) : nullptr;
                },
                Theme::shared());
            rowsLayout_->insertWidget(static_cast<int>(i), shown);
            rows_.push_back(shown);
        }
    }
    // This runs even when the rows were kept, because selectedColors may have changed on its own.
    markSelection();
}

void PaletteColorList::clickRow(int index, Qt::KeyboardModifiers modifiers)
{
    const auto palette = palette_.lock();
    // A click is dropped when the palette has gone or the index is outside the shown colours.
    if (!palette || index < 0 || index >= static_cast<int>(shown_.size()))
        return;
    const Color& clicked = shown_[static_cast<std::size_t>(index)];
    std::vector<Color> selection = palette->selectedColors.get();
    // The selection holds colours, not indices. A colour that appears twice in a palette is
    // selected twice over, and has() keeps a range from adding duplicates.
    const auto has = [&](const Color& color) { return std::find(selection.begin(), selection.end(), color) != selection.end(); };
    // Shift with an anchor replaces the selection with the inclusive range, and the anchor stays
    // put. With anchor 2, a click on 5 selects rows 2 to 5, and a later Shift-click on 0 selects
    // rows 0 to 2. Without an anchor, Shift falls through to the other cases.
    if (modifiers & Qt::ShiftModifier && anchor_) {
        selection.clear();
        const int from = std::min(*anchor_, index);
        const int to = std::max(*anchor_, index);
        for (int i = from; i <= to; ++i) {
            if (!has(shown_[static_cast<std::size_t>(i)]))
                selection.push_back(shown_[static_cast<std::size_t>(i)]);
        }
    } else if (modifiers & Qt::ControlModifier) {
        // Ctrl toggles the clicked colour, removing every equal entry or appending it, and moves
        // the anchor.
        if (has(clicked))
            selection.erase(std::remove(selection.begin(), selection.end(), clicked), selection.end());
        else
            selection.push_back(clicked);
        anchor_ = index;
    } else {
        selection = {clicked};
        anchor_ = index;
    }
    // Assigning the palette's property notifies its subscribers. markSelection then updates the
    // rows at once instead of waiting for the store's refresh.
    palette->selectedColors = selection;
    markSelection();
}

void PaletteColorList::markSelection()
{
    const auto palette = palette_.lock();
    const std::vector<Color> selection = palette ? palette->selectedColors.get() : std::vector<Color>{};
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        auto* shown = static_cast<ColorRow*>(rows_[i]);
        // Row i and shown_[i] line up because both were filled in the same loop.
        const bool selected = std::find(selection.begin(), selection.end(), shown_[i]) != selection.end();
        if (shown->selected != selected) {
            shown->selected = selected;
            shown->update();
        }
    }
}

void PaletteColorList::environmentDidChange()
{
    // The scroll area takes the new scheme before the base class handles the change.
    scroll_->setPalette(colorSchemePalette(colors()));
    EnvironmentView::environmentDidChange();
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
    store_->watchCaptures(captureRepeats_);
    // A Lens that opens without becoming active sees no change of its environment for a while.
    setPalette(colorSchemePalette(colors()));
    // This first refresh makes the children show the store's state before any announcement
    // arrives.
    refresh();
}

void ColorPaletteView::refresh()
{
    const LensStore& store = *store_;
    // The store's active state is mirrored into the environment, and setEnvironment runs only when
    // the two differ.
    if (store.isActive.get() != environment().isWindowActive)
        setEnvironment(environment().windowActive(store.isActive.get()));
    // The contrast background is passed only while the contrast checker is on. The spinner follows
    // the auto-palette progress.
    currentColor_->setColors(store.color().get(),
                        store.hasContrastChecker.get() ? std::optional<Color>(store.backgroundColor.get()) : std::nullopt,
                        store.isAutoPaletteInProgress.get());
    const auto& list = store.palettes.get();
    const int selected = store.selectedPalette.get();
    // A selected index out of range, such as -1 or the palette count, shows an empty list.
    colorList_->showPalette(selected >= 0 && selected < static_cast<int>(list.size())
                                ? list[static_cast<std::size_t>(selected)]
                                : nullptr);
}

void ColorPaletteView::environmentDidChange()
{
    setPalette(colorSchemePalette(colors()));
    EnvironmentView::environmentDidChange();
}

void ColorPaletteView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), panelBackground(colors()));
}

} // namespace solvandra
