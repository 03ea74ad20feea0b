#include "app/ActivationPolicy.h"

namespace solvandra {

ActivationPolicy& ActivationPolicy::shared()
{
    // Lives to the end of the process, like every shared object of the application.
    static ActivationPolicy* policy = new ActivationPolicy;
    return *policy;
}

} // namespace solvandra
