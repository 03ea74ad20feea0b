/*
 * Checks the sheet that names and saves the current configuration as a custom preset. The sheet is
 * opened because the store marks the preset-name dialog as visible. Typing writes the name
 * straight into the store's create-preset state. Save stays disabled while the name is only
 * whitespace, saving trims the name and closes the dialog, and cancelling closes it but keeps the
 * typed name for the next sheet.
 */
#include "tools/frame/SavePresetView.h"

#include "common/Theme.h"
#include "support/FakeScreens.h"
#include "support/TestSettings.h"
#include "tools/frame/FrameStore.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

using namespace solvandra;

namespace {

class SavePresetViewTest : public ::testing::Test {
protected:
    SavePresetViewTest()
    {
        // The frame and the visible-dialog state are set before the sheet is built, so it opens as
        // the preset-name dialog over a 640 × 480 frame.
        store.frame = Rect(0, 0, 640, 480);
        store.visibleDialog = VisibleDialogType::customPresetName;
        sheet = std::make_unique<SavePresetSheet>(ViewEnvironment{&Theme::shared(), false, true}, store, &owner);
        sheet->show();
    }

    void type(const QString& text)
    {
        // Selecting all and inserting replaces the whole text as a single user edit, the same path
        // that typing takes.
        QLineEdit* field = sheet->view()->nameField();
        field->selectAll();
        field->insert(text); // as typing does: an edit of the field
    }

    // Only a key press is sent. The handlers under test react to it without a release.
    void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &down);
    }

    test::ScopedSettings settings;
    test::FakeScreens screens{{test::FakeScreens::screen(Rect(0, 0, 1280, 800))}};
    FrameStore store;
    QWidget owner;
    // Declared last, so the sheet is destroyed before `owner`, which it is given as its owner.
    std::unique_ptr<SavePresetSheet> sheet;
};

} // namespace

TEST_F(SavePresetViewTest, SaveWaitsForANameThatIsNotOnlySpacesAndTabs)
{
    SavePresetView* view = sheet->view();
    EXPECT_EQ(view->question()->text(), "Save current configuration as a preset?");
    EXPECT_EQ(view->nameField()->placeholderText(), "Name your preset");
    EXPECT_FALSE(view->saveButton()->isEnabled());

    // The whitespace-only name is still stored as typed, but it neither enables Save nor saves on
    // Return.
    type("   \t");
    EXPECT_EQ(store.createPreset.name.get(), "   \t");
    EXPECT_FALSE(view->saveButton()->isEnabled());
    press(view->nameField(), Qt::Key_Return);
    EXPECT_EQ(store.visibleDialog.get(), VisibleDialogType::customPresetName);
    EXPECT_TRUE(store.customPresets->empty());

    // Leading and trailing spaces and tabs are trimmed on save. Afterwards the field is cleared
    // and Save is disabled again.
    type("  my preset\t");
    EXPECT_TRUE(view->saveButton()->isEnabled());
    press(view->nameField(), Qt::Key_Return);
    EXPECT_EQ(store.visibleDialog.get(), VisibleDialogType::none);
    ASSERT_EQ(store.customPresets->size(), 1u);
    EXPECT_EQ(store.customPresets->front().name, "my preset");
    EXPECT_EQ(view->nameField()->text(), "");
    EXPECT_FALSE(view->saveButton()->isEnabled());
}

TEST_F(SavePresetViewTest, CancelKeepsTheTypedNameForNextTime)
{
    type("draft");
    sheet->view()->cancelButton()->click();
    EXPECT_EQ(store.visibleDialog.get(), VisibleDialogType::none);
    EXPECT_EQ(store.createPreset.name.get(), "draft");
    EXPECT_TRUE(store.customPresets->empty());

    store.visibleDialog = VisibleDialogType::customPresetName;
    // A new sheet reads the kept draft name from the store, so Save is enabled at once.
    SavePresetSheet again(ViewEnvironment{&Theme::shared(), false, true}, store, &owner);
    EXPECT_EQ(again.view()->nameField()->text(), "draft");
    EXPECT_TRUE(again.view()->saveButton()->isEnabled());
    again.view()->saveButton()->click();
    EXPECT_EQ(store.customPresets->size(), 1u);
}

TEST_F(SavePresetViewTest, EscapeLeavesTheSheetOpenAndCtrlPeriodCancels)
{
    type("kept");
    // Escape alone neither closes the sheet nor clears the name. Control with period cancels, and
    // it also keeps the name.
    press(sheet->view()->nameField(), Qt::Key_Escape);
    EXPECT_EQ(store.visibleDialog.get(), VisibleDialogType::customPresetName);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(store.createPreset.name.get(), "kept");

    press(sheet->view()->nameField(), Qt::Key_Period, Qt::ControlModifier);
    EXPECT_EQ(store.visibleDialog.get(), VisibleDialogType::none);
    EXPECT_EQ(store.createPreset.name.get(), "kept");
}
