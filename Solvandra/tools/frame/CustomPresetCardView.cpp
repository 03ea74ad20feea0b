/*
 * Builds one saved preset's card. A column of name, mode title and description sits inside a
 * PresetButton that applies the preset through the store. A hidden DeleteButton removes the preset
 * from the store's list by its id. Hover events show and raise the delete control, and each resize
 * places it back in the corner.
 */
#include "tools/frame/CustomPresetCardView.h"

#include "common/DeleteButton.h"
#include "tools/frame/FrameStore.h"
#include "tools/frame/PresetButton.h"
#include "common/ThemedText.h"

#include <QVBoxLayout>

#include <algorithm>

namespace solvandra {

namespace {

// A group's description is a column of its items' descriptions, two points apart.
QWidget* description(const ViewEnvironment& environment, const FramePreset& preset)
{
    // Recurses into groups, so a nested group becomes a nested column; any other kind of preset
    // gives one caption in the inactive colour.
    if (const auto* group = std::get_if<FramePreset::Group>(&preset.kind)) {
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        for (const FramePreset& item : group->items)
            layout->addWidget(description(environment, item), 0, Qt::AlignLeft);
        return column;
    }
    return new ThemedText(environment, preset.title(), ThemedText::Font::caption1, false,
                          ThemedText::inactiveTextColor);
}

} // namespace

CustomPresetCardView::CustomPresetCardView(const ViewEnvironment& environment, CustomPreset preset, FrameStore& store,
                                           QWidget* parent)
    : EnvironmentView(environment, parent), preset_(std::move(preset)), store_(store)
{
    auto* label = new QWidget;
    auto* column = new QVBoxLayout(label);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* name = new ThemedText(environment, preset_.name, ThemedText::Font::caption1, true, ThemedText::textColor);
    // The name may take the card's full width less the button's leading and trailing padding.
    name->setMaximumTextWidth(maximumWidth - PresetButton::leadingPadding - PresetButton::trailingPadding);
    column->addWidget(name, 0, Qt::AlignLeft);
    column->addWidget(new ThemedText(environment, title(preset_.mode), ThemedText::Font::caption1, false,
                                     ThemedText::inactiveTextColor),
                      0, Qt::AlignLeft);
    column->addWidget(description(environment, preset_.value), 0, Qt::AlignLeft);

    // The card applies a copy of the preset: the card may go while the store applies it.
    button_ = new PresetButton(environment, label, [this] {
        const FramePreset value = preset_.value;
        store_.apply(value);
    });
    button_->setMaximumWidth(maximumWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button_);

    delete_ = new DeleteButton(
        environment,
        [this] {
            // Matching by id rather than by position removes exactly this preset even if the list
            // changed after the card was built; an id no longer in the list erases nothing.
            const QUuid id = preset_.id;
            store_.customPresets.modify([id](std::vector<CustomPreset>& list) {
                std::erase_if(list, [id](const CustomPreset& each) { return each.id == id; });
            });
        },
        this);
    // The delete control is sized to its hint once here, and placeDeleteButton relies on that
    // width.
    delete_->resize(delete_->sizeHint());
    delete_->hide();
}

QStringList CustomPresetCardView::descriptionLines(const FramePreset& preset)
{
    // Flattens groups recursively: a group holding one title and a group of two titles gives three
    // lines, and an empty group gives none.
    if (const auto* group = std::get_if<FramePreset::Group>(&preset.kind)) {
        QStringList lines;
        for (const FramePreset& item : group->items)
            lines += descriptionLines(item);
        return lines;
    }
    return {preset.title()};
}

void CustomPresetCardView::enterEvent(QEnterEvent* event)
{
    isHovering_ = true;
    delete_->show();
    // Raising keeps the control above the preset button, which the layout stretches over the same
    // area.
    delete_->raise();
    EnvironmentView::enterEvent(event);
}

void CustomPresetCardView::leaveEvent(QEvent* event)
{
    isHovering_ = false;
    delete_->hide();
    EnvironmentView::leaveEvent(event);
}

void CustomPresetCardView::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first, so width() already reports the new width when the control is
    // placed.
    EnvironmentView::resizeEvent(event);
    placeDeleteButton();
}

void CustomPresetCardView::placeDeleteButton()
{
    // The top right corner, 4 points in from the right and 2 down.
    delete_->move(width() - delete_->width() - 4, 2);
}

} // namespace solvandra
