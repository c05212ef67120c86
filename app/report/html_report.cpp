#include "app/report/html_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

namespace report {
namespace {

std::string Escape(const std::string& text) {
    std::string out;
    for (const char c : text) switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    return out;
}

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Count(std::uint64_t n) {
    // Thousands apart, so a million reads at a glance.
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// A step of 1, 2 or 5 times a power of ten giving about five ticks.
double NiceStep(double top) {
    if (top <= 0) return 1;
    const double raw = top / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power) return m * power;
    return 10 * power;
}

// One chart's frame: level numbers across, a value up.
class Chart {
  public:
    static constexpr double kW = 640, kH = 320, kLeft = 72, kRight = 16, kTop = 16, kBottom = 52;

    Chart(int firstLevel, int lastLevel, double yMin, double yMax)
        : first_(firstLevel), last_(std::max(lastLevel, firstLevel + 1)), yMin_(yMin) {
        step_ = NiceStep(yMax - yMin);
        yMax_ = yMin + std::max(step_, std::ceil((yMax - yMin) / step_) * step_);
    }

    double X(double level) const {
        return kLeft + (level - first_) / (last_ - first_) * (kW - kLeft - kRight);
    }
    double Y(double value) const {
        return kH - kBottom - (value - yMin_) / (yMax_ - yMin_) * (kH - kTop - kBottom);
    }
    double BarWidth() const {
        return std::max(1.0, (kW - kLeft - kRight) / (last_ - first_ + 1) * 0.7);
    }

    std::string Axes(const std::string& xLabel, const std::string& yLabel,
                     const std::function<std::string(double)>& tick) const {
        std::string s;
        for (double v = yMin_; v <= yMax_ + step_ / 1000; v += step_) {
            const std::string y = Format("%.1f", Y(v));
            s += "<line class=\"grid\" x1=\"" + Format("%.1f", kLeft) + "\" x2=\"" +
                 Format("%.1f", kW - kRight) + "\" y1=\"" + y + "\" y2=\"" + y + "\"/>";
            s += "<text class=\"tick\" x=\"" + Format("%.1f", kLeft - 6) + "\" y=\"" + y +
                 "\" text-anchor=\"end\" dominant-baseline=\"middle\">" + tick(v) + "</text>";
        }
        const int levelStep = static_cast<int>(std::max(1.0, NiceStep(last_ - first_)));
        for (int l = first_; l <= last_; l += levelStep)
            s += "<text class=\"tick\" x=\"" + Format("%.1f", X(l)) + "\" y=\"" +
                 Format("%.1f", kH - kBottom + 18) + "\" text-anchor=\"middle\">" +
                 std::to_string(l) + "</text>";
        s += "<text class=\"label\" x=\"" + Format("%.1f", (kLeft + kW - kRight) / 2) + "\" y=\"" +
             Format("%.1f", kH - 8) + "\" text-anchor=\"middle\">" + xLabel + "</text>";
        s += "<text class=\"label\" transform=\"translate(16 " +
             Format("%.1f", (kTop + kH - kBottom) / 2) + ") rotate(-90)\" text-anchor=\"middle\">" +
             yLabel + "</text>";
        return s;
    }

  private:
    int first_, last_;
    double yMin_, yMax_ = 1, step_ = 1;
};

std::string Svg(const std::string& id, const std::string& title, const std::string& body) {
    return "<section id=\"" + id + "\"><h2>" + title +
           "</h2><svg viewBox=\"0 0 640 320\" role=\"img\" aria-label=\"" + title + "\">" + body +
           "</svg></section>\n";
}

std::string PathOf(const std::string& cls, const std::string& d) {
    return "<path class=\"" + cls + "\" d=\"" + d + "\"/>";
}

std::string Bars(const Chart& c, const std::vector<LevelFigures>& levels,
                 const std::function<double(const LevelFigures&)>& value) {
    std::string d;
    const double w = c.BarWidth();
    for (const LevelFigures& l : levels) {
        const double top = c.Y(value(l)), bottom = c.Y(0);
        d += "M" + Format("%.1f", c.X(l.level) - w / 2) + " " + Format("%.1f", bottom) + "V" +
             Format("%.1f", top) + "h" + Format("%.1f", w) + "V" + Format("%.1f", bottom) + "Z";
    }
    return d;
}

// A line through the levels that have a value.
std::string Line(const Chart& c, const std::vector<LevelFigures>& levels,
                 const std::function<std::optional<double>(const LevelFigures&)>& value) {
    std::string d;
    for (const LevelFigures& l : levels)
        if (const auto v = value(l))
            d += (d.empty() ? "M" : "L") + Format("%.1f", c.X(l.level)) + " " +
                 Format("%.1f", c.Y(*v));
    return d;
}

// The area between two lines (an interval), low edge forwards, high back.
std::string Band(
    const Chart& c, const std::vector<LevelFigures>& levels,
    const std::function<std::optional<std::pair<double, double>>(const LevelFigures&)>& range) {
    std::string forward, back;
    for (const LevelFigures& l : levels)
        if (const auto r = range(l)) {
            forward += (forward.empty() ? "M" : "L") + Format("%.1f", c.X(l.level)) + " " +
                       Format("%.1f", c.Y(r->first));
            back = "L" + Format("%.1f", c.X(l.level)) + " " + Format("%.1f", c.Y(r->second)) + back;
        }
    return forward.empty() ? "" : forward + back + "Z";
}

const char* const kStyle = R"(<style>
body{font-family:system-ui,sans-serif;margin:0 auto;padding:12px;max-width:760px;color:#222;background:#fff}
h1{font-size:1.35em;margin:.3em 0}h2{font-size:1.05em;margin:1.2em 0 .3em}
p{margin:.3em 0;line-height:1.4}svg{width:100%;height:auto;display:block}
.grid{stroke:#ddd;stroke-width:1}.tick{font-size:13px;fill:#555}.label{font-size:15px;fill:#222}
.bars{fill:#4a7bd0}.giveups{fill:#d0664a}.line{fill:none;stroke:#1d4fa8;stroke-width:2.5}
.band{fill:#4a7bd0;fill-opacity:.25;stroke:none}.note{font-size:.9em;color:#555}
table{border-collapse:collapse;width:100%;font-size:.95em}th,td{padding:4px 6px;text-align:right;border-bottom:1px solid #ddd}
</style>)";

}  // namespace

Interval WinRateInterval(std::uint64_t wins, std::uint64_t attempts) {
    if (attempts == 0) return {0, 1};
    const double z = 1.959963984540054, n = static_cast<double>(attempts);
    const double p = static_cast<double>(wins) / n;
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z / (1 + z * z / n) * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n));
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

std::string HtmlReport(const ReportData& data) {
    const auto& levels = data.levels;
    const int first = levels.empty() ? 1 : levels.front().level;
    const int last = levels.empty() ? 2 : levels.back().level;
    std::uint64_t mostReached = 0, mostGaveUp = 0;
    std::int64_t mostMoney = 0, leastMoney = 0;
    for (const LevelFigures& l : levels) {
        mostReached = std::max(mostReached, l.reached);
        mostGaveUp = std::max(mostGaveUp, l.gaveUp);
        if (l.hasMoney) {
            mostMoney = std::max(mostMoney, l.moneyQ3);
            leastMoney = std::min(leastMoney, l.moneyQ1);
        }
    }
    const auto whole = [](double v) { return Format("%.0f", v); };

    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        // Nothing may load: the page is whole as it stands.
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
        "'none'; style-src 'unsafe-inline'\">"
        "<title>Balance report</title>" +
        std::string(kStyle) + "</head><body>\n";
    html += "<h1>Balance report: " + Escape(data.source) + "</h1>\n<p>" + Count(data.players) +
            " players, levels " + std::to_string(first) + " to " + std::to_string(last) + ".";
    if (data.tornLines || data.foreignLines)
        html += " Skipped " + Count(data.tornLines) + " torn and " + Count(data.foreignLines) +
                " foreign analytics lines.";
    html += "</p>\n";

    const Chart funnel(first, last, 0,
                       static_cast<double>(std::max<std::uint64_t>(1, mostReached)));
    html += Svg("funnel", "Funnel: players reaching each level",
                funnel.Axes("Level", "Players", whole) +
                    PathOf("bars", Bars(funnel, levels, [](const LevelFigures& l) {
                               return static_cast<double>(l.reached);
                           })));

    const Chart rate(first, last, 0, 100);
    const auto percent = [](double v) { return Format("%.0f", v) + " %"; };
    html += Svg(
        "winrate", "Win rate per level, with its 95% interval",
        rate.Axes("Level", "Wins per attempt (%)", percent) +
            PathOf("band",
                   Band(rate, levels,
                        [](const LevelFigures& l) -> std::optional<std::pair<double, double>> {
                            if (!l.attempts) return std::nullopt;
                            const Interval i = WinRateInterval(l.wins, l.attempts);
                            return std::pair(100 * i.low, 100 * i.high);
                        })) +
            PathOf("line", Line(rate, levels, [](const LevelFigures& l) -> std::optional<double> {
                       if (!l.attempts) return std::nullopt;
                       return 100.0 * static_cast<double>(l.wins) / static_cast<double>(l.attempts);
                   })));

    const Chart money(first, last, static_cast<double>(leastMoney),
                      static_cast<double>(std::max<std::int64_t>(leastMoney + 1, mostMoney)));
    html += Svg(
        "money", "Money on reaching each level: median and quartiles",
        money.Axes("Level", "Money (coins)", whole) +
            PathOf("band",
                   Band(money, levels,
                        [](const LevelFigures& l) -> std::optional<std::pair<double, double>> {
                            if (!l.hasMoney) return std::nullopt;
                            return std::pair(static_cast<double>(l.moneyQ1),
                                             static_cast<double>(l.moneyQ3));
                        })) +
            PathOf("line", Line(money, levels, [](const LevelFigures& l) -> std::optional<double> {
                       if (!l.hasMoney) return std::nullopt;
                       return static_cast<double>(l.moneyMedian);
                   })));

    const Chart giveUps(first, last, 0,
                        static_cast<double>(std::max<std::uint64_t>(1, mostGaveUp)));
    html += Svg("giveups", "Players who gave up at each level",
                giveUps.Axes("Level", "Players who gave up", whole) +
                    PathOf("giveups", Bars(giveUps, levels, [](const LevelFigures& l) {
                               return static_cast<double>(l.gaveUp);
                           })));

    // The drop from a level to the next, as a share of those who reached it.
    struct Drop {
        const LevelFigures* level;
        std::uint64_t next;
        double share;
    };
    std::vector<Drop> drops;
    for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
        const LevelFigures& l = levels[i];
        const std::uint64_t next = levels[i + 1].level == l.level + 1 ? levels[i + 1].reached : 0;
        if (l.reached == 0 || next > l.reached) continue;
        drops.push_back(
            {&l, next, static_cast<double>(l.reached - next) / static_cast<double>(l.reached)});
    }
    std::stable_sort(drops.begin(), drops.end(),
                     [](const Drop& a, const Drop& b) { return a.share > b.share; });
    if (drops.size() > 10) drops.resize(10);
    html +=
        "<section id=\"drops\"><h2>The ten steepest drops</h2><table><thead><tr>"
        "<th>Level</th><th>Reached</th><th>Reached the next</th><th>Drop</th>"
        "<th>Win rate</th><th>Gave up</th></tr></thead><tbody>\n";
    for (const Drop& d : drops) {
        const LevelFigures& l = *d.level;
        html += "<tr><td>" + std::to_string(l.level) + "</td><td>" + Count(l.reached) +
                "</td><td>" + Count(d.next) + "</td><td>" + Format("%.1f&nbsp;%%", 100 * d.share) +
                "</td><td>" +
                (l.attempts ? Format("%.1f&nbsp;%%", 100.0 * static_cast<double>(l.wins) /
                                                         static_cast<double>(l.attempts))
                            : std::string("-")) +
                "</td><td>" + Count(l.gaveUp) + "</td></tr>\n";
    }
    html +=
        "</tbody></table></section>\n<p class=\"note\">Win rate: levels won per attempt; "
        "the band is the Wilson score interval at 95%. Money: coins held when a player "
        "first reached the level; the band runs from the first to the third quartile. "
        "A give-up is a player who stopped after a fail (in the simulation: too many "
        "fails in a row).</p>\n</body></html>\n";
    return html;
}

}  // namespace report
