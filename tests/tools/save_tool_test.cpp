#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/persistence/data_manager.h"
#include "game/persistence/save_tool.h"
#include "tests/support/temp_folder.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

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
    Json j = Json::parse(save_tool::GameDataToJson(g));

    EXPECT_EQ(j.size(), 3u);
    EXPECT_EQ(j["LevelNumber"], 0);
    EXPECT_EQ(j["Settings"].size(), 23u);
    EXPECT_TRUE(j["Settings"]["RemoteLevelOrder"].is_null());
    EXPECT_EQ(j["Settings"]["Sounds"], true);
    EXPECT_EQ(j["Settings"]["FreeCameraAngles"]["X"], 0.1);  // the float's short form
    EXPECT_EQ(j["Settings"]["FreeCameraAnglesDefault"]["Z"], 0);
    EXPECT_EQ(j["Settings"]["FreeCameraMoveFactorDefault"], 0.5);
    EXPECT_EQ(j["Player"].size(), 5u);
    EXPECT_EQ(j["Player"]["Money"], 250);
    EXPECT_EQ(j["Player"]["PlayerSpeed"], "NaN");
    EXPECT_EQ(j["Player"]["PlayerRotation"]["W"], 0);

    // Declaration order is kept in the text.
    std::string text = save_tool::GameDataToJson(g);
    EXPECT_LT(text.find("\"Settings\""), text.find("\"Player\""));
    EXPECT_LT(text.find("\"Sounds\""), text.find("\"RemoteLevelOrder\""));

    g.Settings.RemoteLevelOrder = "3/1/2";
    EXPECT_EQ(Json::parse(save_tool::GameDataToJson(g))["Settings"]["RemoteLevelOrder"], "3/1/2");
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
    EXPECT_EQ(Json::parse(out.str()), Json::parse(save_tool::GameDataToJson(*written)));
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
