#include "scenes/remote_config_fetch.h"

#include "game/persistence/remote_config_controller.h"

namespace scenes {

void RemoteConfigFetch::OnStart() {
    if (RemoteConfigController* controller = RemoteConfigController::Instance.Get())
        controller->GetRemoteConfigValues();
}

}  // namespace scenes
