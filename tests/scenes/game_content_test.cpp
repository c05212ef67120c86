// The game's own content files: enough questions and levels that a player
// meets no question twice for a long while, decks that can be answered by
// looking, and pictures that the emoji font really draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/window/window_options.h"
#include "content/content_loader.h"
#include "game/persistence/level_manager.h"
#include "tests/scenes/font_character_map.h"
#include "tests/scenes/scene_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using content::Category;

constexpr std::size_t kLeastQuestions = 40;
constexpr std::size_t kLeastQuestionsPerCategory = 10;
constexpr std::size_t kLeastLevels = 40;
constexpr std::size_t kFewestCards = 6;
constexpr std::size_t kMostCards = 10;
/// A deck all yes or all no is answered without looking.
constexpr double kLeastYesShare = 0.3;
constexpr double kMostYesShare = 0.7;
/// Levels from the first on in which no question may come back.
constexpr int kLevelsWithoutRepeat = 20;

std::filesystem::path ContentFolder() {
    const char* source = std::getenv("QUIZ_SOURCE_DIR");
    return source ? std::filesystem::path(source) / "content" : content::DefaultContentFolder();
}

std::filesystem::path EmojiFont() {
    const char* font = std::getenv("QUIZ_EMOJI_FONT");
    return font && *font ? font : app_window::kDefaultEmojiFontPath;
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
    EXPECT_GE(game.questions.size(), game.levels.size());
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

// The window draws "emoji:" pictures with the emoji font one character at a
// time (no shaping): a sequence (a flag, a family, a variation selector)
// would come out as several glyphs or boxes, and a character the font lacks
// as the missing-glyph box. So every picture is one character of the font.
TEST_F(GameContentTest, EveryPictureIsOneCharacterOfTheEmojiFont) {
    const scene_test::FontCharacterMap font(EmojiFont());
    ASSERT_TRUE(font.ok()) << font.error();
    // The reader tells drawn characters from missing ones.
    ASSERT_TRUE(font.Has(U'\U0001F34E'));  // red apple
    ASSERT_FALSE(font.Has(U'\uE000'));     // private use
    ASSERT_FALSE(font.Has(U'\uFE0F'));     // a selector, not a picture

    std::vector<std::pair<std::string, std::string>> pictures;  // (where, texture)
    for (const content::Question& q : game.questions)
        for (const content::Picture& p : q.pictures) pictures.emplace_back(q.sentence, p.texture);
    for (const content::Level& level : game.levels)
        for (const std::string& viewer : level.viewers)
            pictures.emplace_back("viewer of level " + level.name, viewer);
    for (const content::Opponent& opponent : game.opponents)
        pictures.emplace_back("head of " + opponent.name, opponent.head);

    for (const auto& [where, texture] : pictures) {
        SCOPED_TRACE(where + ": " + texture);
        ASSERT_TRUE(texture.starts_with("emoji:"));
        const std::vector<char32_t> characters =
            scene_test::CodePoints(texture.substr(std::string_view("emoji:").size()));
        ASSERT_EQ(characters.size(), 1u);
        EXPECT_TRUE(font.Has(characters[0]))
            << "U+" << std::hex << std::uppercase << static_cast<std::uint32_t>(characters[0]);
    }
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

TEST_F(LevelOrderTest, NoQuestionComesBackWithinTheFirstTwentyLevels) {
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
