#include "game/settings/value_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/compat/std_compat.h"

std::string FormatFixed(float value, int minIntegerDigits, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    minIntegerDigits = std::max(minIntegerDigits, 1);
    decimals = std::max(decimals, 0);

    // Shortest fixed text that reads back as the same float: the digits a
    // person would call this value. A float needs at most 39 integer digits
    // and about 45 fraction digits, so 128 characters always fit.
    char buffer[128];
    const auto result = engine::compat::ToChars(buffer, buffer + sizeof(buffer), std::fabs(value),
                                                std::chars_format::fixed);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t point = text.find('.');
    std::string integer(text.substr(0, point));
    std::string fraction(point == std::string_view::npos ? std::string_view{}
                                                         : text.substr(point + 1));

    // Round half away from zero on the decimal digits.
    const auto kept = static_cast<std::size_t>(decimals);
    const bool roundUp = fraction.size() > kept && fraction[kept] >= '5';
    fraction.resize(kept, '0');
    if (roundUp) {
        std::string digits = integer + fraction;
        std::size_t i = digits.size();
        while (i > 0) {
            --i;
            if (digits[i] != '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
            if (i == 0) digits.insert(digits.begin(), '1');
        }
        integer = digits.substr(0, digits.size() - kept);
        fraction = digits.substr(digits.size() - kept);
    }

    const auto width = static_cast<std::size_t>(minIntegerDigits);
    if (integer.size() < width) integer.insert(0, width - integer.size(), '0');

    const bool zero =
        std::all_of(integer.begin(), integer.end(), [](char c) { return c == '0'; }) &&
        std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; });
    std::string out;
    if (value < 0 && !zero) out += '-';
    out += integer;
    if (kept > 0) {
        out += '.';
        out += fraction;
    }
    return out;
}
