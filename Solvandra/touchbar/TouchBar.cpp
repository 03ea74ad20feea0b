/*
 * Resolves bar item identifiers to items and caches each item it makes. Before asking the delegate
 * to make one, it checks through a weak pointer to a delegate-owned token that the delegate still
 * exists.
 */
#include "touchbar/TouchBar.h"

#include "touchbar/TouchBarItem.h"

namespace solvandra {

const QString& TouchBarItemIdentifier::otherItemsProxy()
{
    static const QString identifier = QStringLiteral("otherItemsProxy");
    return identifier;
}

const QString& TouchBarItemIdentifier::fixedSpaceLarge()
{
    static const QString identifier = QStringLiteral("fixedSpaceLarge");
    return identifier;
}

void TouchBar::setDelegate(TouchBarDelegate* delegate)
{
    delegate_ = delegate;
    // A null delegate leaves an empty weak pointer, which counts as expired.
    delegateAlive_ = delegate ? std::weak_ptr<int>(delegate->lifetime_) : std::weak_ptr<int>();
}

TouchBarDelegate* TouchBar::delegate() const { return delegateAlive_.expired() ? nullptr : delegate_; }

std::shared_ptr<TouchBarItem> TouchBar::item(const QString& identifier)
{
    // The special identifiers get nothing, before the cache or the delegate is consulted.
    if (identifier == TouchBarItemIdentifier::otherItemsProxy()
        || identifier == TouchBarItemIdentifier::fixedSpaceLarge())
        return nullptr;
    if (const auto found = items_.find(identifier); found != items_.end())
        return found->second;
    TouchBarDelegate* maker = delegate();
    if (!maker)
        return nullptr;
    auto made = maker->makeItemForIdentifier(*this, identifier);
    // A null result is not stored, so the delegate is asked again the next time.
    if (made)
        items_.emplace(identifier, made);
    return made;
}

} // namespace solvandra
