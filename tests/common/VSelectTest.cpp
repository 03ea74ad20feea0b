/*
 * Tests VSelect, a vertical list that builds one ButtonContainer row per item with the given view
 * factory. The list marks the row whose item equals the bound selection and writes a clicked row's
 * item back into it. Rows are spaced, padded below and aligned within the column. The
 * MaxLabelWidth tests reduce reported widths to their maximum and feed a measured column width
 * back, so every label grows to the widest.
 */
#include "common/ButtonContainer.h"
#include "common/MaxLabelWidth.h"
#include "common/Theme.h"
#include "common/VSelect.h"
#include "support/TestSettings.h"
#include "support/ViewTesting.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

using namespace solvandra;
using test::sameColor;

namespace {

class VSelectTest : public ::testing::Test {
protected:
    test::ScopedSettings settings;
    Theme theme;
    ViewEnvironment environment{&theme, true, true};
    // The selection starts at windows, which is the middle item of the first test's list.
    Published<QString> selection{QStringLiteral("windows")};

    VSelect<QString>* makeList(std::vector<QString> items, Qt::Alignment alignment = Qt::AlignLeft)
    {
        // Each item is shown by a plain label holding its text. The alignment places rows of
        // different widths within the column.
        return new VSelect<QString>(environment, Binding<QString>::to(selection), std::move(items), alignment,
                                    [](const QString& text) { return new QLabel(text); });
    }

    static QRect frame(QWidget* list, ButtonContainer* row)
    {
        return QRect(row->mapTo(list, QPoint(0, 0)), row->size());
    }
};

} // namespace

TEST_F(VSelectTest, MarksTheSelectedRowAndSelectsAClickedOne)
{
    auto* list = makeList({"tools", "windows", "globalHotkeys"});
    test::ViewHost host(list);
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_FALSE(list->row(0)->isSelected());
    EXPECT_TRUE(list->row(1)->isSelected());
    const QRect second = frame(list, list->row(1));
    // The selected row is filled with the theme's primary colour, sampled 2 points in from its
    // left edge.
    EXPECT_TRUE(sameColor(host.pixel(second.topLeft() + QPoint(2, second.height() / 2)), theme.color()->primary));

    test::click(list, frame(list, list->row(2)).center());
    EXPECT_EQ(selection.get(), "globalHotkeys");
    EXPECT_TRUE(list->row(2)->isSelected());
    EXPECT_FALSE(list->row(1)->isSelected());

    // A change from elsewhere moves the mark; one that matches no element marks nothing.
    selection = QStringLiteral("tools");
    EXPECT_TRUE(list->row(0)->isSelected());
    // A value that matches no item clears every mark and leaves the rows in place.
    selection = QStringLiteral("nothing");
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(list->row(i)->isSelected());
}

TEST_F(VSelectTest, RowsAreSpacedAndPaddedBelow)
{
    auto* list = makeList({"a", "b"});
    test::ViewHost host(list);
    const QRect first = frame(list, list->row(0));
    const QRect second = frame(list, list->row(1));
    // QRect::bottom() is inclusive, hence the −1. The gap between rows is the bottom padding plus
    // the row spacing, and the last row keeps only its bottom padding.
    EXPECT_EQ(second.top() - first.bottom() - 1, VSelectRows::rowBottomPadding + VSelectRows::rowSpacing);
    EXPECT_EQ(list->height() - second.bottom() - 1, VSelectRows::rowBottomPadding);
}

TEST_F(VSelectTest, AlignsRowsWithinTheColumn)
{
    // The second value gives the edge compared between the narrow and the wide row: −1 left, 1
    // right, 0 the centres within 1 point.
    const std::pair<Qt::Alignment, int> cases[] = {{Qt::AlignLeft, -1}, {Qt::AlignHCenter, 0}, {Qt::AlignRight, 1}};
    for (const auto& [alignment, side] : cases) {
        auto* list = makeList({"short", "a much longer category"}, alignment);
        test::ViewHost host(list);
        const QRect narrow = frame(list, list->row(0));
        const QRect wide = frame(list, list->row(1));
        if (side < 0)
            EXPECT_EQ(narrow.left(), wide.left());
        else if (side > 0)
            EXPECT_EQ(narrow.right(), wide.right());
        else
            EXPECT_NEAR(narrow.center().x(), wide.center().x(), 1);
    }
}

TEST_F(VSelectTest, EmptyListNeverWritesTheSelection)
{
    // Subscribing delivers the current value at once, so the count starts at 1 before anything is
    // clicked.
    int writes = 0;
    auto counter = selection.publisher().sink([&](const QString&) { ++writes; });
    auto* list = makeList({});
    test::ViewHost host(list);
    // A click at the origin of an empty list finds no row and so writes nothing.
    test::click(list, {0, 0});
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_EQ(writes, 1); // the subscription's first delivery only
}

TEST(MaxLabelWidth, CombinesReportsToTheirMaximum)
{
    double value = MaxLabelWidth::defaultValue;
    for (double width : {40.0, 72.0, 55.0})
        MaxLabelWidth::reduce(value, width);
    EXPECT_EQ(value, 72.0);

    Published<std::optional<double>> stored;
    // update writes the combined width into an optional binding, which starts out empty.
    MaxLabelWidth::update(Binding<std::optional<double>>::to(stored), value);
    EXPECT_EQ(stored.get(), 72.0);
}

TEST(MaxLabelWidth, AlignsAColumnOfLabelsAtTheWidestAndFollowsGrowth)
{
    QWidget column;
    auto* layout = new QVBoxLayout(&column);
    MaxLabelWidth measurement;
    // With no label measured yet, the published width is 0.
    EXPECT_EQ(measurement.width().get(), 0.0);

    Published<std::optional<double>> labelWidth;
    std::vector<QWidget*> labels;
    for (int width : {40, 72, 55}) {
        auto* label = new QWidget;
        label->setMinimumWidth(width);
        // Fixed size policies keep each label at its minimum width, so the width reported is
        // exactly the one set.
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        layout->addWidget(label, 0, Qt::AlignLeft);
        labels.push_back(label);
        // Each label is registered, and its width counts toward the published maximum.
        measurement.measure(label);
    }
    // The user's side: store the combined width and size every label of the column with it.
    auto cancel = measurement.width().publisher().sink([&](const double& width) {
        MaxLabelWidth::update(Binding<std::optional<double>>::to(labelWidth), width);
        for (auto* label : labels)
            label->setMinimumWidth(std::max(label->minimumWidth(), static_cast<int>(width)));
    });
    // Showing the column and processing events lets the layout run, so the measurement publishes
    // the widest label, 72, and the sink widens the other labels to match.
    column.show();
    QApplication::processEvents();
    EXPECT_EQ(labelWidth.get(), 72.0);
    for (auto* label : labels)
        EXPECT_EQ(label->width(), 72);

    labels[2]->setMinimumWidth(90); // a longer text after a change of settings
    QApplication::processEvents();
    // Growing one label to 90 is measured again on the next event pass, and the sink then widens
    // all three labels.
    EXPECT_EQ(labelWidth.get(), 90.0);
    EXPECT_EQ(labels[0]->width(), 90);
}
