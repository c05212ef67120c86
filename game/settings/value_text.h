#pragma once
#include <string>

/// Fixed-point text of a slider value, as the value labels show it: at least
/// `minIntegerDigits` digits before the point (zero-padded) and exactly
/// `decimals` after it. The value is first taken at its shortest exact
/// decimal form (what the player typed or dragged to, 2.675 stays 2.675) and
/// then rounded half away from zero, so 2.675 with two decimals reads 2.68. A
/// result that rounds to zero carries no minus sign. The decimal separator is
/// always "."; NaN and the infinities read "NaN", "Infinity", "-Infinity".
std::string FormatFixed(float value, int minIntegerDigits, int decimals);

/// The "F1" form: one decimal (3.5 -> "3.5", 7 -> "7.0").
inline std::string FormatOneDecimal(float value) {
    return FormatFixed(value, 1, 1);
}
/// The "00.00" form: two digits before the point, two after (3.5 -> "03.50").
inline std::string FormatTwoByTwo(float value) {
    return FormatFixed(value, 2, 2);
}
