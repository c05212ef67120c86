/*
 * Turns analytics events into lines of JSON, holds them in memory, writes them to a file in
 * batches and reads such a file back as an array. Append serialises an event at once and touches
 * memory only; Flush hands the waiting lines over in one append and forgets them only when that
 * succeeds. The dropped count and the failing flag carry the outcome of earlier calls into the
 * next flush. Reading needs no log object and passes over lines it cannot use.
 */
#include "game/services/analytics_log.h"

#include <chrono>
#include <type_traits>
#include <vector>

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

namespace {

double Now() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) /
           1000.0;
}

/// "analytics.jsonl" rolls over to "analytics.1.jsonl".
std::string RolledPathOf(const std::string& path) {
    // The path must be longer than the suffix, so a bare ".jsonl" becomes ".jsonl.1", just as
    // "log.txt" becomes "log.txt.1".
    const std::string suffix = ".jsonl";
    if (path.size() > suffix.size() &&
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
        return path.substr(0, path.size() - suffix.size()) + ".1" + suffix;
    return path + ".1";
}

/// The event's line: its members and the time, keys sorted byte by byte,
/// compact.
std::string LineOf(std::initializer_list<AnalyticsField> fields) {
    namespace json = engine::json;
    json::Document event;
    event.SetObject();
    auto& allocator = event.GetAllocator();
    for (const AnalyticsField& field : fields) {
        // "time" is reserved for the stamp added below. For a repeated key the first value stands,
        // which keeps the line readable for ReadAnalyticsLog.
        if (field.key == "time" || json::Find(event, field.key)) continue;
        json::Value value = std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string_view>)
                    return json::String(v, event);
                else
                    return json::Value(v);
            },
            field.value);
        event.AddMember(json::String(field.key, event), value, allocator);
    }
    event.AddMember("time", Now(), allocator);
    return json::Write(event, {json::KeyOrder::Sorted, 0});
}

}  // namespace

void AnalyticsLog::Append(std::initializer_list<AnalyticsField> event) {
    if (buffered_.size() >= kMaxBuffered) {
        buffered_.pop_front();
        ++dropped_;
    }
    // Serialising here stamps the time of the event, not of the flush, and the views in the fields
    // need to live only for this call.
    buffered_.push_back(LineOf(event));
}

void AnalyticsLog::Flush() {
    if (buffered_.empty() && dropped_ == 0) return;
    std::vector<std::string> lines;
    lines.reserve(buffered_.size() + 1);
    // The dropped events are older than the buffered ones, so their count goes first; its "time"
    // is that of the flush.
    if (dropped_ > 0)
        lines.push_back(LineOf({{"service", "AnalyticsLog"},
                                {"kind", "dropped"},
                                {"count", std::uint64_t{dropped_}}}));
    // Copied, not moved: if the append throws, buffered_ must still hold every line.
    lines.insert(lines.end(), buffered_.begin(), buffered_.end());
    const std::string path = Path();
    const engine::RollOver rollOver{kRollOverBytes, RolledPathOf(path)};
    try {
        // All or nothing: a failed append leaves no part of a line behind,
        // so the lines stay buffered for the next flush and none is doubled.
        engine::AppendLines(path, lines, &rollOver);
        buffered_.clear();
        dropped_ = 0;
        failing_ = false;
    } catch (const engine::FileError& e) {
        if (!failing_)
            engine::Log::Info(std::string("Analytics log ") + e.what() +
                              "; events wait in memory (at most " + std::to_string(kMaxBuffered) +
                              ")");
        failing_ = true;
    }
}

engine::json::Document ReadAnalyticsLog(const std::string& path) {
    engine::json::Document events;
    events.SetArray();
    const engine::FileRead file = engine::ReadSmallFile(path, AnalyticsLog::kMaxReadBytes);
    if (file.status == engine::FileRead::Status::Missing) return events;
    if (!file.ok()) {
        engine::Log::Info("Analytics log " + file.error);
        return events;
    }
    const std::string& text = file.bytes;
    // Each line is read with the array's allocator, so a whole event moves
    // into the array as it is, without a copy.
    engine::json::Document event(&events.GetAllocator());
    std::size_t from = 0;
    int lineNumber = 0;
    while (from < text.size()) {
        ++lineNumber;
        const std::size_t end = text.find('\n', from);
        const bool whole = end != std::string::npos;
        const std::string_view line =
            std::string_view(text).substr(from, whole ? end - from : std::string_view::npos);
        from = whole ? end + 1 : text.size();
        // In "{}\n{" the first line ends at 2 and from becomes 3; the second has no newline, so
        // from becomes 4, the text's size, and this is true. A final line that does have its
        // newline counts as last too.
        const bool last = from >= text.size();
        // Parse runs first because it fills event; an empty result means no error. Valid JSON that
        // is not an object, such as [1], is skipped as well.
        if (engine::json::Parse(line, event).empty() && whole && event.IsObject()) {
            events.PushBack(event.Move(), events.GetAllocator());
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
