#include "game/persistence/save_stream_layout.h"

namespace Dovra::SaveLoadManager::layout {
namespace {

constexpr Member B(std::string_view n) {
    return {n, MemberKind::Boolean, SavedClass::GameData};
}
constexpr Member I(std::string_view n) {
    return {n, MemberKind::Int32, SavedClass::GameData};
}
constexpr Member F(std::string_view n) {
    return {n, MemberKind::Single, SavedClass::GameData};
}
constexpr Member S(std::string_view n) {
    return {n, MemberKind::String, SavedClass::GameData};
}
constexpr Member O(std::string_view n, SavedClass c) {
    return {n, MemberKind::Object, c};
}

constexpr SavedClass kVector3 = SavedClass::Vector3DataType;

constexpr Member kGameData[] = {
    O("Settings", SavedClass::SettingsData),
    O("Player", SavedClass::PlayerData),
    I("LevelNumber"),
};

constexpr Member kSettingsData[] = {
    B("Sounds"),
    B("Vibration"),
    F("CameraMoveMin"),
    F("CameraMoveMax"),
    F("FreeCameraCameraMoveFactor"),
    F("FreeCameraCameraMoveFactorDefault"),
    F("FreeCameraMoveFactor"),
    F("FreeCameraMoveFactorDefault"),
    F("FreeCameraSpeed"),
    F("FreeCameraSpeedDefault"),
    O("FreeCameraPositionOffset", kVector3),
    O("FreeCameraPositionOffsetDefault", kVector3),
    O("FreeCameraAngles", kVector3),
    O("FreeCameraAnglesDefault", kVector3),
    O("TargetCameraPosOffset", kVector3),
    O("TargetCameraPosOffsetDefault", kVector3),
    O("TargetCameraLookOffset", kVector3),
    O("TargetCameraLookOffsetDefault", kVector3),
    F("TargetCameraFollowSpeed"),
    F("TargetCameraFollowSpeedDefault"),
    F("TargetCameraLookSpeed"),
    F("TargetCameraLookSpeedDefault"),
    S("RemoteLevelOrder"),
};
static_assert(std::size(kSettingsData) == kMaxMembers);

constexpr Member kPlayerData[] = {
    I("Money"),
    O("PlayerPosition", kVector3),
    O("PlayerRotation", SavedClass::QuaternionDataType),
    F("PlayerSpeed"),
    B("TutorialFinished"),
};

constexpr Member kVector3DataType[] = {F("X"), F("Y"), F("Z")};
constexpr Member kQuaternionDataType[] = {F("X"), F("Y"), F("Z"), F("W")};

constexpr Class kClasses[kSavedClassCount] = {
    {"GameData", kGameData},
    {"SettingsData", kSettingsData},
    {"PlayerData", kPlayerData},
    {"Vector3DataType", kVector3DataType},
    {"QuaternionDataType", kQuaternionDataType},
};

}  // namespace

const Class& LayoutOf(SavedClass savedClass) {
    return kClasses[static_cast<int>(savedClass)];
}

}  // namespace Dovra::SaveLoadManager::layout
