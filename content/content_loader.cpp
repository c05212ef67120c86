#include "content/content_loader.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "engine/base/json.h"
#include "engine/base/log_text.h"
#include "engine/platform/file_read.h"

namespace content {
namespace {

using Json = engine::json::Value;

/// A JSON number as written back for a message.
std::string NumberText(const Json& value) {
    return engine::json::Write(value);
}

/// Where a value sits: the file and the path of the entry inside it
/// ("questions[3].pictures[1]"; empty for the whole file). The path is
/// spelt out only for a message: a place is a link to the one it is in.
struct Place {
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
    const std::string& file;
    const Place* outer = nullptr;
    const char* key = nullptr;  // null for the whole file
    std::size_t index = kNoIndex;

    Place At(const char* name) const { return {file, this, name}; }
    Place At(const char* name, std::size_t i) const { return {file, this, name, i}; }

    std::string path() const {
        if (!key) return {};
        std::string outerPath = outer ? outer->path() : std::string();
        std::string here = outerPath.empty() ? std::string(key) : outerPath + "." + key;
        if (index != kNoIndex) here += "[" + std::to_string(index) + "]";
        return here;
    }
};

[[noreturn]] void Fail(const Place& at, const std::string& what) {
    const std::string path = at.path();
    throw ContentError(at.file + ": " + (path.empty() ? what : path + ": " + what));
}

/// Reads one content file's text in place: its tree lives only while the
/// file is looked at.
void ParseDocument(std::string_view text, const std::string& file, engine::json::TextTree& into) {
    // Syntax errors, numbers past a double (1e400), a key twice, a text
    // nested deeper than the reader's bound.
    if (const std::string why = engine::json::Parse(text, into); !why.empty())
        Fail({file}, "not valid JSON: " + why);
    if (!into.root().IsObject()) Fail({file}, "the file must hold one JSON object");
}

/// One object of a file and its members under the keys the game knows,
/// gathered in one pass over it. Any other key is refused: a misspelt key
/// would otherwise be ignored and its entry read as missing somewhere less
/// obvious.
class Entry {
  public:
    /// `known`: at most kMostKeys.
    Entry(const Json& value, const Place& place, std::initializer_list<std::string_view> known)
        : at(place), count_(std::min(known.size(), kMostKeys)) {
        assert(known.size() <= kMostKeys);
        if (!value.IsObject()) Fail(at, "must be an object");
        std::copy_n(known.begin(), count_, keys_.begin());
        // Of several unknown keys the first in byte order is named, whatever
        // the file's order. (The reader refuses a key twice.)
        std::optional<std::string_view> unknown;
        for (const auto& member : value.GetObject()) {
            const std::string_view key = engine::json::Text(member.name);
            std::size_t k = 0;
            while (k < count_ && keys_[k] != key) ++k;
            if (k < count_)
                values_[k] = &member.value;
            else if (!unknown || key < *unknown)
                unknown = key;
        }
        if (unknown) Fail(at, "unknown key " + engine::Quoted(*unknown));
    }

    /// The member under `key`, one of the known keys, or null.
    const Json* Find(std::string_view key) const {
        for (std::size_t k = 0; k < count_; ++k)
            if (keys_[k] == key) return values_[k];
        return nullptr;
    }

    /// The member under `key`; refused when the object leaves it out.
    const Json& Member(std::string_view key) const {
        const Json* value = Find(key);
        if (!value) Fail(at, std::string(key) + " is missing");
        return *value;
    }

    const Place& at;

  private:
    static constexpr std::size_t kMostKeys = 4;
    std::size_t count_;
    std::array<std::string_view, kMostKeys> keys_{};
    std::array<const Json*, kMostKeys> values_{};
};

std::string Text(const Entry& entry, std::string_view key, std::size_t maxBytes = kMaxNameBytes) {
    const Json& value = entry.Member(key);
    const std::string_view text = engine::json::Text(value);
    if (!value.IsString() || text.empty())
        Fail(entry.at, std::string(key) + " must be a non-empty text");
    if (text.size() > maxBytes)
        Fail(entry.at, std::string(key) + " must be at most " + std::to_string(maxBytes) +
                           " bytes long, not " + std::to_string(text.size()));
    return std::string(text);
}

bool Flag(const Entry& entry, std::string_view key) {
    const Json& value = entry.Member(key);
    if (!value.IsBool()) Fail(entry.at, std::string(key) + " must be true or false");
    return value.GetBool();
}

int WholeNumber(const Entry& entry, std::string_view key) {
    const Json& value = entry.Member(key);
    if (!value.IsInt64() && !value.IsUint64())
        Fail(entry.at, std::string(key) + " must be a whole number");
    // IsInt: the whole number fits an int, so that 4294967296 is refused
    // rather than cut down to 0.
    if (!value.IsInt()) Fail(entry.at, std::string(key) + " is out of range: " + NumberText(value));
    return value.GetInt();
}

Json::ConstArray List(const Entry& entry, std::string_view key) {
    const Json& value = entry.Member(key);
    if (!value.IsArray()) Fail(entry.at, std::string(key) + " must be a list");
    return value.GetArray();
}

/// A texture name the window can show: "emoji:" and the emoji, or an image
/// file name.
std::string TextureName(const Entry& entry, std::string_view key) {
    std::string name = Text(entry, key, kMaxTextureNameBytes);
    if (name == "emoji:") Fail(entry.at, std::string(key) + " must name an emoji after \"emoji:\"");
    return name;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Rgba Colour(const Entry& entry, std::string_view key) {
    const std::string_view text = engine::json::Text(entry.Member(key));  // empty for no text
    bool valid = (text.size() == 7 || text.size() == 9) && text[0] == '#';
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1; valid && i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        valid = high >= 0 && low >= 0;
        channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    if (!valid)
        Fail(entry.at, std::string(key) + " must be a colour written \"#RRGGBB\" or \"#RRGGBBAA\"");
    return {channels[0], channels[1], channels[2], channels[3]};
}

/// The level manager builds resource paths from level names, so they stay
/// plain: 1 to 64 letters, digits, '-' or '_' (the level manager's own rule
/// for names from outside the build).
bool IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_'))
            return false;
    return true;
}

Category CategoryOf(const Entry& entry) {
    const std::string_view name = engine::json::Text(entry.Member("category"));
    if (name == "Common") return Category::Common;
    if (name == "Unique") return Category::Unique;
    if (name == "Meme") return Category::Meme;
    Fail(entry.at, "category must be Common, Unique or Meme");
}

Question ReadQuestion(const Json& value, const Place& at) {
    const Entry entry(value, at, {"category", "sentence", "pictures"});
    Question question;
    question.category = CategoryOf(entry);
    question.sentence = Text(entry, "sentence", kMaxSentenceBytes);
    const Json::ConstArray pictures = List(entry, "pictures");
    if (pictures.Size() < kMinPicturesPerQuestion || pictures.Size() > kMaxPicturesPerQuestion)
        Fail(at, "pictures must hold " + std::to_string(kMinPicturesPerQuestion) + " to " +
                     std::to_string(kMaxPicturesPerQuestion) + " pictures, not " +
                     std::to_string(pictures.Size()));
    question.pictures.reserve(pictures.Size());
    for (std::size_t i = 0; i < pictures.Size(); ++i) {
        const Place here = at.At("pictures", i);
        const Entry card(pictures[i], here, {"picture", "answer"});
        Picture picture{TextureName(card, "picture"), Flag(card, "answer")};
        // One card per picture: a picture twice would deal two cards that
        // cannot be told apart. A question holds at most ten: a look back.
        for (std::size_t before = 0; before < question.pictures.size(); ++before)
            if (question.pictures[before].texture == picture.texture)
                Fail(here, "picture " + engine::Quoted(picture.texture) + " is already pictures[" +
                               std::to_string(before) + "] of this question");
        question.pictures.push_back(std::move(picture));
    }
    return question;
}

}  // namespace

std::optional<std::string> ReadContentFileIfPresent(const std::string& name) {
    // Only a regular file, in a buffer its size: a FIFO would block the
    // start for good and a link to a device could stream without end.
    engine::FileRead file = engine::ReadSmallFile(name, kMaxContentFileBytes);
    switch (file.status) {
        case engine::FileRead::Status::Ok:
            return std::move(file.bytes);
        case engine::FileRead::Status::Missing:
            return std::nullopt;
        case engine::FileRead::Status::NotRegular:
            throw ContentError(name + ": cannot be read: not a regular file");
        case engine::FileRead::Status::TooLarge:
            throw ContentError(name + ": larger than " +
                               std::to_string(kMaxContentFileBytes >> 20) + " MiB");
        case engine::FileRead::Status::Failed:
            break;
    }
    throw ContentError(name + ": cannot be read");
}

std::string ReadContentFile(const std::string& name) {
    std::optional<std::string> bytes = ReadContentFileIfPresent(name);
    if (!bytes) throw ContentError(name + ": cannot be read");
    return std::move(*bytes);
}

std::vector<Question> ParseQuestions(std::string_view json, const std::string& fileName) {
    engine::json::TextTree parsed;
    ParseDocument(json, fileName, parsed);
    const Json& document = parsed.root();
    const Place root{fileName};
    const Entry file(document, root, {"questions"});
    const Json::ConstArray list = List(file, "questions");
    if (list.Empty()) Fail(root.At("questions"), "must hold at least one question");
    if (list.Size() > kMaxEntries)
        Fail(root.At("questions"),
             "must hold at most " + std::to_string(kMaxEntries) + " questions");
    std::vector<Question> questions;
    questions.reserve(list.Size());
    for (std::size_t i = 0; i < list.Size(); ++i)
        questions.push_back(ReadQuestion(list[i], root.At("questions", i)));
    return questions;
}

std::vector<Opponent> ParseOpponents(std::string_view json, const std::string& fileName) {
    engine::json::TextTree parsed;
    ParseDocument(json, fileName, parsed);
    const Json& document = parsed.root();
    const Place root{fileName};
    const Entry file(document, root, {"opponents"});
    const Json::ConstArray list = List(file, "opponents");
    if (list.Size() > kMaxEntries)
        Fail(root.At("opponents"),
             "must hold at most " + std::to_string(kMaxEntries) + " opponents");
    if (list.Size() < kMinOpponents)
        Fail(root.At("opponents"), "must hold at least " + std::to_string(kMinOpponents) +
                                       " opponents, not " + std::to_string(list.Size()));
    std::vector<Opponent> opponents;
    opponents.reserve(list.Size());
    std::map<std::string, std::size_t> heads;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const Place here = root.At("opponents", i);
        const Entry entry(list[i], here, {"name", "head", "color"});
        Opponent opponent{Text(entry, "name"), TextureName(entry, "head"), Colour(entry, "color")};
        // The roulette tells opponents apart by their heads.
        if (const auto [it, added] = heads.emplace(opponent.head, i); !added)
            Fail(here, "head " + engine::Quoted(opponent.head) +
                           " is already the head of opponents[" + std::to_string(it->second) + "]");
        opponents.push_back(std::move(opponent));
    }
    return opponents;
}

void ParseLevels(std::string_view json, const std::string& fileName, GameContent& into) {
    engine::json::TextTree parsed;
    ParseDocument(json, fileName, parsed);
    const Json& document = parsed.root();
    const Place root{fileName};
    const Entry file(document, root, {"levels", "repeatStartingLevel"});
    const Json::ConstArray list = List(file, "levels");
    if (list.Empty()) Fail(root.At("levels"), "must hold at least one level");
    if (list.Size() > kMaxEntries)
        Fail(root.At("levels"), "must hold at most " + std::to_string(kMaxEntries) + " levels");
    std::vector<Level> levels;
    levels.reserve(list.Size());
    std::set<std::string> names;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const Place here = root.At("levels", i);
        const Entry entry(list[i], here, {"name", "backdrop", "viewers"});
        Level level;
        level.name = Text(entry, "name");
        if (!IsPlainName(level.name))
            Fail(here, "name must be 1 to 64 letters, digits, '-' or '_'");
        if (!names.insert(level.name).second)
            Fail(here, "name " + engine::Quoted(level.name) + " is already used by another level");
        level.backdrop = Colour(entry, "backdrop");
        const Json::ConstArray viewers = List(entry, "viewers");
        if (viewers.Size() > kMaxViewersPerLevel)
            Fail(here, "viewers must hold at most " + std::to_string(kMaxViewersPerLevel) +
                           " pictures, not " + std::to_string(viewers.Size()));
        level.viewers.reserve(viewers.Size());
        for (std::size_t v = 0; v < viewers.Size(); ++v) {
            const Place viewer = here.At("viewers", v);
            const std::string_view name = engine::json::Text(viewers[v]);
            if (name.empty() || name.size() > kMaxTextureNameBytes)
                Fail(viewer, "must be a picture name of at most " +
                                 std::to_string(kMaxTextureNameBytes) + " bytes");
            level.viewers.emplace_back(name);
        }
        levels.push_back(std::move(level));
    }
    const int repeat = WholeNumber(file, "repeatStartingLevel");
    if (repeat < 0 || static_cast<std::size_t>(repeat) >= levels.size())
        Fail(root, "repeatStartingLevel must be a level index from 0 to " +
                       std::to_string(levels.size() - 1) + ", not " + std::to_string(repeat));
    into.levels = std::move(levels);
    into.repeatStartingLevel = repeat;
}

namespace {

/// A whole number from `lowest` to `highest`, or `fallback` when the key is
/// left out.
int WholeNumberIn(const Entry& entry, std::string_view key, int lowest, int highest, int fallback) {
    const Json* value = entry.Find(key);
    if (!value) return fallback;
    const std::string range =
        " must be a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
    if (!value->IsInt64() && !value->IsUint64()) Fail(entry.at, std::string(key) + range);
    // A whole number past an int64 is past any int too.
    const bool inRange =
        value->IsInt64() && value->GetInt64() >= lowest && value->GetInt64() <= highest;
    if (!inRange) Fail(entry.at, std::string(key) + range + ", not " + NumberText(*value));
    return static_cast<int>(value->GetInt64());
}

/// A chance from 0 to 1, or `fallback` when the key is left out.
double Chance(const Entry& entry, std::string_view key, double fallback) {
    const Json* value = entry.Find(key);
    if (!value) return fallback;
    if (!value->IsNumber()) Fail(entry.at, std::string(key) + " must be a number from 0 to 1");
    const double chance = value->GetDouble();
    if (!(chance >= 0 && chance <= 1))
        Fail(entry.at,
             std::string(key) + " must be a number from 0 to 1, not " + NumberText(*value));
    return chance;
}

std::vector<Tuning::Ceiling> ReadCeiling(const Entry& file) {
    const Place at = file.at.At("earlyCeiling");
    const Json::ConstArray list = List(file, "earlyCeiling");
    if (list.Size() > kMaxEntries)
        Fail(at, "must hold at most " + std::to_string(kMaxEntries) + " entries");
    std::vector<Tuning::Ceiling> ceiling;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const Place here = file.at.At("earlyCeiling", i);
        const Entry entry(list[i], here, {"lastLevelIndex", "maxOpponentScore"});
        if (!entry.Find("lastLevelIndex")) Fail(here, "lastLevelIndex is missing");
        if (!entry.Find("maxOpponentScore")) Fail(here, "maxOpponentScore is missing");
        const Tuning::Ceiling c{
            WholeNumberIn(entry, "lastLevelIndex", 0, static_cast<int>(kMaxEntries) - 1, 0),
            WholeNumberIn(entry, "maxOpponentScore", 0, static_cast<int>(kMaxPicturesPerQuestion),
                          0)};
        // Only the first entry that holds for a level counts: a later one
        // at or below an earlier index would never apply.
        if (!ceiling.empty() && c.lastLevelIndex <= ceiling.back().lastLevelIndex)
            Fail(here, "lastLevelIndex must be above the one before (" +
                           std::to_string(ceiling.back().lastLevelIndex) + "), not " +
                           std::to_string(c.lastLevelIndex));
        ceiling.push_back(c);
    }
    return ceiling;
}

}  // namespace

Tuning ParseTuning(std::string_view json, const std::string& fileName) {
    engine::json::TextTree parsed;
    ParseDocument(json, fileName, parsed);
    const Json& document = parsed.root();
    const Place root{fileName};
    const Entry file(document, root,
                     {"fixedAmount", "opponentOdds", "earlyCeiling", "drawCompletesLevel"});
    Tuning tuning;
    tuning.fixedAmount =
        WholeNumberIn(file, "fixedAmount", 1, kMostFixedAmount, tuning.fixedAmount);
    if (const Json* found = file.Find("opponentOdds")) {
        const Place at = root.At("opponentOdds");
        const Entry odds(*found, at, {"firstAnswer", "ahead", "even", "behind"});
        tuning.opponentFirstAnswer = Chance(odds, "firstAnswer", tuning.opponentFirstAnswer);
        tuning.opponentAhead = Chance(odds, "ahead", tuning.opponentAhead);
        tuning.opponentEven = Chance(odds, "even", tuning.opponentEven);
        tuning.opponentBehind = Chance(odds, "behind", tuning.opponentBehind);
    }
    if (file.Find("earlyCeiling")) tuning.earlyCeiling = ReadCeiling(file);
    if (file.Find("drawCompletesLevel"))
        tuning.drawCompletesLevel = Flag(file, "drawCompletesLevel");
    return tuning;
}

GameContent LoadGameContent(const std::filesystem::path& folder) {
    const std::string questionsName = (folder / "questions.json").generic_string();
    const std::string opponentsName = (folder / "opponents.json").generic_string();
    const std::string levelsName = (folder / "levels.json").generic_string();
    const std::string tuningName = (folder / "tuning.json").generic_string();

    GameContent content;
    content.questions = ParseQuestions(ReadContentFile(questionsName), questionsName);
    content.opponents = ParseOpponents(ReadContentFile(opponentsName), opponentsName);
    ParseLevels(ReadContentFile(levelsName), levelsName, content);
    // The deck finds no question for a level past the list's end and deals
    // nothing: the game would stall there.
    if (content.questions.size() < content.levels.size())
        throw ContentError(questionsName +
                           ": questions: " + std::to_string(content.questions.size()) +
                           " questions for " + std::to_string(content.levels.size()) +
                           " levels of " + levelsName + "; every level needs its question");
    if (std::optional<std::string> tuning = ReadContentFileIfPresent(tuningName))
        content.tuning = ParseTuning(*tuning, tuningName);
    return content;
}

std::filesystem::path DefaultContentFolder() {
    if (const char* env = std::getenv("QUIZDUEL_CONTENT_DIR"); env && *env) return env;
    std::error_code ignored;
    if (std::filesystem::exists("content/questions.json", ignored)) return "content";
    return QUIZ_CONTENT_SOURCE_DIR;
}

}  // namespace content
