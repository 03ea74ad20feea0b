/*
 * Builds the Advanced tab: four switches bound to PreferencesStore values, and a reset area with a
 * warning row and a button. Each switch writes its value to the store as soon as it is toggled.
 * Every store change queues a refresh, which sets the switches from the store with their signals
 * blocked, so showing a value never writes it back. The reset button goes through an alert, and
 * only a confirmed answer calls resetToDefaultSettings on both stores.
 */
#include "preferences/AdvancedView.h"

#include "common/CheckBox.h"
#include "SolvandraTool/ToolBoxStore.h"
#include "preferences/PreferencesReset.h"
#include "common/BoxLayouts.h"
#include "common/ButtonContainer.h"
#include "common/Divider.h"
#include "common/PreferencesStore.h"
#include "common/TemplateImageView.h"
#include "common/Theme.h"
#include "platform/Alert.h"
#include "preferences/HelpDescriptionModifier.h"
#include "services/AppInfo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace solvandra {

namespace {

// The toggle writes the store's value at once; the store's own subscriptions do the rest.
void bind(QCheckBox* toggle, Published<bool>& value)
{
    // The lambda holds value by reference, so the store must outlive the check box. Using the
    // check box as the context ends the connection when the check box is destroyed.
    QObject::connect(toggle, &QCheckBox::toggled, toggle, [&value](bool on) { value = on; });
}

} // namespace

ToggleSetting::ToggleSetting(const ViewEnvironment& environment, const QString& title, const QString& description,
                             QWidget* parent)
    : EnvironmentView(environment, parent),
      toggle_(new CheckBox(title, this)),
      description_(HelpDescriptionModifier::make(this->environment(), description, this))
{
    // The description sits 10 points under its switch.
    auto* layout = column(this, 10);
    layout->addWidget(toggle_);
    layout->addWidget(description_);
}

QString AdvancedView::dockDescription()
{
    return QStringLiteral("By turning off, you lose the Dock Icon and the Menubar. \n"
                          "You will still have the Status Item in the Menubar. \n"
                          "Use it if you feel comfortable using Keyboard Shortcuts to invoke tools and windows.\n"
                          "\n"
                          "On the other hand, disabling allows you to use the tools on Full Screen apps.");
}

QString AdvancedView::bringToFrontDescription()
{
    return "Brings " + AppInfo::name() + " to front when tools and other windows are active";
}

QString AdvancedView::resetWarning()
{
    return "This will reset " + AppInfo::name() + " and all the tools to their default settings.";
}

AdvancedView::AdvancedView(const ViewEnvironment& environment, PreferencesStore& store, ToolBoxStore& toolBox,
                           QWidget* parent)
    : EnvironmentView(environment, parent),
      store_(store),
      toolBox_(toolBox),
      menubar_(new CheckBox("Show in Menubar")),
      dock_(new ToggleSetting(this->environment(), "Show in Dock", dockDescription())),
      notifications_(new ToggleSetting(this->environment(), "Show notifications",
                                       "Shows transient notifications at the bottom of the screen.")),
      bringToFront_(new ToggleSetting(this->environment(), "Bring to front", bringToFrontDescription()))
{
    // Sections are 20 points apart, and switches 10 points apart within their section.
    auto* layout = column(this, 20);

    auto* switches = new QWidget;
    auto* switchesLayout = column(switches, 10);
    switchesLayout->addWidget(menubar_);
    // A 20-point bottom margin gives the Dock switch's long description room before the next
    // switch.
    dock_->setContentsMargins(0, 0, 0, 20);
    switchesLayout->addWidget(dock_);
    switchesLayout->addWidget(notifications_);
    switchesLayout->addWidget(bringToFront_);
    layout->addWidget(switches);

    layout->addWidget(new Divider(this->environment()));

    auto* resetArea = new QWidget;
    auto* resetLayout = column(resetArea, 8);
    auto* warning = new QWidget;
    auto* warningLayout = new QHBoxLayout(warning);
    warningLayout->setContentsMargins(0, 0, 0, 20);
    warningLayout->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    // The icon takes part in the row's lowered contrast, like the text beside it.
    warningIcon_ = new TemplateImageView(this->environment(), "warning", [](const ViewEnvironment& e) {
        const auto& colors = e.theme->color().get();
        return HelpDescriptionModifier::contrasted(colors.icon, HelpDescriptionModifier::contrast(colors.mode));
    });
    warningLayout->addWidget(warningIcon_);
    warningText_ = new CaptionText(this->environment(), resetWarning(), warningWidth, true);
    warningLayout->addWidget(warningText_);
    resetLayout->addWidget(warning);

    auto* resetLabel = new QLabel("Reset to defaults");
    resetLabel->setTextFormat(Qt::PlainText);
    resetLabel->setContentsMargins(4, 2, 4, 2);
    resetLabel_ = resetLabel;
    resetButton_ = new ButtonContainer(
        this->environment(), resetLabel, [this] { confirmReset(); }, true);
    resetLayout->addWidget(resetButton_, 0, Qt::AlignLeading);
    layout->addWidget(resetArea);

    // Bindings are made before the first refresh; refresh blocks signals, so setting the initial
    // states does not write to the store.
    bind(menubar_, store_.showInMenubar);
    bind(dock_->toggle(), store_.showInDock);
    bind(notifications_->toggle(), store_.showNotifications);
    bind(bringToFront_->toggle(), store_.bringToFront);
    // A value changed elsewhere (the store turning the status item on) shows at once. Sinks hear
    // of a change before the store holds it: show it on the next pass.
    subscriptions_.push_back(store_.objectWillChange.sink([this](const Void&) {
        // Queued with this as the context, so the call is dropped if the view is destroyed before
        // it runs.
        QMetaObject::invokeMethod(
            this, [this] { refresh(); }, Qt::QueuedConnection);
    }));
    refresh();
    environmentDidChange();
}

void AdvancedView::confirmReset()
{
    // Everything the user set up goes: palettes, presets, guides and every tool's settings.
    const int answer = Alert::shared().runModal(
        {resetWarning(), QString(), {resetButtonTitle, cancelButtonTitle}, AlertStyle::warning, window()});
    // Index 0 is the first button of the alert, Reset. Cancel, or any other answer, leaves
    // everything as it is.
    if (answer == 0)
        resetToDefaultSettings(store_, toolBox_);
}

void AdvancedView::refresh()
{
    const std::pair<QCheckBox*, bool> values[] = {
        {menubar_, store_.showInMenubar.get()},
        {dock_->toggle(), store_.showInDock.get()},
        {notifications_->toggle(), store_.showNotifications.get()},
        {bringToFront_->toggle(), store_.bringToFront.get()},
    };
    for (const auto& [toggle, on] : values) {
        // Blocking the signal keeps setChecked from firing toggled, which would write the value
        // back to the store through bind.
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(on);
    }
    // Without the Dock icon the status item is the only way in: it cannot be turned off.
    menubar_->setEnabled(store_.showInDock.get());
}

void AdvancedView::environmentDidChange()
{
    // Only the reset label's font follows the theme here; the base class is called afterwards.
    resetLabel_->setFont(fonts().caption1Font);
    EnvironmentView::environmentDidChange();
}

} // namespace solvandra
