/*
 * Plays the game scene from a copy of the shipped content, edits files in that copy and calls
 * Reload directly. An accepted reload must reach the deck of the scene already loaded, the tile
 * level resources and later builds of the scene. A refused one must return false, keep the very
 * content object in use and show a banner with the error until a later reload succeeds. The
 * fixture ties this together by handing ContentReload the world, the folder, the loaded content
 * and the scene options before the scene starts.
 */
#include "scenes/content_reload.h"

#include <gtest/gtest.h>
#include <rapidjson/pointer.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/content_loader.h"
#include "engine/base/json.h"
#include "engine/platform/resources.h"
#include "game/duel/enemy_selection_controller.h"
#include "game/quiz/so_question.h"
#include "game/tiles/level_data.h"
#include "tests/scenes/scene_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

/// The value at `pointer` ("/questions/0/sentence") in `root`, which must
/// hold one.
engine::json::Value& At(engine::json::Value& root, const char* pointer) {
    engine::json::Value* value = rapidjson::Pointer(pointer).Get(root);
    if (!value) throw std::logic_error(std::string("nothing at ") + pointer);
    return *value;
}

/// The game's own content, copied into a folder of the test's that a
/// writer edits while the game scene plays.
class ContentReloadTest : public scene_test::GameSceneTest {
  protected:
    // The order matters: the files are copied before they are loaded, the build callback is set
    // before the options are handed to ContentReload, and the scene starts last, once its content
    // is in place.
    ContentReloadTest() {
        const fs::path shipped = content::DefaultContentFolder();
        for (const char* name : {"questions.json", "opponents.json", "levels.json", "tuning.json"})
            fs::copy_file(shipped / name, folder.path() / name);
        // Without the recursive option this copies the files directly inside the folder and does
        // not descend into subfolders.
        fs::copy(shipped / "LevelScriptable", folder.path() / "LevelScriptable");
        // Taken before any test edits the folder; EditQuestions starts from this text and the
        // mending step writes it back.
        good = Read("questions.json");
        content = content::LoadGameContent(folder.path());
        // The reload registers the game scene anew; its builds land here too.
        options.onGameSceneBuilt = [this](const scenes::GameSceneObjects& o) { game = o; };
        reload = std::make_unique<scenes::ContentReload>(
            w.world, folder.path(), std::make_shared<const content::GameContent>(content), options);
        Start();
    }
    // The body runs before the members are destroyed, so the folder can still be listed. A file
    // "Level-1.json" gives the resource name "LevelScriptable/Level-1".
    ~ContentReloadTest() override {
        // The tile level assets are program-wide: leave none of the test's.
        for (const fs::directory_entry& e :
             fs::directory_iterator(folder.path() / "LevelScriptable"))
            engine::Resources::Remove("LevelScriptable/" + e.path().stem().string());
    }

    // Binary mode keeps the bytes as they are, so text read here can be written back unchanged. A
    // file that cannot be opened reads as an empty string.
    std::string Read(const std::string& name) const {
        std::ifstream in(folder.path() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    /// questions.json with `edit` applied to its parsed form.
    void EditQuestions(const std::function<void(engine::json::Document&)>& edit) const {
        // Starts from the shipped text and not from the file on disk, so edits do not add up. A
        // failed ASSERT leaves only this function, before anything is written.
        engine::json::Document questions;
        ASSERT_EQ(engine::json::Parse(good, questions), "");
        edit(questions);
        folder.Write("questions.json", engine::json::Write(questions));
    }
    // Reads the deck of the game scene built last, as the callback set in the constructor replaces
    // `game` at each build.
    std::string FirstSentence() const {
        return game.deck->QuestionList().at(0)->QuestionDescription;
    }
    /// Whether an active label of the loaded scene reads `text`.
    bool Shown(const std::string& text) const {
        return w.world.FindComponentWhere<engine::Text>(
                   [&text](const engine::Text& label) { return label.text == text; }) != nullptr;
    }

    // Declared before reload, so it is destroyed after it: members go in reverse order, and the
    // object working on the folder ends first.
    testing_support::TempFolder folder;
    std::string good;  // questions.json as shipped
    std::unique_ptr<scenes::ContentReload> reload;
};

TEST_F(ContentReloadTest, AGoodReloadDealsTheNewQuestionNextAndBuildsTheNextSceneFromIt) {
    EditQuestions(
        [](engine::json::Document& q) { At(q, "/questions/0/sentence") = "Is it a NEW fruit?"; });
    std::string opponents = Read("opponents.json");
    // The last bracket is taken as the end of the opponents list. The inserted text begins with a
    // comma, as the list already has entries before it.
    const std::size_t listEnd = opponents.rfind(']');
    ASSERT_NE(listEnd, std::string::npos);
    opponents.insert(listEnd, R"(, {"name": "Newt", "head": "emoji:🦎", "color": "#33AA33"})");
    folder.Write("opponents.json", opponents);
    folder.Write(
        "LevelScriptable/Level-1.json",
        R"({"HorizontalTileCount": 1, "VerticalTileCount": 1, "LevelCodeNames": "4,0,0"})");
    // Counted in the scene loaded before the reload; the scene built afterwards must hold exactly
    // one more.
    const std::size_t heads = game.roulette->_enemySelectorList.size();

    // Level-1.json was changed too and is not named, yet its new size is expected below: the names
    // passed end up in the log line and do not limit what is reloaded.
    ASSERT_TRUE(reload->Reload({"opponents.json", "questions.json"}));
    EXPECT_TRUE(w.log.Contains("content reloaded from " + folder.path().string() +
                               ": opponents.json, questions.json"));
    EXPECT_EQ(reload->error(), "");
    const auto* tiles = engine::Resources::Load<LevelData>("LevelScriptable/Level-1");
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->HorizontalTileCount, 1);

    // The scene already loaded deals the new question at its next level.
    PlayToLevel();
    ASSERT_EQ(State(), GameStates::PLAYING);
    EXPECT_TRUE(Shown("Is it a NEW fruit?"));

    // A later build of the game scene takes all of the new content.
    w.world.LoadSceneNow(scenes::kGameSceneBuildIndex);
    // `game` now holds the new scene's objects, so the checks below ask a different deck and
    // roulette from those used before the load.
    w.Frame();
    EXPECT_EQ(FirstSentence(), "Is it a NEW fruit?");
    EXPECT_EQ(game.roulette->_enemySelectorList.size(), heads + 1);
}

TEST_F(ContentReloadTest, ABadFolderShowsItsErrorAndKeepsTheOldContentUntilMended) {
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        std::string error;  // a part of the error, naming the file
    };
    const std::vector<Case> cases = {
        {"bad JSON", [&] { folder.Write("questions.json", R"({"questions": [)"); },
         folder.path().string() + "/questions.json"},
        {"a missing file", [&] { fs::remove(folder.path() / "opponents.json"); }, "opponents.json"},
        {"a question the game refuses",
         [&] {
             EditQuestions([](engine::json::Document& q) {
                 // Leaves two pictures, fewer than the three a question needs: the JSON is well
                 // formed and the content rules are what refuse it.
                 auto& pictures = At(q, "/questions/0/pictures");
                 pictures.Erase(pictures.Begin() + 2, pictures.End());
             });
         },
         "questions.json: questions[0]"},
        {"a bad tile level",
         [&] {
             // The other content files are good at this point, so a single bad tile level is
             // enough to refuse the whole reload.
             folder.Write("LevelScriptable/Level-1.json",
                          R"({"HorizontalTileCount": 1, "VerticalTileCount": 1,)"
                          R"( "LevelCodeNames": "9,9,9"})");
         },
         "Level-1.json"},
    };
    // Kept to undo the damage after each case, as every case expects a good folder at its start.
    const std::string opponents = Read("opponents.json");
    const std::string tiles = Read("LevelScriptable/Level-1.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A raw pointer, to compare identity: after a refused reload the same object must be in
        // use, not an equal copy.
        const content::GameContent* before = reload->content().get();
        const auto questions = game.deck->QuestionList();
        c.breakIt();
        // Without this the message logged by an earlier case would satisfy the check below.
        w.log.Clear();
        // No file is named, and the fault must still be found wherever it is in the folder.
        EXPECT_FALSE(reload->Reload({}));
        EXPECT_NE(reload->error().find(c.error), std::string::npos) << reload->error();
        EXPECT_TRUE(w.log.Contains("content not reloaded, the old content stays in use"));
        w.Frame();
        EXPECT_TRUE(Shown(scenes::kContentErrorTitle));
        EXPECT_EQ(reload->content().get(), before);
        EXPECT_TRUE(game.deck->QuestionList() == questions) << "the deck's questions changed";

        // Mended: the banner goes at once.
        folder.Write("questions.json", good);
        // All three files are written back whichever one was damaged; this also recreates the one
        // that was deleted.
        folder.Write("opponents.json", opponents);
        folder.Write("LevelScriptable/Level-1.json", tiles);
        EXPECT_TRUE(reload->Reload({}));
        w.Frame();
        EXPECT_FALSE(Shown(scenes::kContentErrorTitle));
    }
}

TEST_F(ContentReloadTest, TheBannerStaysThroughASceneLoadAndTheSceneBuildsFromTheOldContent) {
    folder.Write("questions.json", "not json");
    ASSERT_FALSE(reload->Reload({"questions.json"}));
    // Taken from the deck before the load, to compare with the deck of the scene built after it.
    const std::string sentence = FirstSentence();

    w.world.LoadSceneNow(scenes::kGameSceneBuildIndex);
    // Called once the new scene is in place, because Shown looks at the labels of the loaded
    // scene: the banner has to be there, not in the scene that was replaced.
    reload->KeepBanner();
    w.Frame();
    EXPECT_TRUE(Shown(scenes::kContentErrorTitle));
    // Only the message's file is named: the folder is the writer's own.
    EXPECT_TRUE(Shown(reload->error().substr(folder.path().string().size() + 1)));
    // questions.json is still broken on disk, so the new scene can only have been built from the
    // content accepted earlier.
    EXPECT_EQ(FirstSentence(), sentence);
}

}  // namespace
