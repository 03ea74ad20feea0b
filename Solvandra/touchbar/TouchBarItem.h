#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace solvandra {

class TouchBar;

// One item of a bar, named by its identifier.
class TouchBarItem {
public:
    explicit TouchBarItem(QString identifier);
    virtual ~TouchBarItem();
    TouchBarItem(const TouchBarItem&) = delete;
    TouchBarItem& operator=(const TouchBarItem&) = delete;

    const QString& identifier() const { return identifier_; }

protected:
    // Makes a view on first use and keeps it for the item's lifetime: whoever shows the item
    // parents it, and the view goes with the item.
    static QWidget* keep(QPointer<QWidget>& view, const std::function<std::unique_ptr<QWidget>()>& factory);

private:
    QString identifier_;
};

// An item that shows a view of its own: the provider's root view with the theme and the
// provider's store.
class CustomTouchBarItem final : public TouchBarItem {
public:
    using ViewFactory = std::function<std::unique_ptr<QWidget>()>;

    CustomTouchBarItem(QString identifier, ViewFactory makeView);
    ~CustomTouchBarItem() override;

    // Made on first use.
    QWidget* view();

private:
    ViewFactory makeView_;
    QPointer<QWidget> view_;
};

// An item that stands collapsed in its bar and opens a bar of its own (the popover) in its place.
class PopoverTouchBarItem final : public TouchBarItem {
public:
    using ViewFactory = std::function<std::unique_ptr<QWidget>()>;

    explicit PopoverTouchBarItem(QString identifier);
    ~PopoverTouchBarItem() override;

    // The bar shown while the popover is open.
    std::shared_ptr<TouchBar> popoverTouchBar;
    bool showsCloseButton = true;

    // The collapsed look: a bundle image that opens the popover when pressed, or a view of the
    // provider's whose own action opens it.
    QString collapsedRepresentationImage;
    void setCollapsedRepresentation(ViewFactory makeView) { makeCollapsed_ = std::move(makeView); }
    // The view (made on first use), when the item has one.
    QWidget* collapsedRepresentation();

    // Asks whoever shows the item to open the popover; nothing while no one shows it.
    void showPopover();
    // For a collapsed view's own action: opens the item's popover, nothing once the item is gone
    // (the view may outlive it for a pass).
    static std::function<void()> opener(const std::shared_ptr<PopoverTouchBarItem>& item);
    // Set by whoever shows the item.
    void setPresenter(std::function<void(PopoverTouchBarItem&)> present) { present_ = std::move(present); }

private:
    ViewFactory makeCollapsed_;
    QPointer<QWidget> collapsed_;
    std::function<void(PopoverTouchBarItem&)> present_;
};

} // namespace solvandra
