#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "game/persistence/game_data.h"

// The saved members of the five saved classes, written once: name, C++
// member and so type, in the order the stream stores them. The stream layout
// (save_stream_layout.h), the writer, the reader and the save tool all walk
// these tables; a member added here is saved, read and shown everywhere.

namespace Dovra::SaveLoadManager::members {

/// Where a member lives in its C++ struct. The alternative tells its kind:
/// a primitive, the level-order string, or an object of a saved class.
template <class Owner>
using Pointer =
    std::variant<bool Owner::*, std::int32_t Owner::*, float Owner::*,
                 std::optional<std::string> Owner::*, SettingsData Owner::*, PlayerData Owner::*,
                 Vector3DataType Owner::*, QuaternionDataType Owner::*>;

template <class Owner>
struct Field {
    std::string_view name;
    Pointer<Owner> at;
};

/// The table of `Owner` (GameData, SettingsData, PlayerData,
/// Vector3DataType, QuaternionDataType).
template <class Owner>
struct FieldsOf;

template <>
struct FieldsOf<GameData> {
    static constexpr Field<GameData> value[] = {
        {"Settings", &GameData::Settings},
        {"Player", &GameData::Player},
        {"LevelNumber", &GameData::LevelNumber},
    };
};

template <>
struct FieldsOf<SettingsData> {
    using S = SettingsData;
    static constexpr Field<S> value[] = {
        {"Sounds", &S::Sounds},
        {"Vibration", &S::Vibration},
        {"CameraMoveMin", &S::CameraMoveMin},
        {"CameraMoveMax", &S::CameraMoveMax},
        {"FreeCameraCameraMoveFactor", &S::FreeCameraCameraMoveFactor},
        {"FreeCameraCameraMoveFactorDefault", &S::FreeCameraCameraMoveFactorDefault},
        {"FreeCameraMoveFactor", &S::FreeCameraMoveFactor},
        {"FreeCameraMoveFactorDefault", &S::FreeCameraMoveFactorDefault},
        {"FreeCameraSpeed", &S::FreeCameraSpeed},
        {"FreeCameraSpeedDefault", &S::FreeCameraSpeedDefault},
        {"FreeCameraPositionOffset", &S::FreeCameraPositionOffset},
        {"FreeCameraPositionOffsetDefault", &S::FreeCameraPositionOffsetDefault},
        {"FreeCameraAngles", &S::FreeCameraAngles},
        {"FreeCameraAnglesDefault", &S::FreeCameraAnglesDefault},
        {"TargetCameraPosOffset", &S::TargetCameraPosOffset},
        {"TargetCameraPosOffsetDefault", &S::TargetCameraPosOffsetDefault},
        {"TargetCameraLookOffset", &S::TargetCameraLookOffset},
        {"TargetCameraLookOffsetDefault", &S::TargetCameraLookOffsetDefault},
        {"TargetCameraFollowSpeed", &S::TargetCameraFollowSpeed},
        {"TargetCameraFollowSpeedDefault", &S::TargetCameraFollowSpeedDefault},
        {"TargetCameraLookSpeed", &S::TargetCameraLookSpeed},
        {"TargetCameraLookSpeedDefault", &S::TargetCameraLookSpeedDefault},
        {"RemoteLevelOrder", &S::RemoteLevelOrder},
    };
};

template <>
struct FieldsOf<PlayerData> {
    static constexpr Field<PlayerData> value[] = {
        {"Money", &PlayerData::Money},
        {"PlayerPosition", &PlayerData::PlayerPosition},
        {"PlayerRotation", &PlayerData::PlayerRotation},
        {"PlayerSpeed", &PlayerData::PlayerSpeed},
        {"TutorialFinished", &PlayerData::TutorialFinished},
    };
};

template <>
struct FieldsOf<Vector3DataType> {
    using V = Vector3DataType;
    static constexpr Field<V> value[] = {{"X", &V::X}, {"Y", &V::Y}, {"Z", &V::Z}};
};

template <>
struct FieldsOf<QuaternionDataType> {
    using Q = QuaternionDataType;
    static constexpr Field<Q> value[] = {{"X", &Q::X}, {"Y", &Q::Y}, {"Z", &Q::Z}, {"W", &Q::W}};
};

template <class Owner, class Visit, std::size_t... I>
void ForEachMemberAt(Owner& owner, Visit& visit, std::index_sequence<I...>) {
    constexpr const auto& fields = FieldsOf<std::remove_const_t<Owner>>::value;
    // Each member pointer is a constant here, so the walk compiles to the
    // same code as naming every member by hand.
    (visit(I, fields[I].name, owner.*std::get<fields[I].at.index()>(fields[I].at)), ...);
}

/// Calls `visit(index, name, owner.*member)` for every saved member of
/// `owner`, in stream order; the value is a reference to the member.
template <class Owner, class Visit>
void ForEachMember(Owner& owner, Visit&& visit) {
    constexpr std::size_t kCount = std::size(FieldsOf<std::remove_const_t<Owner>>::value);
    ForEachMemberAt(owner, visit, std::make_index_sequence<kCount>{});
}

}  // namespace Dovra::SaveLoadManager::members
