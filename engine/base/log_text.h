#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// How much of one piece of outside text a log line quotes.
inline constexpr std::size_t kLogQuoteLimit = 200;

/// The length of the UTF-8 sequence at byte `at` of `text`, or 0 when the
/// bytes there are not one (overlong forms, surrogates and code points past
/// U+10FFFF included).
std::size_t Utf8Length(std::string_view text, std::size_t at);

/// Outside text (a server's answer, a file's content, a name taken from
/// either) made fit for one log line: control characters, backslashes,
/// double quotes and bytes that are not UTF-8 become "\xNN", so no escape
/// code reaches a terminal and no newline forges a line of its own. Only the
/// first `limit` bytes are kept (never half a character), and a cut is
/// marked with "..." and the full size.
std::string LogSafe(std::string_view text, std::size_t limit = kLogQuoteLimit);

/// LogSafe in double quotes.
std::string Quoted(std::string_view text, std::size_t limit = kLogQuoteLimit);

/// `text` made safe for HTML, in an element or in an attribute quoted either
/// way: & < > " and ' become their character references.
std::string HtmlEscaped(std::string_view text);

/// `value` as a standard stream writes a number by default, "%g" ("0.5",
/// "23.5342", "1e+06"): for lines that scripts read and that must not change,
/// without the cost of a string stream.
std::string FormatG(double value);

}  // namespace engine
