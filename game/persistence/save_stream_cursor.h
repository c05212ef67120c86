#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/log_text.h"
#include "game/persistence/save_stream.h"
#include "game/persistence/save_stream_layout.h"

// What both phases of the save stream reader share: the bounded cursor over
// untrusted bytes, small in-place lists, and the flat tables the records are
// parsed into. Internal to the save stream code.

namespace Dovra::SaveLoadManager::stream {

using namespace layout;

// Limits of what a saved game may contain. A real save has 14 or 15 objects
// and one library; the caps only bound the work a hostile stream can cause.
constexpr std::size_t kMaxObjects = 256;
constexpr std::size_t kMaxLibraries = 16;
// Offsets are kept in 32 bits; nothing valid comes near this.
constexpr std::size_t kMaxInput = std::size_t{1} << 31;

[[noreturn]] inline void Fail(std::size_t offset, const std::string& problem) {
    throw SaveFormatError(offset, problem);
}

/// A name from the stream as a message quotes it: escaped (it ends up in a
/// log line) and cut short.
inline std::string Quoted(std::string_view s) {
    constexpr std::size_t kShown = 40;
    return "'" + engine::LogSafe(s, kShown) + "'";
}

inline const char* RecordName(std::uint8_t type) {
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

inline std::string RecordText(std::uint8_t type) {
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

inline float FloatFromBits(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

inline std::string KindName(std::uint8_t kind) {
    if (kind == kStringObject) return "string";
    return std::string(LayoutOf(static_cast<SavedClass>(kind)).name);
}

inline std::string MemberText(const Class& c, const Member& m) {
    return std::string(c.name) + "." + std::string(m.name);
}

}  // namespace Dovra::SaveLoadManager::stream
