/*
 * Checks the recording configuration sheet built over a frame store. It covers the controls, their
 * order and defaults, how the frame-rate slider maps onto six offered rates, and the keys and
 * buttons that close the sheet. The fixture opens the sheet with the store's dialog already set to
 * the recording configurator. The controls write the store's recording config as they change, and
 * closing sets the dialog back to none. After a store change, tests run one pass before reading
 * the view.
 */
#include "tools/frame/ConfigureRecordingView.h"

#include "common/ButtonContainer.h"
#include "common/Theme.h"
#include "support/FakeScreens.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "tools/frame/FrameStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace solvandra;

namespace {

// Members are built in declaration order, so the scoped settings, the fake screen and the shared
// settings exist before the store and the sheet. Destruction runs in reverse, so the sheet goes
// first, before the owner widget and the store it was built with.
class ConfigureRecordingViewTest : public ::testing::Test {
protected:
    ConfigureRecordingViewTest()
    {
        // The dialog type is set first, so the cancel and key tests can see it change to none.
        store.visibleDialog = VisibleDialogType::recordingConfigurator;
        sheet =
            std::make_unique<ConfigureRecordingSheet>(ViewEnvironment{&Theme::shared(), false, true}, store, &owner);
        sheet->show();
    }

    ConfigureRecordingView* view() const { return sheet->view(); }

    // Sends only a key press, so each check shows that the press alone closes the dialog or leaves
    // it open.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(sheet.get(), &down);
    }

    test::ScopedSettings settings;
    test::FakeScreens screens{{test::FakeScreens::screen(Rect(0, 0, 1280, 800))}};
    test::SharedSettings theme;
    FrameStore store;
    QWidget owner;
    std::unique_ptr<ConfigureRecordingSheet> sheet;
};

} // namespace

TEST_F(ConfigureRecordingViewTest, ShowsTheOptionsInTheirOrderWithTheDefaults)
{
    QComboBox* quality = view()->qualityPicker();
    ASSERT_EQ(quality->count(), 3);
    EXPECT_EQ(quality->itemText(0), "High");
    EXPECT_EQ(quality->itemText(1), "Medium");
    EXPECT_EQ(quality->itemText(2), "Low");
    EXPECT_EQ(quality->currentText(), "High");
    // The default rate is 15, shown in bold between the slider's end labels of 5 and 30.
    EXPECT_EQ(view()->frameRateValue()->text(), "15");
    EXPECT_TRUE(view()->frameRateValue()->font().bold());
    EXPECT_EQ(view()->sliderMinimumLabel()->text(), "5");
    EXPECT_EQ(view()->sliderMaximumLabel()->text(), "30");
    EXPECT_EQ(view()->captureMouseToggle()->text(), "Capture Mouse");
    EXPECT_EQ(view()->captureClicksToggle()->text(), "Capture Mouse Clicks");
    EXPECT_EQ(view()->openRecordingToggle()->text(), "Open Recording");
    // All three toggles start checked.
    for (QCheckBox* toggle :
         {view()->captureMouseToggle(), view()->captureClicksToggle(), view()->openRecordingToggle()})
        EXPECT_TRUE(toggle->isChecked()) << toggle->text().toStdString();
    EXPECT_EQ(view()->cancelButton()->text(), "Cancel");
    // The whole dialog in the theme's caption-2 font.
    EXPECT_EQ(view()->font().pointSizeF(), Theme::shared().font()->caption2Font.pointSizeF());
}

TEST_F(ConfigureRecordingViewTest, TheSliderGivesOnlyFiveToThirtyInStepsOfFive)
{
    QSlider* slider = view()->frameRateSlider();
    std::set<double> offered;
    // Every slider position must give one of the six rates, and together the positions must cover
    // all six. So positions stand for rates, not for frames per second one to one.
    for (int position = slider->minimum(); position <= slider->maximum(); ++position) {
        slider->setValue(position);
        offered.insert(store.recordingConfig.framesPerSecond.get());
    }
    EXPECT_EQ(offered, (std::set<double>{5, 10, 15, 20, 25, 30}));

    // Steps and pages move by one offered rate; the ends hold.
    slider->setValue(slider->minimum());
    // 5 plus one single step is 10, and a page step from there is 15.
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(store.recordingConfig.framesPerSecond.get(), 10);
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(store.recordingConfig.framesPerSecond.get(), 15);
    // At the maximum a further step stays at 30. At the minimum a step down stays at 5.
    slider->triggerAction(QAbstractSlider::SliderToMaximum);
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(store.recordingConfig.framesPerSecond.get(), 30);
    slider->triggerAction(QAbstractSlider::SliderToMinimum);
    slider->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(store.recordingConfig.framesPerSecond.get(), 5);

    // A drag across the groove lands on offered rates only.
    slider->resize(300, slider->height());
    std::set<double> dragged;
    for (int x = 0; x < slider->width(); x += 7) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, slider->height() / 2.0),
                          slider->mapToGlobal(QPointF(x, 0)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(x, slider->height() / 2.0),
                            slider->mapToGlobal(QPointF(x, 0)), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &release);
        dragged.insert(store.recordingConfig.framesPerSecond.get());
    }
    for (double rate : dragged)
        EXPECT_TRUE(std::set<double>({5, 10, 15, 20, 25, 30}).count(rate)) << rate;

    // The bold value is the whole number of the options.
    store.recordingConfig.framesPerSecond = 20;
    // The store change reaches the view on the next pass, which sets both the label and the slider
    // to the position for 20.
    test::runOnePass();
    EXPECT_EQ(view()->frameRateValue()->text(), "20");
    EXPECT_EQ(slider->value(), ConfigureRecordingView::sliderPosition(20));
}

TEST_F(ConfigureRecordingViewTest, TheControlsEditTheStoresOptionsAndCancelKeepsThem)
{
    // activated(2) emits the picker's signal directly, choosing Low. Each control writes the store
    // at once, with no Apply.
    view()->qualityPicker()->activated(2);
    view()->captureMouseToggle()->click();
    view()->openRecordingToggle()->click();
    view()->frameRateSlider()->setValue(ConfigureRecordingView::sliderPosition(25));
    EXPECT_EQ(store.recordingConfig.quality.get(), RecordingQuality::low);
    EXPECT_FALSE(store.recordingConfig.captureMouse.get());
    // The clicks toggle was not touched, so it stays on.
    EXPECT_TRUE(store.recordingConfig.captureMouseClicks.get());
    EXPECT_FALSE(store.recordingConfig.openRecording.get());
    EXPECT_EQ(store.recordingConfig.framesPerSecond.get(), 25);

    // Cancel only closes the dialog; the edits already written to the store remain.
    view()->cancelButton()->click();
    EXPECT_EQ(store.visibleDialog.get(), VisibleDialogType::none);

    // Opened again, it shows what was set.
    store.visibleDialog = VisibleDialogType::recordingConfigurator;
    // A new sheet built on the same store reads those values back.
    ConfigureRecordingSheet again(ViewEnvironment{&Theme::shared(), false, true}, store, &owner);
    EXPECT_EQ(again.view()->qualityPicker()->currentText(), "Low");
    EXPECT_EQ(again.view()->frameRateValue()->text(), "25");
    EXPECT_FALSE(again.view()->captureMouseToggle()->isChecked());
    EXPECT_FALSE(again.view()->openRecordingToggle()->isChecked());
}

TEST_F(ConfigureRecordingViewTest, EscapeAndCtrlPeriodCancelAndOtherKeysLeaveItOpen)
{
    // A letter and a plain period leave the dialog open, while Escape alone closes it.
    press(Qt::Key_A);
    press(Qt::Key_Period);
    EXPECT_EQ(store.visibleDialog.get(), VisibleDialogType::recordingConfigurator);
    press(Qt::Key_Escape);
    EXPECT_EQ(store.visibleDialog.get(), VisibleDialogType::none);

    store.visibleDialog = VisibleDialogType::recordingConfigurator;
    // Period with Control also cancels.
    press(Qt::Key_Period, Qt::ControlModifier);
    EXPECT_EQ(store.visibleDialog.get(), VisibleDialogType::none);
}

TEST_F(ConfigureRecordingViewTest, ApplyIsThePrimaryButtonAndClosesTheDialog)
{
    // Apply is a ButtonContainer tinted with the theme's primary color, not shown as selected, and
    // holding a QLabel as its content.
    ButtonContainer* apply = view()->applyButton();
    EXPECT_EQ(apply->baseColor(), Theme::shared().color()->primary);
    EXPECT_FALSE(apply->isSelected());
    auto* label = dynamic_cast<QLabel*>(apply->content());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Apply");

    // A press and release at the centre make a click the container accepts, after which the dialog
    // is none.
    const QPoint middle = apply->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, middle, apply->mapToGlobal(middle), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(apply, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, middle, apply->mapToGlobal(middle), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(apply, &release);
    EXPECT_EQ(store.visibleDialog.get(), VisibleDialogType::none);
}
