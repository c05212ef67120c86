/*
 * Runs the content tool's commands against a local HTTP server and temporary folders, and judges
 * them by exit code, printed text and the files left behind. Fetch turns spreadsheet rows into
 * questions.json, Check judges a content folder, Export writes the questions as CSV, and Diff
 * compares two questions files. The fetch tests serve small made-up sheets, while the check tests
 * edit a copy of the shipped content. For Check and Diff, exit code 0 means nothing to report, 1 a
 * finding and 2 an unreadable file; Fetch answers a refused sheet with 1.
 */
#include "app/content_tool/content_tool.h"

#include <gtest/gtest.h>
#include <rapidjson/pointer.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/window/picture_files.h"
#include "content/content_loader.h"
#include "engine/base/json.h"
#include "tests/support/local_http_server.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::json::Document;
using engine::json::Value;
using testing_support::HttpAnswer;
using testing_support::HttpRequest;

/// The value at `pointer` ("/questions/0/sentence") in `root`, which must
/// hold one.
engine::json::Value& At(engine::json::Value& root, const char* pointer) {
    // Get returns null when a step of the path is absent, and throwing then fails the test with
    // the pointer in the message instead of dereferencing null. The returned reference points into
    // `root`, so it must not outlive that document.
    engine::json::Value* value = rapidjson::Pointer(pointer).Get(root);
    if (!value) throw std::logic_error(std::string("nothing at ") + pointer);
    return *value;
}

Document Parsed(const std::string& text) {
    Document document;
    EXPECT_EQ(engine::json::Parse(text, document), "") << text;
    return document;
}

constexpr const char* kKey = "content-Secret-Key-7";

/// A values answer of the spreadsheet service holding `rows` (a JSON list).
HttpAnswer Rows(const std::string& rows) {
    return {200,
            R"({"range": "Questions!A1:D9", "majorDimension": "ROWS", "values": )" + rows + "}"};
}

/// Six cards of "Is it a fruit?", three of them yes, after a header row.
const std::string kGoodSheet = R"([["category", "question", "picture", "answer"],
    ["Common", "Is it a fruit?", "🍎", "yes"], ["Common", "Is it a fruit?", "🥕", "no"],
    ["Common", "Is it a fruit?", "🍌", "yes"], ["Common", "Is it a fruit?", "🥦", "no"],
    ["Common", "Is it a fruit?", "🍇", "yes"], ["Common", "Is it a fruit?", "🧱", "no"],
    ["Unique", "Can it fly?", "🦅", "yes"], ["Unique", "Can it fly?", "🐢", "no"],
    ["Unique", "Can it fly?", "🦋", "yes"], ["Unique", "Can it fly?", "🚗", "no"],
    ["Unique", "Can it fly?", "🐝", "yes"], ["Unique", "Can it fly?", "🐟", "NO"]])";

// Points Fetch at the local server and uses one temporary folder both for the key file and for the
// output, which is why sheets.key shows up beside questions.json when a test lists the folder.
// GoogleTest builds a new fixture for each test, but the cases looped over within one test share
// the folder.
class ContentFetchTest : public ::testing::Test {
  protected:
    ContentFetchTest() {
        options.sheetId = "doc-1";
        options.sheetName = "Questions";
        options.service.host = server.Url();
        options.service.keyFile = folder.Write("sheets.key", kKey);
        options.service.limits.totalTimeoutSeconds = 2;
        options.outFolder = folder.path().string();
    }

    testing_support::TempFolder folder;
    testing_support::LocalHttpServer server;
    content_tool::FetchOptions options;
};

TEST_F(ContentFetchTest, WritesQuestionsTheGameReadsAndNamesNoKey) {
    server.SetHandler([](const HttpRequest&) { return Rows(kGoodSheet); });
    std::ostringstream out, err;
    ASSERT_EQ(content_tool::Fetch(options, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), folder.Path("questions.json") + ": 2 questions, 12 cards\n");
    const std::string text = folder.Read("questions.json");
    const auto questions = content::ParseQuestions(text, "questions.json");
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[1].sentence, "Can it fly?");
    EXPECT_EQ(questions[1].category, content::Category::Unique);
    // Index 5 is the last row of the sheet. Its picture cell holds the bare emoji, and the fetch
    // puts "emoji:" in front; its answer is spelled NO, unlike the lower-case answers of the other
    // rows.
    EXPECT_EQ(questions[1].pictures[5].texture, "emoji:🐟");
    EXPECT_FALSE(questions[1].pictures[5].answer) << "answers read in any case";
    EXPECT_EQ(text.find(kKey), std::string::npos);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"questions.json", "sheets.key"}))
        << "levels and opponents are left alone";
}

// Cells are named by column letter and by row counted from 1, so a bad answer in the fourth cell
// of the second row is D2. These sheets have no header: the Animals case shows that a first row
// with an unknown category is reported as A1 rather than skipped as a heading.
TEST_F(ContentFetchTest, ABadSheetIsRefusedNamingTheCellAndNothingIsWritten) {
    // `error` may be just a part of the message, since it is searched for in what Fetch printed.
    // In the last case the key itself stands in the category cell, so the message quoting that
    // cell has to show *** in its place.
    struct Case {
        const char* what;
        std::string rows;
        std::string error;
    } cases[] = {
        {"an answer neither yes nor no",
         R"([["Common", "Is it red?", "🍎", "yes"], ["Common", "Is it red?", "🥦", "maybe"]])",
         "ERROR: D2: expected yes or no, found \"maybe\"\n"},
        {"an unknown category", R"([["Animals", "Is it red?", "🍎", "yes"]])",
         "ERROR: A1: expected a category Common, Unique or Meme, found \"Animals\"\n"},
        {"a card without a picture", R"([["Common", "Is it red?", "", "yes"]])",
         "ERROR: C1: expected a picture, found an empty cell\n"},
        {"a fifth cell", R"([["Common", "Is it red?", "🍎", "yes", "x"]])",
         "ERROR: E1: expected 4 cells (category, question, picture, answer), found \"x\"\n"},
        {"a question changing category midway",
         R"([["Common", "Is it red?", "🍎", "yes"], ["Meme", "Is it red?", "🥦", "no"]])",
         "ERROR: A2: expected Common as in the question's rows above, found \"Meme\"\n"},
        {"a deck the game refuses (too few cards)", R"([["Common", "Is it red?", "🍎", "yes"]])",
         "questions[0]: pictures must hold 3 to 10 pictures, not 1"},
        {"no rows", "[]", "ERROR: the sheet holds no questions\n"},
        {"the key in a cell", std::string(R"([[")") + kKey + R"(", "Is it red?", "🍎", "yes"]])",
         "found \"***\""},
    };
    for (const Case& c : cases) {
        server.SetHandler([&](const HttpRequest&) { return Rows(c.rows); });
        std::ostringstream out, err;
        EXPECT_EQ(content_tool::Fetch(options, out, err), 1) << c.what;
        EXPECT_NE(err.str().find(c.error), std::string::npos) << c.what << ": " << err.str();
        EXPECT_EQ(err.str().find(kKey), std::string::npos) << c.what;
        // Read gives "(missing)" for a file that is not there. A file left behind by one case
        // would make the following ones fail too.
        EXPECT_EQ(folder.Read("questions.json"), "(missing)") << c.what;
    }
}

/// A content folder copied from the shipped one, with questions.json edited.
class ContentCheckTest : public ::testing::Test {
  protected:
    // Copies the content so that tests can overwrite or delete files while the shipped folder
    // stays as it is. If Check comes to need another content file, it has to be added to this
    // list.
    ContentCheckTest() {
        const std::filesystem::path shipped = content::DefaultContentFolder();
        for (const char* name : {"questions.json", "opponents.json", "levels.json", "tuning.json"})
            std::filesystem::copy_file(shipped / name, folder.path() / name);
        std::filesystem::copy(shipped / "pictures", folder.path() / "pictures",
                              std::filesystem::copy_options::recursive);
        shipped_ = folder.Read("questions.json");
    }
    // Runs Check on the copied folder and returns its exit code. `printed` is replaced, not
    // appended to, and holds the normal output followed by the errors, so a test can search for a
    // message without knowing which stream it went to.
    int Check(std::string& printed, bool json = false,
              const content_tool::CheckOptions& options = {}) {
        std::ostringstream out, err;
        const int code = content_tool::Check(folder.path(), json, options, out, err);
        printed = out.str() + err.str();
        return code;
    }

    /// questions.json as shipped, parsed anew for each edit.
    Document Questions() const { return Parsed(shipped_); }

    testing_support::TempFolder folder;

  private:
    std::string shipped_;
};

TEST_F(ContentCheckTest, TheShippedContentPassesEveryRule) {
    std::string printed;
    EXPECT_EQ(Check(printed), 0) << printed;
}

TEST_F(ContentCheckTest, EachWritersRuleNamesTheFileAndTheQuestion) {
    Document shipped = Questions();
    const std::string sentence(engine::json::Text(At(shipped, "/questions/0/sentence")));
    // The messages count questions from 1 while JSON pointers count from 0, so /questions/0 is
    // question 1 here.
    const std::string entry = folder.Path("questions.json") + ": question 1 \"" + sentence + "\": ";
    struct Case {
        const char* what;
        std::function<void(Value&)> edit;
        std::string line;
    } cases[] = {
        {"too few cards",
         [](Value& deck) {
             Value& pictures = At(deck, "/pictures");
             // Drops two cards, so this case needs 6 or 7 in the first shipped question: 6 - 2 = 4
             // is under the tool's minimum of 6 but not under the game's own minimum of 3. With 8
             // cards, the 6 left would pass and the test would fail.
             pictures.Erase(pictures.Begin(), pictures.Begin() + 2);
         },
         "cards, expected 6 to 10"},
        {"all answers yes",
         [](Value& deck) {
             for (Value& card : At(deck, "/pictures").GetArray()) At(card, "/answer") = true;
         },
         "cards are yes (100 %), expected 30 to 70 %"},
    };
    for (const Case& c : cases) {
        // Parsed anew, so the second case does not start with the two cards already dropped by the
        // first.
        Document edited = Questions();
        c.edit(At(edited, "/questions/0"));
        folder.Write("questions.json", engine::json::Write(edited, {.indent = 2}));
        std::string printed;
        EXPECT_EQ(Check(printed), 1) << c.what;
        EXPECT_NE(printed.find(entry), std::string::npos) << c.what << ": " << printed;
        EXPECT_NE(printed.find(c.line), std::string::npos) << c.what << ": " << printed;
    }
}

TEST_F(ContentCheckTest, PicturesAndTextAreCheckedByTheirOwnRules) {
    content_tool::CheckOptions options;
    // The two predicates turn down one picture and one sentence, both of which have to be in the
    // shipped content. If that question is reworded or loses its apple, a predicate rejects
    // nothing and the test fails although the tool works.
    options.pictureDrawable = [](const std::string& texture) { return texture != "emoji:🍎"; };
    options.textFits = [](const std::string& sentence) { return sentence != "Is it a fruit?"; };
    std::string printed;
    EXPECT_EQ(Check(printed, false, options), 1);
    EXPECT_NE(printed.find("\"Is it a fruit?\": picture 🍎 has no picture file"), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("\"Is it a fruit?\": the question does not fit on two lines"),
              std::string::npos)
        << printed;
}

TEST_F(ContentCheckTest, EveryPictureNeedsItsFileAmongTheShippedPictures) {
    content_tool::CheckOptions options;
    // Made once and used for both checks. The second has to notice the file deleted in between, so
    // the predicate cannot rely on a list of files remembered from its creation or from the first
    // check.
    options.pictureDrawable = content_tool::ShippedPictures(folder.path());
    std::string printed;
    EXPECT_EQ(Check(printed, false, options), 0) << printed;

    Document shipped = Questions();
    const std::string first(engine::json::Text(At(shipped, "/questions/0/pictures/0/picture")));
    std::filesystem::remove(folder.path() / "pictures" / app_window::PictureFileName(first));
    EXPECT_EQ(Check(printed, false, options), 1);
    EXPECT_NE(printed.find(": question 1 "), std::string::npos) << printed;
    // substr(6) cuts off the six characters of "emoji:", which the message leaves out.
    EXPECT_NE(printed.find("picture " + first.substr(6) + " has no picture file"),
              std::string::npos)
        << printed;
}

TEST_F(ContentCheckTest, TheGamesOwnRulesComeFirstAndUnreadableFilesExitWithTwo) {
    std::string printed;
    // Edits whose result is still well-formed JSON but is refused by the loader, paired with the
    // text expected right after the file's path. The last one works because RapidJSON's AddMember
    // does not look for an existing name: the object gets two category members and both are
    // written out.
    const std::pair<std::function<void(Document&)>, std::string> gameRules[] = {
        {[](Document& q) { At(q, "/questions/0/category") = "Animals"; },
         "questions[0]: category must be Common, Unique or Meme"},
        {[](Document& q) {
             Value& pictures = At(q, "/questions/0/pictures");
             // CopyFrom makes a deep copy. Plain assignment in RapidJSON moves the value and would
             // leave null as the first picture, which is a different error from a duplicate.
             pictures[1].CopyFrom(pictures[0], q.GetAllocator());
         },
         "questions[0].pictures[1]: picture"},
        // JSON, but JSON the game refuses: the loader says why.
        {[](Document& q) { At(q, "/questions/0").AddMember("category", "Meme", q.GetAllocator()); },
         "not valid JSON: key \"category\" appears twice in one object"},
    };
    for (const auto& [edit, message] : gameRules) {
        Document edited = Questions();
        edit(edited);
        folder.Write("questions.json", engine::json::Write(edited, {.indent = 2}));
        EXPECT_EQ(Check(printed), 1) << message;
        EXPECT_NE(printed.find(folder.Path("questions.json") + ": " + message), std::string::npos)
            << printed;
    }

    // questions.json still holds the doubled key from the last pass of the loop, yet the exit code
    // is now 2 and the JSON report below does not mention that file. Files that are missing or not
    // JSON take precedence over broken content rules.
    folder.Write("levels.json", "{ not json");
    EXPECT_EQ(Check(printed), 2);
    EXPECT_NE(printed.find("levels.json: not valid JSON"), std::string::npos) << printed;
    std::filesystem::remove(folder.path() / "opponents.json");
    EXPECT_EQ(Check(printed, true), 2);
    // Keys sorted, two spaces a level.
    const std::string opponents = folder.Path("opponents.json");
    const std::string levels = folder.Path("levels.json");
    // Comparing the whole text fixes the order of the errors as well as the layout. The two errors
    // differ in shape: the missing file has its path inside `message` and an empty `file`, while
    // the unparsable one has its path in `file`.
    EXPECT_EQ(printed,
              "{\n"
              "  \"errors\": [\n"
              "    {\n"
              "      \"entry\": \"\",\n"
              "      \"file\": \"\",\n"
              "      \"message\": " +
                  engine::json::Quote(opponents + ": cannot be read") +
                  "\n"
                  "    },\n"
                  "    {\n"
                  "      \"entry\": \"\",\n"
                  "      \"file\": " +
                  engine::json::Quote(levels) +
                  ",\n"
                  "      \"message\": \"not valid JSON\"\n"
                  "    }\n"
                  "  ],\n"
                  "  \"ok\": false\n"
                  "}\n");
}

TEST(ContentExport, TheSheetOfTheShippedQuestionsFetchesBackToTheSameQuestions) {
    std::ostringstream csv, err;
    ASSERT_EQ(content_tool::Export(content::DefaultContentFolder(), csv, err), 0) << err.str();
    // Read back as the spreadsheet service would serve the CSV's cells.
    sheet_service::SheetTable table;
    std::istringstream lines(csv.str());
    // Lines are split before quotes are looked at, so this small reader cannot take a line break
    // inside a quoted cell.
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> row;
        std::string cell;
        bool quoted = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            // Inside quotes, two quotes in a row stand for one literal quote. This must be tested
            // before the lone quote below: in "say ""hi""" the pair before hi gives one quote, and
            // of the three at the end two give a quote and the third closes the cell, leaving say
            // "hi".
            if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = !quoted;
            } else if (c == ',' && !quoted) {
                row.push_back(cell);
                cell.clear();
            } else {
                cell += c;
            }
        }
        // The last cell has no comma after it, so without this line a row would lose its answer
        // column.
        row.push_back(cell);
        table.rows.push_back(row);
    }
    const auto shipped = content::ParseQuestions(
        content::ReadContentFile((content::DefaultContentFolder() / "questions.json").string()),
        "questions.json");
    const auto back = content_tool::QuestionsOfSheet(table);
    // ASSERT stops the test here, because the loop indexes both lists and would read past the end
    // of a shorter one.
    ASSERT_EQ(back.size(), shipped.size());
    for (std::size_t q = 0; q < back.size(); ++q) {
        EXPECT_EQ(back[q].sentence, shipped[q].sentence);
        EXPECT_EQ(back[q].category, shipped[q].category);
        ASSERT_EQ(back[q].pictures.size(), shipped[q].pictures.size());
        for (std::size_t p = 0; p < back[q].pictures.size(); ++p) {
            EXPECT_EQ(back[q].pictures[p].texture, shipped[q].pictures[p].texture);
            EXPECT_EQ(back[q].pictures[p].answer, shipped[q].pictures[p].answer);
        }
    }
}

// The comparison runs from the first file to the second: - marks what is gone, + what is new and ~
// what changed. A question that is gone or new gets a single line, so the three cards of the cat
// question are not listed one by one.
TEST(ContentDiff, OneLineForEachQuestionAndCardAddedRemovedOrChanged) {
    testing_support::TempFolder folder;
    const auto write = [&](const std::string& name, const std::string& sheetRows) {
        sheet_service::SheetTable table;
        const Document rows = Parsed(sheetRows);
        for (const Value& row : rows.GetArray()) {
            std::vector<std::string>& cells = table.rows.emplace_back();
            for (const Value& cell : row.GetArray()) cells.emplace_back(engine::json::Text(cell));
        }
        return folder.Write(name,
                            content_tool::QuestionsJson(content_tool::QuestionsOfSheet(table)));
    };
    const std::string a = write("a.json", R"([
        ["Common", "Is it red?", "🍎", "yes"], ["Common", "Is it red?", "🥦", "no"],
        ["Common", "Is it red?", "🍓", "yes"], ["Meme", "Is it a cat?", "🐱", "yes"],
        ["Meme", "Is it a cat?", "🐶", "no"], ["Meme", "Is it a cat?", "🐭", "no"]])");
    const std::string b = write("b.json", R"([
        ["Common", "Is it red?", "🍎", "yes"], ["Common", "Is it red?", "🥦", "yes"],
        ["Common", "Is it red?", "🍒", "yes"], ["Unique", "Can it fly?", "🦅", "yes"],
        ["Unique", "Can it fly?", "🐢", "no"], ["Unique", "Can it fly?", "🚗", "no"]])");
    std::ostringstream out, err;
    EXPECT_EQ(content_tool::Diff(a, b, out, err), 1) << err.str();
    // The exact text also fixes the order: the removed question, then the removed, changed and
    // added cards of the question both files share, then the new question with its category and
    // number of cards.
    EXPECT_EQ(out.str(),
              "- question \"Is it a cat?\"\n"
              "- card \"Is it red?\" 🍓 yes\n"
              "~ card \"Is it red?\" 🥦 no -> yes\n"
              "+ card \"Is it red?\" 🍒 yes\n"
              "+ question \"Can it fly?\" (Unique, 3 cards)\n");
    std::ostringstream same, none;
    EXPECT_EQ(content_tool::Diff(a, a, same, none), 0);
    EXPECT_EQ(same.str(), "");
    EXPECT_EQ(content_tool::Diff(a, folder.Path("missing.json"), same, none), 2);
}

}  // namespace
