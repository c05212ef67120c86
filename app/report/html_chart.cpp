/*
 * Turns figures per level into SVG line charts, written as strings of HTML. A caller collects its
 * series, takes their value range from RangeOf and builds a Chart, whose constructor settles the
 * scale and tick step once. The drawing methods are const and place what they draw through X and
 * Y, so grid, bands and lines agree. ChartSection then stacks these pieces, with legend and note,
 * into one section of the page.
 */
#include "app/report/html_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/log_text.h"

namespace report {
namespace {

// A step of 1, 2 or 5 times a power of ten giving about five ticks over
// `range`; at least 1 when only whole numbers may be ticks.
double NiceStep(double range, bool whole) {
    // Written as a negation so that NaN is caught along with zero and negative ranges; the
    // logarithm below needs a positive number.
    if (!(range > 0) || !std::isfinite(range)) return 1;
    const double raw = range / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    // Ten times the power is the fallback when even 5 is too small: a range of 0.37 gives raw
    // 0.074 and power 0.01, 0.05 does not reach it, so the step is 0.1.
    double step = 10 * power;
    for (const double m : {1.0, 2.0, 5.0})
        if (raw <= m * power) {
            step = m * power;
            break;
        }
    return whole ? std::max(1.0, std::round(step)) : step;
}

// Places after the point that tell ticks `step` apart.
int DecimalsFor(double step) {
    // A step of 0.02 gives 1.7, rounded up to 2 places; a step of 5 gives 0. The 1e-9 keeps a step
    // of 0.1 at one place when its logarithm comes out a hair past a whole number.
    return std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 4);
}

std::string Coord(double v) {
    return Format("%.1f", v);
}

// Draw and ChartSection index this with a literal % 8, so the list must keep eight entries; a
// ninth run takes the first colour again.
const char* const kColours[] = {"#1d4fa8", "#c0392b", "#2e8b57", "#8e44ad",
                                "#d35400", "#16737a", "#7f6a00", "#555555"};

}  // namespace

std::string Escape(const std::string& text) {
    return engine::HtmlEscaped(text);
}

// The format must consume exactly one double. Text beyond 63 characters is cut off.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Count(std::uint64_t n) {
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits left are a multiple of three: 1234567 gets one
        // before the 2 and one before the 5. The test on i keeps 123 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Formats twice: one decimal first yields the format "%.1f&nbsp;%%", which then turns 0.936 into
// "93.6&nbsp;%". The clamp keeps the places to one digit, so the format fits its buffer. The
// result is already HTML and must not go through Escape.
std::string Percent(double share, int decimals) {
    char format[16];
    std::snprintf(format, sizeof format, "%%.%df&nbsp;%%%%", std::clamp(decimals, 0, 4));
    return Format(format, 100 * share);
}

Chart::Chart(std::int64_t firstLevel, std::int64_t lastLevel, double yMin, double yMax, Axis axis)
    : first_(firstLevel), last_(std::max(lastLevel, firstLevel)), axis_(axis) {
    // Infinite or NaN bounds become an empty range at 0, which the padding below opens up again.
    if (!std::isfinite(yMin) || !std::isfinite(yMax)) yMin = yMax = 0;
    if (axis == Axis::Share) {
        yMin = std::clamp(yMin, 0.0, 1.0);
        yMax = std::clamp(yMax, 0.0, 1.0);
    }
    // A flat or inverted range gets some height, since Y divides by it. Shares that are all 1 are
    // padded downwards, to 0.99, because nothing lies above 100 %.
    if (yMax - yMin <= 0) {
        const double pad = axis == Axis::Share ? 0.01 : 1;
        if (axis == Axis::Share && yMax >= 1)
            yMin = yMax - pad;
        else
            yMax = yMin + pad;
    }
    step_ = NiceStep(yMax - yMin, axis == Axis::Whole);
    // Both ends move outwards to multiples of the step, so the ticks are round numbers: 0.37 to
    // 0.74 with step 0.1 becomes 0.3 to 0.8.
    yMin_ = std::floor(yMin / step_) * step_;
    yMax_ = std::ceil(yMax / step_) * step_;
    if (yMax_ <= yMin_) yMax_ = yMin_ + step_;
}

std::pair<double, double> Chart::RangeOf(const std::vector<Series>& series) {
    double lo = INFINITY, hi = -INFINITY;
    for (const Series& s : series)
        for (const Point& p : s.points) {
            // A point without a band end counts with its value alone.
            lo = std::min({lo, p.value, p.low.value_or(p.value)});
            hi = std::max({hi, p.value, p.high.value_or(p.value)});
        }
    // The bounds are still crossed when there was no point at all.
    if (lo > hi) return {0, 1};
    return {lo, hi};
}

double Chart::X(std::int64_t level) const {
    // At least 1, so a chart of a single level does not divide by zero; that level sits at the
    // left edge.
    const double span = static_cast<double>(std::max<std::int64_t>(1, last_ - first_));
    return kLeft + static_cast<double>(level - first_) / span * (kW - kLeft - kRight);
}

double Chart::Y(double value) const {
    // SVG counts y downwards, so yMin_ lands at 202 and yMax_ at 10. Values off the scale are held
    // at the edge instead of leaving the plot.
    const double clamped = std::clamp(value, yMin_, yMax_);
    return kH - kBottom - (clamped - yMin_) / (yMax_ - yMin_) * (kH - kTop - kBottom);
}

std::string Chart::TickText(double value) const {
    // The step is scaled to per cent first, as the label shows per cent: a step of 0.005 is half a
    // per cent and needs one place.
    if (axis_ == Axis::Share) return Percent(value, DecimalsFor(100 * step_));
    char format[16];
    std::snprintf(format, sizeof format, "%%.%df", axis_ == Axis::Whole ? 0 : DecimalsFor(step_));
    return Format(format, value);
}

std::string Chart::YTicks() const {
    std::string s;
    // Bounded by construction (about five steps); the cap keeps it so.
    const int ticks = static_cast<int>(std::lround((yMax_ - yMin_) / step_));
    // Includes both ends, so five steps draw six lines. Multiplying by i avoids the error that
    // repeated adding would build up.
    for (int i = 0; i <= std::min(ticks, 20); ++i) {
        const double v = yMin_ + i * step_;
        const std::string y = Coord(Y(v));
        s += "<line class=\"grid\" x1=\"" + Coord(kLeft) + "\" x2=\"" + Coord(kW - kRight) +
             "\" y1=\"" + y + "\" y2=\"" + y + "\"/><text class=\"tick\" x=\"" + Coord(kLeft - 5) +
             "\" y=\"" + y + "\" text-anchor=\"end\" dominant-baseline=\"middle\">" + TickText(v) +
             "</text>";
    }
    return s;
}

std::string Chart::XTicks() const {
    const auto tick = [&](std::int64_t level) {
        return "<text class=\"tick\" x=\"" + Coord(X(level)) + "\" y=\"" +
               Coord(kH - kBottom + 17) + "\" text-anchor=\"middle\">" + std::to_string(level) +
               "</text>";
    };
    std::string s = tick(first_);
    // Without this the one level would be labelled twice.
    if (last_ == first_) return s;
    // Asking for whole numbers makes the step at least 1, which the division and the loop below
    // rely on. Levels 1 to 42 give a step of 10 and labels 1, 10, 20, 30 and 42; 40 is dropped for
    // being closer than 5 to the end.
    const auto step =
        static_cast<std::int64_t>(NiceStep(static_cast<double>(last_ - first_), true));
    // Multiples of the step between the ends, none crowding the last label.
    for (std::int64_t l = (first_ / step + 1) * step; l < last_; l += step)
        if (last_ - l >= std::max<std::int64_t>(1, step / 2)) s += tick(l);
    return s + tick(last_);
}

std::string Chart::Frame(const std::string& xLabel, const std::string& yLabel) const {
    return YTicks() + XTicks() + "<text class=\"label\" x=\"" + Coord((kLeft + kW - kRight) / 2) +
           "\" y=\"" + Coord(kH - 8) + "\" text-anchor=\"middle\">" + Escape(xLabel) +
           "</text><text class=\"label\" transform=\"translate(15 " +
           Coord((kTop + kH - kBottom) / 2) + ") rotate(-90)\" text-anchor=\"middle\">" +
           Escape(yLabel) + "</text>";
}

std::string Chart::Stripe(double low, double high, const std::string& cls) const {
    // The higher value has the smaller y, so it gives the top edge. If low exceeds high, the
    // height is held at 0, as SVG allows no negative one.
    const double top = Y(high), bottom = Y(low);
    return "<rect class=\"" + cls + "\" x=\"" + Coord(kLeft) + "\" y=\"" + Coord(top) +
           "\" width=\"" + Coord(kW - kLeft - kRight) + "\" height=\"" +
           Coord(std::max(0.0, bottom - top)) + "\"/>";
}

std::string Chart::Draw(const Series& series) const {
    const std::string colour = kColours[series.colour % 8];
    std::string line, forward, back, markers;
    // The band's outline runs along the low ends and returns along the high ends, which is why
    // back is built by prepending. Two points give low 1, low 2, high 2, high 1, then Z closes the
    // shape. A point lacking either end is left out of the band but stays on the line.
    for (const Point& p : series.points) {
        const std::string x = Coord(X(p.level));
        line += (line.empty() ? "M" : "L") + x + " " + Coord(Y(p.value));
        if (p.low && p.high) {
            forward += (forward.empty() ? "M" : "L") + x + " " + Coord(Y(*p.low));
            back = "L" + x + " " + Coord(Y(*p.high)) + back;
        }
        // A series of one point has no line to see, so its marker is what shows it.
        if (series.points.size() <= 60)
            markers += "<circle cx=\"" + x + "\" cy=\"" + Coord(Y(p.value)) +
                       "\" r=\"2.5\" fill=\"" + colour + "\"/>";
    }
    std::string s;
    if (!forward.empty())
        s += "<path class=\"band\" fill=\"" + colour + "\" d=\"" + forward + back + "Z\"/>";
    if (!line.empty())
        s += "<path class=\"line" + std::string(series.dashed ? " dashed" : "") + "\" stroke=\"" +
             colour + "\" d=\"" + line + "\"/>";
    return s + markers;
}

std::string ChartSection(const std::string& id, const std::string& title, const Chart& chart,
                         const std::string& xLabel, const std::string& yLabel,
                         const std::vector<Series>& series, const std::string& underlay,
                         const std::string& extra, const std::string& note) {
    // Later SVG elements cover earlier ones: the underlay lies beneath the grid, and the series
    // are drawn on top in their order.
    std::string body = underlay + chart.Frame(xLabel, yLabel);
    std::string legend;
    for (const Series& s : series) {
        body += chart.Draw(s);
        legend += "<li><span class=\"key" + std::string(s.dashed ? " dashed" : "") +
                  "\" style=\"border-color:" + kColours[s.colour % 8] + "\"></span>" +
                  Escape(s.name) + "</li>";
    }
    // The title and series names are escaped, but id, underlay, extra and note go in as they are,
    // so callers must pass finished HTML there.
    return "<section id=\"" + id + "\"><h2>" + Escape(title) + "</h2><svg viewBox=\"0 0 " +
           Coord(Chart::kW) + " " + Coord(Chart::kH) + "\" role=\"img\" aria-label=\"" +
           Escape(title) + "\">" + body + "</svg><ul class=\"legend\">" + legend + extra + "</ul>" +
           (note.empty() ? "" : "<p class=\"note\">" + note + "</p>") + "</section>\n";
}

// The class names must stay in step with those the drawing code writes, such as grid, band and
// key, and with the "target" class html_report.cpp passes to Stripe.
const char* const kPageStyle = R"(<style>
body{font-family:system-ui,sans-serif;font-size:15px;margin:0 auto;padding:12px;max-width:760px;color:#222;background:#fff}
h1{font-size:1.35em;margin:.3em 0;overflow-wrap:anywhere}h2{font-size:1.1em;margin:1.4em 0 .3em}
p,li{margin:.3em 0;line-height:1.4;overflow-wrap:anywhere}svg{width:100%;max-width:520px;height:auto;display:block}
.grid{stroke:#ddd;stroke-width:1}.tick{font-size:13px;fill:#444}.label{font-size:14px;fill:#222}
.line{fill:none;stroke-width:2.2}.line.dashed{stroke-dasharray:6 4}.band{fill-opacity:.2;stroke:none}
.target{fill:#2e8b57;fill-opacity:.12}.note{font-size:13px;color:#555}
.banner{background:#fff3cd;border:2px solid #d39e00;padding:8px;font-weight:bold}
.legend{list-style:none;padding:0;margin:.4em 0;font-size:13px}.legend li{display:inline-block;margin-right:1em}
.key{display:inline-block;width:1.6em;height:0;border-top:3px solid;vertical-align:middle;margin-right:.4em}
.key.dashed{border-top-style:dashed}.key.area{height:.8em;border:0;background:#2e8b57;opacity:.3}
table{border-collapse:collapse;width:100%;table-layout:fixed;font-size:12px}
th,td{padding:3px 2px;text-align:right;border-bottom:1px solid #ddd;overflow-wrap:anywhere;vertical-align:top}
th{font-weight:600}td.text,th.text{text-align:left}.ci{display:block;color:#555}
tr.flag td{background:#fdecea}dl{display:grid;grid-template-columns:auto 1fr;gap:2px 10px;margin:.5em 0}
dt{font-weight:600}dd{margin:0;overflow-wrap:anywhere}
</style>)";

}  // namespace report
