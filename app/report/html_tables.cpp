// The tables of the balance report and the parts of its header.
#include "app/report/html_tables.h"

#include "app/report/html_chart.h"

namespace report::tables {
namespace {

// Rebuilds the run's settings as command-line text, which Provenance and RunsTable both show. The
// result is plain text, so each caller passes it through Escape before it enters the page.
std::string Options(const RunHeader& run) {
    return "--players " + std::to_string(run.players) + " --levels-max " +
           std::to_string(run.levelsMax) + " --accuracy " + Format("%g", run.accuracyMean) + "," +
           Format("%g", run.accuracySd) + " --quit-after-fails " +
           std::to_string(run.quitAfterFails) + " --seed " + std::to_string(run.seed);
}

// A share and its interval in one cell.
std::string ShareCell(std::uint64_t hits, std::uint64_t tries) {
    // With no tries there is no rate, and a dash keeps that apart from a true 0 %. It also keeps a
    // zero denominator away from Share and WinRateInterval.
    if (!tries) return "<td>-</td>";
    // The interval's ends are shares, multiplied by 100 here and printed to one decimal without a
    // percent sign: 0.612 and 0.655 become "61.2-65.5" under the rate.
    const Interval i = WinRateInterval(hits, tries);
    return "<td>" + Percent(Share(hits, tries)) + "<span class=\"ci\">" +
           Format("%.1f", 100 * i.low) + "-" + Format("%.1f", 100 * i.high) + "</span></td>";
}

// Only a missing value becomes a dash; a stored 0 is formatted like other numbers. The format must
// hold exactly one conversion for a double, such as "%.1f".
std::string OptionalCell(const std::optional<double>& v, const char* format) {
    return "<td>" + (v ? Format(format, *v) : std::string("-")) + "</td>";
}

// Decides both the marked rows of LevelsTable and the entries of TargetList, so the two agree. The
// whole interval has to miss the target: against 0.6-0.8, an interval of 0.52 to 0.59 is outside,
// while 0.55 to 0.60 touches the edge and is not. A level without attempts has no interval and is
// not flagged.
bool OutsideTarget(const LevelFigures& l, const ReportOptions& options) {
    if (!options.targetWinRate || !l.attempts) return false;
    const Interval i = WinRateInterval(l.wins, l.attempts);
    return i.high < options.targetWinRate->low || i.low > options.targetWinRate->high;
}

// Shares are turned into percentage points, and the "+" in the format keeps the sign on gains as
// well as losses: 0.0312 prints as "+3.12". A difference that is not known gets a dash, not a zero
// that would read as "no change".
std::string DifferenceCell(const Difference& d) {
    if (!d.known) return "<td>-</td>";
    return "<td>" + Format("%+.2f", 100 * d.value) + "<span class=\"ci\">" +
           Format("%+.2f", 100 * d.interval.low) + " to " + Format("%+.2f", 100 * d.interval.high) +
           "</span></td>";
}

}  // namespace

// Builds one definition list from whichever origin the data has. A run header is looked at first,
// then the real-play flag; data with neither is reported as of unknown completeness, because
// nothing says how many players were planned.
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
        // The shard names are joined with single spaces first and escaped once as a whole, so
        // markup characters in a name reach the page as text.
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
    // One nonzero count is enough to show the entry, and then both are printed: 3 torn lines alone
    // give "3 torn and 0 foreign".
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
        // The header is optional, so each cell below has a fallback: real play has no options to
        // list and no planned end to reach, while other data without a header gets "-" for its
        // options and "unknown" for completeness.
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

// The warning's wording is the text in `interrupted` itself, and an empty text means no banner.
// The source is put in front so that the reader sees which run is meant.
std::string Banner(const ReportData& data) {
    return data.interrupted.empty()
               ? ""
               : "<p class=\"banner\" id=\"interrupted\">" + Escape(data.source) + ": " +
                     Escape(data.interrupted) + "</p>\n";
}

std::string LevelsTable(const ReportData& data, const ReportOptions& options) {
    std::string s =
        "<section id=\"levels\"><h2>Every level</h2><table><thead><tr><th>Level</th>"
        "<th>Reached</th><th>Reach share</th><th>Win rate</th><th>" +
        std::string(data.realPlay ? "Stopped after a fail" : "Gave up") +
        "</th><th>Minutes to reach</th><th>Coins won / lost</th><th>At 0 coins</th></tr>"
        "</thead><tbody>\n";
    // The three interval cells have different denominators: reach is out of all players, win rate
    // out of attempts, and giving up out of the players who reached the level. With 1,000 players,
    // 800 reaching, 1,000 attempts and 600 wins, reach is 80 % and the win rate 60 %. The coins
    // cell needs both means, or it shows a dash. The cells must stay in the order of the header
    // row above.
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

// Without a target the section is left out altogether; with one it appears even when no level is
// listed, so that the reader can tell "none found" from "not asked".
std::string TargetList(const ReportData& data, const ReportOptions& options) {
    if (!options.targetWinRate) return "";
    std::string items;
    for (const LevelFigures& l : data.levels)
        if (OutsideTarget(l, options)) {
            // OutsideTarget has already turned away levels with no attempts, so the share and
            // interval here have a nonzero denominator.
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
    // Data without card figures leaves the whole section out instead of showing an empty table.
    if (data.cards.empty()) return "";
    std::string s =
        "<section id=\"cards\"><h2>The 20 most-missed cards</h2><table><thead><tr>"
        "<th>Level</th><th class=\"text\">Question</th><th class=\"text\">Picture</th>"
        "<th>Answer</th><th>Shown</th><th>Missed</th></tr></thead><tbody>\n";
    // MostMissedCards does both the ranking and the cut to 20, and the rows keep its order. The
    // heading names the same number, so change the two together.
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

// Each run's level figures against the first run's, level by level.
std::string DifferencesTable(const std::vector<ReportData>& runs) {
    // The first run is the baseline, so `runs` must not be empty. With a single run the inner loop
    // has nothing to compare and the table stays without rows.
    std::string s =
        "<section id=\"differences\"><h2>Differences against " + Escape(runs.front().source) +
        "</h2><table><thead><tr><th>Level</th><th class=\"text\">Run</th><th>Win rate "
        "(points)</th><th>Reach share (points)</th><th>Significant</th></tr></thead><tbody>\n";
    // One lookup per run, built once before the loops and indexed like `runs`, so that
    // `lookups[r]` and `runs[r]` speak of the same run.
    const std::vector<LevelLookup> lookups(runs.begin(), runs.end());
    // The first run's levels set the rows; a level found only in a later run gets none. Rows are
    // grouped by level, then by run.
    for (const LevelFigures& a : runs.front().levels)
        for (std::size_t r = 1; r < runs.size(); ++r) {
            const LevelFigures& other = lookups[r].Of(a.level);
            const Difference win = WinRateDifference(a, other);
            // The win rates compare from the level figures alone, but a reach share is out of all
            // the run's players, so that call is given both runs too.
            const Difference reach = ReachDifference(runs.front(), a, runs[r], other);
            // One significant difference marks the row: a win-rate interval of +0.50 to +4.10 does
            // so even if the reach interval spans 0.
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

}  // namespace report::tables
