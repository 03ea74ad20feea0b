/*
 * A dialog view that binds its name field both ways to the store's createPreset.name and enables
 * Save from isNameValid. Save checks validity, hides the dialog and then saves. Cancel only hides
 * it. The sheet hosts the view, focuses the field, and consumes every key, turning Ctrl+period
 * into cancel.
 */
#include "tools/frame/SavePresetView.h"

#include "common/Theme.h"
#include "keyboard/KeyCombo.h"
#include "keyboard/QtKeyTranslation.h"
#include "tools/frame/FrameStore.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace solvandra {

namespace {

// Points between rows and between the buttons.
constexpr int spacing = 8;
// Margin, in points, around the whole dialog.
constexpr int padding = 16;
// The key of the period on the US layout, as key events name it.
constexpr std::uint16_t periodKeyCode = 47;

} // namespace

SavePresetView::SavePresetView(const ViewEnvironment& environment, FrameStore& store, QWidget* parent)
    : EnvironmentView(environment, parent),
      store_(store),
      question_(new QLabel("Save current configuration as a preset?")),
      nameField_(new QLineEdit),
      cancelButton_(new QPushButton("Cancel")),
      saveButton_(new QPushButton("Save"))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);
    // Plain text, so the question is never read as rich text.
    question_->setTextFormat(Qt::PlainText);
    column->addWidget(question_, 0, Qt::AlignHCenter);
    nameField_->setPlaceholderText("Name your preset");
    nameField_->setMinimumWidth(220);
    column->addWidget(nameField_);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(spacing);
    // Cancel reads as a link; Save is the push button.
    cancelButton_->setFlat(true);
    cancelButton_->setCursor(Qt::PointingHandCursor);
    // With neither button auto-default, Return in the field goes only through returnPressed and
    // does not also press a default button.
    cancelButton_->setAutoDefault(false);
    saveButton_->setAutoDefault(false);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(saveButton_);
    column->addLayout(buttons);
    column->setAlignment(buttons, Qt::AlignHCenter);

    QObject::connect(cancelButton_, &QPushButton::clicked, this, [this] { cancel(); });
    QObject::connect(saveButton_, &QPushButton::clicked, this, [this] { save(); });
    QObject::connect(nameField_, &QLineEdit::returnPressed, this, [this] { save(); });
    // textEdited fires only on user edits, not on setText, so the sink's setText below never
    // writes back into the store.
    QObject::connect(nameField_, &QLineEdit::textEdited, this,
                     [this](const QString& text) { store_.createPreset.name = text; });
    // Both values arrive before the model holds them: show what is delivered.
    subscriptions_.push_back(store_.createPreset.name.sink([this](const QString& name) {
        // Comparing first avoids setText on an unchanged name, which would move the cursor to the
        // end while the user types.
        if (nameField_->text() != name)
            nameField_->setText(name);
    }));
    subscriptions_.push_back(
        store_.createPreset.isNameValid.sink([this](bool valid) { saveButton_->setEnabled(valid); }));
    environmentDidChange();
}

// The typed name stays in the store.
void SavePresetView::cancel() { store_.visibleDialog = VisibleDialogType::none; }

void SavePresetView::save()
{
    // Return in the field reaches this even while the button is disabled, so the validity check is
    // repeated here.
    if (!store_.createPreset.isNameValid.get())
        return;
    store_.visibleDialog = VisibleDialogType::none;
    store_.saveCustomPreset();
}

void SavePresetView::paintEvent(QPaintEvent*) { paintSheetPanel(*this, colors()); }

void SavePresetView::environmentDidChange()
{
    const auto& color = colors();
    const QPalette palette = sheetPalette(color);
    setPalette(palette);
    QFont bold = fonts().caption2Font;
    bold.setBold(true);
    question_->setFont(bold);
    QPalette link = palette;
    // The flat Cancel button draws its text in the link colour.
    link.setColor(QPalette::ButtonText, color.link);
    cancelButton_->setPalette(link);
    EnvironmentView::environmentDidChange();
}

SavePresetSheet::SavePresetSheet(const ViewEnvironment& environment, FrameStore& store, QWidget* frameWindow)
    : FrameSheet(store, VisibleDialogType::customPresetName, "Save Preset", frameWindow),
      view_(new SavePresetView(environment, store))
{
    // The field is focused once the view is hosted, so typing goes straight into it.
    host(view_);
    view_->nameField()->setFocus();
}

void SavePresetSheet::keyPressEvent(QKeyEvent* event)
{
    // Every key is accepted, so none travels past the sheet; Escape therefore does nothing here.
    event->accept();
    const auto key = translateKeyEvent(*event);
    // Keys with no translation are dropped.
    if (!key)
        return;
    // The cancel command of the keyboard (Command-period on a Mac keyboard) is Ctrl+period here.
    if (KeyCombo::fromEvent(*key) == KeyCombo(modifier::command, periodKeyCode))
        view_->cancel();
}

} // namespace solvandra
