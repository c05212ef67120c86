#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/world.h"
#include "engine/platform/data_folder.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/persistence/global_variables.h"
#include "game/persistence/level_manager.h"
#include "game/persistence/remote_config_controller.h"
#include "game/persistence/remote_config_local_service.h"
#include "game/persistence/remote_config_service.h"
#include "tests/scenes/scene_fixture.h"

namespace scene_test {
namespace {

struct BootCase {
    const char* what;
    bool remoteConfigActive;
    LevelManager::BuildTypes buildType;
    const char* firstLevel;  // the level template placed for level number 1
};

// The boot scene asks for the remote configuration (here the data folder's
// local file) and hands over to the game scene, where a release build plays
// the remote level order.
TEST(BootSceneTest, LeadsToTheGameSceneWithTheRemoteLevelOrder) {
    const BootCase cases[] = {
        {"remote order in a release build", true, LevelManager::BuildTypes::RELEASE, "Level-2"},
        {"remote order ignored in development", true, LevelManager::BuildTypes::DEVELOPMENT,
         "Level-1"},
        {"remote configuration off", false, LevelManager::BuildTypes::RELEASE, "Level-1"},
    };
    for (const BootCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetSceneStaticState();
        {
            testing_support::FixtureWorld w;
            std::ofstream(w.dataFolder() / LocalRemoteConfigService::kFileName)
                << R"({"level_order": "2/1"})";
            scenes::GameSceneOptions options;
            options.buildType = c.buildType;
            scenes::BootSceneOptions boot;
            boot.remoteConfigActive = c.remoteConfigActive;
            scenes::RegisterScenes(w.world, std::make_shared<content::GameContent>(SmallContent()),
                                   options, boot);
            w.world.LoadSceneNow(scenes::kBootSceneBuildIndex);
            w.Frames(3);

            ASSERT_NE(w.world.activeScene(), nullptr);
            EXPECT_EQ(w.world.activeScene()->name(), scenes::kGameSceneName);
            ASSERT_TRUE(RemoteConfigController::Instance);  // kept across the load
            EXPECT_EQ(
                RemoteConfigController::Instance->RemoteConfigData.CurrentLevelOrder.value_or(""),
                c.remoteConfigActive ? "2/1" : "");
            ASSERT_TRUE(LevelManager::Instance);
            const engine::Object* environment = LevelManager::Instance->EnvironmentPosition.Get();
            ASSERT_EQ(environment->children().size(), 1u);
            EXPECT_EQ(environment->children().front()->name(), c.firstLevel);
        }
        ResetSceneStaticState();
    }
}

/// A remote configuration that has not answered yet.
class SilentService : public IRemoteConfigService {
  public:
    void OnConfigurationUpdated(std::function<void()> onUpdated) override {
        waiting.push_back(std::move(onUpdated));
    }
    std::string GetText(const std::string&, const std::string& defaultValue) override {
        return defaultValue;
    }
    std::vector<std::function<void()>> waiting;
};

const engine::Object* Splash(engine::World& world) {
    const engine::Scene* scene = world.activeScene();
    return scene ? scene->Find("Splash") : nullptr;
}

bool SplashShown(engine::World& world) {
    const engine::Object* splash = Splash(world);
    return splash && splash->activeInHierarchy();
}

// A label's look: what it says, how large, and where on the screen.
struct Look {
    std::string text;
    float size = 0;
    float x = 0, y = 0, width = 0, height = 0;  // the screen rectangle
    bool operator==(const Look&) const = default;
};

Look LookOf(const engine::Object* object) {
    const auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
    const auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    if (!text || !rect) return {};
    const engine::Rect at = rect->screenRect();
    return {text->text, text->fontSize, at.x, at.y, at.width, at.height};
}

// From the first frame the boot scene shows the game's name in the game's
// font over the menu's colour while the remote configuration is awaited;
// the game scene's first frame shows the menu instead, its name where the
// splash had it.
TEST(BootSceneTest, TheSplashShowsUntilTheGameSceneTakesOver) {
    ResetSceneStaticState();
    {
        auto service = std::make_shared<SilentService>();
        testing_support::FixtureWorld w;
        scenes::BootSceneOptions boot;
        boot.remoteConfigActive = true;
        boot.remoteConfigService = service;
        scenes::RegisterScenes(w.world, std::make_shared<content::GameContent>(SmallContent()), {},
                               boot);
        w.world.LoadSceneNow(scenes::kBootSceneBuildIndex);
        w.Frame();
        EXPECT_TRUE(SplashShown(w.world));
        const Look title = LookOf(Splash(w.world)->FindChild("Title"));
        const Look subtitle = LookOf(Splash(w.world)->FindChild("Subtitle"));
        EXPECT_EQ(title.text, "SWIPE QUIZ");
        EXPECT_EQ(subtitle.text, "DUEL");
        // The sides of a landscape window show the splash's colour.
        const engine::Camera* camera = engine::Camera::Main(w.world);
        ASSERT_NE(camera, nullptr);
        const auto* background =
            Splash(w.world)->FindChild("Background")->GetComponent<engine::Image>();
        EXPECT_EQ(camera->backgroundColor, background->color);
        w.RunFor(1);
        EXPECT_EQ(w.world.activeScene()->name(), scenes::kBootSceneName);
        EXPECT_TRUE(SplashShown(w.world));
        for (const auto& answer : service->waiting) answer();
        w.Frames(2);
        EXPECT_EQ(w.world.activeScene()->name(), scenes::kGameSceneName);
        EXPECT_FALSE(SplashShown(w.world));
        const engine::Object* menu = w.world.activeScene()->Find("MainMenuCanvas");
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(LookOf(menu->FindChild("Title")), title);
        EXPECT_EQ(LookOf(menu->FindChild("Subtitle")), subtitle);
    }
    ResetSceneStaticState();
}

}  // namespace
}  // namespace scene_test
