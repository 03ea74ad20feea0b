#pragma once

#include "base/Cancellable.h"
#include "base/Published.h"

#include <QMetaObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace solvandra {

class PopoverTouchBarItem;
class TouchBar;
class TouchBarItem;
class TouchBarProvider;

// Works out what a Touch Bar device would show: the application's bar, with its other-items proxy
// replaced by the bar of the key window (followed through the focus window), or the bar of the
// popover opened last. It composes on the pass after anything changed, as the items read the
// state of that moment: a replaced application bar (every change of the active tool or the tour),
// another key window, a key window that replaced its bar.
class TouchBarHost {
public:
    struct Entry {
        QString identifier;
        std::shared_ptr<TouchBarItem> item; // none for a space
        bool isPrincipal = false;
    };

    explicit TouchBarHost(TouchBarProvider& application);
    ~TouchBarHost();
    TouchBarHost(const TouchBarHost&) = delete;
    TouchBarHost& operator=(const TouchBarHost&) = delete;

    // How the key window's provider is found; by default the window with the keyboard focus, when
    // it offers a bar.
    void setKeyProvider(std::function<TouchBarProvider*()> find);

    // What the bar shows now, in order (the last composition).
    const std::vector<Entry>& items() const { return shown_; }
    std::vector<QString> identifiers() const;
    // The open popover, the last one opened; none while the bar shows its own items.
    PopoverTouchBarItem* popover() const;
    // Opens the popover of an item the bar shows now; anything else is ignored.
    void showPopover(PopoverTouchBarItem& item);
    // Closes the popover opened last.
    void dismissPopover();

    // Told after every composition.
    Cancellable observe(std::function<void()> changed);
    // Composes now.
    void compose();

private:
    void setNeedsComposition();
    void followKeyProvider();
    void show(std::vector<Entry> entries);
    static void append(std::vector<Entry>& entries, TouchBar& bar, const QString& identifier);

    TouchBarProvider& application_;
    std::function<TouchBarProvider*()> findKeyProvider_;
    TouchBarProvider* keyProvider_ = nullptr;
    std::shared_ptr<TouchBar> keyBar_;
    std::vector<Entry> base_;
    std::vector<Entry> shown_;
    std::vector<std::shared_ptr<PopoverTouchBarItem>> popovers_;
    bool pending_ = false;
    Cancellable applicationObservation_;
    Cancellable keyObservation_;
    QMetaObject::Connection focusConnection_;
    PassthroughSubject<Void> changed_;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

} // namespace solvandra
