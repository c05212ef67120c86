#include "app/report/html_report.h"

#include <algorithm>
#include <functional>

#include "app/report/html_chart.h"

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

std::string Options(const RunHeader& run) {
    return "--players " + std::to_string(run.players) + " --levels-max " +
           std::to_string(run.levelsMax) + " --accuracy " + Format("%g", run.accuracyMean) + "," +
           Format("%g", run.accuracySd) + " --quit-after-fails " +
           std::to_string(run.quitAfterFails) + " --seed " + std::to_string(run.seed);
}

std::string Provenance(const ReportData& data) {
    std::string s = "<dl><dt>Players</dt><dd>" + Count(data.players) + "</dd>";
    if (data.run) {
        const RunHeader& run = *data.run;
        s += "<dt>Options</dt><dd>" + Escape(Options(run)) + "</dd><dt>Seed</dt><dd>" +
             std::to_string(run.seed) + "</dd><dt>Content</dt><dd>" +
             (run.contentSha256.empty() ? "not recorded" : "sha256 " + run.contentSha256) +
             "</dd><dt>Program</dt><dd>" +
             (run.program.empty() ? "not recorded" : Escape(run.program)) +
             "</dd><dt>Complete</dt><dd>" +
             (run.complete
                  ? "yes"
                  : "no: " + Count(run.playersDone) + " of " + Count(run.players) + " players") +
             "</dd>";
        if (!run.shards.empty()) {
            std::string shards;
            for (const std::string& shard : run.shards)
                shards += (shards.empty() ? "" : " ") + shard;
            s += "<dt>Shards</dt><dd>" + Escape(shards) + "</dd>";
        }
    } else if (data.realPlay) {
        s += "<dt>Source</dt><dd>real play: " + Count(data.files) + " analytics files</dd>";
    } else {
        s += "<dt>Complete</dt><dd>unknown (no run.json)</dd>";
    }
    if (data.tornLines || data.foreignLines)
        s += "<dt>Skipped</dt><dd>" + Count(data.tornLines) + " torn and " +
             Count(data.foreignLines) + " foreign analytics lines</dd>";
    return s + "</dl>\n";
}

// The compared runs side by side, one row each: where its figures come from.
std::string RunsTable(const std::vector<ReportData>& runs) {
    std::string s =
        "<section id=\"runs\"><h2>Runs</h2><table><thead><tr><th class=\"text\">Run</th>"
        "<th>Players</th><th class=\"text\">Options</th><th class=\"text\">Content</th>"
        "<th>Complete</th></tr></thead><tbody>\n";
    for (const ReportData& run : runs) {
        const std::optional<RunHeader>& h = run.run;
        s += "<tr><td class=\"text\">" + Escape(run.source) + "</td><td>" + Count(run.players) +
             "</td><td class=\"text\">" +
             (h              ? Escape(Options(*h))
              : run.realPlay ? "real play"
                             : "-") +
             "</td><td class=\"text\">" +
             (h && !h->contentSha256.empty() ? h->contentSha256.substr(0, 12) : "-") + "</td><td>" +
             (h              ? (h->complete ? "yes" : "no")
              : run.realPlay ? "-"
                             : "unknown") +
             "</td></tr>\n";
    }
    return s +
           "</tbody></table><p class=\"note\">Content: the first 12 digits of the run's "
           "content_sha256; equal digits, equal content.</p></section>\n";
}

std::string Banner(const ReportData& data) {
    return data.interrupted.empty()
               ? ""
               : "<p class=\"banner\" id=\"interrupted\">" + Escape(data.source) + ": " +
                     Escape(data.interrupted) + "</p>\n";
}

// A share and its interval in one cell.
std::string ShareCell(std::uint64_t hits, std::uint64_t tries) {
    if (!tries) return "<td>-</td>";
    const Interval i = WinRateInterval(hits, tries);
    return "<td>" + Percent(Share(hits, tries)) + "<span class=\"ci\">" +
           Format("%.1f", 100 * i.low) + "-" + Format("%.1f", 100 * i.high) + "</span></td>";
}

std::string OptionalCell(const std::optional<double>& v, const char* format) {
    return "<td>" + (v ? Format(format, *v) : std::string("-")) + "</td>";
}

bool OutsideTarget(const LevelFigures& l, const ReportOptions& options) {
    if (!options.targetWinRate || !l.attempts) return false;
    const Interval i = WinRateInterval(l.wins, l.attempts);
    return i.high < options.targetWinRate->low || i.low > options.targetWinRate->high;
}

std::string LevelsTable(const ReportData& data, const ReportOptions& options) {
    std::string s =
        "<section id=\"levels\"><h2>Every level</h2><table><thead><tr><th>Level</th>"
        "<th>Reached</th><th>Reach share</th><th>Win rate</th><th>" +
        std::string(data.realPlay ? "Stopped after a fail" : "Gave up") +
        "</th><th>Minutes to reach</th><th>Coins won / lost</th><th>At 0 coins</th></tr>"
        "</thead><tbody>\n";
    for (const LevelFigures& l : data.levels) {
        s +=
            std::string(OutsideTarget(l, options) ? "<tr class=\"flag\">" : "<tr>") + "<td>" +
            std::to_string(l.level) + "</td><td>" + Count(l.reached) + "</td>" +
            ShareCell(l.reached, data.players) + ShareCell(l.wins, l.attempts) +
            ShareCell(l.gaveUp, l.reached) + OptionalCell(l.minutesToReachMedian, "%.1f") + "<td>" +
            (l.coinsWonMean && l.coinsLostMean
                 ? Format("%.1f", *l.coinsWonMean) + " / " + Format("%.1f", *l.coinsLostMean)
                 : std::string("-")) +
            "</td>" +
            (l.brokeShare ? "<td>" + Percent(*l.brokeShare) + "</td>" : std::string("<td>-</td>")) +
            "</tr>\n";
    }
    return s +
           "</tbody></table><p class=\"note\">Shares are of the players who reached the "
           "level (reach share: of all players), each with its 95 % interval under it.</p>"
           "</section>\n";
}

std::string TargetList(const ReportData& data, const ReportOptions& options) {
    if (!options.targetWinRate) return "";
    std::string items;
    for (const LevelFigures& l : data.levels)
        if (OutsideTarget(l, options)) {
            const Interval i = WinRateInterval(l.wins, l.attempts);
            items += "<li>Level " + std::to_string(l.level) + ": " +
                     Percent(Share(l.wins, l.attempts)) + " (" + Percent(i.low) + " to " +
                     Percent(i.high) + ")</li>";
        }
    return "<section id=\"target\"><h2>Levels outside the target win rate " +
           Percent(options.targetWinRate->low, 0) + " to " +
           Percent(options.targetWinRate->high, 0) + "</h2>" +
           (items.empty() ? "<p>None: every level's interval reaches into the target.</p>"
                          : "<ul>" + items + "</ul>") +
           "</section>\n";
}

std::string CardsTable(const ReportData& data) {
    if (data.cards.empty()) return "";
    std::string s =
        "<section id=\"cards\"><h2>The 20 most-missed cards</h2><table><thead><tr>"
        "<th>Level</th><th class=\"text\">Question</th><th class=\"text\">Picture</th>"
        "<th>Answer</th><th>Shown</th><th>Missed</th></tr></thead><tbody>\n";
    for (const CardFigures& c : MostMissedCards(data.cards, 20))
        s += "<tr><td>" + std::to_string(c.level) + "</td><td class=\"text\">" +
             Escape(c.question) + "</td><td class=\"text\">" + Escape(c.picture) + "</td><td>" +
             (c.answerYes ? "yes" : "no") + "</td><td>" + Count(c.shown) + "</td>" +
             ShareCell(c.missed, c.shown) + "</tr>\n";
    return s +
           "</tbody></table><p class=\"note\">Ranked by the low end of the miss rate's 95 % "
           "interval, so that a card shown a few times does not outrank one missed often.</p>"
           "</section>\n";
}

std::string DifferenceCell(const Difference& d) {
    if (!d.known) return "<td>-</td>";
    return "<td>" + Format("%+.2f", 100 * d.value) + "<span class=\"ci\">" +
           Format("%+.2f", 100 * d.interval.low) + " to " + Format("%+.2f", 100 * d.interval.high) +
           "</span></td>";
}

// Each run's level figures against the first run's, level by level.
std::string DifferencesTable(const std::vector<ReportData>& runs) {
    std::string s =
        "<section id=\"differences\"><h2>Differences against " + Escape(runs.front().source) +
        "</h2><table><thead><tr><th>Level</th><th class=\"text\">Run</th><th>Win rate "
        "(points)</th><th>Reach share (points)</th><th>Significant</th></tr></thead><tbody>\n";
    const std::vector<LevelLookup> lookups(runs.begin(), runs.end());
    for (const LevelFigures& a : runs.front().levels)
        for (std::size_t r = 1; r < runs.size(); ++r) {
            const LevelFigures& other = lookups[r].Of(a.level);
            const Difference win = WinRateDifference(a, other);
            const Difference reach = ReachDifference(runs.front(), a, runs[r], other);
            const bool flag = win.Significant() || reach.Significant();
            s += std::string(flag ? "<tr class=\"flag\">" : "<tr>") + "<td>" +
                 std::to_string(a.level) + "</td><td class=\"text\">" + Escape(runs[r].source) +
                 "</td>" + DifferenceCell(win) + DifferenceCell(reach) + "<td>" +
                 (flag ? "yes" : "no") + "</td></tr>\n";
        }
    return s +
           "</tbody></table><p class=\"note\">Percentage points, the run minus the first, "
           "with the 95 % interval (Newcombe) under each; a level is significant where an "
           "interval leaves out 0.</p></section>\n";
}

std::string Charts(const std::vector<ReportData>& runs, const ReportOptions& options) {
    std::string s;
    for (const ChartKind& kind : ChartKinds(runs.size() > 1, runs.front().realPlay))
        s += DrawKind(runs, kind, options);
    return s;
}

std::string RunPage(const ReportData& data, const ReportOptions& options) {
    std::string html = PageStart("Balance report");
    html +=
        "<h1>Balance report: " + Escape(data.source) + "</h1>\n" + Banner(data) + Provenance(data);
    html += Charts({data}, options);
    html += TargetList(data, options) + LevelsTable(data, options) + CardsTable(data);
    return html + "</body></html>\n";
}

std::string ComparePage(const std::vector<ReportData>& runs, const ReportOptions& options) {
    std::string html = PageStart("Balance comparison");
    html += "<h1>Balance comparison of " + std::to_string(runs.size()) + " runs</h1>\n";
    for (const ReportData& run : runs) html += Banner(run);
    html += RunsTable(runs) + Charts(runs, options) + DifferencesTable(runs);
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
