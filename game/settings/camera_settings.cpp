#include "game/settings/camera_settings.h"

#include "game/camera/camera_manager.h"
#include "game/persistence/global_variables.h"

namespace {

// The rig the scene uses, as its camera manager names it; without a manager
// the free camera, the manager's own default.
bool UsesTargetCamera() {
    const CameraManager* cameras = CameraManager::Instance.Get();
    return cameras && cameras->CameraType == CameraManager::CameraTypes::TARGET_CAMERA;
}

SettingsData* Settings() {
    return GlobalVariables::GameData ? &GlobalVariables::GameData->Settings : nullptr;
}

void Show(const engine::Ref<SliderBinder>& slider, float value) {
    if (slider) slider->UpdateGivenValue(value);
}

float& Pick(engine::Vector3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}
float& Pick(Vector3DataType& v, int axis) {
    return axis == 0 ? v.X : axis == 1 ? v.Y : v.Z;
}

}  // namespace

void CameraSettings::OnEnable() {
    SetCameraValues();
}

void CameraSettings::SetCameraValues() {
    if (UsesTargetCamera()) {
        if (!DefaultCameraState) return;
        const engine::Vector3 pos = DefaultCameraState->PosOffset();
        const engine::Vector3 look = DefaultCameraState->LookOffset();
        Show(CameraPosX, pos.x);
        Show(CameraPosY, pos.y);
        Show(CameraPosZ, pos.z);
        Show(CameraRotX, look.x);
        Show(CameraRotY, look.y);
        return;
    }
    const SettingsData* s = Settings();
    if (!s) return;
    // Copies: each slider's wiring writes back into the settings as it moves.
    const Vector3DataType pos = s->FreeCameraPositionOffset;
    const Vector3DataType angles = s->FreeCameraAngles;
    Show(CameraPosX, pos.X);
    Show(CameraPosY, pos.Y);
    Show(CameraPosZ, pos.Z);
    Show(CameraRotX, angles.X);
    Show(CameraRotY, angles.Y);
}

void CameraSettings::ResetCameraSettings() {
    SettingsData* s = Settings();
    if (UsesTargetCamera()) {
        if (!DefaultCameraState || !s) return;
        const Vector3DataType& pos = s->TargetCameraPosOffsetDefault;
        const Vector3DataType& look = s->TargetCameraLookOffsetDefault;
        DefaultCameraState->SetPosOffset({pos.X, pos.Y, pos.Z});
        DefaultCameraState->SetLookOffset({look.X, look.Y, look.Z});
        return;
    }
    if (!s) return;
    s->FreeCameraPositionOffset = s->FreeCameraPositionOffsetDefault;
    s->FreeCameraAngles.X = s->FreeCameraAnglesDefault.X;
    s->FreeCameraAngles.Y = s->FreeCameraAnglesDefault.Y;
}

void CameraSettings::ApplyPosition(Axis axis, float value) {
    const int i = static_cast<int>(axis);
    if (UsesTargetCamera()) {
        if (!DefaultCameraState) return;
        engine::Vector3 pos = DefaultCameraState->PosOffset();
        Pick(pos, i) = value;
        DefaultCameraState->SetPosOffset(pos);
        return;
    }
    if (SettingsData* s = Settings()) Pick(s->FreeCameraPositionOffset, i) = value;
    if (CameraFollow) Pick(CameraFollow->PositionOffset, i) = value;
}

void CameraSettings::ApplyRotation(Axis axis, float value) {
    const int i = static_cast<int>(axis);
    if (UsesTargetCamera()) {
        if (!DefaultCameraState) return;
        engine::Vector3 look = DefaultCameraState->LookOffset();
        Pick(look, i) = value;
        DefaultCameraState->SetLookOffset(look);
        return;
    }
    if (SettingsData* s = Settings()) Pick(s->FreeCameraAngles, i) = value;
    if (CameraFollow) Pick(CameraFollow->Angles, i) = value;
}

void CameraSettings::OnCameraPosXUpdate(float value) {
    ApplyPosition(Axis::X, value);
}
void CameraSettings::OnCameraPosYUpdate(float value) {
    ApplyPosition(Axis::Y, value);
}
void CameraSettings::OnCameraPosZUpdate(float value) {
    ApplyPosition(Axis::Z, value);
}
void CameraSettings::OnCameraRotXUpdate(float value) {
    ApplyRotation(Axis::X, value);
}
void CameraSettings::OnCameraRotYUpdate(float value) {
    ApplyRotation(Axis::Y, value);
}
void CameraSettings::OnCameraRotZUpdate(float value) {
    ApplyRotation(Axis::Z, value);
}
