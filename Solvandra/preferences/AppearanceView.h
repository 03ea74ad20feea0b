#pragma once

#include "common/ColorTheme.h"
#include "common/EnvironmentView.h"
#include "common/NextPassRefresh.h"
#include "base/Cancellable.h"

#include <QUrl>

#include <map>

class QLabel;
class QVBoxLayout;

namespace solvandra {

class ButtonContainer;
class CaptionText;
class PreferencesStore;

// The Appearance tab: the colour theme and the light or dark mode of the window's theme, applied
// at once everywhere, and the folder in which screen recordings are stored.
class AppearanceView : public EnvironmentView {
public:
    static constexpr int sectionSpacing = 20;
    static constexpr int itemSpacing = 8;
    static constexpr double selectedSwatchScale = 1.25;
    static inline const QString noDirectoryText = QStringLiteral("No Directory selected.");

    AppearanceView(const ViewEnvironment& environment, PreferencesStore& store, QWidget* parent = nullptr);

    void selectColorType(ColorType type);
    void selectInterfaceMode(InterfaceMode mode);
    // Asks for a folder in a panel of this tab's window; a chosen one is stored, a cancel changes
    // nothing.
    void chooseCaptureDirectory();
    // Stores the folder as the capture directory; one that cannot be kept (no longer a folder)
    // leaves no capture directory at all.
    void storeCaptureDirectory(const QUrl& directory);

    ButtonContainer* swatchButton(ColorType type) const { return swatches_.at(type).button; }
    // How much larger than its size the swatch is drawn: the selected one stands out.
    double swatchScale(ColorType type) const;
    ButtonContainer* modeButton(InterfaceMode mode) const { return modes_.at(mode); }
    ButtonContainer* directoryButton() const { return directoryButton_; }
    // The capture directory's path as shown, or "No Directory selected.".
    QString directoryText() const;

protected:
    void environmentDidChange() override;

private:
    struct Swatch {
        ButtonContainer* button = nullptr;
        class ScaleEffect* effect = nullptr;
    };

    // The column of a section, its heading already in it.
    QVBoxLayout* headedColumn(QWidget* section, const QString& title);
    QWidget* colorThemeSection();
    QWidget* interfaceThemeSection();
    QWidget* captureDirectorySection();
    // Marks the theme's colour type and mode as selected.
    void refreshSelection();
    // Shows the capture directory as it resolves now; a folder removed since shows none.
    void refreshDirectory();

    PreferencesStore& store_;
    std::map<ColorType, Swatch> swatches_;
    std::map<InterfaceMode, ButtonContainer*> modes_;
    std::vector<QLabel*> headings_;
    ButtonContainer* directoryButton_ = nullptr;
    CaptionText* directoryLine_ = nullptr;
    NextPassRefresh nextPassDirectoryRefresh_{this, [this] { refreshDirectory(); }};
    Cancellable storeObservation_;
};

} // namespace solvandra
