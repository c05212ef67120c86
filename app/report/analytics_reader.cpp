#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/report/report_data.h"
#include "app/sim/money_quantile.h"

namespace report {
namespace {

// The progression statuses the game's first analytics service records.
constexpr int kStart = 1, kComplete = 2, kFail = 3;
constexpr std::string_view kCoinsPrefix = "Coins - Level ";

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
        // A player whose log ends on anything but a won level left the game there.
        if (last_->second != kComplete) ++levels_[last_->first].figures.gaveUp;
    }

    void Line(const std::string& line) {
        if (line.empty()) return;
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_discarded() || !event.is_object()) {
            ++data_.tornLines;
            return;
        }
        const auto service = event.find("service");
        const auto kind = event.find("kind");
        const auto level = event.find("level");
        if (service == event.end() || kind == event.end() || level == event.end() ||
            !service->is_string() || !kind->is_string() || !level->is_number_integer()) {
            ++data_.foreignLines;
            return;
        }
        // Both services record every event; the first one's lines are read.
        if (*service != "GameAnalytics") {
            if (*service != "ByteBrew") ++data_.foreignLines;
            return;
        }
        const int levelNumber = level->get<int>();
        if (*kind == "design") {
            const auto name = event.find("name");
            const auto value = event.find("value");
            if (name == event.end() || value == event.end() || !name->is_string() ||
                !value->is_number()) {
                ++data_.foreignLines;
                return;
            }
            if (name->get_ref<const std::string&>().starts_with(kCoinsPrefix))
                money_ = static_cast<std::int64_t>(value->get<double>());
            return;
        }
        const auto status = event.find("status");
        if (*kind != "progression" || status == event.end() || !status->is_number_integer() ||
            levelNumber < 1) {
            ++data_.foreignLines;
            return;
        }
        const int s = status->get<int>();
        Accumulated& a = levels_[levelNumber];
        if (s == kStart) {
            if (seen_.insert(levelNumber).second) {
                ++a.figures.reached;
                if (money_) ++a.money[*money_];
            }
            ++a.figures.attempts;
        } else if (s == kComplete) {
            ++a.figures.wins;
        } else if (s == kFail) {
            ++a.figures.fails;
        } else {
            ++data_.foreignLines;
            return;
        }
        last_ = {levelNumber, s};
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
    }

  private:
    ReportData& data_;
    std::map<int, Accumulated> levels_;
    std::set<int> seen_;                       // levels this player has started
    std::optional<std::int64_t> money_;        // the player's money at its last level end
    std::optional<std::pair<int, int>> last_;  // its last progression event
};

}  // namespace

ReportData ReadAnalytics(const std::vector<std::string>& paths) {
    std::vector<PlayerFile> files;
    for (const std::string& path : paths) files.push_back(Classify(path));
    std::sort(files.begin(), files.end(), [](const PlayerFile& a, const PlayerFile& b) {
        if (a.player != b.player) return a.player < b.player;
        if (a.age != b.age) return a.age > b.age;  // oldest first
        return a.path < b.path;
    });
    ReportData data;
    data.source =
        paths.size() == 1 ? paths.front() : std::to_string(paths.size()) + " analytics files";
    Reader reader(data);
    std::string line;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i == 0 || files[i].player != files[i - 1].player) reader.StartPlayer();
        std::ifstream in(files[i].path, std::ios::binary);
        if (!in) throw std::runtime_error(files[i].path + ": cannot open");
        ++data.files;
        while (std::getline(in, line)) {
            // A last line without its newline is what a crash mid-write leaves.
            if (in.eof()) {
                ++data.tornLines;
                break;
            }
            reader.Line(line);
        }
        if (i + 1 == files.size() || files[i + 1].player != files[i].player) reader.EndPlayer();
    }
    reader.Finish();
    return data;
}

}  // namespace report
