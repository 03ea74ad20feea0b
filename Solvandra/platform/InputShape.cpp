/*
 * Gives out the input-shape port: the one installed through setShared() while it is non-null,
 * otherwise the current back end's own.
 */
#include "platform/InputShape.h"

#include "platform/Backend.h"
#include "platform/PlatformLoader.h"

namespace solvandra {

namespace {

InputShape*& installed()
{
    static InputShape* shape = nullptr;
    return shape;
}

} // namespace

InputShape& InputShape::shared()
{
    if (installed())
        return *installed();
    return backend().inputShape();
}

void InputShape::setShared(InputShape* shape) { installed() = shape; }

} // namespace solvandra
