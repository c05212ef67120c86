// The game scene's cameras and touch input.
//
// The scene uses the target camera. Every primary-pointer drag in PLAYING
// reaches the camera manager as a pan, and a card swipe is such a drag, so a
// free camera would slide the stage under the finger that drags a card. The
// target camera takes no touches at all: its behaviour eases it onto the
// stage viewpoint and holds it there. The free rig stays in the scene for
// its saved tuning and for the camera settings, which work on whichever rig
// CameraManager::CameraType names.
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "game/camera/camera_follow.h"
#include "game/camera/camera_manager.h"
#include "game/camera/camera_parent_controller.h"
#include "game/camera/simple_follow.h"
#include "game/camera/target_camera_controller.h"
#include "game/input/input_manager.h"
#include "game/input/player_controller.h"
#include "game/persistence/global_variables.h"
#include "game/settings/camera_settings.h"
#include "game/settings/settings_panel_controller.h"
#include "scenes/game_assembly.h"

namespace scenes {

void GameAssembly::BuildCameras() {
    // What the target camera follows: the stage viewpoint itself.
    engine::Object& target = scene.CreateObject("CameraTarget");
    target.transform().SetPosition(stage.cameraPosition);
    target.transform().SetRotation(stage.cameraRotation);

    // One behaviour, the running state's SimpleFollow (no pivot offset, the
    // viewpoint's rotation as its look), in every camera state: the view is
    // the same from the main menu to the end screens, and the camera
    // settings' offsets of that asset apply in all of them.
    engine::Object& rig = *targetCameraRig;
    auto* driver = rig.AddComponent<TargetCameraController>();
    driver->Target = &target;
    driver->CameraRig = &rig;
    driver->Pivot = targetCameraPivot;
    for (CameraState state : {MainMenu, Running, FinalMomentum, Complete, Fail})
        driver->CameraStates.push_back({targetCameraRunningState, state});

    engine::Object& managerObject = scene.CreateObject("CameraManager");
    auto* cameras = managerObject.AddComponent<CameraManager>();
    cameras->CameraType = CameraManager::CameraTypes::TARGET_CAMERA;
    cameras->FreeCamera = freeCameraRig;
    cameras->TargetCamera = &rig;
    out.cameras = cameras;
    // At its start the manager has the camera panel show the rig's values.
    if (const SettingsPanelController* settings = out.settings.controller.Get())
        if (CameraSettings* panel = settings->CameraSettings.Get())
            cameras->CameraSettings.AddWired(panel, &CameraSettings::SetCameraValues);

    // The free rig pans by the saved speed bounds.
    if (auto* freeRig = freeCameraRig->GetComponent<CameraParentController>())
        freeRig->CameraMoveRange = [] {
            const auto& data = GlobalVariables::GameData;
            return data
                       ? engine::Vector2{data->Settings.CameraMoveMin, data->Settings.CameraMoveMax}
                       : engine::Vector2{10, 50};
        };

    scene.CreateObject("InputManager").AddComponent<InputManager>();
    engine::Object& player = scene.CreateObject("Player");
    player.transform().SetPosition({-3, 0, -9});
    player.AddComponent<PlayerController>();
}

}  // namespace scenes
