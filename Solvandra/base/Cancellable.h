#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace solvandra {

// A subscription handle: cancelling it, or destroying it, unsubscribes.
class Cancellable {
public:
    Cancellable() = default;
    explicit Cancellable(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Cancellable(Cancellable&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Cancellable& operator=(Cancellable&& other) noexcept
    {
        if (this != &other) {
            cancel();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    Cancellable(const Cancellable&) = delete;
    Cancellable& operator=(const Cancellable&) = delete;
    ~Cancellable() { cancel(); }

    void cancel()
    {
        if (auto fn = std::exchange(cancel_, nullptr))
            fn();
    }
    bool isActive() const { return static_cast<bool>(cancel_); }

    // Keeps the subscription alive in an owner's list, as stores do with theirs.
    void store(std::vector<Cancellable>& list) { list.push_back(std::move(*this)); }

private:
    std::function<void()> cancel_;
};

} // namespace solvandra
