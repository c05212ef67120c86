#include "content/content_loader.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/log_text.h"
#include "engine/platform/file_read.h"

namespace content {
namespace {

/// The current file's parse arena (none outside a Document): the tree of a
/// content file lives only while its file is read, so its nodes come from
/// one growing buffer and go with it, instead of one allocation and one
/// free each (the larger part of reading the content at start).
class ParseArena {
  public:
    /// `bytes` at `align` (at most the alignment of new, 16), never freed
    /// before the arena.
    void* Allocate(std::size_t bytes, std::size_t align) {
        std::size_t at = (used_ + align - 1) & ~(align - 1);
        if (chunks_.empty() || at + bytes > size_) {
            size_ = std::max(bytes + align, chunks_.empty() ? kFirstChunk : size_ * 2);
            // Left uninitialised: every byte handed out is constructed over.
            chunks_.emplace_back(new std::byte[size_]);
            at = 0;
        }
        used_ = at + bytes;
        return chunks_.back().get() + at;
    }

  private:
    static constexpr std::size_t kFirstChunk = 64 * 1024;
    std::vector<std::unique_ptr<std::byte[]>> chunks_;
    std::size_t size_ = 0;
    std::size_t used_ = 0;
};
thread_local ParseArena* parseArena = nullptr;

/// The tree's allocator: from the parse arena while there is one (freed with
/// it), from the heap otherwise.
template <class T>
struct ArenaAllocator {
    using value_type = T;
    ArenaAllocator() = default;
    template <class U>
    ArenaAllocator(const ArenaAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (parseArena) return static_cast<T*>(parseArena->Allocate(n * sizeof(T), alignof(T)));
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) {
        if (!parseArena) std::allocator<T>().deallocate(p, n);
    }
    template <class U>
    bool operator==(const ArenaAllocator<U>&) const {
        return true;
    }
};

using Json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, double, ArenaAllocator>;

/// One content file's tree and the arena it is built in. The tree goes
/// first, the arena after it; no value of it outlives the Document.
struct Document {
    Document() : outer_(parseArena) { parseArena = &arena; }
    ~Document() {
        json = Json();
        parseArena = outer_;
    }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

  private:
    ParseArena* outer_;

  public:
    ParseArena arena;
    Json json;
};

/// Deeper than any content file needs; a deeper text is refused while it is
/// read, before its tree is built.
constexpr int kMaxDepth = 64;

/// A JSON number as written back for a message.
std::string NumberText(const Json& value) {
    return value.dump();
}

/// The member named `key`, or null.
const Json* Find(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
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

/// The library's own tree builder, counting how deep it is: past kMaxDepth
/// the read stops, so a text nested a million deep never becomes a tree. (A
/// parser callback would do it too, at a cost every value pays.)
class BoundedTreeBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
  public:
    using json_sax_dom_parser::json_sax_dom_parser;
    bool start_object(std::size_t size) {
        return Deeper() && json_sax_dom_parser::start_object(size);
    }
    bool start_array(std::size_t size) {
        return Deeper() && json_sax_dom_parser::start_array(size);
    }
    bool end_object() {
        --depth_;
        return json_sax_dom_parser::end_object();
    }
    bool end_array() {
        --depth_;
        return json_sax_dom_parser::end_array();
    }
    bool tooDeep() const { return tooDeep_; }

  private:
    bool Deeper() {
        tooDeep_ = ++depth_ > kMaxDepth;
        return !tooDeep_;
    }
    int depth_ = 0;
    bool tooDeep_ = false;
};

void ParseDocument(std::string_view text, const std::string& file, Document& into) {
    Json& document = into.json;
    try {
        BoundedTreeBuilder builder(document);
        Json::sax_parse(text.begin(), text.end(), &builder);
        if (builder.tooDeep())
            Fail({file}, "not valid JSON: nested deeper than " + std::to_string(kMaxDepth));
    } catch (const Json::exception& e) {
        // Syntax errors and numbers past a double (1e400) alike.
        Fail({file}, "not valid JSON: " + engine::JsonErrorReason(e.what()));
    }
    if (!document.is_object()) Fail({file}, "the file must hold one JSON object");
}

/// Refuses keys the game does not know: a misspelt key would otherwise be
/// ignored and its entry read as missing somewhere less obvious.
void CheckKeys(const Json& object, const Place& at, std::initializer_list<const char*> known) {
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (const char* k : known) found = found || key == k;
        if (!found) Fail(at, "unknown key " + engine::Quoted(key));
    }
}

const Json& Member(const Json& object, const Place& at, const char* key) {
    const Json* value = Find(object, key);
    if (!value) Fail(at, std::string(key) + " is missing");
    return *value;
}

const Json& ObjectEntry(const Json& value, const Place& at) {
    if (!value.is_object()) Fail(at, "must be an object");
    return value;
}

std::string Text(const Json& object, const Place& at, const char* key,
                 std::size_t maxBytes = kMaxNameBytes) {
    const Json& value = Member(object, at, key);
    if (!value.is_string() || value.get_ref<const std::string&>().empty())
        Fail(at, std::string(key) + " must be a non-empty text");
    const std::size_t size = value.get_ref<const std::string&>().size();
    if (size > maxBytes)
        Fail(at, std::string(key) + " must be at most " + std::to_string(maxBytes) +
                     " bytes long, not " + std::to_string(size));
    return value.get<std::string>();
}

bool Flag(const Json& object, const Place& at, const char* key) {
    const Json& value = Member(object, at, key);
    if (!value.is_boolean()) Fail(at, std::string(key) + " must be true or false");
    return value.get<bool>();
}

int WholeNumber(const Json& object, const Place& at, const char* key) {
    const Json& value = Member(object, at, key);
    if (!value.is_number_integer()) Fail(at, std::string(key) + " must be a whole number");
    // Read wide, so that 4294967296 is refused rather than cut down to 0.
    const bool isUnsigned = value.is_number_unsigned();
    const bool fits = isUnsigned ? value.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                                 : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                       value.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) Fail(at, std::string(key) + " is out of range: " + NumberText(value));
    return isUnsigned ? static_cast<int>(value.get<std::uint64_t>())
                      : static_cast<int>(value.get<std::int64_t>());
}

const Json::array_t& List(const Json& object, const Place& at, const char* key) {
    const Json& value = Member(object, at, key);
    if (!value.is_array()) Fail(at, std::string(key) + " must be a list");
    return value.get_ref<const Json::array_t&>();
}

/// A texture name the window can show: "emoji:" and the emoji, or an image
/// file name.
std::string TextureName(const Json& object, const Place& at, const char* key) {
    std::string name = Text(object, at, key, kMaxTextureNameBytes);
    if (name == "emoji:") Fail(at, std::string(key) + " must name an emoji after \"emoji:\"");
    return name;
}

const std::string kNoText;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Rgba Colour(const Json& object, const Place& at, const char* key) {
    const Json& value = Member(object, at, key);
    const std::string& text = value.is_string() ? value.get_ref<const std::string&>() : kNoText;
    bool valid = (text.size() == 7 || text.size() == 9) && text[0] == '#';
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1; valid && i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        valid = high >= 0 && low >= 0;
        channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    if (!valid)
        Fail(at, std::string(key) + " must be a colour written \"#RRGGBB\" or \"#RRGGBBAA\"");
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

Category CategoryOf(const Json& object, const Place& at) {
    static const std::map<std::string, Category> kNames = {
        {"Common", Category::Common}, {"Unique", Category::Unique}, {"Meme", Category::Meme}};
    const Json& value = Member(object, at, "category");
    const auto it =
        value.is_string() ? kNames.find(value.get_ref<const std::string&>()) : kNames.end();
    if (it == kNames.end()) Fail(at, "category must be Common, Unique or Meme");
    return it->second;
}

Question ReadQuestion(const Json& value, const Place& at) {
    const Json& object = ObjectEntry(value, at);
    CheckKeys(object, at, {"category", "sentence", "pictures"});
    Question question;
    question.category = CategoryOf(object, at);
    question.sentence = Text(object, at, "sentence", kMaxSentenceBytes);
    const Json::array_t& pictures = List(object, at, "pictures");
    if (pictures.size() < kMinPicturesPerQuestion || pictures.size() > kMaxPicturesPerQuestion)
        Fail(at, "pictures must hold " + std::to_string(kMinPicturesPerQuestion) + " to " +
                     std::to_string(kMaxPicturesPerQuestion) + " pictures, not " +
                     std::to_string(pictures.size()));
    question.pictures.reserve(pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Place here = at.At("pictures", i);
        const Json& entry = ObjectEntry(pictures[i], here);
        CheckKeys(entry, here, {"picture", "answer"});
        Picture picture{TextureName(entry, here, "picture"), Flag(entry, here, "answer")};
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
    Document parsed;
    ParseDocument(json, fileName, parsed);
    const Json& document = parsed.json;
    const Place root{fileName};
    CheckKeys(document, root, {"questions"});
    const Json::array_t& list = List(document, root, "questions");
    if (list.empty()) Fail(root.At("questions"), "must hold at least one question");
    if (list.size() > kMaxEntries)
        Fail(root.At("questions"),
             "must hold at most " + std::to_string(kMaxEntries) + " questions");
    std::vector<Question> questions;
    for (std::size_t i = 0; i < list.size(); ++i)
        questions.push_back(ReadQuestion(list[i], root.At("questions", i)));
    return questions;
}

std::vector<Opponent> ParseOpponents(std::string_view json, const std::string& fileName) {
    Document parsed;
    ParseDocument(json, fileName, parsed);
    const Json& document = parsed.json;
    const Place root{fileName};
    CheckKeys(document, root, {"opponents"});
    const Json::array_t& list = List(document, root, "opponents");
    if (list.size() > kMaxEntries)
        Fail(root.At("opponents"),
             "must hold at most " + std::to_string(kMaxEntries) + " opponents");
    if (list.size() < kMinOpponents)
        Fail(root.At("opponents"), "must hold at least " + std::to_string(kMinOpponents) +
                                       " opponents, not " + std::to_string(list.size()));
    std::vector<Opponent> opponents;
    std::map<std::string, std::size_t> heads;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Place here = root.At("opponents", i);
        const Json& entry = ObjectEntry(list[i], here);
        CheckKeys(entry, here, {"name", "head", "color"});
        Opponent opponent{Text(entry, here, "name"), TextureName(entry, here, "head"),
                          Colour(entry, here, "color")};
        // The roulette tells opponents apart by their heads.
        if (const auto [it, added] = heads.emplace(opponent.head, i); !added)
            Fail(here, "head " + engine::Quoted(opponent.head) +
                           " is already the head of opponents[" + std::to_string(it->second) + "]");
        opponents.push_back(std::move(opponent));
    }
    return opponents;
}

void ParseLevels(std::string_view json, const std::string& fileName, GameContent& into) {
    Document parsed;
    ParseDocument(json, fileName, parsed);
    const Json& document = parsed.json;
    const Place root{fileName};
    CheckKeys(document, root, {"levels", "repeatStartingLevel"});
    const Json::array_t& list = List(document, root, "levels");
    if (list.empty()) Fail(root.At("levels"), "must hold at least one level");
    if (list.size() > kMaxEntries)
        Fail(root.At("levels"), "must hold at most " + std::to_string(kMaxEntries) + " levels");
    std::vector<Level> levels;
    std::set<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Place here = root.At("levels", i);
        const Json& entry = ObjectEntry(list[i], here);
        CheckKeys(entry, here, {"name", "backdrop", "viewers"});
        Level level;
        level.name = Text(entry, here, "name");
        if (!IsPlainName(level.name))
            Fail(here, "name must be 1 to 64 letters, digits, '-' or '_'");
        if (!names.insert(level.name).second)
            Fail(here, "name " + engine::Quoted(level.name) + " is already used by another level");
        level.backdrop = Colour(entry, here, "backdrop");
        const Json::array_t& viewers = List(entry, here, "viewers");
        if (viewers.size() > kMaxViewersPerLevel)
            Fail(here, "viewers must hold at most " + std::to_string(kMaxViewersPerLevel) +
                           " pictures, not " + std::to_string(viewers.size()));
        for (std::size_t v = 0; v < viewers.size(); ++v) {
            const Place viewer = here.At("viewers", v);
            const Json& name = viewers[v];
            if (!name.is_string() || name.get_ref<const std::string&>().empty() ||
                name.get_ref<const std::string&>().size() > kMaxTextureNameBytes)
                Fail(viewer, "must be a picture name of at most " +
                                 std::to_string(kMaxTextureNameBytes) + " bytes");
            level.viewers.push_back(name.get<std::string>());
        }
        levels.push_back(std::move(level));
    }
    const int repeat = WholeNumber(document, root, "repeatStartingLevel");
    if (repeat < 0 || static_cast<std::size_t>(repeat) >= levels.size())
        Fail(root, "repeatStartingLevel must be a level index from 0 to " +
                       std::to_string(levels.size() - 1) + ", not " + std::to_string(repeat));
    into.levels = std::move(levels);
    into.repeatStartingLevel = repeat;
}

namespace {

/// A whole number from `lowest` to `highest`, or `fallback` when the key is
/// left out.
int WholeNumberIn(const Json& object, const Place& at, const char* key, int lowest, int highest,
                  int fallback) {
    const Json* value = Find(object, key);
    if (!value) return fallback;
    const std::string range =
        " must be a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
    if (!value->is_number_integer()) Fail(at, std::string(key) + range);
    const bool isUnsigned = value->is_number_unsigned();
    if (isUnsigned ? value->get<std::uint64_t>() > static_cast<std::uint64_t>(highest)
                   : value->get<std::int64_t>() > highest)
        Fail(at, std::string(key) + range + ", not " + NumberText(*value));
    const auto number = isUnsigned ? static_cast<std::int64_t>(value->get<std::uint64_t>())
                                   : value->get<std::int64_t>();
    if (number < lowest) Fail(at, std::string(key) + range + ", not " + NumberText(*value));
    return static_cast<int>(number);
}

/// A chance from 0 to 1, or `fallback` when the key is left out.
double Chance(const Json& object, const Place& at, const char* key, double fallback) {
    const Json* value = Find(object, key);
    if (!value) return fallback;
    if (!value->is_number()) Fail(at, std::string(key) + " must be a number from 0 to 1");
    const double chance = value->get<double>();
    if (!(chance >= 0 && chance <= 1))
        Fail(at, std::string(key) + " must be a number from 0 to 1, not " + NumberText(*value));
    return chance;
}

std::vector<Tuning::Ceiling> ReadCeiling(const Json& document, const Place& root) {
    const Place at = root.At("earlyCeiling");
    const Json::array_t& list = List(document, root, "earlyCeiling");
    if (list.size() > kMaxEntries)
        Fail(at, "must hold at most " + std::to_string(kMaxEntries) + " entries");
    std::vector<Tuning::Ceiling> ceiling;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Place here = root.At("earlyCeiling", i);
        const Json& entry = ObjectEntry(list[i], here);
        CheckKeys(entry, here, {"lastLevelIndex", "maxOpponentScore"});
        if (!Find(entry, "lastLevelIndex")) Fail(here, "lastLevelIndex is missing");
        if (!Find(entry, "maxOpponentScore")) Fail(here, "maxOpponentScore is missing");
        const Tuning::Ceiling c{
            WholeNumberIn(entry, here, "lastLevelIndex", 0, static_cast<int>(kMaxEntries) - 1, 0),
            WholeNumberIn(entry, here, "maxOpponentScore", 0,
                          static_cast<int>(kMaxPicturesPerQuestion), 0)};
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
    Document parsed;
    ParseDocument(json, fileName, parsed);
    const Json& document = parsed.json;
    const Place root{fileName};
    CheckKeys(document, root,
              {"fixedAmount", "opponentOdds", "earlyCeiling", "drawCompletesLevel"});
    Tuning tuning;
    tuning.fixedAmount =
        WholeNumberIn(document, root, "fixedAmount", 1, kMostFixedAmount, tuning.fixedAmount);
    if (const Json* found = Find(document, "opponentOdds")) {
        const Place at = root.At("opponentOdds");
        const Json& odds = ObjectEntry(*found, at);
        CheckKeys(odds, at, {"firstAnswer", "ahead", "even", "behind"});
        tuning.opponentFirstAnswer = Chance(odds, at, "firstAnswer", tuning.opponentFirstAnswer);
        tuning.opponentAhead = Chance(odds, at, "ahead", tuning.opponentAhead);
        tuning.opponentEven = Chance(odds, at, "even", tuning.opponentEven);
        tuning.opponentBehind = Chance(odds, at, "behind", tuning.opponentBehind);
    }
    if (Find(document, "earlyCeiling")) tuning.earlyCeiling = ReadCeiling(document, root);
    if (Find(document, "drawCompletesLevel"))
        tuning.drawCompletesLevel = Flag(document, root, "drawCompletesLevel");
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
