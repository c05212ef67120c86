#include "engine/loop/world.h"
#include "engine/scene/scene.h"
#include "game/persistence/remote_config_boot_handover.h"
#include "game/persistence/remote_config_controller.h"
#include "scenes/game_scene.h"
#include "scenes/remote_config_fetch.h"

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
    startUp.AddComponent<RemoteConfigFetch>();
    startUp.AddComponent<BootSceneHandover>()->RemoteConfigWaitSeconds =
        options.remoteConfigWaitSeconds;
}

}  // namespace scenes
