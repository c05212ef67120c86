#include "game/persistence/remote_config_controller.h"

#include "engine/base/log.h"
#include "engine/loop/world.h"
#include "engine/scene/object.h"
#include "game/persistence/remote_config_local_service.h"

void RemoteConfigController::OnCreate() {
    // A duplicate leaves before touching Instance, so the first controller keeps its fetched order
    // and its flag.
    if (Instance && Instance.Get() != this) {
        engine::Log::Info("ByteBrew can only have one running instance");
        world().Destroy(object());
        return;
    }
    Instance = this;
    RemoteConfigData = RemoteConfig();
    world().KeepAcrossLoads(object());
}

void RemoteConfigController::OnUpdate() {
    if (Service) Service->Poll();
}

void RemoteConfigController::GetRemoteConfigValues() {
    if (!IsRemoveConfigActive) {
        ToTheNextScene();
        return;
    }
    // The service may answer after this controller is gone (end of the run).
    engine::Ref<RemoteConfigController> self = this;
    ServiceInUse().OnConfigurationUpdated([self] {
        RemoteConfigController* controller = self.Get();
        if (!controller) return;
        // A fetch that brought nothing leaves the order absent, so that the
        // level manager plays the saved one instead of the default.
        IRemoteConfigService& service = controller->ServiceInUse();
        if (service.SuppliedValues())
            controller->RemoteConfigData.CurrentLevelOrder =
                service.GetText(kLevelOrderKey, controller->RemoteConfigData.DefaultLevelOrder);
        controller->ToTheNextScene();
    });
}

void RemoteConfigController::ToTheNextScene() {
    if (_nextSceneTriggered) return;
    _nextSceneTriggered = true;
    world().LoadScene(kGameSceneBuildIndex);
}

IRemoteConfigService& RemoteConfigController::ServiceInUse() {
    if (!Service) Service = std::make_shared<LocalRemoteConfigService>();
    return *Service;
}
