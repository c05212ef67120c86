#include "game/services/analytics_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/base/log.h"
#include "engine/platform/data_folder.h"

AnalyticsLog::~AnalyticsLog() {
    Flush();
}

std::string AnalyticsLog::Path() const {
    return path_.empty() ? engine::PersistentDataFolder() + "/" + kFileName : path_;
}

void AnalyticsLog::Append(nlohmann::json event) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    event["time"] =
        static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) /
        1000.0;
    buffered_.push_back(event.dump());
}

void AnalyticsLog::Flush() {
    if (buffered_.empty()) return;
    std::string chunk;
    for (const std::string& line : buffered_) chunk += line + "\n";
    const std::string path = Path();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::Log::Info("Analytics log " + path + " cannot be opened: " + std::strerror(errno));
        return;
    }
    std::size_t written = 0;
    while (written < chunk.size()) {
        const ssize_t n = ::write(fd, chunk.data() + written, chunk.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            engine::Log::Info("Analytics log " + path + " write failed: " + std::strerror(errno));
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    // Lines already on disk are not buffered again (that would duplicate
    // them); the rest waits for the next flush.
    if (written == chunk.size()) {
        buffered_.clear();
        return;
    }
    std::size_t whole = 0, at = 0;
    while (whole < buffered_.size() && at + buffered_[whole].size() + 1 <= written)
        at += buffered_[whole++].size() + 1;
    buffered_.erase(buffered_.begin(), buffered_.begin() + static_cast<long>(whole));
}

std::vector<nlohmann::json> ReadAnalyticsLog(const std::string& path) {
    std::vector<nlohmann::json> events;
    std::ifstream in(path, std::ios::binary);
    if (!in) return events;
    std::stringstream content;
    content << in.rdbuf();
    const std::string text = content.str();
    std::size_t from = 0;
    int lineNumber = 0;
    while (from < text.size()) {
        ++lineNumber;
        const std::size_t end = text.find('\n', from);
        const bool whole = end != std::string::npos;
        const std::string line = text.substr(from, whole ? end - from : std::string::npos);
        from = whole ? end + 1 : text.size();
        const bool last = from >= text.size();
        nlohmann::json event = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
        if (whole && event.is_object()) {
            events.push_back(std::move(event));
            continue;
        }
        if (last)
            engine::Log::Info("Analytics log " + path + ": skipping a torn last line (line " +
                              std::to_string(lineNumber) + ")");
        else
            engine::Log::Info("Analytics log " + path + ": skipping unreadable line " +
                              std::to_string(lineNumber));
    }
    return events;
}
