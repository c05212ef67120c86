#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace report {

/// Text made safe for HTML, in an element or an attribute.
std::string Escape(const std::string& text);
/// `value` through a printf format.
std::string Format(const char* format, double value);
/// A count with thousands apart ("1,000,000").
std::string Count(std::uint64_t n);
/// A share as a percentage with `decimals` places ("93.6 %").
std::string Percent(double share, int decimals = 1);

/// How an axis's values read.
enum class Axis {
    Share,    ///< 0 to 1, ticks in per cent
    Whole,    ///< counts and coins: ticks on whole numbers only
    Decimal,  ///< anything else
};

/// One value of a series at one level, with an optional band around it.
struct Point {
    std::int64_t level = 0;
    double value = 0;
    std::optional<double> low, high;
};

/// One drawn series and its legend entry.
struct Series {
    std::string name;
    std::vector<Point> points;
    int colour = 0;  ///< 0 to 7: the runs' colours, in order
    bool dashed = false;
};

/// One chart: level numbers across (the first and last always labelled,
/// a bounded number of ticks between), a value up. Axes use 64-bit and
/// floating arithmetic only, so no level number can make a loop run away.
class Chart {
  public:
    static constexpr double kW = 380, kH = 250, kLeft = 58, kRight = 12, kTop = 10, kBottom = 48;

    Chart(std::int64_t firstLevel, std::int64_t lastLevel, double yMin, double yMax, Axis axis);
    /// The value range of `series` (bands included), for a chart to fit them.
    static std::pair<double, double> RangeOf(const std::vector<Series>& series);

    double X(std::int64_t level) const;
    double Y(double value) const;
    double YMin() const { return yMin_; }
    double YMax() const { return yMax_; }

    /// Grid, ticks and axis labels.
    std::string Frame(const std::string& xLabel, const std::string& yLabel) const;
    /// A shaded band between two values across the whole chart.
    std::string Stripe(double low, double high, const std::string& cls) const;
    /// A series' line, its band and, where points are few, its markers.
    std::string Draw(const Series& series) const;

  private:
    std::string YTicks() const;
    std::string XTicks() const;
    std::string TickText(double value) const;

    std::int64_t first_, last_;
    double yMin_, yMax_, step_ = 1;
    Axis axis_;
};

/// A chart section: heading, the SVG, its legend (one entry a series, plus
/// `extra` entries already written as list items) and a note under it.
std::string ChartSection(const std::string& id, const std::string& title, const Chart& chart,
                         const std::string& xLabel, const std::string& yLabel,
                         const std::vector<Series>& series, const std::string& underlay = "",
                         const std::string& extra = "", const std::string& note = "");

/// The page's style: text of at least 12 CSS px on a 390 px phone, and
/// nothing wider than the screen.
extern const char* const kPageStyle;

}  // namespace report
