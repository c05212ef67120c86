#pragma once
#include <fstream>
#include <string>

#include "app/sim/run_info.h"
#include "app/sim/tally.h"

namespace sim {

/// Writes an output folder: players.csv as rows come (into a temporary),
/// the other files at the end, run.json last. Until Finish() the folder
/// has no run.json, so a run that dies midway leaves nothing that claims
/// to be whole.
class OutputWriter {
  public:
    /// Makes the folder if needed and removes an older run.json. Throws
    /// std::runtime_error naming the folder or file.
    explicit OutputWriter(std::string folder);

    /// One player, in index order: its row and its counts.
    void Add(const PlayerResult& player);
    /// A row of players.csv written as it stands (merges).
    void AddRow(const std::string& row);
    Tally& tally() { return tally_; }

    /// Writes levels.csv, money_histograms.csv, players.csv and run.json.
    void Finish(const RunInfo& info);
    /// Removes what was written so far (a run that failed leaves nothing).
    void Abandon();

  private:
    std::string folder_;
    std::ofstream players_;
    Tally tally_;
};

}  // namespace sim
