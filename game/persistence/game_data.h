#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The saved graph: everything the game remembers between launches. Plain data;
// components read and write the fields directly and the save/load controller
// writes the whole graph at its save points. Field order is the order in which
// the save file stores the members, so do not reorder fields.

struct Vector3DataType {
    float X = 0;
    float Y = 0;
    float Z = 0;

    Vector3DataType() = default;
    Vector3DataType(float x, float y, float z) : X(x), Y(y), Z(z) {}

    friend bool operator==(const Vector3DataType&, const Vector3DataType&) = default;
};

struct QuaternionDataType {
    float X = 0;
    float Y = 0;
    float Z = 0;
    float W = 0;

    QuaternionDataType() = default;
    QuaternionDataType(float x, float y, float z, float w) : X(x), Y(y), Z(z), W(w) {}

    friend bool operator==(const QuaternionDataType&, const QuaternionDataType&) = default;
};

/// Two plain floats; what Vector2DataType::GetVector2 hands out.
struct Vector2Value {
    float x = 0;
    float y = 0;
};

/// Not part of the saved graph; kept for code that wants a serialisable 2D vector.
struct Vector2DataType {
    float X = 0;
    float Y = 0;

    Vector2DataType() = default;
    Vector2DataType(float x, float y) : X(x), Y(y) {}

    Vector2Value GetVector2() const { return {X, Y}; }
};

struct SettingsData {
    bool Sounds = true;
    bool Vibration = true;
    float CameraMoveMin = 10;
    float CameraMoveMax = 50;
    float FreeCameraCameraMoveFactor = 0;
    float FreeCameraCameraMoveFactorDefault = 0;
    float FreeCameraMoveFactor = 0;
    float FreeCameraMoveFactorDefault = 0;
    float FreeCameraSpeed = 0;
    float FreeCameraSpeedDefault = 0;
    Vector3DataType FreeCameraPositionOffset;
    Vector3DataType FreeCameraPositionOffsetDefault;
    Vector3DataType FreeCameraAngles;
    Vector3DataType FreeCameraAnglesDefault;
    Vector3DataType TargetCameraPosOffset;
    Vector3DataType TargetCameraPosOffsetDefault;
    Vector3DataType TargetCameraLookOffset;
    Vector3DataType TargetCameraLookOffsetDefault;
    float TargetCameraFollowSpeed = 0;
    float TargetCameraFollowSpeedDefault = 0;
    float TargetCameraLookSpeed = 0;
    float TargetCameraLookSpeedDefault = 0;
    /// The last remote level order seen ("/"-separated level names); absent until one arrives.
    std::optional<std::string> RemoteLevelOrder;

    /// Stores each camera value twice: as the live value and as its default.
    /// Vectors are copied, so editing a value never moves its default.
    SettingsData(float freeCameraCameraMoveFactor, float freeCameraMoveFactor,
                 const Vector3DataType& freeCameraPositionOffset,
                 const Vector3DataType& freeCameraAngles, float freeCameraSpeed,
                 const Vector3DataType& targetCameraPosOffset,
                 const Vector3DataType& targetCameraLookOffset, float targetCameraFollowSpeed,
                 float targetCameraLookSpeed);

    friend bool operator==(const SettingsData&, const SettingsData&) = default;
};

struct PlayerData {
    int32_t Money = 100;
    Vector3DataType PlayerPosition;
    /// All four components 0 (not the identity rotation): nothing reads it, the file keeps it.
    QuaternionDataType PlayerRotation;
    float PlayerSpeed = 3.5f;
    bool TutorialFinished = false;

    PlayerData() = default;

    int32_t GetMoneyAmount() const { return Money; }
    /// Adds `additionalAmount` (may be negative); money never drops below 0.
    void SetMoneyAmount(int32_t additionalAmount);
    bool IsTutorialFinished() const { return TutorialFinished; }
    void SetTutorialFinished(bool isFinished) { TutorialFinished = isFinished; }

    friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

struct GameData {
    SettingsData Settings;
    PlayerData Player;
    /// 1-based level to play; 0 until a level has been stored.
    int32_t LevelNumber = 0;

    /// The nine camera values go unchanged to SettingsData; Player starts at its defaults.
    GameData(float freeCameraCameraMoveFactor, float freeCameraMoveFactor,
             const Vector3DataType& freeCameraPositionOffset,
             const Vector3DataType& freeCameraAngles, float freeCameraSpeed,
             const Vector3DataType& targetCameraPosOffset,
             const Vector3DataType& targetCameraLookOffset, float targetCameraFollowSpeed,
             float targeteCameraLookSpeed);

    /// Field-wise equality; floats compare as numbers (so NaN never equals NaN).
    friend bool operator==(const GameData&, const GameData&) = default;
};
