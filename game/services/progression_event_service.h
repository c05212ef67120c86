#pragma once
#include <string>

#include "game/services/event_manager.h"

/// An analytics service as the game's progression events see it: something
/// that is told a level started, completed or failed. Called on the main
/// thread, synchronously, from EventManager::SendProgressionEvent.
class ProgressionEventService {
  public:
    virtual ~ProgressionEventService() = default;
    virtual void SendProgressionEvent(EventManager::ProgressionTypes eventType,
                                      int levelNumber) = 0;
};

/// The progression name every service reports a level under: "Level " and
/// the level number ("Level 7", "Level -1").
inline std::string ProgressionName(int levelNumber) {
    return "Level " + std::to_string(levelNumber);
}
