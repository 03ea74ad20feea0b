/*
 * Grades the contrast between two colours. Each colour's components are linearised and weighted
 * into a relative luminance, the two luminances give a ratio, and the ratio is bucketed into a
 * grade that is kept alongside it.
 */
#include "services/ConformanceLevel.h"

#include <algorithm>
#include <cmath>

namespace solvandra {

namespace {

// Components at or below 0.03928 scale linearly and those above follow the power curve, so 0 stays
// 0 and 1 stays 1.
double linearised(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

ConformanceLevel::Grade gradeOf(double ratio)
{
    if (ratio >= 7)
        return ConformanceLevel::Grade::aaa;
    if (ratio >= 4.5)
        return ConformanceLevel::Grade::aa;
    if (ratio >= 3)
        return ConformanceLevel::Grade::aaLarge;
    return ConformanceLevel::Grade::fail;
}

} // namespace

ConformanceLevel::ConformanceLevel(double ratio) : grade_(gradeOf(ratio)), value_(ratio) {}

QString ConformanceLevel::description() const
{
    switch (grade_) {
    case Grade::fail:
        return QStringLiteral("Fail");
    case Grade::aaLarge:
        return QStringLiteral("AA+");
    case Grade::aa:
        return QStringLiteral("AA");
    case Grade::aaa:
        return QStringLiteral("AAA");
    }
    return {};
}

double relativeLuminance(const Color& color)
{
    return 0.2126 * linearised(color.redComponent()) + 0.7152 * linearised(color.greenComponent())
        + 0.0722 * linearised(color.blueComponent());
}

double contrastRatio(const Color& a, const Color& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Adding 0.05 to both keeps the ratio finite when one colour is black. Black against white is
    // (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ConformanceLevel contrast(const Color& a, const Color& b) { return ConformanceLevel(contrastRatio(a, b)); }

} // namespace solvandra
