/*
 * Builds the Lens's information panel as three stacked rows. The first shows the background
 * colour's contrast, the second holds pickers for colour format, colour space and vision type, and
 * the third shows the location, zoom, size and a snapshot button. Announcements from the store
 * schedule a refresh for the next pass. That refresh reads the store and touches only the widgets
 * whose text, index, visibility or colour differ. The pickers write back to the store from their
 * index signals, but only when refresh is not the one changing them, which updatingPickers_
 * tracks. applyTheme sets the fonts and palettes and then refreshes.
 */
#include "tools/lens/LensInfoView.h"

#include "common/ColorScheme.h"
#include "common/Dot.h"
#include "common/ImageButton.h"
#include "common/Theme.h"
#include "common/ToolTip.h"
#include "services/ColorFormatType.h"
#include "services/ColorSpaceType.h"
#include "services/ScreenService.h"
#include "services/UnknownColor.h"
#include "services/VisionSimulationType.h"
#include "tools/lens/LensStore.h"
#include "tools/lens/ZoomBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace solvandra {

namespace {

// A 16-point square of a colour, outlined by one point in the theme's secondaryControl.
class Swatch final : public EnvironmentView {
public:
    // The square has a fixed 16 by 16 size, so the layout cannot stretch it.
    explicit Swatch(const ViewEnvironment& environment) : EnvironmentView(environment) { setFixedSize(16, 16); }
    void setColor(const QColor& color)
    {
        // An equal colour skips the repaint. refresh sets the colour on every pass.
        if (color == color_)
            return;
        color_ = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), color_);
        QPen pen(colors().secondaryControl, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        // The half-point inset puts the centre of the 1-point pen on the inner pixel edges. For a
        // 16-point square the rectangle becomes (0.5, 0.5, 15, 15), so the stroke fills 0–1 and
        // 15–16 and lies wholly inside the square. The miter join keeps the corners square.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QColor color_;
};

// Plain text keeps colour strings from being read as rich text. The fixed policy keeps each label
// at its text's size.
QLabel* makeLabel(QWidget* parent = nullptr)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

// Sets the text only when it differs. refresh runs after every announced change and would
// otherwise reset every label each time.
void setText(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

// A NoFocus picker accepts no keyboard focus. AdjustToContents sizes it to its widest item, which
// for the format picker changes as the colour changes.
QComboBox* makePicker()
{
    auto* picker = new QComboBox;
    picker->setFocusPolicy(Qt::NoFocus);
    picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    picker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return picker;
}

QHBoxLayout* rowLayout(QWidget* row)
{
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    return layout;
}

// Returns the value's position in allCases<E>(), or -1 if it is absent. The pickers add their
// items in that same order, so the position is also the item index. Qt reads -1 as no selection.
template <class E> int indexOf(E value)
{
    const auto cases = allCases<E>();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (cases[i] == value)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

LensInfoView::LensInfoView(std::shared_ptr<LensStore> store, QWidget* parent)
    : EnvironmentView(ViewEnvironment{&Theme::shared(), store->isActive.get(), true}, parent), store_(std::move(store))
{
    const ViewEnvironment environment = this->environment();
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(0);
    // SetFixedSize holds the view at its layout's size hint. Hiding the contrast row or the ratio
    // label therefore shrinks the panel, and showing them grows it.
    stack->setSizeConstraint(QLayout::SetFixedSize);

    // Contrast of the background colour.
    contrastRow_ = new QWidget(this);
    auto* contrast = rowLayout(contrastRow_);
    contrast->setContentsMargins(2, 0, 0, 8);
    backgroundSwatch_ = new Swatch(environment);
    backgroundText_ = makeLabel();
    levelLabel_ = makeLabel();
    ratioLabel_ = makeLabel();
    contrast->addWidget(backgroundSwatch_, 0, Qt::AlignVCenter);
    contrast->addWidget(backgroundText_, 0, Qt::AlignVCenter);
    contrast->addWidget(new Dot(environment), 0, Qt::AlignVCenter);
    contrast->addWidget(levelLabel_, 0, Qt::AlignVCenter);
    contrast->addWidget(ratioLabel_, 0, Qt::AlignVCenter);
    contrast->addStretch();
    stack->addWidget(contrastRow_);

    // Pickers: format (items show the current colour), colour space, vision.
    pickerRow_ = new QWidget(this);
    auto* pickers = rowLayout(pickerRow_);
    formatPicker_ = makePicker();
    // One empty item per format. refresh fills each item with the current colour written in that
    // format.
    for (std::size_t i = 0; i < allCases<ColorFormatType>().size(); ++i)
        formatPicker_->addItem(QString());
    colorSpacePicker_ = makePicker();
    for (auto space : allCases<ColorSpaceType>())
        colorSpacePicker_->addItem(description(space));
    visionPicker_ = makePicker();
    for (auto type : allCases<VisionSimulationType>())
        visionPicker_->addItem(description(type));
    pickers->addWidget(formatPicker_, 0, Qt::AlignVCenter);
    pickers->addWidget(colorSpacePicker_, 0, Qt::AlignVCenter);
    pickers->addWidget(visionPicker_, 0, Qt::AlignVCenter);
    pickers->addStretch();
    stack->addWidget(pickerRow_);
    // The index check also drops -1, which the combo box reports when it has no current item.
    QObject::connect(formatPicker_, &QComboBox::currentIndexChanged, this, [this](int index) {
        const auto cases = allCases<ColorFormatType>();
        if (!updatingPickers_ && index >= 0 && index < int(cases.size()))
            store_->colorFormat = cases[std::size_t(index)];
    });
    QObject::connect(colorSpacePicker_, &QComboBox::currentIndexChanged, this, [this](int index) {
        const auto cases = allCases<ColorSpaceType>();
        if (!updatingPickers_ && index >= 0 && index < int(cases.size()))
            store_->colorSpace = cases[std::size_t(index)];
    });
    QObject::connect(visionPicker_, &QComboBox::currentIndexChanged, this, [this](int index) {
        const auto cases = allCases<VisionSimulationType>();
        if (!updatingPickers_ && index >= 0 && index < int(cases.size()))
            store_->visionType = cases[std::size_t(index)];
    });

    // Status: position, zoom, size, snapshot.
    statusRow_ = new QWidget(this);
    auto* status = rowLayout(statusRow_);
    locationLabel_ = makeLabel();
    zoomBar_ = new ZoomBar(environment, store_);
    zoomLabel_ = makeLabel();
    sizeLabel_ = makeLabel();
    // The button goes through handleShortcut, so it shares the keyboard action's path, including
    // its notice and its no-snapshot case.
    snapshotButton_ = new ImageButton(environment, "camera", [this] { copySnapshotAction(); });
    new TooltipModifier(snapshotButton_, "Copy snapshot to clipboard", Theme::shared());
    status->addWidget(locationLabel_, 0, Qt::AlignVCenter);
    status->addWidget(new Dot(environment), 0, Qt::AlignVCenter);
    status->addWidget(zoomBar_, 0, Qt::AlignVCenter);
    status->addWidget(zoomLabel_, 0, Qt::AlignVCenter);
    status->addWidget(new Dot(environment), 0, Qt::AlignVCenter);
    status->addWidget(sizeLabel_, 0, Qt::AlignVCenter);
    status->addWidget(new Dot(environment), 0, Qt::AlignVCenter);
    status->addWidget(snapshotButton_, 0, Qt::AlignVCenter);
    status->addStretch();
    stack->addWidget(statusRow_);

    // The store announces a change before making it: read it on the next pass.
    subscriptions_.push_back(store_->objectWillChange.sink([this](const Void&) { nextPassRefresh_.schedule(); }));
    applyTheme();
    refresh();
}

// The noLocation value stands for a point outside every screen and gives no text, which refresh
// shows as "Outside Bounds". Otherwise each coordinate is rounded, so (12.6, 3.4) gives "(13,
// 3)px".
std::optional<QString> LensInfoView::locationText(Point relative)
{
    if (relative.x == ScreenService::noLocation.x && relative.y == ScreenService::noLocation.y)
        return std::nullopt;
    const auto whole = [](double value) { return QString::number(static_cast<long long>(std::round(value))); };
    return "(" + whole(relative.x) + ", " + whole(relative.y) + ")px";
}

// The casts truncate toward zero, so 300.7 by 200 shows "300 X 200".
QString LensInfoView::sizeText(Size size)
{
    return QString::number(static_cast<long long>(size.width)) + " X "
        + QString::number(static_cast<long long>(size.height));
}

// Truncated as well, so a fractional zoom of 2.5 from the slider shows "2X".
QString LensInfoView::zoomText(double zoom) { return QString::number(static_cast<long long>(zoom)) + "X"; }

// Two decimals in parentheses, so 4.5 shows "(4.50)".
QString LensInfoView::ratioText(double ratio) { return "(" + QString::asprintf("%.2f", ratio) + ")"; }

void LensInfoView::copySnapshotAction() { store_->handleShortcut(LensStore::ShortcutAction::copySnapshotToClipboard); }

void LensInfoView::refresh()
{
    const LensStore& store = *store_;
    // The view's active-window state follows the store's isActive. That way the colours from
    // colors() match the lens window's state.
    if (store.isActive.get() != environment().isWindowActive)
        setEnvironment(environment().windowActive(store.isActive.get()));

    const ColorFormatType format = store.colorFormat.get();
    // isVisibleTo(this) checks only the row's own state, so the comparison holds even while the
    // panel itself is hidden.
    if (contrastRow_->isVisibleTo(this) != store.hasContrastChecker.get())
        contrastRow_->setVisible(store.hasContrastChecker.get());
    static_cast<Swatch*>(backgroundSwatch_)->setColor(store.backgroundColor->qColor());
    setText(backgroundText_, string(format, store.backgroundColor.get()));
    // An unknown colour has no contrast: a dash for the grade, and no ratio.
    const auto& level = store.contrastLevel().get();
    setText(levelLabel_, level ? level->description() : unknownColorText());
    setText(ratioLabel_, level ? ratioText(level->value()) : QString());
    if (ratioLabel_->isVisibleTo(this) != level.has_value())
        ratioLabel_->setVisible(level.has_value());

    // While this flag is set, the picker index signals fired by the setCurrentIndex calls below
    // are ignored. Without it, refresh would write the store's values back into the store.
    updatingPickers_ = true;
    const auto formats = allCases<ColorFormatType>();
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const auto& color = store.color().get();
        // Every format item is rewritten for the current colour. When the colour is unknown, each
        // one shows the unknown-colour text.
        const QString text = color ? string(formats[i], *color) : unknownColorText();
        if (formatPicker_->itemText(int(i)) != text)
            formatPicker_->setItemText(int(i), text);
    }
    if (formatPicker_->currentIndex() != indexOf(format))
        formatPicker_->setCurrentIndex(indexOf(format));
    // The native space's name is the display's of the moment.
    const QString native = description(ColorSpaceType::native);
    if (colorSpacePicker_->itemText(0) != native)
        colorSpacePicker_->setItemText(0, native);
    if (colorSpacePicker_->currentIndex() != indexOf(store.colorSpace.get()))
        colorSpacePicker_->setCurrentIndex(indexOf(store.colorSpace.get()));
    if (visionPicker_->currentIndex() != indexOf(store.visionType.get()))
        visionPicker_->setCurrentIndex(indexOf(store.visionType.get()));
    updatingPickers_ = false;

    const auto location = locationText(store.relativeLocation().get());
    setText(locationLabel_, location.value_or("Outside Bounds"));
    // Outside the screens, the label uses the inactive text colour and gets a 2-point left margin.
    // The palette and margin are only replaced when they differ.
    const QColor locationColor = location ? colors().text : colors().inactiveText;
    if (locationLabel_->palette().color(QPalette::WindowText) != locationColor) {
        QPalette palette = locationLabel_->palette();
        palette.setColor(QPalette::WindowText, locationColor);
        locationLabel_->setPalette(palette);
    }
    if (locationLabel_->contentsMargins().left() != (location ? 0 : 2))
        locationLabel_->setContentsMargins(location ? 0 : 2, 0, 0, 0);
    setText(zoomLabel_, zoomText(store.zoom.get()));
    setText(sizeLabel_, sizeText(store.size.get()));
    // The zoom bar is refreshed in the same pass, so it agrees with the zoom label.
    zoomBar_->refresh();
}

// The theme is applied before the base class handles the change, so the fonts and palettes already
// fit the new environment.
void LensInfoView::environmentDidChange()
{
    applyTheme();
    EnvironmentView::environmentDidChange();
}

// Regular caption2 is used for the view, the background text and the ratio. Bold caption2 is used
// for the level, location and size, and bold caption1 for the zoom. The pickers are given the font
// and palette directly.
void LensInfoView::applyTheme()
{
    const auto& font = fonts();
    QFont regular = font.caption2Font;
    QFont bold = regular;
    bold.setBold(true);
    QFont zoomFont = font.caption1Font;
    zoomFont.setBold(true);
    setFont(regular);
    QPalette palette = colorSchemePalette(colors());
    palette.setColor(QPalette::WindowText, colors().text);
    setPalette(palette);
    for (QLabel* label : {backgroundText_, ratioLabel_})
        label->setFont(regular);
    for (QLabel* label : {levelLabel_, locationLabel_, sizeLabel_})
        label->setFont(bold);
    zoomLabel_->setFont(zoomFont);
    for (QComboBox* picker : {formatPicker_, colorSpacePicker_, visionPicker_}) {
        picker->setFont(regular);
        picker->setPalette(palette);
    }
    // refresh reads through store_, so it only runs once the store pointer is set.
    if (store_)
        refresh();
}

// The whole view is filled with the panel background for the current colours, and the rows are
// drawn over it.
void LensInfoView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), panelBackground(colors()));
}

} // namespace solvandra
