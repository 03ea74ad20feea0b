#pragma once

#include "common/Binding.h"
#include "common/EnvironmentView.h"

#include <QImage>
#include <QString>
#include <QUuid>

#include <vector>

namespace solvandra {

class ButtonContainer;

// The icon tab bar of the preferences window and the shortcut viewer: one icon-and-title button
// per item, the item at the bound index marked, a click selecting its item, and a 2-point
// underline across the bar in the accent of the window's state.
class Toolbar : public EnvironmentView {
public:
    struct Item {
        QUuid id;
        QString title;
        QString iconName; // a template image of the bundle, tinted with the theme's icon colour
        QImage iconImage; // or a full-colour image (the application icon)
        int minimumIconWidth = 0; // the icon's width when wider than the image, the image centred

        Item(QString title, QString templateIconName);
        Item(QString title, QImage image);

        // The filler item: where it stands the bar opens a gap of at least 100 points.
        static const Item& spacer();
        bool isSpacer() const { return id == spacer().id; }

    private:
        Item() = default;
    };

    static constexpr int rowPadding = 10;
    static constexpr int itemSpacing = 2;
    static constexpr int underlineSpacing = 10;
    static constexpr int underlineHeight = 2;
    static constexpr int spacerMinimumWidth = 100;

    Toolbar(const ViewEnvironment& environment, std::vector<Item> items, Binding<int> selected,
            QWidget* parent = nullptr);

    const std::vector<Item>& items() const { return items_; }
    // The button of each item, null for filler items.
    ButtonContainer* button(int index) const;
    // Where the filler items lie, in the bar's coordinates.
    std::vector<QRect> spacerRects() const;
    QRect underlineRect() const;
    QColor underlineColor() const;

    // Marks the item at the bound index again (for bindings that do not announce their changes).
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void mark(int selected);

    std::vector<Item> items_;
    Binding<int> selected_;
    std::vector<ButtonContainer*> buttons_;
    std::vector<QWidget*> spacers_;
    QWidget* underline_;
    Cancellable observation_;
};

} // namespace solvandra
