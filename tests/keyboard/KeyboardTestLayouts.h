#pragma once

#include "keyboard/Keyboard.h"
#include "keyboard/UsKeyLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace solvandra::test {

// A layout given as a table of key outputs; keys not in it produce nothing.
class TableKeyLayout final : public KeyLayoutProvider {
public:
    explicit TableKeyLayout(std::map<std::uint16_t, QString> outputs) : outputs_(std::move(outputs)) {}
    QString keyOutput(std::uint16_t keyCode) const override
    {
        const auto entry = outputs_.find(keyCode);
        return entry == outputs_.end() ? QString() : entry->second;
    }

private:
    std::map<std::uint16_t, QString> outputs_;
};

// Every keyboard test starts and ends on the US layout, whatever a test switches to.
class UsLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { Keyboard::useLayoutProvider(std::make_shared<UsKeyLayout>()); }
    void TearDown() override { Keyboard::useLayoutProvider(std::make_shared<UsKeyLayout>()); }
};

} // namespace solvandra::test
