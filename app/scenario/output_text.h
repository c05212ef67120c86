#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace scenario {

/// The longest piece of script or game text an output line carries.
constexpr std::size_t kMaxShownBytes = 200;

/// `text` made safe for one output line: control characters become escapes
/// (\n, \r, \t, \xNN), so a script cannot forge or break lines of a log or a
/// terminal, and anything past kMaxShownBytes is cut (at a character
/// boundary) and marked with "...".
std::string Shown(std::string_view text);

/// Shown(text) in double quotes.
std::string ShownQuoted(std::string_view text);

}  // namespace scenario
