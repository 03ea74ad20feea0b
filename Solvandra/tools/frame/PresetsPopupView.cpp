/*
 * Builds the presets popup from top to bottom: a custom section with a heading, the create button,
 * and then either the empty text or a row of cards in a sideways scroll view, followed by a
 * divider and the built-in groups. The custom section follows the store's customPresets. Each
 * delivered list rebuilds the card row on a later event-loop pass and then resizes the enclosing
 * window to fit. Built-in presets become PresetButtons that call the store's apply.
 */
#include "tools/frame/PresetsPopupView.h"

#include "common/BoxLayouts.h"
#include "common/ColorScheme.h"
#include "common/Divider.h"
#include "common/Theme.h"
#include "common/ToolTip.h"
#include "tools/frame/CustomPresetCardView.h"
#include "tools/frame/FrameStore.h"
#include "tools/frame/PresetButton.h"
#include "common/ThemedText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace solvandra {

namespace {

// Margin, in points, on all four sides of the popup.
constexpr int padding = 12;

} // namespace

PresetsPopupView::PresetsPopupView(const ViewEnvironment& environment, FrameStore& store,
                                   std::function<void()> onCreatePreset, QWidget* parent)
    : EnvironmentView(environment, parent),
      store_(store),
      onCreatePreset_(std::move(onCreatePreset)),
      createButton_(new QPushButton("Create Preset...")),
      emptyText_(new ThemedText(environment, "No custom presets", ThemedText::Font::caption1, false,
                                ThemedText::inactiveTextColor)),
      cards_(new QScrollArea)
{
    auto* layout = column(this, 6);
    layout->setContentsMargins(padding, padding, padding, padding);

    // The custom presets.
    auto* custom = new QWidget;
    auto* customLayout = column(custom, 0);
    auto* heading =
        new ThemedText(environment, "Custom Presets", ThemedText::Font::caption1, true, ThemedText::primaryColor);
    customLayout->addWidget(heading);
    customLayout->addSpacing(spacing);
    // With no auto-default and no focus, the button never becomes a default button and takes no
    // keyboard focus when clicked.
    createButton_->setAutoDefault(false);
    createButton_->setFocusPolicy(Qt::NoFocus);
    // The connection ends with the popup, and an empty callback is skipped.
    QObject::connect(createButton_, &QPushButton::clicked, this, [this] {
        if (onCreatePreset_)
            onCreatePreset_();
    });
    new TooltipModifier(createButton_, "Save current configuration as a preset", *environment.theme);
    customLayout->addWidget(createButton_, 0, Qt::AlignLeft);
    // 8 points above the empty text or the cards.
    customLayout->addSpacing(spacing);
    customLayout->addWidget(emptyText_);
    cards_->setFrameShape(QFrame::NoFrame);
    // Scrolling is sideways only. With widgetResizable off, the card row keeps its own size
    // instead of being stretched to the viewport.
    cards_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    cards_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cards_->setWidgetResizable(false);
    cards_->viewport()->setAutoFillBackground(false);
    // Together with the viewport's fill turned off, this lets the popup's rounded background show
    // behind the cards.
    cards_->setStyleSheet("QScrollArea { background: transparent; }");
    customLayout->addWidget(cards_);
    layout->addWidget(custom);

    layout->addWidget(new Divider(environment));

    // The built-in groups, 8 points apart.
    const auto& groups = FramePreset::builtInGroups();
    // Spacing goes only between groups; three groups get two gaps.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        layout->addWidget(presetView(groups[i]));
        if (i + 1 < groups.size())
            layout->addSpacing(spacing);
    }

    // A list arrives before the store holds it; the cards are rebuilt from it on the next pass,
    // as a card's own delete control may be what changed it.
    subscriptions_.push_back(store_.customPresets.sink([this](const std::vector<CustomPreset>& presets) {
        // The lambda keeps its own copy of the list, because the delivered reference need not live
        // until the queued call.
        QMetaObject::invokeMethod(
            this, [this, presets] { showCards(presets); }, Qt::QueuedConnection);
    }));
    // The first build runs at once from the store's current value.
    showCards(store_.customPresets.get());
    // Applies the palette and the button font once at start.
    environmentDidChange();
}

// Recursive. A group becomes its grey heading over a left-aligned row of its items, each built
// through this method again, so groups may nest. Any other preset becomes a button. presetButtons_
// is therefore filled depth first, in the groups' order.
QWidget* PresetsPopupView::presetView(const FramePreset& preset)
{
    const ViewEnvironment environment = this->environment();
    if (const auto* group = std::get_if<FramePreset::Group>(&preset.kind)) {
        auto* view = new QWidget;
        auto* layout = column(view, 0);
        layout->addWidget(
            new ThemedText(environment, group->name, ThemedText::Font::caption1, true, ThemedText::inactiveTextColor));
        layout->addSpacing(spacing);
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(4);
        rowLayout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        for (const FramePreset& item : group->items)
            rowLayout->addWidget(presetView(item), 0, Qt::AlignVCenter);
        layout->addWidget(row);
        return view;
    }
    auto* label = new ThemedText(environment, preset.title(), ThemedText::Font::caption2, false, ThemedText::textColor);
    // The lambda holds its own copy of the preset; clicking applies it through the store.
    auto* button = new PresetButton(environment, label, [this, preset] { store_.apply(preset); });
    presetButtons_.push_back(button);
    return button;
}

void PresetsPopupView::showCards(const std::vector<CustomPreset>& presets)
{
    // takeWidget detaches the old row, so setWidget below won't delete it while a card's control
    // may still be on the stack; deleteLater frees it afterwards.
    if (cardRow_) {
        cards_->takeWidget();
        cardRow_->hide();
        cardRow_->deleteLater();
        cardRow_ = nullptr;
    }
    // Exactly one of the two is visible: the empty text for an empty list, otherwise the scroll
    // view.
    emptyText_->setVisible(presets.empty());
    cards_->setVisible(!presets.empty());
    if (!presets.empty()) {
        cardRow_ = new QWidget;
        auto* row = new QHBoxLayout(cardRow_);
        // 8 points above the row (the spacing before it) and 8 below.
        row->setContentsMargins(0, 0, 0, spacing);
        row->setSpacing(spacing);
        for (const CustomPreset& preset : presets)
            row->addWidget(new CustomPresetCardView(environment(), preset, store_), 0, Qt::AlignBottom);
        // Since the scroll view does not resize its widget, the row must have its final size
        // before it is set.
        cardRow_->adjustSize();
        cards_->setWidget(cardRow_);
        // The scroll view fills its content's background; the popup's own shows through instead.
        cardRow_->setAutoFillBackground(false);
        // At most 450 points wide; beyond that the cards scroll sideways.
        const QSize content = cardRow_->sizeHint();
        // Example: a 600-point row gives a 450-point view, plus the scroll bar's height so the bar
        // does not cover the cards. A 300-point row gives a 300-point view with no bar added.
        const bool scrolls = content.width() > maximumCardsWidth;
        const int bar = scrolls ? cards_->horizontalScrollBar()->sizeHint().height() : 0;
        cards_->setFixedSize(std::min(content.width(), maximumCardsWidth), content.height() + bar);
    }
    updateGeometry();
    // When the popup sits inside another window, that window is resized to fit; otherwise the
    // popup resizes itself.
    if (QWidget* top = window(); top && top != this)
        top->adjustSize();
    else
        adjustSize();
}

// Returns the row's direct children that are cards, in child order, skipping the layout. The
// result is empty while no row exists, including right after a rebuild to an empty list.
std::vector<CustomPresetCardView*> PresetsPopupView::cards() const
{
    std::vector<CustomPresetCardView*> result;
    if (!cardRow_)
        return result;
    for (QObject* child : cardRow_->children()) {
        if (auto* card = dynamic_cast<CustomPresetCardView*>(child))
            result.push_back(card);
    }
    return result;
}

void PresetsPopupView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(panelBackground(colors()));
    // A rounded panel with no outline.
    painter.drawRoundedRect(rect(), Theme::cornerRadius, Theme::cornerRadius);
}

void PresetsPopupView::environmentDidChange()
{
    // The push button and the scroll bar follow the theme's light or dark scheme.
    setPalette(colorSchemePalette(colors()));
    createButton_->setFont(fonts().caption2Font);
    // The base class is called last, after the palette and font are set.
    EnvironmentView::environmentDidChange();
}

} // namespace solvandra
