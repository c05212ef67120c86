#pragma once
#include <string>
#include <vector>

namespace sim {

/// Merges the output folders of shards of one population into `out`: the
/// same files one run of those shards would write. Refuses (false, `error`
/// naming the folder and what is wrong, nothing written) folders without a
/// finished run.json, of different populations, with overlapping shards, or
/// whose files do not read as a simulation's.
bool MergeOutputs(const std::vector<std::string>& folders, const std::string& out,
                  std::string& error);

}  // namespace sim
