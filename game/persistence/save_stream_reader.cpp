#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/persistence/save_members.h"
#include "game/persistence/save_stream.h"
#include "game/persistence/save_stream_layout.h"

// A reader for untrusted bytes. It knows only the five saved classes and
// their primitive members; everything else is rejected with the byte offset
// where it was found. Two phases: parsing records into flat tables (an
// explicit stack follows objects written inline, so input depth never turns
// into call depth), then checking every reference by id and building the
// GameData from the root.

namespace Dovra::SaveLoadManager {

SaveFormatError::SaveFormatError(std::size_t offset, const std::string& problem)
    : std::runtime_error("at byte " + std::to_string(offset) + ": " + problem), offset_(offset) {}

SaveFormatError::SaveFormatError(const std::string& message, std::size_t offset)
    : std::runtime_error(message), offset_(offset) {}

namespace {

using namespace layout;

// Limits of what a saved game may contain. A real save has 14 or 15 objects
// and one library; the caps only bound the work a hostile stream can cause.
constexpr std::size_t kMaxObjects = 256;
constexpr std::size_t kMaxLibraries = 16;
// Offsets are kept in 32 bits; nothing valid comes near this.
constexpr std::size_t kMaxInput = std::size_t{1} << 31;

[[noreturn]] void Fail(std::size_t offset, const std::string& problem) {
    throw SaveFormatError(offset, problem);
}

std::string Quoted(std::string_view s) {
    constexpr std::size_t kShown = 40;
    std::string out = "'";
    out.append(s.substr(0, kShown));
    if (s.size() > kShown) out += "...";
    return out + "'";
}

const char* RecordName(std::uint8_t type) {
    switch (type) {
        case kSerializationHeader:
            return "SerializationHeader";
        case kClassWithId:
            return "ClassWithId";
        case kSystemClassWithMembers:
            return "SystemClassWithMembers";
        case kClassWithMembers:
            return "ClassWithMembers";
        case kSystemClassWithMembersAndTypes:
            return "SystemClassWithMembersAndTypes";
        case kClassWithMembersAndTypes:
            return "ClassWithMembersAndTypes";
        case kBinaryObjectString:
            return "BinaryObjectString";
        case kBinaryArray:
            return "BinaryArray";
        case kMemberPrimitiveTyped:
            return "MemberPrimitiveTyped";
        case kMemberReference:
            return "MemberReference";
        case kObjectNull:
            return "ObjectNull";
        case kMessageEnd:
            return "MessageEnd";
        case kBinaryLibrary:
            return "BinaryLibrary";
        case kObjectNullMultiple256:
            return "ObjectNullMultiple256";
        case kObjectNullMultiple:
            return "ObjectNullMultiple";
        case kArraySinglePrimitive:
            return "ArraySinglePrimitive";
        case kArraySingleObject:
            return "ArraySingleObject";
        case kArraySingleString:
            return "ArraySingleString";
        case kMethodCall:
            return "MethodCall";
        case kMethodReturn:
            return "MethodReturn";
        default:
            return "unknown";
    }
}

std::string RecordText(std::uint8_t type) {
    return "record type " + std::to_string(type) + " (" + RecordName(type) + ")";
}

class Cursor {
  public:
    explicit Cursor(std::span<const std::uint8_t> bytes)
        : begin_(bytes.data()),
          at_(bytes.data()),
          end_(bytes.data() + std::min(bytes.size(), kMaxInput)) {}

    std::size_t offset() const { return static_cast<std::size_t>(at_ - begin_); }
    std::size_t left() const { return static_cast<std::size_t>(end_ - at_); }
    const std::uint8_t* begin() const { return begin_; }

    void Need(std::size_t n, const char* what) const {
        if (left() < n) [[unlikely]]
            NotEnough(n, what);
    }
    /// True, and past them, when the next bytes are exactly `expected`.
    bool Skip(std::span<const std::uint8_t> expected) {
        if (left() < expected.size() || std::memcmp(at_, expected.data(), expected.size()) != 0)
            return false;
        at_ += expected.size();
        return true;
    }
    std::uint8_t U8(const char* what) {
        Need(1, what);
        return *at_++;
    }
    std::uint32_t U32(const char* what) {
        Need(4, what);
        std::uint32_t v = std::uint32_t{at_[0]} | std::uint32_t{at_[1]} << 8 |
                          std::uint32_t{at_[2]} << 16 | std::uint32_t{at_[3]} << 24;
        at_ += 4;
        return v;
    }
    std::int32_t I32(const char* what) { return static_cast<std::int32_t>(U32(what)); }

    /// A length-prefixed string: 7-bit variable-length byte count, then the bytes.
    std::string_view LengthPrefixed(const char* what) {
        const std::size_t start = offset();
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b = U8(what);
            if (i == 4 && b > 0x07) Fail(start, std::string(what) + ": malformed length prefix");
            length |= std::uint32_t{b & 0x7Fu} << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        if (length > left()) {
            Fail(start, std::string(what) + " length " + std::to_string(length) +
                            " exceeds remaining input (" + std::to_string(left()) + " bytes)");
        }
        std::string_view s(reinterpret_cast<const char*>(at_), length);
        at_ += length;
        return s;
    }

  private:
    [[noreturn, gnu::cold, gnu::noinline]] void NotEnough(std::size_t n, const char* what) const {
        Fail(offset(), std::string(what) + " needs " + std::to_string(n) + " byte" +
                           (n == 1 ? "" : "s") + ", " + std::to_string(left()) + " left");
    }

    const std::uint8_t* begin_;
    const std::uint8_t* at_;
    const std::uint8_t* end_;
};

/// A list that keeps its first N entries in place, so a normal save parses
/// without touching the heap. Entries are trivial and left uninitialised until
/// written.
template <class T, std::size_t N>
class SmallList {
    static_assert(std::is_trivially_default_constructible_v<T>);

  public:
    SmallList() = default;
    SmallList(const SmallList&) = delete;
    SmallList& operator=(const SmallList&) = delete;

    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }

    void push_back(const T& v) {
        const std::size_t i = Grow(1);  // may move the entries: index only afterwards
        data_[i] = v;
    }

    /// Adds `n` entries to be written by the caller; returns the index of the first.
    std::size_t Grow(std::size_t n) {
        const std::size_t first = size_;
        if (size_ + n > N) {
            if (heap_.empty()) {
                heap_.reserve(2 * N + n);
                heap_.assign(inline_, inline_ + size_);
            }
            heap_.resize(size_ + n);
            data_ = heap_.data();
        }
        size_ += n;
        return first;
    }

  private:
    T inline_[N];
    std::vector<T> heap_;
    T* data_ = inline_;
    std::size_t size_ = 0;
};

enum class SlotState : std::uint8_t { Unset, Bits, Reference, Null };

// One member value as read: raw bits of a primitive, or the id of the object
// a reference names (inline objects and strings are references too, to the id
// they were given).
struct Slot {
    SlotState state;
    std::uint32_t value;
    std::uint32_t offset;  // where the value stands, for messages
};

// A string object has no class; it is told apart by this marker.
constexpr std::uint8_t kStringObject = kSavedClassCount;

struct ParsedObject {
    std::int32_t id;
    std::uint8_t kind;  // a SavedClass, or kStringObject
    std::uint32_t offset;
    std::uint32_t first;   // class: index of its first slot; string: offset of its text
    std::uint32_t length;  // string: byte length of its text
};

// The member list of one class record, kept for the ClassWithId records that
// point back at it. `order[i]` is the layout index of the i-th member in the
// stream (writers may order members differently; BinaryFormatter does not).
struct Metadata {
    std::int32_t id;
    SavedClass savedClass;
    std::uint8_t order[kMaxMembers];
};

// An object whose member values are being read.
struct Frame {
    const Class* layout;
    std::uint32_t firstSlot;
    std::uint32_t pendingNulls;  // members still covered by a run of nulls
    std::uint8_t next;           // stream index of the next member to read
    std::uint8_t count;          // members of this class
    std::uint8_t order[kMaxMembers];
};

// Objects written inline sit inside their referrer's member values. Every
// inline object must be of its member's class, and the classes nest at most
// three deep (GameData > SettingsData > Vector3DataType).
constexpr std::size_t kMaxFrames = 4;

float FloatFromBits(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

class Parser {
  public:
    explicit Parser(std::span<const std::uint8_t> bytes) : in_(bytes) {}

    bool Read(GameData& out) {
        ReadHeader();
        ReadRecords();
        CheckIds();
        CheckReferences();
        if (rootId_ == 0) return false;
        const ParsedObject* root = Find(rootId_);
        if (root == nullptr)
            Fail(kRootIdOffset, "root object " + std::to_string(rootId_) + " is not in the stream");
        if (root->kind != static_cast<std::uint8_t>(SavedClass::GameData))
            Fail(root->offset, "the root object is a " + KindName(root->kind) + ", not a GameData");
        Fill(*root, out);
        return true;
    }

  private:
    static constexpr std::size_t kRootIdOffset = 1;

    static std::string KindName(std::uint8_t kind) {
        if (kind == kStringObject) return "string";
        return std::string(LayoutOf(static_cast<SavedClass>(kind)).name);
    }

    void ReadHeader() {
        std::uint8_t type = in_.U8("serialization header");
        if (type != kSerializationHeader)
            Fail(0, "not a save stream: it starts with " + RecordText(type));
        rootId_ = in_.I32("root id");
        if (rootId_ < 0) Fail(kRootIdOffset, "negative root id " + std::to_string(rootId_));
        in_.I32("header id");
        const std::size_t versionAt = in_.offset();
        std::int32_t major = in_.I32("major version");
        std::int32_t minor = in_.I32("minor version");
        if (major != 1 || minor != 0) {
            Fail(versionAt, "format version " + std::to_string(major) + "." +
                                std::to_string(minor) + ", expected 1.0");
        }
    }

    void ReadRecords() {
        for (;;) {
            if (depth_ == 0) {
                const std::size_t at = in_.offset();
                std::uint8_t type = in_.U8("record type (the stream ends before its message end)");
                switch (type) {
                    case kMessageEnd:
                        return;
                    case kBinaryLibrary:
                        ReadLibrary(at);
                        break;
                    case kClassWithMembersAndTypes:
                    case kClassWithId:
                        ReadClassRecord(type, at, nullptr);
                        break;
                    case kBinaryObjectString:
                        ReadStringObject(at);
                        break;
                    default:
                        Fail(at, RecordText(type) + " is not part of a saved game");
                }
                continue;
            }
            Frame& frame = frames_[depth_ - 1];
            if (frame.next == frame.count) {
                --depth_;
                continue;
            }
            if (!ReadPrimitive(frame)) ReadMember(frame);
        }
    }

    /// The common case kept tight: a 4-byte primitive, not covered by a run of nulls.
    bool ReadPrimitive(Frame& frame) {
        const std::uint8_t layoutIndex = frame.order[frame.next];
        const MemberKind kind = frame.layout->members[layoutIndex].kind;
        if ((kind != MemberKind::Single && kind != MemberKind::Int32) || frame.pendingNulls != 0)
            return false;
        const auto at = static_cast<std::uint32_t>(in_.offset());
        slots_[frame.firstSlot + layoutIndex] = {SlotState::Bits, in_.U32("member value"), at};
        ++frame.next;
        return true;
    }

    void ReadLibrary(std::size_t at) {
        std::int32_t id = in_.I32("library id");
        in_.LengthPrefixed("library name");  // any assembly name will do
        for (std::int32_t known : libraries_) {
            if (known == id) Fail(at, "library id " + std::to_string(id) + " is defined twice");
        }
        if (libraries_.size() == kMaxLibraries)
            Fail(at, "more than " + std::to_string(kMaxLibraries) + " library records");
        libraries_.push_back(id);
    }

    void CheckLibrary(std::size_t at, std::int32_t id) {
        for (std::int32_t known : libraries_) {
            if (known == id) return;
        }
        Fail(at, "library id " + std::to_string(id) + " names no earlier library record");
    }

    std::int32_t ObjectId(const char* what) {
        const std::size_t at = in_.offset();
        std::int32_t id = in_.I32(what);
        if (id <= 0) Fail(at, std::string(what) + " " + std::to_string(id) + " is not positive");
        return id;
    }

    std::uint32_t AddObject(const ParsedObject& object) {
        if (objects_.size() == kMaxObjects)
            Fail(object.offset, "more than " + std::to_string(kMaxObjects) + " objects");
        objects_.push_back(object);
        return static_cast<std::uint32_t>(objects_.size() - 1);
    }

    /// A ClassWithMembersAndTypes or ClassWithId record whose type byte was read
    /// at `at`. `expected` is the class its member demands when it stands
    /// inline; null at the top level. Pushes a frame for its member values.
    void ReadClassRecord(std::uint8_t type, std::size_t at, const SavedClass* expected) {
        const std::int32_t id = ObjectId("object id");
        std::uint32_t metadataIndex;
        if (type == kClassWithMembersAndTypes) {
            metadataIndex = ReadMemberList(id);
        } else {
            const std::size_t metaAt = in_.offset();
            std::int32_t metadataId = in_.I32("metadata id");
            metadataIndex = FindMetadata(metaAt, metadataId);
        }
        const Metadata& metadata = metadata_[metadataIndex];
        if (expected != nullptr && metadata.savedClass != *expected) {
            Fail(at, "an inline " + KindName(static_cast<std::uint8_t>(metadata.savedClass)) +
                         " stands where a " + KindName(static_cast<std::uint8_t>(*expected)) +
                         " is expected");
        }
        const Class& c = LayoutOf(metadata.savedClass);
        const auto firstSlot = static_cast<std::uint32_t>(slots_.Grow(c.members.size()));
        AddObject({id, static_cast<std::uint8_t>(metadata.savedClass),
                   static_cast<std::uint32_t>(at), firstSlot, 0});

        if (depth_ == kMaxFrames) Fail(at, "objects nested too deep");  // unreachable by layout
        Frame& frame = frames_[depth_++];
        frame.layout = &c;
        frame.firstSlot = firstSlot;
        frame.pendingNulls = 0;
        frame.next = 0;
        frame.count = static_cast<std::uint8_t>(c.members.size());
        std::memcpy(frame.order, metadata.order, sizeof frame.order);
    }

    std::uint32_t FindMetadata(std::size_t at, std::int32_t metadataId) {
        for (std::size_t i = 0; i < metadata_.size(); ++i) {
            if (metadata_[i].id == metadataId) return static_cast<std::uint32_t>(i);
        }
        Fail(at, "metadata id " + std::to_string(metadataId) + " names no earlier class record");
    }

    /// Class name, member names and member types of a ClassWithMembersAndTypes
    /// record; they must be exactly one of the saved classes.
    std::uint32_t ReadMemberList(std::int32_t id) {
        const std::size_t nameAt = in_.offset();
        std::string_view name = in_.LengthPrefixed("class name");
        int found = -1;
        for (int i = 0; i < kSavedClassCount && found < 0; ++i) {
            if (LayoutOf(static_cast<SavedClass>(i)).name == name) found = i;
        }
        if (found < 0) Fail(nameAt, "unknown class " + Quoted(name));
        Metadata metadata{};
        metadata.id = id;
        metadata.savedClass = static_cast<SavedClass>(found);
        const Class& c = LayoutOf(metadata.savedClass);

        // A member list that matches ours byte for byte skips the name-by-name checks.
        if (in_.Skip(MemberListOf(metadata.savedClass))) {
            for (std::size_t i = 0; i < c.members.size(); ++i)
                metadata.order[i] = static_cast<std::uint8_t>(i);
        } else {
            ReadMemberNamesAndTypes(c, metadata);
        }
        ReadAdditionalInfos(c, metadata);
        const std::size_t libraryAt = in_.offset();
        CheckLibrary(libraryAt, in_.I32("library id"));

        if (metadata_.size() == kMaxObjects)
            Fail(nameAt, "more than " + std::to_string(kMaxObjects) + " class records");
        metadata_.push_back(metadata);
        return static_cast<std::uint32_t>(metadata_.size() - 1);
    }

    void ReadMemberNamesAndTypes(const Class& c, Metadata& metadata) {
        const std::size_t countAt = in_.offset();
        std::int32_t count = in_.I32("member count");
        if (count < 0) Fail(countAt, "negative member count " + std::to_string(count));
        if (static_cast<std::size_t>(count) > in_.left()) {
            Fail(countAt, "member count " + std::to_string(count) + " exceeds remaining input (" +
                              std::to_string(in_.left()) + " bytes)");
        }
        if (static_cast<std::size_t>(count) != c.members.size()) {
            Fail(countAt, std::string(c.name) + " with " + std::to_string(count) +
                              " members, expected " + std::to_string(c.members.size()));
        }

        bool seen[kMaxMembers] = {};
        for (std::size_t i = 0; i < c.members.size(); ++i) {
            const std::size_t memberAt = in_.offset();
            std::string_view member = in_.LengthPrefixed("member name");
            std::size_t index = i;  // writers keep declaration order; look further only if not
            if (c.members[i].name != member) {
                index = c.members.size();
                for (std::size_t j = 0; j < c.members.size(); ++j) {
                    if (c.members[j].name == member) index = j;
                }
            }
            if (index == c.members.size())
                Fail(memberAt, std::string(c.name) + " has no member " + Quoted(member));
            if (seen[index]) Fail(memberAt, "member " + Quoted(member) + " appears twice");
            seen[index] = true;
            metadata.order[i] = static_cast<std::uint8_t>(index);
        }

        const std::size_t typesAt = in_.offset();
        in_.Need(c.members.size(), "member types");
        for (std::size_t i = 0; i < c.members.size(); ++i) {
            const Member& m = c.members[metadata.order[i]];
            std::uint8_t binaryType = in_.U8("member type");
            if (binaryType != BinaryTypeOf(m.kind)) {
                Fail(typesAt + i, MemberText(c, m) + " has binary type " +
                                      std::to_string(binaryType) + ", expected " +
                                      std::to_string(BinaryTypeOf(m.kind)));
            }
        }
    }

    void ReadAdditionalInfos(const Class& c, const Metadata& metadata) {
        for (std::size_t i = 0; i < c.members.size(); ++i) {
            const Member& m = c.members[metadata.order[i]];
            if (m.kind == MemberKind::String) continue;
            const std::size_t infoAt = in_.offset();
            if (m.kind == MemberKind::Object) {
                std::string_view typeName = in_.LengthPrefixed("member class name");
                std::string_view expected = LayoutOf(m.objectClass).name;
                if (typeName != expected) {
                    Fail(infoAt, MemberText(c, m) + " is declared as " + Quoted(typeName) +
                                     ", expected '" + std::string(expected) + "'");
                }
                const std::size_t libraryAt = in_.offset();
                CheckLibrary(libraryAt, in_.I32("member library id"));
            } else {
                std::uint8_t primitive = in_.U8("member primitive type");
                if (primitive != PrimitiveTypeOf(m.kind)) {
                    Fail(infoAt, MemberText(c, m) + " has primitive type " +
                                     std::to_string(primitive) + ", expected " +
                                     std::to_string(PrimitiveTypeOf(m.kind)));
                }
            }
        }
    }

    std::int32_t ReadStringObject(std::size_t at) {
        std::int32_t id = ObjectId("string id");
        std::string_view text = in_.LengthPrefixed("string");
        AddObject({id, kStringObject, static_cast<std::uint32_t>(at),
                   static_cast<std::uint32_t>(in_.offset() - text.size()),
                   static_cast<std::uint32_t>(text.size())});
        return id;
    }

    static std::string MemberText(const Class& c, const Member& m) {
        return std::string(c.name) + "." + std::string(m.name);
    }

    /// Reads the value of `frame`'s next member. May push a frame for an
    /// object written inline, which is read before this frame continues.
    void ReadMember(Frame& frame) {
        const Class& c = *frame.layout;
        const std::uint8_t layoutIndex = frame.order[frame.next];
        const Member& m = c.members[layoutIndex];
        const std::size_t at = in_.offset();
        const std::uint32_t slotIndex = frame.firstSlot + layoutIndex;
        Slot slot{};
        slot.offset = static_cast<std::uint32_t>(at);

        if (frame.pendingNulls > 0) {
            if (m.kind != MemberKind::String)
                Fail(at, "a run of nulls covers " + MemberText(c, m) + ", which cannot be null");
            --frame.pendingNulls;
            slot.state = SlotState::Null;
            slots_[slotIndex] = slot;
            ++frame.next;
            return;
        }

        switch (m.kind) {
            case MemberKind::Boolean: {
                // Any byte but 0 is true, as .NET reads it.
                const std::uint8_t b = in_.U8("boolean value");
                slot.state = SlotState::Bits;
                slot.value = b != 0 ? 1 : 0;
                break;
            }
            case MemberKind::Int32:
            case MemberKind::Single:  // taken by ReadPrimitive unless nulls are pending
                slot.state = SlotState::Bits;
                slot.value = in_.U32("member value");
                break;
            case MemberKind::String: {
                std::uint8_t type = in_.U8("string member record");
                switch (type) {
                    case kBinaryObjectString:
                        slot.state = SlotState::Reference;
                        slot.value = static_cast<std::uint32_t>(ReadStringObject(at));
                        break;
                    case kMemberReference:
                        slot.state = SlotState::Reference;
                        slot.value = static_cast<std::uint32_t>(ObjectId("referenced id"));
                        break;
                    case kObjectNull:
                        slot.state = SlotState::Null;
                        break;
                    case kObjectNullMultiple256:
                    case kObjectNullMultiple: {
                        std::int64_t count = type == kObjectNullMultiple256 ? in_.U8("null count")
                                                                            : in_.I32("null count");
                        std::int64_t remaining = frame.count - frame.next;
                        if (count < 1 || count > remaining) {
                            Fail(at, "null count " + std::to_string(count) + " for " +
                                         std::to_string(remaining) + " remaining members");
                        }
                        frame.pendingNulls = static_cast<std::uint32_t>(count - 1);
                        slot.state = SlotState::Null;
                        break;
                    }
                    default:
                        Fail(at,
                             RecordText(type) + " cannot stand for the string " + MemberText(c, m));
                }
                break;
            }
            case MemberKind::Object: {
                std::uint8_t type = in_.U8("object member record");
                switch (type) {
                    case kMemberReference:
                        slot.state = SlotState::Reference;
                        slot.value = static_cast<std::uint32_t>(ObjectId("referenced id"));
                        break;
                    case kBinaryLibrary:
                        // A library may precede an object written inline; the
                        // member's value follows it.
                        ReadLibrary(at);
                        return;
                    case kClassWithMembersAndTypes:
                    case kClassWithId: {
                        // Count this member as read before the inline object's
                        // own members take over.
                        ++frame.next;
                        std::size_t before = objects_.size();
                        ReadClassRecord(type, at, &m.objectClass);
                        slot.state = SlotState::Reference;
                        slot.value = static_cast<std::uint32_t>(objects_[before].id);
                        slots_[slotIndex] = slot;
                        return;
                    }
                    case kObjectNull:
                    case kObjectNullMultiple256:
                    case kObjectNullMultiple:
                        Fail(at, MemberText(c, m) + " is null");
                    default:
                        Fail(at,
                             RecordText(type) + " cannot stand for the object " + MemberText(c, m));
                }
                break;
            }
        }
        slots_[slotIndex] = slot;
        ++frame.next;
    }

    // Ids are unique across class objects and strings.
    void CheckIds() {
        for (std::uint32_t i = 0; i < objects_.size(); ++i) {
            const std::int32_t id = objects_[i].id;
            if (id < kSmallIds) {
                const std::uint16_t before = smallIds_[id];
                if (before != 0) DuplicateId(objects_[before - 1u], objects_[i]);
                smallIds_[id] = static_cast<std::uint16_t>(i + 1);
            } else {
                largeIds_.push_back({id, i});
            }
        }
        std::sort(largeIds_.begin(), largeIds_.end(), [](const IdEntry& a, const IdEntry& b) {
            return a.id != b.id ? a.id < b.id : a.object < b.object;
        });
        for (std::size_t i = 1; i < largeIds_.size(); ++i) {
            if (largeIds_[i].id == largeIds_[i - 1].id)
                DuplicateId(objects_[largeIds_[i - 1].object], objects_[largeIds_[i].object]);
        }
    }

    [[noreturn]] static void DuplicateId(const ParsedObject& first, const ParsedObject& again) {
        Fail(again.offset, "object id " + std::to_string(again.id) +
                               " is already used by the object at byte " +
                               std::to_string(first.offset));
    }

    /// The object with `id` (positive), or null. Valid after CheckIds.
    const ParsedObject* Find(std::int32_t id) const {
        if (id < kSmallIds) {
            const std::uint16_t entry = smallIds_[id];
            return entry == 0 ? nullptr : &objects_[entry - 1u];
        }
        std::size_t lo = 0;
        std::size_t hi = largeIds_.size();
        while (lo < hi) {
            std::size_t mid = (lo + hi) / 2;
            if (largeIds_[mid].id < id) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        if (lo < largeIds_.size() && largeIds_[lo].id == id) return &objects_[largeIds_[lo].object];
        return nullptr;
    }

    // Every reference of every object (reachable from the root or not) must
    // name an object of the member's class. Since a class member accepts only
    // its own class and the classes nest strictly, no cycle can pass.
    void CheckReferences() {
        for (std::size_t o = 0; o < objects_.size(); ++o) {
            const ParsedObject& object = objects_[o];
            if (object.kind == kStringObject) continue;
            const Class& c = LayoutOf(static_cast<SavedClass>(object.kind));
            for (std::size_t i = 0; i < c.members.size(); ++i) {
                const Slot& slot = slots_[object.first + i];
                if (slot.state != SlotState::Reference) continue;
                const Member& m = c.members[i];
                const auto id = static_cast<std::int32_t>(slot.value);
                const ParsedObject* target = Find(id);
                if (target == nullptr) {
                    Fail(slot.offset, MemberText(c, m) + " refers to object " + std::to_string(id) +
                                          ", which the stream lacks");
                }
                std::uint8_t wanted = m.kind == MemberKind::String
                                          ? kStringObject
                                          : static_cast<std::uint8_t>(m.objectClass);
                if (target->kind != wanted) {
                    Fail(slot.offset, MemberText(c, m) + " refers to object " + std::to_string(id) +
                                          ", a " + KindName(target->kind) + ", expected a " +
                                          KindName(wanted));
                }
                if (wanted == kStringObject) CheckLevelOrderBounds(*target);
            }
        }
    }

    // The one string of a save is its RemoteLevelOrder. No game writes one
    // past these bounds; a longer one is not a save of ours.
    void CheckLevelOrderBounds(const ParsedObject& text) const {
        const std::string_view order(reinterpret_cast<const char*>(in_.begin()) + text.first,
                                     text.length);
        const auto names =
            static_cast<std::size_t>(std::count(order.begin(), order.end(), '/')) + 1;
        if (order.size() > kMaxRemoteLevelOrderBytes || names > kMaxRemoteLevelOrderNames)
            Fail(text.offset, "RemoteLevelOrder of " + std::to_string(order.size()) +
                                  " bytes and " + std::to_string(names) +
                                  " names is past the bounds (" +
                                  std::to_string(kMaxRemoteLevelOrderBytes) + " bytes, " +
                                  std::to_string(kMaxRemoteLevelOrderNames) + " names)");
    }

    // Building trusts the checks above: every reference resolves to its class.
    const Slot& SlotOf(const ParsedObject& object, std::size_t member) const {
        return slots_[object.first + member];
    }
    float F(const ParsedObject& object, std::size_t member) const {
        return FloatFromBits(SlotOf(object, member).value);
    }
    bool B(const ParsedObject& object, std::size_t member) const {
        return SlotOf(object, member).value != 0;
    }
    std::int32_t I(const ParsedObject& object, std::size_t member) const {
        return static_cast<std::int32_t>(SlotOf(object, member).value);
    }
    const ParsedObject& Target(const ParsedObject& object, std::size_t member) const {
        return *Find(static_cast<std::int32_t>(SlotOf(object, member).value));
    }

    /// Fills `out` from `object` by walking the member tables.
    template <class Owner>
    void Fill(const ParsedObject& object, Owner& out) const {
        members::ForEachMember(out, [&](std::size_t i, std::string_view, auto& value) {
            using T = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<T, bool>) {
                value = B(object, i);
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                value = I(object, i);
            } else if constexpr (std::is_same_v<T, float>) {
                value = F(object, i);
            } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
                if (SlotOf(object, i).state == SlotState::Null) {
                    value.reset();
                    return;
                }
                const ParsedObject& text = Target(object, i);
                const char* chars = reinterpret_cast<const char*>(in_.begin()) + text.first;
                // Kept byte for byte: rejecting odd UTF-8 here would throw away a whole save.
                if (value) {
                    value->assign(chars, text.length);
                } else {
                    value.emplace(chars, text.length);
                }
            } else {
                Fill(Target(object, i), value);
            }
        });
    }

    struct IdEntry {
        std::int32_t id;
        std::uint32_t object;
    };

    Cursor in_;
    std::int32_t rootId_ = 0;
    SmallList<std::int32_t, 2> libraries_;
    SmallList<ParsedObject, 16> objects_;
    SmallList<Metadata, 8> metadata_;
    SmallList<Slot, 72> slots_;
    // Ids as writers hand them out are small and dense: a direct table for
    // those, a sorted list for the rest.
    static constexpr std::int32_t kSmallIds = 64;
    std::uint16_t smallIds_[kSmallIds] = {};
    SmallList<IdEntry, 4> largeIds_;
    Frame frames_[kMaxFrames];
    std::size_t depth_ = 0;
};

}  // namespace

bool ReadGameDataStream(std::span<const std::uint8_t> bytes, GameData& out) {
    // Every check runs before `out` is touched, so a failure leaves it as it was.
    Parser parser(bytes);
    return parser.Read(out);
}

std::shared_ptr<GameData> ReadGameDataStream(std::span<const std::uint8_t> bytes) {
    auto gameData =
        std::make_shared<GameData>(0.0f, 0.0f, Vector3DataType{}, Vector3DataType{}, 0.0f,
                                   Vector3DataType{}, Vector3DataType{}, 0.0f, 0.0f);
    if (!ReadGameDataStream(bytes, *gameData)) return nullptr;
    return gameData;
}

}  // namespace Dovra::SaveLoadManager
