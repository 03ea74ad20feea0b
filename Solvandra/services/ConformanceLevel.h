#pragma once

#include "services/Color.h"

#include <QString>

namespace solvandra {

// The WCAG 2.0 grade of a contrast ratio, carrying the ratio it was graded from.
class ConformanceLevel {
public:
    enum class Grade { fail, aaLarge, aa, aaa };

    // The first grade whose threshold the ratio reaches (7, 4.5, 3; inclusive), else fail.
    explicit ConformanceLevel(double ratio);

    Grade grade() const { return grade_; }
    double value() const { return value_; }

    // "Fail", "AA+" (large text), "AA", "AAA".
    QString description() const;

    bool operator==(const ConformanceLevel&) const = default;

private:
    Grade grade_;
    double value_;
};

// Relative luminance from 0 (black) to 1 (white), of the components as they stand.
double relativeLuminance(const Color& color);

// From 1 (equal luminance) to 21 (black and white); the order of the two does not matter.
double contrastRatio(const Color& a, const Color& b);

// The ratio of the two colours, graded.
ConformanceLevel contrast(const Color& a, const Color& b);

} // namespace solvandra
