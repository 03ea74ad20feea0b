#pragma once

#include "common/Binding.h"
#include "common/EnvironmentView.h"
#include "common/NextPassRefresh.h"
#include "base/Cancellable.h"
#include "base/Published.h"

#include <functional>
#include <memory>
#include <vector>

class QHBoxLayout;

namespace solvandra {

// The root view of a bar item: it draws with the shared theme and follows the observable objects
// it was handed, so every control in it shows their current values.
class TouchBarItemView : public EnvironmentView {
public:
    explicit TouchBarItemView(QWidget* parent = nullptr);
    ~TouchBarItemView() override;

    // The environment of every item: the shared theme, always active (the bar belongs to no window).
    static ViewEnvironment barEnvironment();

    // Shows the current values again after every announced change of the object. Objects announce
    // before they change, so this happens on the next pass, once the new values are stored.
    void follow(ObjectWillChange& object);
    // Brings every control in line with the objects now.
    void refreshNow();

protected:
    // A row of the item's children, centred vertically, `spacing` points apart, 30 points high.
    QHBoxLayout* makeRow(int spacing);
    // What a subclass shows differently after a change (children added or hidden, ...).
    virtual void refresh() {}
    void environmentDidChange() override;
    // Drops every follow, before the followed objects go.
    void stopFollowing() { follows_.clear(); }

private:
    std::vector<Cancellable> follows_;
    NextPassRefresh nextPassRefresh_{this, [this] { refreshNow(); }};
};

// A binding read and written through functions, for values that are not a single published property.
template <class T> Binding<T> binding(std::function<T()> get, std::function<void(const T&)> set)
{
    return Binding<T>{std::move(get), std::move(set), {}};
}

} // namespace solvandra

namespace solvandra {

// A binding over a published property of a store that the binding keeps alive: a toggle's
// delayed step still reaches it after the bar has gone.
template <class T, class Owner> Binding<T> bindingTo(std::shared_ptr<Owner> owner, Published<T>& published)
{
    Published<T>* source = &published;
    return Binding<T>{
        [owner, source] { return source->get(); },
        [owner, source](const T& value) { source->set(value); },
        [owner, source](std::function<void(const T&)> fn) { return source->sink(std::move(fn)); },
    };
}

} // namespace solvandra
