#include <array>

#include "engine/loop/world.h"
#include "engine/render/camera.h"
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

/// Three squares, one lit after the other: the game is on its way.
class SplashProgress : public engine::Component {
  public:
    std::array<engine::Ref<engine::Image>, 3> Steps;

  protected:
    void OnUpdate() override {
        const auto step = static_cast<int>(world().time().unscaledTime / kProgressStepSeconds) % 3;
        if (step == _shown) return;
        _shown = step;
        for (int i = 0; i < 3; ++i) {
            if (Steps[i]) Steps[i]->color.a = i == step ? 1.0f : 0.3f;
        }
    }

  private:
    int _shown = -1;
};

/// The splash, drawn from the first frame until the game scene replaces the
/// boot scene (a slow remote configuration keeps the boot scene up to its
/// timeout): the game's name and the progress squares on the menu's colour.
void BuildSplash(engine::Scene& scene) {
    // A camera for its background alone: the sides of a landscape window
    // show the splash's colour too, not black.
    engine::Object& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.tag = engine::Camera::kMainCameraTag;
    cameraObject.AddComponent<engine::Camera>()->backgroundColor = kMenuBackground;
    engine::Object& splash = ui::Screen(scene, "Splash", 0);
    ui::AddImage(ui::Fill(splash, "Background").object(), kMenuBackground);
    // The name as the main menu shows it, in the game's font, in the same
    // place and size: the menu takes over without the title moving.
    ui::Label(splash, "Title", "SWIPE QUIZ", 120, ui::kCentre, {0, 560}, {1040, 160}, ui::kGold);
    ui::Label(splash, "Subtitle", "DUEL", 150, ui::kCentre, {0, 400}, {1000, 180}, ui::kWhite);
    auto* progress = splash.AddComponent<SplashProgress>();
    for (int i = 0; i < 3; ++i) {
        progress->Steps[i] =
            &ui::Picture(splash, "Progress", ui::kCentre, {static_cast<float>(i - 1) * 60, -200},
                         {28, 28}, ui::kWhite);
    }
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
