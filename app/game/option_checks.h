#pragma once
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/base/log_text.h"

namespace app {

/// The longest headless game, in seconds of game time.
inline constexpr double kMostSeconds = 1e6;

/// CLI11's own number checks let "nan" through and print their bound with
/// every digit of a double; these say what is accepted in words.
inline const CLI::Validator kSecondsCheck(
    [](std::string& text) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0' || !std::isfinite(v) || v <= 0 || v > kMostSeconds)
            return "expected seconds above 0 and at most 1000000, found \"" + text + "\"";
        return {};
    },
    "SECONDS in (0, 1000000]");

/// CLI::Range's check, in its words ("INT in [1 - 1000000]"; "Value 0 not in
/// range 1 to 1000000"), without the string stream CLI::Range builds its
/// description with: the game's start made four of them on every run.
/// Unlike CLI::Range it refuses NaN.
template <class T>
CLI::Validator RangeCheck(T lowest, T highest) {
    // The bounds as a stream writes them by default: whole numbers in full,
    // others as %g (0, 0.5).
    const auto shown = [](T bound) {
        if constexpr (std::is_integral_v<T>)
            return std::to_string(bound);
        else
            return engine::FormatG(static_cast<double>(bound));
    };
    std::string description = std::string(std::is_integral_v<T> ? "INT" : "FLOAT") + " in [" +
                              shown(lowest) + " - " + shown(highest) + "]";
    return CLI::Validator(
        [lowest, highest](std::string& text) -> std::string {
            T value{};
            // Written so that NaN, which compares false with everything, is out.
            if (!CLI::detail::lexical_cast(text, value) || !(value >= lowest && value <= highest))
                return "Value " + text + " not in range " + std::to_string(lowest) + " to " +
                       std::to_string(highest);
            return {};
        },
        std::move(description));
}

/// An empty path would quietly mean the default (the player's own data folder).
inline const CLI::Validator kNotEmptyCheck(
    [](std::string& text) -> std::string {
        return text.empty() ? "expected a path, found an empty one" : std::string();
    },
    "PATH");

/// A window size written "WxH" in window points ("390x844").
struct WindowSizeOption {
    int width = 0;
    int height = 0;
};

/// The largest side a window may ask for; past it SDL and the window system
/// refuse or crawl.
inline constexpr int kMostWindowSide = 16384;

/// Reads "WxH" (decimal digits only, each side 1..kMostWindowSide); none for
/// anything else.
inline std::optional<WindowSizeOption> ParseWindowSize(const std::string& text) {
    const auto side = [](const std::string& digits) -> int {
        if (digits.empty() || digits.size() > 5) return 0;
        int value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return 0;
            value = value * 10 + (c - '0');
        }
        return value <= kMostWindowSide ? value : 0;
    };
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    const int width = side(text.substr(0, x));
    const int height = side(text.substr(x + 1));
    if (width < 1 || height < 1) return std::nullopt;
    return WindowSizeOption{width, height};
}

inline const CLI::Validator kWindowSizeCheck(
    [](std::string& text) -> std::string {
        if (ParseWindowSize(text)) return {};
        return "expected a window size WIDTHxHEIGHT such as 390x844 (each side 1 to " +
               std::to_string(kMostWindowSide) + "), found \"" + text + "\"";
    },
    "WxH");

}  // namespace app
