#pragma once

#include "platform/AppActivation.h"

namespace solvandra::test {

// Counts the activations of the application, installed for the lifetime of the fake.
class FakeAppActivation final : public AppActivation {
public:
    FakeAppActivation() { AppActivation::setShared(this); }
    ~FakeAppActivation() override { AppActivation::setShared(nullptr); }
    void activate() override { ++activations; }
    int activations = 0;
};

} // namespace solvandra::test
