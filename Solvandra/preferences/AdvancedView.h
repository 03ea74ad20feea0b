#pragma once

#include "common/EnvironmentView.h"
#include "base/Cancellable.h"

#include <QString>

#include <vector>

class QCheckBox;

namespace solvandra {

class ButtonContainer;
class CaptionText;
class PreferencesStore;
class TemplateImageView;
class ToolBoxStore;

// One switch of the Advanced tab with its explanation below it.
class ToggleSetting : public EnvironmentView {
public:
    ToggleSetting(const ViewEnvironment& environment, const QString& title, const QString& description,
                  QWidget* parent = nullptr);

    QCheckBox* toggle() const { return toggle_; }
    CaptionText* description() const { return description_; }

private:
    QCheckBox* toggle_;
    CaptionText* description_;
};

// The Advanced tab: the status item, the taskbar entry, the notices and bringing the application
// to the front, each written to the store at once; and the reset of the whole application to its
// defaults, which asks before it erases anything.
class AdvancedView : public EnvironmentView {
public:
    static constexpr int warningWidth = 300;
    static QString dockDescription();
    static QString bringToFrontDescription();
    // "This will reset <name> and all the tools to their default settings."
    static QString resetWarning();
    static inline const QString resetButtonTitle = QStringLiteral("Reset");
    static inline const QString cancelButtonTitle = QStringLiteral("Cancel");

    AdvancedView(const ViewEnvironment& environment, PreferencesStore& store, ToolBoxStore& toolBox,
                 QWidget* parent = nullptr);

    QCheckBox* showInMenubar() const { return menubar_; }
    QCheckBox* showInDock() const { return dock_->toggle(); }
    QCheckBox* showNotifications() const { return notifications_->toggle(); }
    QCheckBox* bringToFront() const { return bringToFront_->toggle(); }
    ToggleSetting* dockSetting() const { return dock_; }
    ButtonContainer* resetButton() const { return resetButton_; }
    CaptionText* warningText() const { return warningText_; }
    TemplateImageView* warningIcon() const { return warningIcon_; }

    // Asks whether to reset everything; resets only when the user confirms.
    void confirmReset();

protected:
    void environmentDidChange() override;

private:
    // Shows the store's four values; "Show in Menubar" can be changed only with the Dock icon on.
    void refresh();

    PreferencesStore& store_;
    ToolBoxStore& toolBox_;
    QCheckBox* menubar_;
    ToggleSetting* dock_;
    ToggleSetting* notifications_;
    ToggleSetting* bringToFront_;
    TemplateImageView* warningIcon_ = nullptr;
    CaptionText* warningText_ = nullptr;
    ButtonContainer* resetButton_ = nullptr;
    QWidget* resetLabel_ = nullptr;
    std::vector<Cancellable> subscriptions_;
};

} // namespace solvandra
