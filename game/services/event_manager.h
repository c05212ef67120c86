#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

class ProgressionEventService;

/// The game's single entry point for analytics events. It forwards each
/// event to the analytics services the scene assembly hands it; it builds no
/// names itself, each service turns the event into its own form.
class EventManager : public engine::Component {
  public:
    /// The progression statuses, stored in one byte; the values are the ones
    /// the services receive.
    enum class ProgressionTypes : std::uint8_t {
        UNDIFINED = 0,
        START = 1,
        COMPLETE = 2,
        FAIL = 3,
    };

    /// The manager created last (a later one replaces it); reads as none once
    /// it has been destroyed. Callers expect one in the game scene before the
    /// first level starts.
    static inline engine::Ref<EventManager> Instance;

    // Set by the scene assembly.
    /// Where every event goes, in this order. Not owned: each service must
    /// outlive this component (or be removed from the list first).
    std::vector<ProgressionEventService*> Services;

    /// One progression event for `levelNumber` (the level manager's current
    /// level number), handed to every service in list order. With no service
    /// it does nothing and reports nothing.
    void SendProgressionEvent(ProgressionTypes eventType, int levelNumber);

  protected:
    void OnCreate() override;
};
