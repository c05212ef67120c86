#include "app/report/html_report.h"

#include <algorithm>
#include <functional>

#include "app/report/html_chart.h"
#include "app/report/html_tables.h"

namespace report {
namespace {

using Value = std::function<std::optional<Point>(const ReportData&, const LevelFigures&)>;

Point WithInterval(const LevelFigures& l, std::uint64_t hits, std::uint64_t tries) {
    const Interval i = WinRateInterval(hits, tries);
    return {l.level, Share(hits, tries), i.low, i.high};
}

std::optional<Point> ReachShare(const ReportData& run, const LevelFigures& l) {
    if (!run.players) return std::nullopt;
    return WithInterval(l, l.reached, run.players);
}
std::optional<Point> WinRate(const ReportData&, const LevelFigures& l) {
    if (!l.attempts) return std::nullopt;
    return WithInterval(l, l.wins, l.attempts);
}
std::optional<Point> QuitRate(const ReportData&, const LevelFigures& l) {
    if (!l.reached) return std::nullopt;
    return WithInterval(l, l.gaveUp, l.reached);
}
Value Plain(std::optional<double> LevelFigures::*member) {
    return [member](const ReportData&, const LevelFigures& l) -> std::optional<Point> {
        if (!(l.*member)) return std::nullopt;
        return Point{l.level, *(l.*member), std::nullopt, std::nullopt};
    };
}
std::optional<Point> MoneyOnReaching(const ReportData&, const LevelFigures& l) {
    if (!l.hasMoney) return std::nullopt;
    return Point{l.level, static_cast<double>(l.moneyMedian), static_cast<double>(l.moneyQ1),
                 static_cast<double>(l.moneyQ3)};
}

Series SeriesOf(const ReportData& run, const std::string& name, int colour, const Value& value,
                bool dashed = false) {
    Series s{name, {}, colour, dashed};
    for (const LevelFigures& l : run.levels)
        if (const auto p = value(run, l)) s.points.push_back(*p);
    return s;
}

// The levels every run together spans.
std::pair<std::int64_t, std::int64_t> LevelSpan(const std::vector<ReportData>& runs) {
    std::int64_t first = kMaxLevel, last = 1;
    for (const ReportData& r : runs)
        if (!r.levels.empty()) {
            first = std::min<std::int64_t>(first, r.levels.front().level);
            last = std::max<std::int64_t>(last, r.levels.back().level);
        }
    return {std::min(first, last), last};
}

bool AnyPoints(const std::vector<Series>& series) {
    return std::any_of(series.begin(), series.end(),
                       [](const Series& s) { return !s.points.empty(); });
}

// One chart of one kind of figure, a series (or two) per run.
struct ChartKind {
    const char* id;
    const char* title;
    const char* yLabel;
    Axis axis;
    bool fromZero;
    std::vector<std::pair<std::string, Value>> values;  // legend suffix, figure
    const char* note;
};

std::string DrawKind(const std::vector<ReportData>& runs, const ChartKind& kind,
                     const ReportOptions& options) {
    std::vector<Series> series;
    for (std::size_t r = 0; r < runs.size(); ++r)
        for (std::size_t v = 0; v < kind.values.size(); ++v) {
            const std::string& suffix = kind.values[v].first;
            const std::string name = runs.size() == 1 ? suffix : runs[r].source + ", " + suffix;
            series.push_back(SeriesOf(runs[r], name, static_cast<int>(runs.size() == 1 ? v : r),
                                      kind.values[v].second, runs.size() > 1 && v > 0));
        }
    if (!AnyPoints(series)) return "";
    auto [lo, hi] = Chart::RangeOf(series);
    const bool target = std::string(kind.id) == "winrate" && options.targetWinRate;
    if (target) {
        lo = std::min(lo, options.targetWinRate->low);
        hi = std::max(hi, options.targetWinRate->high);
    }
    const auto [first, last] = LevelSpan(runs);
    const Chart chart(first, last, kind.fromZero ? std::min(0.0, lo) : lo, hi, kind.axis);
    std::string underlay, extra;
    if (target) {
        underlay = chart.Stripe(options.targetWinRate->low, options.targetWinRate->high, "target");
        extra = "<li><span class=\"key area\"></span>target " +
                Percent(options.targetWinRate->low, 0) + " to " +
                Percent(options.targetWinRate->high, 0) + "</li>";
    }
    return ChartSection(kind.id, kind.title, chart, "Level", kind.yLabel, series, underlay, extra,
                        kind.note);
}

std::vector<ChartKind> ChartKinds(bool compare, bool realPlay) {
    const char* quit = realPlay ? "stopped after a fail" : "gave up";
    std::vector<ChartKind> kinds = {
        {"funnel",
         "Funnel: share of the players reaching each level",
         "Players reaching it",
         Axis::Share,
         false,
         {{"reached the level", ReachShare}},
         "The scale starts near the lowest share, so a loss of 1 % shows; the band is the 95 % "
         "interval."},
        {"winrate",
         "Win rate per level",
         "Wins per attempt",
         Axis::Share,
         false,
         {{"won per attempt", WinRate}},
         "The band is the 95 % (Wilson) interval."},
        {"quit",
         realPlay ? "Players whose play stopped after a fail, per level"
                  : "Players who gave up, per level",
         "Share of those reaching it",
         Axis::Share,
         true,
         {{quit, QuitRate}},
         realPlay ? "Real play cannot tell quitting from a pause: a log that ends on a fail "
                    "counts as stopped after a fail."
                  : "A give-up is a player who stopped after too many fails in a row."},
        {"minutes",
         "Minutes of play to reach each level",
         "Minutes (median)",
         Axis::Decimal,
         true,
         {{"minutes to reach (median)", Plain(&LevelFigures::minutesToReachMedian)}},
         ""},
        {"coins",
         "Coins won and lost per attempt",
         "Coins per attempt",
         Axis::Decimal,
         true,
         {{"won", Plain(&LevelFigures::coinsWonMean)},
          {"lost", Plain(&LevelFigures::coinsLostMean)}},
         ""},
    };
    if (!compare)
        kinds.push_back({"money",
                         "Money on reaching each level",
                         "Money (coins)",
                         Axis::Whole,
                         false,
                         {{"median; band: first to third quartile", MoneyOnReaching}},
                         "Coins held when a player first reached the level."});
    return kinds;
}

std::string PageStart(const std::string& title) {
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           // Nothing may load: the page is whole as it stands.
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
           "'none'; style-src 'unsafe-inline'\"><title>" +
           Escape(title) + "</title>" + kPageStyle + "</head><body>\n";
}

std::string Charts(const std::vector<ReportData>& runs, const ReportOptions& options) {
    std::string s;
    for (const ChartKind& kind : ChartKinds(runs.size() > 1, runs.front().realPlay))
        s += DrawKind(runs, kind, options);
    return s;
}

std::string RunPage(const ReportData& data, const ReportOptions& options) {
    std::string html = PageStart("Balance report");
    html += "<h1>Balance report: " + Escape(data.source) + "</h1>\n" + tables::Banner(data) +
            tables::Provenance(data);
    html += Charts({data}, options);
    html += tables::TargetList(data, options) + tables::LevelsTable(data, options) +
            tables::CardsTable(data);
    return html + "</body></html>\n";
}

std::string ComparePage(const std::vector<ReportData>& runs, const ReportOptions& options) {
    std::string html = PageStart("Balance comparison");
    html += "<h1>Balance comparison of " + std::to_string(runs.size()) + " runs</h1>\n";
    for (const ReportData& run : runs) html += tables::Banner(run);
    html += tables::RunsTable(runs) + Charts(runs, options) + tables::DifferencesTable(runs);
    return html + "</body></html>\n";
}

}  // namespace

std::vector<CardFigures> MostMissedCards(const std::vector<CardFigures>& cards, std::size_t count) {
    std::vector<std::pair<double, const CardFigures*>> ranked;
    for (const CardFigures& c : cards)
        if (c.shown) ranked.emplace_back(WinRateInterval(c.missed, c.shown).low, &c);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<CardFigures> out;
    for (std::size_t i = 0; i < ranked.size() && i < count; ++i) out.push_back(*ranked[i].second);
    return out;
}

std::string HtmlReport(const std::vector<ReportData>& runs, const ReportOptions& options) {
    if (runs.empty()) return PageStart("Balance report") + "</body></html>\n";
    return runs.size() == 1 ? RunPage(runs.front(), options) : ComparePage(runs, options);
}

std::string HtmlReport(const ReportData& data, const ReportOptions& options) {
    return RunPage(data, options);
}

}  // namespace report
