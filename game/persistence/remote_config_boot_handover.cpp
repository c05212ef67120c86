/*
 * Decides who loads the game scene: this component at once when there is no controller or it has
 * already triggered its load, otherwise the controller, with a timer limiting the wait.
 */
#include "game/persistence/remote_config_boot_handover.h"

#include <sstream>

#include "engine/base/log.h"
#include "engine/loop/world.h"
#include "game/persistence/remote_config_controller.h"

void BootSceneHandover::OnStart() {
    RemoteConfigController* controller = RemoteConfigController::Instance.Get();
    if (!controller) {
        engine::Log::Info("Boot scene has no remote configuration controller; loading the game");
        world().LoadScene(RemoteConfigController::kGameSceneBuildIndex);
        return;
    }
    if (controller->NextSceneTriggered()) {
        world().LoadScene(RemoteConfigController::kGameSceneBuildIndex);
        return;
    }
    Invoke(&BootSceneHandover::GiveUpWaiting, RemoteConfigWaitSeconds);
}

void BootSceneHandover::GiveUpWaiting() {
    RemoteConfigController* controller = RemoteConfigController::Instance.Get();
    // The timer is not cancelled when an answer arrives, so it must do nothing then. The
    // controller is looked up again because it may be gone by now.
    if (!controller || controller->NextSceneTriggered()) return;
    std::ostringstream line;
    line << "Remote configuration did not answer in " << RemoteConfigWaitSeconds
         << " s; loading the game without it";
    engine::Log::Info(line.str());
    controller->ProceedWithoutRemoteValues();
}
