#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>

#include "engine/base/json.h"
#include "game/persistence/data_manager.h"
#include "game/persistence/save_tool.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
namespace json = engine::json;

/// The member at `path` ("Settings/Sounds") of a dump read back, or null.
const json::Value* At(const json::Value& root, std::string_view path) {
    const json::Value* at = &root;
    for (std::size_t from = 0; at && from <= path.size();) {
        const std::size_t slash = std::min(path.find('/', from), path.size());
        at = json::Find(*at, path.substr(from, slash - from));
        from = slash + 1;
    }
    return at;
}

class SaveToolTest : public ::testing::Test {
  protected:
    std::string File(const char* name) const { return folder_.Path(name); }

    testing_support::TempFolder folder_;
};

TEST_F(SaveToolTest, JsonHoldsEveryFieldInOrder) {
    GameData g = save_tool::NewGameData();
    g.Player.Money = 250;
    g.Settings.FreeCameraAngles = {0.1f, 90, -45};
    g.Player.PlayerSpeed = std::numeric_limits<float>::quiet_NaN();
    json::Document j;
    ASSERT_EQ(json::Parse(save_tool::GameDataToJson(g), j), "");
    const auto number = [&](std::string_view path) {
        const json::Value* v = At(j, path);
        return v && v->IsNumber() ? v->GetDouble() : -1.0;
    };

    EXPECT_EQ(j.MemberCount(), 3u);
    EXPECT_EQ(number("LevelNumber"), 0);
    EXPECT_EQ(At(j, "Settings")->MemberCount(), 23u);
    EXPECT_TRUE(At(j, "Settings/RemoteLevelOrder")->IsNull());
    EXPECT_TRUE(At(j, "Settings/Sounds")->IsTrue());
    EXPECT_EQ(number("Settings/FreeCameraAngles/X"), 0.1);  // the float's short form
    EXPECT_EQ(number("Settings/FreeCameraAnglesDefault/Z"), 0);
    EXPECT_EQ(number("Settings/FreeCameraMoveFactorDefault"), 0.5);
    EXPECT_EQ(At(j, "Player")->MemberCount(), 5u);
    EXPECT_EQ(number("Player/Money"), 250);
    EXPECT_EQ(json::Text(*At(j, "Player/PlayerSpeed")), "NaN");
    EXPECT_EQ(number("Player/PlayerRotation/W"), 0);

    // Declaration order is kept in the text.
    std::string text = save_tool::GameDataToJson(g);
    EXPECT_LT(text.find("\"Settings\""), text.find("\"Player\""));
    EXPECT_LT(text.find("\"Sounds\""), text.find("\"RemoteLevelOrder\""));

    g.Settings.RemoteLevelOrder = "3/1/2";
    json::Document again;
    ASSERT_EQ(json::Parse(save_tool::GameDataToJson(g), again), "");
    EXPECT_EQ(json::Text(*At(again, "Settings/RemoteLevelOrder")), "3/1/2");
}

// Bytes that are not UTF-8 show as U+FFFD, one for each unfinished start of
// a sequence, one for each byte that starts none.
TEST_F(SaveToolTest, BytesThatAreNotUtf8ShowAsReplacementCharacters) {
    GameData g = save_tool::NewGameData();
    g.Settings.RemoteLevelOrder =
        "a\xE2\x82"
        "b\xFF\xC3\xA9\xED\xA0\x80\xF0\x9F\x9A";
    const std::string text = save_tool::GameDataToJson(g);
    const std::string r = "\xEF\xBF\xBD";
    EXPECT_NE(
        text.find("\"RemoteLevelOrder\": \"a" + r + "b" + r + "\xC3\xA9" + r + r + r + r + "\""),
        std::string::npos)
        << text;
}

TEST_F(SaveToolTest, NewThenDump) {
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(save_tool::New(File("GameData.dovra"), err), 0) << err.str();
    std::shared_ptr<GameData> written = Dovra::SaveLoadManager::ReadGameDataFile(
        Dovra::SaveLoadManager::RealFileSystem(), File("GameData.dovra"));
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(*written, save_tool::NewGameData());

    EXPECT_EQ(save_tool::Dump(File("GameData.dovra"), out, err), 0);
    EXPECT_EQ(out.str(), save_tool::GameDataToJson(*written) + "\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(SaveToolTest, DumpOfABadFileFailsWithTheReadersMessage) {
    std::ofstream(File("bad.dovra")) << "not a save";
    struct Case {
        const char* file;
        const char* fragment;
    };
    for (const Case& c : {Case{"bad.dovra", "at byte 0: not a save stream"},
                          Case{"missing.dovra", "cannot open"}}) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(save_tool::Dump(File(c.file), out, err), 1);
        EXPECT_EQ(out.str(), "");
        EXPECT_NE(err.str().find(File(c.file)), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(c.fragment), std::string::npos) << err.str();
    }
}

// The built program, beside this test program in the build tree.
TEST_F(SaveToolTest, ProgramRunsEndToEnd) {
    fs::path tool = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" /
                    "save_tool" / "quizduel-save";
    if (!fs::exists(tool)) GTEST_SKIP() << "quizduel-save is not built at " << tool;
    const std::string save = File("GameData.dovra");
    EXPECT_EQ(std::system(("'" + tool.string() + "' new '" + save + "'").c_str()), 0);
    EXPECT_EQ(std::system(("'" + tool.string() + "' dump '" + save + "' >/dev/null").c_str()), 0);
    std::ofstream(File("bad.dovra")) << "x";
    EXPECT_NE(std::system(
                  ("'" + tool.string() + "' dump '" + File("bad.dovra") + "' 2>/dev/null").c_str()),
              0);
}

}  // namespace
