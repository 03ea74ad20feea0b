/*
 * Composes the list of entries a Touch Bar shows, from the application's provider, the key
 * window's provider and a stack of opened popovers. Each trigger (a replaced application bar, a
 * change of focus window, a replaced key bar, a new key-provider finder) goes through
 * setNeedsComposition, which keeps at most one compose queued on the main queue. compose rebuilds
 * the base entries, empties the popover stack when they changed, and passes either the base or the
 * top popover's bar to show. show stores the entries, points each shown popover item's presenter
 * back at showPopover, and tells the observers. Callbacks hold a weak copy of lifetime_ and do
 * nothing once the host is destroyed.
 */
#include "touchbar/TouchBarHost.h"

#include "base/MainQueue.h"
#include "touchbar/TouchBarItem.h"
#include "touchbar/TouchBarProvider.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace solvandra {

namespace {

// The default key-provider finder: the active widget window when it is a provider, otherwise null.
TouchBarProvider* focusWindowProvider() { return dynamic_cast<TouchBarProvider*>(QApplication::activeWindow()); }

// True when both lists have the same length and the same identifier and item object at each
// position; isPrincipal is not compared.
bool sameItems(const std::vector<TouchBarHost::Entry>& a, const std::vector<TouchBarHost::Entry>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.identifier == y.identifier && x.item == y.item; });
}

} // namespace

TouchBarHost::TouchBarHost(TouchBarProvider& application)
    : application_(application), findKeyProvider_(&focusWindowProvider)
{
    // lifetime_ dies with the host, so a callback that arrives afterwards finds lock() empty and
    // skips its work.
    std::weak_ptr<int> alive = lifetime_;
    applicationObservation_ = application_.observeTouchBar([this, alive] {
        if (alive.lock())
            setNeedsComposition();
    });
    // Without a QGuiApplication there is no focus tracking, and the key provider is re-read only
    // when another trigger composes.
    if (qGuiApp) {
        focusConnection_ = QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, [this, alive](QWindow*) {
            if (alive.lock())
                setNeedsComposition();
        });
    }
    // The first composition also runs on a later pass, so items() stays empty until the main queue
    // runs.
    setNeedsComposition();
}

// The focus connection has no QObject of the host as its context, so it is broken here by hand.
TouchBarHost::~TouchBarHost() { QObject::disconnect(focusConnection_); }

void TouchBarHost::setKeyProvider(std::function<TouchBarProvider*()> find)
{
    findKeyProvider_ = std::move(find);
    setNeedsComposition();
}

std::vector<QString> TouchBarHost::identifiers() const
{
    std::vector<QString> result;
    for (const auto& entry : shown_)
        result.push_back(entry.identifier);
    return result;
}

// The back of the stack is the innermost popover: showPopover pushes and dismissPopover pops.
PopoverTouchBarItem* TouchBarHost::popover() const { return popovers_.empty() ? nullptr : popovers_.back().get(); }

Cancellable TouchBarHost::observe(std::function<void()> changed)
{
    return changed_.sink([changed = std::move(changed)](const Void&) { changed(); });
}

void TouchBarHost::setNeedsComposition()
{
    // If pending_ was already set, a pass is already queued and this call joins it.
    if (std::exchange(pending_, true))
        return;
    std::weak_ptr<int> alive = lifetime_;
    mainqueue::async([this, alive] {
        // pending_ is checked again because a direct compose() in between clears it, which makes
        // this queued pass redundant.
        if (alive.lock() && pending_)
            compose();
    });
}

void TouchBarHost::followKeyProvider()
{
    TouchBarProvider* key = findKeyProvider_ ? findKeyProvider_() : nullptr;
    // When the focus window is the application provider it counts as no key provider, so the
    // application's bar is never spliced into itself.
    if (key == &application_)
        key = nullptr;
    if (key != keyProvider_) {
        keyProvider_ = key;
        // The old subscription is dropped before the new one is made, so only the current key
        // window's bar replacements trigger a composition.
        keyObservation_.cancel();
        if (key) {
            std::weak_ptr<int> alive = lifetime_;
            keyObservation_ = key->observeTouchBar([this, alive] {
                if (alive.lock())
                    setNeedsComposition();
            });
        }
    }
    // Re-read on every compose even when the provider is unchanged, since the provider may have
    // replaced its bar.
    keyBar_ = key ? key->touchBar() : nullptr;
}

void TouchBarHost::append(std::vector<Entry>& entries, TouchBar& bar, const QString& identifier)
{
    const bool principal = bar.principalItemIdentifier && *bar.principalItemIdentifier == identifier;
    // The large fixed space is always entered, with no item, whether or not the bar makes one.
    if (identifier == TouchBarItemIdentifier::fixedSpaceLarge()) {
        entries.push_back({identifier, nullptr, principal});
        return;
    }
    // Identifiers for which the bar yields no item are left out.
    if (auto item = bar.item(identifier))
        entries.push_back({identifier, std::move(item), principal});
}

void TouchBarHost::compose()
{
    // Cleared first, so a pass queued earlier does nothing.
    pending_ = false;
    followKeyProvider();
    std::vector<Entry> base;
    if (const auto bar = application_.touchBar()) {
        for (const auto& identifier : bar->defaultItemIdentifiers) {
            // Example: application bar [a, proxy, b] with key bar [x, y] gives base [a, x, y, b];
            // with no key bar it gives [a, b].
            if (identifier != TouchBarItemIdentifier::otherItemsProxy()) {
                append(base, *bar, identifier);
                continue;
            }
            if (keyBar_) {
                for (const auto& keyIdentifier : keyBar_->defaultItemIdentifiers)
                    append(base, *keyBar_, keyIdentifier);
            }
        }
    }
    // A popover belongs to an item of the bar it opened from: other items, and it is gone.
    if (!sameItems(base, base_))
        popovers_.clear();
    base_ = std::move(base);
    if (popovers_.empty()) {
        show(base_);
        return;
    }
    std::vector<Entry> entries;
    // Only the top popover's bar is shown, and a popover without a bar shows an empty list.
    if (const auto& bar = popovers_.back()->popoverTouchBar) {
        for (const auto& identifier : bar->defaultItemIdentifiers)
            append(entries, *bar, identifier);
    }
    show(std::move(entries));
}

void TouchBarHost::show(std::vector<Entry> entries)
{
    shown_ = std::move(entries);
    std::weak_ptr<int> alive = lifetime_;
    for (const auto& entry : shown_) {
        // Each popover item shown now gets a presenter that routes its showPopover() here; items
        // from earlier compositions keep the presenter they were given.
        if (auto popover = std::dynamic_pointer_cast<PopoverTouchBarItem>(entry.item)) {
            popover->setPresenter([this, alive](PopoverTouchBarItem& item) {
                if (alive.lock())
                    showPopover(item);
            });
        }
    }
    changed_.send(Void{});
}

void TouchBarHost::showPopover(PopoverTouchBarItem& item)
{
    // Only an item shown right now is accepted, and the shared_ptr is taken from its entry, so the
    // stack keeps the item alive.
    for (const auto& entry : shown_) {
        if (entry.item.get() != &item)
            continue;
        popovers_.push_back(std::static_pointer_cast<PopoverTouchBarItem>(entry.item));
        // Composes at once; if the base items differ from the last composition, the stack is
        // cleared right away, new popover included.
        compose();
        return;
    }
}

void TouchBarHost::dismissPopover()
{
    if (popovers_.empty())
        return;
    // Closing the top popover shows the one beneath it, or the base items once the stack is empty.
    popovers_.pop_back();
    compose();
}

} // namespace solvandra
