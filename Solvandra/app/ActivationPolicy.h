#pragma once

#include "platform/RawValue.h"

#include <array>
#include <functional>
#include <string_view>
#include <utility>

namespace solvandra {

// Whether the application shows in the Dock (regular) or only through its status item
// (accessory).
enum class ActivationPolicyType { regular, accessory };

template <>
struct RawValues<ActivationPolicyType> {
    static constexpr std::array<std::pair<ActivationPolicyType, std::string_view>, 2> table{{
        {ActivationPolicyType::regular, "regular"},
        {ActivationPolicyType::accessory, "accessory"},
    }};
};

// The application's activation policy. An X11 desktop has no Dock icon to hide, so the policy is
// kept as the state the rest of the application reads, and the step to the desktop is a port
// that does nothing unless one is installed.
class ActivationPolicy {
public:
    using Port = std::function<void(ActivationPolicyType)>;

    static ActivationPolicy& shared();

    ActivationPolicyType policy() const { return policy_; }
    void setPolicy(ActivationPolicyType policy);
    // How many times the policy was set, repeats included.
    int changeCount() const { return changeCount_; }

    // The desktop step; empty: none.
    void setPort(Port port) { port_ = std::move(port); }

private:
    ActivationPolicyType policy_ = ActivationPolicyType::regular;
    int changeCount_ = 0;
    Port port_;
};

} // namespace solvandra
