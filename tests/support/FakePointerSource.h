#pragma once

// A pointer that the test moves by hand, installed for the lifetime of the fake.
#include "platform/PointerSource.h"

#include <map>
#include <vector>

namespace solvandra::test {

class FakePointerSource final : public PointerSource {
public:
    FakePointerSource() { PointerSource::setShared(this); }
    ~FakePointerSource() override { PointerSource::setShared(nullptr); }
    FakePointerSource(const FakePointerSource&) = delete;
    FakePointerSource& operator=(const FakePointerSource&) = delete;

    Point mouseLocation() override { return location; }
    Token addGlobalMonitor(Handler handler) override { return add(global, std::move(handler)); }
    Token addLocalMonitor(Handler handler) override { return add(local, std::move(handler)); }
    void removeMonitor(Token token) override
    {
        removed.push_back(token);
        global.erase(token);
        local.erase(token);
    }

    // Moves the pointer and runs the monitors that would see it: the local ones when the
    // pointer is over one of our windows, the global ones otherwise.
    void move(Point to, bool overOwnWindow = false)
    {
        location = to;
        auto& monitors = overOwnWindow ? local : global;
        std::vector<Handler> handlers;
        for (auto& entry : monitors)
            handlers.push_back(entry.second);
        for (auto& handler : handlers)
            handler();
    }

    Point location;
    std::map<Token, Handler> global;
    std::map<Token, Handler> local;
    std::vector<Token> removed; // in removal order

private:
    Token add(std::map<Token, Handler>& monitors, Handler handler)
    {
        const Token token = next_++;
        monitors.emplace(token, std::move(handler));
        return token;
    }
    Token next_ = 1;
};

} // namespace solvandra::test
