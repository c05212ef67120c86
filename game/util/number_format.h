#pragma once
#include <string>

/// The default text of a float everywhere the game shows a number: general
/// format with at most 7 significant digits, no trailing zeros and no
/// thousands separators; the exponent form ("1E+07", "1.5E-05") only when the
/// decimal exponent is 7 or more or -5 or less. Ties round away from zero
/// (1234566.5 prints "1234567"). Negative zero prints "0";
/// "NaN", "Infinity" and "-Infinity" name the special values. The decimal
/// separator is always ".".
std::string FormatFloat(float value);
