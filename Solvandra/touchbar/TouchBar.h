#pragma once

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace solvandra {

class TouchBar;
class TouchBarItem;

// The identifiers every bar may list besides its own items.
struct TouchBarItemIdentifier {
    // Stands for the items of the key window's bar; only the application's bar lists it.
    static const QString& otherItemsProxy();
    // A gap as wide as a small control.
    static const QString& fixedSpaceLarge();
};

// Whoever makes the items of a bar: the application delegate, a tool window, the tour window.
class TouchBarDelegate {
public:
    TouchBarDelegate() = default;
    virtual ~TouchBarDelegate() = default;
    TouchBarDelegate(const TouchBarDelegate&) = delete;
    TouchBarDelegate& operator=(const TouchBarDelegate&) = delete;

    // A new item for an identifier the delegate knows, compared by text in a fixed order;
    // nothing for any other identifier.
    virtual std::shared_ptr<TouchBarItem> makeItemForIdentifier(TouchBar& bar, const QString& identifier) = 0;

private:
    friend class TouchBar;
    // Bars hold their delegate weakly: they check this before asking it.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

// One bar: the identifiers of its items, in order, and who makes them. Items are made when first
// asked for, so they reflect the state of that moment, and the bar keeps them from then on.
class TouchBar {
public:
    TouchBar() = default;
    TouchBar(const TouchBar&) = delete;
    TouchBar& operator=(const TouchBar&) = delete;

    std::vector<QString> defaultItemIdentifiers;
    // The item centred in the bar, if any.
    std::optional<QString> principalItemIdentifier;

    void setDelegate(TouchBarDelegate* delegate);
    TouchBarDelegate* delegate() const;

    // The item of an identifier: the one made before, else a new one from the delegate. Nothing
    // for the special identifiers, for identifiers the delegate does not know, or once the
    // delegate is gone.
    std::shared_ptr<TouchBarItem> item(const QString& identifier);

private:
    TouchBarDelegate* delegate_ = nullptr;
    std::weak_ptr<int> delegateAlive_;
    std::map<QString, std::shared_ptr<TouchBarItem>> items_;
};

} // namespace solvandra
