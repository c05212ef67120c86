#include <array>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "game/persistence/save_members.h"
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

    ByteWriter& bytes() { return w_; }

  private:
    ByteWriter w_;
    const Tails& tails_;
};

template <class T>
constexpr SavedClass ClassOf() {
    if constexpr (std::is_same_v<T, GameData>) return SavedClass::GameData;
    if constexpr (std::is_same_v<T, SettingsData>) return SavedClass::SettingsData;
    if constexpr (std::is_same_v<T, PlayerData>) return SavedClass::PlayerData;
    if constexpr (std::is_same_v<T, Vector3DataType>) return SavedClass::Vector3DataType;
    if constexpr (std::is_same_v<T, QuaternionDataType>) return SavedClass::QuaternionDataType;
}

/// Writes the graph by walking the member tables, in BinaryFormatter's order:
/// ids go out in the order objects are first met (root, library, then each
/// object's referenced objects and strings in member order), and objects are
/// written in the order their ids were given. The first object of a class
/// carries the member list; later ones point at it.
class GraphWriter {
  public:
    explicit GraphWriter(StreamWriter& w) : w_(w), b_(w.bytes()) {}

    void Write(const GameData& root) {
        Queue({SavedClass::GameData, &root, kRootId});
        for (std::size_t next = 0; next < queued_; ++next) {
            const Pending p = pending_[next];
            std::int32_t& first = firstOfClass_[static_cast<std::size_t>(p.savedClass)];
            if (first == 0) first = p.id;
            w_.ClassRecord(p.savedClass, p.id, first);
            switch (p.savedClass) {
                case SavedClass::GameData:
                    Members(*static_cast<const GameData*>(p.object));
                    break;
                case SavedClass::SettingsData:
                    Members(*static_cast<const SettingsData*>(p.object));
                    break;
                case SavedClass::PlayerData:
                    Members(*static_cast<const PlayerData*>(p.object));
                    break;
                case SavedClass::Vector3DataType:
                    Members(*static_cast<const Vector3DataType*>(p.object));
                    break;
                case SavedClass::QuaternionDataType:
                    Members(*static_cast<const QuaternionDataType*>(p.object));
                    break;
            }
        }
        b_.U8(kMessageEnd);
    }

  private:
    struct Pending {
        SavedClass savedClass;
        const void* object;
        std::int32_t id;
    };
    /// A saved graph has 13 objects, whatever its values.
    static constexpr std::size_t kObjects = 13;

    void Queue(const Pending& p) {
        if (queued_ == kObjects)
            throw std::logic_error("the saved graph has more objects than its layout");
        pending_[queued_++] = p;
    }

    template <class Owner>
    void Members(const Owner& owner) {
        members::ForEachMember(owner, [&](std::size_t, std::string_view, const auto& value) {
            using T = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<T, bool>) {
                b_.Bool(value);
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                b_.I32(value);
            } else if constexpr (std::is_same_v<T, float>) {
                b_.F32(value);
            } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
                if (value) {
                    // Strings are written in place, but take an id from the same counter.
                    b_.U8(kBinaryObjectString);
                    b_.I32(nextId_++);
                    b_.LengthPrefixed(*value);
                } else {
                    b_.U8(kObjectNull);
                }
            } else {
                const std::int32_t id = nextId_++;
                w_.Reference(id);
                Queue({ClassOf<T>(), &value, id});
            }
        });
    }

    StreamWriter& w_;
    ByteWriter& b_;
    std::array<Pending, kObjects> pending_{};
    std::size_t queued_ = 0;
    std::array<std::int32_t, kSavedClassCount> firstOfClass_{};
    std::int32_t nextId_ = kLibraryId + 1;
};

}  // namespace

void WriteGameDataStream(const GameData& gameData, std::vector<std::uint8_t>& out) {
    const SettingsData& s = gameData.Settings;
    if (s.RemoteLevelOrder && s.RemoteLevelOrder->size() > 0x7FFFFFFFu)
        throw std::length_error("RemoteLevelOrder is too long for a save stream");

    const Tails& tails = AllTails();
    std::size_t bound = tails.boundWithoutString;
    if (s.RemoteLevelOrder) bound += s.RemoteLevelOrder->size();
    out.resize(bound);
    StreamWriter w(out.data(), tails);
    w.Header();
    GraphWriter(w).Write(gameData);
    out.resize(static_cast<std::size_t>(w.position() - out.data()));
}

std::vector<std::uint8_t> WriteGameDataStream(const GameData& gameData) {
    std::vector<std::uint8_t> out;
    WriteGameDataStream(gameData, out);
    return out;
}

}  // namespace Dovra::SaveLoadManager
