#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

#include "game/persistence/save_members.h"

// The shape of the five saved classes as the stream stores them: class names,
// member names in stream order, and member types, taken from the member
// tables of save_members.h. Shared by the writer (which emits exactly this)
// and the reader (which accepts nothing else). Internal to the save stream
// code.

namespace Dovra::SaveLoadManager::layout {

enum class SavedClass : std::uint8_t {
    GameData,
    SettingsData,
    PlayerData,
    Vector3DataType,
    QuaternionDataType,
};
inline constexpr int kSavedClassCount = 5;

enum class MemberKind : std::uint8_t { Boolean, Int32, Single, String, Object };

struct Member {
    std::string_view name;
    MemberKind kind;
    SavedClass objectClass;  // only for MemberKind::Object
};

struct Class {
    std::string_view name;
    std::span<const Member> members;
};

/// The largest member count of any saved class (SettingsData).
inline constexpr int kMaxMembers = 23;

namespace detail {

/// The layout of one class, from its member table: the pointer's type tells
/// the kind (the alternatives of members::Pointer come in MemberKind order,
/// then the four member classes in SavedClass order).
template <class Owner, std::size_t N>
constexpr std::array<Member, N> MembersOf(const members::Field<Owner> (&fields)[N]) {
    constexpr std::size_t kFirstObject = 4;
    std::array<Member, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t k = fields[i].at.index();
        out[i] = {fields[i].name,
                  k < kFirstObject ? static_cast<MemberKind>(k) : MemberKind::Object,
                  k < kFirstObject ? SavedClass::GameData
                                   : static_cast<SavedClass>(k - kFirstObject + 1)};
    }
    return out;
}

inline constexpr auto kGameData = MembersOf(members::FieldsOf<GameData>::value);
inline constexpr auto kSettingsData = MembersOf(members::FieldsOf<SettingsData>::value);
inline constexpr auto kPlayerData = MembersOf(members::FieldsOf<PlayerData>::value);
inline constexpr auto kVector3DataType = MembersOf(members::FieldsOf<Vector3DataType>::value);
inline constexpr auto kQuaternionDataType = MembersOf(members::FieldsOf<QuaternionDataType>::value);
static_assert(kSettingsData.size() == kMaxMembers);
static_assert(kGameData[0].objectClass == SavedClass::SettingsData &&
              kPlayerData[2].objectClass == SavedClass::QuaternionDataType &&
              kSettingsData[22].kind == MemberKind::String);

inline constexpr Class kClasses[kSavedClassCount] = {
    {"GameData", kGameData},
    {"SettingsData", kSettingsData},
    {"PlayerData", kPlayerData},
    {"Vector3DataType", kVector3DataType},
    {"QuaternionDataType", kQuaternionDataType},
};

}  // namespace detail

inline const Class& LayoutOf(SavedClass savedClass) {
    return detail::kClasses[static_cast<int>(savedClass)];
}

// Record type numbers of the format.
enum RecordType : std::uint8_t {
    kSerializationHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembers = 2,
    kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kBinaryObjectString = 6,
    kBinaryArray = 7,
    kMemberPrimitiveTyped = 8,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySinglePrimitive = 15,
    kArraySingleObject = 16,
    kArraySingleString = 17,
    kMethodCall = 21,
    kMethodReturn = 22,
};

// Binary type numbers of the member type lists.
enum BinaryType : std::uint8_t {
    kPrimitiveType = 0,
    kStringType = 1,
    kObjectType = 2,
    kSystemClassType = 3,
    kClassType = 4,
};

// Primitive type numbers.
enum PrimitiveType : std::uint8_t {
    kBooleanPrimitive = 1,
    kInt32Primitive = 8,
    kSinglePrimitive = 11,
};

inline BinaryType BinaryTypeOf(MemberKind kind) {
    switch (kind) {
        case MemberKind::String:
            return kStringType;
        case MemberKind::Object:
            return kClassType;
        default:
            return kPrimitiveType;
    }
}

inline PrimitiveType PrimitiveTypeOf(MemberKind kind) {
    switch (kind) {
        case MemberKind::Boolean:
            return kBooleanPrimitive;
        case MemberKind::Int32:
            return kInt32Primitive;
        default:
            return kSinglePrimitive;
    }
}

/// The part of a class record between the class name and the additional type
/// infos: member count, length-prefixed member names, binary types. It is the
/// same in every record of the class, as our writer and BinaryFormatter emit
/// it; the writer copies it and the reader compares against it. Built on
/// first use, valid for the whole run.
struct MemberListBytes {
    std::array<std::uint8_t, 1024> bytes{};
    std::size_t size = 0;
};

inline MemberListBytes BuildMemberListBytes(const Class& c) {
    MemberListBytes list;
    std::size_t n = 0;
    auto put = [&](std::uint8_t b) { list.bytes[n++] = b; };
    const auto count = static_cast<std::uint32_t>(c.members.size());
    for (int i = 0; i < 4; ++i) put(static_cast<std::uint8_t>(count >> (8 * i)));
    for (const Member& m : c.members) {
        put(static_cast<std::uint8_t>(m.name.size()));  // every name is shorter than 128
        for (char ch : m.name) put(static_cast<std::uint8_t>(ch));
    }
    for (const Member& m : c.members) put(BinaryTypeOf(m.kind));
    list.size = n;
    return list;
}

inline std::span<const std::uint8_t> MemberListOf(SavedClass savedClass) {
    static const auto lists = [] {
        std::array<MemberListBytes, kSavedClassCount> all;
        for (int i = 0; i < kSavedClassCount; ++i)
            all[static_cast<std::size_t>(i)] =
                BuildMemberListBytes(LayoutOf(static_cast<SavedClass>(i)));
        return all;
    }();
    const MemberListBytes& list = lists[static_cast<std::size_t>(savedClass)];
    return {list.bytes.data(), list.size};
}

}  // namespace Dovra::SaveLoadManager::layout
