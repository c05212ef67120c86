#pragma once
#include <string>
#include <vector>

namespace sim {

enum class MergeEnd { Merged, Refused, FolderInUse };

/// Merges the output folders of shards of one population into `out`: the
/// same files one run of those shards would write. Every input is read and
/// checked before `out` is touched (a refusal leaves an earlier output
/// byte for byte): Refused, with `error` naming the file and what is wrong,
/// for folders without a finished run.json, of different populations,
/// content or programs, with overlapping shards, or whose files do not
/// read as a simulation's or do not add up. FolderInUse when another run
/// or merge holds `out`. Any number of shards merge with a few descriptors.
MergeEnd MergeOutputs(const std::vector<std::string>& folders, const std::string& out,
                      std::string& error);

}  // namespace sim
