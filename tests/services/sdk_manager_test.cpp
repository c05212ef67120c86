#include "game/services/sdk_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/world.h"
#include "game/persistence/remote_config_controller.h"
#include "game/services/recording_analytics.h"
#include "tests/support/fixture_world.h"

namespace {

/// A social-platform SDK whose start-up ends as the test says.
class ScriptedSdk : public ISocialPlatformSdk {
  public:
    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> onInitialized, std::function<void(bool)> onHide) override {
        ++inits;
        initialized = succeeds;
        hideCallbackGiven = static_cast<bool>(onHide);
        onInitialized();
    }
    void ActivateApp() override { ++activations; }
    void SetAdvertiserTrackingEnabled(bool e) override { tracking = e; }
    void SetAutoLogAppEventsEnabled(bool e) override { autoLog = e; }

    bool succeeds = true;
    bool initialized = false;
    bool hideCallbackGiven = false;
    int inits = 0, activations = 0;
    bool tracking = false, autoLog = false;
};

/// A remote configuration that keeps its registrations until Answer.
class PendingRemoteConfig : public IRemoteConfigService {
  public:
    void OnConfigurationUpdated(std::function<void()> onUpdated) override {
        pending.push_back(std::move(onUpdated));
    }
    std::string GetText(const std::string&, const std::string&) override { return "2/1"; }
    void Answer() {
        for (auto& callback : pending) callback();
        pending.clear();
    }
    std::vector<std::function<void()>> pending;
};

struct BootFixture {
    explicit BootFixture(bool remoteOn = false) {
        w.world.RegisterScene(0, "Boot", [this, remoteOn](engine::Scene& scene) {
            engine::World::Build build(scene.world());
            auto* controller = scene.CreateObject("Remote").AddComponent<RemoteConfigController>();
            controller->IsRemoveConfigActive = remoteOn;
            controller->Service = remote;
            auto* sdk = scene.CreateObject("StartUp").AddComponent<SdkManager>();
            sdk->GameAnalytics = std::make_shared<RecordingGameAnalytics>(journal);
            sdk->ByteBrew = byteBrew;
            sdk->SocialSdk = social;
        });
        w.world.RegisterScene(1, "GameScene", [this](engine::Scene&) { ++gameSceneLoads; });
    }

    AnalyticsJournal journal;
    std::shared_ptr<RecordingByteBrew> byteBrew = std::make_shared<RecordingByteBrew>(journal);
    std::shared_ptr<ScriptedSdk> social = std::make_shared<ScriptedSdk>();
    std::shared_ptr<PendingRemoteConfig> remote = std::make_shared<PendingRemoteConfig>();
    int gameSceneLoads = 0;
    testing_support::FixtureWorld w;
};

TEST(SdkManagerTest, StartsTheServicesAndReportsTheSocialSdksOutcome) {
    struct Case {
        const char* name;
        bool alreadyInitialized, succeeds;
        const char* line;
        int activations;
        bool switchesOn;
    };
    const Case cases[] = {
        {"fresh, succeeds", false, true, "Success to initialize the facebook SDK", 1, true},
        {"fresh, fails", false, false, "Failed to Initialize the Facebook SDK", 0, true},
        {"already initialised", true, true, nullptr, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootFixture f;
        f.social->initialized = c.alreadyInitialized;
        f.social->succeeds = c.succeeds;
        f.w.world.LoadSceneNow(0);
        EXPECT_EQ(f.journal.lines,
                  (std::vector<std::string>{"ByteBrew initialize", "GameAnalytics initialize"}));
        EXPECT_EQ(f.social->inits, c.alreadyInitialized ? 0 : 1);
        EXPECT_EQ(f.social->hideCallbackGiven, !c.alreadyInitialized);
        EXPECT_EQ(f.social->activations, c.activations);
        EXPECT_EQ(f.social->tracking, c.switchesOn);
        EXPECT_EQ(f.social->autoLog, c.switchesOn);
        EXPECT_EQ(f.w.log.Count("acebook SDK"), c.line ? 1 : 0);
        if (c.line) {
            EXPECT_EQ(f.w.log.Count(c.line), 1);
        }
    }
}

TEST(SdkManagerTest, AsksForTheRemoteValuesEveryFrameOnceReadyAndTheGameLoadsOnce) {
    BootFixture f(/*remoteOn=*/true);
    f.byteBrew->readyOnInitialize = false;
    f.w.world.LoadSceneNow(0);
    f.w.Frames(3);
    EXPECT_TRUE(f.remote->pending.empty());

    f.byteBrew->initialized = true;
    f.w.Frames(4);
    EXPECT_EQ(f.remote->pending.size(), 4u);  // one more on every frame
    EXPECT_EQ(f.gameSceneLoads, 0);
    f.remote->Answer();
    f.w.Frames(3);
    EXPECT_EQ(f.gameSceneLoads, 1);
    EXPECT_EQ(RemoteConfigController::Instance->RemoteConfigData.CurrentLevelOrder, "2/1");
}

}  // namespace
