#pragma once
#include <memory>
#include <string>

#include "game/services/analytics_log.h"
#include "game/services/analytics_services.h"

/// The first analytics service's local backend: every event becomes a line
/// of the shared AnalyticsLog with "service": "GameAnalytics", except the
/// game's own answer record, whose lines say "service": "QuizDuel":
/// {"answer": "yes"|"no", "kind": "answer", "level", "ms", "picture",
/// "question", "result": "right"|"wrong"}.
class LocalGameAnalytics : public IGameAnalyticsService {
  public:
    explicit LocalGameAnalytics(std::shared_ptr<AnalyticsLog> log) : log_(std::move(log)) {}

    void Initialize() override {}
    void NewDesignEvent(const std::string& name, float value, int levelNumber) override;
    void NewProgressionEvent(int status, const std::string& progression, int levelNumber) override;
    void NewAnswerEvent(const CardAnswer& answer) override;
    void Flush() override { log_->Flush(); }

  private:
    std::shared_ptr<AnalyticsLog> log_;
};

/// The remote-config analytics service's local backend: lines with
/// "service": "ByteBrew". Its library counts as started once initialised.
class LocalByteBrew : public IByteBrewService {
  public:
    explicit LocalByteBrew(std::shared_ptr<AnalyticsLog> log) : log_(std::move(log)) {}

    void InitializeByteBrew() override { initialized_ = true; }
    bool IsByteBrewInitialized() const override { return initialized_; }
    void NewCustomEvent(const std::string& name, float value, int levelNumber) override;
    void NewProgressionEvent(int type, const std::string& environment, const std::string& stage,
                             int levelNumber) override;
    void Flush() override { log_->Flush(); }

  private:
    std::shared_ptr<AnalyticsLog> log_;
    bool initialized_ = false;
};

/// The social-platform SDK's local backend: initialises at once and
/// successfully, and remembers its switches and activations.
class LocalSocialPlatformSdk : public ISocialPlatformSdk {
  public:
    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitialized,
              std::function<void(bool)> /*onHideUnity*/) override {
        initialized_ = true;
        if (onInitialized) onInitialized();
    }
    void ActivateApp() override { ++activations; }
    void SetAdvertiserTrackingEnabled(bool enabled) override { advertiserTracking = enabled; }
    void SetAutoLogAppEventsEnabled(bool enabled) override { autoLogAppEvents = enabled; }

    int activations = 0;
    bool advertiserTracking = false;
    bool autoLogAppEvents = false;

  private:
    bool initialized_ = false;
};

/// The three services a run of the game uses. Shared by every load of the
/// boot and game scenes, so they outlive the scenes' components.
struct GameServices {
    std::shared_ptr<IGameAnalyticsService> gameAnalytics;
    std::shared_ptr<IByteBrewService> byteBrew;
    std::shared_ptr<ISocialPlatformSdk> socialSdk;

    /// The local backends, both analytics services writing to one log in
    /// the data folder.
    static GameServices Local();
};
