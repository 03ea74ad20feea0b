/*
 * Checks the ruler settings form against its RulerStore. It covers what the form shows on opening
 * and how the length and angle fields commit on Return. It also covers how the slider, the
 * switches and the unit buttons write the store and follow changes made to it elsewhere. Each
 * Fixture makes scoped settings, a shared theme, one 800 by 600 screen, a fake pointer, the store
 * and a fake ruler window linked to that store. It then shows the view and runs one pass before
 * any test reads it.
 */
#include "tools/ruler/RulerSettingsView.h"

#include "common/Theme.h"
#include "support/FakePointerSource.h"
#include "support/FakeScreens.h"
#include "support/NoticeTesting.h"
#include "support/RunLoop.h"
#include "support/TestSettings.h"
#include "tools/ruler/RulerStore.h"
#include "tools/ruler/RulerTestSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace solvandra;

namespace {

struct Fixture {
    test::ScopedSettings settings;
    test::SharedSettings theme;
    test::FakeScreens screens{{test::FakeScreens::screen({0, 0, 800, 600})}};
    test::FakePointerSource pointer;
    std::shared_ptr<RulerStore> store = std::make_shared<RulerStore>();
    const std::shared_ptr<test::FakeRulerWindow> window = test::FakeRulerWindow::link(*store);
    std::unique_ptr<RulerSettingsView> view;

    Fixture()
    {
        // The view is built in the body, after every member above is set up, so the store and the
        // linked window already exist.
        view = std::make_unique<RulerSettingsView>(ViewEnvironment{&Theme::shared()}, store);
        view->show();
        test::runOnePass();
    }

    // Sends a Return press and release straight to the field, which makes it commit; setText alone
    // changes nothing, as the length test shows.
    static void pressReturn(QLineEdit* field)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(field, &release);
    }
    void enter(QLineEdit* field, const QString& text)
    {
        field->setText(text);
        pressReturn(field);
    }
};

} // namespace

TEST(RulerSettingsView, OpensOnTheStoreWithTheAngleReadCounterClockwise)
{
    Fixture f;
    EXPECT_EQ(f.view->lengthField()->text(), "300");
    // On opening, the field shows 360 and the slider sits at its maximum.
    EXPECT_EQ(f.view->angleField()->text(), "360");
    EXPECT_EQ(f.view->angleSlider()->value(), f.view->angleSlider()->maximum());
    EXPECT_EQ(f.view->sliderMaximumLabel()->text(), QString::fromUtf8("360°"));
    EXPECT_TRUE(f.view->unitButtons()[0]->isChecked());
    EXPECT_TRUE(f.view->calipersToggle()->isChecked());
    EXPECT_FALSE(f.view->radiansToggle()->isChecked());
    EXPECT_EQ(f.view->lengthLabel()->text(), "Length (px)");
    EXPECT_EQ(f.view->lengthField()->placeholderText(), "Length");
    EXPECT_EQ(f.view->angleField()->placeholderText(), "Angle");
    // The labels share one width, so the fields line up.
    EXPECT_EQ(f.view->lengthLabel()->width(), f.view->angleLabel()->width());
}

TEST(RulerSettingsView, TheLengthFieldMovesTheFarEndOnReturn)
{
    Fixture f;
    f.view->lengthField()->setText("250");
    EXPECT_EQ(f.store->length.get(), 300) << "nothing until Return";
    Fixture::pressReturn(f.view->lengthField());
    EXPECT_EQ(f.store->length.get(), 250);
    // The zero end stays at x 236; only the far end moves.
    EXPECT_EQ(f.store->rotationAnchor().x, 236) << "the zero end stays";

    f.enter(f.view->lengthField(), "-20");
    // A negative length is clamped to 0, and the field is rewritten to show the clamped value.
    EXPECT_EQ(f.store->length.get(), 0);
    EXPECT_EQ(f.view->lengthField()->text(), "0");

    // Text that is no number changes nothing and the field shows the length again.
    f.store->length = 300;
    // Text that is empty, infinite, not a number or trailing letters leaves the store alone and
    // puts the current length back in the field.
    for (const char* text : {"abc", "", "inf", "nan", "12abc"}) {
        f.enter(f.view->lengthField(), text);
        EXPECT_EQ(f.store->length.get(), 300) << text;
        EXPECT_EQ(f.view->lengthField()->text(), "300") << text;
    }
    f.enter(f.view->lengthField(), "1e12");
    // Too large a value is clamped to maximumExtent.
    EXPECT_EQ(f.store->length.get(), RulerStore::maximumExtent);

    // Whatever the unit, the field edits points.
    f.store->unit = UnitType::inch;
    f.enter(f.view->lengthField(), "144");
    // The field reads points whatever the unit, so 144 stays 144 even in inches.
    EXPECT_EQ(f.store->length.get(), 144);
}

TEST(RulerSettingsView, TheAngleFieldCommitsCounterClockwiseDegrees)
{
    Fixture f;
    struct Case {
        const char* typed;
        double stored;
        const char* shown;
    };
    // Typed degrees are counter-clockwise. The stored angle is 360 minus the typed one reduced to
    // [0, 360), with 0 stored as 360. So 90 stores 270, 405 reduces to 45 and stores 315, and -30
    // shows as 330 and stores 30.
    for (const Case& c : {Case{"90", 270, "90"}, Case{"0", 360, "0"}, Case{"360", 360, "0"}, Case{"405", 315, "45"},
                          Case{"-30", 30, "330"}}) {
        f.enter(f.view->angleField(), c.typed);
        EXPECT_EQ(f.store->angle.get(), c.stored) << c.typed;
        EXPECT_EQ(f.view->angleField()->text(), c.shown) << c.typed;
    }
    f.enter(f.view->angleField(), "not an angle");
    // Text that is not an angle keeps the last one: 30 stored and 330 shown.
    EXPECT_EQ(f.store->angle.get(), 30);
    EXPECT_EQ(f.view->angleField()->text(), "330");
}

TEST(RulerSettingsView, SliderAndSwitchesWriteTheStoreAsTheyChange)
{
    Fixture f;
    // Slider steps are degrees times sliderStepsPerDegree, read counter-clockwise, so 30 degrees
    // stores 330.
    f.view->angleSlider()->setValue(30 * RulerSettingsView::sliderStepsPerDegree);
    EXPECT_EQ(f.store->angle.get(), 330);
    EXPECT_EQ(f.view->angleField()->text(), "30");

    f.view->radiansToggle()->click();
    EXPECT_TRUE(f.store->showInRadians.get());
    // The radians switch relabels the slider maximum as 2π.
    EXPECT_EQ(f.view->sliderMaximumLabel()->text(), QString::fromUtf8("2π"));
    EXPECT_EQ(f.view->angleField()->text(), "30") << "the field keeps degrees";

    f.view->calipersToggle()->click();
    EXPECT_FALSE(f.store->hasCalipers.get());

    f.view->unitButtons()[3]->click();
    EXPECT_EQ(f.store->unit.get(), UnitType::mm);
    EXPECT_EQ(f.view->unitButtons()[3]->text(), "mm");

    // Changes made elsewhere show in the form.
    f.store->handleShortcut(RulerStore::ShortcutAction::cycleUnit);
    // cycleUnit from mm wraps back to the first unit button.
    EXPECT_TRUE(f.view->unitButtons()[0]->isChecked());
    f.store->angle = 90;
    // A stored 90 reads counter-clockwise as 270, which sets the slider to 270 degrees' worth of
    // steps.
    EXPECT_EQ(f.view->angleSlider()->value(), 270 * RulerSettingsView::sliderStepsPerDegree);
}
