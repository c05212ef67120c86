#include "engine/base/number_text.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {
namespace {

template <class Float>
void Digits(Float value, std::string& digits, int& exponent) {
    // {fmt} writes the shortest form as fixed ("0.001", "279.5") or with an
    // exponent ("1e+16"); only the digits and where they stand are kept.
    const std::string text = fmt::format("{}", value);
    const std::size_t e = text.find('e');
    const std::string_view mantissa = std::string_view(text).substr(0, e);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    digits.clear();
    for (const char c : mantissa)
        if (c != '.') digits.push_back(c);
    // The first digit stands at 10^(point-1); leading zeros (0.001) move it down.
    exponent =
        static_cast<int>(point) - 1 + (e == std::string::npos ? 0 : std::stoi(text.substr(e + 1)));
    const std::size_t first = digits.find_first_not_of('0');
    exponent -= static_cast<int>(first);
    digits.erase(0, first);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

}  // namespace

void ShortestDigits(double value, std::string& digits, int& exponent) {
    Digits(value, digits, exponent);
}

void ShortestDigits(float value, std::string& digits, int& exponent) {
    Digits(value, digits, exponent);
}

}  // namespace engine
