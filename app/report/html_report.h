#pragma once
#include <string>

#include "app/report/report_data.h"

namespace report {

/// The report as one self-contained HTML page: four inline SVG charts
/// (players reaching each level, win rate with its 95% interval, money on
/// reaching each level, give-ups) and the ten steepest drops. It needs no
/// script and loads nothing.
std::string HtmlReport(const ReportData& data);

/// The Wilson score interval of `wins` in `attempts` at 95%, as shares.
struct Interval {
    double low = 0, high = 0;
};
Interval WinRateInterval(std::uint64_t wins, std::uint64_t attempts);

}  // namespace report
