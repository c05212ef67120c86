#pragma once
// What the engine and the game need from the standard library but one of the
// libraries they build with lacks. The WebAssembly toolchain's libc++ keeps
// the coroutine names in <experimental/coroutine> and has no floating-point
// std::to_chars or std::from_chars (there, fast_float reads floats and {fmt}
// finds their shortest digits); everywhere else the standard names are used
// as they are.
#include <charconv>

#if __has_include(<coroutine>)
#include <coroutine>
#else
// Its clang accepts this header in C++20 mode; the names move into std so
// the engine spells them one way.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

namespace engine::compat {

/// Writes the shortest text that reads back as `value`, as
/// std::to_chars(first, last, value) does: fixed or scientific, whichever is
/// shorter (fixed on a tie). Returns {last, errc::value_too_large} when the
/// text does not fit.
std::to_chars_result ToChars(char* first, char* last, float value);
/// The same in the given format (fixed or scientific), as
/// std::to_chars(first, last, value, format) does.
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format);

/// Reads a float as std::from_chars(first, last, value) does (general
/// format: no leading spaces or '+', no hexadecimal, "inf" and "nan"
/// allowed). On errc::invalid_argument or errc::result_out_of_range `value`
/// is left as it was.
std::from_chars_result FromChars(const char* first, const char* last, float& value);

/// The library-independent implementation behind FromChars where the
/// standard library has no floating-point from_chars.
std::from_chars_result ParseFloatText(const char* first, const char* last, float& value);

/// The library-independent implementation behind ToChars where the standard
/// library has no floating-point to_chars; public so that it is tested
/// against the standard one where that exists. The first form is the plain
/// overload's choice of fixed or scientific; the second takes fixed or
/// scientific (anything else gives errc::invalid_argument).
std::to_chars_result ShortestFloatText(char* first, char* last, float value);
std::to_chars_result ShortestFloatText(char* first, char* last, float value,
                                       std::chars_format format);

}  // namespace engine::compat
