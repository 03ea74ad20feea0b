#include "platform/InputShape.h"

#include "platform/x11/X11InputShape.h"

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
    static x11::X11InputShape system;
    return system;
}

void InputShape::setShared(InputShape* shape) { installed() = shape; }

} // namespace solvandra
