#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace report {

/// The bounds of what the report reads: a hostile or mistaken input is
/// refused before it can cost more than these.
constexpr std::size_t kRunJsonLimit = std::size_t{64} << 10;
// levels.csv and cards.csv of the longest run the simulator plays (100,000
// levels) stay well under it.
constexpr std::size_t kCsvLimit = std::size_t{64} << 20;
/// The game rolls its log over at 1 MiB; a file far past that is not one.
constexpr std::size_t kAnalyticsFileLimit = std::size_t{16} << 20;
constexpr std::size_t kAnalyticsLineLimit = std::size_t{1} << 20;
constexpr int kJsonDepthLimit = 64;

/// The whole of a regular file of at most `limit` bytes, read through the
/// engine (no link followed, no FIFO or device opened). Throws
/// std::runtime_error naming the file and the reason.
std::string ReadInputFile(const std::string& path, std::size_t limit);

/// Whether `text` nests arrays and objects at most `limit` deep (strings
/// skipped), so that a line is measured before it is parsed.
bool JsonDepthWithin(std::string_view text, int limit);

/// Splits a CSV line into fields; a field may be quoted ("" for a quote
/// inside). Throws naming `where` on a stray quote.
std::vector<std::string> SplitCsvLine(std::string_view line, const std::string& where);

/// A count in 0 to 2^53 (exact as a double), plain digits. Throws naming `where`.
std::uint64_t ParseCount(std::string_view text, const std::string& where);
/// A whole number in [lo, hi], plain digits with an optional minus.
std::int64_t ParseWhole(std::string_view text, std::int64_t lo, std::int64_t hi,
                        const std::string& where);
/// A finite decimal in [lo, hi] (NaN and infinities refused).
double ParseDecimal(std::string_view text, double lo, double hi, const std::string& where);

struct ReportData;
struct Interval;
/// Throws when `out` is one of the files the runs were read from, by
/// device and inode: the name itself, or (through a link) the file it
/// leads to.
void RefuseOverwritingInput(const std::string& out, const std::vector<ReportData>& runs);

/// "LO-HI" as two shares in [0, 1] with LO <= HI (NaN refused).
Interval ParseTargetWinRate(const std::string& text);

/// "FILE:LINE".
std::string At(const std::string& path, std::uint64_t line);

}  // namespace report
