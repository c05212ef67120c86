#include "game/persistence/save_stream_records.h"

namespace Dovra::SaveLoadManager::stream {

void RecordReader::ReadHeader() {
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
        Fail(versionAt, "format version " + std::to_string(major) + "." + std::to_string(minor) +
                            ", expected 1.0");
    }
}

void RecordReader::ReadRecords() {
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
bool RecordReader::ReadPrimitive(Frame& frame) {
    const std::uint8_t layoutIndex = frame.order[frame.next];
    const MemberKind kind = frame.layout->members[layoutIndex].kind;
    if ((kind != MemberKind::Single && kind != MemberKind::Int32) || frame.pendingNulls != 0)
        return false;
    const auto at = static_cast<std::uint32_t>(in_.offset());
    slots_[frame.firstSlot + layoutIndex] = {SlotState::Bits, in_.U32("member value"), at};
    ++frame.next;
    return true;
}

void RecordReader::ReadLibrary(std::size_t at) {
    std::int32_t id = in_.I32("library id");
    in_.LengthPrefixed("library name");  // any assembly name will do
    for (std::int32_t known : libraries_) {
        if (known == id) Fail(at, "library id " + std::to_string(id) + " is defined twice");
    }
    if (libraries_.size() == kMaxLibraries)
        Fail(at, "more than " + std::to_string(kMaxLibraries) + " library records");
    libraries_.push_back(id);
}

void RecordReader::CheckLibrary(std::size_t at, std::int32_t id) {
    for (std::int32_t known : libraries_) {
        if (known == id) return;
    }
    Fail(at, "library id " + std::to_string(id) + " names no earlier library record");
}

std::int32_t RecordReader::ObjectId(const char* what) {
    const std::size_t at = in_.offset();
    std::int32_t id = in_.I32(what);
    if (id <= 0) Fail(at, std::string(what) + " " + std::to_string(id) + " is not positive");
    return id;
}

std::uint32_t RecordReader::AddObject(const ParsedObject& object) {
    if (objects_.size() == kMaxObjects)
        Fail(object.offset, "more than " + std::to_string(kMaxObjects) + " objects");
    objects_.push_back(object);
    return static_cast<std::uint32_t>(objects_.size() - 1);
}

/// A ClassWithMembersAndTypes or ClassWithId record whose type byte was read
/// at `at`. `expected` is the class its member demands when it stands
/// inline; null at the top level. Pushes a frame for its member values.
void RecordReader::ReadClassRecord(std::uint8_t type, std::size_t at, const SavedClass* expected) {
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
    AddObject({id, static_cast<std::uint8_t>(metadata.savedClass), static_cast<std::uint32_t>(at),
               firstSlot, 0});

    if (depth_ == kMaxFrames) Fail(at, "objects nested too deep");  // unreachable by layout
    Frame& frame = frames_[depth_++];
    frame.layout = &c;
    frame.firstSlot = firstSlot;
    frame.pendingNulls = 0;
    frame.next = 0;
    frame.count = static_cast<std::uint8_t>(c.members.size());
    std::memcpy(frame.order, metadata.order, sizeof frame.order);
}

std::uint32_t RecordReader::FindMetadata(std::size_t at, std::int32_t metadataId) {
    for (std::size_t i = 0; i < metadata_.size(); ++i) {
        if (metadata_[i].id == metadataId) return static_cast<std::uint32_t>(i);
    }
    Fail(at, "metadata id " + std::to_string(metadataId) + " names no earlier class record");
}

/// Class name, member names and member types of a ClassWithMembersAndTypes
/// record; they must be exactly one of the saved classes.
std::uint32_t RecordReader::ReadMemberList(std::int32_t id) {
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

void RecordReader::ReadMemberNamesAndTypes(const Class& c, Metadata& metadata) {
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
            Fail(typesAt + i, MemberText(c, m) + " has binary type " + std::to_string(binaryType) +
                                  ", expected " + std::to_string(BinaryTypeOf(m.kind)));
        }
    }
}

void RecordReader::ReadAdditionalInfos(const Class& c, const Metadata& metadata) {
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
                Fail(infoAt, MemberText(c, m) + " has primitive type " + std::to_string(primitive) +
                                 ", expected " + std::to_string(PrimitiveTypeOf(m.kind)));
            }
        }
    }
}

std::int32_t RecordReader::ReadStringObject(std::size_t at) {
    std::int32_t id = ObjectId("string id");
    std::string_view text = in_.LengthPrefixed("string");
    AddObject({id, kStringObject, static_cast<std::uint32_t>(at),
               static_cast<std::uint32_t>(in_.offset() - text.size()),
               static_cast<std::uint32_t>(text.size())});
    return id;
}

/// Reads the value of `frame`'s next member. May push a frame for an
/// object written inline, which is read before this frame continues.
void RecordReader::ReadMember(Frame& frame) {
    const Member& m = frame.layout->members[frame.order[frame.next]];
    if (frame.pendingNulls > 0) {
        TakeNullOfRun(frame, m);
        return;
    }
    switch (m.kind) {
        case MemberKind::Boolean:
        case MemberKind::Int32:
        case MemberKind::Single:  // taken by ReadPrimitive unless nulls are pending
            ReadPrimitiveMember(frame, m);
            return;
        case MemberKind::String:
            ReadStringMember(frame, m);
            return;
        case MemberKind::Object:
            ReadObjectMember(frame, m);
            return;
    }
}

Slot RecordReader::SlotHere() const {
    Slot slot{};
    slot.offset = static_cast<std::uint32_t>(in_.offset());
    return slot;
}

void RecordReader::Store(Frame& frame, const Slot& slot) {
    slots_[frame.firstSlot + frame.order[frame.next]] = slot;
    ++frame.next;
}

void RecordReader::TakeNullOfRun(Frame& frame, const Member& m) {
    Slot slot = SlotHere();
    if (m.kind != MemberKind::String)
        Fail(slot.offset,
             "a run of nulls covers " + MemberText(*frame.layout, m) + ", which cannot be null");
    --frame.pendingNulls;
    slot.state = SlotState::Null;
    Store(frame, slot);
}

void RecordReader::ReadPrimitiveMember(Frame& frame, const Member& m) {
    Slot slot = SlotHere();
    slot.state = SlotState::Bits;
    if (m.kind == MemberKind::Boolean) {
        // Any byte but 0 is true, as .NET reads it.
        slot.value = in_.U8("boolean value") != 0 ? 1 : 0;
    } else {
        slot.value = in_.U32("member value");
    }
    Store(frame, slot);
}

void RecordReader::ReadStringMember(Frame& frame, const Member& m) {
    Slot slot = SlotHere();
    const std::size_t at = slot.offset;
    const std::uint8_t type = in_.U8("string member record");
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
            const std::int64_t count =
                type == kObjectNullMultiple256 ? in_.U8("null count") : in_.I32("null count");
            const std::int64_t remaining = frame.count - frame.next;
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
                 RecordText(type) + " cannot stand for the string " + MemberText(*frame.layout, m));
    }
    Store(frame, slot);
}

void RecordReader::ReadObjectMember(Frame& frame, const Member& m) {
    Slot slot = SlotHere();
    const std::size_t at = slot.offset;
    const std::uint8_t type = in_.U8("object member record");
    switch (type) {
        case kMemberReference:
            slot.state = SlotState::Reference;
            slot.value = static_cast<std::uint32_t>(ObjectId("referenced id"));
            Store(frame, slot);
            return;
        case kBinaryLibrary:
            // A library may precede an object written inline; the member's
            // value follows it.
            ReadLibrary(at);
            return;
        case kClassWithMembersAndTypes:
        case kClassWithId: {
            // Count this member as read before the inline object's own
            // members take over.
            const std::uint32_t slotIndex = frame.firstSlot + frame.order[frame.next];
            ++frame.next;
            const std::size_t before = objects_.size();
            ReadClassRecord(type, at, &m.objectClass);
            slot.state = SlotState::Reference;
            slot.value = static_cast<std::uint32_t>(objects_[before].id);
            slots_[slotIndex] = slot;
            return;
        }
        case kObjectNull:
        case kObjectNullMultiple256:
        case kObjectNullMultiple:
            Fail(at, MemberText(*frame.layout, m) + " is null");
        default:
            Fail(at,
                 RecordText(type) + " cannot stand for the object " + MemberText(*frame.layout, m));
    }
}

}  // namespace Dovra::SaveLoadManager::stream
