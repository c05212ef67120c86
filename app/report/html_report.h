#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/report/report_data.h"
#include "app/report/statistics.h"

namespace report {

/// What the command line adds to the figures.
struct ReportOptions {
    /// The win rate a designer aims at, as shares: shaded, and the levels
    /// whose interval lies wholly outside it listed.
    std::optional<Interval> targetWinRate;
};

/// The report as one self-contained HTML page of inline SVG charts and
/// tables; it needs no script and loads nothing. One run gives the run's
/// page; two or more give a comparison against the first.
std::string HtmlReport(const std::vector<ReportData>& runs, const ReportOptions& options = {});
std::string HtmlReport(const ReportData& data, const ReportOptions& options = {});

/// The figures the page draws, one row a level of a run, as CSV.
std::string FiguresCsv(const std::vector<ReportData>& runs);

/// The cards missed most, ranked by the low end of their miss rate's
/// interval (so a card missed once in two showings does not top one
/// missed 400 times in 1,000), at most `count`.
std::vector<CardFigures> MostMissedCards(const std::vector<CardFigures>& cards, std::size_t count);

}  // namespace report
