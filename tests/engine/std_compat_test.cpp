// The float text fallback used where the standard library has no
// floating-point to_chars must write exactly what the standard one writes.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "engine/compat/std_compat.h"

namespace {

using engine::compat::ParseFloatText;
using engine::compat::ShortestFloatText;

// Format 0 stands for the plain overload (no format argument).
constexpr std::chars_format kPlain{};
// The general format is left out because the fallback refuses it, as the last test checks.
constexpr std::chars_format kFormats[] = {kPlain, std::chars_format::fixed,
                                          std::chars_format::scientific};

// Gives the expected text. The end comes from r.ptr because to_chars writes no terminating zero,
// and 128 characters hold even the smallest floats written out in fixed form.
std::string Standard(float v, std::chars_format f) {
    char buffer[128];
    const auto r = f == kPlain ? std::to_chars(buffer, buffer + sizeof buffer, v)
                               : std::to_chars(buffer, buffer + sizeof buffer, v, f);
    return std::string(buffer, r.ptr);
}

// Same call shape as Standard, so both can be compared directly. A reported error fails the test
// even if the text happens to match.
std::string Fallback(float v, std::chars_format f) {
    char buffer[128];
    const auto r = f == kPlain ? ShortestFloatText(buffer, buffer + sizeof buffer, v)
                               : ShortestFloatText(buffer, buffer + sizeof buffer, v, f);
    EXPECT_EQ(r.ec, std::errc{});
    return std::string(buffer, r.ptr);
}

TEST(FloatText, MatchesTheStandardLibraryOnEdgesAndRandomBits) {
    const float edges[] = {0.0f,
                           -0.0f,
                           0.1f,
                           1.0f,
                           -2.5f,
                           100.0f,
                           1234567.0f,
                           16777216.0f,
                           1e20f,
                           3.4028235e38f,
                           1e-7f,
                           0.3f,
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    for (float v : edges)
        for (auto f : kFormats) EXPECT_EQ(Fallback(v, f), Standard(v, f)) << v;

    // The fixed seed gives the same values on every run. Drawing raw bits rather than numbers in a
    // range spreads the sample over all exponents, subnormals and both signs.
    std::mt19937 bits(12345);
    for (int i = 0; i < 50000; ++i) {
        const float v = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
        if (v != v) continue;  // NaN payloads print differently by design
        // ASSERT ends the test at the first mismatch instead of printing thousands, and hexfloat
        // shows the exact value that failed.
        for (auto f : kFormats) ASSERT_EQ(Fallback(v, f), Standard(v, f)) << std::hexfloat << v;
    }
}

TEST(FloatParsing, MatchesTheStandardLibrary) {
    const char* texts[] = {"7.3",   "5",     "-0.5", "1e3",       "1e",    "1e+",   "2.5E-3x",
                           ".5",    "5.",    ".",    "-",         "+1",    " 1",    "",
                           "abc",   "1.5/3", "inf",  "-Infinity", "infx",  "nan",   "nan(12ab)",
                           "nan(1", "0x1p3", "1e40", "-1e40",     "1e-50", "1e-40", "3.4028236e38",
                           "00012", "1e0001"};
    for (const char* t : texts) {
        const std::string s(t);
        // Both start from the same odd value, so a fallback that writes its output where the
        // standard parser leaves it alone, or the reverse, is caught.
        float standard = 42, fallback = 42;
        const auto a = std::from_chars(s.data(), s.data() + s.size(), standard);
        const auto b = ParseFloatText(s.data(), s.data() + s.size(), fallback);
        // The stopping point counts as much as the value: "1e" has to stop after the 1, since an
        // exponent without digits is not part of the number, and "1.5/3" stops at the slash.
        EXPECT_EQ(b.ptr - s.data(), a.ptr - s.data()) << '"' << s << '"';
        EXPECT_EQ(b.ec, a.ec) << '"' << s << '"';
        // NaN is unequal even to itself, so it needs a check of its own.
        if (std::isnan(standard))
            EXPECT_TRUE(std::isnan(fallback)) << s;
        else
            EXPECT_EQ(fallback, standard) << '"' << s << '"';
    }

    // Every float's shortest text reads back as that float.
    std::mt19937 bits(54321);
    for (int i = 0; i < 20000; ++i) {
        const float v = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
        if (v != v) continue;
        char buffer[64];
        // The text comes from the standard writer, so a failure here points at the parser alone.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
        float back = 0;
        const auto r = ParseFloatText(buffer, end, back);
        ASSERT_EQ(r.ec, std::errc{}) << buffer;
        ASSERT_EQ(r.ptr, end);
        // Comparing bits tells -0 from 0, which == would not.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(v)) << buffer;
    }
}

TEST(FloatText, ReportsTooSmallABufferAndAnUnsupportedFormat) {
    char buffer[3];
    // 0.125 needs five characters and the buffer has three. As with to_chars, the returned pointer
    // is then the end of the buffer.
    const auto small = ShortestFloatText(buffer, buffer + sizeof buffer, 0.125f);
    EXPECT_EQ(small.ec, std::errc::value_too_large);
    EXPECT_EQ(small.ptr, buffer + sizeof buffer);
    // The text of 1 would fit in three characters, so the error can only come from the format.
    const auto general =
        ShortestFloatText(buffer, buffer + sizeof buffer, 1.0f, std::chars_format::general);
    EXPECT_EQ(general.ec, std::errc::invalid_argument);
}

}  // namespace
