#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <tuple>

#include "app/report/input_file.h"
#include "app/report/report_data.h"
#include "app/sim/money_quantile.h"
#include "engine/base/json.h"

namespace report {
namespace {

using engine::json::Text;
using engine::json::Value;

// The progression statuses the game's first analytics service records.
constexpr int kStart = 1, kComplete = 2, kFail = 3;
constexpr std::string_view kCoinsPrefix = "Coins - Level ";
constexpr double kMostCoins = 1e15;

struct Accumulated {
    LevelFigures figures;
    sim::MoneyHistogram money;
};

// Which player a file belongs to and its place among that player's files:
// "dir/analytics.2.jsonl" and "dir/analytics.jsonl" are one player, the
// higher number the older part.
struct PlayerFile {
    std::string player;
    int age = 0;
    std::string path;
};

// "NAME.N.jsonl" with N of one to six digits is part N of NAME; anything
// else is a player's current file. Read by hand: std::regex trips GCC 12's
// maybe-uninitialized warning in the sanitizer build.
bool SplitRolledName(const std::string& name, std::string& base, int& age) {
    constexpr std::string_view kSuffix = ".jsonl";
    if (name.size() <= kSuffix.size() ||
        name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
        return false;
    const std::string stem = name.substr(0, name.size() - kSuffix.size());
    const std::size_t dot = stem.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string digits = stem.substr(dot + 1);
    if (digits.empty() || digits.size() > 6) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    base = stem.substr(0, dot);
    age = std::stoi(digits);
    return true;
}

PlayerFile Classify(const std::string& path) {
    const std::filesystem::path p(path);
    const std::string name = p.filename().string();
    PlayerFile f;
    f.path = path;
    const std::string folder = p.parent_path().lexically_normal().string();
    std::string base;
    if (SplitRolledName(name, base, f.age)) {
        f.player = folder + "/" + base;
    } else {
        f.player = folder + "/" + p.stem().string();
    }
    return f;
}

// A level number from a line, range-checked before it is converted:
// nullopt when it is not a whole number at all.
std::optional<std::int64_t> LevelOf(const Value& level) {
    if (level.IsUint64())
        return level.GetUint64() > static_cast<std::uint64_t>(kMaxLevel)
                   ? kMaxLevel + 1
                   : static_cast<std::int64_t>(level.GetUint64());
    if (level.IsInt64()) return level.GetInt64();
    return std::nullopt;
}

class Reader {
  public:
    explicit Reader(ReportData& data) : data_(data) {}

    void StartPlayer() {
        seen_.clear();
        money_.reset();
        last_.reset();
    }

    void EndPlayer() {
        if (!last_) return;
        ++data_.players;
        // The log cannot say whether a player whose last event is a fail
        // quit the game, only that nothing came after it.
        if (last_->second == kFail) ++levels_[last_->first].figures.gaveUp;
    }

    void Line(std::string_view line, const std::string& where) {
        if (line.empty()) return;
        if (line.size() > kAnalyticsLineLimit || !JsonDepthWithin(line, kJsonDepthLimit)) {
            ++data_.foreignLines;
            return;
        }
        engine::json::Document event;
        const std::string reason = engine::json::Parse(line, event, kJsonDepthLimit);
        if (!reason.empty() || !event.IsObject()) {
            // Cut short or not JSON at all is a torn line; well-formed JSON
            // the game never writes (a key twice) is not ours.
            ++(reason.empty() || reason.starts_with("parse error") ? data_.tornLines
                                                                   : data_.foreignLines);
            return;
        }
        const Value* service = engine::json::Find(event, "service");
        const Value* kind = engine::json::Find(event, "kind");
        const Value* level = engine::json::Find(event, "level");
        if (!service || !kind || !level || !service->IsString() || !kind->IsString() ||
            !LevelOf(*level)) {
            ++data_.foreignLines;
            return;
        }
        const std::string_view serviceName = Text(*service), kindName = Text(*kind);
        if (kindName == "design") {
            if (serviceName == "GameAnalytics") Design(event);
            return;
        }
        const std::int64_t levelNumber = *LevelOf(*level);
        if ((kindName == "progression" || kindName == "answer") &&
            (levelNumber < 1 || levelNumber > kMaxLevel))
            throw std::runtime_error(where + ": level " + engine::json::Write(*level) +
                                     " is outside 1 to " + std::to_string(kMaxLevel));
        if (kindName == "answer" && serviceName == "QuizDuel") {
            Answer(event, static_cast<int>(levelNumber));
            return;
        }
        // Both services record every progression; the first one's lines are read.
        if (serviceName == "ByteBrew") return;
        if (serviceName != "GameAnalytics" || kindName != "progression") {
            ++data_.foreignLines;
            return;
        }
        Progression(event, static_cast<int>(levelNumber));
    }

    void Finish() {
        for (auto& [level, a] : levels_) {
            a.figures.level = level;
            a.figures.hasMoney = !a.money.empty();
            a.figures.moneyQ1 = sim::MoneyQuantile(a.money, 0.25);
            a.figures.moneyMedian = sim::MoneyQuantile(a.money, 0.5);
            a.figures.moneyQ3 = sim::MoneyQuantile(a.money, 0.75);
            data_.levels.push_back(a.figures);
        }
        for (auto& [key, card] : cards_) data_.cards.push_back(std::move(card));
    }

  private:
    void Design(const Value& event) {
        const Value* name = engine::json::Find(event, "name");
        const Value* value = engine::json::Find(event, "value");
        if (!name || !value || !name->IsString() || !value->IsNumber()) {
            ++data_.foreignLines;
            return;
        }
        if (!Text(*name).starts_with(kCoinsPrefix)) return;
        // Checked as a double, before it becomes a whole number.
        const double coins = value->GetDouble();
        if (!(coins >= -kMostCoins && coins <= kMostCoins)) {
            ++data_.foreignLines;
            return;
        }
        money_ = static_cast<std::int64_t>(coins);
    }

    void Progression(const Value& event, int level) {
        const Value* status = engine::json::Find(event, "status");
        // A status past int64 is no status of ours (0 stands for any such).
        const std::int64_t s = status && status->IsInt64() ? status->GetInt64() : 0;
        const bool ends = (s == kComplete || s == kFail) && last_ && last_->first == level &&
                          last_->second == kStart;
        if (s != kStart && !ends) {
            // An unknown status, or an end without its start (the start was
            // in a generation the game has since dropped): counting it would
            // give more wins than attempts.
            ++data_.foreignLines;
            return;
        }
        Accumulated& a = levels_[level];
        if (s == kStart) {
            if (seen_.insert(level).second) {
                ++a.figures.reached;
                if (money_) ++a.money[*money_];
            }
            ++a.figures.attempts;
        } else {
            ++(s == kComplete ? a.figures.wins : a.figures.fails);
        }
        last_ = {level, static_cast<int>(s)};
    }

    void Answer(const Value& event, int level) {
        const Value* question = engine::json::Find(event, "question");
        const Value* picture = engine::json::Find(event, "picture");
        const Value* answer = engine::json::Find(event, "answer");
        const Value* result = engine::json::Find(event, "result");
        // Text is empty for a value that is no string.
        const std::string_view answerText = answer ? Text(*answer) : "";
        const std::string_view resultText = result ? Text(*result) : "";
        if (!question || !picture || !question->IsString() || !picture->IsString() ||
            (answerText != "yes" && answerText != "no") ||
            (resultText != "right" && resultText != "wrong")) {
            ++data_.foreignLines;
            return;
        }
        const bool yes = answerText == "yes";
        CardFigures& card =
            cards_[{level, std::string(Text(*question)), std::string(Text(*picture)), yes}];
        if (card.shown == 0) {
            card.level = level;
            card.question = Text(*question);
            card.picture = Text(*picture);
            card.answerYes = yes;
        }
        ++card.shown;
        if (resultText == "wrong") ++card.missed;
    }

    ReportData& data_;
    std::map<int, Accumulated> levels_;
    std::map<std::tuple<int, std::string, std::string, bool>, CardFigures> cards_;
    std::set<int> seen_;                       // levels this player has started
    std::optional<std::int64_t> money_;        // the player's money at its last level end
    std::optional<std::pair<int, int>> last_;  // its last progression event
};

}  // namespace

ReportData ReadAnalytics(const std::vector<std::string>& paths) {
    std::vector<PlayerFile> files;
    files.reserve(paths.size());
    for (const std::string& path : paths) files.push_back(Classify(path));
    std::sort(files.begin(), files.end(), [](const PlayerFile& a, const PlayerFile& b) {
        if (a.player != b.player) return a.player < b.player;
        if (a.age != b.age) return a.age > b.age;  // oldest first
        return a.path < b.path;
    });
    ReportData data;
    data.source =
        paths.size() == 1 ? paths.front() : std::to_string(paths.size()) + " analytics files";
    data.realPlay = true;
    Reader reader(data);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i == 0 || files[i].player != files[i - 1].player) reader.StartPlayer();
        const std::string text = ReadInputFile(files[i].path, kAnalyticsFileLimit);
        data.inputs.push_back(files[i].path);
        ++data.files;
        std::uint64_t lineNumber = 0;
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = text.find('\n', start);
            ++lineNumber;
            // A last line without its newline is what a crash mid-write leaves.
            if (end == std::string::npos) {
                ++data.tornLines;
                break;
            }
            reader.Line(std::string_view(text).substr(start, end - start),
                        At(files[i].path, lineNumber));
            start = end + 1;
        }
        if (i + 1 == files.size() || files[i + 1].player != files[i].player) reader.EndPlayer();
    }
    reader.Finish();
    return data;
}

}  // namespace report
