/*
 * Turns a question sheet into questions.json and back into CSV, checks a content folder and
 * compares two of them. Fetch passes the sheet's table through QuestionsOfSheet and QuestionsJson,
 * then has the game's parser accept that text before it replaces the file. Export goes the other
 * way, and its rows have the shape QuestionsOfSheet reads. Check collects findings in stages,
 * going on to the next only when the one before found nothing, while Diff pairs questions by their
 * text. The commands print to the streams they are given and return the exit code.
 */
#include "app/content_tool/content_tool.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/window/picture_files.h"
#include "content/content_loader.h"
#include "engine/base/json.h"
#include "engine/base/log_text.h"
#include "engine/platform/file_write.h"
#include "game/tiles/tile_code_names.h"

namespace content_tool {
namespace {

// Indexed by the value of content::Category, so the order here must follow that enum. CategoryName
// goes from value to name, QuestionsOfSheet from a name's position back to the value.
constexpr std::array<const char*, 3> kCategoryNames = {"Common", "Unique", "Meme"};
constexpr const char* kQuestionsFile = "questions.json";
constexpr const char* kEmojiPrefix = "emoji:";

// The writer's rules.
constexpr std::size_t kMinCards = 6;
// Both card bounds are allowed counts: a deck of 6 or of 10 passes, 5 or 11 is reported.
constexpr std::size_t kMaxCards = 10;
constexpr int kMinYesPercent = 30;
constexpr int kMaxYesPercent = 70;

const char* CategoryName(content::Category category) {
    // No range check: a category added to the enum needs its name in kCategoryNames first.
    return kCategoryNames[static_cast<std::size_t>(category)];
}

/// What a writer sees of a picture: the emoji itself for "emoji:🚀".
std::string Shown(const std::string& texture) {
    // rfind with position 0 only tests whether the text starts with the prefix. The 6 is the
    // length of "emoji:" and has to change along with kEmojiPrefix.
    return texture.rfind(kEmojiPrefix, 0) == 0 ? texture.substr(6) : texture;
}

std::string Lower(std::string text) {
    // Goes byte by byte through unsigned char, because tolower is undefined for negative values,
    // which the bytes of UTF-8 text can be where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trimmed(const std::string& text) {
    // For " yes " the first kept index is 1 and the last is 3, so 3 - 1 + 1 = 3 characters are
    // taken. Text of blanks alone returns early, so the second search is sure to find something.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

[[noreturn]] void FailAt(int row, int column, const std::string& what) {
    // Row and column count from 0: row 6, column 3 is the cell the sheet calls D7.
    throw tile_code_names::TileGridError(tile_code_names::CellName(row, column) + ": " + what);
}

bool IsHeader(const std::vector<std::string>& row) {
    static const std::array<const char*, 4> kHeader = {"category", "question", "picture", "answer"};
    // A header has exactly four cells, so a first row with a fifth cell is read as a card row.
    // Case and surrounding blanks do not matter.
    if (row.size() != kHeader.size()) return false;
    for (std::size_t i = 0; i < row.size(); ++i)
        if (Lower(Trimmed(row[i])) != kHeader[i]) return false;
    return true;
}

std::string QuestionEntry(std::size_t index, const std::string& sentence) {
    // Questions are numbered from 1 for the reader, so index 11 reads as question 12.
    return "question " + std::to_string(index + 1) + " " + engine::Quoted(sentence);
}

std::vector<content::Question> ReadQuestionsFrom(const std::filesystem::path& place) {
    // Accepts a content folder or the questions file itself, which is why diff and export take
    // either. A ContentError passes through to the caller, which turns it into exit code 2.
    const std::filesystem::path file =
        std::filesystem::is_directory(place) ? place / kQuestionsFile : place;
    const std::string text = content::ReadContentFile(file.string());
    return content::ParseQuestions(text, file.string());
}

}  // namespace

// Makes one pass over the rows and stops at the first bad cell by throwing, so a caller gets all
// the questions or none. The open question is the last element of the result; each row either adds
// a card to it or starts the next one.
std::vector<content::Question> QuestionsOfSheet(const sheet_service::SheetTable& table) {
    std::vector<content::Question> questions;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const std::vector<std::string>& row = table.rows[r];
        const int at = static_cast<int>(r);
        // Only the first row may be a header. The same words further down are read as a card and
        // refused, since "category" is no category name.
        if (r == 0 && IsHeader(row)) continue;
        // A row without cells counts as blank too, as all_of is true for an empty range. A blank
        // row does not close a deck: the same question text after it still continues the question.
        if (std::all_of(row.begin(), row.end(),
                        [](const std::string& cell) { return Trimmed(cell).empty(); }))
            continue;  // a blank row between questions
        // Column index 4 is the fifth cell, column E. Its presence is enough to refuse the row,
        // even when it is empty.
        if (row.size() > 4)
            FailAt(at, 4,
                   "expected 4 cells (category, question, picture, answer), found " +
                       tile_code_names::Quoted(row[4]));
        // A row may hold fewer than four cells; the missing ones read as empty, so they get the
        // same messages as cells left blank.
        const auto cell = [&](std::size_t column) {
            return column < row.size() ? Trimmed(row[column]) : std::string();
        };
        const std::string category = cell(0), sentence = cell(1), picture = cell(2),
                          answer = Lower(cell(3));
        // The category must match in its exact case, so "common" is refused, while the answer was
        // lowered and "YES" passes.
        const auto known = std::find(kCategoryNames.begin(), kCategoryNames.end(), category);
        if (known == kCategoryNames.end())
            FailAt(at, 0,
                   "expected a category Common, Unique or Meme, found " +
                       tile_code_names::Quoted(category));
        if (sentence.empty()) FailAt(at, 1, "expected a question, found an empty cell");
        if (picture.empty()) FailAt(at, 2, "expected a picture, found an empty cell");
        if (answer != "yes" && answer != "no")
            FailAt(at, 3, "expected yes or no, found " + tile_code_names::Quoted(cell(3)));
        // The position in the name table is the enum value: "Unique" is found at offset 1 and
        // becomes the category with value 1.
        const auto category_ = static_cast<content::Category>(known - kCategoryNames.begin());
        // A question's rows follow each other: the same text in the row above
        // continues its deck, any other text starts a new question.
        if (questions.empty() || questions.back().sentence != sentence) {
            // Only the last question is compared, so a text that returns after another question
            // starts a second entry instead of joining the first.
            questions.push_back({category_, sentence, {}});
        } else if (questions.back().category != category_) {
            // The first row of a question sets its category. If that row says Unique and the next
            // row of the same question says Meme, the second row is refused at its column A.
            FailAt(at, 0,
                   "expected " + std::string(CategoryName(questions.back().category)) +
                       " as in the question's rows above, found " +
                       tile_code_names::Quoted(category));
        }
        // Writers may enter the bare emoji or the stored form: "🚀" and "emoji:🚀" both become
        // "emoji:🚀". This restores the prefix that Export leaves out through Shown.
        const std::string texture =
            picture.rfind(kEmojiPrefix, 0) == 0 ? picture : kEmojiPrefix + picture;
        questions.back().pictures.push_back({texture, answer == "yes"});
    }
    return questions;
}

std::string QuestionsJson(const std::vector<content::Question>& questions) {
    using engine::json::Quote;
    std::string text = "{\n  \"questions\": [";
    for (std::size_t q = 0; q < questions.size(); ++q) {
        const content::Question& question = questions[q];
        // The separator goes before each entry, with no comma before the first, so no trailing
        // comma can appear, which JSON forbids. The cards below do the same.
        text += q == 0 ? "\n" : ",\n";
        text += "    {\n      \"category\": " + Quote(CategoryName(question.category)) +
                ",\n      \"sentence\": " + Quote(question.sentence) + ",\n      \"pictures\": [";
        for (std::size_t p = 0; p < question.pictures.size(); ++p) {
            const content::Picture& picture = question.pictures[p];
            text += p == 0 ? "\n" : ",\n";
            text += "        { \"picture\": " + Quote(picture.texture) +
                    ", \"answer\": " + (picture.answer ? "true" : "false") + " }";
        }
        text += "\n      ]\n    }";
    }
    text += "\n  ]\n}\n";
    return text;
}

int Export(const std::filesystem::path& folder, std::ostream& out, std::ostream& err) {
    std::vector<content::Question> questions;
    try {
        // Everything is read before the first row is printed, so a failed read leaves `out`
        // without a partial sheet.
        questions = ReadQuestionsFrom(folder);
    } catch (const content::ContentError& e) {
        err << e.what() << "\n";
        return 2;
    }
    // RFC 4180: a field with a comma, a quote or a line break is quoted.
    const auto field = [](const std::string& text) {
        if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
        std::string quoted = "\"";
        // A quote inside a quoted field is doubled: the text Is it "big"? is written as "Is it
        // ""big""?".
        for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        return quoted + "\"";
    };
    // These are the words IsHeader looks for, so an exported sheet can be fetched again with its
    // first row skipped.
    out << "category,question,picture,answer\n";
    for (const content::Question& q : questions)
        for (const content::Picture& p : q.pictures)
            out << CategoryName(q.category) << ',' << field(q.sentence) << ','
                << field(Shown(p.texture)) << ',' << (p.answer ? "yes" : "no") << '\n';
    return 0;
}

int Fetch(const FetchOptions& options, std::ostream& out, std::ostream& err) {
    const auto failed = [&](const std::string& why) {
        err << "ERROR: " << why << "\n";
        return 1;
    };
    std::optional<sheet_service::SheetTable> table;
    // The callback parses the body while the fetch is running and returns the reason when it is no
    // table, or an empty string when it is. The use of *table further down relies on fetch.error
    // being set whenever no table was stored.
    const sheet_service::SheetFetch fetch = sheet_service::FetchSheet(
        options.service, options.sheetId, options.sheetName, [&table](std::string_view body) {
            std::string why;
            table = sheet_service::ReadSheetTable(body, why);
            return table ? std::string() : why;
        });
    if (!fetch.error.empty()) return failed(fetch.error);
    const std::vector<std::string>& secrets = fetch.secrets;

    const std::string file = (std::filesystem::path(options.outFolder) / kQuestionsFile).string();
    std::string text;
    std::size_t cards = 0;
    // Nothing is written inside this block, so a bad row, an empty sheet or a broken game rule
    // leaves the existing file as it was.
    try {
        const std::vector<content::Question> questions = QuestionsOfSheet(*table);
        if (questions.empty()) return failed("the sheet holds no questions");
        for (const content::Question& question : questions) cards += question.pictures.size();
        text = QuestionsJson(questions);
        // The game's own rules, on exactly the text that would be written.
        content::ParseQuestions(text, file);
    } catch (const std::exception& e) {
        // The message can quote cell text that came from the service, so the secrets of the fetch
        // are taken out before it is printed.
        return failed(engine::RedactSecrets(e.what(), secrets));
    }
    try {
        // Writes the same string the parser has just accepted. Anything that alters the text has
        // to happen before that check.
        engine::ReplaceFile(file, text);
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    out << file << ": " << content::ParseQuestions(text, file).size() << " questions, " << cards
        << " cards\n";
    return 0;
}

PictureCheck ShippedPictures(const std::filesystem::path& folder) {
    // The folder is captured by value, since the returned check is called after this function's
    // argument may be gone.
    return [folder](const std::string& texture) {
        const std::filesystem::path file = app_window::PictureFilePath(folder, texture);
        // An empty path means the texture has no picture file name, so it is not reported here.
        if (file.empty()) return true;
        // With an error code the status call does not throw; a missing file yields a type other
        // than regular and so counts as not drawable.
        std::error_code ignored;
        // Not through a link: the game reads its pictures as regular files.
        return std::filesystem::symlink_status(file, ignored).type() ==
               std::filesystem::file_type::regular;
    };
}

std::string Finding::Line() const {
    // Empty parts are left out with their colon, so a finding that carries only a message prints
    // just that message.
    std::string line = file.empty() ? std::string() : file + ": ";
    if (!entry.empty()) line += entry + ": ";
    return line + message;
}

// Collects every fault instead of stopping at the first, in the order of the questions. One
// question can yield several findings, one for each rule and for each picture that cannot be
// drawn.
std::vector<Finding> WriterFindings(const content::GameContent& content,
                                    const CheckOptions& options) {
    std::vector<Finding> findings;
    for (std::size_t q = 0; q < content.questions.size(); ++q) {
        const content::Question& question = content.questions[q];
        const auto add = [&](const std::string& message) {
            // Stores the bare file name; Check puts the folder in front of it later.
            findings.push_back({kQuestionsFile, QuestionEntry(q, question.sentence), message});
        };
        const std::size_t cards = question.pictures.size();
        if (cards < kMinCards || cards > kMaxCards)
            add(std::to_string(cards) + " cards, expected " + std::to_string(kMinCards) + " to " +
                std::to_string(kMaxCards));
        const auto yes = static_cast<std::size_t>(
            std::count_if(question.pictures.begin(), question.pictures.end(),
                          [](const content::Picture& p) { return p.answer; }));
        // Whole percentages compared exactly: yes * 100 against the bounds * cards.
        if (cards > 0 && (yes * 100 < kMinYesPercent * cards || yes * 100 > kMaxYesPercent * cards))
            add(std::to_string(yes) + " of " + std::to_string(cards) + " cards are yes (" +
                std::to_string((yes * 100 + cards / 2) / cards) + " %), expected " +
                std::to_string(kMinYesPercent) + " to " + std::to_string(kMaxYesPercent) + " %");
        // A picture twice in a deck is one of the game's own rules (checked first).
        if (options.pictureDrawable)
            for (const content::Picture& picture : question.pictures)
                if (!options.pictureDrawable(picture.texture))
                    add("picture " + Shown(picture.texture) +
                        " has no picture file (scripts/pick_pictures.sh picks it)");
        // An empty check function means the rule is not applied; calling it would throw
        // std::bad_function_call.
        if (options.textFits && !options.textFits(question.sentence))
            add("the question does not fit on two lines of a 390x844 screen");
    }
    return findings;
}

int Check(const std::filesystem::path& folder, bool json, const CheckOptions& options,
          std::ostream& out, std::ostream& err) {
    std::vector<Finding> findings;
    // Holds `findings` by reference, so it prints what has been collected when it is called. The
    // code also picks the stream: plain lines go to `err` for 2 and to `out` otherwise, while JSON
    // goes to `out` for every code.
    const auto report = [&](int code) {
        if (json) {
            engine::json::Document document;
            auto& allocator = document.GetAllocator();
            engine::json::Value errors(rapidjson::kArrayType);
            for (const Finding& f : findings) {
                engine::json::Value error(rapidjson::kObjectType);
                error.AddMember("file", engine::json::String(f.file, document), allocator);
                error.AddMember("entry", engine::json::String(f.entry, document), allocator);
                error.AddMember("message", engine::json::String(f.message, document), allocator);
                // PushBack moves the value into the array and leaves `error` null, so each round
                // builds a new object. All values share the document's allocator and must not
                // outlive it.
                errors.PushBack(error, allocator);
            }
            document.SetObject();
            document.AddMember("ok", code == 0, allocator);
            document.AddMember("errors", errors, allocator);
            out << engine::json::Write(document, {engine::json::KeyOrder::Sorted, 2}) << "\n";
        } else {
            for (const Finding& f : findings) (code == 2 ? err : out) << f.Line() << "\n";
            if (code == 0) out << folder.string() << ": ok\n";
        }
        return code;
    };
    // Unreadable before wrong: a file that is missing or not JSON says so.
    // What the reader refuses past the syntax (a key twice, a text nested
    // too deep) is JSON the game refuses: the loader below says why.
    for (const char* name : {"questions.json", "opponents.json", "levels.json"}) {
        const std::string file = (folder / name).string();
        try {
            engine::json::TextTree tree;
            const std::string why = engine::json::Parse(content::ReadContentFile(file), tree);
            if (engine::json::IsSyntaxError(why)) findings.push_back({file, "", "not valid JSON"});
        } catch (const content::ContentError& e) {
            // The exception's text is the whole finding; file and entry stay empty so that Line
            // adds nothing in front.
            findings.push_back({"", "", e.what()});
        }
    }
    // Tested after the loop, so one run names each of the three files that cannot be read or
    // parsed.
    if (!findings.empty()) return report(2);
    content::GameContent loaded;
    try {
        // The loader throws at the first rule broken, so this stage gives at most one finding, and
        // the writer's rules run only on content that loaded.
        loaded = content::LoadGameContent(folder);
    } catch (const content::ContentError& e) {
        findings.push_back({"", "", e.what()});
        return report(1);
    }
    findings = WriterFindings(loaded, options);
    // Turns "questions.json" into the path under the checked folder, the form the findings of the
    // first stage use.
    for (Finding& f : findings) f.file = (folder / f.file).string();
    return report(findings.empty() ? 0 : 1);
}

int Diff(const std::filesystem::path& a, const std::filesystem::path& b, std::ostream& out,
         std::ostream& err) {
    std::vector<content::Question> before, after;
    try {
        before = ReadQuestionsFrom(a);
        after = ReadQuestionsFrom(b);
    } catch (const content::ContentError& e) {
        err << e.what() << "\n";
        return 2;
    }
    // Questions are told apart by their text; a text written twice pairs in order.
    std::multimap<std::string, const content::Question*> remaining;
    // The map keeps pointers into `before`, and the pairs below point into both lists, so neither
    // vector may change from here on.
    for (const content::Question& q : before) remaining.emplace(q.sentence, &q);
    bool differ = false;
    // Each difference is printed through this function, which keeps the exit code in step with the
    // output: 1 exactly when a line was printed.
    const auto line = [&](const std::string& text) {
        out << text << "\n";
        differ = true;
    };
    // The old question comes first and is null for an added one. The order follows `after`, so the
    // output does too.
    std::vector<std::pair<const content::Question*, const content::Question*>> pairs;
    for (const content::Question& q : after) {
        const auto found = remaining.find(q.sentence);
        if (found == remaining.end()) {
            pairs.emplace_back(nullptr, &q);
            continue;
        }
        pairs.emplace_back(found->second, &q);
        // A matched question is used up. A text that stands twice in A and three times in B gives
        // two pairs and one added question.
        remaining.erase(found);
    }
    for (const content::Question& q : before) {
        // Compares addresses, not texts, because of two questions with the same text only one may
        // be left over. Walking `before` instead of the map prints removals in file order.
        const bool gone = std::any_of(remaining.begin(), remaining.end(),
                                      [&](const auto& entry) { return entry.second == &q; });
        if (gone) line("- question " + engine::Quoted(q.sentence));
    }
    for (const auto& [was, now] : pairs) {
        const std::string name = engine::Quoted(now->sentence);
        if (!was) {
            line("+ question " + name + " (" + CategoryName(now->category) + ", " +
                 std::to_string(now->pictures.size()) + " cards)");
            continue;
        }
        if (was->category != now->category)
            line("~ question " + name + ": category " + CategoryName(was->category) + " -> " +
                 CategoryName(now->category));
        const auto answer = [](bool yes) { return yes ? "yes" : "no"; };
        // Cards are matched by picture, so moving a card within its deck is no difference. The
        // same holds for moving a question, which is matched by its text.
        std::map<std::string, bool> old;
        for (const content::Picture& p : was->pictures) old.emplace(p.texture, p.answer);
        // Removed cards are printed first, in the old deck's order; added and changed ones follow
        // in the new deck's order.
        for (const content::Picture& p : was->pictures) {
            const bool kept =
                std::any_of(now->pictures.begin(), now->pictures.end(),
                            [&](const content::Picture& n) { return n.texture == p.texture; });
            if (!kept) line("- card " + name + " " + Shown(p.texture) + " " + answer(p.answer));
        }
        for (const content::Picture& p : now->pictures) {
            const auto found = old.find(p.texture);
            if (found == old.end())
                line("+ card " + name + " " + Shown(p.texture) + " " + answer(p.answer));
            else if (found->second != p.answer)
                line("~ card " + name + " " + Shown(p.texture) + " " + answer(found->second) +
                     " -> " + answer(p.answer));
        }
    }
    return differ ? 1 : 0;
}

}  // namespace content_tool
