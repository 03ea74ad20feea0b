#pragma once

#include "base/RawValue.h"

#include <array>
#include <string_view>

namespace solvandra {

// Whether the application shows in the Dock (regular) or only through its status item
// (accessory).
enum class ActivationPolicyType { regular, accessory };

template <> struct RawValues<ActivationPolicyType> {
    static constexpr std::array<std::pair<ActivationPolicyType, std::string_view>, 2> table{{
        {ActivationPolicyType::regular, "regular"},
        {ActivationPolicyType::accessory, "accessory"},
    }};
};

// The application's activation policy. An X11 desktop has no Dock icon to hide, so the policy is
// only the state the rest of the application reads.
class ActivationPolicy {
public:
    static ActivationPolicy& shared();

    ActivationPolicyType policy() const { return policy_; }
    void setPolicy(ActivationPolicyType policy) { policy_ = policy; }

private:
    ActivationPolicyType policy_ = ActivationPolicyType::regular;
};

} // namespace solvandra
