// The figures the report draws, as one CSV for a spreadsheet or a script.
#include <cstdio>

#include "app/report/html_report.h"

namespace report {
namespace {

// The 29 columns here must match, in number and order, what FiguresCsv appends for a level: a
// column added on one side alone shifts the values after it.
constexpr const char* kHeader =
    "run,level,reached,attempts,wins,gave_up,reach_share,reach_share_low,reach_share_high,"
    "win_rate,win_rate_low,win_rate_high,quit_rate,quit_rate_low,quit_rate_high,"
    "minutes_to_reach_median,coins_won_mean,coins_lost_mean,broke_share,money_q1,money_median,"
    "money_q3,win_rate_diff,win_rate_diff_low,win_rate_diff_high,reach_share_diff,"
    "reach_share_diff_low,reach_share_diff_high,significant\n";

// Enough digits that the figures read back as drawn.
std::string Number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// Quotes a text that holds a comma, a quote or a line break, and doubles the quotes inside it:
// a,"b" comes out as "a,""b""".
std::string Field(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
    std::string out = "\"";
    for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// A share, its interval's ends; empty fields when there were no tries.
std::string ShareFields(std::uint64_t hits, std::uint64_t tries) {
    // The leading comma ends the field before it, so three commas are three empty fields and the
    // row keeps its width.
    if (!tries) return ",,,";
    const Interval i = WinRateInterval(hits, tries);
    return "," + Number(Share(hits, tries)) + "," + Number(i.low) + "," + Number(i.high);
}

// An absent value gives an empty field, which a reader can tell from a measured 0.
std::string OptionalField(const std::optional<double>& v) {
    return "," + (v ? Number(*v) : std::string());
}

std::string DifferenceFields(const Difference& d) {
    if (!d.known) return ",,,";
    return "," + Number(d.value) + "," + Number(d.interval.low) + "," + Number(d.interval.high);
}

}  // namespace

std::string FiguresCsv(const std::vector<ReportData>& runs) {
    std::string csv = kHeader;
    // Must come before runs.front(), which is undefined on an empty vector; the result is then the
    // header alone.
    if (runs.empty()) return csv;
    const LevelLookup first(runs.front());
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const ReportData& run = runs[r];
        for (const LevelFigures& l : run.levels) {
            csv += Field(run.source) + "," + std::to_string(l.level) + "," +
                   std::to_string(l.reached) + "," + std::to_string(l.attempts) + "," +
                   std::to_string(l.wins) + "," + std::to_string(l.gaveUp) +
                   ShareFields(l.reached, run.players) + ShareFields(l.wins, l.attempts) +
                   ShareFields(l.gaveUp, l.reached) + OptionalField(l.minutesToReachMedian) +
                   OptionalField(l.coinsWonMean) + OptionalField(l.coinsLostMean) +
                   OptionalField(l.brokeShare);
            // Without money figures the three quartile fields stay empty rather than showing
            // zeros.
            csv += l.hasMoney ? "," + std::to_string(l.moneyQ1) + "," +
                                    std::to_string(l.moneyMedian) + "," + std::to_string(l.moneyQ3)
                              : std::string(",,,");
            // The first run is the baseline, so its seven comparison columns (two differences of
            // three fields each, and the verdict) stay empty.
            if (r == 0) {
                csv += ",,,,,,,\n";
                continue;
            }
            const LevelFigures& a = first.Of(l.level);
            const Difference win = WinRateDifference(a, l);
            const Difference reach = ReachDifference(runs.front(), a, run, l);
            // One significant difference is enough for a yes, so the last column does not tell
            // which of the two it was.
            csv += DifferenceFields(win) + DifferenceFields(reach) + "," +
                   (win.Significant() || reach.Significant() ? "yes" : "no") + "\n";
        }
    }
    return csv;
}

}  // namespace report
