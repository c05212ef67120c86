#include "engine/loop/world.h"
#include "engine/scene/scene.h"
#include "game/persistence/remote_config_boot_handover.h"
#include "game/persistence/remote_config_controller.h"
#include "game/services/sdk_manager.h"
#include "scenes/game_scene.h"

namespace scenes {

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
}

}  // namespace scenes
