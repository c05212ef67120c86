#pragma once
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "engine/base/json.h"

/// One member of an analytics event: its key, and a text, a truth value or a
/// number (an integer, or a double; a float is written as the double it is).
struct AnalyticsField {
    std::string_view key;
    std::variant<std::string_view, bool, std::int64_t, std::uint64_t, double> value;
};

/// The analytics record of the local backends: one JSON object a line in
/// "analytics.jsonl" of the data folder. Lines are buffered in memory and
/// appended on Flush (and on destruction) with one write, so that what has
/// been flushed survives a crash of the game later on. Only a crash in the
/// middle of a flush can leave a torn last line; ReadAnalyticsLog skips it,
/// and the next run's first flush cuts it off. The file is bounded: at
/// kRollOverBytes it becomes "analytics.1.jsonl" (one older generation kept),
/// and at most kMaxBuffered events wait in memory while it cannot be written
/// (the oldest go first; the next flush writes how many went as a line of
/// its own, {"service": "AnalyticsLog", "kind": "dropped", "count": N}).
/// Shared by both analytics backends, so their lines keep their order.
/// Main thread only.
class AnalyticsLog {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";
    /// ReadAnalyticsLog reads files up to this size.
    static constexpr std::size_t kMaxReadBytes = std::size_t{64} << 20;
    /// The older generation, beside the file ("<name>.1.jsonl").
    static constexpr const char* kRolledFileName = "analytics.1.jsonl";
    static constexpr std::uint64_t kRollOverBytes = std::uint64_t{1} << 20;
    static constexpr std::size_t kMaxBuffered = 1000;

    /// Appends to the data folder's file, resolved at every flush.
    AnalyticsLog() = default;
    /// Appends to `path` instead.
    explicit AnalyticsLog(std::string path) : path_(std::move(path)) {}
    ~AnalyticsLog();
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    /// Buffers one event, written as one line of JSON with its keys sorted;
    /// "time" (seconds since the epoch) is added. A key given twice counts
    /// once, the first time.
    void Append(std::initializer_list<AnalyticsField> event);
    /// Appends the buffered lines to the file. A failed write is logged with
    /// the file's path (once, until a flush succeeds again) and the lines
    /// stay buffered for the next flush.
    void Flush();

    std::string Path() const;
    std::size_t Buffered() const { return buffered_.size(); }
    /// Events dropped since the last line that counted them was written.
    std::size_t Dropped() const { return dropped_; }

  private:
    std::string path_;
    std::deque<std::string> buffered_;
    std::size_t dropped_ = 0;
    bool failing_ = false;
};

/// Every whole event of the file at `path`, in order: an array of objects.
/// A last line without its
/// newline, or one that is not a JSON object, is what a crash during a flush
/// leaves: it is skipped with a log line naming the file. An unreadable line
/// before the last is skipped with a log line naming its number. A missing
/// file gives no events; one that is not a regular file or is larger than
/// AnalyticsLog::kMaxReadBytes gives none, with a log line. (A line with a
/// key twice is unreadable too.)
engine::json::Document ReadAnalyticsLog(const std::string& path);
