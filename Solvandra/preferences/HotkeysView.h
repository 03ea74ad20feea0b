#pragma once

#include "SolvandraTool/ToolType.h"
#include "common/EnvironmentView.h"
#include "base/Cancellable.h"

#include <map>
#include <optional>

class QLabel;

namespace solvandra {

class HotKeyRecorder;
class MaxLabelWidth;

// The Hotkeys tab: one row per tool with its title, its icon and the recorder of its global hot
// key. The recorder stores and applies a new key itself; the tab keeps only the width that lines
// the titles up at their trailing edge.
class HotkeysView : public EnvironmentView {
public:
    static constexpr int descriptionWidth = 300;
    static constexpr int recorderWidth = 180;
    static inline const QString descriptionText =
        QStringLiteral("Specify global shortcuts for launching tools from anywhere on your desktop.");

    explicit HotkeysView(const ViewEnvironment& environment, QWidget* parent = nullptr);

    QLabel* title(ToolType type) const { return rows_.at(type).title; }
    HotKeyRecorder* recorder(ToolType type) const { return rows_.at(type).recorder; }
    // The width of the widest title once the titles were measured.
    std::optional<double> labelWidth() const { return labelWidth_; }

private:
    struct Row {
        QLabel* title = nullptr;
        QWidget* titleFrame = nullptr;
        HotKeyRecorder* recorder = nullptr;
    };

    std::map<ToolType, Row> rows_;
    std::optional<double> labelWidth_;
    MaxLabelWidth* measurement_;
    Cancellable widthObservation_;
};

} // namespace solvandra
