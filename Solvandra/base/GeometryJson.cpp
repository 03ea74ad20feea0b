// Settings that hold a point or a size (several stores have them) share one coding.
#include "base/GeometryJson.h"

#include "base/DefaultsJson.h"

namespace solvandra {

template struct DefaultsCoding<Size>;
template struct DefaultsCoding<Point>;

} // namespace solvandra
