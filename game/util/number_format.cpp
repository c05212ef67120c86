#include "game/util/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kSignificantDigits = 7;

// Enough digits to print any float exactly (the smallest subnormal needs
// 105), so rounding below sees the true value and not an already rounded one.
constexpr int kExactDigits = 112;

}  // namespace

std::string FormatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return "0";

    // "d.ddd...e±X": the exact decimal digits and the exponent.
    char exact[kExactDigits + 16];
    std::snprintf(exact, sizeof exact, "%.*e", kExactDigits, std::fabs(static_cast<double>(value)));
    char digits[kSignificantDigits + 1];
    digits[0] = exact[0];
    for (int i = 1; i <= kSignificantDigits; ++i) digits[i] = exact[i + 1];  // skip the '.'
    int exponent = std::atoi(exact + kExactDigits + 3);

    // Round half away from zero on the 8th digit; a carry out of the first
    // digit makes 9999999.5 into 1 with the next exponent.
    if (digits[kSignificantDigits] >= '5') {
        int i = kSignificantDigits - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits[0] = '1';
            ++exponent;
        }
    }
    int count = kSignificantDigits;
    while (count > 1 && digits[count - 1] == '0') --count;

    std::string out;
    if (value < 0) out += '-';
    if (exponent >= kSignificantDigits || exponent < -4) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits + 1, static_cast<std::size_t>(count - 1));
        }
        char tail[16];
        std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += tail;
    } else if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out.append(digits, static_cast<std::size_t>(count));
    } else {
        // `exponent` + 1 digits before the point, zero-padded when the
        // significant ones run out (1234000 keeps only "1234").
        for (int i = 0; i <= exponent; ++i) out += i < count ? digits[i] : '0';
        if (count > exponent + 1) {
            out += '.';
            out.append(digits + exponent + 1, static_cast<std::size_t>(count - exponent - 1));
        }
    }
    return out;
}
