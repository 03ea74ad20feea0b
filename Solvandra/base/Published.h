#pragma once

#include "base/Cancellable.h"
#include "base/MainQueue.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace solvandra {

namespace detail {

// Subscribers of one source, shared with the cancellables so either side may go first.
template <class T> struct SubscriberList {
    std::map<std::uint64_t, std::function<void(const T&)>> sinks;
    std::uint64_t nextId = 0;

    Cancellable add(const std::shared_ptr<SubscriberList>& self, std::function<void(const T&)> fn)
    {
        const auto id = nextId++;
        sinks.emplace(id, std::move(fn));
        std::weak_ptr<SubscriberList> weak = self;
        return Cancellable([weak, id] {
            if (auto list = weak.lock())
                list->sinks.erase(id);
        });
    }

    void send(const T& value)
    {
        // A sink may cancel itself or others, or subscribe more: walk the ids present now and
        // skip any that went away meanwhile.
        std::vector<std::uint64_t> ids;
        ids.reserve(sinks.size());
        for (const auto& entry : sinks)
            ids.push_back(entry.first);
        for (auto id : ids) {
            auto it = sinks.find(id);
            if (it == sinks.end())
                continue;
            auto fn = it->second; // a copy: the sink may erase itself while running
            fn(value);
        }
    }
};

} // namespace detail

// A stream of values that a subscriber receives through sink(); operators make new streams.
template <class T> class Publisher {
public:
    using Subscribe = std::function<Cancellable(std::function<void(const T&)>)>;

    explicit Publisher(Subscribe subscribe) : subscribe_(std::move(subscribe)) {}

    Cancellable sink(std::function<void(const T&)> fn) const { return subscribe_(std::move(fn)); }

    // Passes a value on only when it differs from the previous one this subscriber saw.
    Publisher<T> removeDuplicates() const
    {
        auto upstream = subscribe_;
        return Publisher<T>([upstream](std::function<void(const T&)> fn) {
            auto last = std::make_shared<std::optional<T>>();
            return upstream([last, fn = std::move(fn)](const T& value) {
                if (*last && **last == value)
                    return;
                *last = value;
                fn(value);
            });
        });
    }

    // Delivers every value on a later pass of the main run loop; nothing arrives after cancel().
    Publisher<T> receiveOnMain() const
    {
        auto upstream = subscribe_;
        return Publisher<T>([upstream](std::function<void(const T&)> fn) {
            auto alive = std::make_shared<bool>(true);
            auto shared = std::make_shared<std::function<void(const T&)>>(std::move(fn));
            auto inner = std::make_shared<Cancellable>(upstream([alive, shared](const T& value) {
                mainqueue::async([alive, shared, value] {
                    if (*alive)
                        (*shared)(value);
                });
            }));
            return Cancellable([alive, inner] {
                *alive = false;
                inner->cancel();
            });
        });
    }

    template <class F> auto map(F transform) const -> Publisher<std::decay_t<std::invoke_result_t<F, const T&>>>
    {
        using U = std::decay_t<std::invoke_result_t<F, const T&>>;
        auto upstream = subscribe_;
        return Publisher<U>([upstream, transform](std::function<void(const U&)> fn) {
            return upstream([transform, fn = std::move(fn)](const T& value) { fn(transform(value)); });
        });
    }

private:
    Subscribe subscribe_;
};

// Values sent to the subscribers of the moment, without a current value of its own.
template <class T> class PassthroughSubject {
public:
    PassthroughSubject() : list_(std::make_shared<detail::SubscriberList<T>>()) {}
    PassthroughSubject(const PassthroughSubject&) = delete;
    PassthroughSubject& operator=(const PassthroughSubject&) = delete;

    void send(const T& value) { list_->send(value); }
    Cancellable sink(std::function<void(const T&)> fn) { return list_->add(list_, std::move(fn)); }
    Publisher<T> publisher() const
    {
        std::weak_ptr<detail::SubscriberList<T>> weak = list_;
        return Publisher<T>([weak](std::function<void(const T&)> fn) {
            auto list = weak.lock();
            return list ? list->add(list, std::move(fn)) : Cancellable();
        });
    }

private:
    std::shared_ptr<detail::SubscriberList<T>> list_;
};

// The announcement an observable object makes before any of its published values changes.
struct Void {
    bool operator==(const Void&) const = default;
};
using ObjectWillChange = PassthroughSubject<Void>;

// A value with subscribers. sink() calls back at once with the current value and again on every
// later assignment, equal values included. An assignment reaches the subscribers before the stored
// value changes, so a subscriber that reads the property still sees the old value.
template <class T> class Published {
public:
    explicit Published(T initial = T{}, ObjectWillChange* owner = nullptr)
        : value_(std::move(initial)), owner_(owner), list_(std::make_shared<detail::SubscriberList<T>>())
    {
    }
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    const T& get() const { return value_; }
    operator const T&() const { return value_; }
    const T* operator->() const { return &value_; }

    void set(T newValue)
    {
        if (owner_)
            owner_->send(Void{});
        list_->send(newValue);
        value_ = std::move(newValue);
    }
    Published& operator=(T newValue)
    {
        set(std::move(newValue));
        return *this;
    }

    // Changes the value in place and publishes the result (a "modify" of the property).
    template <class F> void modify(F&& change)
    {
        T copy = value_;
        change(copy);
        set(std::move(copy));
    }

    Cancellable sink(std::function<void(const T&)> fn) { return publisher().sink(std::move(fn)); }

    Publisher<T> publisher() const
    {
        std::weak_ptr<detail::SubscriberList<T>> weak = list_;
        const T* value = &value_;
        return Publisher<T>([weak, value](std::function<void(const T&)> fn) {
            auto list = weak.lock();
            if (!list)
                return Cancellable();
            fn(*value);
            return list->add(list, std::move(fn));
        });
    }

private:
    T value_;
    ObjectWillChange* owner_;
    std::shared_ptr<detail::SubscriberList<T>> list_;
};

} // namespace solvandra
