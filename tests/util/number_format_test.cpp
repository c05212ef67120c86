#include <gtest/gtest.h>

#include <limits>

#include "game/util/number_format.h"

namespace {

TEST(FormatFloat, GeneralFormatWithSevenSignificantDigits) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {1.0f, "1"},
        {2.5f, "2.5"},
        {-1.5f, "-1.5"},
        {100.0f, "100"},
        {999.0f, "999"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.3333333"},
        {-123.456f, "-123.456"},
        {123456.7f, "123456.7"},
        {1234000.0f, "1234000"},
        {1234567.0f, "1234567"},
        {9999999.0f, "9999999"},
        // Rounding: ties go away from zero, and a carry can add a digit.
        {1234566.5f, "1234567"},
        {99999997952.0f, "1E+11"},
        // Fixed form down to an exponent of -4, exponent form from 7 up.
        {0.0001f, "0.0001"},
        {0.000123456789f, "0.0001234568"},
        {1e-5f, "1E-05"},
        {-1.5e-5f, "-1.5E-05"},
        {1e7f, "1E+07"},
        {12345678.0f, "1.234568E+07"},
        {std::numeric_limits<float>::max(), "3.402823E+38"},
        {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatFloat(c.value), c.text);
    }
}

}  // namespace
