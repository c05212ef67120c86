#include "engine/compat/std_compat.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/number_text.h"

namespace engine::compat {
namespace {

std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size())
        return {last, std::errc::value_too_large};
    // to_chars writes the characters alone, never a terminator.
    std::copy(text.begin(), text.end(), first);
    return {first + text.size(), std::errc{}};
}

std::string Fixed(double value, const std::string& digits, int exponent) {
    const int count = static_cast<int>(digits.size());
    if (exponent < 0)
        return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    if (exponent + 1 > count) {
        // Every integer of this length that reads back is as short; the
        // float's own value is the closest of them (it is an integer here).
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        return buffer;
    }
    if (exponent + 1 == count) return digits;
    const auto point = static_cast<std::size_t>(exponent) + 1;
    return digits.substr(0, point) + "." + digits.substr(point);
}

std::string Scientific(const std::string& digits, int exponent) {
    std::string text = digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + tail;
}

/// The text of `value` in `format`, where `format` is fixed, scientific or
/// (standing for the plain overload) general.
std::string Shortest(float value, std::chars_format format) {
    std::string text = std::signbit(value) ? "-" : "";
    const float magnitude = std::fabs(value);
    if (std::isnan(value))
        text += "nan";
    else if (std::isinf(value))
        text += "inf";
    else if (magnitude == 0)
        text += format == std::chars_format::scientific ? "0e+00" : "0";
    else {
        std::string digits;
        int exponent = 0;
        ShortestDigits(magnitude, digits, exponent);
        if (format == std::chars_format::fixed)
            text += Fixed(magnitude, digits, exponent);
        else if (format == std::chars_format::scientific)
            text += Scientific(digits, exponent);
        else {
            const std::string fixed = Fixed(magnitude, digits, exponent);
            const std::string scientific = Scientific(digits, exponent);
            text += fixed.size() <= scientific.size() ? fixed : scientific;
        }
    }
    return text;
}

}  // namespace

std::to_chars_result ShortestFloatText(char* first, char* last, float value) {
    return Put(first, last, Shortest(value, std::chars_format::general));
}

std::to_chars_result ShortestFloatText(char* first, char* last, float value,
                                       std::chars_format format) {
    if (format != std::chars_format::fixed && format != std::chars_format::scientific)
        return {first, std::errc::invalid_argument};
    return Put(first, last, Shortest(value, format));
}

std::from_chars_result ParseFloatText(const char* first, const char* last, float& value) {
    float parsed = 0;
    const fast_float::from_chars_result read = fast_float::from_chars(first, last, parsed);
    if (read.ec != std::errc{}) return {read.ptr, read.ec};
    // fast_float rounds a value beyond the float's range to infinity or zero
    // without a word; the standard calls that out of range and leaves the
    // value alone. A written infinity, or a zero of zero digits, is a value.
    const char* p = first + (*first == '-' ? 1 : 0);
    const bool writtenInfinity = *p == 'i' || *p == 'I';
    const char* mantissaEnd =
        std::find_if(p, read.ptr, [](char c) { return c == 'e' || c == 'E'; });
    const bool nonzeroDigit =
        std::any_of(p, mantissaEnd, [](char c) { return c >= '1' && c <= '9'; });
    if ((std::isinf(parsed) && !writtenInfinity) || (parsed == 0 && nonzeroDigit))
        return {read.ptr, std::errc::result_out_of_range};
    value = parsed;
    return {read.ptr, std::errc{}};
}

#if defined(__cpp_lib_to_chars)
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
#else
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return ParseFloatText(first, last, value);
}
#endif

#if defined(__cpp_lib_to_chars)
std::to_chars_result ToChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format) {
    return std::to_chars(first, last, value, format);
}
#else
std::to_chars_result ToChars(char* first, char* last, float value) {
    return ShortestFloatText(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format) {
    return ShortestFloatText(first, last, value, format);
}
#endif

}  // namespace engine::compat
