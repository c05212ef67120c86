#pragma once
#include <string>

namespace engine {

/// The shortest decimal digits that read back as `value` (finite, above 0),
/// without leading or trailing zeros, and the power of ten of the first of
/// them: value ~ d1.d2d3... * 10^exponent. {fmt} finds them (shortest, and
/// the closest such digits); a caller lays them out as its format wants.
void ShortestDigits(double value, std::string& digits, int& exponent);
void ShortestDigits(float value, std::string& digits, int& exponent);

}  // namespace engine
