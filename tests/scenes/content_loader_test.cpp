#include "content/content_loader.h"

#include <gtest/gtest.h>
#include <rapidjson/pointer.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/base/json.h"
#include "tests/support/temp_folder.h"

namespace {

using Json = engine::json::Document;

/// The value at `pointer` ("/questions/0/sentence") in `root`, which must
/// hold one.
engine::json::Value& At(engine::json::Value& root, const char* pointer) {
    engine::json::Value* value = rapidjson::Pointer(pointer).Get(root);
    if (!value) throw std::logic_error(std::string("nothing at ") + pointer);
    return *value;
}

Json Parsed(const char* text) {
    Json document;
    EXPECT_EQ(engine::json::Parse(text, document), "") << text;
    return document;
}

std::string Text(const Json& document) {
    return engine::json::Write(document);
}

/// Four questions of three pictures each, the third a Meme.
Json ValidQuestions() {
    std::string text = R"({"questions": [)";
    for (int i = 0; i < 4; ++i)
        text += std::string(i ? "," : "") + R"({"category": ")" + (i == 2 ? "Meme" : "Common") +
                R"(", "sentence": "Is it a fruit?", "pictures": [
                    {"picture": "emoji:🍎", "answer": true},
                    {"picture": "emoji:🥕", "answer": false},
                    {"picture": "emoji:🍌", "answer": true}]})";
    return Parsed((text + "]}").c_str());
}

Json ValidOpponents() {
    return Parsed(R"({"opponents": [
        {"name": "Robo", "head": "emoji:🤖", "color": "#5B7DB1"},
        {"name": "Foxy", "head": "emoji:🦊", "color": "#E07A2F80"},
        {"name": "Boo", "head": "emoji:👻", "color": "#a7a3d9"}]})");
}

Json ValidLevels() {
    return Parsed(R"({"levels": [
        {"name": "1", "backdrop": "#24344D", "viewers": ["emoji:🐻"]},
        {"name": "level_2", "backdrop": "#1F4E5A", "viewers": []}],
        "repeatStartingLevel": 1})");
}

/// A picture entry of a question, `emoji` after "emoji:".
engine::json::Value Picture(const char* emoji, bool answer, Json& document) {
    engine::json::Value picture(rapidjson::kObjectType);
    picture.AddMember("picture", engine::json::String(std::string("emoji:") + emoji, document),
                      document.GetAllocator());
    picture.AddMember("answer", answer, document.GetAllocator());
    return picture;
}

struct BrokenCase {
    const char* what;
    std::function<void(Json&)> breakIt;
    std::string message;  // the whole message
};

std::string MessageOf(const std::function<void()>& parse) {
    try {
        parse();
    } catch (const content::ContentError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(ContentLoaderTest, ValidFilesReadAsWritten) {
    const auto questions = content::ParseQuestions(Text(ValidQuestions()), "q.json");
    ASSERT_EQ(questions.size(), 4u);
    EXPECT_EQ(questions[2].category, content::Category::Meme);
    EXPECT_EQ(questions[0].sentence, "Is it a fruit?");
    ASSERT_EQ(questions[0].pictures.size(), 3u);
    EXPECT_EQ(questions[0].pictures[1].texture, "emoji:🥕");
    EXPECT_FALSE(questions[0].pictures[1].answer);

    const auto opponents = content::ParseOpponents(Text(ValidOpponents()), "o.json");
    ASSERT_EQ(opponents.size(), 3u);
    EXPECT_EQ(opponents[1].head, "emoji:🦊");
    EXPECT_EQ(opponents[1].color,
              (content::Rgba{224 / 255.0f, 122 / 255.0f, 47 / 255.0f, 128 / 255.0f}));
    EXPECT_EQ(opponents[2].color.a, 1.0f);

    content::GameContent levels;
    content::ParseLevels(Text(ValidLevels()), "l.json", levels);
    ASSERT_EQ(levels.levels.size(), 2u);
    EXPECT_EQ(levels.levels[1].name, "level_2");
    EXPECT_EQ(levels.levels[0].viewers, std::vector<std::string>{"emoji:🐻"});
    EXPECT_EQ(levels.repeatStartingLevel, 1);
}

TEST(ContentLoaderTest, BrokenQuestionsNameTheFileAndTheEntry) {
    const std::string file = "content/questions.json: ";
    const BrokenCase cases[] = {
        {"answer as text", [](Json& j) { At(j, "/questions/3/pictures/1/answer") = "yes"; },
         file + "questions[3].pictures[1]: answer must be true or false"},
        {"answer missing", [](Json& j) { At(j, "/questions/0/pictures/2").RemoveMember("answer"); },
         file + "questions[0].pictures[2]: answer is missing"},
        {"unknown category", [](Json& j) { At(j, "/questions/1/category") = "Funny"; },
         file + "questions[1]: category must be Common, Unique or Meme"},
        {"empty sentence", [](Json& j) { At(j, "/questions/0/sentence") = ""; },
         file + "questions[0]: sentence must be a non-empty text"},
        {"sentence past the bound",
         [](Json& j) {
             At(j, "/questions/2/sentence") = engine::json::String(std::string(1000000, 'a'), j);
         },
         file + "questions[2]: sentence must be at most 200 bytes long, not 1000000"},
        {"picture name past the bound",
         [](Json& j) {
             At(j, "/questions/0/pictures/0/picture") =
                 engine::json::String(std::string(300, 'p'), j);
         },
         file + "questions[0].pictures[0]: picture must be at most 256 bytes long, not 300"},
        {"misspelt key",
         [](Json& j) { At(j, "/questions/2").AddMember("qustion", "Is it?", j.GetAllocator()); },
         file + "questions[2]: unknown key \"qustion\""},
        // Of several the first in byte order, as the file's order may be any.
        {"misspelt keys",
         [](Json& j) {
             At(j, "/questions/2").AddMember("sentences", "Is it?", j.GetAllocator());
             At(j, "/questions/2").AddMember("categories", "Meme", j.GetAllocator());
         },
         file + "questions[2]: unknown key \"categories\""},
        {"two pictures", [](Json& j) { At(j, "/questions/0/pictures").PopBack(); },
         file + "questions[0]: pictures must hold 3 to 10 pictures, not 2"},
        {"eleven pictures",
         [](Json& j) {
             engine::json::Value& pictures = At(j, "/questions/1/pictures");
             for (const char* e : {"🍇", "🍓", "🥦", "🍐", "🍑", "🍒", "🍋", "🥝"})
                 pictures.PushBack(Picture(e, true, j), j.GetAllocator());
         },
         file + "questions[1]: pictures must hold 3 to 10 pictures, not 11"},
        {"picture twice", [](Json& j) { At(j, "/questions/0/pictures/2/picture") = "emoji:🍎"; },
         file + "questions[0].pictures[2]: picture \"emoji:🍎\" is already pictures[0] of this "
                "question"},
        {"emoji without emoji",
         [](Json& j) { At(j, "/questions/0/pictures/0/picture") = "emoji:"; },
         file + "questions[0].pictures[0]: picture must name an emoji after \"emoji:\""},
        {"picture not an object", [](Json& j) { At(j, "/questions/0/pictures/1") = 7; },
         file + "questions[0].pictures[1]: must be an object"},
        {"no questions", [](Json& j) { At(j, "/questions").SetArray(); },
         file + "questions: must hold at least one question"},
        {"questions not a list", [](Json& j) { At(j, "/questions").SetObject(); },
         file + "questions must be a list"},
        {"not an object", [](Json& j) { j.SetArray(); },
         file + "the file must hold one JSON object"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        Json document = ValidQuestions();
        c.breakIt(document);
        EXPECT_EQ(
            MessageOf([&] { content::ParseQuestions(Text(document), "content/questions.json"); }),
            c.message);
    }
}

TEST(ContentLoaderTest, BrokenOpponentsAndLevelsNameTheFileAndTheEntry) {
    const std::string opponents = "content/opponents.json: ";
    const BrokenCase opponentCases[] = {
        {"two opponents",
         [](Json& j) { At(j, "/opponents").Erase(At(j, "/opponents").Begin() + 1); },
         opponents + "opponents: must hold at least 3 opponents, not 2"},
        {"colour by name", [](Json& j) { At(j, "/opponents/1/color") = "red"; },
         opponents + "opponents[1]: color must be a colour written \"#RRGGBB\" or \"#RRGGBBAA\""},
        {"colour not hex", [](Json& j) { At(j, "/opponents/0/color") = "#12345G"; },
         opponents + "opponents[0]: color must be a colour written \"#RRGGBB\" or \"#RRGGBBAA\""},
        {"head twice", [](Json& j) { At(j, "/opponents/2/head") = "emoji:🤖"; },
         opponents + "opponents[2]: head \"emoji:🤖\" is already the head of opponents[0]"},
        {"name past the bound",
         [](Json& j) {
             At(j, "/opponents/0/name") = engine::json::String(std::string(65, 'n'), j);
         },
         opponents + "opponents[0]: name must be at most 64 bytes long, not 65"},
        {"no name", [](Json& j) { At(j, "/opponents/0").RemoveMember("name"); },
         opponents + "opponents[0]: name is missing"},
    };
    for (const BrokenCase& c : opponentCases) {
        SCOPED_TRACE(c.what);
        Json document = ValidOpponents();
        c.breakIt(document);
        EXPECT_EQ(
            MessageOf([&] { content::ParseOpponents(Text(document), "content/opponents.json"); }),
            c.message);
    }

    const std::string levels = "content/levels.json: ";
    const BrokenCase levelCases[] = {
        {"name with a slash", [](Json& j) { At(j, "/levels/0/name") = "../1"; },
         levels + "levels[0]: name must be 1 to 64 letters, digits, '-' or '_'"},
        {"name twice", [](Json& j) { At(j, "/levels/1/name") = "1"; },
         levels + "levels[1]: name \"1\" is already used by another level"},
        {"repeat past the list", [](Json& j) { At(j, "/repeatStartingLevel") = 2; },
         levels + "repeatStartingLevel must be a level index from 0 to 1, not 2"},
        {"repeat below the list", [](Json& j) { At(j, "/repeatStartingLevel") = -1; },
         levels + "repeatStartingLevel must be a level index from 0 to 1, not -1"},
        {"repeat not whole", [](Json& j) { At(j, "/repeatStartingLevel").SetDouble(0.5); },
         levels + "repeatStartingLevel must be a whole number"},
        {"repeat past an int",
         [](Json& j) { At(j, "/repeatStartingLevel").SetUint64(4294967296u); },
         levels + "repeatStartingLevel is out of range: 4294967296"},
        {"repeat below an int",
         [](Json& j) { At(j, "/repeatStartingLevel").SetInt64(-4294967296ll); },
         levels + "repeatStartingLevel is out of range: -4294967296"},
        {"too many viewers",
         [](Json& j) {
             for (int v = 0; v < 16; ++v)
                 At(j, "/levels/0/viewers").PushBack("emoji:🐻", j.GetAllocator());
         },
         levels + "levels[0]: viewers must hold at most 16 pictures, not 17"},
        {"viewer not a name", [](Json& j) { At(j, "/levels/0/viewers/0") = 3; },
         levels + "levels[0].viewers[0]: must be a picture name of at most 256 bytes"},
        {"no levels", [](Json& j) { At(j, "/levels").SetArray(); },
         levels + "levels: must hold at least one level"},
    };
    for (const BrokenCase& c : levelCases) {
        SCOPED_TRACE(c.what);
        Json document = ValidLevels();
        c.breakIt(document);
        content::GameContent into;
        EXPECT_EQ(
            MessageOf([&] { content::ParseLevels(Text(document), "content/levels.json", into); }),
            c.message);
    }
}

// The shipped file spells out the defaults; what a file leaves out keeps them.
TEST(ContentLoaderTest, TuningKeepsTheDefaultsOfWhatItLeavesOut) {
    const content::Tuning defaults;
    EXPECT_EQ(defaults.fixedAmount, 20);
    EXPECT_EQ(defaults.earlyCeiling, (std::vector<content::Tuning::Ceiling>{{2, 6}, {9, 7}}));
    const std::string shipped = content::ReadContentFile(
        (content::DefaultContentFolder() / "tuning.json").generic_string());
    EXPECT_EQ(content::ParseTuning(shipped, "tuning.json"), defaults);
    EXPECT_EQ(content::ParseTuning("{}", "tuning.json"), defaults);

    content::Tuning expected = defaults;
    expected.drawCompletesLevel = false;
    expected.opponentEven = 1;
    expected.earlyCeiling.clear();
    EXPECT_EQ(content::ParseTuning(R"({"drawCompletesLevel": false, "opponentOdds": {"even": 1},
                                       "earlyCeiling": []})",
                                   "tuning.json"),
              expected);
}

TEST(ContentLoaderTest, BrokenTuningNamesTheKeyAndTheRange) {
    const std::string t = "content/tuning.json: ";
    const std::pair<const char*, std::string> cases[] = {
        {R"({"fixedAmount": 0})", t + "fixedAmount must be a whole number from 1 to 100, not 0"},
        {R"({"fixedAmount": 101})",
         t + "fixedAmount must be a whole number from 1 to 100, not 101"},
        {R"({"fixedAmount": -5})", t + "fixedAmount must be a whole number from 1 to 100, not -5"},
        {R"({"fixedAmount": 18446744073709551616})",
         t + "fixedAmount must be a whole number from 1 to 100"},
        {R"({"fixedAmount": 20.5})", t + "fixedAmount must be a whole number from 1 to 100"},
        {R"({"opponentOdds": {"ahead": 1.5}})",
         t + "opponentOdds: ahead must be a number from 0 to 1, not 1.5"},
        {R"({"opponentOdds": {"behind": -1}})",
         t + "opponentOdds: behind must be a number from 0 to 1, not -1"},
        {R"({"opponentOdds": {"even": "half"}})",
         t + "opponentOdds: even must be a number from 0 to 1"},
        {R"({"opponentOdds": {"level": 0.5}})", t + "opponentOdds: unknown key \"level\""},
        {R"({"opponentOdds": 0.5})", t + "opponentOdds: must be an object"},
        {R"({"earlyCeiling": [{"lastLevelIndex": 2}]})",
         t + "earlyCeiling[0]: maxOpponentScore is missing"},
        {R"({"earlyCeiling": [{"lastLevelIndex": 2, "maxOpponentScore": 11}]})",
         t + "earlyCeiling[0]: maxOpponentScore must be a whole number from 0 to 10, not 11"},
        {R"({"earlyCeiling": [{"lastLevelIndex": -1, "maxOpponentScore": 1}]})",
         t + "earlyCeiling[0]: lastLevelIndex must be a whole number from 0 to 9999, not -1"},
        {R"({"earlyCeiling": [{"lastLevelIndex": 4, "maxOpponentScore": 6},
                              {"lastLevelIndex": 4, "maxOpponentScore": 7}]})",
         t + "earlyCeiling[1]: lastLevelIndex must be above the one before (4), not 4"},
        {R"({"drawCompletesLevel": 1})", t + "drawCompletesLevel must be true or false"},
        {R"({"fixedamount": 20})", t + "unknown key \"fixedamount\""},
    };
    for (const auto& [text, message] : cases)
        // An init-capture: clang before 16 cannot capture a structured binding.
        EXPECT_EQ(MessageOf([&text = text] { content::ParseTuning(text, "content/tuning.json"); }),
                  message)
            << text;
}

TEST(ContentLoaderTest, TextThatIsNotJsonNamesTheFileAndThePlace) {
    const std::string message =
        MessageOf([] { content::ParseQuestions("{\"questions\": [", "content/questions.json"); });
    EXPECT_TRUE(message.starts_with("content/questions.json: not valid JSON: ")) << message;
    EXPECT_NE(message.find("line 1"), std::string::npos) << message;

    // A number past a double: the same kind of line, not the JSON library's own.
    const std::string huge = MessageOf([] {
        content::GameContent into;
        content::ParseLevels("{\"levels\": [], \"repeatStartingLevel\": 1e400}",
                             "content/levels.json", into);
    });
    EXPECT_TRUE(huge.starts_with("content/levels.json: not valid JSON: ")) << huge;

    // A key written twice is refused, not read as its last value.
    EXPECT_EQ(MessageOf([] {
                  content::ParseTuning(R"({"fixedAmount": 5, "fixedAmount": 6})",
                                       "content/tuning.json");
              }),
              "content/tuning.json: not valid JSON: key \"fixedAmount\" appears twice in one "
              "object");

    // Nesting is bounded while the text is read: a megabyte of brackets is
    // refused as such, not walked into a tree of a million levels.
    const std::string deep = "{\"questions\": " + std::string(1 << 20, '[');
    EXPECT_EQ(MessageOf([&] { content::ParseQuestions(deep, "content/questions.json"); }),
              "content/questions.json: not valid JSON: nested deeper than 64");
}

class ContentFolderTest : public ::testing::Test {
  protected:
    void Write(const char* name, const Json& document) { Write(name, Text(document)); }
    void Write(const char* name, const std::string& text) { std::ofstream(folder_ / name) << text; }

    const testing_support::TempFolder scratch_;
    const std::filesystem::path& folder_ = scratch_.path();
};

TEST_F(ContentFolderTest, EveryLevelNeedsItsQuestion) {
    Json questions = ValidQuestions();
    At(questions, "/questions").PopBack();  // 3 questions
    Json levels = ValidLevels();
    for (const char* name : {"3", "4"})
        At(levels, "/levels")
            .PushBack(engine::json::Value(Parsed(("{\"name\": \"" + std::string(name) +
                                                  R"(", "backdrop": "#000000", "viewers": []})")
                                                     .c_str()),
                                          levels.GetAllocator()),
                      levels.GetAllocator());
    Write("questions.json", questions);
    Write("opponents.json", ValidOpponents());
    Write("levels.json", levels);
    const std::string q = (folder_ / "questions.json").generic_string();
    const std::string l = (folder_ / "levels.json").generic_string();
    EXPECT_EQ(
        MessageOf([&] { content::LoadGameContent(folder_); }),
        q + ": questions: 3 questions for 4 levels of " + l + "; every level needs its question");

    std::filesystem::remove(folder_ / "levels.json");
    EXPECT_EQ(MessageOf([&] { content::LoadGameContent(folder_); }), l + ": cannot be read");
}

TEST_F(ContentFolderTest, TuningIsReadWhenTheFolderHoldsIt) {
    Write("questions.json", ValidQuestions());
    Write("opponents.json", ValidOpponents());
    Write("levels.json", ValidLevels());
    EXPECT_EQ(content::LoadGameContent(folder_).tuning, content::Tuning{});
    Write("tuning.json", std::string(R"({"fixedAmount": 35})"));
    EXPECT_EQ(content::LoadGameContent(folder_).tuning.fixedAmount, 35);
    Write("tuning.json", std::string(R"({"fixedAmount": 350})"));
    EXPECT_EQ(MessageOf([&] { content::LoadGameContent(folder_); }),
              (folder_ / "tuning.json").generic_string() +
                  ": fixedAmount must be a whole number from 1 to 100, not 350");
}

// What stands in a content file's place must not block the start or fill the
// memory: a FIFO, a folder, a link to an endless device.
TEST_F(ContentFolderTest, OnlyRegularFilesAreRead) {
    const std::string q = (folder_ / "questions.json").generic_string();
    const std::pair<const char*, void (*)(const std::filesystem::path&)> cases[] = {
        {"a FIFO", [](const std::filesystem::path& p) { ::mkfifo(p.c_str(), 0644); }},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
        {"a link to /dev/zero",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        std::filesystem::remove_all(folder_ / "questions.json");
        make(folder_ / "questions.json");
        EXPECT_EQ(MessageOf([&] { content::LoadGameContent(folder_); }),
                  q + ": cannot be read: not a regular file");
    }
}

}  // namespace
