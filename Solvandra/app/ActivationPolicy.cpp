#include "app/ActivationPolicy.h"

namespace solvandra {

ActivationPolicy& ActivationPolicy::shared()
{
    // Lives to the end of the process, like every shared object of the application.
    static ActivationPolicy* policy = new ActivationPolicy;
    return *policy;
}

void ActivationPolicy::setPolicy(ActivationPolicyType policy)
{
    policy_ = policy;
    ++changeCount_;
    if (port_)
        port_(policy);
}

} // namespace solvandra
