#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

class ProgressionEventService;
class IGameAnalyticsService;
class IByteBrewService;
struct CardAnswer;

/// The game's single entry point for analytics events: builds the event
/// names and forwards each event to whichever of the two analytics services
/// is switched on, the first service always first. Buffered events are
/// flushed at a level's end and when the application pauses or quits. While
/// enabled it also passes every answered card (CardAnswers) to the first
/// service's answer record.
class EventManager : public engine::Component {
  public:
    /// The progression statuses, stored in one byte.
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
    /// Forward events to the first analytics service.
    bool UseGameAnalytics = false;
    /// Forward events to the remote-config analytics service.
    bool UseByteBrew = false;
    std::shared_ptr<IGameAnalyticsService> GameAnalytics;
    std::shared_ptr<IByteBrewService> ByteBrew;
    /// Further listeners of the progression events (tests, tools), told after
    /// the services, in list order. Not owned: each must outlive this
    /// component.
    std::vector<ProgressionEventService*> Services;

    /// One named event: key + " - Level " + the level number, with `value`
    /// as a float.
    void SendCustomEvent(const std::string& key, int levelNumber, int value);
    /// One progression event for `levelNumber`: the first service gets the
    /// status unchanged and "Level <n>"; the second gets the status minus 1
    /// as its type (UNDIFINED gives -1), environment "Level" and stage
    /// "Level <n>". COMPLETE and FAIL end a level and flush.
    void SendProgressionEvent(ProgressionTypes eventType, int levelNumber);

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    void OnCardAnsweredEvent(const CardAnswer& answer);
    void Flush();
};
