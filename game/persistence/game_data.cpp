#include "game/persistence/game_data.h"

SettingsData::SettingsData(float freeCameraCameraMoveFactor, float freeCameraMoveFactor,
                           const Vector3DataType& freeCameraPositionOffset,
                           const Vector3DataType& freeCameraAngles, float freeCameraSpeed,
                           const Vector3DataType& targetCameraPosOffset,
                           const Vector3DataType& targetCameraLookOffset,
                           float targetCameraFollowSpeed, float targetCameraLookSpeed)
    : FreeCameraCameraMoveFactor(freeCameraCameraMoveFactor),
      FreeCameraCameraMoveFactorDefault(freeCameraCameraMoveFactor),
      FreeCameraMoveFactor(freeCameraMoveFactor),
      FreeCameraMoveFactorDefault(freeCameraMoveFactor),
      FreeCameraSpeed(freeCameraSpeed),
      FreeCameraSpeedDefault(freeCameraSpeed),
      FreeCameraPositionOffset(freeCameraPositionOffset),
      FreeCameraPositionOffsetDefault(freeCameraPositionOffset),
      FreeCameraAngles(freeCameraAngles),
      FreeCameraAnglesDefault(freeCameraAngles),
      TargetCameraPosOffset(targetCameraPosOffset),
      TargetCameraPosOffsetDefault(targetCameraPosOffset),
      TargetCameraLookOffset(targetCameraLookOffset),
      TargetCameraLookOffsetDefault(targetCameraLookOffset),
      TargetCameraFollowSpeed(targetCameraFollowSpeed),
      TargetCameraFollowSpeedDefault(targetCameraFollowSpeed),
      TargetCameraLookSpeed(targetCameraLookSpeed),
      TargetCameraLookSpeedDefault(targetCameraLookSpeed) {}

void PlayerData::SetMoneyAmount(int32_t additionalAmount) {
    // Wide sum: a large bonus must not wrap a rich wallet into the negatives.
    int64_t sum = int64_t{Money} + additionalAmount;
    if (sum < 0) sum = 0;
    if (sum > INT32_MAX) sum = INT32_MAX;
    Money = static_cast<int32_t>(sum);
}

GameData::GameData(float freeCameraCameraMoveFactor, float freeCameraMoveFactor,
                   const Vector3DataType& freeCameraPositionOffset,
                   const Vector3DataType& freeCameraAngles, float freeCameraSpeed,
                   const Vector3DataType& targetCameraPosOffset,
                   const Vector3DataType& targetCameraLookOffset, float targetCameraFollowSpeed,
                   float targeteCameraLookSpeed)
    : Settings(freeCameraCameraMoveFactor, freeCameraMoveFactor, freeCameraPositionOffset,
               freeCameraAngles, freeCameraSpeed, targetCameraPosOffset, targetCameraLookOffset,
               targetCameraFollowSpeed, targeteCameraLookSpeed) {}
