#pragma once

#include "common/EnvironmentView.h"
#include "preferences/WhatsNew.h"

#include <vector>

class QScrollArea;

namespace solvandra {

// The What's New tab: the release notes, version by version, in a vertical scroll area that takes
// the height it is given. Each version has a heading (starred for the running version), a
// divider, then per category its bold name and its notes, each behind a bullet in the primary
// colour and wrapped at 550 points.
class WhatsNewView : public EnvironmentView {
public:
    static constexpr int padding = 20;
    static constexpr int noteWidth = 550;
    static constexpr int bulletDiameter = 6;

    // Shows the bundle's release notes.
    explicit WhatsNewView(const ViewEnvironment& environment);
    WhatsNewView(const ViewEnvironment& environment, const std::vector<VersionDetail>& versions,
                 QWidget* parent = nullptr);

    QScrollArea* scrollArea() const { return scroll_; }
    // The heading of each version, as read on screen ("🌟 New in 2.1 🌟" for the running one).
    QStringList headings() const;
    // The views of the notes, in order: a bullet and the note's wrapped text each.
    const std::vector<QWidget*>& noteRows() const { return notes_; }

protected:
    void environmentDidChange() override;

private:
    QScrollArea* scroll_;
    std::vector<QWidget*> headings_;
    std::vector<QWidget*> notes_;
};

} // namespace solvandra
