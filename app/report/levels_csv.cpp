#include <charconv>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "app/report/report_data.h"

namespace report {
namespace {

constexpr std::string_view kHeader =
    "level,reached,attempts,wins,fails,win_rate,money_mean,money_q1,money_median,money_q3,"
    "gave_up";

template <class T>
T Field(std::string_view text, const std::string& where) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        throw std::runtime_error(where + ": \"" + std::string(text) + "\" is not a whole number");
    return value;
}

}  // namespace

ReportData ReadLevelsCsv(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open");
    std::string line;
    if (!std::getline(in, line) || !line.starts_with(kHeader))
        throw std::runtime_error(path + ": line 1: not a simulation's levels.csv header");
    ReportData data;
    data.source = path;
    data.files = 1;
    for (int n = 2; std::getline(in, line); ++n) {
        if (line.empty()) continue;
        const std::string where = path + ": line " + std::to_string(n);
        std::vector<std::string_view> f;
        std::size_t start = 0;
        for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos;
             start = comma + 1)
            f.push_back(std::string_view(line).substr(start, comma - start));
        f.push_back(std::string_view(line).substr(start));
        if (f.size() < 11) throw std::runtime_error(where + ": expected at least 11 columns");
        LevelFigures l;
        l.level = Field<int>(f[0], where);
        l.reached = Field<std::uint64_t>(f[1], where);
        l.attempts = Field<std::uint64_t>(f[2], where);
        l.wins = Field<std::uint64_t>(f[3], where);
        l.fails = Field<std::uint64_t>(f[4], where);
        l.moneyQ1 = Field<std::int64_t>(f[7], where);
        l.moneyMedian = Field<std::int64_t>(f[8], where);
        l.moneyQ3 = Field<std::int64_t>(f[9], where);
        l.gaveUp = Field<std::uint64_t>(f[10], where);
        l.hasMoney = l.reached > 0;
        if (!data.levels.empty() && l.level <= data.levels.back().level)
            throw std::runtime_error(where + ": level " + std::to_string(l.level) +
                                     " out of order");
        data.players = std::max(data.players, l.reached);
        data.levels.push_back(l);
    }
    return data;
}

}  // namespace report
