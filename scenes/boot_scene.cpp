#include <string>

#include "engine/loop/world.h"
#include "engine/scene/scene.h"
#include "game/persistence/remote_config_boot_handover.h"
#include "game/persistence/remote_config_controller.h"
#include "game/services/sdk_manager.h"
#include "scenes/game_scene.h"
#include "scenes/ui_kit.h"

namespace scenes {
namespace {

/// The main menu's colour as the player sees it (the first level's backdrop
/// under the menu's veil), so the splash hands over to the menu without a flash.
constexpr engine::Color kMenuBackground{0.086f, 0.12f, 0.185f, 1};
constexpr double kProgressStepSeconds = 0.3;

/// Three dots, one lit after the other: the game is on its way.
class SplashProgress : public engine::Component {
  public:
    engine::Ref<engine::Text> Dots;

  protected:
    void OnUpdate() override {
        const auto step = static_cast<int>(world().time().unscaledTime / kProgressStepSeconds) % 3;
        if (step == _shown || !Dots) return;
        _shown = step;
        std::string dots;
        for (int i = 0; i < 3; ++i) dots += (i ? " " : "") + std::string(i == step ? "●" : "○");
        Dots->text = dots;
    }

  private:
    int _shown = -1;
};

/// The splash, drawn from the first frame until the game scene replaces the
/// boot scene (a slow remote configuration keeps the boot scene up to its
/// timeout): the game's name and the progress dots on the menu's colour.
void BuildSplash(engine::Scene& scene) {
    engine::Object& splash = ui::Screen(scene, "Splash", 0);
    ui::AddImage(ui::Fill(splash, "Background").object(), kMenuBackground);
    ui::Label(splash, "Title", "SWIPE QUIZ", 120, ui::kCentre, {0, 560}, {1040, 160}, ui::kGold);
    ui::Label(splash, "Subtitle", "DUEL", 150, ui::kCentre, {0, 400}, {1000, 180}, ui::kWhite);
    engine::Text& dots =
        ui::Label(splash, "Progress", "● ○ ○", 48, ui::kCentre, {0, -200}, {300, 80}, ui::kWhite);
    splash.AddComponent<SplashProgress>()->Dots = &dots;
}

}  // namespace

void BuildBootScene(engine::Scene& scene, const BootSceneOptions& options) {
    engine::World::Build build(scene.world());
    // On a root of its own: the first controller keeps its whole root
    // across scene loads, a later one destroys its object.
    auto* controller =
        scene.CreateObject("RemoteConfigController").AddComponent<RemoteConfigController>();
    controller->IsRemoveConfigActive = options.remoteConfigActive;
    controller->Service = options.remoteConfigService;

    engine::Object& startUp = scene.CreateObject("ServiceStartUp");
    auto* sdk = startUp.AddComponent<SdkManager>();
    sdk->GameAnalytics = options.services.gameAnalytics;
    sdk->ByteBrew = options.services.byteBrew;
    sdk->SocialSdk = options.services.socialSdk;
    startUp.AddComponent<AttPermissionRequest>();
    startUp.AddComponent<BootSceneHandover>()->RemoteConfigWaitSeconds =
        options.remoteConfigWaitSeconds;

    // A root of its own, so it goes with the boot scene.
    BuildSplash(scene);
}

}  // namespace scenes
