#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// The shape of the five saved classes as the stream stores them: class names,
// member names in stream order, and member types. Shared by the writer (which
// emits exactly this) and the reader (which accepts nothing else). Internal to
// the save stream code.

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

const Class& LayoutOf(SavedClass savedClass);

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

}  // namespace Dovra::SaveLoadManager::layout
