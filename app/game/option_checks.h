#pragma once
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <string>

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

/// An empty path would quietly mean the default (the player's own data folder).
inline const CLI::Validator kNotEmptyCheck(
    [](std::string& text) -> std::string {
        return text.empty() ? "expected a path, found an empty one" : std::string();
    },
    "PATH");

}  // namespace app
