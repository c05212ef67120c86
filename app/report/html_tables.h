#pragma once
#include <string>
#include <vector>

#include "app/report/html_report.h"

// The page's tables and header parts, for html_report.cpp.
namespace report::tables {

/// Where a run's figures come from: players, options, seed, content hash,
/// program, whether it is complete, skipped lines.
std::string Provenance(const ReportData& data);
/// The compared runs, one row each.
std::string RunsTable(const std::vector<ReportData>& runs);
/// The warning over a run that may be partial; empty for a whole run.
std::string Banner(const ReportData& data);
/// Every level with its shares and intervals.
std::string LevelsTable(const ReportData& data, const ReportOptions& options);
/// The levels whose win-rate interval lies outside the target.
std::string TargetList(const ReportData& data, const ReportOptions& options);
/// The 20 most-missed cards.
std::string CardsTable(const ReportData& data);
/// Every level of the first run against each other run.
std::string DifferencesTable(const std::vector<ReportData>& runs);

}  // namespace report::tables
