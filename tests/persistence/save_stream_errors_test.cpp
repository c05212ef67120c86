#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "game/persistence/save_stream.h"
#include "save_test_support.h"

namespace {

using namespace Dovra::SaveLoadManager;
using save_test::Bytes;
using save_test::Find;
using save_test::FromHex;
using save_test::ReplaceOnce;

constexpr std::size_t kAnyOffset = std::string::npos;

struct BadCase {
    std::string name;
    Bytes bytes;
    std::string message;  // a fragment of what()
    std::size_t offset = kAnyOffset;
};

Bytes Plain() {
    return WriteGameDataStream(save_test::DistinctGameData());
}

Bytes WithOrder() {
    GameData g = save_test::DistinctGameData();
    g.Settings.RemoteLevelOrder = "3/1/2";
    return WriteGameDataStream(g);
}

Bytes Patch(const Bytes& base, const char* from, const char* to) {
    return ReplaceOnce(base, FromHex(from), FromHex(to));
}

std::size_t At(const Bytes& base, const char* hex, std::size_t plus = 0) {
    return Find(base, FromHex(hex)) + plus;
}

// A stream of `count` vectors after the header and library, nothing referring to them.
Bytes ManyVectors(int count) {
    Bytes b = Plain();
    const std::size_t gameDataAt = Find(b, FromHex("05 01000000"));
    const std::size_t vectorAt = Find(b, FromHex("05 05000000 0f"));
    const std::size_t firstWithId = Find(b, FromHex("01 06000000 05000000"));
    Bytes out(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(gameDataAt));
    out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(vectorAt),
               b.begin() + static_cast<std::ptrdiff_t>(firstWithId));
    for (int id = 6; id < 6 + count; ++id) {
        out.insert(out.end(), {0x01, static_cast<std::uint8_t>(id),
                               static_cast<std::uint8_t>(id >> 8), 0, 0, 0x05, 0, 0, 0});
        out.insert(out.end(), 12, 0);
    }
    out.push_back(0x0b);
    return out;
}

// The first vector's full class record (with its values), renumbered as object 99.
Bytes InlineVector(const Bytes& plain) {
    const std::size_t from = Find(plain, FromHex("05 05000000 0f"));
    const std::size_t to = Find(plain, FromHex("01 06000000 05000000"));
    Bytes record(plain.begin() + static_cast<std::ptrdiff_t>(from),
                 plain.begin() + static_cast<std::ptrdiff_t>(to));
    record[1] = 99;
    return record;
}

std::vector<BadCase> BadCases() {
    const Bytes plain = Plain();
    const Bytes order = WithOrder();
    std::vector<BadCase> cases = {
        {"empty", {}, "at byte 0: serialization header needs 1 byte, 0 left", 0},
        {"not a header", Patch(plain, "00 01000000 ffffffff", "05 01000000 ffffffff"),
         "not a save stream", 0},
        {"version 2.0", Patch(plain, "ffffffff 01000000", "ffffffff 02000000"),
         "format version 2.0, expected 1.0", 9},
        {"negative root id", Patch(plain, "00 01000000 ffffffff", "00 feffffff ffffffff"),
         "negative root id -2", 1},
        {"root missing", Patch(plain, "00 01000000 ffffffff", "00 32000000 ffffffff"),
         "root object 50 is not in the stream", 1},
        {"root of another class", Patch(plain, "00 01000000 ffffffff", "00 03000000 ffffffff"),
         "the root object is a SettingsData, not a GameData", At(plain, "05 03000000")},

        // Counts and lengths are checked against what is left before anything is reserved.
        {"huge member count", Patch(plain, "4461746103000000", "4461746100093d00"),
         "member count 4000000 exceeds remaining input", 100},
        {"negative member count", Patch(plain, "4461746103000000", "44617461ffffffff"),
         "negative member count -1", 100},
        {"member count of another class", Patch(plain, "4461746103000000", "4461746102000000"),
         "GameData with 2 members, expected 3", 100},
        {"huge string length", Patch(plain, "02000000 3f 5175697a", "02000000 ffffffff07 5175697a"),
         "library name length 2147483647 exceeds remaining input", 22},
        {"six-byte length", Patch(plain, "02000000 3f 5175697a", "02000000 ffffffff7f 5175697a"),
         "malformed length prefix", 22},

        // Only the five saved classes, exactly as declared.
        {"unknown class", Patch(plain, "08 47616d6544617461 03", "08 47616d6544617462 03"),
         "unknown class 'GameDatb'", 91},
        {"unknown member", Patch(plain, "4c6576656c4e756d626572", "4c6576656c4e756d626573"),
         "GameData has no member 'LevelNumbes'"},
        {"member twice", Patch(plain, "01 58 01 59 01 5a 00", "01 58 01 58 01 5a 00"),
         "member 'X' appears twice"},
        {"member of another binary type", Patch(plain, "6572 040400", "6572 040401"),
         "GameData.LevelNumber has binary type 1, expected 0"},
        {"member of another primitive type",
         Patch(plain, "02000000 08 02000000 09", "02000000 0b 02000000 09"),
         "GameData.LevelNumber has primitive type 11, expected 8"},
        {"member declared as another class",
         Patch(plain, "0c 53657474696e677344617461 02000000",
               "0c 53657474696e677344617462 02000000"),
         "GameData.Settings is declared as 'SettingsDatb', expected 'SettingsData'"},
        {"unknown library", Patch(plain, "08 02000000 09 03000000", "08 05000000 09 03000000"),
         "library id 5 names no earlier library record"},
        {"library twice", Patch(plain, "6c6c 05 01000000", "6c6c 0c 02000000 01 41 05 01000000"),
         "library id 2 is defined twice"},

        // Record kinds that a saved game does not use.
        {"array record", Patch(plain, "01 06000000 05000000", "07 06000000 05000000"),
         "record type 7 (BinaryArray) is not part of a saved game"},
        {"system class record", Patch(plain, "01 06000000 05000000", "04 06000000 05000000"),
         "record type 4 (SystemClassWithMembersAndTypes) is not part of a saved game"},
        {"unknown record type", Patch(plain, "01 06000000 05000000", "63 06000000 05000000"),
         "record type 99 (unknown)"},
        {"typed primitive for a string", Patch(plain, "0a 05 04000000", "08 12 0161 05 04000000"),
         "record type 8 (MemberPrimitiveTyped) cannot stand for the string "
         "SettingsData.RemoteLevelOrder"},
        {"string for an object", Patch(plain, "09 03000000 09 04", "06 03000000 0161 09 04"),
         "record type 6 (BinaryObjectString) cannot stand for the object GameData.Settings"},
        {"message end among member values", Patch(plain, "09 04000000 00", "0b 04000000 00"),
         "record type 11 (MessageEnd) cannot stand for the object GameData.Player"},

        // Values.
        {"null settings", Patch(plain, "09 03000000 09 04", "0a 09 04"),
         "GameData.Settings is null", At(plain, "09 03000000 09 04")},
        {"null run for an object", Patch(plain, "09 04000000 00", "0d 01 00"),
         "GameData.Player is null"},
        {"null run longer than the members", Patch(plain, "00002041 0a 05", "00002041 0d02 05"),
         "null count 2 for 1 remaining members"},
        {"null run of zero", Patch(plain, "00002041 0a 05", "00002041 0d00 05"), "null count 0"},
        {"object id not positive", Patch(plain, "01 06000000 05000000", "01 ffffffff 05000000"),
         "object id -1 is not positive"},

        // References.
        {"reference to a missing id", Patch(plain, "09 0c000000", "09 63000000"),
         "SettingsData.TargetCameraLookOffsetDefault refers to object 99, which the stream lacks",
         At(plain, "09 0c000000")},
        {"reference to another class", Patch(plain, "09 03000000 09 04", "09 04000000 09 04"),
         "GameData.Settings refers to object 4, a PlayerData, expected a SettingsData"},
        {"cycle through the root", Patch(plain, "09 03000000 09 04", "09 01000000 09 04"),
         "GameData.Settings refers to object 1, a GameData, expected a SettingsData"},
        {"cycle through the settings", Patch(plain, "09 05000000", "09 03000000"),
         "SettingsData.FreeCameraPositionOffset refers to object 3, a SettingsData, expected a "
         "Vector3DataType"},
        {"string member refers to a vector",
         Patch(order, "06 0d000000 05 332f312f32", "09 05000000"),
         "SettingsData.RemoteLevelOrder refers to object 5, a Vector3DataType, expected a string"},
        {"duplicate id", Patch(plain, "01 07000000 05000000", "01 06000000 05000000"),
         "object id 6 is already used by the object at byte " +
             std::to_string(At(plain, "01 06000000 05000000")),
         At(plain, "01 07000000 05000000")},
        {"metadata id unknown", Patch(plain, "01 06000000 05000000", "01 06000000 63000000"),
         "metadata id 99 names no earlier class record"},
        {"metadata defined later", Patch(plain, "01 06000000 05000000", "01 06000000 0e000000"),
         "metadata id 14 names no earlier class record"},
        {"inline object of another class",
         ReplaceOnce(plain, FromHex("09 0e000000"), InlineVector(plain)),
         "an inline Vector3DataType stands where a QuaternionDataType is expected"},
        {"too many objects", ManyVectors(300), "more than 256 objects"},
    };
    return cases;
}

TEST(SaveStreamErrorsTest, RejectsCorruptedStreamsWithTheOffendingByte) {
    for (const BadCase& c : BadCases()) {
        SCOPED_TRACE(c.name);
        try {
            ReadGameDataStream(c.bytes);
            ADD_FAILURE() << "read without error";
        } catch (const SaveFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            if (c.offset != kAnyOffset) {
                EXPECT_EQ(e.offset(), c.offset) << e.what();
                EXPECT_EQ(std::string(e.what()).rfind("at byte " + std::to_string(c.offset), 0), 0u)
                    << e.what();
            }
        }
    }
}

// A RemoteLevelOrder past the bounds is left out, whatever wrote it: the
// rest of the save reads, and the note says why without quoting the order.
TEST(SaveStreamErrorsTest, ARemoteLevelOrderPastTheBoundsReadsAsNone) {
    std::string thousand = "1";
    for (int i = 1; i < 1000; ++i) thousand += "/1";
    const std::pair<std::string, bool> cases[] = {
        {std::string(kMaxRemoteLevelOrderBytes, 'a'), true},
        {std::string(kMaxRemoteLevelOrderBytes + 1, 'a'), false},
        {thousand, true},
        {thousand + "/1", false},
    };
    for (const auto& [order, kept] : cases) {
        GameData g = save_test::DistinctGameData();
        g.Settings.RemoteLevelOrder = order;
        std::string note = "stale";
        const std::shared_ptr<GameData> read = ReadGameDataStream(WriteGameDataStream(g), &note);
        ASSERT_TRUE(read);
        if (kept) {
            EXPECT_EQ(read->Settings.RemoteLevelOrder, order);
            EXPECT_EQ(note, "");
        } else {
            EXPECT_FALSE(read->Settings.RemoteLevelOrder.has_value());
            EXPECT_NE(note.find("past the bounds"), std::string::npos);
            EXPECT_LT(note.size(), 300u) << "the note quotes no order";
            g.Settings.RemoteLevelOrder.reset();
            EXPECT_EQ(*read, g);
        }
    }
}

// .NET reads any non-zero boolean byte as true; a file another writer left
// with Sounds = 2 is a good save, not a reason to start over.
TEST(SaveStreamErrorsTest, AnyNonZeroBooleanByteReadsAsTrue) {
    const Bytes plain = Plain();
    for (const char* patched : {"02000000 0201 00002041", "02000000 ff01 00002041"}) {
        SCOPED_TRACE(patched);
        const std::shared_ptr<GameData> read =
            ReadGameDataStream(Patch(plain, "02000000 0101 00002041", patched));
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->Settings.Sounds);
    }
}

TEST(SaveStreamErrorsTest, EveryTruncationFailsCleanly) {
    for (const Bytes& whole : {Plain(), WithOrder()}) {
        for (std::size_t size = 0; size < whole.size(); ++size) {
            // Copied so that a read past the end shows under the sanitizers.
            Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_THROW(ReadGameDataStream(prefix), SaveFormatError) << "size " << size;
        }
    }
}

TEST(SaveStreamErrorsTest, SingleByteChangesReadOrFailCleanly) {
    const Bytes whole = WithOrder();
    int failures = 0;
    for (std::size_t at = 0; at < whole.size(); ++at) {
        for (std::uint8_t value : {0x00, 0x01, 0x7f, 0x80, 0xff}) {
            Bytes changed = whole;
            changed[at] = value;
            try {
                std::shared_ptr<GameData> g = ReadGameDataStream(changed);
                // Whatever was read must write out again and read back the same.
                if (g) {
                    Bytes again = WriteGameDataStream(*g);
                    EXPECT_EQ(WriteGameDataStream(*ReadGameDataStream(again)), again);
                }
            } catch (const SaveFormatError&) {
                ++failures;
            }
        }
    }
    EXPECT_GT(failures, 0);
}

TEST(SaveStreamErrorsTest, AFailedReadLeavesTheTargetAlone) {
    GameData target = save_test::DistinctGameData();
    target.Player.Money = 1234;
    Bytes bad = Patch(Plain(), "09 0c000000", "09 63000000");
    EXPECT_THROW(ReadGameDataStream(bad, target), SaveFormatError);
    EXPECT_EQ(target.Player.Money, 1234);
}

}  // namespace
