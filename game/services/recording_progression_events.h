#pragma once
#include <vector>

#include "game/services/progression_event_service.h"

/// A service that only remembers what it was told, in order. For tests and
/// headless runs; declare it before the world whose EventManager refers to
/// it, so that it outlives the manager.
class RecordingProgressionEvents : public ProgressionEventService {
  public:
    struct Record {
        EventManager::ProgressionTypes eventType;
        int levelNumber;
        friend bool operator==(const Record&, const Record&) = default;
    };

    void SendProgressionEvent(EventManager::ProgressionTypes eventType, int levelNumber) override {
        records.push_back({eventType, levelNumber});
    }

    /// How many events of `eventType` arrived.
    int Count(EventManager::ProgressionTypes eventType) const {
        int n = 0;
        for (const auto& r : records) n += r.eventType == eventType ? 1 : 0;
        return n;
    }

    std::vector<Record> records;
};
