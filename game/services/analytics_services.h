#pragma once
#include <functional>
#include <string>

struct CardAnswer;

// The outside services the game talks to, as the game sees them. Each has a
// local backend that records to the data folder; tests use recording ones.
// All calls happen on the main thread.

/// The first analytics service: design events (a name and a value) and
/// progression events (a status and a progression name).
class IGameAnalyticsService {
  public:
    virtual ~IGameAnalyticsService() = default;
    virtual void Initialize() = 0;
    /// `levelNumber` is the level the event is about, for the record only.
    virtual void NewDesignEvent(const std::string& name, float value, int levelNumber) = 0;
    /// `status`: 0 undefined, 1 start, 2 complete, 3 fail.
    virtual void NewProgressionEvent(int status, const std::string& progression,
                                     int levelNumber) = 0;
    /// The game's own record of one answered card, which the outside
    /// service does not take: only a local backend keeps it.
    virtual void NewAnswerEvent(const CardAnswer& /*answer*/) {}
    /// Makes every event so far durable (a level ended, the game pauses or quits).
    virtual void Flush() {}
};

/// The remote-config analytics service: custom events and progression events
/// of its own form, and a flag that its library has finished starting. (Its
/// remote configuration is IRemoteConfigService.)
class IByteBrewService {
  public:
    virtual ~IByteBrewService() = default;
    virtual void InitializeByteBrew() = 0;
    /// True once the library has finished initialising.
    virtual bool IsByteBrewInitialized() const = 0;
    virtual void NewCustomEvent(const std::string& name, float value, int levelNumber) = 0;
    /// `type`: 0 started, 1 completed, 2 failed (other values are passed on as they are).
    virtual void NewProgressionEvent(int type, const std::string& environment,
                                     const std::string& stage, int levelNumber) = 0;
    virtual void Flush() {}
};

/// The social-platform SDK.
class ISocialPlatformSdk {
  public:
    virtual ~ISocialPlatformSdk() = default;
    virtual bool IsInitialized() const = 0;
    /// Starts the SDK; `onInitialized` runs once when it has finished (with
    /// IsInitialized telling the outcome), `onHideUnity` whenever the SDK
    /// hides or shows the game.
    virtual void Init(std::function<void()> onInitialized,
                      std::function<void(bool isGameShown)> onHideUnity) = 0;
    virtual void ActivateApp() = 0;
    virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;
    virtual void SetAutoLogAppEventsEnabled(bool enabled) = 0;
};
