#include "common/CheckBox.h"

#include "support/Focus.h"

#include <QImage>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace solvandra;

namespace {

// The pixels of the top and bottom edges, off the rounded corners, close to the colour.
int edgePixelsOf(const QImage& image, const QColor& colour)
{
    int count = 0;
    const int corner = 8;
    for (int x = corner; x < image.width() - corner; ++x) {
        for (int y : {1, image.height() - 2}) {
            const QColor seen = image.pixelColor(x, y);
            if (std::abs(seen.red() - colour.red()) < 40 && std::abs(seen.green() - colour.green()) < 40
                && std::abs(seen.blue() - colour.blue()) < 40)
                ++count;
        }
    }
    return count;
}

} // namespace

TEST(CheckBox, TheKeyboardFocusShowsAsASolidRingInTheTextColourAndOnlyThen)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new CheckBox("Show Calipers");
    auto* other = new QPushButton("Other");
    layout->addWidget(box);
    layout->addWidget(other);
    QPalette palette = window.palette();
    const QColor text(200, 30, 160);
    palette.setColor(QPalette::WindowText, text);
    window.setPalette(palette);
    window.show();
    ASSERT_TRUE(test::focus(&window));

    other->setFocus(Qt::TabFocusReason);
    ASSERT_FALSE(box->hasFocus());
    const QImage unfocused = box->grab().toImage();
    box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(box->hasFocus());
    const QImage focused = box->grab().toImage();

    const int edge = 2 * (focused.width() - 16);
    EXPECT_EQ(edgePixelsOf(unfocused, text), 0);
    EXPECT_GE(edgePixelsOf(focused, text), edge * 9 / 10); // the whole edge, not a dotted or faint line
    // The ring keeps clear of the box and its title.
    EXPECT_GE(box->sizeHint().width(), QCheckBox("Show Calipers").sizeHint().width() + 2 * CheckBox::ringMargin);
}
