#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "game/persistence/save_stream.h"
#include "save_test_support.h"

namespace {

using namespace Dovra::SaveLoadManager;
using save_test::Bytes;
using save_test::Find;
using save_test::FromHex;
using save_test::FromText;
using save_test::ReplaceOnce;

GameData WithOrder(std::string order) {
    GameData g = save_test::DistinctGameData();
    g.Settings.RemoteLevelOrder = std::move(order);
    return g;
}

GameData Read(const Bytes& bytes) {
    std::shared_ptr<GameData> g = ReadGameDataStream(bytes);
    EXPECT_NE(g, nullptr);
    return g ? *g : save_test::DistinctGameData();
}

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

/// A short string with its one-byte length prefix.
Bytes Prefixed(std::string_view text) {
    return Concat(Bytes{static_cast<std::uint8_t>(text.size())}, FromText(text));
}

bool Contains(const Bytes& bytes, std::string_view hex) {
    return Find(bytes, FromHex(hex)) != std::string::npos;
}

TEST(SaveStreamLayoutTest, HeaderLibraryAndRootRecord) {
    Bytes b = WriteGameDataStream(save_test::DistinctGameData());
    // header: root 1, header id -1, version 1.0
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 17), FromHex("00 01000000 ffffffff 01000000 00000000"));
    // library 2 with our assembly name
    Bytes library = FromHex("0c 02000000 3f");
    Bytes name = FromText(kGameLibraryName);
    library.insert(library.end(), name.begin(), name.end());
    EXPECT_EQ(Find(b, library), 17u);
    // GameData is object 1; its values reference 3 and 4, then LevelNumber 0
    EXPECT_EQ(Find(b, FromHex("05 01000000 08")), 17u + library.size());
    EXPECT_TRUE(Contains(b, "09 03000000 09 04000000 00000000 05 03000000"));
    EXPECT_EQ(b.back(), 0x0b);  // message end
}

TEST(SaveStreamLayoutTest, PlayerVectorsTakeIds13And14WithoutALevelOrder) {
    Bytes b = WriteGameDataStream(save_test::DistinctGameData());
    for (int id = 6; id <= 12; ++id) {
        char hex[32];
        std::snprintf(hex, sizeof hex, "01 %02x000000 05000000", id);
        EXPECT_TRUE(Contains(b, hex)) << "vector " << id << " as ClassWithId of 5";
    }
    EXPECT_TRUE(Contains(b, "09 0c000000 00008040"));     // last settings vector, then floats
    EXPECT_TRUE(Contains(b, "00002041 0a 05 04000000"));  // null RemoteLevelOrder, then Player
    EXPECT_TRUE(Contains(b, "09 0d000000 09 0e000000"));
    EXPECT_TRUE(Contains(b, "01 0d000000 05000000"));
    EXPECT_TRUE(Contains(b, "05 0e000000 12"));
    EXPECT_FALSE(Contains(b, "0f000000"));
}

TEST(SaveStreamLayoutTest, ALevelOrderIsString13AndShiftsThePlayerVectors) {
    Bytes b = WriteGameDataStream(WithOrder("3/1/2"));
    EXPECT_TRUE(Contains(b, "06 0d000000 05 332f312f32 05 04000000"));
    EXPECT_TRUE(Contains(b, "09 0e000000 09 0f000000"));
    EXPECT_TRUE(Contains(b, "01 0e000000 05000000"));
    EXPECT_TRUE(Contains(b, "05 0f000000 12"));

    // 200 characters need a two-byte length prefix: 200 = 0xc8 -> c8 01
    Bytes longer = WriteGameDataStream(WithOrder(std::string(200, '7')));
    EXPECT_TRUE(Contains(longer, "06 0d000000 c801 3737"));
    EXPECT_EQ(longer.size(), b.size() - 5 + 200 + 1);
}

TEST(SaveStreamLayoutTest, WriterReusesTheCallersBuffer) {
    std::vector<std::uint8_t> buffer;
    WriteGameDataStream(WithOrder(std::string(300, 'x')), buffer);
    const std::uint8_t* storage = buffer.data();
    WriteGameDataStream(save_test::DistinctGameData(), buffer);
    EXPECT_EQ(buffer.data(), storage);
    EXPECT_EQ(buffer, WriteGameDataStream(save_test::DistinctGameData()));
}

struct RoundTripCase {
    const char* name;
    void (*change)(GameData&);
};

const RoundTripCase kRoundTrips[] = {
    {"fresh", [](GameData&) {}},
    {"empty order", [](GameData& g) { g.Settings.RemoteLevelOrder = ""; }},
    {"order", [](GameData& g) { g.Settings.RemoteLevelOrder = "3/1/2"; }},
    {"long order", [](GameData& g) { g.Settings.RemoteLevelOrder = std::string(20000, 'a'); }},
    {"non-ASCII", [](GameData& g) { g.Settings.RemoteLevelOrder = "Ünïcødé/レベル/🙂"; }},
    {"played",
     [](GameData& g) {
         g.LevelNumber = 42;
         g.Player.Money = INT32_MAX;
         g.Player.TutorialFinished = true;
         g.Settings.Sounds = false;
         g.Settings.Vibration = false;
         g.Player.PlayerRotation = {0, 0, 0, 1};
         g.Player.PlayerPosition = {-0.0f, 1e-45f, 3e38f};
     }},
    {"odd floats",
     [](GameData& g) {
         g.Settings.CameraMoveMin = std::numeric_limits<float>::infinity();
         g.Settings.CameraMoveMax = -std::numeric_limits<float>::infinity();
         g.Player.PlayerSpeed = std::numeric_limits<float>::quiet_NaN();
         g.Settings.FreeCameraAngles.Z = std::numeric_limits<float>::denorm_min();
         g.LevelNumber = INT32_MIN;
     }},
};

TEST(SaveStreamTest, RoundTripsEveryField) {
    for (const RoundTripCase& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        GameData g = save_test::DistinctGameData();
        c.change(g);
        Bytes bytes = WriteGameDataStream(g);
        GameData back = Read(bytes);
        // Writing what was read gives the same bytes: every bit survived, NaN included.
        EXPECT_EQ(WriteGameDataStream(back), bytes);
        if (!std::isnan(g.Player.PlayerSpeed)) {
            EXPECT_EQ(back, g);
        }
    }
}

TEST(SaveStreamTest, BytesAfterTheMessageEndAreIgnored) {
    // An old, longer save overwritten in place by a shorter one keeps its tail.
    Bytes longer = WriteGameDataStream(WithOrder(std::string(500, 'z')));
    GameData shortGraph = save_test::DistinctGameData();
    shortGraph.Player.Money = 7;
    Bytes file = WriteGameDataStream(shortGraph);
    ASSERT_LT(file.size(), longer.size());
    std::size_t shortSize = file.size();
    file.insert(file.end(), longer.begin() + static_cast<std::ptrdiff_t>(shortSize), longer.end());
    EXPECT_EQ(Read(file), shortGraph);
}

TEST(SaveStreamTest, ANullRootReadsAsNone) {
    Bytes b = FromHex("00 00000000 ffffffff 01000000 00000000 0b");
    EXPECT_EQ(ReadGameDataStream(b), nullptr);
}

// Other writers may arrange a stream differently; these forms are legal and mean the same graph.
TEST(SaveStreamTest, ReadsOtherLegalArrangements) {
    const GameData g = save_test::DistinctGameData();
    const Bytes plain = WriteGameDataStream(g);
    // The quaternion record, cut out of its place before the message end.
    const std::size_t quaternionAt = Find(plain, FromHex("05 0e000000 12"));
    ASSERT_NE(quaternionAt, std::string::npos);
    const Bytes quaternion(plain.begin() + static_cast<std::ptrdiff_t>(quaternionAt),
                           plain.end() - 1);
    Bytes withoutQuaternion = plain;
    withoutQuaternion.erase(withoutQuaternion.begin() + static_cast<std::ptrdiff_t>(quaternionAt),
                            withoutQuaternion.end() - 1);
    const std::size_t gameDataAt = Find(plain, FromHex("05 01000000"));

    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes earlyQuaternion = withoutQuaternion;  // referenced object before its referrer
    earlyQuaternion.insert(earlyQuaternion.begin() + static_cast<std::ptrdiff_t>(gameDataAt),
                           quaternion.begin(), quaternion.end());
    const Case cases[] = {
        {"null run for the string",
         ReplaceOnce(plain, FromHex("00002041 0a 05"), FromHex("00002041 0d01 05"))},
        {"null run of 4 bytes",
         ReplaceOnce(plain, FromHex("00002041 0a 05"), FromHex("00002041 0e01000000 05"))},
        {"object before its referrer", earlyQuaternion},
        {"object written inline",
         ReplaceOnce(withoutQuaternion, FromHex("09 0e000000"), quaternion)},
        {"library before an inline object",
         ReplaceOnce(withoutQuaternion, FromHex("09 0e000000"),
                     Concat(FromHex("0c 07000000 03 616263"), quaternion))},
        {"another library name",
         ReplaceOnce(plain, Prefixed(kGameLibraryName),
                     Prefixed("OtherGame, Version=9.9.9.9, Culture=neutral, PublicKeyToken=null"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.bytes), g);
    }
}

TEST(SaveStreamTest, MembersMayComeInAnotherOrder) {
    GameData g = save_test::DistinctGameData();
    // Swap the names X and Y of the vector class: every vector now reads with X and Y swapped.
    Bytes b = ReplaceOnce(WriteGameDataStream(g), FromHex("01 58 01 59 01 5a 00"),
                          FromHex("01 59 01 58 01 5a 00"));
    GameData back = Read(b);
    EXPECT_EQ(back.Settings.FreeCameraPositionOffset, Vector3DataType(2, 1, 3));
    EXPECT_EQ(back.Settings.TargetCameraLookOffsetDefault, Vector3DataType(50, 40, 60));
    EXPECT_EQ(back.Player.PlayerPosition, Vector3DataType(0, 0, 0));
    EXPECT_EQ(back.Player.Money, g.Player.Money);
}

}  // namespace
