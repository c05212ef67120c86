#include "game/settings/value_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct Case {
    float value;
    const char* twoByTwo;
    const char* oneDecimal;
};

TEST(ValueTextTest, TwoByTwoAndOneDecimalForms) {
    const Case cases[] = {
        {3.5f, "03.50", "3.5"},
        {7.0f, "07.00", "7.0"},
        {-1.5f, "-01.50", "-1.5"},
        {0.0f, "00.00", "0.0"},
        {-0.0f, "00.00", "0.0"},
        {-0.001f, "00.00", "0.0"},  // rounds to zero: no sign
        {123.456f, "123.46", "123.5"},
        {2.675f, "02.68", "2.7"},  // half away from zero on the shortest digits
        {0.05f, "00.05", "0.1"},
        {-0.05f, "-00.05", "-0.1"},
        {9.995f, "10.00", "10.0"},
        {99.999f, "100.00", "100.0"},
        {37.9f, "37.90", "37.9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatTwoByTwo(c.value), c.twoByTwo);
        EXPECT_EQ(FormatOneDecimal(c.value), c.oneDecimal);
    }
}

TEST(ValueTextTest, SpecialValuesAndLargeNumbers) {
    EXPECT_EQ(FormatTwoByTwo(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(FormatTwoByTwo(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(FormatOneDecimal(-std::numeric_limits<float>::infinity()), "-Infinity");
    EXPECT_EQ(FormatOneDecimal(1e7f), "10000000.0");
    EXPECT_EQ(FormatFixed(5.0f, 3, 0), "005");
}

}  // namespace
