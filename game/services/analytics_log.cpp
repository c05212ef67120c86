#include "game/services/analytics_log.h"

#include <chrono>

#include "engine/base/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/file_read.h"
#include "engine/platform/file_write.h"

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
    try {
        // All or nothing: a failed append leaves no part of a line behind,
        // so the lines stay buffered for the next flush and none is doubled.
        engine::AppendLines(Path(), buffered_);
        buffered_.clear();
    } catch (const engine::FileError& e) {
        engine::Log::Info(std::string("Analytics log ") + e.what());
    }
}

std::vector<nlohmann::json> ReadAnalyticsLog(const std::string& path) {
    std::vector<nlohmann::json> events;
    const engine::FileRead file = engine::ReadSmallFile(path, AnalyticsLog::kMaxReadBytes);
    if (file.status == engine::FileRead::Status::Missing) return events;
    if (!file.ok()) {
        engine::Log::Info("Analytics log " + file.error);
        return events;
    }
    const std::string& text = file.bytes;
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
