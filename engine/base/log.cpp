#include "engine/base/log.h"

#include <cstdio>
#include <deque>

namespace engine {
namespace {

std::function<void(const LogLine&)>& Sink() {
    static std::function<void(const LogLine&)> sink;
    return sink;
}

struct Recent {
    std::deque<LogLine> lines;
    std::uint64_t written = 0;
};

Recent& RecentLog() {
    static Recent recent;
    return recent;
}

void Write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    Recent& recent = RecentLog();
    if (recent.lines.size() == Log::kRecentLines) recent.lines.pop_front();
    recent.lines.push_back(line);
    ++recent.written;
    if (Sink()) {
        Sink()(line);
        return;
    }
    std::fprintf(stderr, "%s%s\n", level == LogLevel::Error ? "error: " : "", line.text.c_str());
}

}  // namespace

namespace Log {
void Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Error(std::string_view text) {
    Write(LogLevel::Error, text);
}
void SetSink(std::function<void(const LogLine&)> sink) {
    Sink() = std::move(sink);
}
std::vector<LogLine> RecentLines() {
    const std::deque<LogLine>& lines = RecentLog().lines;
    return {lines.begin(), lines.end()};
}
std::uint64_t LinesWritten() {
    return RecentLog().written;
}
}  // namespace Log

LogCapture::LogCapture() : previous_(Sink()) {
    Sink() = [this](const LogLine& line) { lines_.push_back(line); };
}

LogCapture::~LogCapture() {
    Sink() = std::move(previous_);
}

int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
