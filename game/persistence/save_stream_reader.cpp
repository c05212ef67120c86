#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/persistence/save_members.h"
#include "game/persistence/save_stream_records.h"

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

using namespace stream;

/// The second phase: every id and reference checked, then the GameData built
/// from the root by walking the member tables.
class GraphBuilder {
  public:
    explicit GraphBuilder(const RecordReader& records)
        : records_(records), objects_(records.objects()), slots_(records.slots()) {}

    /// What the graph was read without; empty when nothing.
    const std::string& note() const { return note_; }

    bool Build(GameData& out) {
        CheckIds();
        CheckReferences();
        const std::int32_t rootId = records_.rootId();
        if (rootId == 0) return false;
        const ParsedObject* root = Find(rootId);
        if (root == nullptr)
            Fail(RecordReader::kRootIdOffset,
                 "root object " + std::to_string(rootId) + " is not in the stream");
        if (root->kind != static_cast<std::uint8_t>(SavedClass::GameData))
            Fail(root->offset, "the root object is a " + KindName(root->kind) + ", not a GameData");
        Fill(*root, out);
        return true;
    }

  private:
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
            }
        }
    }

    // The one string of a save is its RemoteLevelOrder. No game writes one
    // past these bounds, but only the order is at fault in a save that holds
    // one: the save reads without it, and the note says why.
    bool LevelOrderWithinBounds(const ParsedObject& text) {
        const std::string_view order(reinterpret_cast<const char*>(records_.begin()) + text.first,
                                     text.length);
        const auto names =
            static_cast<std::size_t>(std::count(order.begin(), order.end(), '/')) + 1;
        if (order.size() <= kMaxRemoteLevelOrderBytes && names <= kMaxRemoteLevelOrderNames)
            return true;
        note_ = "RemoteLevelOrder of " + std::to_string(order.size()) + " bytes and " +
                std::to_string(names) + " names is past the bounds (" +
                std::to_string(kMaxRemoteLevelOrderBytes) + " bytes, " +
                std::to_string(kMaxRemoteLevelOrderNames) + " names); read without it";
        return false;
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

    template <class Owner>
    void Fill(const ParsedObject& object, Owner& out) {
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
                if (!LevelOrderWithinBounds(text)) {
                    value.reset();
                    return;
                }
                const char* chars = reinterpret_cast<const char*>(records_.begin()) + text.first;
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

    const RecordReader& records_;
    const SmallList<ParsedObject, 16>& objects_;
    const SmallList<Slot, 72>& slots_;
    // Ids as writers hand them out are small and dense: a direct table for
    // those, a sorted list for the rest.
    static constexpr std::int32_t kSmallIds = 64;
    std::uint16_t smallIds_[kSmallIds] = {};
    SmallList<IdEntry, 4> largeIds_;
    std::string note_;
};

}  // namespace

bool ReadGameDataStream(std::span<const std::uint8_t> bytes, GameData& out, std::string* note) {
    // Every check runs before `out` is touched, so a failure leaves it as it was.
    RecordReader records(bytes);
    records.Read();
    GraphBuilder graph(records);
    const bool present = graph.Build(out);
    if (note) *note = graph.note();
    return present;
}

std::shared_ptr<GameData> ReadGameDataStream(std::span<const std::uint8_t> bytes,
                                             std::string* note) {
    auto gameData =
        std::make_shared<GameData>(0.0f, 0.0f, Vector3DataType{}, Vector3DataType{}, 0.0f,
                                   Vector3DataType{}, Vector3DataType{}, 0.0f, 0.0f);
    if (!ReadGameDataStream(bytes, *gameData, note)) return nullptr;
    return gameData;
}

}  // namespace Dovra::SaveLoadManager
