/*
 * Builds the Appearance tab: the colour theme swatches, the light and dark interface choices, and
 * the capture directory. Choosing a swatch or a mode writes it to the theme, and the theme change
 * comes back through environmentDidChange, which marks the selection and enlarges the chosen
 * swatch through a ScaleEffect. The directory button opens a panel whose result is stored as a
 * bookmark in PreferencesStore. Store changes then schedule the directory line's refresh.
 */
#include "preferences/AppearanceView.h"

#include "common/ColorSwatch.h"
#include "common/BoxLayouts.h"
#include "common/ButtonContainer.h"
#include "common/Divider.h"
#include "common/KeyboardNavigation.h"
#include "common/PreferencesStore.h"
#include "common/TemplateImageView.h"
#include "common/Theme.h"
#include "platform/FilePanels.h"
#include "preferences/HelpDescriptionModifier.h"

#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace solvandra {

// Draws its widget larger or smaller about the widget's centre without changing its layout.
class ScaleEffect final : public QGraphicsEffect {
public:
    explicit ScaleEffect(QObject* parent) : QGraphicsEffect(parent) {}

    double scale() const { return scale_; }
    void setScale(double scale)
    {
        // Skipping an unchanged scale avoids a bounding-rect update and a repaint on every
        // selection refresh.
        if (scale == scale_)
            return;
        scale_ = scale;
        // The bounding rect depends on the scale, so Qt must be told before it repaints.
        updateBoundingRect();
        update();
    }

    QRectF boundingRectFor(const QRectF& rect) const override
    {
        // Only enlargement needs a larger rect. A shrunken widget draws inside its own bounds.
        if (scale_ <= 1)
            return rect;
        // A 20×20 rect at scale 1.2 becomes 24×24 about the same centre, reaching 2 points past
        // each side.
        const QSizeF size = rect.size() * scale_;
        return QRectF(rect.center() - QPointF(size.width() / 2, size.height() / 2), size);
    }

protected:
    void draw(QPainter* painter) override
    {
        // At scale 1 the source is drawn directly, with no pixmap round trip.
        if (scale_ == 1) {
            drawSource(painter);
            return;
        }
        QPoint offset;
        // The widget is rendered into a pixmap in device coordinates, without padding, at offset.
        const QPixmap pixmap = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
        if (pixmap.isNull())
            return;
        const QTransform restore = painter->worldTransform();
        // The pixmap size is divided by its device pixel ratio, so the centre is half the widget's
        // size from offset.
        const QSizeF size = QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
        const QPointF centre = QPointF(offset) + QPointF(size.width() / 2, size.height() / 2);
        // Translating to the centre, scaling, and translating back scales the pixmap about its
        // centre rather than its top-left corner.
        QTransform transform;
        transform.translate(centre.x(), centre.y());
        transform.scale(scale_, scale_);
        transform.translate(-centre.x(), -centre.y());
        painter->setWorldTransform(transform);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(offset, pixmap);
        // The painter's original transform is put back for whatever paints after the effect.
        painter->setWorldTransform(restore);
    }

private:
    double scale_ = 1;
};

namespace {

QColor iconTint(const ViewEnvironment& environment) { return environment.theme->color()->icon; }

QLabel* plainText(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

AppearanceView::AppearanceView(const ViewEnvironment& environment, PreferencesStore& store, QWidget* parent)
    : EnvironmentView(environment, parent), store_(store)
{
    // The three sections are spaced by sectionSpacing, with a divider before the capture
    // directory.
    auto* layout = column(this, sectionSpacing);
    layout->addWidget(colorThemeSection());
    layout->addWidget(interfaceThemeSection());
    layout->addWidget(new Divider(this->environment()));
    layout->addWidget(captureDirectorySection());

    // Everything shown is read from the store and the theme: a change to either shows here.
    storeObservation_ = store_.objectWillChange.sink([this](const Void&) { nextPassDirectoryRefresh_.schedule(); });
    environmentDidChange();
}

QVBoxLayout* AppearanceView::headedColumn(QWidget* section, const QString& title)
{
    // Each heading is kept in headings_ so that environmentDidChange can set its font again when
    // the theme changes.
    auto* layout = column(section, itemSpacing);
    auto* heading = plainText(title);
    headings_.push_back(heading);
    layout->addWidget(heading);
    return layout;
}

QWidget* AppearanceView::colorThemeSection()
{
    auto* section = new QWidget;
    auto* layout = headedColumn(section, "Color Theme");

    auto* swatchRow = new QWidget;
    auto* swatchLayout = row(swatchRow, itemSpacing);
    // Room around the row for the enlarged swatch, which is drawn past its own bounds.
    swatchLayout->setContentsMargins(3, 3, 3, 3);
    for (auto type : allCases<ColorType>()) {
        // The effect sits on a slot around the button rather than on the button itself; it scales
        // the whole button when drawn.
        auto* slot = new QWidget;
        auto* slotLayout = row(slot, 0);
        auto* button = new ButtonContainer(environment(), new ColorSwatch(environment(), type),
                                           [this, type] { selectColorType(type); });
        slotLayout->addWidget(button);
        auto* effect = new ScaleEffect(slot);
        slot->setGraphicsEffect(effect);
        swatchLayout->addWidget(slot);
        // Each type from allCases gets one entry, so swatchScale's at() finds every ColorType.
        swatches_[type] = {button, effect};
    }
    layout->addWidget(swatchRow);
    // The swatch row counts as one tab stop, as TabStops::one names. The same is set for the
    // interface choices below.
    new KeyboardNavigation(swatchRow, KeyboardNavigation::TabStops::one);
    return section;
}

QWidget* AppearanceView::interfaceThemeSection()
{
    auto* section = new QWidget;
    auto* layout = headedColumn(section, "Interface Theme");

    auto* choices = new QWidget;
    auto* choicesLayout = row(choices, itemSpacing);
    for (auto mode : allCases<InterfaceMode>()) {
        auto* choice = new QWidget;
        auto* choiceLayout = row(choice, itemSpacing);
        choiceLayout->addWidget(
            new TemplateImageView(environment(), mode == InterfaceMode::light ? "light-mode" : "dark-mode", iconTint));
        choiceLayout->addWidget(plainText(displayName(mode)));
        // The whole row of icon and name is the button's content, so a click anywhere on it
        // selects the mode.
        auto* button = new ButtonContainer(environment(), choice, [this, mode] { selectInterfaceMode(mode); });
        choicesLayout->addWidget(button);
        modes_[mode] = button;
    }
    layout->addWidget(choices);
    new KeyboardNavigation(choices, KeyboardNavigation::TabStops::one);
    return section;
}

QWidget* AppearanceView::captureDirectorySection()
{
    auto* section = new QWidget;
    auto* layout = headedColumn(section, "Capture Directory");

    auto* explanation = HelpDescriptionModifier::make(
        environment(), "This is the default directory in which all the screen captures will be stored.");
    explanation->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(explanation);

    auto* dots = plainText("...");
    dots->setContentsMargins(8, 0, 8, 0);
    // Always drawn selected, whether or not a directory is set.
    directoryButton_ = new ButtonContainer(
        environment(), dots, [this] { chooseCaptureDirectory(); }, true);
    layout->addWidget(directoryButton_, 0, Qt::AlignLeading);

    directoryLine_ = HelpDescriptionModifier::make(environment(), QString());
    layout->addWidget(directoryLine_);
    // Fills the line from the store before the section is shown.
    refreshDirectory();
    return section;
}

// Only the theme is written here. The swatches show the new type once environmentDidChange calls
// refreshSelection.
void AppearanceView::selectColorType(ColorType type) { theme().setColorType(type); }

void AppearanceView::selectInterfaceMode(InterfaceMode mode) { theme().setMode(mode); }

void AppearanceView::chooseCaptureDirectory()
{
    // The panel answers later. The QPointer drops the answer if the view has been destroyed in the
    // meantime.
    QPointer<AppearanceView> self(this);
    FilePanels::showDirectoryPanel(window(), [self](const QString& path) {
        if (self)
            self->storeCaptureDirectory(QUrl::fromLocalFile(path));
    });
}

void AppearanceView::storeCaptureDirectory(const QUrl& directory)
{
    // Writing the store triggers objectWillChange, which schedules the directory line's refresh.
    store_.captureDirectoryBookmark = PreferencesStore::makeBookmark(directory);
}

double AppearanceView::swatchScale(ColorType type) const { return swatches_.at(type).effect->scale(); }

QString AppearanceView::directoryText() const { return directoryLine_->text(); }

void AppearanceView::environmentDidChange()
{
    QFont bold = fonts().caption2Font;
    bold.setBold(true);
    for (auto* heading : headings_)
        heading->setFont(bold);
    // A theme change may change the selected colour type or mode, so the marks and swatch scales
    // are set again here.
    refreshSelection();
    EnvironmentView::environmentDidChange();
}

void AppearanceView::refreshSelection()
{
    const ColorType colorType = theme().colorType().get();
    for (const auto& [type, swatch] : swatches_) {
        swatch.button->setSelected(type == colorType);
        // The selected swatch is drawn at selectedSwatchScale, and every other swatch goes back to
        // 1.
        swatch.effect->setScale(type == colorType ? selectedSwatchScale : 1.0);
    }
    const InterfaceMode mode = theme().mode().get();
    // Modes are compared by raw value; exactly one button is marked, the one matching the theme's
    // mode.
    for (const auto& [each, button] : modes_)
        button->setSelected(rawValue(each) == rawValue(mode));
}

void AppearanceView::refreshDirectory()
{
    const auto directory = store_.captureDirectory();
    // With no directory set, the line shows noDirectoryText instead of a path.
    directoryLine_->setText(directory ? directory->toLocalFile() : noDirectoryText);
}

} // namespace solvandra
