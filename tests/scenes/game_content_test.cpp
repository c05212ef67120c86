// The game's own content files: enough questions and levels that a player
// meets no question twice for a long while, decks that can be answered by
// looking, no picture that means two things, and a picture file for every
// picture the content shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/window/picture_files.h"
#include "app/window/window_options.h"
#include "content/content_loader.h"
#include "game/persistence/level_manager.h"
#include "tests/scenes/font_character_map.h"
#include "tests/scenes/scene_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using content::Category;

constexpr std::size_t kLeastQuestions = 100;
constexpr std::size_t kLeastQuestionsPerCategory = 30;
constexpr std::size_t kLeastLevels = 100;
/// The first levels teach the game: short decks.
constexpr std::size_t kEasyLevels = 12;
constexpr std::size_t kFewestCards = 6;
constexpr std::size_t kMostCards = 10;
/// A deck all yes or all no is answered without looking.
constexpr double kLeastYesShare = 0.3;
constexpr double kMostYesShare = 0.7;
/// Levels from the first on in which no question may come back.
constexpr int kLevelsWithoutRepeat = 100;

std::filesystem::path ContentFolder() {
    const char* source = std::getenv("QUIZ_SOURCE_DIR");
    return source ? std::filesystem::path(source) / "content" : content::DefaultContentFolder();
}

class GameContentTest : public ::testing::Test {
  protected:
    const content::GameContent game = content::LoadGameContent(ContentFolder());
};

TEST_F(GameContentTest, EnoughQuestionsAndLevels) {
    EXPECT_GE(game.questions.size(), kLeastQuestions);
    std::map<Category, std::size_t> perCategory;
    std::set<std::string> sentences;
    for (const content::Question& q : game.questions) {
        ++perCategory[q.category];
        EXPECT_TRUE(sentences.insert(q.sentence).second) << "asked twice: " << q.sentence;
    }
    for (Category c : {Category::Common, Category::Unique, Category::Meme})
        EXPECT_GE(perCategory[c], kLeastQuestionsPerCategory) << static_cast<int>(c);

    ASSERT_GE(game.levels.size(), kLeastLevels);
    // Level i deals question i: a question past the last level is never dealt.
    EXPECT_EQ(game.questions.size(), game.levels.size());
    EXPECT_GE(game.opponents.size(), content::kMinOpponents);
    // Level templates are found by number ("Levels/Level-7").
    for (std::size_t i = 0; i < game.levels.size(); ++i)
        EXPECT_EQ(game.levels[i].name, std::to_string(i + 1));
}

TEST_F(GameContentTest, DecksAreNeitherTinyNorOneSided) {
    for (const content::Question& q : game.questions) {
        SCOPED_TRACE(q.sentence);
        const std::size_t cards = q.pictures.size();
        EXPECT_GE(cards, kFewestCards);
        EXPECT_LE(cards, kMostCards);
        std::size_t yes = 0;
        for (const content::Picture& p : q.pictures) yes += p.answer ? 1 : 0;
        const double share = cards ? static_cast<double>(yes) / static_cast<double>(cards) : 0;
        EXPECT_GE(share, kLeastYesShare) << yes << " of " << cards << " are yes";
        EXPECT_LE(share, kMostYesShare) << yes << " of " << cards << " are yes";
    }
}

TEST_F(GameContentTest, EveryLevelLooksDifferent) {
    std::map<std::string, std::string> backdrops;  // colour -> level
    std::map<std::set<std::string>, std::string> crowds;
    for (const content::Level& level : game.levels) {
        const content::Rgba& c = level.backdrop;
        const std::string colour = std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                                   std::to_string(c.b) + "," + std::to_string(c.a);
        const auto [b, newColour] = backdrops.emplace(colour, level.name);
        EXPECT_TRUE(newColour) << "level " << level.name << " has the backdrop of level "
                               << b->second;
        EXPECT_FALSE(level.viewers.empty()) << "level " << level.name << " has no viewers";
        const std::set<std::string> crowd(level.viewers.begin(), level.viewers.end());
        const auto [v, newCrowd] = crowds.emplace(crowd, level.name);
        EXPECT_TRUE(newCrowd) << "level " << level.name << " has the viewers of level "
                              << v->second;
    }
}

std::filesystem::path SourceFolder() {
    return ContentFolder().parent_path();
}

/// Every (where, texture) the content shows: cards, viewers and heads.
std::vector<std::pair<std::string, std::string>> ContentPictures(const content::GameContent& game) {
    std::vector<std::pair<std::string, std::string>> pictures;
    for (const content::Question& q : game.questions)
        for (const content::Picture& p : q.pictures) pictures.emplace_back(q.sentence, p.texture);
    for (const content::Level& level : game.levels)
        for (const std::string& viewer : level.viewers)
            pictures.emplace_back("viewer of level " + level.name, viewer);
    for (const content::Opponent& opponent : game.opponents)
        pictures.emplace_back("head of " + opponent.name, opponent.head);
    return pictures;
}

/// The pictures of `content` without a picture file under `folder`, as
/// "where: texture" lines.
std::vector<std::string> PicturesWithoutFile(const content::GameContent& content,
                                             const std::filesystem::path& folder) {
    std::vector<std::string> missing;
    for (const auto& [where, texture] : ContentPictures(content)) {
        const std::filesystem::path file = app_window::PictureFilePath(folder, texture);
        std::error_code ec;
        if (file.empty() || !std::filesystem::is_regular_file(file, ec))
            missing.push_back(where + ": " + texture);
    }
    return missing;
}

/// The game's own icons: every "emoji:..." string the scenes name.
std::set<std::string> SceneIcons() {
    std::set<std::string> icons;
    const std::string opening = "\"emoji:";
    for (const auto& entry : std::filesystem::directory_iterator(SourceFolder() / "scenes")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::size_t at = source.find(opening); at != std::string::npos;
             at = source.find(opening, at + 1)) {
            const std::size_t end = source.find('"', at + 1);
            if (end != std::string::npos) icons.insert(source.substr(at + 1, end - at - 1));
        }
    }
    return icons;
}

// The window and the page draw every picture from its file (sharp at any
// size, the same design everywhere); a picture the pick script has not
// picked would fall back to the device's emoji font, so the content refuses it.
TEST_F(GameContentTest, EveryPictureHasItsPictureFile) {
    EXPECT_EQ(PicturesWithoutFile(game, ContentFolder()), std::vector<std::string>{});
}

TEST(PictureFilesTest, APictureWithoutFileIsFound) {
    const testing_support::TempFolder scratch;
    std::filesystem::create_directory(scratch.path() / "pictures");
    scratch.Write("pictures/1f34e.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    content::GameContent pack;
    pack.questions.push_back(
        {content::Category::Common, "Is it a fruit?", {{"emoji:🍎", true}, {"emoji:🥕", false}}});
    pack.opponents.push_back({"Gear", "emoji:⚙️", {}});
    EXPECT_EQ(
        PicturesWithoutFile(pack, scratch.path()),
        (std::vector<std::string>{"Is it a fruit?: emoji:🥕", "head of Gear: emoji:⚙️"}));
}

// One picture, one meaning: a card is no game icon, viewer or opponent, and
// within a category no picture is in two decks (a player who learnt it
// "yes" in one deck would be misled in the next).
TEST_F(GameContentTest, NoPictureMeansTwoThings) {
    std::set<std::string> icons = SceneIcons();
    ASSERT_TRUE(icons.contains("emoji:👍"));  // the right-answer icon is found
    for (const content::Level& level : game.levels)
        icons.insert(level.viewers.begin(), level.viewers.end());
    for (const content::Opponent& opponent : game.opponents) icons.insert(opponent.head);

    std::map<std::pair<Category, std::string>, std::string> decks;  // -> sentence
    for (const content::Question& q : game.questions)
        for (const content::Picture& p : q.pictures) {
            EXPECT_FALSE(icons.contains(p.texture))
                << q.sentence << ": " << p.texture << " is also one of the game's icons";
            const auto [it, fresh] = decks.emplace(std::pair{q.category, p.texture}, q.sentence);
            EXPECT_TRUE(fresh) << p.texture << " is in \"" << it->second << "\" and \""
                               << q.sentence << "\" of the same category";
        }
}

TEST_F(GameContentTest, TheFirstLevelsDealTheShortestDecks) {
    ASSERT_GE(game.questions.size(), kEasyLevels);
    for (std::size_t i = 0; i < kEasyLevels; ++i)
        EXPECT_EQ(game.questions[i].pictures.size(), kFewestCards) << game.questions[i].sentence;
}

TEST(FontCharacterMapTest, RefusesWhatIsNoFont) {
    const testing_support::TempFolder scratch;
    const std::filesystem::path& folder = scratch.path();
    // A header that ends inside its table directory.
    const scene_test::FontCharacterMap truncated(
        scratch.Write("not_a_font.ttf", std::string("OTTO\0\1", 6)));
    EXPECT_FALSE(truncated.ok());
    EXPECT_FALSE(truncated.Has(U'A'));
    const scene_test::FontCharacterMap missing(folder / "no_such_font.ttf");
    EXPECT_EQ(missing.error(), (folder / "no_such_font.ttf").string() + ": cannot be read");
}

TEST(CodePointsTest, DecodesUtf8AndRefusesBrokenText) {
    EXPECT_EQ(scene_test::CodePoints("A🍎é"), (std::vector<char32_t>{U'A', U'\U0001F34E', U'é'}));
    EXPECT_EQ(scene_test::CodePoints("🏳️‍🌈").size(),
              4u);  // flag, selector, joiner, rainbow
    for (const char* broken : {"\xF0\x9F\x8D", "\xC0\xAF", "\xED\xA0\x80", "\x80"})
        EXPECT_TRUE(scene_test::CodePoints(broken).empty()) << broken;
}

// Played the way a player goes: each level won leads to the next through the
// level manager, and the question dealt is the one it picks.
class LevelOrderTest : public scene_test::GameSceneTest {};

TEST_F(LevelOrderTest, NoQuestionComesBackWithinTheFirstHundredLevels) {
    content = content::LoadGameContent(ContentFolder());
    Start();
    std::map<std::string, int> firstMet;  // sentence -> level number
    for (int level = 1; level <= kLevelsWithoutRepeat; ++level) {
        ASSERT_EQ(LevelManager::Instance->_levelNumber, level);
        const SO_Question* question = game.deck->GetCurrentQuestion();
        ASSERT_NE(question, nullptr) << "level " << level;
        const auto [it, fresh] = firstMet.emplace(question->QuestionDescription, level);
        EXPECT_TRUE(fresh) << "level " << level << " asks \"" << it->first
                           << "\" again, first asked at level " << it->second;
        LevelManager::Instance->NextLevel();
        w.Frame();
    }
}

}  // namespace
