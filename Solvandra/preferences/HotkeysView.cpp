/*
 * Builds the Hotkeys tab: a description, then one row per tool type in allCases order, each with a
 * title frame, the tool's icon tinted in the theme's icon colour and a fixed-width recorder named
 * by hotkeyName. Every title is handed to the MaxLabelWidth measurer. The constructor then
 * subscribes to the measurer's width, keeps it in labelWidth_ and gives every title frame at least
 * that width, so the titles, right-aligned in their frames, end at the same edge.
 * widthObservation_ holds that subscription.
 */
#include "preferences/HotkeysView.h"

#include "SolvandraTool/ToolMetadata.h"
#include "SolvandraTool/ToolHotKeys.h"
#include "common/MaxLabelWidth.h"
#include "common/TemplateImageView.h"
#include "common/Theme.h"
#include "keyboard/HotKeyRecorder.h"
#include "preferences/HelpDescriptionModifier.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace solvandra {

HotkeysView::HotkeysView(const ViewEnvironment& environment, QWidget* parent)
    : EnvironmentView(environment, parent), measurement_(new MaxLabelWidth(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    // The description keeps full contrast (false), unlike the explanations made by
    // HelpDescriptionModifier, and wraps at descriptionWidth.
    layout->addWidget(new CaptionText(this->environment(), descriptionText, descriptionWidth, false));

    for (auto type : allCases<ToolType>()) {
        const ToolMetadata& tool = ToolMetadata::of(type);
        auto* rowView = new QWidget(this);
        auto* row = new QHBoxLayout(rowView);
        row->setContentsMargins(0, 0, 0, 0);
        row->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);

        // The title at its own size, right-aligned in a frame as wide as the widest title.
        auto* frame = new QWidget(rowView);
        auto* frameLayout = new QHBoxLayout(frame);
        frameLayout->setContentsMargins(0, 0, 0, 0);
        auto* title = new QLabel(tool.title, frame);
        title->setTextFormat(Qt::PlainText);
        title->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        frameLayout->addWidget(title, 0, Qt::AlignTrailing | Qt::AlignVCenter);
        // Only titles registered here count toward the widest width.
        measurement_->measure(title);
        row->addWidget(frame);

        row->addWidget(new TemplateImageView(this->environment(), tool.icon,
                                             [](const ViewEnvironment& e) { return e.theme->color()->icon; }));
        auto* recorder = new HotKeyRecorder(hotkeyName(type), {}, rowView);
        recorder->setFixedWidth(recorderWidth);
        row->addWidget(recorder);
        layout->addWidget(rowView);
        // Every row is stored before the subscription below is made, so each width it reports
        // reaches all title frames.
        rows_[type] = {title, frame, recorder};
    }

    widthObservation_ = measurement_->width().publisher().sink([this](const double& width) {
        if (width <= 0)
            return; // not measured yet: the titles keep their own widths
        // The frames take the width rounded up: a widest title of 87.3 gives frames of at least
        // 88, so no title is cut by rounding down.
        MaxLabelWidth::update(
            Binding<std::optional<double>>{[this] { return labelWidth_; },
                                           [this](const std::optional<double>& value) { labelWidth_ = value; },
                                           {}},
            width);
        // A minimum, not a fixed width: a title measured later may still be wider.
        for (const auto& [type, row] : rows_)
            row.titleFrame->setMinimumWidth(static_cast<int>(std::ceil(width)));
    });
}

} // namespace solvandra
