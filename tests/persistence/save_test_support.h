#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/persistence/game_data.h"

namespace save_test {

using Bytes = std::vector<std::uint8_t>;

/// A graph whose nine camera values are all different, so a value stored in
/// the wrong field shows.
inline GameData DistinctGameData() {
    return GameData(0.25f, 0.5f, {1, 2, 3}, {10, 20, 30}, 7.5f, {-1, -2, -3}, {40, 50, 60}, 4, 10);
}

/// "09 03 00 00 00" -> bytes; spaces are ignored.
inline Bytes FromHex(std::string_view hex) {
    Bytes out;
    std::string digits;
    for (char c : hex) {
        if (c != ' ') digits += c;
    }
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return out;
}

inline Bytes FromText(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

inline std::size_t Find(const Bytes& haystack, const Bytes& needle, std::size_t from = 0) {
    auto it = std::search(haystack.begin() + static_cast<std::ptrdiff_t>(from), haystack.end(),
                          needle.begin(), needle.end());
    return it == haystack.end() ? std::string::npos
                                : static_cast<std::size_t>(it - haystack.begin());
}

/// Replaces the only occurrence of `pattern`; fails the test when it is not unique.
inline Bytes ReplaceOnce(Bytes bytes, const Bytes& pattern, const Bytes& replacement) {
    std::size_t at = Find(bytes, pattern);
    EXPECT_NE(at, std::string::npos) << "pattern not found";
    if (at == std::string::npos) return bytes;
    EXPECT_EQ(Find(bytes, pattern, at + 1), std::string::npos) << "pattern not unique";
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                bytes.begin() + static_cast<std::ptrdiff_t>(at + pattern.size()));
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), replacement.begin(),
                 replacement.end());
    return bytes;
}

}  // namespace save_test
