#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

/// The platform log: plain lines at two levels. By default lines go to
/// standard error; a capture (tests) or a sink (the window's console) can
/// take them instead.
namespace Log {

void Info(std::string_view text);
void Error(std::string_view text);

/// Replaces where lines go; an empty function restores standard error.
void SetSink(std::function<void(const LogLine&)> sink);

/// How many of the latest lines RecentLines keeps.
inline constexpr std::size_t kRecentLines = 8;
/// The latest lines written (at most kRecentLines, oldest first), whatever
/// the sink: what an in-game console shows. Main thread only.
std::vector<LogLine> RecentLines();
/// Lines written since the start; a console redraws only when it changed.
std::uint64_t LinesWritten();

}  // namespace Log

/// Records every line written while it lives (and stops them reaching
/// standard error). Captures nest: the innermost one records.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    /// How many lines contain `fragment`.
    int Count(std::string_view fragment) const;
    bool Contains(std::string_view fragment) const { return Count(fragment) > 0; }
    void Clear() { lines_.clear(); }

  private:
    std::vector<LogLine> lines_;
    std::function<void(const LogLine&)> previous_;
};

}  // namespace engine
