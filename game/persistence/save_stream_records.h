#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "game/persistence/save_stream_cursor.h"

namespace Dovra::SaveLoadManager::stream {

/// The first phase of reading: the records of a stream parsed into flat
/// tables (an explicit stack follows objects written inline, so input depth
/// never turns into call depth). Every record is checked against the saved
/// classes as it is read; references are checked by the second phase.
class RecordReader {
  public:
    explicit RecordReader(std::span<const std::uint8_t> bytes) : in_(bytes) {}

    /// Reads the header and every record up to the message end.
    void Read() {
        ReadHeader();
        ReadRecords();
    }

    static constexpr std::size_t kRootIdOffset = 1;
    std::int32_t rootId() const { return rootId_; }
    const std::uint8_t* begin() const { return in_.begin(); }
    const SmallList<ParsedObject, 16>& objects() const { return objects_; }
    const SmallList<Slot, 72>& slots() const { return slots_; }

  private:
    void ReadHeader();
    void ReadRecords();
    /// The common case kept tight: a 4-byte primitive, not covered by a run of nulls.
    bool ReadPrimitive(Frame& frame);
    void ReadLibrary(std::size_t at);
    void CheckLibrary(std::size_t at, std::int32_t id);
    std::int32_t ObjectId(const char* what);
    std::uint32_t AddObject(const ParsedObject& object);
    /// A ClassWithMembersAndTypes or ClassWithId record whose type byte was read
    /// at `at`. `expected` is the class its member demands when it stands
    /// inline; null at the top level. Pushes a frame for its member values.
    void ReadClassRecord(std::uint8_t type, std::size_t at, const SavedClass* expected);
    std::uint32_t FindMetadata(std::size_t at, std::int32_t metadataId);
    /// Class name, member names and member types of a ClassWithMembersAndTypes
    /// record; they must be exactly one of the saved classes.
    std::uint32_t ReadMemberList(std::int32_t id);
    void ReadMemberNamesAndTypes(const Class& c, Metadata& metadata);
    void ReadAdditionalInfos(const Class& c, const Metadata& metadata);
    std::int32_t ReadStringObject(std::size_t at);
    /// Reads the value of `frame`'s next member. May push a frame for an
    /// object written inline, which is read before this frame continues.
    void ReadMember(Frame& frame);
    // ReadMember's cases, each storing the member's slot and moving the frame on.
    void TakeNullOfRun(Frame& frame, const Member& m);
    void ReadPrimitiveMember(Frame& frame, const Member& m);
    void ReadStringMember(Frame& frame, const Member& m);
    void ReadObjectMember(Frame& frame, const Member& m);
    /// An empty slot at the reading position.
    Slot SlotHere() const;
    void Store(Frame& frame, const Slot& slot);

    Cursor in_;
    std::int32_t rootId_ = 0;
    SmallList<std::int32_t, 2> libraries_;
    SmallList<ParsedObject, 16> objects_;
    SmallList<Metadata, 8> metadata_;
    SmallList<Slot, 72> slots_;
    Frame frames_[kMaxFrames];
    std::size_t depth_ = 0;
};

}  // namespace Dovra::SaveLoadManager::stream
