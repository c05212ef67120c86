#include <array>
#include <cstring>
#include <stdexcept>
#include <string>

#include "game/persistence/save_stream.h"
#include "game/persistence/save_stream_layout.h"

namespace Dovra::SaveLoadManager {
namespace {

using namespace layout;

// Our stream always has one library, and BinaryFormatter numbers it right
// after the root object.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;

// Appends into memory that the caller has sized for the whole stream; no
// bounds checks per byte (the size bound is computed up front).
class ByteWriter {
  public:
    explicit ByteWriter(std::uint8_t* at) : at_(at) {}

    std::uint8_t* position() const { return at_; }

    void U8(std::uint8_t v) { *at_++ = v; }
    void U32(std::uint32_t v) {
        at_[0] = static_cast<std::uint8_t>(v);
        at_[1] = static_cast<std::uint8_t>(v >> 8);
        at_[2] = static_cast<std::uint8_t>(v >> 16);
        at_[3] = static_cast<std::uint8_t>(v >> 24);
        at_ += 4;
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void F32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    void Bool(bool v) { U8(v ? 1 : 0); }
    void Raw(const void* data, std::size_t n) {
        if (n != 0) std::memcpy(at_, data, n);
        at_ += n;
    }
    /// Length as a 7-bit variable-length integer, then the bytes.
    void LengthPrefixed(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        while (n >= 0x80) {
            U8(static_cast<std::uint8_t>(n | 0x80));
            n >>= 7;
        }
        U8(static_cast<std::uint8_t>(n));
        Raw(s.data(), s.size());
    }

  private:
    std::uint8_t* at_;
};

constexpr std::size_t kMaxLengthPrefix = 5;

std::size_t LengthPrefixedSize(std::string_view s) {
    std::size_t n = 1;
    for (std::size_t v = s.size(); v >= 0x80; v >>= 7) ++n;
    return n + s.size();
}

// Everything of a class record after its object id is the same for every
// save: class name, member names, member types, library id. Built once.
struct ClassRecordTail {
    std::array<std::uint8_t, 1024> bytes{};
    std::size_t size = 0;
};

ClassRecordTail BuildTail(SavedClass savedClass) {
    const Class& c = LayoutOf(savedClass);
    ClassRecordTail tail;
    ByteWriter w(tail.bytes.data());
    w.LengthPrefixed(c.name);
    const std::span<const std::uint8_t> memberList = MemberListOf(savedClass);
    w.Raw(memberList.data(), memberList.size());
    for (const Member& m : c.members) {
        if (m.kind == MemberKind::Object) {
            w.LengthPrefixed(LayoutOf(m.objectClass).name);
            w.I32(kLibraryId);
        } else if (m.kind != MemberKind::String) {
            w.U8(PrimitiveTypeOf(m.kind));
        }
    }
    w.I32(kLibraryId);
    tail.size = static_cast<std::size_t>(w.position() - tail.bytes.data());
    return tail;
}

struct Tails {
    std::array<ClassRecordTail, kSavedClassCount> of;
    /// Bytes of every record except the class-record tails and the string.
    static constexpr std::size_t kOtherBytesBound = 1024;
    std::size_t boundWithoutString = 0;
};

const Tails& AllTails() {
    static const Tails tails = [] {
        Tails t;
        for (int i = 0; i < kSavedClassCount; ++i) {
            t.of[static_cast<std::size_t>(i)] = BuildTail(static_cast<SavedClass>(i));
            t.boundWithoutString += t.of[static_cast<std::size_t>(i)].size;
        }
        t.boundWithoutString +=
            Tails::kOtherBytesBound + LengthPrefixedSize(kGameLibraryName) + kMaxLengthPrefix;
        return t;
    }();
    return tails;
}

class StreamWriter {
  public:
    StreamWriter(std::uint8_t* at, const Tails& tails) : w_(at), tails_(tails) {}

    std::uint8_t* position() const { return w_.position(); }

    void Header() {
        w_.U8(kSerializationHeader);
        w_.I32(kRootId);
        w_.I32(-1);  // header id: BinaryFormatter writes -1 when there are no headers
        w_.I32(1);   // major version
        w_.I32(0);   // minor version
        w_.U8(kBinaryLibrary);
        w_.I32(kLibraryId);
        w_.LengthPrefixed(kGameLibraryName);
    }

    /// The first object of a class carries the member list; later ones point at it.
    void ClassRecord(SavedClass c, std::int32_t id, std::int32_t metadataId) {
        if (metadataId == id) {
            const ClassRecordTail& tail = tails_.of[static_cast<std::size_t>(c)];
            w_.U8(kClassWithMembersAndTypes);
            w_.I32(id);
            w_.Raw(tail.bytes.data(), tail.size);
        } else {
            w_.U8(kClassWithId);
            w_.I32(id);
            w_.I32(metadataId);
        }
    }

    void Reference(std::int32_t id) {
        w_.U8(kMemberReference);
        w_.I32(id);
    }

    void Vector3(const Vector3DataType& v, std::int32_t id, std::int32_t metadataId) {
        ClassRecord(SavedClass::Vector3DataType, id, metadataId);
        w_.F32(v.X);
        w_.F32(v.Y);
        w_.F32(v.Z);
    }

    ByteWriter& bytes() { return w_; }

  private:
    ByteWriter w_;
    const Tails& tails_;
};

}  // namespace

void WriteGameDataStream(const GameData& gameData, std::vector<std::uint8_t>& out) {
    const SettingsData& s = gameData.Settings;
    const PlayerData& p = gameData.Player;
    if (s.RemoteLevelOrder && s.RemoteLevelOrder->size() > 0x7FFFFFFFu)
        throw std::length_error("RemoteLevelOrder is too long for a save stream");

    const Tails& tails = AllTails();
    std::size_t bound = tails.boundWithoutString;
    if (s.RemoteLevelOrder) bound += s.RemoteLevelOrder->size();
    out.resize(bound);
    StreamWriter w(out.data(), tails);
    ByteWriter& b = w.bytes();

    // Ids go out in the order objects are first met: root, library, then the
    // objects each written object references, in member order; referenced
    // objects follow their referrer, first referenced first written.
    std::int32_t nextId = kLibraryId + 1;
    w.Header();

    const std::int32_t settingsId = nextId++;
    const std::int32_t playerId = nextId++;
    w.ClassRecord(SavedClass::GameData, kRootId, kRootId);
    w.Reference(settingsId);
    w.Reference(playerId);
    b.I32(gameData.LevelNumber);

    const Vector3DataType* const vectors[] = {
        &s.FreeCameraPositionOffset, &s.FreeCameraPositionOffsetDefault,
        &s.FreeCameraAngles,         &s.FreeCameraAnglesDefault,
        &s.TargetCameraPosOffset,    &s.TargetCameraPosOffsetDefault,
        &s.TargetCameraLookOffset,   &s.TargetCameraLookOffsetDefault,
    };
    w.ClassRecord(SavedClass::SettingsData, settingsId, settingsId);
    b.Bool(s.Sounds);
    b.Bool(s.Vibration);
    b.F32(s.CameraMoveMin);
    b.F32(s.CameraMoveMax);
    b.F32(s.FreeCameraCameraMoveFactor);
    b.F32(s.FreeCameraCameraMoveFactorDefault);
    b.F32(s.FreeCameraMoveFactor);
    b.F32(s.FreeCameraMoveFactorDefault);
    b.F32(s.FreeCameraSpeed);
    b.F32(s.FreeCameraSpeedDefault);
    const std::int32_t firstVectorId = nextId;
    for (std::size_t i = 0; i < std::size(vectors); ++i) w.Reference(nextId++);
    b.F32(s.TargetCameraFollowSpeed);
    b.F32(s.TargetCameraFollowSpeedDefault);
    b.F32(s.TargetCameraLookSpeed);
    b.F32(s.TargetCameraLookSpeedDefault);
    if (s.RemoteLevelOrder) {
        // Strings are written in place, but take an id from the same counter.
        b.U8(kBinaryObjectString);
        b.I32(nextId++);
        b.LengthPrefixed(*s.RemoteLevelOrder);
    } else {
        b.U8(kObjectNull);
    }

    const std::int32_t positionId = nextId++;
    const std::int32_t rotationId = nextId++;
    w.ClassRecord(SavedClass::PlayerData, playerId, playerId);
    b.I32(p.Money);
    w.Reference(positionId);
    w.Reference(rotationId);
    b.F32(p.PlayerSpeed);
    b.Bool(p.TutorialFinished);

    for (std::size_t i = 0; i < std::size(vectors); ++i)
        w.Vector3(*vectors[i], firstVectorId + static_cast<std::int32_t>(i), firstVectorId);
    w.Vector3(p.PlayerPosition, positionId, firstVectorId);

    w.ClassRecord(SavedClass::QuaternionDataType, rotationId, rotationId);
    b.F32(p.PlayerRotation.X);
    b.F32(p.PlayerRotation.Y);
    b.F32(p.PlayerRotation.Z);
    b.F32(p.PlayerRotation.W);

    b.U8(kMessageEnd);
    out.resize(static_cast<std::size_t>(w.position() - out.data()));
}

std::vector<std::uint8_t> WriteGameDataStream(const GameData& gameData) {
    std::vector<std::uint8_t> out;
    WriteGameDataStream(gameData, out);
    return out;
}

}  // namespace Dovra::SaveLoadManager
