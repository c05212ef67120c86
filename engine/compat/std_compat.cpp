#include "engine/compat/std_compat.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine::compat {
namespace {

std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size())
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

/// The shortest decimal digits that read back as `value` (finite, positive)
/// and the power of ten of the first of them: value ~ 0.d1d2... * 10^(exp+1).
void ShortestDigits(float value, std::string& digits, int& exponent) {
    char buffer[64];
    for (int precision = 1; precision <= 9; ++precision) {
        // %.Ne rounds correctly to N+1 significant digits; the first length
        // whose rounding reads back is the shortest.
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value || precision == 9) break;
    }
    const char* e = std::strchr(buffer, 'e');
    exponent = std::atoi(e + 1);
    digits.clear();
    for (const char* c = buffer; c < e; ++c)
        if (*c >= '0' && *c <= '9') digits.push_back(*c);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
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
    const auto point = static_cast<std::size_t>(exponent + 1);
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
    // Find the longest prefix of the general format by hand (strtof would
    // also take spaces, '+' and hexadecimal), then let strtof convert it.
    const auto lower = [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const auto startsWith = [&](const char* p, const char* word) {
        for (; *word; ++p, ++word)
            if (p == last || lower(*p) != *word) return false;
        return true;
    };
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const char* end = nullptr;
    if (startsWith(p, "infinity"))
        end = p + 8;
    else if (startsWith(p, "inf"))
        end = p + 3;
    else if (startsWith(p, "nan")) {
        end = p + 3;
        // An optional (n-char-sequence) belongs to it when it is closed.
        if (end != last && *end == '(') {
            const char* q = end + 1;
            while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
            if (q != last && *q == ')') end = q + 1;
        }
    } else {
        const char* q = p;
        bool digits = false;
        while (q != last && digit(*q)) ++q, digits = true;
        if (q != last && *q == '.') {
            ++q;
            while (q != last && digit(*q)) ++q, digits = true;
        }
        if (!digits) return {first, std::errc::invalid_argument};
        end = q;
        if (q != last && lower(*q) == 'e') {
            ++q;
            if (q != last && (*q == '+' || *q == '-')) ++q;
            if (q != last && digit(*q)) {
                while (q != last && digit(*q)) ++q;
                end = q;
            }
        }
    }
    const std::string text(first, end);
    errno = 0;
    const float parsed = std::strtof(text.c_str(), nullptr);
    // Too large, or so small that nothing but zero is left: out of range.
    // Subnormal results are values like any other.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0))
        return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc{}};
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
