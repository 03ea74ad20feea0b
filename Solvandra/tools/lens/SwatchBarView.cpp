/*
 * Shows one palette slot of the store: a strip of the palette's colours, a highlight when it is
 * the selected palette, and a row of buttons. An existing palette gets clear, optional delete,
 * preview and export buttons over the strip's end, shown while hovered; an empty slot always shows
 * add and import. refresh takes a State snapshot from the store and rebuilds the buttons only when
 * it differs from the last one built, while hover only toggles the row. Each button announces a
 * change on the store before making it, and that announcement schedules the bar's next refresh.
 */
#include "tools/lens/SwatchBarView.h"

#include "tools/lens/palettes/ColorPalette.h"
#include "tools/lens/palettes/PaletteSerializer.h"
#include "common/ImageButton.h"
#include "common/Notifier.h"
#include "common/Theme.h"
#include "common/ToolTip.h"
#include "platform/FilePanels.h"
#include "tools/lens/LensStore.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace solvandra {

namespace {

// The row behind the buttons: the theme's background, rounded.
class ButtonRow final : public EnvironmentView {
public:
    explicit ButtonRow(const ViewEnvironment& environment, QWidget* parent) : EnvironmentView(environment, parent) {}
    // Set off for an empty slot: the row then paints nothing and only its buttons show.
    bool roundedBackground = true;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!roundedBackground)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(panelBackground(colors()));
        painter.drawRoundedRect(QRectF(rect()), Theme::cornerRadius, Theme::cornerRadius);
    }
};

} // namespace

SwatchBarView::SwatchBarView(const ViewEnvironment& environment, std::shared_ptr<LensStore> store, int paletteIndex,
                             bool canDelete, QWidget* parent)
    : EnvironmentView(environment, parent), store_(std::move(store)), index_(paletteIndex), canDelete_(canDelete)
{
    // The height is fixed at the strip's height plus its padding; the width stretches with the
    // layout.
    setFixedHeight(barHeight + padding.top() + padding.bottom());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(120);
    // The store announces a change before making it: look on the next pass.
    storeSubscription_ = store_->objectWillChange.sink([this](const Void&) { nextPassRefresh_.schedule(); });
    refresh();
}

std::shared_ptr<ColorPalette> SwatchBarView::palette() const
{
    const auto& list = store_->palettes.get();
    // A negative index or one past the end means the slot has no palette.
    if (index_ < 0 || index_ >= static_cast<int>(list.size()))
        return nullptr;
    return list[static_cast<std::size_t>(index_)];
}

bool SwatchBarView::paletteExists() const { return palette() != nullptr; }

bool SwatchBarView::isSelected() const { return store_->selectedPalette.get() == index_; }

SwatchBarView::State SwatchBarView::currentState() const
{
    const auto shown = palette();
    State state;
    state.exists = shown != nullptr;
    state.hasColors = shown && !shown->colors->empty();
    // A slot is usable when it holds a palette or is the one just past the last. Example: with 3
    // palettes, index 3 is usable and index 4 is not, so its add and import stay disabled.
    state.slotUsable = static_cast<int>(store_->palettes->size()) >= index_;
    state.active = store_->isActive.get();
    return state;
}

void SwatchBarView::refresh()
{
    const State state = currentState();
    if (built_ != state) {
        // The active state is applied before rebuilding, so the new row and buttons are made from
        // the updated environment.
        if (environment().isWindowActive != state.active)
            setEnvironment(environment().windowActive(state.active));
        rebuildButtons(state);
    }
    // Hover is not part of State: it only shows or hides the row and never forces a rebuild.
    if (row_)
        row_->setVisible(!state.exists || isHovering_);
    update();
}

void SwatchBarView::rebuildButtons(const State& state)
{
    built_ = state;
    // Deleting the old row also destroys its child buttons, so their pointers are cleared with it.
    delete row_;
    buttons_.clear();
    auto* row = new ButtonRow(environment(), this);
    row->roundedBackground = state.exists;
    auto* layout = new QHBoxLayout(row);
    layout->setSpacing(buttonSpacing);
    const int inset = state.exists ? buttonRowPadding : 0;
    layout->setContentsMargins(inset, inset, inset, inset);
    // The row keeps its size hint, which placeButtonRow reads.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const auto add = [&](const QString& image, const QString& text, bool disabled, void (SwatchBarView::*action)()) {
        // Each button calls its action through a member pointer on this bar. buttons_ keeps the
        // buttons in the order added, paired with their tooltip text, which buttonTexts and button
        // use.
        auto* button = new ImageButton(row->environment(), image, [this, action] { (this->*action)(); });
        button->setViewDisabled(disabled);
        new TooltipModifier(button, text, Theme::shared());
        layout->addWidget(button, 0, Qt::AlignVCenter);
        buttons_.emplace_back(text, button);
    };
    if (state.exists) {
        add("delete", clearText, !state.hasColors, &SwatchBarView::clearPalette);
        if (canDelete_)
            add("minus", deleteText, false, &SwatchBarView::deletePalette);
        add("preview-html", previewText, !state.hasColors, &SwatchBarView::previewPalette);
        add("export-json", exportText, !state.hasColors, &SwatchBarView::exportPalette);
    } else {
        add("plus", addText, !state.slotUsable, &SwatchBarView::addPalette);
        add("import-json", importText, !state.slotUsable, &SwatchBarView::importPalette);
    }
    row_ = row;
    row_->adjustSize();
    placeButtonRow();
}

void SwatchBarView::placeButtonRow()
{
    if (!row_)
        return;
    const QRect inner = rect().marginsRemoved(padding);
    const QSize size = row_->sizeHint();
    const int y = inner.top() + (inner.height() - size.height()) / 2;
    // Over the strip at its trailing end, or centred in an empty slot.
    const int x =
        built_ && built_->exists ? inner.right() + 1 - size.width() : inner.left() + (inner.width() - size.width()) / 2;
    row_->setGeometry(QRect(QPoint(x, y), size));
}

std::vector<QString> SwatchBarView::buttonTexts() const
{
    std::vector<QString> texts;
    for (const auto& [text, button] : buttons_)
        texts.push_back(text);
    return texts;
}

ImageButton* SwatchBarView::button(const QString& text) const
{
    for (const auto& [name, button] : buttons_) {
        if (name == text)
            return button;
    }
    return nullptr;
}

void SwatchBarView::resizeEvent(QResizeEvent* event)
{
    EnvironmentView::resizeEvent(event);
    placeButtonRow();
}

void SwatchBarView::enterEvent(QEnterEvent* event)
{
    EnvironmentView::enterEvent(event);
    isHovering_ = true;
    refresh();
}

void SwatchBarView::leaveEvent(QEvent* event)
{
    EnvironmentView::leaveEvent(event);
    isHovering_ = false;
    // Leaving drops a pending press, so a release after the pointer has left does not count as a
    // tap.
    pressed_ = false;
    refresh();
}

void SwatchBarView::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    // Only a left press is accepted, which keeps the release coming here; other buttons go to the
    // parent.
    event->setAccepted(pressed_);
}

void SwatchBarView::mouseReleaseEvent(QMouseEvent* event)
{
    const bool tapped = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (tapped)
        select();
}

void SwatchBarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The primary fill shows through the padding as a frame around the strip.
    if (isSelected() && paletteExists()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors().primary);
        painter.drawRoundedRect(QRectF(rect()), Theme::cornerRadius, Theme::cornerRadius);
    }
    // Antialiasing is off so the integer stripes land on whole pixels without blended edges.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect inner = rect().marginsRemoved(padding);
    painter.fillRect(inner, panelBackground(colors()));
    if (const auto shown = palette()) {
        const auto& list = shown->colors.get();
        const std::size_t columns = std::size_t(std::max(inner.width(), 0));
        if (list.size() > columns) {
            // Stripes narrower than a point: each column shows the stripe at its middle, so a long
            // palette costs one rectangle per column rather than one per colour.
            for (std::size_t x = 0; x < columns; ++x) {
                // Example: 400 colours in 200 columns pick index 2x + 1 for column x. The min
                // keeps rounding from running past the last colour.
                const auto i =
                    std::min(list.size() - 1, std::size_t((double(x) + 0.5) * double(list.size()) / double(columns)));
                painter.fillRect(QRect(inner.left() + int(x), inner.top(), 1, inner.height()), list[i].qColor());
            }
        } else {
            // When there are no more colours than points, the stripes share the width, and
            // rounding both edges makes them tile with no gaps. Example: width 100 and 3 colours
            // give edges 0, 33, 67 and 100. The max avoids a division by zero for an empty
            // palette.
            const double step = double(inner.width()) / double(std::max<std::size_t>(list.size(), 1));
            for (std::size_t i = 0; i < list.size(); ++i) {
                const int left = inner.left() + int(std::lround(double(i) * step));
                const int right = inner.left() + int(std::lround(double(i + 1) * step));
                painter.fillRect(QRect(left, inner.top(), right - left, inner.height()), list[i].qColor());
            }
        }
    }
    painter.setPen(QPen(colors().icon, 1));
    painter.setBrush(Qt::NoBrush);
    // The outline is inset half a point so its 1-point line falls inside the strip on whole
    // pixels.
    painter.drawRect(QRectF(inner).adjusted(0.5, 0.5, -0.5, -0.5));
}

// MARK: - Actions

void SwatchBarView::select()
{
    // An empty slot cannot become the selected palette.
    if (paletteExists())
        store_->selectedPalette = index_;
}

void SwatchBarView::clearPalette()
{
    // The change is announced first, as this bar's subscription expects, and made after.
    store_->objectWillChange.send(Void{});
    store_->clearPalette(index_);
}

void SwatchBarView::deletePalette()
{
    store_->objectWillChange.send(Void{});
    store_->deletePalette(index_);
}

void SwatchBarView::addPalette()
{
    store_->objectWillChange.send(Void{});
    store_->addPalette();
}

void SwatchBarView::previewPalette()
{
    const auto shown = palette();
    if (!shown)
        return;
    // The sheet of a long palette takes a while to make: the application goes on meanwhile.
    PaletteSerializer::shared().previewInBackground(
        *shown, [](std::optional<PaletteSerializer::Error> error, const QString& reason) {
            // Only a failure is reported, as a warning notice carrying its reason.
            if (error)
                Notifier::shared().show(
                    5, Notifier::iconNotice("warning", Notifier::labelledValue(previewFailedText, reason)));
        });
}

QWidget* SwatchBarView::lensWindow() const
{
    const auto window = store_->window.lock();
    // Returns null when the store's window is gone or is not a widget.
    return window ? dynamic_cast<QWidget*>(window.get()) : nullptr;
}

void SwatchBarView::dismissPopover()
{
    QWidget* top = window();
    // Closes the popup holding this bar, if there is one, before a file panel opens.
    if (top != this && top->windowType() == Qt::Popup)
        top->close();
}

void SwatchBarView::exportPalette()
{
    const auto shown = palette();
    // The colours are copied now, and the callback captures them with a weak store instead of
    // this, so it does not depend on the bar when the panel returns. Nothing happens if the store
    // is gone by then.
    const std::vector<Color> colors = shown ? shown->colors.get() : std::vector<Color>{};
    QWidget* lens = lensWindow();
    // Without the lens window there is nothing to attach the panel to.
    if (!lens)
        return;
    const std::weak_ptr<LensStore> store = store_;
    dismissPopover();
    FilePanels::showSavePanel("colors", {"json"}, lens, [store, colors](const std::optional<QString>& path) {
        if (const auto lensStore = store.lock())
            lensStore->exportPalette(path, colors);
    });
}

void SwatchBarView::importPalette()
{
    QWidget* lens = lensWindow();
    if (!lens)
        return;
    const std::weak_ptr<LensStore> store = store_;
    dismissPopover();
    FilePanels::showOpenPanel({"json"}, lens, [store](const QString& path) {
        if (const auto lensStore = store.lock())
            lensStore->importPalette(path);
    });
}

} // namespace solvandra
